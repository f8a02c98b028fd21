#pragma once

// One line of plain text that ends in an ellipsis when it does not fit: titles and values of tiles
// and cards, which come from modules and users and may be long. The whole text stays its accessible
// name and tooltip.

#include "theme/color_scheme.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    // `colour` none: the palette's text colour. `leftToRight`: always laid out left to right (numbers,
    // units, identifiers), also in Persian and Arabic.
    ElidedLabel(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal, std::optional<ColorRole> colour = std::nullopt,
                bool leftToRight = false, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setColour(std::optional<ColorRole> colour);
    // A colour of its own (wins over the role); none goes back to the role.
    void setCustomColour(std::optional<QColor> colour);
    QColor colour() const;
    void setWeight(QFont::Weight weight);
    void setPixelSize(int pixelSize);
    // Where the text stands when it fits: the start edge by default.
    void setAlignment(Qt::Alignment alignment);
    // Whether the last paint had to cut the text.
    bool isElided() const;
    // Wraps the text at word boundaries into at most `lines` lines, the last one cut with an
    // ellipsis when the text goes on (1, the default: one line, no wrapping).
    void setMaxLines(int lines);
    // The lines as painted at `width`.
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QString text_;
    std::optional<ColorRole> colour_;
    std::optional<QColor> custom_;
    Qt::Alignment alignment_ = Qt::AlignLeading;
    bool leftToRight_;
    int maxLines_ = 1;
};
