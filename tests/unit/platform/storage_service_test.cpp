// StorageService: the named container when it is open, else "app_storage"; JSON texts and lists.

#include "platform/errors.h"
#include "platform/preference_store.h"
#include "run_task.h"
#include "services/storage_service.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace detail_storage_service_test {

using namespace std::chrono_literals;

// Runs StorageService over a PreferenceStore in a test folder, with the tasks for init, write, box
// and clear run to their end before the next check. Until box() opens the container named here,
// reads and writes under its name go to kDefaultBox; from then on they use the container itself. A
// second group of tests stores maps and lists both as JSON values and as texts, and checks which
// of them readJson and readJsonList take.
const QString kHub = QStringLiteral("ws_hub");

class StorageServiceTest : public testing::Test {
protected:
    // Declared before service, which is built from it: members are constructed in this order and
    // destroyed in the reverse one.
    PreferenceStore store{testFolder()};
    StorageService service{store};

    // Has to finish before the first read, which otherwise throws an AppError, as the last test
    // shows.
    void SetUp() override { runTask(service.init(), 1s); }
    void write(const QString& key, Json value) { runTask(service.write(kHub, key, std::move(value)), 1s); }
};

TEST_F(StorageServiceTest, UsesAppStorageUntilTheHubContainerIsOpen) {
    EXPECT_EQ(service.readOr(kHub, QStringLiteral("mdns_enabled"), Json(true)), Json(true));
    write(QStringLiteral("mdns_enabled"), Json(false));
    EXPECT_EQ(service.readOr(kHub, QStringLiteral("mdns_enabled"), Json(true)), Json(false));
    EXPECT_EQ(store.opened(StorageService::kDefaultBox)->read(QStringLiteral("mdns_enabled")), Json(false));
    EXPECT_TRUE(service.keysOf(kHub).isEmpty());  // no fallback for the key list

    runTask(service.box(kHub), 1s);
    // Opening the container copies nothing into it: the value written earlier stays in the default
    // box and is no longer found under kHub.
    EXPECT_EQ(service.read(kHub, QStringLiteral("mdns_enabled")), std::nullopt);
    write(QStringLiteral("ws_devices_v1"), Json::array());
    EXPECT_EQ(service.keysOf(kHub), QStringList({"ws_devices_v1"}));

    // Clearing empties the named container alone; mdns_enabled is still in the default box
    // afterwards.
    runTask(service.clear(kHub), 1s);
    EXPECT_TRUE(service.keysOf(kHub).isEmpty());
    EXPECT_EQ(store.opened(StorageService::kDefaultBox)->keys(), QStringList({"mdns_enabled"}));
}

TEST_F(StorageServiceTest, ReadsMapsAndListsOfMapsFromValuesAndTexts) {
    runTask(service.box(kHub), 1s);
    write(QStringLiteral("map"), parseJson(R"({"a": 1})"));
    // Json built from a C string holds that text as a JSON string, not the parsed map; parseJson
    // gives the map itself.
    write(QStringLiteral("mapText"), Json(R"({"a": 2})"));
    write(QStringLiteral("listText"), Json(R"([{"mid": "A"}, {"mid": "B"}])"));
    write(QStringLiteral("list"), parseJson(R"([{"mid": "C"}])"));
    write(QStringLiteral("badList"), parseJson(R"([{"mid": "C"}, 3])"));
    write(QStringLiteral("badListText"), Json(R"([{"mid": "C"}, 3])"));
    write(QStringLiteral("notJson"), Json("{nope"));
    write(QStringLiteral("number"), Json(5));

    EXPECT_EQ(printJson(*service.readJson(kHub, QStringLiteral("map"))), R"({"a":1})");
    EXPECT_EQ(printJson(*service.readJson(kHub, QStringLiteral("mapText"))), R"({"a":2})");
    // A text that parses to the wrong shape counts as absent, just like one that does not parse:
    // listText holds a list, not a map.
    for (const char* none : {"listText", "notJson", "number", "absent"})
        EXPECT_EQ(service.readJson(kHub, QString::fromLatin1(none)), std::nullopt) << none;

    EXPECT_EQ(service.readJsonList(kHub, QStringLiteral("listText"))->size(), 2u);
    EXPECT_EQ(printJson(*service.readJsonList(kHub, QStringLiteral("list"))), R"([{"mid":"C"}])");
    for (const char* none : {"mapText", "badListText", "notJson", "number", "absent"})
        EXPECT_EQ(service.readJsonList(kHub, QString::fromLatin1(none)), std::nullopt) << none;
    // The same content is treated differently by its form: a stored list with a 3 among its maps
    // throws, while badListText, the text of that list, gives nullopt.
    EXPECT_THROW(service.readJsonList(kHub, QStringLiteral("badList")), FormatError);
}

TEST(StorageService, IsAnErrorBeforeInit) {
    PreferenceStore store(testFolder());
    StorageService service(store);
    EXPECT_THROW(service.read(kHub, QStringLiteral("k")), AppError);
}

}  // namespace detail_storage_service_test
