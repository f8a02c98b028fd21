#pragma once

#include "theme/color_scheme.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QString>

#include <optional>

// A word-wrapped label of a long plain text from outside (a message body, say). A plain word-wrapped
// label lays its whole text out again for every width the layout asks about, and once at width zero
// for its minimum, where a long word stands one character a line and takes time growing with its
// square. This one keeps the height of each width it was asked for until its text, font or style
// changes, and from kLong characters on gives its hints without a layout: the width of a few
// characters as its minimum, and about 80 characters (at most `preferredWidth`) as its preferred width.
class LongTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit LongTextLabel(const QString& text, int preferredWidth, QWidget* parent = nullptr);
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    static constexpr qsizetype kLong = 500;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool isLong() const { return text().size() >= kLong; }
    int preferredWidth_;
    mutable QString measured_;
    mutable QHash<int, int> heights_;
};

// A LongTextLabel of `text` in a size, weight and scheme colour, as plainLabel's.
QLabel* longPlainLabel(const QString& text, int pixelSize, int preferredWidth, QFont::Weight weight = QFont::Normal,
                       std::optional<ColorRole> colour = std::nullopt, QWidget* parent = nullptr);
// Gives `label` plain `text` in a size, weight and scheme colour, word-wrapped unless `wrap` is false:
// what plainLabel and longPlainLabel make; returns the label.
QLabel* stylePlainLabel(QLabel* label, const QString& text, int pixelSize, QFont::Weight weight, std::optional<ColorRole> colour, bool wrap);
