/*
 * Turns one untrusted message into a QelvoFrame or nothing, and packs accepted frames into one
 * archive buffer. decodeQelvoFrame works from the outside in: outer header and total size, inner
 * header and counts, echo records, selection, then the window fields of version 3. Later stages
 * rely on the limits set by earlier ones, so the order matters, and the first broken rule ends the
 * read. All fields come through one LeReader whose failure mark stays set, so ok() is asked after
 * groups of reads.
 */
#include "services/qelvo_frame.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace detail_qelvo_frame {

constexpr qsizetype kOuterHeader = 24;
// A version 2 frame without payload: 24 bytes of outer header and 52 of inner header. Version 3
// has 96 bytes of inner header, so such a frame takes at least 120.
constexpr qsizetype kMinimumFrame = 76;
constexpr qsizetype kEchoRecord = 20;
// Stands for no chosen echo; it cannot be mistaken for an index because a frame holds at most 6
// echoes.
constexpr quint16 kNoSelection = 0xFFFF;

// Every field goes through here: a read past the end gives zero and marks the whole read failed,
// so a slip in the checks below can never reach outside the buffer.
class LeReader {
public:
    explicit LeReader(QByteArrayView bytes) : bytes_(bytes) {}

    template <typename T>
    T at(qsizetype offset) {
        // The size is taken off the buffer length instead of being added to the offset, so a huge
        // offset cannot overflow the sum. In 76 bytes a quint32 at 72 passes and one at 73 fails.
        if (offset < 0 || offset > bytes_.size() - qsizetype(sizeof(T))) {
            ok_ = false;
            return T{};
        }
        return qFromLittleEndian<T>(bytes_.data() + offset);
    }
    quint8 u8(qsizetype offset) { return at<quint8>(offset); }
    quint16 u16(qsizetype offset) { return at<quint16>(offset); }
    quint32 u32(qsizetype offset) { return at<quint32>(offset); }
    qint32 i32(qsizetype offset) { return at<qint32>(offset); }
    float f32(qsizetype offset) {
        const quint32 raw = u32(offset);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    bool ok() const { return ok_; }

private:
    QByteArrayView bytes_;
    bool ok_ = true;
};

// The version 3 window checks (step 8); `echoes` and `selected` as read from the inner header.
bool windowsValid(LeReader& r, double windowT, quint16 echoes, quint16 selected) {
    // These offsets lie in the 44 bytes that version 3 adds to the inner header; in a version 2
    // frame they would be payload, so the caller checks the version first.
    const quint8 mode = r.u8(76);
    if (mode > 2 || r.u8(77) > 5) return false;
    const quint16 enabled = r.u16(78);
    if (enabled > 127) return false;
    const float ratio = r.f32(116);
    if (!std::isfinite(ratio)) return false;
    if (mode > 0 && !(ratio > 0.0f && ratio < 1.0f)) return false;
    if (!std::isfinite(r.f32(108)) || !std::isfinite(r.f32(112))) return false;
    // Bits 0 and 1 of the enabled field each switch on a window with its own three floats; window
    // 1 has them at 88, 96 and 104. Values of a window that is off are not looked at.
    for (int window = 0; window < 2; ++window) {
        if (!(enabled & (1 << window))) continue;
        const float start = r.f32(84 + 4 * window);
        const float first = r.f32(92 + 4 * window);
        const float second = r.f32(100 + 4 * window);
        if (!std::isfinite(start) || start < 0.0f || double(start) > windowT) return false;
        if (!std::isfinite(first) || !std::isfinite(second) || !(first > second)) return false;
    }
    if ((enabled & 3) && (echoes < 2 || selected == kNoSelection)) return false;
    return true;
}

}  // namespace detail_qelvo_frame

