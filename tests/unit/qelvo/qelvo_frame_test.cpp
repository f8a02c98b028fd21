// The waveform frame reader: one table of small frames, each breaking or just meeting one rule; the
// flag rewrite in the frame's own copy; a seeded random run over random, truncated, flipped and
// re-sized frames in exact-size buffers (the sanitizers see any read outside; IVRA_RANDOM_SEED
// repeats a run); and the archive.

#include "qelvo_frame_builder.h"
#include "services/qelvo_frame.h"

#include "random_run.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>

namespace detail_qelvo_frame_test {

using Shape = std::function<void(QelvoFrameBuilder&)>;
using Patch = std::function<void(QByteArray&)>;

// Overwrites two bytes in place, low byte first. The caller must make sure that both lie inside
// the array. data() detaches a shared array, so other copies keep their bytes.
void put16(QByteArray& bytes, int at, quint16 value) { qToLittleEndian<quint16>(value, bytes.data() + at); }

// A valid version 3 frame with the later of two echoes selected, which is why the flag is 2 and
// the index 1. The window rules need such a frame as their base, since a window is refused with a
// single echo or with none selected.
QelvoFrameBuilder v3TwoEchoes() {
    QelvoFrameBuilder b;
    b.version = 3;
    b.echoes = {{10, 20, 15}, {40, 60, 50}};
    b.samples = 100;
    b.selectionFlags = 2;
    b.selected = 1;
    return b;
}

// Each row starts from a valid frame and changes one thing, so a refusal can be traced to the rule
// in its name. The accepted rows sit right at a limit and keep the reader from being too strict.
TEST(QelvoFrame, TableOfRules) {
    struct Case {
        const char* name;
        std::function<QelvoFrameBuilder()> base;
        // Changes fields before the frame is built. Widths, lengths and content flags that are not
        // set by hand then follow from the new echoes and samples.
        Shape shape;
        // Changes the finished bytes, for damage that building from fields would not produce, such
        // as a missing last byte or a version that does not fit its inner length.
        Patch patch;
        bool decodes;
    };
    const auto empty = [] { return QelvoFrameBuilder(); };
    // One echo from 10 to 40 and 100 samples, with the echo selected. Its payload is 20 + 2 * 100
    // = 220 bytes, so the row that announces 222 is refused.
    const auto echo = [] { return QelvoFrameBuilder::withEcho(); };
    const Shape same = [](QelvoFrameBuilder&) {};
    const Patch asBuilt = [](QByteArray&) {};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limit T is the sample count times the divider: with 100 samples an echo may end at 100
    // but not at 101, and with a divider of 2 it may end at 200. Without samples there is no
    // limit. The first echo's width has 16 bits: 65,535 fits, while 65,536 would wrap to 0, and a
    // stored 0 must not be taken as a match. Flag 4 goes with index 0, flag 2 with a later echo,
    // and neither with index 0xFFFF. A window's values are checked only if its enable bit is set.
    const QList<Case> cases = {
        {"76-byte version 2 frame, nothing in it", empty, same, asBuilt, true},
        {"75 bytes", empty, same, [](QByteArray& b) { b.chop(1); }, false},
        {"one byte longer than announced", echo, same, [](QByteArray& b) { b.append('\0'); }, false},
        {"one byte shorter than announced", echo, same, [](QByteArray& b) { b.chop(1); }, false},
        {"payload length field off by two", echo, [](auto& b) { b.payloadLength = 20 + 2 * 100 + 2; }, asBuilt, false},
        {"bad magic", empty, same, [](QByteArray& b) { b[1] = 0; }, false},
        {"offset 2 not 0x0200", empty, same, [](QByteArray& b) { put16(b, 2, 0x0201); }, false},
        {"offset 4 not 1", empty, same, [](QByteArray& b) { put16(b, 4, 2); }, false},
        {"offset 10 not 0", empty, same, [](QByteArray& b) { put16(b, 10, 1); }, false},
        {"inner length 52 with version 3", empty, same, [](QByteArray& b) { put16(b, 24, 3); }, false},
        {"inner length 96 with version 2", empty, [](auto& b) { b.version = 3; }, [](QByteArray& b) { put16(b, 24, 2); }, false},
        {"version 3, nothing in it (120 bytes)", empty, [](auto& b) { b.version = 3; }, asBuilt, true},
        {"content flag 1", empty, [](auto& b) { b.contentFlags = 1; }, asBuilt, false},
        {"content flag 2 without echoes", empty, [](auto& b) { b.contentFlags = 2; }, asBuilt, false},
        {"content flag 4 without samples", empty, [](auto& b) { b.contentFlags = 4; }, asBuilt, false},
        {"echoes without content flag 2", echo, [](auto& b) { b.contentFlags = 4; }, asBuilt, false},
        {"samples without content flag 4", echo, [](auto& b) { b.contentFlags = 2; }, asBuilt, false},
        {"selection flags 8", empty, [](auto& b) { b.selectionFlags = 8; }, asBuilt, false},
        {"bits per sample 8", empty, same, [](QByteArray& b) { b[34] = 8; }, false},
        {"offset 35 not 0", empty, same, [](QByteArray& b) { b[35] = 1; }, false},
        {"offset 74 not 0", empty, same, [](QByteArray& b) { put16(b, 74, 1); }, false},
        {"sample clock 0", empty, [](auto& b) { b.sampleClock = 0; }, asBuilt, false},
        {"divider 0", empty, [](auto& b) { b.divider = 0; }, asBuilt, false},
        {"divider above the clock", empty, [](auto& b) { b.sampleClock = 5; b.divider = 6; }, asBuilt, false},
        {"divider equal to the clock", empty, [](auto& b) { b.sampleClock = 6; b.divider = 6; }, asBuilt, true},
        {"6 echoes", empty, [](auto& b) { b.echoes = QList<QelvoEcho>(6, {1, 5, 3}); }, asBuilt, true},
        {"7 echoes", empty, [](auto& b) { b.echoes = QList<QelvoEcho>(7, {1, 5, 3}); }, asBuilt, false},
        {"800 samples", empty, [](auto& b) { b.samples = 800; }, asBuilt, true},
        {"801 samples", empty, [](auto& b) { b.samples = 801; }, asBuilt, false},
        {"peak before start", echo, [](auto& b) { b.echoes[0].peak = 9; }, asBuilt, false},
        {"peak after end", echo, [](auto& b) { b.echoes[0].peak = 41; }, asBuilt, false},
        {"peak at start and at end", echo, [](auto& b) { b.echoes = {{10, 40, 10}, {50, 60, 60}}; }, asBuilt, true},
        {"end before start", echo, [](auto& b) { b.echoes[0] = {40, 30, 35}; b.firstWidth = 0; }, asBuilt, false},
        {"end exactly at T", echo, [](auto& b) { b.echoes[0] = {10, 100, 50}; }, asBuilt, true},
        {"end after T", echo, [](auto& b) { b.echoes[0] = {10, 101, 50}; }, asBuilt, false},
        {"end after T with a divider of 2 is inside T", echo,
         [](auto& b) { b.divider = 2; b.echoes[0] = {10, 200, 50}; }, asBuilt, true},
        {"no T limit without samples", echo, [](auto& b) { b.samples = 0; b.echoes[0] = {10, 50000, 50}; },
         asBuilt, true},
        {"first-echo width wrong", echo, [](auto& b) { b.firstWidth = 29; }, asBuilt, false},
        {"width not 0 without echoes", empty, [](auto& b) { b.firstWidth = 1; }, asBuilt, false},
        {"first echo of 65,535 us", echo, [](auto& b) { b.samples = 0; b.echoes[0] = {0, 65535, 9}; }, asBuilt, true},
        {"first echo of 65,536 us never matches", echo,
         [](auto& b) { b.samples = 0; b.echoes[0] = {0, 65536, 9}; b.firstWidth = 0; }, asBuilt, false},
        {"flags 4, index 0, one echo", echo, same, asBuilt, true},
        {"flags 2, index 0", echo, [](auto& b) { b.selectionFlags = 2; }, asBuilt, false},
        {"flags 2, index 1 of two", echo,
         [](auto& b) { b.echoes.append({50, 60, 55}); b.selectionFlags = 2; b.selected = 1; }, asBuilt, true},
        {"flags 2, none selected", echo, [](auto& b) { b.selectionFlags = 2; b.selected = 0xFFFF; }, asBuilt, false},
        {"flags 6", echo, [](auto& b) { b.selectionFlags = 6; }, asBuilt, false},
        {"flags 0, index 0", echo, [](auto& b) { b.selectionFlags = 0; }, asBuilt, false},
        {"flags 0, none selected", echo, [](auto& b) { b.selectionFlags = 0; b.selected = 0xFFFF; }, asBuilt, true},
        {"flags 4, none selected", echo, [](auto& b) { b.selected = 0xFFFF; }, asBuilt, false},
        {"index at the echo count", echo, [](auto& b) { b.selectionFlags = 2; b.selected = 1; }, asBuilt, false},
        {"flags 1 alone", empty, [](auto& b) { b.selectionFlags = 1; }, asBuilt, true},
        {"v3 two echoes, later one selected", v3TwoEchoes, same, asBuilt, true},
        {"v3 mode 2 and byte 77 at 5", v3TwoEchoes, [](auto& b) { b.mode = 2; b.byte77 = 5; }, asBuilt, true},
        {"v3 mode 3", v3TwoEchoes, [](auto& b) { b.mode = 3; }, asBuilt, false},
        {"v3 byte 77 at 6", v3TwoEchoes, [](auto& b) { b.byte77 = 6; }, asBuilt, false},
        {"v3 enable bits above 2 not read", v3TwoEchoes, [](auto& b) { b.windowBits = 124; }, asBuilt, true},
        {"v3 enable bits 128", v3TwoEchoes, [](auto& b) { b.windowBits = 128; }, asBuilt, false},
        {"v3 mode 1, ratio 1.0", v3TwoEchoes, [](auto& b) { b.mode = 1; b.ratio = 1.0f; }, asBuilt, false},
        {"v3 mode 1, ratio 0", v3TwoEchoes, [](auto& b) { b.mode = 1; b.ratio = 0.0f; }, asBuilt, false},
        {"v3 mode 0, ratio 1.0", v3TwoEchoes, [](auto& b) { b.ratio = 1.0f; }, asBuilt, true},
        {"v3 ratio not finite", v3TwoEchoes, [nan](auto& b) { b.ratio = nan; }, asBuilt, false},
        {"v3 offset 108 not finite", v3TwoEchoes, same,
         [](QByteArray& b) { qToLittleEndian<quint32>(0x7f800000, b.data() + 108); }, false},
        {"v3 offset 112 not finite", v3TwoEchoes, same,
         [](QByteArray& b) { qToLittleEndian<quint32>(0x7fc00000, b.data() + 112); }, false},
        {"v3 window 1 valid", v3TwoEchoes, [](auto& b) { b.windowBits = 1; b.window1 = {50, 0.9f, 0.1f}; }, asBuilt, true},
        {"v3 window 2 valid", v3TwoEchoes, [](auto& b) { b.windowBits = 2; b.window2 = {100, 0.9f, 0.1f}; }, asBuilt, true},
        {"v3 window 1 levels equal", v3TwoEchoes, [](auto& b) { b.windowBits = 1; b.window1 = {50, 0.5f, 0.5f}; },
         asBuilt, false},
        {"v3 window 2 levels rising", v3TwoEchoes, [](auto& b) { b.windowBits = 2; b.window2 = {50, 0.1f, 0.5f}; },
         asBuilt, false},
        {"v3 window 1 start after T", v3TwoEchoes, [](auto& b) { b.windowBits = 1; b.window1.start = 100.5f; },
         asBuilt, false},
        {"v3 window 1 start below 0", v3TwoEchoes, [](auto& b) { b.windowBits = 1; b.window1.start = -0.5f; },
         asBuilt, false},
        {"v3 window 2 level not finite", v3TwoEchoes, [nan](auto& b) { b.windowBits = 2; b.window2.second = nan; },
         asBuilt, false},
        {"v3 disabled window not checked", v3TwoEchoes,
         [nan](auto& b) { b.windowBits = 1; b.window2 = {nan, 0.0f, 1.0f}; }, asBuilt, true},
        {"v3 window 1 with one echo", echo, [](auto& b) { b.version = 3; b.windowBits = 1; }, asBuilt, false},
        {"v3 window 1 with no echo selected", v3TwoEchoes,
         [](auto& b) { b.windowBits = 1; b.selectionFlags = 0; b.selected = 0xFFFF; }, asBuilt, false},
    };
    for (const Case& c : cases) {
        // A fresh builder for each row, so no change carries over to the next one. The patch has
        // to come after build(), which would otherwise overwrite it.
        QelvoFrameBuilder builder = c.base();
        c.shape(builder);
        QByteArray bytes = builder.build();
        c.patch(bytes);
        const std::optional<QelvoFrame> frame = decodeQelvoFrame(bytes);
        EXPECT_EQ(frame.has_value(), c.decodes) << c.name;
        // A refused frame has nothing more to compare.
        if (!frame) continue;
        QByteArray stored = bytes;
        // The frame keeps the input byte for byte except for the flags at offset 26, where only
        // bits 2 and 4 survive. In the row with flags 1 alone, 0 is stored.
        put16(stored, 26, quint16(builder.selectionFlags & 6));
        EXPECT_EQ(frame->bytes, stored) << c.name;
    }
}

// The values are chosen to expose a wrong width or sign: -70000 does not fit into 16 bits, and
// 2.25 is exact as a float, so it can be compared with a double without tolerance.
TEST(QelvoFrame, ReadsTheHeaderFields) {
    QelvoFrameBuilder b;
    b.distanceM = 2.25f;
    b.power = -70000;
    b.status = 1;
    const QByteArray bytes = b.build();
    ASSERT_EQ(bytes.size(), 76);
    const std::optional<QelvoFrame> frame = decodeQelvoFrame(bytes);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->distanceM, 2.25);
    EXPECT_EQ(frame->power, -70000);
    EXPECT_EQ(frame->status, 1);
    EXPECT_EQ(frame->flags, 0);
}

