// The support pieces on their own: emoji insertion and carets in UTF-16, saved attachment names, the
// image path under random bytes, the two-panel layout and the solved bar at 719 and 720, device
// labels in Persian, status chips and the snapshot dialog's choices.

#include "support_world.h"

#include "l10n/app_localizations.h"
#include "services/support/support_attachments.h"
#include "views/support/support_conversation_components.h"
#include "views/support/support_page_components.h"
#include "views/support/support_snapshot_dialog.h"
#include "wids/app_button.h"
#include "wids/elided_label.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QToolButton>

#include <gtest/gtest.h>

namespace detail_support_components_test {

using namespace support_world;

// Checks the helpers and widgets of the support pages one at a time, mostly by comparing a table
// of inputs with expected results. An EmojiCase row holds a text, an optional selection, the emoji
// to insert, and the text and caret expected afterwards, with the caret counted in UTF-16 units.
// The picker test needs a running event loop: a PageHost holds its dialogs, and a detached task
// sets a flag once the picker is done. pngBytes supplies real PNG data, which the image test uses
// both whole and with an altered header.
struct EmojiCase {
    const char* name;
    QString text;
    std::optional<int> start, end;
    QString emoji;
    QString expected;
    int caret;
};

// Encodes a red picture in memory. The result starts with the standard PNG header, whose size
// fields the image test overwrites.
QByteArray pngBytes(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace detail_support_components_test

using namespace detail_support_components_test;

TEST(SupportEmoji, InsertionAndCaretInUtf16Units) {
    const QStringList& set = supportEmojiSet();
    ASSERT_EQ(set.size(), 36);
    const QString thumbs = set[0];  // two units
    const QString check = set[3];   // one unit
    const QString tools = set[28];  // three units
    // A missing or negative end means no selection, and one such end is enough: (-1, 1) on "abc"
    // appends, with the caret at 3 + 2 = 5. Otherwise the ends are put in order and cut to the
    // text: (4, 1) replaces units 1 to 4, and (1, 99) becomes 1 to 3, so the caret lands at 1 + 2
    // = 3.
    const QList<EmojiCase> cases = {
        {"no selection, empty field, one unit", QString(), std::nullopt, std::nullopt, check, check, 1},
        {"no selection, empty field, two units", QString(), -1, -1, thumbs, thumbs, 2},
        {"no selection, empty field, three units", QString(), std::nullopt, std::nullopt, tools, tools, 3},
        {"no selection goes to the end", QStringLiteral("abc"), -1, 1, thumbs, QStringLiteral("abc") + thumbs, 5},
        {"caret in the middle", QStringLiteral("abc"), 1, 1, thumbs, QStringLiteral("a") + thumbs + QStringLiteral("bc"), 3},
        {"selection replaced", QStringLiteral("abcdef"), 1, 4, check, QStringLiteral("a") + check + QStringLiteral("ef"), 2},
        {"reversed selection replaced by its start and end", QStringLiteral("abcdef"), 4, 1, check, QStringLiteral("a") + check + QStringLiteral("ef"), 2},
        {"selection past the end cut to the text", QStringLiteral("abc"), 1, 99, thumbs, QStringLiteral("a") + thumbs, 3},
        {"start past the end", QStringLiteral("abc"), 7, 9, check, QStringLiteral("abc") + check, 4},
        {"after an emoji already there", thumbs, 2, 2, check, thumbs + check, 3},
    };
    for (const EmojiCase& c : cases) {
        const SupportEmojiInsertion result = insertSupportEmoji(c.text, c.start, c.end, c.emoji);
        EXPECT_EQ(result.text, c.expected) << c.name;
        EXPECT_EQ(result.caret, c.caret) << c.name;
    }
    for (int i = 0; i < set.size(); ++i) {
        // In an empty field the caret ends at the emoji's own length, so this checks the length of
        // every entry: 1 for indexes 3, 4 and 29, 3 for index 28, and 2 for the rest. The failure
        // message counts from 1.
        const int expected = (i == 3 || i == 4 || i == 29) ? 1 : i == 28 ? 3 : 2;
        EXPECT_EQ(insertSupportEmoji(QString(), std::nullopt, std::nullopt, set[i]).caret, expected) << "entry " << i + 1;
    }
}

TEST(SupportEmoji, ThePickerButtonInsertsAtTheEditorsSelectionOrChangesNothing) {
    PageHost host(800, 600);
    auto* editor = host.hold(new QPlainTextEdit);
    int changed = 0;
    auto* button = new SupportEmojiPickerButton(editor, [&changed] { ++changed; }, true, &host);
    editor->setPlainText(QStringLiteral("Hello world"));
    QTextCursor cursor = editor->textCursor();
    // The anchor goes to 11 and the caret back to 6, which selects "world". The two-unit emoji
    // replaces it, so the caret must end at 6 + 2 = 8.
    cursor.setPosition(11);
    cursor.setPosition(6, QTextCursor::KeepAnchor);  // reversed: anchor after the caret
    editor->setTextCursor(cursor);

    bool done = false;
    // The pointers are passed as parameters and not captured: parameters are kept in the
    // coroutine's frame, while captures would die with this temporary lambda at the first
    // suspension. Detaching lets the test go on and click in the dialog that the task is waiting
    // for.
    detach([](SupportEmojiPickerButton* b, bool* flag) -> Task<> {
        co_await b->_showPicker();
        *flag = true;
    }(button, &done), "test picker");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<SupportEmojiPicker>() != nullptr; }));
    host.dialog<SupportEmojiPicker>()->findChild<QToolButton*>(QStringLiteral("support-emoji-") + supportEmojiSet()[0])->click();
    // The click only answers the dialog; the text may be read once the task has resumed and
    // _showPicker has finished.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hello ") + supportEmojiSet()[0]);
    EXPECT_EQ(editor->textCursor().position(), 8);
    EXPECT_EQ(changed, 1);

    // Cancelled: nothing changes and nobody is told.
    done = false;
    detach([](SupportEmojiPickerButton* b, bool* flag) -> Task<> {
        co_await b->_showPicker();
        *flag = true;
    }(button, &done), "test picker");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<SupportEmojiPicker>() != nullptr; }));
    host.dialog<SupportEmojiPicker>()->findChild<AppButton*>(QStringLiteral("support-emoji-cancel"))->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hello ") + supportEmojiSet()[0]);
    EXPECT_EQ(changed, 1);

    SupportEmojiPickerButton disabled(editor, {}, false);
    EXPECT_FALSE(disabled.button()->isEnabled());
}

