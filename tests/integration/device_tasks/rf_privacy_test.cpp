// Raw RF codes a module hands out, in its replies to a device task and in its pushes, reach neither
// the cloud (its JSON-RPC endpoint and its socket) nor the keyring's task store, nor the packet and
// command logs, nor the app's log: the places where they stood say "<RF_CODE>".

#include "tasks_world.h"

#include "logged.h"
#include "services/packet_router.h"
#include "utils/packet_logger.h"

namespace detail_rf_privacy_test {

using namespace tasks_world;

class RfPrivacy : public TasksWorld {};

TEST_F(RfPrivacy, RawCodesOfTaskRepliesAndPushesReachNeitherTheCloudNorTheLogs) {
    FakeModule& m1 = module(QStringLiteral("M1"), 61);
    const auto answer = [&m1](const char* method, const char* reply) {
        m1.rpc().on(QString::fromLatin1(method), [text = QByteArray(reply)](const Json&) { return parseJson(text); });
    };
    // Codes inside an "rf." reply's own list, in a configuration's code and security lists, and bare.
    answer("rf.codes_get_all", R"({"params":{"items":[{"rid":"r1","n":"Gate","c":"RFRAW-1"}]}})");
    answer("config.get", R"({"params":{"mid":"M1","rfs":[{"rid":"r2","c":"RFRAW-2"}],"sss":[{"t":1,"rid":"s1","code":"RFRAW-3"}]}})");
    // Codes outside "params" too: the whole reply to an "rf." request is scrubbed.
    answer("rf.learn", R"({"params":{"rid":"r3","code":"RFRAW-4"},"result":{"rid":"r3","code":"RFRAW-8"},"error":{"code":7,"msg":"partly learned"}})");
    accountModules({QStringLiteral("M1")});
    Json task = Json::object({{"id", "t1"}, {"mid", "M1"}, {"exp", clock_.now().secs() + 3600}});
    task["steps"] = Json::array({call("rf.codes_get_all"), call("config.get"), call("rf.learn")});
    cloud_.tasks().setItems(Json::array({task}));

    cloudStatus(WSReconnectStatus::connected);
    finish(Started<>(service().onCloudConnected()));
    ASSERT_EQ(cloud_.tasks().reports().size(), 1);
    const Json replies = field(cloud_.tasks().reports()[0], "replies");
    EXPECT_EQ(replies[0]["params"]["items"][0]["c"], "<RF_CODE>");
    EXPECT_EQ(replies[0]["params"]["items"][0]["rid"], "r1");  // what names a code still goes
    EXPECT_EQ(replies[1]["params"]["rfs"][0]["c"], "<RF_CODE>");
    EXPECT_EQ(replies[1]["params"]["sss"][0]["code"], "<RF_CODE>");
    EXPECT_EQ(replies[2]["params"]["code"], "<RF_CODE>");
    EXPECT_EQ(replies[2]["result"]["code"], "<RF_CODE>");
    EXPECT_EQ(replies[2]["error"]["code"], 7);  // the module's error code is no RF code

    // The module's pushes of a code it heard, in both packet forms, over its verified link.
    for (const char* push : {R"({"method":"NotifyRFCode","params":{"mid":"M1","c":"RFRAW-5","code":"RFRAW-6"}})",
                             R"({"header":{"src":"M1","type":"NOTIFY"},"payload":{"method":"NotifyRFCode","params":{"c":"RFRAW-7"}}})"})
        runTask(PacketRouter::handle(QString::fromUtf8(push), true, {}, QStringLiteral("ws://127.0.0.61/ws"), nullptr), 20s);

    QStringList seen;
    for (const ReceivedRequest& request : cloud_.rpc().received()) seen.append(QString::fromUtf8(request.body));
    seen.append(cloud_.userSocket().received());
    seen.append(QString::fromUtf8(printJson(storedRecord(QStringLiteral("u-1")).value_or(Json()))));
    qsizetype pushesKept = 0;
    for (const PacketLogger::Entry& entry : PacketLogger::getLogs()) {
        const QString text = QString::fromUtf8(printJson(entry->toMap()));
        if (text.contains(QLatin1String("NotifyRFCode"))) ++pushesKept;
        seen.append(text);
    }
    for (const PacketLogger::Entry& entry : PacketLogger::getCommandLogs()) seen.append(QString::fromUtf8(printJson(entry->toMap())));
    EXPECT_EQ(pushesKept, 2);
    EXPECT_FALSE(seen.join(QLatin1Char('\n')).contains(QLatin1String("RFRAW"))) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(logged(QStringLiteral("RFRAW")), 0);
}

}  // namespace detail_rf_privacy_test