// 5 is 4 with the lowest bit set, and 5 & 6 gives 4. The reader clears that bit in its own bytes,
// so the flags field and the stored bytes agree while the caller's buffer stays as it was.
TEST(QelvoFrame, FlagsFiveAreStoredAsFourInTheCopyOnly) {
    QelvoFrameBuilder b = QelvoFrameBuilder::withEcho();
    b.selectionFlags = 5;
    const QByteArray input = b.build();
    // A plain copy of a QByteArray shares its storage. A write into the input would then show in
    // both, and the comparison below could not notice it.
    const QByteArray before(input.constData(), input.size());  // a deep copy to compare against
    const std::optional<QelvoFrame> frame = decodeQelvoFrame(input);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->flags, 4);
    EXPECT_EQ(qFromLittleEndian<quint16>(frame->bytes.constData() + 26), 4);
    EXPECT_EQ(input, before);
    EXPECT_EQ(qFromLittleEndian<quint16>(input.constData() + 26), 5);
    // Beyond the two flag bytes nothing may have been rewritten.
    EXPECT_EQ(frame->bytes.mid(28), input.mid(28));
}

// A valid frame of random shape.
QByteArray randomValidFrame(std::mt19937& random) {
    // Both ends are included. The frame depends on the order of these draws, so adding or moving
    // one changes the frames that a given seed produces.
    const auto pick = [&random](quint32 lo, quint32 hi) { return std::uniform_int_distribution<quint32>(lo, hi)(random); };
    QelvoFrameBuilder b;
    b.version = pick(0, 1) ? 3 : 2;
    // A quarter of the frames have no samples, which lifts the time limit on their echoes.
    b.samples = pick(0, 3) == 0 ? 0 : pick(1, 800);
    const int echoes = int(pick(0, 6));
    for (int i = 0; i < echoes; ++i) {
        // With the builder's own divider the limit T equals the sample count. Without samples any
        // bound will do, and 100000 also gives times that need more than 16 bits.
        const quint32 limit = b.samples == 0 ? 100000 : b.samples;
        const quint32 start = pick(0, limit);
        // Never more than 60000 after the start, because the width of the first echo has to fit
        // into 16 bits. The peak is then drawn from start to end, both of which are allowed.
        const quint32 end = pick(start, std::min<quint32>(limit, start + 60000));
        b.echoes.append({start, end, pick(start, end)});
    }
    // Without echoes there is nothing to select, and echoes - 1 would wrap to a huge upper bound.
    // Otherwise the selection is left out half of the time.
    if (echoes > 0 && pick(0, 1)) {
        b.selected = quint16(pick(0, echoes - 1));
        // Index 0 needs flag 4, a later index flag 2. The lowest bit is added at random because
        // the reader accepts it and clears it: index 3 gives 2 or 3 here and 2 in the decoded
        // frame.
        b.selectionFlags = quint16((b.selected == 0 ? 4 : 2) | pick(0, 1));
    }
    b.distanceM = float(pick(0, 4000)) / 1000.0f;
    // Converted to a signed number before the subtraction; an unsigned one would wrap below zero.
    b.power = qint32(pick(0, 200000)) - 100000;
    b.status = quint8(pick(0, 3));
    if (b.version == 3) {
        b.mode = quint8(pick(0, 2));
        // Inside the range from 0 to 1, whose ends are refused in mode 1, so any mode drawn above
        // stays valid.
        b.ratio = 0.25f;
        // A window may only be enabled with at least two echoes and one of them selected;
        // otherwise the frame would not be valid.
        if (echoes >= 2 && b.selected != 0xFFFF && pick(0, 1)) b.windowBits = quint16(pick(1, 3));
        // Start 0 lies within any limit T, and the levels fall as required, so both windows are
        // valid whichever bits were drawn.
        b.window1 = {0, 0.9f, 0.1f};
        b.window2 = {0, 0.7f, 0.3f};
    }
    return b.build();
}

