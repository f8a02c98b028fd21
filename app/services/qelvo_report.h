#pragma once

// The installation report a user sends to support from the live installation check: the reading,
// the tank, the findings, the recent samples and a gzip-compressed, base64-encoded "QELS" archive of
// the recent waveform frames. Pure functions; values out of range are clamped or become null, so the
// report always has its 21 keys.

#include "models/sensor_blocks.h"
#include "models/sensor_status_word.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "services/qelvo_findings.h"
#include "services/qelvo_frame.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// One reading of the sample window, newest first in a report.
struct QelvoReportSample {
    std::chrono::microseconds age{0};
    std::optional<double> distanceM;
};

// What a report is made of, as the live installation check holds it.
struct QelvoReportInput {
    Instant capturedAt;
    std::optional<double> distanceM;
    QList<QelvoInstallFinding> findings;
    QList<QelvoFrame> frames;
    std::optional<double> levelPercent;
    std::optional<double> liters;
    bool live = false;
    QString mid;
    std::optional<double> peakPower;
    std::optional<double> power;
    std::optional<int> qualityPercent;
    QList<QelvoReportSample> samples;
    qint64 sensorId = 0;
    QelvoSource source = QelvoSource::unknown;
    std::optional<double> spreadM;
    std::optional<SensorState2> state;
    std::optional<QELvoData> tank;
};

// The last 150 frames, in order.
QList<QelvoFrame> qelvoReportFrames(const QList<QelvoFrame>& frames);
// The frames' "QELS" archive, gzip-compressed (level 6) and standard base64 with padding; none for
// no frames.
std::optional<QString> qelvoReportWaveforms(const QList<QelvoFrame>& frames);
// The report map: "mid", "sensorId", "capturedAt", "live", "status", "near", "distanceM",
// "levelPercent", "liters", "power", "peakPower", "qualityPercent", "stabilityM", "tankType",
// "fullM", "emptyM", "findings", "samples", "source", "frameCount", "waveformsQelsGzipB64".
Json qelvoInstallReport(const QelvoReportInput& input);

// `bytes` as a gzip stream (deflate level 6, memory level 8, window bits 15, gzip header and
// trailer).
QByteArray qelvoGzip(const QByteArray& bytes);
