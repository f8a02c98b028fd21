#pragma once

// How a block of module controls is laid out for the width it gets: wide from 720 px, the text scale
// the user chose, the number of tile columns; a grid that places its tiles by those rules; and the
// tinted box the section's and the home cards' icons sit on.

#include "theme/color_scheme.h"

#include <QWidget>

#include <functional>

struct DeviceControlLayout {
    // `textScaler`: how many pixels a 14 px text takes, divided by 14 (1 = normal text).
    DeviceControlLayout(double textScaler, double width);

    // The user's text scale for the whole app (1 unless set).
    static double textScaler();
    static void setTextScaler(double scaler);

    bool wide = false;
    double textScale = 1;  // the scaler limited to 1..3
    double width = 0;
    // Large text: 14 px become more than 17.5 px.
    bool largeText = false;

    // Wide: floor((width + 14) / (240 × scale + 14)) within 2..4; narrow: floor(width / 210) within 2..6.
    int columns() const;
};

// A grid that does not scroll: `columns(width)` equal columns with the given gaps; each row is
// `tileHeight(width)` high, or as high as its tallest tile when that gives no height (-1).
class SectionGrid : public QWidget {
    Q_OBJECT
public:
    SectionGrid(std::function<int(int width)> columns, std::function<int(int width)> tileHeight, int hGap, int vGap,
                QWidget* parent = nullptr);
    void addTile(QWidget* tile);
    // Puts `tile` in the place of the tile at `at`, which goes.
    void replaceTile(qsizetype at, QWidget* tile);
    // Other gaps for the same tiles (a section that changed its width class).
    void setGaps(int hGap, int vGap);
    QList<QWidget*> tiles() const { return tiles_; }
    int columnsFor(int width) const { return columns_(width); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showTile(QWidget* tile);
    // Places the tiles for `width` (only when `apply`) and gives the height they take.
    int place(int width, bool apply) const;
    std::function<int(int)> columns_;
    std::function<int(int)> tileHeight_;
    int hGap_, vGap_;
    QList<QWidget*> tiles_;
};

// A box with rounded corners (a pill when `radius` is negative) filled with a scheme colour at an
// opacity; `child`, when given, sits in its middle.
class TintedBox : public QWidget {
    Q_OBJECT
public:
    TintedBox(ColorRole fill, double opacity, int radius, QWidget* child = nullptr, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRole fill_;
    double opacity_;
    int radius_;
};