// Reads the frame's fields again from its own bytes, independently of the reader.
void expectMatchesItsBytes(const QelvoFrame& frame, QByteArrayView input, quint32 seed) {
    // The offsets are written out here instead of being taken from the reader's code, so a wrong
    // offset there cannot confirm itself.
    const char* p = frame.bytes.constData();
    // Has to come before the reads at fixed offsets. A failed ASSERT leaves only this function, so
    // the caller checks for failures itself.
    ASSERT_EQ(frame.bytes.size(), input.size()) << "seed " << seed;
    const quint16 flags = qFromLittleEndian<quint16>(p + 26);
    EXPECT_EQ(frame.flags, int(flags)) << "seed " << seed;
    EXPECT_EQ(flags & 1, 0) << "seed " << seed;
    // Compared with the input as well, because the frame's own bytes were already rewritten by the
    // reader.
    EXPECT_EQ(frame.flags, qFromLittleEndian<quint16>(input.data() + 26) & 6) << "seed " << seed;
    const quint32 rawDistance = qFromLittleEndian<quint32>(p + 44);
    float distance;
    // Copies the bits into a float without reading memory through a pointer of another type.
    std::memcpy(&distance, &rawDistance, sizeof distance);
    // NaN is not equal to itself and needs its own branch. Changed bytes can turn the distance
    // into NaN, and unlike the version 3 ratio this is accepted here.
    if (std::isnan(distance)) EXPECT_TRUE(std::isnan(frame.distanceM)) << "seed " << seed;
    else EXPECT_EQ(frame.distanceM, double(distance)) << "seed " << seed;
    EXPECT_EQ(frame.power, qFromLittleEndian<qint32>(p + 68)) << "seed " << seed;
    // char can be signed, so the conversion keeps a status above 127 from turning negative.
    EXPECT_EQ(frame.status, quint8(p[73])) << "seed " << seed;
    // Together with the next check this covers all bytes but the two at offset 26, the only ones
    // the reader may change.
    EXPECT_EQ(frame.bytes.left(26), input.first(26).toByteArray()) << "seed " << seed;
    EXPECT_EQ(frame.bytes.mid(28), input.sliced(28).toByteArray()) << "seed " << seed;
    const quint16 inner = qFromLittleEndian<quint16>(p + 8);
    // 24 bytes, the inner part and the payload make up the whole frame: 24 + 52 + 0 = 76 for an
    // empty version 2 frame and 24 + 96 + 0 = 120 for version 3. Calculated in 64 bits so that a
    // large payload length cannot wrap round to a fitting size.
    EXPECT_EQ(qint64(frame.bytes.size()), 24 + inner + qint64(qFromLittleEndian<quint32>(p + 12))) << "seed " << seed;
    // The echo count at offset 36 and the sample count at 40 must be within their limits in
    // whatever was accepted.
    EXPECT_LE(qFromLittleEndian<quint16>(p + 36), 6) << "seed " << seed;
    EXPECT_LE(qFromLittleEndian<quint32>(p + 40), 800u) << "seed " << seed;
}

