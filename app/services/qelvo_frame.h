#pragma once

// The binary waveform frame a wired water-level sensor sends over its module's local websocket (one
// per measurement), its validating reader, and the "QELS" archive that carries recent frames to
// support. Both are pure functions; the reader takes untrusted bytes and never reads outside them.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// One decoded frame; immutable once made, owned by whoever received it.
struct QelvoFrame {
    // A private copy of the whole frame. When the echo-selection flags (offset 26) carried the
    // value 1, the copy holds them without it; otherwise the copy is byte-identical.
    QByteArray bytes;
    int flags = 0;          // the echo-selection flags without the value 1: only 2 and 4 remain
    double distanceM = 0;   // measured distance, metres
    qint32 power = 0;       // echo power
    int status = 0;         // 1: the distance is a valid reading

    bool operator==(const QelvoFrame&) const = default;
};

// The frame in `bytes`, or none when any rule of the format fails. Never throws, logs nothing, and
// leaves `bytes` untouched.
std::optional<QelvoFrame> decodeQelvoFrame(QByteArrayView bytes);

// The "QELS" archive of `frames` in their order: a 16-byte header ("QELS", version 1, header length
// 16, frame count, body length), then per frame its 32-bit length and bytes.
QByteArray qelvoSessionBinary(const QList<QelvoFrame>& frames);
