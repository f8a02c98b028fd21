/*
 * Builds the support report as a JSON object, with the waveform frames packed inside it as text.
 * qelvoInstallReport first cuts the frames to the newest ones, then fills the keys, sending the
 * floating-point readings through capped() so that absent or unusable values turn into null. The
 * frames go through qelvoReportWaveforms, which chains archive, gzip and base64. A zlib failure
 * throws AppError out of the whole report.
 */
#include "services/qelvo_report.h"

#include "platform/errors.h"

#include <nlohmann/json.hpp>

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace detail_qelvo_report {

constexpr qsizetype kReportFrames = 150;
constexpr qsizetype kReportFindings = 20;
constexpr qsizetype kReportSamples = 200;
constexpr qint64 kMaxSampleAgeMs = 120000;

// A real value the report caps: present, finite and not negative, else null; above the cap, the cap.
Json capped(std::optional<double> value, double cap) {
    // isfinite is asked as well as the sign, because NaN < 0 is false and NaN would slip through.
    // With a cap of 100, 250 becomes 100, -1 becomes null and 0 stays 0.
    if (!value || !std::isfinite(*value) || *value < 0) return Json();
    return std::min(*value, cap);
}

}  // namespace detail_qelvo_report

QByteArray qelvoGzip(const QByteArray& bytes) {
    z_stream stream{};
    // The 16 added to the window bits asks zlib for a gzip header and trailer instead of its own
    // wrapper.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw AppError("gzip: deflateInit2 failed");
    // deflateBound gives the worst-case size for the settings chosen above, so it has to follow
    // deflateInit2; the single deflate call below then has room to finish.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    // Released before the result is checked, so that the throw leaves no zlib state behind.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw AppError("gzip: deflate did not finish");
    out.truncate(written);
    return out;
}

QList<QelvoFrame> qelvoReportFrames(const QList<QelvoFrame>& frames) {
    using namespace detail_qelvo_report;
    // With 170 frames the first 20 are dropped.
    return frames.size() <= kReportFrames ? frames : frames.sliced(frames.size() - kReportFrames);
}

std::optional<QString> qelvoReportWaveforms(const QList<QelvoFrame>& frames) {
    if (frames.isEmpty()) return std::nullopt;
    return QString::fromLatin1(qelvoGzip(qelvoSessionBinary(frames)).toBase64());
}

Json qelvoInstallReport(const QelvoReportInput& input) {
    using namespace detail_qelvo_report;
    // Cut once here, so that frameCount and the archive describe the same frames.
    const QList<QelvoFrame> frames = qelvoReportFrames(input.frames);
    Json report = Json::object();
    report["mid"] = input.mid.toStdString();
    report["sensorId"] = std::clamp<qint64>(input.sensorId, 0, 255);
    report["capturedAt"] = input.capturedAt.toIsoUtc().toStdString();
    report["live"] = input.live;
    report["status"] = input.state ? Json(input.state->status.value()) : Json();
    report["near"] = input.state ? input.state->near : false;
    report["distanceM"] = capped(input.distanceM, 100);
    report["levelPercent"] = capped(input.levelPercent, 100);
    report["liters"] = capped(input.liters, 10000000);
    report["power"] = capped(input.power, 100000);
    report["peakPower"] = capped(input.peakPower, 100000);
    report["qualityPercent"] = input.qualityPercent ? Json(std::clamp(*input.qualityPercent, 0, 100)) : Json();
    report["stabilityM"] = capped(input.spreadM, 100);
    report["tankType"] = input.tank && input.tank->t ? Json(std::clamp<qint64>(*input.tank->t, 0, 15)) : Json();
    const auto limit = [&](std::optional<double> QELvoData::*field) {
        const std::optional<double> value = input.tank ? input.tank.value().*field : std::nullopt;
        // Zero or less counts as a limit that is not set and becomes null, whereas a measured
        // distance of 0 is kept.
        return value && *value > 0 ? capped(value, 100) : Json();
    };
    report["fullM"] = limit(&QELvoData::min);
    report["emptyM"] = limit(&QELvoData::max);
    Json findings = Json::array();
    for (QelvoInstallFinding finding : input.findings.first(std::min(input.findings.size(), kReportFindings)))
        findings.push_back(qelvoFindingName(finding).toStdString());
    report["findings"] = std::move(findings);
    Json samples = Json::array();
    // The cut to 200 comes before unusable distances are skipped: if 10 of the first 200 have
    // none, the report holds 190 samples, whatever follows them.
    for (const QelvoReportSample& sample : input.samples.first(std::min(input.samples.size(), kReportSamples))) {
        const Json distance = capped(sample.distanceM, 100);
        if (distance.is_null()) continue;
        // Truncates to whole milliseconds, so 1999 microseconds give 1.
        const qint64 ageMs = std::chrono::duration_cast<std::chrono::milliseconds>(sample.age).count();
        Json entry = Json::object();
        entry["ageMs"] = std::clamp<qint64>(ageMs, 0, kMaxSampleAgeMs);
        entry["distanceM"] = distance;
        samples.push_back(std::move(entry));
    }
    report["samples"] = std::move(samples);
    report["source"] = qelvoSourceName(input.source).toStdString();
    report["frameCount"] = qint64(frames.size());
    const std::optional<QString> waveforms = qelvoReportWaveforms(frames);
    report["waveformsQelsGzipB64"] = waveforms ? Json(waveforms->toStdString()) : Json();
    return report;
}
