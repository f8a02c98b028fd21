#pragma once

// Level-sensor waveform frames as a module's wired level sensor sends them, built field by field for
// the tests and FakeModule's stream: version 2 (52-byte inner header) and version 3 (96 bytes, with
// the window block), echo records and samples. The content flags, payload length and first-echo
// width follow the fields unless a test sets them; a named fault breaks one rule of the format.

#include <QByteArray>
#include <QList>

#include <optional>

struct QelvoEcho {
    quint32 start = 0;
    quint32 end = 0;
    quint32 peak = 0;
};

struct QelvoWindow {
    float start = 0;
    float first = 0.8f;
    float second = 0.2f;
};

enum class QelvoFault {
    badMagic,          // the magic is not 0x5753
    oneByteShort,      // the last byte is cut off
    oneByteLong,       // one byte more than the headers announce
    versionMismatch,   // version 3 with the 52-byte inner header
    contentFlagsWrong, // content flag 2 without echoes
    sevenEchoes,       // one echo record more than allowed
    peakOutside,       // the first echo's peak after its end
    endAfterWindow,    // an echo ending after the sampled window
    widthMismatch,     // offset 54 not the first echo's width
    bothSelections,    // selection flags 6
};

struct QelvoFrameBuilder {
    int version = 2;
    QList<QelvoEcho> echoes;
    quint32 samples = 0;
    quint16 selectionFlags = 0;
    quint16 selected = 0xFFFF;
    quint32 sampleClock = 1000000;  // with divider 1 the window T is `samples` microseconds
    quint16 divider = 1;
    float distanceM = 1.5f;
    qint32 power = 1200;
    quint8 status = 1;
    std::optional<quint16> contentFlags;  // else 2 with echoes, 4 with samples
    std::optional<quint16> firstWidth;    // else end minus start of the first echo
    std::optional<quint32> payloadLength; // else 20 × echoes + 2 × samples
    // Version 3 block.
    quint8 mode = 0;
    quint8 byte77 = 0;
    quint16 windowBits = 0;
    QelvoWindow window1;
    QelvoWindow window2;
    float ratio = 0.5f;  // offset 116

    QByteArray build() const;

    // A small valid frame with one selected first echo and 100 samples.
    static QelvoFrameBuilder withEcho();
    // A frame of withEcho() broken as the fault names.
    static QByteArray faulty(QelvoFault fault);
};
