/*
 * Limits how much text line edits, shown strings and a plain-text editor take on. In the editor,
 * insertFromMimeData cuts a paste to the free room before inserting it, while a textChanged
 * handler cuts other growth and then picks the wrap mode. Both paths read the bound from
 * maxLength(), which setPlainText raises through kept_ for a longer text.
 */
#include "wids/text_bounds.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace detail_text_bounds {
constexpr int kToolkitMax = 32767;  // QLineEdit's own limit
}

QLineEdit* boundTextField(QLineEdit* field, int maxLength) {
    // setMaxLength cuts a text that is already longer, so the present length is the floor: 300
    // units under a maximum of 256 give a limit of 300.
    const int held = int(std::min<qsizetype>(field->text().size(), detail_text_bounds::kToolkitMax));
    field->setMaxLength(std::max(maxLength, held));
    return field;
}

QString shownPrefix(const QString& text, qsizetype most) {
    if (text.size() <= most) return text;
    qsizetype keep = std::max<qsizetype>(0, most);
    // With `most` at 5 and a high surrogate as the fifth unit, 4 units stay and the ellipsis
    // follows them.
    if (keep > 0 && text[keep - 1].isHighSurrogate()) --keep;
    return text.left(keep) + QChar(0x2026);
}

bool hasLongUnbrokenRun(QStringView text, qsizetype longest) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longest) return true;
    }
    return false;
}

BoundedPlainTextEdit::BoundedPlainTextEdit(int maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(std::max(0, maxLength)) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        holdToBound();
        // Typing or an edit from code may have made a long run, or removed the last one.
        if (!holding_) wrapFor(toPlainText());
    });
}

void BoundedPlainTextEdit::setPlainText(const QString& text) {
    // Set before the base call, whose textChanged runs holdToBound: under the old bound a longer
    // text would be cut there.
    kept_ = text.size() > maxLength_ ? text.size() : 0;
    wrapFor(text);
    QPlainTextEdit::setPlainText(text);
}

void BoundedPlainTextEdit::wrapFor(QStringView text) {
    const bool anywhere = hasLongUnbrokenRun(text, kLongRun);
    if (anywhere == anywhere_) return;
    anywhere_ = anywhere;
    setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void BoundedPlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
    const QTextCursor cursor = textCursor();
    // characterCount() counts the document's closing paragraph mark as well.
    const qsizetype present = document()->characterCount() - 1;
    const qsizetype replaced = cursor.selectionEnd() - cursor.selectionStart();
    // With a bound of 100, 95 units present and 10 of them selected, 100 - (95 - 10) leaves room
    // for 15.
    const qsizetype room = std::max<qsizetype>(0, maxLength() - (present - replaced));
    QString text = source->text();
    if (text.size() > room) {
        text.truncate(room);
        // A surrogate pair is never split.
        if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
    }
    if (text.isEmpty() && replaced == 0) return;
    // Before the text reaches the layout: a long run laid out at word boundaries is what takes time.
    if (!anywhere_ && hasLongUnbrokenRun(text, kLongRun)) wrapFor(text);
    insertPlainText(text);
    ensureCursorVisible();
}

void BoundedPlainTextEdit::holdToBound() {
    if (holding_ || document()->characterCount() - 1 <= maxLength()) return;
    // Removing text emits textChanged again; the flag makes that nested call skip the cut and the
    // wrap choice, which the outer call makes afterwards.
    holding_ = true;
    QTextCursor cursor(document());
    int keep = int(maxLength());
    if (keep > 0 && document()->characterAt(keep - 1).isHighSurrogate()) --keep;
    cursor.setPosition(keep);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    holding_ = false;
}
