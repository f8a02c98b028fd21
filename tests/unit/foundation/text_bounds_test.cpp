// Every text field of the app has a length bound. The list is read from the sources: each line edit
// made under app/ is bounded in the same file (boundTextField or setMaxLength on the same name, and no
// fewer bounds than fields), and no plain or rich text editor is made but the bounded one. The kit's
// pieces themselves: a megabyte pasted into either kind of field is cut before it is laid out, and a
// longer text the field opens on is kept whole. A long page title is cut to its bar.

#include "wids/c_app_bar2.h"
#include "wids/long_text_label.h"
#include "wids/text_bounds.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <QVBoxLayout>

namespace detail_text_bounds_test {

struct Made {
    QString file;
    int line;
    QString name;  // empty when the field is made where it is passed on
};

// The plain or rich text editors and the line edits made in one file.
QStringList unboundedIn(const QString& path, const QString& relative) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {relative + QStringLiteral(": unreadable")};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression editor(QStringLiteral(R"(new\s+Q(Plain)?TextEdit\b)"));
    static const QRegularExpression lineEdit(QStringLiteral(R"(new\s+QLineEdit\b)"));
    static const QRegularExpression named(QStringLiteral(R"((\w+)\s*(=|\()\s*new\s+QLineEdit\b)"));
    static const QRegularExpression bound(QStringLiteral(R"(boundTextField\(|->setMaxLength\()"));
    QStringList faults;
    const auto lineOf = [&text](qsizetype at) { return text.left(at).count(QLatin1Char('\n')) + 1; };
    for (auto it = editor.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        faults.append(QStringLiteral("%1:%2: a text editor without a bound (BoundedPlainTextEdit)").arg(relative).arg(lineOf(m.capturedStart())));
    }
    qsizetype fields = 0;
    for (auto it = lineEdit.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        ++fields;
        // The name it is kept under: "field_ = new QLineEdit", "field_(new QLineEdit" in a member list.
        const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1;
        const QString upTo = text.mid(lineStart, m.capturedEnd() - lineStart);
        QString name;
        for (auto n = named.globalMatch(upTo); n.hasNext();) name = n.next().captured(1);
        if (name.isEmpty() || name == QStringLiteral("AppLabeledField")) continue;
        const QRegularExpression boundName(QStringLiteral(R"(boundTextField\(\s*%1\s*,|\b%1->setMaxLength\()")
                                               .arg(QRegularExpression::escape(name)));
        if (!text.contains(boundName))
            faults.append(QStringLiteral("%1:%2: the line edit %3 has no bound").arg(relative).arg(lineOf(m.capturedStart())).arg(name));
    }
    qsizetype bounds = 0;
    for (auto it = bound.globalMatch(text); it.hasNext(); it.next()) ++bounds;
    if (bounds < fields) faults.append(QStringLiteral("%1: %2 line edits, %3 bounds").arg(relative).arg(fields).arg(bounds));
    return faults;
}

}  // namespace detail_text_bounds_test

using namespace detail_text_bounds_test;

TEST(TextBounds, EveryTextFieldTheAppMakesHasABound) {
    const QString root = QStringLiteral(IVRA_SOURCE_DIR);
    QStringList faults;
    int files = 0;
    for (QDirIterator it(root + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        ++files;
        faults += unboundedIn(path, path.mid(root.size() + 1));
    }
    EXPECT_GT(files, 300);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The reading itself: an unbounded field, an editor and a field bound under another name are found.
TEST(TextBounds, TheReadingFindsAFieldWithoutItsBound) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("name_ = new QLineEdit(text);\nother_->setMaxLength(4);\nauto* e = new QPlainTextEdit;\n");
    file.close();
    const QStringList faults = unboundedIn(file.fileName(), QStringLiteral("sample.cpp"));
    EXPECT_EQ(faults.size(), 2) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.join(QLatin1Char('\n')).contains(QStringLiteral("line edit name_ has no bound")));
    EXPECT_TRUE(faults.join(QLatin1Char('\n')).contains(QStringLiteral("sample.cpp:3: a text editor")));
}

