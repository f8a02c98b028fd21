// The IR code library's readers: which index entries and code entries are taken and how their values
// read, the root shapes that fail the whole file, the model file's fallback to the index entry, the
// brand list and search, a seeded random run that may only end in the readers' own errors; the cut of
// names to 32 UTF-8 bytes, the default selection and the payload's control keys.

#include "platform/errors.h"
#include "print_qstring.h"
#include "services/ir_catalog.h"

#include "random_run.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <nlohmann/json.hpp>

namespace detail_ir_catalog_test {

// The reader's errors pass straight through, which the tests of broken roots rely on. The text
// ends at its first null byte, as QByteArray measures a plain C string.
IrCatalogIndex indexOf(const char* text) { return IrCatalogIndex::fromJson(QByteArray(text)); }

// Keeps the order of the models, so a comparison with a list of ids checks the order as well as
// the choice.
QStringList idsOf(const IrCatalogIndex& index) {
    QStringList ids;
    for (const IrCatalogModelM& model : index.models) ids.append(model.id);
    return ids;
}

TEST(IrCatalogIndexTest, ReadsUsableEntriesAndSkipsTheRest) {
    // Thirteen elements, of which four are usable. "TV" in capitals is no known type, so "tv1"
    // goes; so do entries whose id is missing, empty or null, and those whose type is missing or a
    // number. Elements that are not maps are passed over without failing the file.
    const IrCatalogIndex index = indexOf(R"({"sources":[{"name":"x","license":"MIT"}],"models":[
        {"id":"tv1","t":"TV","b":"Sony"},
        {"t":"tv","b":"NoId"},
        {"id":17,"t":"ac","b":"  Gree  ","m":["G1",5],"n":3,"src":"smartir"},
        {"id":"n-text","t":"fan","n":"12"},
        {"id":"n-real","t":"fan","n":2.5},
        {"id":"","t":"ac"}, {"id":null,"t":"ac"}, {"id":"no-type"}, {"id":"t-num","t":1},
        5, "text", null,
        {"id":"m-not-list","t":"tv","m":"X1","b":7}]})");
    // The survivors keep the file's order, and the subscripts below depend on it. The numeric id
    // 17 is read as the text "17".
    EXPECT_EQ(idsOf(index), (QStringList{"17", "n-text", "n-real", "m-not-list"}));
    const IrCatalogModelM& gree = index.models[0];
    EXPECT_EQ(gree.type, IrCatalogType::ac);
    EXPECT_EQ(gree.brand, QStringLiteral("Gree"));
    // The number 5 inside the name list becomes text and is not dropped.
    EXPECT_EQ(gree.modelNames, (QStringList{"G1", "5"}));
    EXPECT_EQ(gree.codeCount, 3);
    EXPECT_EQ(gree.source, QStringLiteral("smartir"));
    EXPECT_EQ(index.models[1].codeCount, 0);  // "12" as text counts as missing
    EXPECT_EQ(index.models[2].codeCount, 0);  // and so does a real number
    // A name list of the wrong kind costs the entry only its names; the entry itself stays.
    EXPECT_TRUE(index.models[3].modelNames.isEmpty());
    EXPECT_EQ(index.models[3].brand, QStringLiteral("7"));
    // A model handed on by its map reads back the same.
    for (const IrCatalogModelM& model : index.models) EXPECT_EQ(IrCatalogModelM::fromMap(model.toMap()), model);
}

TEST(IrCatalogIndexTest, WrongRootsFailTheWholeFile) {
    // A root that is not a map, and a "models" that is missing, null or not a list, are refused
    // with one fixed message. This is stricter than for a bad element inside the list, which is
    // only skipped.
    for (const char* text : {"[]", "42", R"({"models":{}})", R"({"models":null})", R"({"sources":[]})"}) {
        try {
            indexOf(text);
            // Reached only when the reader returns, so a root that is wrongly accepted shows up by
            // its text.
            ADD_FAILURE() << text;
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), "Invalid IR catalog") << text;
        }
    }
    // Text that does not parse must give the same error type, so a caller needs one handler for
    // both; the message is not checked here.
    EXPECT_THROW(indexOf("{not json"), FormatError);
    // An empty list is a valid catalog without models, not a broken file.
    EXPECT_TRUE(indexOf(R"({"models":[]})").models.isEmpty());
}