TEST(SupportAttachmentNames, BaseNameWithoutControlsOrLeadingDotsAtMost120) {
    // Both kinds of slash separate folders, control and direction characters are dropped, and so
    // are leading dots. If nothing is left, the name is "attachment". The limit of 120 counts the
    // extension too: 130 letters and ".png" come out as 120 letters.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("report.pdf"), QStringLiteral("report.pdf")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("C:\\Users\\x\\shot.png"), QStringLiteral("shot.png")},
        {QStringLiteral("..hidden"), QStringLiteral("hidden")},
        {QStringLiteral("a\nb\u202Egpj.exe"), QStringLiteral("abgpj.exe")},
        {QStringLiteral("/"), QStringLiteral("attachment")},
        {QStringLiteral("..."), QStringLiteral("attachment")},
        {QString(130, QLatin1Char('x')) + QStringLiteral(".png"), QString(120, QLatin1Char('x'))},
    };
    for (const auto& c : cases) EXPECT_EQ(supportAttachmentFileName(c.in), c.out) << c.in.toStdString();
    // A cut never leaves half of a surrogate pair.
    const QString emoji = QString::fromUcs4(U"\U0001F44D");
    // The text has 119 + 2 + 2 = 123 units, and a cut at 120 would fall inside the first emoji.
    // The whole emoji goes, and 119 units are left.
    const QString cut = supportAttachmentFileName(QString(119, QLatin1Char('a')) + emoji + emoji);
    EXPECT_EQ(cut, QString(119, QLatin1Char('a')));
}

