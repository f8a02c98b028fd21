// The installation check's rules: findings from the tank, state, reading, quality and spread; their
// texts; the quality percent; the LoRa watch parameters; and the 21-key report with its clamps,
// nulls, samples, kept frames and the gzip/base64 waveform archive.

#include "qelvo_frame_builder.h"
#include "services/qelvo_findings.h"
#include "services/qelvo_report.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <nlohmann/json.hpp>

#include <zlib.h>

#include <limits>

namespace detail_qelvo_report_test {

using F = QelvoInstallFinding;
using namespace std::chrono_literals;

// Sets just the three fields a test varies and leaves the rest at their defaults. The band passes
// through fromValue; band 0, the default, yields no quality percent in the quality test below.
SensorState2 stateWith(SensorState_Status::Value status, bool near = false, int band = 0) {
    SensorState2 state;
    state.status = status;
    state.near = near;
    state.conLocal = SensorState_ConnectionQuality::fromValue(band);
    return state;
}

// Takes type, full and empty in that order, but stores full as min and empty as max. Both are
// distances, so a properly set tank has the smaller number for full: tank(1, 0.3, 2.0) is full at
// 0.3 and empty at 2.0. Swapping the two arguments gives the reversed case.
QELvoData tank(std::optional<qint64> t, std::optional<double> full, std::optional<double> empty) {
    QELvoData data;
    data.t = t;
    data.min = full;
    data.max = empty;
    return data;
}

// Unpacks a whole gzip stream in one call into a fixed 1 MiB buffer. The checks are EXPECT because
// ASSERT returns without a value and does not compile in a function that returns one. An archive
// that unpacks to more than 1 MiB would not reach Z_STREAM_END, so the buffer has to grow along
// with the test data.
QByteArray gunzip(const QByteArray& gz) {
    z_stream stream{};
    // 15 is zlib's largest window; adding 16 makes it accept the gzip wrapper alone, so a plain
    // zlib stream fails here.
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    QByteArray out(1 << 20, '\0');
    // The cast removes const because next_in is declared non-const by default; inflate reads the
    // input without writing to it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.constData()));
    stream.avail_in = uInt(gz.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // Z_STREAM_END also means that the checksum and length in the gzip trailer matched the
    // unpacked bytes.
    const int result = inflate(&stream, Z_FINISH);
    EXPECT_EQ(result, Z_STREAM_END);
    // Cuts off the unused zero bytes; otherwise the comparison with the expected archive would
    // fail on length.
    out.truncate(qsizetype(stream.total_out));
    inflateEnd(&stream);
    return out;
}

// Feeds one row after another to qelvoInstallFindings and compares the whole list, so the order of
// the findings counts as well as their presence.
TEST(QelvoFindings, TableOfMoments) {
    const SensorState2 ok = stateWith(SensorState_Status::sensorStateStatusOK);
    // The usual tank, full at 0.3 and empty at 2.0. The rows around its limits leave room for a
    // tolerance: 0.24 counts as above full but 0.26 does not, and 2.06 counts as beyond empty but
    // 2.04 does not, so the tolerance lies between 0.04 and 0.06.
    const QELvoData normal = tank(1, 0.3, 2.0);
    // The members follow the argument order of qelvoInstallFindings. An empty {} in an optional
    // column means the value is absent, which differs from 0: quality 0 gives weakEcho, an absent
    // quality gives nothing.
    struct Case {
        const char* name;
        std::optional<double> distance;
        bool live;
        std::optional<int> quality;
        std::optional<double> spread;
        std::optional<SensorState2> state;
        std::optional<QELvoData> tank;
        QList<F> expected;
    };
    // Some findings hold back others. With full 2.0 and empty 0.3, a distance of 1.0 is both above
    // full and beyond empty, yet reversed is reported without a position finding. Quality 0 and
    // spread 1.0 add nothing when the status is NotFound. Tank type 4 with both distances 0 gives
    // no tankUnset, while type 1 does. A missing state reads as offline even when live is true.
    const QList<Case> cases = {
        {"lookup table: no tank or position finding", 9.0, true, {}, {}, ok, tank(4, 0, 0), {}},
        {"above full", 0.24, true, {}, {}, ok, normal, {F::aboveFull}},
        {"just below full", 0.26, true, {}, {}, ok, normal, {}},
        {"beyond empty", 2.06, true, {}, {}, ok, normal, {F::beyondEmpty}},
        {"just inside empty", 2.04, true, {}, {}, ok, normal, {}},
        {"near flag: no position finding", 0.24, true, {}, {}, stateWith(SensorState_Status::sensorStateStatusOK, true),
         normal, {}},
        {"no tank data: no tank or position finding", 0.01, true, {}, {}, ok, {}, {}},
        {"reversed only", 1.0, true, {}, {}, ok, tank(1, 2.0, 0.3), {F::reversed}},
        {"reversed and not live", 1.0, false, {}, {}, ok, tank(1, 2.0, 0.3), {F::offline, F::reversed}},
        {"live without a state", 1.0, true, {}, {}, {}, normal, {F::offline}},
        {"no echo, tank unset, no weak echo", 1.0, true, 0, 1.0, stateWith(SensorState_Status::sensorStateStatusNotFound),
         tank(1, 0, 0), {F::noEcho, F::tankUnset}},
        {"not connected", 1.0, true, {}, {}, stateWith(SensorState_Status::sensorStateStatusNotConnected), normal,
         {F::sensorDisconnected}},
        {"board error", 1.0, true, {}, {}, stateWith(SensorState_Status::sensorStateStatusBoardError), normal,
         {F::sensorError}},
        {"status NA", 1.0, true, {}, {}, stateWith(SensorState_Status::sensorStateStatusNA), {}, {F::sensorError}},
        {"quality 20", 1.0, true, 20, {}, ok, normal, {F::weakEcho}},
        {"quality 21", 1.0, true, 21, {}, ok, normal, {}},
        {"spread 0.03", 1.0, true, {}, 0.03, ok, normal, {}},
        {"spread 0.031", 1.0, true, {}, 0.031, ok, normal, {F::unsteady}},
        {"everything an OK sensor can show, in order", 0.1, true, 0, 0.5, ok, normal,
         {F::aboveFull, F::weakEcho, F::unsteady}},
        {"empty unset", 1.0, true, {}, {}, ok, tank({}, 0.3, {}), {F::tankUnset}},
    };
    // The row's name is printed on a mismatch, and EXPECT lets the remaining rows run.
    for (const Case& c : cases)
        EXPECT_EQ(qelvoInstallFindings(c.distance, c.live, c.quality, c.spread, c.state, c.tank), c.expected) << c.name;

    // Severity follows the order of the enumerators: those up to reversed are errors, the later
    // ones are not. A new finding must be placed on the right side of reversed, and one added
    // after unsteady needs this loop's bound moved.
    for (int i = 0; i <= int(F::unsteady); ++i)
        EXPECT_EQ(QelvoInstallFindingSeverity::isError(F(i)), i <= int(F::reversed)) << i;
}

TEST(QelvoFindings, TextsCarryTheStatusCodeAndTheSpreadInEnUsWhateverTheLanguage) {
    // A default-constructed QLocale copies the current default, which is kept here to be put back
    // below. The default is shared by the whole process, so leaving it German could affect later
    // tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Picks the fourth space-separated word of the text, where the number stands. Rewording the
    // sentence before the number shifts that position and breaks the checks.
    const auto unsteady = [](std::optional<double> spread) {
        return QelvoFindingTexts::text(F::unsteady, std::nullopt, spread).section(QLatin1Char(' '), 3, 3);
    };
    // The spread is shown times 100 with at most one decimal: 0.031 becomes 3.1 and 0.05 becomes 5
    // without a trailing zero. German formatting would write 3,1.
    EXPECT_EQ(unsteady(0.031), "3.1");
    EXPECT_EQ(unsteady(0.05), "5");
    // 12.3456 becomes 1234.56 and rounds to 1234.6. The missing comma after the 1 shows that digit
    // grouping is off, since en-US would otherwise write 1,234.6.
    EXPECT_EQ(unsteady(12.3456), "1234.6");
    EXPECT_EQ(unsteady(std::nullopt), "0");
    // A failed EXPECT does not leave the test, so the restore still runs; a failed ASSERT placed
    // above would skip it.
    QLocale::setDefault(previous);

    // The code prefix comes from the state passed in. Below, noEcho without a state starts
    // directly with its words, and an OK state puts no prefix before the tankUnset text.
    EXPECT_EQ(QelvoFindingTexts::text(F::sensorDisconnected, stateWith(SensorState_Status::sensorStateStatusNotConnected), {}),
              "E3 · Sensor not connected. Check the sensor cable and its connector.");
    EXPECT_EQ(QelvoFindingTexts::text(F::noEcho, std::nullopt, {}).left(8), "No echo.");
    EXPECT_EQ(QelvoFindingTexts::text(F::tankUnset, stateWith(SensorState_Status::sensorStateStatusOK), {}),
              "Full and empty distances are not set. Tap F and E in the picture to set them.");
    // A text must exist even when both the state and the spread are missing.
    for (int i = 0; i <= int(F::unsteady); ++i) EXPECT_FALSE(QelvoFindingTexts::text(F(i), {}, {}).isEmpty()) << i;
}

TEST(QelvoFindings, QualityPercentSourceAndLoraWatchParams) {
    // Builds a sensor with an OK status, so that qr and the band alone decide the percent.
    const auto sensor = [](std::optional<qint64> qr, int band) {
        SensorVM1 s;
        s.qr = qr;
        s.state = stateWith(SensorState_Status::sensorStateStatusOK, false, band);
        return std::optional<SensorVM1>(s);
    };
    // Where a percent is expected it equals (band - 1) * 20: band 4 gives 60, band 6 gives 100 and
    // band 1 gives 0. Whether the band counts depends on qr: band 3 gives nothing without qr but
    // 40 with qr 1, and band 5 gives nothing with qr 2.
    EXPECT_EQ(qelvoQualityPercent(sensor({}, 3)), std::nullopt);
    EXPECT_EQ(qelvoQualityPercent(sensor({}, 4)), 60);
    EXPECT_EQ(qelvoQualityPercent(sensor({}, 6)), 100);
    EXPECT_EQ(qelvoQualityPercent(sensor(1, 1)), 0);
    EXPECT_EQ(qelvoQualityPercent(sensor(1, 3)), 40);
    EXPECT_EQ(qelvoQualityPercent(sensor(1, 0)), std::nullopt);
    EXPECT_EQ(qelvoQualityPercent(sensor(2, 5)), std::nullopt);
    EXPECT_EQ(qelvoQualityPercent(std::nullopt), std::nullopt);
    // A sensor record whose state was left unassigned gives no percent, just like a missing
    // sensor.
    SensorVM1 stateless;
    EXPECT_EQ(qelvoQualityPercent(stateless), std::nullopt);

    EXPECT_EQ(qelvoSourceFromCode(30), QelvoSource::wired);
    EXPECT_EQ(qelvoSourceFromCode(31), QelvoSource::modbus);
    EXPECT_EQ(qelvoSourceFromCode(60), QelvoSource::lora);
    EXPECT_EQ(qelvoSourceFromCode(61), QelvoSource::unknown);
    EXPECT_EQ(qelvoSourceFromCode(std::nullopt), QelvoSource::unknown);

    // Turns the optional result into text, with "none" for no parameters, so that both outcomes
    // compare the same way. The 7 is passed through and comes back as wt.
    const auto params = [](bool ended, bool start, bool lora) {
        const std::optional<Json> p = qelvoLoraWatchParams(ended, 7, start, lora);
        return p ? printJson(*p).toStdString() : std::string("none");
    };
    for (bool ended : {false, true})
        for (bool start : {false, true}) EXPECT_EQ(params(ended, start, false), "none");
    // A start request outranks the ended flag: ws is sent in both cases. Without a start, a watch
    // still running sends wt alone and an ended one sends nothing.
    EXPECT_EQ(params(false, true, true), R"({"wt":7,"ws":1})");
    EXPECT_EQ(params(true, true, true), R"({"wt":7,"ws":1})");
    EXPECT_EQ(params(false, false, true), R"({"wt":7})");
    EXPECT_EQ(params(true, false, true), "none");
}

TEST(QelvoReport, AnEmptyReportHasAll21KeysWithNulls) {
    QelvoReportInput input;
    input.mid = QStringLiteral("ivra-A1");
    input.capturedAt = Instant::fromMillis(1715767200123);
    const Json report = qelvoInstallReport(input);
    // Comparing lists checks the order too. The expected keys are not alphabetical, so this holds
    // only while Json keeps insertion order.
    QStringList keys;
    for (auto it = report.begin(); it != report.end(); ++it) keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, QStringList({"mid", "sensorId", "capturedAt", "live", "status", "near", "distanceM", "levelPercent",
                                 "liters", "power", "peakPower", "qualityPercent", "stabilityM", "tankType", "fullM",
                                 "emptyM", "findings", "samples", "source", "frameCount", "waveformsQelsGzipB64"}));
    // Pins how absent values look: measurements and the archive become null, the two lists become
    // [], and sensorId, near, source and frameCount keep a plain default.
    EXPECT_EQ(printJson(report),
              R"({"mid":"ivra-A1","sensorId":0,"capturedAt":"2024-05-15T10:00:00.123Z","live":false,"status":null,)"
              R"("near":false,"distanceM":null,"levelPercent":null,"liters":null,"power":null,"peakPower":null,)"
              R"("qualityPercent":null,"stabilityM":null,"tankType":null,"fullM":null,"emptyM":null,"findings":[],)"
              R"("samples":[],"source":"unknown","frameCount":0,"waveformsQelsGzipB64":null})");
}

// Two treatments of low values appear here. Sensor id and quality are pulled up to 0, while a
// negative distance or power becomes null; values that are too high are pulled down to their
// ceiling in both groups.
TEST(QelvoReport, ValuesAreClampedOrNulled) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        // Changes one field of a default input, so a row depends on nothing but that field.
        std::function<void(QelvoReportInput&)> shape;
        const char* key;
        Json expected;
    };
    const QList<Case> cases = {
        {"sensor id 300", [](auto& i) { i.sensorId = 300; }, "sensorId", 255},
        {"sensor id -1", [](auto& i) { i.sensorId = -1; }, "sensorId", 0},
        {"quality 120", [](auto& i) { i.qualityPercent = 120; }, "qualityPercent", 100},
        {"quality -3", [](auto& i) { i.qualityPercent = -3; }, "qualityPercent", 0},
        {"distance negative", [](auto& i) { i.distanceM = -0.1; }, "distanceM", nullptr},
        {"distance infinite", [inf](auto& i) { i.distanceM = inf; }, "distanceM", nullptr},
        {"distance NaN", [nan](auto& i) { i.distanceM = nan; }, "distanceM", nullptr},
        {"distance 150", [](auto& i) { i.distanceM = 150; }, "distanceM", 100.0},
        {"distance 1.25", [](auto& i) { i.distanceM = 1.25; }, "distanceM", 1.25},
        {"level 101", [](auto& i) { i.levelPercent = 101; }, "levelPercent", 100.0},
        {"liters 2e7", [](auto& i) { i.liters = 2e7; }, "liters", 1e7},
        {"power negative", [](auto& i) { i.power = -5; }, "power", nullptr},
        {"peak power 1e6", [](auto& i) { i.peakPower = 1e6; }, "peakPower", 100000.0},
        {"spread 0.02", [](auto& i) { i.spreadM = 0.02; }, "stabilityM", 0.02},
        {"tank type 20", [](auto& i) { i.tank = tank(20, {}, {}); }, "tankType", 15},
        {"tank without type", [](auto& i) { i.tank = tank({}, 0.3, 2.0); }, "tankType", nullptr},
        {"full 0", [](auto& i) { i.tank = tank(1, 0, 2.0); }, "fullM", nullptr},
        {"full 0.3", [](auto& i) { i.tank = tank(1, 0.3, 2.0); }, "fullM", 0.3},
        {"empty 150", [](auto& i) { i.tank = tank(1, 0.3, 150); }, "emptyM", 100.0},
        {"state", [](auto& i) { i.state = stateWith(SensorState_Status::sensorStateStatusNotFound, true); }, "status", 4},
        {"near", [](auto& i) { i.state = stateWith(SensorState_Status::sensorStateStatusOK, true); }, "near", true},
        {"source", [](auto& i) { i.source = QelvoSource::lora; }, "source", "lora"},
        {"capture time with microseconds", [](auto& i) { i.capturedAt = Instant::fromMicros(1715767200123456); },
         "capturedAt", "2024-05-15T10:00:00.123456Z"},
        {"25 findings keep 20", [](auto& i) { i.findings = QList<F>(25, F::weakEcho); }, "findings",
         Json(std::vector<std::string>(20, "weakEcho"))},
    };
    for (const Case& c : cases) {
        QelvoReportInput input;
        c.shape(input);
        const Json report = qelvoInstallReport(input);
        // A value that is refused must still leave its key in place, as null.
        EXPECT_EQ(report.size(), 21u) << c.name;
        // Compares printed text because Json equality treats 100 and 100.0 as equal, while the
        // text tells them apart. Reading a const Json with [] requires the key to exist, so a row
        // has to name a key the report writes.
        EXPECT_EQ(printJson(report[c.key]), printJson(c.expected)) << c.name;
    }
}