TEST(IrCatalogIndexTest, BrandsAreCountedTrimmedAndCaseDistinct) {
    // " lg " and "lg" differ only in outer spaces and must fall together, while "LG" stays a brand
    // of its own. Id 6 has no brand, and id 5 is a "tv" that must not enter the "ac" counts.
    const IrCatalogIndex index = indexOf(R"({"models":[
        {"id":"1","t":"ac","b":" lg "},{"id":"2","t":"ac","b":"Daikin"},{"id":"3","t":"ac","b":"LG"},
        {"id":"4","t":"ac","b":"lg"},{"id":"5","t":"tv","b":"LG"},{"id":"6","t":"ac"},{"id":"7","t":"ac","b":"Bosch"}]})");
    const QList<QPair<QString, int>> brands = index.brands(IrCatalogType::ac);
    // The list is compared in order: the empty brand first, then Bosch, Daikin and the two
    // spellings of lg, so capitals do not push "LG" ahead of "Daikin". "lg" counts 2, from ids 1
    // and 4.
    EXPECT_EQ(brands, (QList<QPair<QString, int>>{{"", 1}, {"Bosch", 1}, {"Daikin", 1}, {"lg", 2}, {"LG", 1}}));
    EXPECT_EQ(index.brands(IrCatalogType::fan).size(), 0);
    // The brand is compared exactly after trimming, so id 3 with "LG" is left out. The result is
    // wrapped in an index only so that idsOf can read it.
    EXPECT_EQ(idsOf(IrCatalogIndex{index.modelsOf(IrCatalogType::ac, QStringLiteral("lg"))}), (QStringList{"1", "4"}));
    EXPECT_EQ(idsOf(IrCatalogIndex{index.modelsOf(IrCatalogType::tv, QStringLiteral("LG"))}), (QStringList{"5"}));
}

TEST(IrCatalogIndexTest, SearchLooksAtBrandAndNamesNotTheId) {
    const IrCatalogModelM model = *IrCatalogModelM::fromMap(parseJson(R"({"id":"secret-id","t":"tv","b":"Sony","m":["Bravia X90","KD-55"]})"));
    // A blank query matches, and outer spaces and case are ignored. "kd-5" is found inside the
    // second name, so the names after the first are searched too. "secret" occurs in the id alone
    // and must not match.
    const struct {
        const char* query;
        bool matches;
    } cases[] = {{"", true}, {"   ", true}, {"son", true}, {" SONY ", true}, {"bravia", true}, {"kd-5", true}, {"secret", false}, {"lg", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.matches(QString::fromUtf8(c.query)), c.matches) << c.query;
    }
}