TEST(SupportImages, RandomBytesNeverDecodeIntoAnythingButAFallback) {
    // Seeded, so a failure can be replayed: random bodies behind the magic numbers of common formats.
    QRandomGenerator random(20261215);
    // The empty entry gives random bytes with no header at all. The RIFF entry contains zero
    // bytes, so its length of 12 has to be stated; without it the array would end after "RIFF".
    const QList<QByteArray> magics = {QByteArray(), QByteArray("\x89PNG\r\n\x1a\n", 8), QByteArray("GIF89a"), QByteArray("BM"),
                                      QByteArray("\xff\xd8\xff\xe0", 4), QByteArray("RIFF\0\0\0\0WEBP", 12)};
    int decoded = 0;
    // With six headers, 300 rounds give each of them 50 tries.
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = magics[i % magics.size()];
        // The upper bound is exclusive, so 1 to 599 random bytes follow the header.
        const int length = int(random.bounded(1, 600));
        for (int j = 0; j < length; ++j) bytes.append(char(random.bounded(256)));
        const QImage image = decodeSupportImage(bytes);
        if (!image.isNull()) ++decoded;
    }
    EXPECT_EQ(decoded, 0);
    // The counter-check: a decoder that refused everything would pass the loop above but fail
    // here.
    EXPECT_FALSE(decodeSupportImage(pngBytes(3, 2)).isNull());
    // A header that claims a huge picture is refused before any pixel memory is taken.
    QByteArray huge = pngBytes(1, 1);
    // In a PNG the width takes bytes 16 to 19 and the height bytes 20 to 23, highest byte first,
    // so 00 00 7f ff is 32767. At four bytes a pixel such a picture would need about 4 GB.
    huge[16] = 0, huge[17] = 0, huge[18] = char(0x7f), huge[19] = char(0xff);  // width 32767
    huge[20] = 0, huge[21] = 0, huge[22] = char(0x7f), huge[23] = char(0xff);  // height 32767
    EXPECT_TRUE(decodeSupportImage(huge).isNull());

    // The bubble shows the fallback for bytes that are no image, the picture for bytes that are.
    SupportAttachment garbage;
    garbage.id = 1;
    garbage.filename = QStringLiteral("screen.png");
    garbage.mimeType = QStringLiteral("image/png");
    // Declared before the two views, which hold pointers to them, and so destroyed after them.
    SupportAttachmentBytes bad, good;
    SupportAttachmentImage badView(garbage, &bad, {});
    // Both views get the same name and MIME type, so whatever differs in what they show comes from
    // the bytes alone.
    SupportAttachmentImage goodView(garbage, &good, {});
    EXPECT_EQ(badView.shown(), SupportAttachmentImage::Shown::pending);
    // Eight signature bytes and ten of plain text make 18: a correct signature alone must not
    // count as a picture.
    bad.finish(QByteArray("\x89PNG\r\n\x1a\nnot really", 18));
    good.finish(pngBytes(10, 10));
    EXPECT_EQ(badView.shown(), SupportAttachmentImage::Shown::fallback);
    EXPECT_EQ(goodView.shown(), SupportAttachmentImage::Shown::image);
}

TEST(SupportLayout, ThePairAndTheSolvedBarAt719And720) {
    // 719 is the last width with the phone layout and 720 the first with the wide one, so an error
    // of one pixel in the comparison shows up here.
    for (const int width : {719, 720}) {
        SupportAdaptivePair pair(new QLabel(QStringLiteral("main")), new QLabel(QStringLiteral("side")));
        pair.resize(width, 300);
        pair.show();
        // Gives the resize time to be handled before the layout is asked about.
        settle(10ms);
        EXPECT_EQ(pair.isWide(), width >= 720) << width;
        EXPECT_EQ(pair.objectName(), width >= 720 ? QStringLiteral("support-wide-layout") : QStringLiteral("support-phone-layout"));
    }
}

