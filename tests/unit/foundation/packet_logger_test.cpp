// PacketLogger: packets kept scrubbed and bounded; command records with their outcomes.

#include "fake_clock.h"
#include "utils/packet_logger.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace detail_packet_logger_test {

using namespace std::chrono_literals;

Json json(const char* text) { return parseJson(QByteArray(text)); }

PacketLogger::Entry commandFor(const QString& cid) {
    for (const auto& entry : PacketLogger::getCommandLogs())
        if (entry->data.value("cid", std::string()) == cid.toStdString()) return entry;
    return nullptr;
}

Json envelope(const QString& cid, Json method = "sw.set", Json dst = "ivra-A1") {
    Json header = Json::object();
    header["type"] = "REQ";
    header["cid"] = cid;
    header["dst"] = std::move(dst);
    header["seq"] = 7;
    Json payload = Json::object();
    payload["method"] = std::move(method);
    payload["params"] = json(R"({"id":1,"state":true})");
    Json whole = Json::object();
    whole["header"] = std::move(header);
    whole["payload"] = std::move(payload);
    return whole;
}

QString cid(int n) { return QStringLiteral("cid-%1").arg(n, 12, 10, QLatin1Char('0')); }

TEST(PacketLog, KeepsNoRawRfCodeAndNoSecret) {
    const Json packet = json(R"({
        "t": "config", "mid": "A1", "code": 404,
        "params": {
            "rfs": [{"rid": 3, "n": "Gate", "c": "0x1A2B3C", "extra": {"code": 991}}, {"rid": 4, "code": 12345}],
            "sss": [{"t": 1, "n": "Door", "c": 5551}, {"t": 0, "n": "Wired", "c": null}],
            "ifts": [{"ifs": [{"t": 60, "code": 777, "rid": 3}, {"t": 61, "code": 5}]}],
            "rfCode": 42, "rf_code": "0x99",
            "wifi": {"ssid": "Home", "wp": "wifi-secret", "mqp": "mq", "tokenm": "tm", "password": {"nested": 1}},
            "token": "t0ken-value", "pinHash": "ab", "claimCode": "C-9", "X-VXN-Local-Token": "lt", "hidden": true
        }
    })");
    const Json before = packet;
    PacketLogger::add(packet, QStringLiteral("local"));

    const PacketLogger::Entry kept = PacketLogger::getLogs().constLast();
    EXPECT_EQ(packet, before);  // the router's map is left alone
    EXPECT_EQ(kept->src, "local");
    EXPECT_EQ(printJson(kept->data), printJson(json(R"({
        "t": "config", "mid": "A1", "code": 404,
        "params": {
            "rfs": [{"rid": 3, "n": "Gate", "c": "<RF_CODE>", "extra": {"code": "<RF_CODE>"}}, {"rid": 4, "code": "<RF_CODE>"}],
            "sss": [{"t": 1, "n": "Door", "c": "<RF_CODE>"}, {"t": 0, "n": "Wired", "c": null}],
            "ifts": [{"ifs": [{"t": 60, "code": "<RF_CODE>", "rid": 3}, {"t": 61, "code": 5}]}],
            "rfCode": "<RF_CODE>", "rf_code": "<RF_CODE>",
            "wifi": {"ssid": "Home", "wp": "<REDACTED>", "mqp": "<REDACTED>", "tokenm": "<REDACTED>", "password": "<REDACTED>"},
            "token": "<REDACTED>", "pinHash": "<REDACTED>", "claimCode": "<REDACTED>", "X-VXN-Local-Token": "<REDACTED>",
            "hidden": true
        }
    })")));
}

TEST(PacketLog, TheThousandAndFirstPacketDropsTheFiftyOldest) {
    FakeClock clock;
    ScopedClock installed(clock);
    while (PacketLogger::getLogs().size() < PacketLogger::kMaxPackets) PacketLogger::add(json(R"({"t":"filler"})"), QStringLiteral("remote"));
    const PacketLogger::Entry fiftyFirst = PacketLogger::getLogs().at(50);
    PacketLogger::add(json(R"({"t":"state","mid":"A1"})"), QStringLiteral("remote"));

    const QList<PacketLogger::Entry> logs = PacketLogger::getLogs();
    EXPECT_EQ(logs.size(), 951);
    EXPECT_EQ(logs.constFirst(), fiftyFirst);
    EXPECT_EQ(printJson(logs.constLast()->toMap()), R"({"data":{"t":"state","mid":"A1"},"src":"remote","ts":")" +
                                                        clock.now().toIsoUtc().toUtf8() + R"("})");
}

TEST(CommandLog, StartTimesReadAsIsoUtc) {
    // Same second twice, then another; microseconds; before 1970.
    for (const qint64 micros : {1714557600123000LL, 1714557600999999LL, 1714557601000001LL, 0LL, -1LL, -86400000500LL}) {
        FakeClock clock(Instant::fromMicros(micros));
        ScopedClock installed(clock);
        PacketLogger::startCommand(envelope(cid(50)));
        EXPECT_EQ(commandFor(cid(50))->data["startedAt"], clock.now().toIsoUtc().toStdString()) << micros;
    }
}

