#pragma once

// How long a text field may grow. Every line edit and text editor of the app takes a maximum: the
// length its record allows where one is given, otherwise a bound that fits what it holds, so a paste
// of megabytes never reaches the layout. A field that opens on a longer stored text keeps all of it
// (showing a value never cuts it); only typing and pasting are held to the bound.

#include <QPlainTextEdit>

#include <algorithm>

class QLineEdit;

namespace TextBounds {
inline constexpr int name = 64;         // a name a user gives an item (location, code, preset, rule)
inline constexpr int search = 200;      // a search or filter text
inline constexpr int number = 32;       // a number typed as text (a duration, a threshold)
inline constexpr int phone = 32;        // a telephone number with blanks and signs
inline constexpr int shortText = 256;   // a one-line text of a form without a length of its own
inline constexpr int longText = 10000;  // a multi-line text without a length of its own
}  // namespace TextBounds

// Sets the field's maximum length to `maxLength`, or to the length of its present text when that is
// longer (up to the toolkit's own limit); returns the field.
QLineEdit* boundTextField(QLineEdit* field, int maxLength);

// A long text cut for showing: its first `most` UTF-16 code units (a surrogate pair never split) and
// "…"; the text itself when it fits. The whole text stays where copying and sending read it.
QString shownPrefix(const QString& text, qsizetype most);

// Whether `text` holds a stretch of more than `longest` characters without white space.
bool hasLongUnbrokenRun(QStringView text, qsizetype longest);

// A plain-text editor of at most `maxLength` UTF-16 code units: a paste or drop is cut to the room
// left (what it replaces counts as room) before the editor lays anything out, and any other change
// that takes the text past the bound is cut back at its end. A longer present text given through
// this class's setPlainText is kept whole (the bound is then its length).
//
// Lines wrap at word boundaries. A word too long for a line is broken anywhere, but finding that out
// rescans the rest of the word for every line it fills, so a run of tens of thousands of characters
// without a blank took the editor a second to lay out: while the text holds a run longer than
// kLongRun, every line is broken where it fills instead, which takes time in step with the text.
class BoundedPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit BoundedPlainTextEdit(int maxLength, QWidget* parent = nullptr);
    int maxLength() const { return std::max<qsizetype>(maxLength_, kept_); }
    void setPlainText(const QString& text);
    // Whether lines are broken where they fill rather than at word boundaries.
    bool breaksAnywhere() const { return anywhere_; }
    static constexpr qsizetype kLongRun = 1000;

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    void holdToBound();
    // Breaks lines anywhere exactly while `text` (about to be or already in the editor) holds a long run.
    void wrapFor(QStringView text);
    int maxLength_;
    qsizetype kept_ = 0;  // the length of a longer present text, kept whole
    bool holding_ = false;
    bool anywhere_ = false;
};