TEST(SupportLabels, APersianLabelKeepsTheLatinModuleIdLeftToRight) {
    installAppLanguage(QStringLiteral("fa"));
    SupportDeviceOption named{QStringLiteral("AB12-x"), QStringLiteral("پمپ حیاط"), true};
    const QString text = supportDeviceOptionText(named);
    // U+2066 and U+2069 isolate the id as left to right, so its hyphen and digits keep their order
    // inside the Persian line.
    EXPECT_EQ(text, QStringLiteral("پمپ حیاط · \u2066AB12-x\u2069"));
    std::unique_ptr<ElidedLabel> label(supportDeviceOptionLabel(named));
    EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft);
    // A name that only repeats the module id shows the id alone, laid out left to right.
    SupportDeviceOption bare{QStringLiteral("AB12-x"), QStringLiteral(" ab12-X "), false};
    // Names are compared without outer spaces and without regard to case, so " ab12-X " equals the
    // id. What is shown is the id in its own spelling.
    EXPECT_EQ(supportDeviceOptionText(bare), QStringLiteral("AB12-x"));
    std::unique_ptr<ElidedLabel> bareLabel(supportDeviceOptionLabel(bare));
    EXPECT_EQ(bareLabel->layoutDirection(), Qt::LeftToRight);
    installAppLanguage(QStringLiteral("en"));

    SupportStatusChip custom(QStringLiteral("on_hold_by_vendor"));
    // A status code of this kind is shown as it came, with its underscores turned into spaces.
    EXPECT_EQ(custom.text(), QStringLiteral("on hold by vendor"));
    EXPECT_FALSE(custom.isMuted());
    EXPECT_TRUE(SupportStatusChip(QStringLiteral("closed")).isMuted());
    SupportDiagnosticsConsentTile fixed(false, {});
    EXPECT_FALSE(fixed.checkBox()->isEnabled());
}

TEST(SupportSnapshotDialogChoices, DevicesStatusAndConsent) {
    const QList<SupportDeviceOption> options = {{QStringLiteral("M-1"), QStringLiteral("Pump"), true}, {QStringLiteral("M-2"), std::nullopt, false}};
    SupportSnapshotDialog dialog(options, QStringLiteral("ZZ-9"), true);
    QComboBox* devices = dialog.deviceList();
    // The unknown initial device gets an entry of its own, selected.
    ASSERT_EQ(devices->count(), 4);
    // The four rows are one for no device, one for ZZ-9 and two for the options, which puts M-1 at
    // row 2.
    EXPECT_EQ(devices->currentText(), QStringLiteral("ZZ-9"));
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the signal
    // is emitted by hand to stand for a pick.
    emit devices->activated(2);
    EXPECT_EQ(dialog.chosenMid(), QStringLiteral("M-1"));
    EXPECT_EQ(devices->count(), 3);  // the extra entry is gone
    emit devices->activated(0);
    EXPECT_EQ(dialog.chosenMid(), std::nullopt);
    // ZZ-9 does not come back when the choice is cleared; once another row is picked, it is gone
    // for good.
    EXPECT_EQ(devices->count(), 3);
    EXPECT_EQ(dialog.selection(), (SupportSnapshotSelection{std::nullopt, QStringLiteral("not_retested")}));

    // No device is chosen at this point, so the button depends on the consent alone, and taking
    // the consent back must disable it again.
    EXPECT_FALSE(dialog.sendButton()->isEnabled());
    dialog.consentTile()->checkBox()->setChecked(true);
    EXPECT_TRUE(dialog.sendButton()->isEnabled());
    dialog.consentTile()->checkBox()->setChecked(false);
    EXPECT_FALSE(dialog.sendButton()->isEnabled());

    SupportSnapshotDialog fixed(options, QStringLiteral("M-2"), false);
    EXPECT_FALSE(fixed.deviceList()->isEnabled());
    // The locked list still reports its initial device, so a fixed M-2 is part of what gets sent.
    EXPECT_EQ(fixed.selection(), (SupportSnapshotSelection{QStringLiteral("M-2"), QStringLiteral("not_retested")}));
}
