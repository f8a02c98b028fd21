// Raw RF codes a module hands out, in its replies to a device task and in its pushes, reach neither
// the cloud (its JSON-RPC endpoint and its socket) nor the keyring's task store, nor the packet and
// command logs, nor the app's log: the places where they stood say "<RF_CODE>".

#include "tasks_world.h"

#include "logged.h"
#include "db/document_db.h"
#include "services/packet_router.h"
#include "services/support/support_snapshot.h"
#include "utils/packet_logger.h"

#include <iostream>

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
    EXPECT_EQ(replies[2]["error"]["code"], "<RF_CODE>");  // an "rf." reply's error code cannot be told from a raw code
    EXPECT_EQ(replies[2]["error"]["msg"], "partly learned");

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

// A JSON text nested deeper than the JSON reader follows (64 levels), around `inner`: redaction
// meets it as plain text, with the quotes of JSON held inside it escaped.
std::string nestedText(const std::string& inner) { return std::string(70, '[') + inner + std::string(70, ']'); }

// The capture table: every shape of raw RF code the app reads (a saved code's "c" or "code", a
// security entry's "c", an RF-trigger condition's "code", "rfCode" or "rf_code", a pushed code), as
// numbers, signed or hexadecimal texts, reals and text with blanks; standing in a device task's reply
// (params, result, error), in a module's push, in JSON texts nested too deep to be read (in a reply,
// a push and a stored record) and in log lines. None of them reaches FakeCloud, the task store, the
// packet, command and log rings, or the support snapshot.
TEST_F(RfPrivacy, EveryCodeShapeTheAppReadsIsAbsentWhereverDataGoes) {
    struct Shape {
        const char* where;
        const char* code;  // what must be found nowhere
    };
    const std::vector<Shape> shapes = {
        {"reply params: rfs c, number", "91000101"},
        {"reply params: rf code list, code as hex text", "5AC1D2"},
        {"reply params: sss t 1, c as signed text", "91000103"},
        {"reply params: condition 60, rfCode", "91000104"},
        {"reply params: condition \"RF_Trigger\", rf_code as real", "91000114"},
        {"rf reply result: code", "91000105"},
        {"rf reply error: c", "91000106"},
        {"rf reply error: code", "91000107"},
        {"push NotifyRFCode: c, real", "91000108"},
        {"push NotifyRFCode: code, text with blanks", "91000109"},
        {"nested text in a push: rfs c", "91000110"},
        {"nested text in a reply: sss c, text with blanks", "91000111"},
        {"nested text stored: condition rfCode, hex", "5AC1DE"},
        {"nested text stored: rfs code, signed", "91000116"},
        {"log line: a module's reply (result=)", "91000112"},
        {"log line: a JSON member", "91000113"},
    };

    Registry::put<IDb>(runTask(DocumentDb::open(testFolder()), 5s));
    FakeModule& m1 = module(QStringLiteral("M1"), 61);
    const auto answer = [&m1](const char* method, Json reply) {
        m1.rpc().on(QString::fromLatin1(method), [reply](const Json&) { return reply; });
    };
    answer("rf.codes_get_all", parseJson(R"({"params":{"items":[{"rid":1,"n":"Gate","code":" 0x5AC1D2 "}]}})"));
    Json config = parseJson(R"({"params":{"mid":"M1","rfs":[{"rid":2,"c":91000101}],"sss":[{"t":1,"rid":3,"c":"-91000103"}]}})");
    config["params"]["note"] = nestedText(R"({"sss":[{"t":1,"c":" 91000111"}]})");
    answer("config.get", config);
    answer("ift.get_all", parseJson(R"({"params":{"items":[{"i":1,"ifs":[[{"t":60,"rfCode":91000104}],[{"t":"RF_Trigger","rf_code":91000114.0}]]}]}})"));
    answer("rf.learn", parseJson(R"({"result":{"rid":4,"code":91000105},"error":{"code":91000107,"c":91000106,"msg":"stored apart"}})"));
    accountModules({QStringLiteral("M1")});
    Json task = Json::object({{"id", "t2"}, {"mid", "M1"}, {"exp", clock_.now().secs() + 3600}});
    task["steps"] = Json::array({call("rf.codes_get_all"), call("config.get"), call("ift.get_all"), call("rf.learn")});
    cloud_.tasks().setItems(Json::array({task}));
    cloudStatus(WSReconnectStatus::connected);
    finish(Started<>(service().onCloudConnected()));
    ASSERT_EQ(cloud_.tasks().reports().size(), 1);
    ASSERT_EQ(field(cloud_.tasks().reports()[0], "replies").size(), 4u);

    Json pushed = parseJson(R"({"method":"NotifyRFCode","params":{"mid":"M1","c":91000108.0,"code":" 91000109 "}})");
    Json nested = parseJson(R"({"method":"NotifyConfig","params":{"mid":"M1"}})");
    nested["params"]["note"] = nestedText(R"({"rfs":[{"rid":5,"c":91000110}]})");
    for (const Json& push : {pushed, nested})
        runTask(PacketRouter::handle(QString::fromUtf8(printJson(push)), true, {}, QStringLiteral("ws://127.0.0.61/ws"), nullptr), 20s);

    Json stored = Json::object({{"mid", "M1"}, {"t", "notes"}});
    stored["text"] = nestedText(R"({"ifs":[[{"t":60,"rfCode":"0x5AC1DE"}]],"rfs":[{"code":"-91000116"}]})");
    runTask(IDb::I().setData(QStringLiteral("datas"), stored, QStringLiteral("M1-notes"), false), 5s);
    LogA::configure(Level::trace);
    LogA::i(QStringLiteral("result=") + QString::fromUtf8(printJson(parseJson(R"({"params":{"ifs":[[{"t":60,"code":91000112}]]}})"))));
    LogA::w(QStringLiteral(R"(remote reply {"error":{"code":91000113}})"));

    Started<Json> snapshot(buildSupportSnapshotBundle({{QStringLiteral("M1"), QStringLiteral("Pump"), true}}, QStringLiteral("M1")));
    finish(snapshot);
    const QString bundle = QString::fromUtf8(printJson(snapshot.result()));

    QStringList cloudTexts;
    for (const ReceivedRequest& request : cloud_.rpc().received()) cloudTexts.append(QString::fromUtf8(request.body));
    cloudTexts.append(cloud_.userSocket().received());
    QStringList packets;
    for (const PacketLogger::Entry& entry : PacketLogger::getLogs()) packets.append(QString::fromUtf8(printJson(entry->toMap())));
    QStringList commands;
    for (const PacketLogger::Entry& entry : PacketLogger::getCommandLogs()) commands.append(QString::fromUtf8(printJson(entry->toMap())));
    QStringList logs;
    for (const LogM& entry : LogA::getLogs()) logs.append(entry.msg);
    const std::vector<std::pair<const char*, QString>> places = {
        {"FakeCloud", cloudTexts.join(QLatin1Char('\n'))},
        {"task store", QString::fromUtf8(printJson(storedRecord(QStringLiteral("u-1")).value_or(Json())))},
        {"packet ring", packets.join(QLatin1Char('\n'))},
        {"command ring", commands.join(QLatin1Char('\n'))},
        {"log ring", logs.join(QLatin1Char('\n'))},
        {"snapshot", bundle},
    };
    // The sources reached the places (their other members are there), so an absence says something.
    EXPECT_TRUE(places[0].second.contains(QLatin1String("stored apart")));
    EXPECT_TRUE(places[2].second.contains(QLatin1String("NotifyRFCode")) && places[2].second.contains(QLatin1String("[[[[")));
    EXPECT_TRUE(places[4].second.contains(QLatin1String("result=")) && places[4].second.contains(QLatin1String("remote reply")));
    EXPECT_TRUE(bundle.contains(QLatin1String("[[[[")) && bundle.contains(QLatin1String("NotifyRFCode")) && bundle.contains(QLatin1String("result=")));

    std::cout << "code shape";
    for (const auto& [place, text] : places) std::cout << " | " << place;
    std::cout << "\n";
    for (const Shape& shape : shapes) {
        std::cout << shape.where;
        for (const auto& [place, text] : places) {
            const qsizetype found = text.count(QLatin1String(shape.code), Qt::CaseInsensitive);
            std::cout << " | " << found;
            EXPECT_EQ(found, 0) << shape.where << " in " << place;
        }
        std::cout << "\n";
    }
}

}  // namespace detail_rf_privacy_test
