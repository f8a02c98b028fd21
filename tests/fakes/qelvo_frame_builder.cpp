/*
 * Lays out one little-endian frame in a single buffer: a 24-byte outer header, the inner header,
 * 20-byte echo records and 2-byte samples. build() reads the fields and changes none of them.
 * faulty() starts from withEcho() and either spoils fields before build() or alters the finished
 * bytes.
 */
#include "qelvo_frame_builder.h"

#include <QtEndian>

#include <cstring>

namespace detail_qelvo_frame_builder {

// Goes through an integer holding the float's bit pattern, so that the byte order can be set; `at`
// needs no alignment.
void putF32(char* at, float value) {
    quint32 raw;
    std::memcpy(&raw, &value, sizeof raw);
    qToLittleEndian<quint32>(raw, at);
}

}  // namespace detail_qelvo_frame_builder

QByteArray QelvoFrameBuilder::build() const {
    using detail_qelvo_frame_builder::putF32;
    const int inner = version == 3 ? 96 : 52;
    // An override changes just the announced length, while the buffer is sized from the real
    // echoes and samples. withEcho() announces 20 + 200 = 220 in a frame of 24 + 52 + 220 = 296
    // bytes.
    const quint32 payload = payloadLength.value_or(quint32(20 * echoes.size()) + 2 * samples);
    const qsizetype bodyBytes = qsizetype(20 * echoes.size()) + 2 * qsizetype(samples);
    // The zero fill is part of the frame: offsets not written below, such as 10, 35 and bytes 8 to
    // 15 of an echo record, go out as 0.
    QByteArray out(24 + inner + bodyBytes, '\0');
    char* p = out.data();
    qToLittleEndian<quint16>(0x5753, p + 0);
    qToLittleEndian<quint16>(0x0200, p + 2);
    qToLittleEndian<quint16>(1, p + 4);
    const quint16 content = contentFlags.value_or(quint16((echoes.isEmpty() ? 0 : 2) | (samples == 0 ? 0 : 4)));
    qToLittleEndian<quint16>(content, p + 6);
    qToLittleEndian<quint16>(quint16(inner), p + 8);
    qToLittleEndian<quint32>(payload, p + 12);
    qToLittleEndian<quint16>(quint16(version), p + 24);
    qToLittleEndian<quint16>(selectionFlags, p + 26);
    qToLittleEndian<quint32>(sampleClock, p + 28);
    qToLittleEndian<quint16>(divider, p + 32);
    p[34] = 16;
    qToLittleEndian<quint16>(quint16(echoes.size()), p + 36);
    qToLittleEndian<quint16>(selected, p + 38);
    qToLittleEndian<quint32>(samples, p + 40);
    putF32(p + 44, distanceM);
    const quint16 width = firstWidth.value_or(echoes.isEmpty() ? 0 : quint16(echoes[0].end - echoes[0].start));
    qToLittleEndian<quint16>(width, p + 54);
    qToLittleEndian<qint32>(power, p + 68);
    p[73] = char(status);
    // With the 52-byte header the records begin at 24 + 52 = 76, so this block would overwrite
    // them. With 96 bytes they begin at 120, right after the ratio.
    if (version == 3 && inner == 96) {
        p[76] = char(mode);
        p[77] = char(byte77);
        qToLittleEndian<quint16>(windowBits, p + 78);
        putF32(p + 84, window1.start);
        putF32(p + 88, window2.start);
        putF32(p + 92, window1.first);
        putF32(p + 96, window2.first);
        putF32(p + 100, window1.second);
        putF32(p + 104, window2.second);
        putF32(p + 116, ratio);
    }
    char* record = p + 24 + inner;
    for (const QelvoEcho& echo : echoes) {
        qToLittleEndian<quint32>(echo.start, record);
        qToLittleEndian<quint32>(echo.end, record + 4);
        qToLittleEndian<quint32>(echo.peak, record + 16);
        record += 20;
    }
    // A repeatable ramp that wraps at 16 bits: sample 1771 is 65527, sample 1772 is 28.
    for (quint32 i = 0; i < samples; ++i, record += 2) qToLittleEndian<quint16>(quint16(i * 37), record);
    return out;
}

QelvoFrameBuilder QelvoFrameBuilder::withEcho() {
    QelvoFrameBuilder b;
    b.echoes = {{10, 40, 25}};
    b.samples = 100;
    b.selectionFlags = 4;
    b.selected = 0;
    return b;
}

QByteArray QelvoFrameBuilder::faulty(QelvoFault fault) {
    QelvoFrameBuilder b = withEcho();
    switch (fault) {
    case QelvoFault::badMagic: {
        QByteArray bytes = b.build();
        bytes[0] = 'X';
        return bytes;
    }
    case QelvoFault::oneByteShort: return b.build().chopped(1);
    case QelvoFault::oneByteLong: return b.build() + '\0';
    // Patched after build(), because setting `version` to 3 would also lengthen the inner header
    // to 96 bytes.
    case QelvoFault::versionMismatch: {
        QByteArray bytes = b.build();
        qToLittleEndian<quint16>(3, bytes.data() + 24);
        return bytes;
    }
    // The selection is cleared along with the echoes, so that it does not point at a missing
    // record. The computed flags would be 4 here.
    case QelvoFault::contentFlagsWrong:
        b.echoes.clear();
        b.selectionFlags = 0;
        b.selected = 0xFFFF;
        b.contentFlags = 6;
        break;
    case QelvoFault::sevenEchoes:
        b.echoes = QList<QelvoEcho>(7, QelvoEcho{10, 40, 25});
        break;
    case QelvoFault::peakOutside: b.echoes[0].peak = 41; break;
    // The end becomes 101 with 100 samples; the peak moves to 100 so that it still lies between
    // start and end.
    case QelvoFault::endAfterWindow: b.echoes[0].end = b.samples + 1; b.echoes[0].peak = b.samples; break;
    case QelvoFault::widthMismatch: b.firstWidth = 31; break;
    case QelvoFault::bothSelections: b.selectionFlags = 6; break;
    }
    return b.build();
}
