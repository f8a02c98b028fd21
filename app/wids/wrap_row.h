#pragma once

// Lays its children out in rows, wrapping to the next row when the width runs out; in a right-to-left
// layout the rows run from the right. `gap` is the space between items and between rows; `hintWidth`
// the width its size hint is laid out for.

#include <QList>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

class WrapRow : public QWidget {
public:
    explicit WrapRow(int gap, int hintWidth, QWidget* parent = nullptr) : QWidget(parent), gap_(gap), hintWidth_(hintWidth) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    void add(QWidget* item) {
        item->setParent(this);
        items_.append(item);
    }
    // The width the size hint is laid out for (the items side by side, say), when their texts change.
    void setHintWidth(int hintWidth) {
        if (hintWidth == hintWidth_) return;
        hintWidth_ = hintWidth;
        updateGeometry();
    }
    // Places the items again after their texts changed in place.
    void relayout() {
        updateGeometry();
        place(width(), true);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return {hintWidth_, place(hintWidth_, false)}; }
    QSize minimumSizeHint() const override { return {0, place(width() > 0 ? width() : hintWidth_, false)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    int place(int width, bool move) const {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        int x = 0, y = 0, rowHeight = 0;
        for (QWidget* item : items_) {
            const QSize size = item->sizeHint();
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += rowHeight + gap_;
                rowHeight = 0;
            }
            if (move) item->setGeometry(rtl ? width - x - size.width() : x, y, size.width(), size.height());
            x += size.width() + gap_;
            rowHeight = std::max(rowHeight, size.height());
        }
        return y + rowHeight;
    }

    int gap_;
    int hintWidth_;
    QList<QWidget*> items_;
};