TEST(IrCatalogCodeTest, UsableCodesKeepTheirPayload) {
    // A code needs a key and a signal: either a "pt" that is not null, or a "pr" list together
    // with a "sy" text. "pt":0 passes because presence counts, not the value, while "sy":38 fails
    // for being a number. An empty, null or missing key drops the code.
    const struct {
        const char* entry;
        bool usable;
    } cases[] = {
        {R"({"k":"power","pt":"NEC","v":"0x20DF10EF","bits":32})", true},
        {R"({"k":"off","pt":0})", true},
        {R"({"k":"off","pt":null})", false},
        {R"({"k":"off","pr":[1,2],"sy":38})", false},
        {R"({"k":"off","pr":[9000,4500],"sy":"38k"})", true},
        {R"({"k":"off","pr":"9000","sy":"38k"})", false},
        {R"({"k":"","pt":"NEC"})", false},
        {R"({"k":null,"pt":"NEC"})", false},
        {R"({"pt":"NEC"})", false},
        {R"({"k":5,"pt":"NEC"})", true},
        {R"([1])", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IrCatalogCodeM::fromMap(parseJson(c.entry)).has_value(), c.usable) << c.entry;
    // "k" stands between other fields here to show that taking it out leaves their order alone.
    // "id" stays in the payload at this stage; irCatalogCleanPayload is what removes it.
    const IrCatalogCodeM code = *IrCatalogCodeM::fromMap(parseJson(R"({"pt":"NEC","k":"power","v":1,"id":4})"));
    EXPECT_EQ(code.key, QStringLiteral("power"));
    EXPECT_EQ(printJson(code.payload), QByteArray(R"({"pt":"NEC","v":1,"id":4})"));  // read as it came
    EXPECT_EQ(IrCatalogCodeM::fromMap(parseJson(R"({"k":5,"pt":1})"))->key, QStringLiteral("5"));
}

TEST(IrCatalogDeviceTest, TheFileNamesItsModelOrTheIndexEntryStands) {
    const IrCatalogModelM fromIndex = *IrCatalogModelM::fromMap(parseJson(R"({"id":"m1","t":"tv","b":"Sony","m":["X"],"n":2,"src":"smartir"})"));
    // The file's own description counts only when both "id" and "t" are usable. In the first three
    // rows one of them is missing or unknown, so the brand "Other" is ignored as well; the last
    // row is complete and its brand is read trimmed.
    const struct {
        const char* file;
        const char* brand;
    } cases[] = {
        {R"({"t":"tv","b":"Other","codes":[]})", "Sony"},         // no "id"
        {R"({"id":"m1","b":"Other","codes":[]})", "Sony"},        // no "t"
        {R"({"id":"m1","t":"TV","b":"Other","codes":[]})", "Sony"},
        {R"({"id":"m1","t":"tv","b":" Other ","codes":[]})", "Other"},
    };
    for (const auto& c : cases) {
        const IrCatalogDeviceM device = IrCatalogDeviceM::fromJson(QByteArray(c.file), fromIndex);
        EXPECT_EQ(device.model.brand, QString::fromUtf8(c.brand)) << c.file;
        // "Sony" marks the rows that fall back. The whole record is compared there, so a mix of
        // file fields and index fields would fail.
        if (QString::fromUtf8(c.brand) == QStringLiteral("Sony")) {
            EXPECT_EQ(device.model, fromIndex) << c.file;
        }
    }
    // Of four elements, 7 is not a map and {"k":"x"} has no signal, so two codes remain and "mute"
    // moves up to position 1. Its "pr" list of a single number is enough.
    const IrCatalogDeviceM device = IrCatalogDeviceM::fromJson(
        QByteArray(R"({"codes":[{"k":"power","pt":"NEC"},7,{"k":"x"},{"k":"mute","pr":[1],"sy":"s"}]})"), fromIndex);
    ASSERT_EQ(device.codes.size(), 2);
    EXPECT_EQ(device.codes[1].key, QStringLiteral("mute"));
    // The last text has a usable id and type but no "codes". The index entry can stand in for a
    // description, not for the code list, so this fails as a whole.
    for (const char* text : {"[]", R"({"codes":{}})", R"({"id":"m1","t":"tv"})"}) {
        try {
            IrCatalogDeviceM::fromJson(QByteArray(text), fromIndex);
            ADD_FAILURE() << text;
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), "Invalid IR catalog model") << text;
        }
    }
}

