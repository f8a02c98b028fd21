/*
 * Decides how a block of module controls fits a width, and places its tiles. DeviceControlLayout
 * turns a width and a text scale into a width class and a column count. SectionGrid works without
 * a Qt layout: its place() both measures, for the height queries, and moves the tiles, for resizes
 * and changed tiles or gaps, so the two follow the same arithmetic. The app-wide text scale is one
 * shared value, and setting it tells no widget; it counts from the next time it is read.
 */
#include "views/home/module_section_layout.h"

#include "theme/app_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace detail_module_section_layout {
// Returned by reference, so that the setter writes to the same value the getter reads.
double& scaler() {
    static double value = 1;
    return value;
}
}  // namespace detail_module_section_layout

// The large-text test uses the scaler before it is limited: 1.25 gives exactly 17.5 px and is not
// large, 1.3 gives 18.2 px and is.
DeviceControlLayout::DeviceControlLayout(double textScaler, double width)
    : wide(width >= 720), textScale(std::clamp(textScaler, 1.0, 3.0)), width(width), largeText(14 * textScaler > 17.5) {}

double DeviceControlLayout::textScaler() { return detail_module_section_layout::scaler(); }
void DeviceControlLayout::setTextScaler(double scaler) { detail_module_section_layout::scaler() = scaler > 0 ? scaler : 1; }

int DeviceControlLayout::columns() const {
    // Adding one gap to the width makes n tiles need only n - 1 gaps. At scale 1, 1002 px give
    // 1016 / 254 = 4 columns and 1001 px give 3.
    if (wide) return std::clamp(static_cast<int>(std::floor((width + 14) / (240 * textScale + 14))), 2, 4);
    // Below 720 px this comes to 2 or 3 columns: 719 / 210 rounds down to 3, and 300 px are still
    // split in two.
    return std::clamp(static_cast<int>(std::floor(width / 210)), 2, 6);
}

SectionGrid::SectionGrid(std::function<int(int)> columns, std::function<int(int)> tileHeight, int hGap, int vGap, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), tileHeight_(std::move(tileHeight)), hGap_(hGap), vGap_(vGap) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SectionGrid::addTile(QWidget* tile) {
    tile->setParent(this);
    tiles_.append(tile);
    showTile(tile);
    updateGeometry();
}

void SectionGrid::showTile(QWidget* tile) {
    // A grid on screen shows a new tile at once. A grid not shown yet shows its tiles with itself: shown
    // now, each tile would be styled at once, and styled again when the finished section is placed in
    // its row.
    if (isVisible()) tile->show();
}

void SectionGrid::replaceTile(qsizetype at, QWidget* tile) {
    // The index must be that of a present tile. The new tile starts at the old one's geometry, and
    // the old one is hidden at once but deleted later, so that an event it is still handling can
    // finish.
    QWidget* old = tiles_.at(at);
    tile->setParent(this);
    tile->setGeometry(old->geometry());
    tiles_[at] = tile;
    old->hide();
    old->deleteLater();
    showTile(tile);
    updateGeometry();
    place(width(), true);
}

void SectionGrid::setGaps(int hGap, int vGap) {
    if (hGap == hGap_ && vGap == vGap_) return;
    hGap_ = hGap;
    vGap_ = vGap;
    updateGeometry();
    place(width(), true);
}

// Without tiles or width the height is 0. Three tiles at 500 px in 2 columns, with 14 px gaps and
// 88 px rows, are 243 px wide, start at y 0 and 102, and take 190 px in all.
int SectionGrid::place(int width, bool apply) const {
    if (tiles_.isEmpty() || width <= 0) return 0;
    const int columns = std::max(1, columns_(width));
    const double tileWidth = (width - hGap_ * (columns - 1)) / static_cast<double>(columns);
    // A negative height, or no height function, means that each row is measured from its own
    // tiles.
    const int fixed = tileHeight_ ? tileHeight_(width) : -1;
    int y = 0;
    for (qsizetype start = 0; start < tiles_.size(); start += columns) {
        int rowHeight = fixed;
        if (rowHeight < 0) {
            rowHeight = 0;
            for (qsizetype i = start; i < std::min(start + columns, tiles_.size()); ++i) {
                QWidget* tile = tiles_[i];
                const int w = static_cast<int>(tileWidth);
                const int h = tile->hasHeightForWidth() ? tile->heightForWidth(w) : tile->sizeHint().height();
                rowHeight = std::max({rowHeight, h, tile->minimumSizeHint().height()});
            }
        }
        if (apply) {
            for (qsizetype i = start; i < std::min(start + columns, tiles_.size()); ++i) {
                const int column = static_cast<int>(i - start);
                // The edges are rounded, not the width, so rounding errors do not add up: 3
                // columns in 402 px with 14 px gaps give tiles of 125, 124 and 125 px, the last
                // ending exactly at 402.
                const int left = static_cast<int>(std::round(column * (tileWidth + hGap_)));
                const int right = static_cast<int>(std::round(column * (tileWidth + hGap_) + tileWidth));
                QRect cell(left, y, right - left, rowHeight);
                // Mirrors the cell for right-to-left layouts. Only the horizontal place changes,
                // so the bounding rectangle's height of 1 does not matter.
                tiles_[i]->setGeometry(QStyle::visualRect(layoutDirection(), QRect(0, 0, width, 1), cell));
            }
        }
        y += rowHeight;
        if (start + columns < tiles_.size()) y += vGap_;
    }
    return y;
}

int SectionGrid::heightForWidth(int width) const { return place(width, false); }

QSize SectionGrid::sizeHint() const {
    const int w = width() > 0 ? width() : 400;
    return {w, place(w, false)};
}

// Leaves the width free to shrink; the height is held by the minimum that resizeEvent sets.
QSize SectionGrid::minimumSizeHint() const { return {0, 0}; }

void SectionGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Not every parent asks for the height at the width it then gives: the grid holds its rows' height
    // as its minimum, so no parent squeezes the tiles.
    const int height = place(event->size().width(), true);
    if (height != minimumHeight()) setMinimumHeight(height);
}

bool SectionGrid::event(QEvent* event) {
    // A tile that changes its size asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // The width may stay the same after a tile's request, and then no resize would come to
        // move the tiles.
        place(width(), true);
    }
    return QWidget::event(event);
}

TintedBox::TintedBox(ColorRole fill, double opacity, int radius, QWidget* child, QWidget* parent)
    : QWidget(parent), fill_(fill), opacity_(opacity), radius_(radius) {
    if (child) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(child, 0, Qt::AlignCenter);
    }
    // The colour is looked up at each paint, so a theme change needs no more than a repaint.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
}

void TintedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A negative radius becomes half the height: 21 px for a box 42 px high.
    const double radius = radius_ < 0 ? height() / 2.0 : radius_;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, withOpacity(AppTheme::current()[fill_], opacity_));
}