TEST(CommandLog, RecordsACommandAndItsOutcome) {
    FakeClock clock(Instant::fromMicros(1714557600000000));
    ScopedClock installed(clock);
    PacketLogger::startCommand(envelope(cid(1), "a b/ü", QString(130, QLatin1Char('m'))));
    const PacketLogger::Entry record = commandFor(cid(1));
    ASSERT_TRUE(record);
    EXPECT_EQ(printJson(record->data), R"({"kind":"command","cid":"cid-000000000001","method":"a_b__","mid":")" +
                                           QByteArray(128, 'm') +
                                           R"(","seq":7,"transport":"remote_ws","stage":"sent","outcome":"pending","startedAt":"2024-05-01T10:00:00.000Z"})");

    clock.advance(1500ms);
    PacketLogger::finishCommand(cid(1), QStringLiteral("device_error"), Json(-32601));
    EXPECT_EQ(record->data["stage"], "completed");  // the record handed out earlier changes too
    EXPECT_EQ(record->data["outcome"], "device_error");
    EXPECT_EQ(record->data["durationMs"], 1500);
    EXPECT_EQ(record->data["completedAt"], "2024-05-01T10:00:01.500Z");
    EXPECT_EQ(record->data["errorCode"], "-32601");

    PacketLogger::finishCommand(cid(1), QStringLiteral("ok"), json(R"({"code": 1})"));
    EXPECT_EQ(record->data["outcome"], "ok");
    EXPECT_EQ(record->data["errorCode"], "-32601");  // a map is no error code

    clock.setNow(Instant::fromMicros(1714557600000000) - 1h);  // the clock stepped back
    PacketLogger::finishCommand(cid(1), QStringLiteral("timeout"));
    EXPECT_EQ(record->data["durationMs"], 0);
    clock.setNow(Instant::fromMicros(1714557600000000) + std::chrono::hours(24 * 8));
    PacketLogger::finishCommand(cid(1), QStringLiteral("timeout"));
    EXPECT_EQ(record->data["durationMs"], PacketLogger::kMaxDurationMs);

    // An "rf." command's error code may be a raw RF code.
    PacketLogger::startCommand(envelope(cid(3), "rf.code_send"));
    PacketLogger::finishCommand(cid(3), QStringLiteral("device_error"), Json(7345901));
    EXPECT_EQ(commandFor(cid(3))->data["errorCode"], "<RF_CODE>");

    // Started again: one record for one cid.
    PacketLogger::startCommand(envelope(cid(1)));
    int records = 0;
    for (const auto& entry : PacketLogger::getCommandLogs()) records += entry->data["cid"] == cid(1).toStdString();
    EXPECT_EQ(records, 1);
    EXPECT_EQ(commandFor(cid(1))->data["stage"], "sent");
}

TEST(CommandLog, RefusesEnvelopesItCannotTrack) {
    Json noPayloadMap = envelope(cid(2));
    noPayloadMap["payload"] = "sw.set";
    Json shortCid = envelope(QStringLiteral("cid-00000000002"));
    Json longCid = envelope(QStringLiteral("cid-0000000000002"));
    Json badCharacter = envelope(QStringLiteral("cid-00000000/002"));
    Json trailingLineFeed = envelope(cid(2) + QLatin1Char('\n'));
    for (const Json& refused : {noPayloadMap, shortCid, longCid, badCharacter, trailingLineFeed, Json("not a map")}) {
        const qsizetype before = PacketLogger::getCommandLogs().size();
        PacketLogger::startCommand(refused);
        EXPECT_EQ(PacketLogger::getCommandLogs().size(), before) << printJson(refused).toStdString();
    }
    PacketLogger::finishCommand(cid(2), QStringLiteral("ok"));
    EXPECT_FALSE(commandFor(cid(2)));
}

TEST(CommandLog, TheHundredAndFirstCommandEvictsTheOldest) {
    for (int n = 100; n <= 200; ++n) PacketLogger::startCommand(envelope(cid(n)));
    const QList<PacketLogger::Entry> logs = PacketLogger::getCommandLogs();
    EXPECT_EQ(logs.size(), 100);
    EXPECT_FALSE(commandFor(cid(100)));
    EXPECT_EQ(logs.constFirst()->data["cid"], cid(101).toStdString());

    PacketLogger::finishCommand(cid(100), QStringLiteral("ok"));  // pushed out: nothing to finish
    EXPECT_FALSE(commandFor(cid(100)));
    for (const auto& entry : PacketLogger::getCommandLogs()) EXPECT_EQ(entry->data["stage"], "sent");

    // An evicted cid starts afresh, a kept one replaces its record: one record per cid either way.
    PacketLogger::startCommand(envelope(cid(100)));
    PacketLogger::startCommand(envelope(cid(150)));
    QStringList cids;
    for (const auto& entry : PacketLogger::getCommandLogs()) cids.append(QString::fromStdString(entry->data["cid"].get<std::string>()));
    EXPECT_EQ(cids.size(), 100);
    EXPECT_EQ(cids.count(cid(100)), 1);
    EXPECT_EQ(cids.count(cid(150)), 1);
    EXPECT_EQ(cids.constLast(), cid(150));
    PacketLogger::finishCommand(cid(100), QStringLiteral("ok"));
    EXPECT_EQ(commandFor(cid(100))->data["outcome"], "ok");
}

}  // namespace detail_packet_logger_test