std::optional<QelvoFrame> decodeQelvoFrame(QByteArrayView bytes) {
    using namespace detail_qelvo_frame;
    if (bytes.size() < kMinimumFrame) return std::nullopt;
    LeReader r(bytes);

    // Outer header.
    if (r.u16(0) != 0x5753 || r.u16(2) != 0x0200 || r.u16(4) != 1) return std::nullopt;
    const quint16 content = r.u16(6);
    if (content & ~quint16(6)) return std::nullopt;
    const quint16 innerLength = r.u16(8);
    if (innerLength != 52 && innerLength != 96) return std::nullopt;
    if (r.u16(10) != 0) return std::nullopt;
    const quint32 payloadLength = r.u32(12);
    // Summed in 64 bits, since the payload length may be any 32-bit value. Missing bytes and
    // left-over bytes both refuse the frame.
    if (qint64(bytes.size()) != kOuterHeader + qint64(innerLength) + qint64(payloadLength)) return std::nullopt;

    // Inner header.
    const quint16 version = r.u16(24);
    if (!(version == 2 && innerLength == 52) && !(version == 3 && innerLength == 96)) return std::nullopt;
    const quint16 selectionFlags = r.u16(26);
    if (selectionFlags >= 8) return std::nullopt;
    if (r.u8(34) != 16 || r.u8(35) != 0) return std::nullopt;
    const quint32 sampleClock = r.u32(28);
    const quint16 divider = r.u16(32);
    if (sampleClock == 0 || divider == 0 || divider > sampleClock) return std::nullopt;
    const quint16 echoes = r.u16(36);
    const quint16 selected = r.u16(38);
    const quint32 samples = r.u32(40);
    if (echoes > 6 || samples > 800) return std::nullopt;
    if (r.u16(74) != 0) return std::nullopt;
    if (bool(content & 2) != (echoes > 0) || bool(content & 4) != (samples > 0)) return std::nullopt;
    // 2 echoes and 100 samples need 240 bytes. With the total size already matched, this keeps the
    // echo loop below inside the buffer.
    if (qint64(payloadLength) != kEchoRecord * echoes + 2 * qint64(samples)) return std::nullopt;
    if (!r.ok()) return std::nullopt;

    // Echo records against the sampled window.
    const qint64 windowProduct = qint64(samples) * 1000000 * qint64(divider);
    // 800 samples with divider 16 and clock 16000000 give a window of 800. The product stays under
    // 5.3e13 at the largest inputs, so it neither overflows nor loses digits as a double.
    const double windowT = double(windowProduct) / double(sampleClock);
    const qsizetype payload = kOuterHeader + innerLength;
    quint32 firstWidth = 0;
    for (int echo = 0; echo < echoes; ++echo) {
        const qsizetype record = payload + echo * kEchoRecord;
        const quint32 start = r.u32(record);
        const quint32 end = r.u32(record + 4);
        const quint32 peak = r.u32(record + 16);
        // Checked before the width is taken, because end - start is unsigned and would wrap if end
        // came first.
        if (!r.ok() || end < start || peak < start || peak > end) return std::nullopt;
        if (samples > 0 && double(end) > windowT) return std::nullopt;
        if (echo == 0) firstWidth = end - start;
    }
    // The header repeats the first echo's width in 16 bits, so a first echo wider than 65535
    // cannot match and is refused.
    if (quint32(r.u16(54)) != (echoes == 0 ? 0u : firstWidth)) return std::nullopt;

    // The selected echo.
    const bool later = selectionFlags & 2;
    const bool first = selectionFlags & 4;
    // Flags and index must agree: 2 needs an index from 1 up, 4 needs index 0, and neither flag
    // needs 0xFFFF. With 3 echoes, flag 2 with index 2 passes and flag 4 with index 2 fails.
    if (later && first) return std::nullopt;
    const bool none = selected == kNoSelection;
    if (!none && selected >= echoes) return std::nullopt;
    if (later && (none || selected < 1)) return std::nullopt;
    if (first && selected != 0) return std::nullopt;
    if (!later && !first && !none) return std::nullopt;

    if (version == 3 && !windowsValid(r, windowT, echoes, selected)) return std::nullopt;

    QelvoFrame frame;
    frame.flags = selectionFlags & 6;
    frame.distanceM = double(r.f32(44));
    frame.power = r.i32(68);
    frame.status = r.u8(73);
    if (!r.ok()) return std::nullopt;
    frame.bytes = bytes.toByteArray();
    if (selectionFlags & 1) qToLittleEndian<quint16>(quint16(frame.flags), frame.bytes.data() + 26);
    return frame;
}

QByteArray qelvoSessionBinary(const QList<QelvoFrame>& frames) {
    // Summed first so that the archive is allocated once. Frames of 76 and 120 bytes give a body
    // of 80 + 124 = 204 and an archive of 220 bytes; the loop below advances by the same amounts
    // and ends exactly at the end.
    qint64 body = 0;
    for (const QelvoFrame& frame : frames) body += 4 + frame.bytes.size();
    QByteArray archive(16 + body, '\0');
    char* out = archive.data();
    std::memcpy(out, "QELS", 4);
    qToLittleEndian<quint16>(1, out + 4);
    qToLittleEndian<quint16>(16, out + 6);
    qToLittleEndian<quint32>(quint32(frames.size()), out + 8);
    qToLittleEndian<quint32>(quint32(body), out + 12);
    qsizetype at = 16;
    for (const QelvoFrame& frame : frames) {
        qToLittleEndian<quint32>(quint32(frame.bytes.size()), out + at);
        std::memcpy(out + at + 4, frame.bytes.constData(), size_t(frame.bytes.size()));
        at += 4 + frame.bytes.size();
    }
    return archive;
}