// Random buffers, and valid frames truncated, with one byte flipped or with a length field changed,
// each in a buffer of exactly its size.
TEST(QelvoFrame, RandomInputGivesNoneOrAFrameTrueToItsBytes) {
    const RandomRun run = randomRun("qelvo-frames", 7306, 20000);
    const quint32 seed = run.seed;
    // Adds the seed to failures reported in this scope, also to those that do not print it
    // themselves.
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // One generator feeds the whole run, so a round depends on the draws before it. To see a
    // failing round again, the run has to be repeated from its start with the same seed.
    std::mt19937 random(seed);
    const auto pick = [&random](quint32 lo, quint32 hi) { return std::uniform_int_distribution<quint32>(lo, hi)(random); };
    int decoded = 0;
    for (int round = 0; round < run.rounds; ++round) {
        QByteArray input;
        switch (pick(0, 4)) {
        case 0: {  // random bytes, a valid header start half of the time
            input = QByteArray(qsizetype(pick(0, 300)), '\0');
            for (char& c : input) c = char(pick(0, 255));
            // Random bytes would hardly ever get past the first header checks. Setting the first
            // four bytes lets half of these buffers reach the later ones.
            if (input.size() >= 4 && pick(0, 1)) put16(input, 0, 0x5753), put16(input, 2, 0x0200);
            break;
        }
        case 1:
            input = randomValidFrame(random);
            // The full size can be drawn too, which leaves the frame valid; 0 gives an empty
            // input.
            input.truncate(qsizetype(pick(0, quint32(input.size()))));
            break;
        case 2:
            input = randomValidFrame(random);
            // Flips a single bit. The result may still be valid, for example when it hits a
            // sample, and must then match its changed bytes. A built frame has at least 76 bytes,
            // so size() - 1 cannot wrap.
            input[qsizetype(pick(0, quint32(input.size() - 1)))] ^= char(1 << pick(0, 7));
            break;
        case 3: {
            input = randomValidFrame(random);
            // The inner length, the payload length, the echo count and the sample count: the
            // values from which a reader works out how far to read.
            static const int lengthFields[] = {8, 12, 36, 40};
            const int at = lengthFields[pick(0, 3)];
            // The fields at 8 and 36 have 16 bits, the other two 32. Those mostly get a small
            // number that could nearly fit, and in a quarter of the draws one from the whole
            // range, to reach sums that would overflow in 32 bits.
            if (at == 8 || at == 36) put16(input, at, quint16(pick(0, 0xFFFF)));
            else qToLittleEndian<quint32>(pick(0, 3) == 0 ? pick(0, 0xFFFFFFFF) : pick(0, 2000), input.data() + at);
            break;
        }
        // The frame goes in unchanged, so a part of the rounds also exercises the accepting path.
        default: input = randomValidFrame(random);
        }
        const qsizetype size = input.size();
        // A QByteArray keeps a terminating zero behind its data, so a read one byte too far would
        // go unnoticed there. In a heap block of exactly this size a sanitizer reports it. An
        // empty input still gets a block of one byte, with a view of length 0.
        std::unique_ptr<char[]> exact(new char[size_t(std::max<qsizetype>(size, 1))]);
        std::memcpy(exact.get(), input.constData(), size_t(size));
        const QByteArrayView view(exact.get(), size);
        const std::optional<QelvoFrame> frame = decodeQelvoFrame(view);
        // The flag rewrite must happen in the frame's own copy, never in the caller's buffer.
        ASSERT_EQ(QByteArray(exact.get(), size), input) << "the input was written, seed " << seed;
        // Refusing is a correct answer for a damaged buffer, so only accepted frames are checked
        // further.
        if (!frame) continue;
        ++decoded;
        expectMatchesItsBytes(*frame, view, seed);
        // Stops at the first bad frame, since later rounds would only bury its message under
        // similar ones.
        if (testing::Test::HasFailure()) return;
    }
    // Keeps the test from passing when nearly everything is refused. About a fifth of the rounds
    // use an unchanged valid frame, some 4000 of 20000, so 1000 leaves ample room.
    EXPECT_GT(decoded, 1000) << "the run reached too few valid frames, seed " << seed;
}