TEST(QelvoReport, SamplesAreAgedClampedAndFiltered) {
    QelvoReportInput input;
    input.samples = {
        {150s, 1.0},              // older than two minutes
        {-2s, 1.1},               // a time stamp in the future
        {std::chrono::microseconds(1999), 1.2},
        {3s, std::nullopt},       // skipped
        {3s, std::numeric_limits<double>::quiet_NaN()},
        {3s, -1.0},
        {4s, 250.0},
    };
    // Four of the seven samples remain: those without a distance, with NaN and with -1.0 are
    // dropped. Ages are cut to whole milliseconds, so 1999 microseconds become 1 and not 2, and
    // the distance 250.0 is limited to 100.0.
    EXPECT_EQ(printJson(qelvoInstallReport(input)["samples"]),
              R"([{"ageMs":120000,"distanceM":1.0},{"ageMs":0,"distanceM":1.1},{"ageMs":1,"distanceM":1.2},)"
              R"({"ageMs":4000,"distanceM":100.0}])");
    // The 205 samples are identical, so this checks the limit of 200 but not which samples are
    // kept.
    input.samples = QList<QelvoReportSample>(205, {1s, 0.5});
    EXPECT_EQ(qelvoInstallReport(input)["samples"].size(), 200u);
}

TEST(QelvoReport, WaveformsUnpackToTheArchiveOfTheLast150Frames) {
    QList<QelvoFrame> frames;
    // Numbers the frames 1 to 151 through their distance, so the checks below can tell which ones
    // were kept. The frames pass through build and decode, and the decoded result must exist
    // because it is dereferenced unchecked.
    for (int i = 1; i <= 151; ++i) {
        QelvoFrameBuilder b = QelvoFrameBuilder::withEcho();
        b.distanceM = float(i);
        frames.append(*decodeQelvoFrame(b.build()));
    }
    const QList<QelvoFrame> kept = qelvoReportFrames(frames);
    // Stops here on a wrong count, because first() and last() need a list that is not empty.
    ASSERT_EQ(kept.size(), 150);
    EXPECT_EQ(kept.first().distanceM, 2.0);
    EXPECT_EQ(kept.last().distanceM, 151.0);
    EXPECT_EQ(qelvoReportFrames(frames.first(3)).size(), 3);

    QelvoReportInput input;
    // Hands over all 151 frames untrimmed, so the count of 150 shows that the report applies the
    // limit itself.
    input.frames = frames;
    const Json report = qelvoInstallReport(input);
    EXPECT_EQ(report["frameCount"], 150);
    // With this option Qt returns an empty array on an invalid character instead of skipping it,
    // and the size check then fails.
    const QByteArray gz = QByteArray::fromBase64(QByteArray::fromStdString(report["waveformsQelsGzipB64"].get<std::string>()),
                                                 QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_GE(gz.size(), 10);
    EXPECT_EQ(gz.left(3), QByteArray("\x1f\x8b\x08", 3));  // a gzip header, not zlib's
    // Compares the unpacked content, since the compressed bytes may differ between zlib builds for
    // the same input.
    EXPECT_EQ(gunzip(gz), qelvoSessionBinary(kept));
    EXPECT_EQ(qelvoReportWaveforms({}), std::nullopt);
}

}  // namespace detail_qelvo_report_test