TEST(TextBounds, APasteIsCutToTheRoomLeftAndALongerPresentTextIsKeptWhole) {
    const QString megabyte(1 << 20, QLatin1Char('p'));
    BoundedPlainTextEdit editor(100);
    editor.setPlainText(QStringLiteral("0123456789"));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);  // the two replaced count as room
    editor.setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(megabyte);
    editor.paste();
    EXPECT_EQ(editor.toPlainText().size(), 100);
    EXPECT_TRUE(editor.toPlainText().startsWith(QStringLiteral("01pp")));
    EXPECT_TRUE(editor.toPlainText().endsWith(QStringLiteral("456789")));
    // Typed at the bound: nothing more.
    QTest::keyClick(&editor, Qt::Key_A);
    EXPECT_EQ(editor.toPlainText().size(), 100);
    // A surrogate pair at the bound is not split.
    BoundedPlainTextEdit emoji(3);
    emoji.setPlainText(QStringLiteral("ab"));
    emoji.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\xF0\x9F\x91\x8D"));
    emoji.paste();
    EXPECT_EQ(emoji.toPlainText(), QStringLiteral("ab"));
    // A stored text longer than the bound stays whole; a paste into it adds nothing.
    BoundedPlainTextEdit stored(10);
    stored.setPlainText(QString(40, QLatin1Char('s')));
    EXPECT_EQ(stored.toPlainText().size(), 40);
    stored.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(megabyte);
    stored.paste();
    EXPECT_EQ(stored.toPlainText().size(), 40);

    QLineEdit name(QString(80, QLatin1Char('n')));
    EXPECT_EQ(boundTextField(&name, TextBounds::name)->maxLength(), 80);
    EXPECT_EQ(name.text().size(), 80);
    QLineEdit empty;
    boundTextField(&empty, TextBounds::name);
    empty.insert(megabyte);
    EXPECT_EQ(empty.text().size(), TextBounds::name);

    EXPECT_EQ(shownPrefix(QStringLiteral("short"), 10), QStringLiteral("short"));
    EXPECT_EQ(shownPrefix(QStringLiteral("abc") + QString::fromUtf8("\xF0\x9F\x91\x8D"), 4), QStringLiteral("abc") + QChar(0x2026));
}

// A page title that carries a name from outside is cut with an ellipsis to the bar; the bar keeps the
// whole title, and a title that fits is shown as it is.
TEST(TextBounds, ALongTitleIsCutToTheBarAndAShortOneShownWhole) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new CAppBar2(QString(1 << 20, QLatin1Char('n')));
    layout->addWidget(bar);
    window.resize(400, 200);
    window.show();
    QCoreApplication::processEvents();
    const QLabel* label = bar->findChild<QLabel*>(QStringLiteral("appBarTitle"));
    ASSERT_TRUE(label);
    EXPECT_EQ(bar->title().size(), 1 << 20);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->sizeHint().width(), bar->width());
    bar->setTitle(QStringLiteral("Pump"));
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("Pump"));
}

// A run without blanks longer than a line could ever hold makes the editor break lines where they
// fill, from the paste on (before it is laid out); undoing the paste, or typing a blank into the run
// so that no long run is left, brings back breaking at word boundaries. The text stays as given.
TEST(TextBounds, ALongUnbrokenRunBreaksLinesAnywhereWhileItIsThere) {
    BoundedPlainTextEdit editor(100000);
    editor.setPlainText(QStringLiteral("a few words"));
    EXPECT_FALSE(editor.breaksAnywhere());
    editor.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('p')));
    editor.paste();
    EXPECT_EQ(editor.toPlainText().size(), 100000);
    EXPECT_TRUE(editor.breaksAnywhere());
    EXPECT_EQ(editor.wordWrapMode(), QTextOption::WrapAnywhere);
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("a few words"));
    EXPECT_FALSE(editor.breaksAnywhere());
    EXPECT_EQ(editor.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

    // Typed or set from code: the same rule, at the bound and one past it.
    editor.setPlainText(QString(BoundedPlainTextEdit::kLongRun, QLatin1Char('q')));
    EXPECT_FALSE(editor.breaksAnywhere());
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Q);
    EXPECT_TRUE(editor.breaksAnywhere());
    QTextCursor middle = editor.textCursor();
    middle.setPosition(500);
    editor.setTextCursor(middle);
    QTest::keyClick(&editor, Qt::Key_Space);
    EXPECT_FALSE(editor.breaksAnywhere());
    EXPECT_EQ(editor.toPlainText().size(), BoundedPlainTextEdit::kLongRun + 2);
}

// A long label answers each width with the height a plain word-wrapped label of the same text and
// font has, also after its text changed; its minimum takes no layout, and is narrow.
TEST(TextBounds, ALongLabelMeasuresAsAPlainOneAndFollowsItsText) {
    const QString words = QStringLiteral("a message of some words ").repeated(100);
    const QString run(4000, QLatin1Char('w'));
    LongTextLabel label(words, 640);
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(true);
    for (const QString& text : {words, run}) {
        label.setText(text);
        plain.setText(text);
        for (const int width : {200, 640, 200, 37})
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << width << " wide, " << text.size() << " characters";
        EXPECT_LT(label.minimumSizeHint().width(), 200);
        EXPECT_LE(label.sizeHint().width(), 640);
        EXPECT_EQ(label.sizeHint().height(), label.heightForWidth(label.sizeHint().width()));
    }
    QFont larger = label.font();
    larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() * 2 : 30);
    const int before = label.heightForWidth(640);
    label.setFont(larger);
    EXPECT_GT(label.heightForWidth(640), before);
}