// The archive is a header of 16 bytes followed by the frames, each with its 32-bit length in
// front. The numbers are little-endian, as in the frames themselves.
TEST(QelvoArchive, PacksFramesInOrderWithTheirLengths) {
    QelvoFrameBuilder v3;
    v3.version = 3;
    // Two sizes on purpose, 76 and 120 bytes: with equal frames a swapped order or a mixed-up
    // length could pass.
    const std::optional<QelvoFrame> small = decodeQelvoFrame(QelvoFrameBuilder().build());
    const std::optional<QelvoFrame> large = decodeQelvoFrame(v3.build());
    ASSERT_TRUE(small && large);
    ASSERT_EQ(small->bytes.size(), 76);
    ASSERT_EQ(large->bytes.size(), 120);
    const QByteArray archive = qelvoSessionBinary({*small, *large});
    // 16 for the header, 4 + 76 for the first frame and 4 + 120 for the second.
    ASSERT_EQ(archive.size(), 220);
    const char* p = archive.constData();
    EXPECT_EQ(archive.left(4), QByteArray("QELS"));
    EXPECT_EQ(qFromLittleEndian<quint16>(p + 4), 1);
    // The header's own size, which is also where the first length stands.
    EXPECT_EQ(qFromLittleEndian<quint16>(p + 6), 16);
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 8), 2u);
    // The bytes after the header: 80 + 124 = 204. The field before it holds the number of frames.
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 12), 204u);
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 16), 76u);
    EXPECT_EQ(archive.mid(20, 76), small->bytes);
    // The second length follows the first frame directly, at 16 + 4 + 76 = 96, and its frame
    // starts at 100. Nothing is padded.
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 96), 120u);
    EXPECT_EQ(archive.mid(100), large->bytes);

    // No frames still give a complete header, with a count and a length of 0, instead of an empty
    // array.
    const QByteArray none = qelvoSessionBinary({});
    // The size is passed because the text contains zero bytes; without it the array would end at
    // the first of them.
    EXPECT_EQ(none, QByteArray("QELS\x01\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16));
}

}  // namespace detail_qelvo_frame_test