// Random JSON and mutated valid files: the readers end in a record or in one of their own errors.
Json randomValue(QRandomGenerator& random, int depth) {
    // The names the readers look for, so that random maps get past the first lookups and reach the
    // checks on the values.
    static const char* keys[] = {"id", "t", "b", "m", "n", "src", "models", "codes", "k", "pt", "pr", "sy"};
    // bounded leaves out its upper limit: beyond depth 3 only cases 0 to 4 can be drawn, which
    // hold no further values. This is what ends the recursion.
    switch (random.bounded(depth > 3 ? 5 : 7)) {
    case 0: return nullptr;
    case 1: return random.bounded(2) == 0;
    case 2: return qint64(random.generate64());
    case 3: return random.generateDouble() * 1e6;
    case 4: {
        static const char* texts[] = {"ac", "tv", "fan", "", " Brand ", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", "smartir", "power"};
        // The 8 must match the length of the array above, as must the 12 for the keys below.
        return texts[random.bounded(8)];
    }
    case 5: {
        Json list = Json::array();
        for (int i = random.bounded(4); i > 0; --i) list.push_back(randomValue(random, depth + 1));
        return list;
    }
    default: {
        Json map = Json::object();
        // Up to five fields are set, but a key drawn twice overwrites the earlier value, so the
        // map can be smaller.
        for (int i = random.bounded(6); i > 0; --i) map[keys[random.bounded(12)]] = randomValue(random, depth + 1);
        return map;
    }
    }
}

TEST(IrCatalogFuzzTest, ReadersEndOnlyInTheirOwnErrors) {
    const IrCatalogModelM fallback = *IrCatalogModelM::fromMap(parseJson(R"({"id":"f","t":"ac"})"));
    const QByteArray validIndex = R"({"models":[{"id":"a","t":"ac","b":"B","m":["x"],"n":2}]})";
    const QByteArray validModel = R"({"id":"a","t":"ac","codes":[{"k":"power","pt":"NEC","v":1}]})";
    const RandomRun run = randomRun("ir-catalog", 1, 400);
    // A round has its own seed and a fresh generator, so the seed printed with a failure is enough
    // to repeat that round alone.
    for (quint32 seed = run.seed; seed < run.seed + quint32(run.rounds); ++seed) {
        QRandomGenerator random(seed);
        QList<QByteArray> inputs;
        Json value = randomValue(random, 0);
        // In about half the rounds the value gets a root with a name one of the readers expects,
        // so the run does not spend itself on roots refused at once.
        if (random.bounded(2) == 0) value = Json::object({{random.bounded(2) ? "models" : "codes", randomValue(random, 1)}});
        inputs.append(printJson(value));
        // The loop variable is a copy, so damage does not build up in the valid texts from round
        // to round.
        for (QByteArray base : {validIndex, validModel}) {
            // One to three bytes are overwritten. The new byte may be any value, so the result
            // need not be valid UTF-8.
            for (int flips = random.bounded(1, 4); flips > 0; --flips) base[random.bounded(int(base.size()))] = char(random.bounded(256));
            inputs.append(base);
            // The cut is shorter than the text and may be empty, as with a file whose writing
            // broke off.
            inputs.append(base.left(random.bounded(int(base.size()))));
        }
        // Both readers get the same five inputs, so a model file is also read as an index and the
        // other way round.
        for (const QByteArray& input : inputs) {
            try {
                IrCatalogIndex::fromJson(input);
            } catch (const FormatError&) {
            } catch (const std::exception& error) {
                ADD_FAILURE() << "seed " << seed << ": " << error.what();
            }
            // A try block of its own: a FormatError from the index reader must not keep the input
            // from the device reader.
            try {
                IrCatalogDeviceM::fromJson(input, fallback);
            } catch (const FormatError&) {
            } catch (const std::exception& error) {
                ADD_FAILURE() << "seed " << seed << ": " << error.what();
            }
        }
    }
}

TEST(IrCatalogNamesTest, TruncateUtf8CutsWholeCharactersTo32Bytes) {
    const QString twoByte = QString(20, QChar(0x0633));  // twenty two-byte letters
    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80");  // four bytes, a surrogate pair
    // Twenty two-byte letters take 40 bytes, so 16 remain. After 30 letters the four-byte
    // character would end at 34 and is dropped whole; after 28 it ends at exactly 32 and stays.
    // With 29 letters and three spaces the cut falls at 32, and the spaces left at the end are
    // removed. "Ten chars " needs no cut and keeps its space.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QString(32, QLatin1Char('a')), QString(32, QLatin1Char('a'))},
        {QString(33, QLatin1Char('a')), QString(32, QLatin1Char('a'))},
        {QString(40, QLatin1Char('x')), QString(32, QLatin1Char('x'))},
        {twoByte, QString(16, QChar(0x0633))},
        {QString(30, QLatin1Char('a')) + face, QString(30, QLatin1Char('a'))},
        {QString(28, QLatin1Char('a')) + face + QLatin1Char('b'), QString(28, QLatin1Char('a')) + face},
        {QString(29, QLatin1Char('a')) + QStringLiteral("   bcd"), QString(29, QLatin1Char('a'))},
        {QStringLiteral("Ten chars "), QStringLiteral("Ten chars ")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncateUtf8(c.in), c.out) << c.in.toStdString();
        // Measured in UTF-8 bytes, since the length of a QString counts UTF-16 units and would
        // pass texts that are too long.
        EXPECT_LE(truncateUtf8(c.in).toUtf8().size(), 32);
    }
}

// The type must be a known one and the keys not empty, because the results of fromMap are
// dereferenced unchecked. Order and duplicates of the keys are kept, as the selection cases need
// them.
IrCatalogDeviceM deviceOf(const char* type, const QStringList& keys) {
    IrCatalogDeviceM device;
    device.model = *IrCatalogModelM::fromMap(Json::object({{"id", "d"}, {"t", type}}));
    for (const QString& key : keys) device.codes.append(*IrCatalogCodeM::fromMap(Json::object({{"k", key}, {"pt", "NEC"}})));
    return device;
}

TEST(IrCatalogSelectionTest, DefaultSelectionTakesFirstKeysUpToTheLimit) {
    QStringList sixty;
    for (int i = 0; i < 60; ++i) sixty.append(QStringLiteral("cool:%1").arg(i));
    // A set, so the cases check which keys are chosen and not in what order they come back.
    QSet<QString> first48;
    for (int i = 0; i < 48; ++i) first48.insert(sixty[i]);
    const QStringList tvKeys = {"power", "volumeUp", "mute", "menu", "sources/hdmi1", "power", "channelDown", "off"};
    // For "ac" the first distinct keys count: with limit 2, "off", "off", "cool:24" gives "off"
    // and "cool:24". For "tv" and "fan" only basic keys qualify, so "menu" or "speed:1" are left
    // out even with room to spare; limit 10 on tvKeys yields five, the second "power" adding
    // nothing. A limit of 0 or less selects nothing.
    const struct {
        const char* name;
        IrCatalogDeviceM device;
        int limit;
        QSet<QString> expected;
    } cases[] = {
        {"ac 60 of 48", deviceOf("ac", sixty), 48, first48},
        {"ac duplicates count once", deviceOf("ac", {"off", "off", "cool:24", "heat:20"}), 2, {"off", "cool:24"}},
        {"ac limit 3", deviceOf("ac", sixty), 3, {"cool:0", "cool:1", "cool:2"}},
        {"limit 0", deviceOf("ac", sixty), 0, {}},
        {"limit below 0", deviceOf("ac", sixty), -4, {}},
        {"tv basics only", deviceOf("tv", {"power", "volumeUp", "mute", "menu", "sources/hdmi1"}), 48, {"power", "volumeUp", "mute"}},
        {"tv at most the limit", deviceOf("tv", tvKeys), 3, {"power", "volumeUp", "mute"}},
        {"tv further basics", deviceOf("tv", tvKeys), 10, {"power", "volumeUp", "mute", "channelDown", "off"}},
        {"fan basics", deviceOf("fan", {"speed:1", "on", "off", "oscillate"}), 48, {"on", "off"}},
    };
    for (const auto& c : cases) EXPECT_EQ(defaultIrPresetSelection(c.device, c.limit), c.expected) << c.name;
}

TEST(IrCatalogSelectionTest, PayloadsLoseEveryControlKey) {
    const Json payload = parseJson(R"({"pt":"NEC","v":"0x1","id":3,"i":4,"del":1,"learn":1,"last":1,"rep":9,"bl":5,"ky":"x","n":"N","dev":"D","hash":7,"h":8})");
    EXPECT_EQ(printJson(irCatalogCleanPayload(payload)), QByteArray(R"({"pt":"NEC","v":"0x1"})"));
    // A payload that is not a map becomes an empty map, so the caller gets an object either way.
    EXPECT_EQ(printJson(irCatalogCleanPayload(Json(5))), QByteArray("{}"));
}

}  // namespace detail_ir_catalog_test
