/*
 * Lays out pages and tiles from the width they are given. AdaptiveBreakpoints turns a width into a
 * size class, gutter, page width and column count. AdaptivePageBody places its one child by
 * childRect, and AdaptiveGrid places its tiles by place; each uses that same calculation to report
 * its height, so measuring and placing agree. When content changes, both place again and call
 * updateGeometry, which makes the surrounding layout ask for the height anew.
 */
#include "wids/adaptive.h"

#include <QEvent>
#include <QScrollArea>
#include <QStyle>

#include <cmath>

AdaptiveSizeClass AdaptiveBreakpoints::sizeClassOf(double width) {
    if (std::isnan(width)) return AdaptiveSizeClass::phone;
    // Tested from the widest class down, so the first hit decides: 1100 is desktop, 1099 still
    // tablet.
    if (width >= kLargeDesktop) return AdaptiveSizeClass::largeDesktop;
    if (width >= kDesktop) return AdaptiveSizeClass::desktop;
    if (width >= kTablet) return AdaptiveSizeClass::tablet;
    return AdaptiveSizeClass::phone;
}

double AdaptiveBreakpoints::gutterForWidth(double width) {
    switch (sizeClassOf(width)) {
    case AdaptiveSizeClass::phone: return 8;
    case AdaptiveSizeClass::tablet: return 16;
    case AdaptiveSizeClass::desktop: return 24;
    case AdaptiveSizeClass::largeDesktop: return 32;
    }
    return 8;
}

double AdaptiveBreakpoints::pageMaxWidthForWidth(double width, double desktopWidth, double largeDesktopWidth, double tabletWidth) {
    switch (sizeClassOf(width)) {
    // Infinity means no limit: the std::min in childRect then picks the room between the gutters.
    case AdaptiveSizeClass::phone: return std::numeric_limits<double>::infinity();
    case AdaptiveSizeClass::tablet: return tabletWidth;
    case AdaptiveSizeClass::desktop: return desktopWidth;
    case AdaptiveSizeClass::largeDesktop: return largeDesktopWidth;
    }
    return std::numeric_limits<double>::infinity();
}

int AdaptiveBreakpoints::gridColumnCount(int maxColumns, double width, double minTileWidth) {
    if (!std::isfinite(width) || width <= 0) return 1;
    const double fit = std::floor(width / minTileWidth);
    // A tile width of 0 makes the division infinite; as many columns as allowed are used then.
    if (!std::isfinite(fit)) return std::max(1, maxColumns);
    // Clamped as a double so that the cast stays within int, and the upper bound is kept at 1 or
    // more because std::clamp needs ordered bounds. With tiles of 200 and at most 4 columns, width
    // 700 gives 3, 1000 gives 4 and 150 gives 1.
    return static_cast<int>(std::clamp(fit, 1.0, static_cast<double>(std::max(1, maxColumns))));
}

AdaptiveMetrics AdaptiveBreakpoints::metricsFor(double width, double tabletWidth, double desktopWidth, double largeDesktopWidth) {
    // The page widths change order here: pageMaxWidthForWidth takes the tablet width last. All are
    // doubles, so the compiler would not notice a swap.
    return {width, sizeClassOf(width), gutterForWidth(width), pageMaxWidthForWidth(width, desktopWidth, largeDesktopWidth, tabletWidth)};
}

AdaptivePageBody::AdaptivePageBody(QWidget* child, double tabletWidth, double desktopWidth, double largeDesktopWidth, QWidget* parent)
    : QWidget(parent), child_(child), tablet_(tabletWidth), desktop_(desktopWidth), largeDesktop_(largeDesktopWidth) {
    // The child must not be null here. As a Qt child it is deleted with this body; if it goes
    // earlier, the QPointer turns null, which the later methods check for.
    child->setParent(this);
    // Height for width in the policy too: a resizable scroll area asks for it only then, and otherwise
    // squeezes a long body into its viewport instead of scrolling it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

AdaptiveMetrics AdaptivePageBody::metrics() const { return AdaptiveBreakpoints::metricsFor(width(), tablet_, desktop_, largeDesktop_); }

QRect AdaptivePageBody::childRect(int width) const {
    const AdaptiveMetrics m = AdaptiveBreakpoints::metricsFor(width, tablet_, desktop_, largeDesktop_);
    const int gutter = static_cast<int>(m.gutter);
    // For width 1000 and a tablet width of 840, the gutter is 16, the room 968, the content 840
    // and x 80. The max keeps the content from going negative when the width is less than two
    // gutters.
    const int content = static_cast<int>(std::min<double>(m.pageMaxWidth, std::max(0, width - 2 * gutter)));
    const int x = (width - content) / 2;  // centred: the gutters and the rest split evenly
    const int height = child_ ? (child_->hasHeightForWidth() ? child_->heightForWidth(content) : child_->sizeHint().height()) : 0;
    return {x, 0, content, height};
}

// The 16 below is added here and not in childRect, so the child's geometry ends above that space.
int AdaptivePageBody::heightForWidth(int width) const { return childRect(width).height() + 16; }

QSize AdaptivePageBody::sizeHint() const {
    // At least 360, so that a body still narrow does not report the great height its content would
    // need there.
    const int w = std::max(width(), 360);
    return {w, heightForWidth(w)};
}

void AdaptivePageBody::resizeEvent(QResizeEvent*) {
    if (child_) child_->setGeometry(childRect(width()));
}

bool AdaptivePageBody::event(QEvent* event) {
    // The content grew or shrank (a section expanded): place it again and let the scroller know.
    if (event->type() == QEvent::LayoutRequest) {
        // Placed here directly, since a content change that leaves the body's own size alone
        // brings no resizeEvent.
        if (child_) child_->setGeometry(childRect(width()));
        updateGeometry();
    }
    return QWidget::event(event);
}

AdaptiveGrid::AdaptiveGrid(int maxColumns, double minTileWidth, int spacing, int runSpacing, QWidget* parent)
    : QWidget(parent), maxColumns_(maxColumns), minTileWidth_(minTileWidth), spacing_(spacing), runSpacing_(runSpacing) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void AdaptiveGrid::addTile(QWidget* tile) {
    tile->setParent(this);
    // Lets eventFilter see the tile's own changes, such as a new font or being hidden.
    tile->installEventFilter(this);
    tiles_.append(tile);
    updateGeometry();
}

bool AdaptiveGrid::eventFilter(QObject* watched, QEvent* event) {
    // A tile whose content changed (a text set or translated, a font polished once it shows) may want
    // another height at the same width: the grid's rows, and the page around, follow it.
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FontChange:
    // The filter runs before the tile handles the event, so placing waits until the tile has
    // reacted and can report its new height.
    case QEvent::StyleChange: placeLater(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void AdaptiveGrid::placeLater() {
    // One queued pass serves all changes that arrive before it runs.
    if (placing_) return;
    placing_ = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before placing, so that a change caused by the placing itself can queue another
        // pass.
        placing_ = false;
        place(width(), true);
        updateGeometry();
    }, Qt::QueuedConnection);
}

double AdaptiveGrid::measuredWidth(int width) const {
    // An unbounded parent (a horizontal scroller) gives no width of its own: the window's is used.
    if (width <= 0 && window()) return window()->width();
    return width;
}

int AdaptiveGrid::columnCount() const { return AdaptiveBreakpoints::gridColumnCount(maxColumns_, measuredWidth(width()), minTileWidth_); }

// Walks the tiles row by row and returns the height needed; geometry is set only when apply is
// true, so heightForWidth measures by the same steps without moving anything.
int AdaptiveGrid::place(int width, bool apply) const {
    const double measured = measuredWidth(width);
    const int columns = AdaptiveBreakpoints::gridColumnCount(maxColumns_, measured, minTileWidth_);
    // The gaps between columns come off first: 640 wide with 3 columns and spacing 8 gives (640 -
    // 16) / 3 = 208.
    const int tileWidth = std::max(0, static_cast<int>((measured - (columns - 1) * spacing_) / columns));
    int y = 0, column = 0, rowHeight = 0, used = 0;
    for (const QPointer<QWidget>& tile : tiles_) {
        // Deleted and hidden tiles take up no cell, so the following ones move up.
        if (!tile || tile->isHidden()) continue;
        // A row is closed only when another tile follows, so no run spacing trails the last one.
        // Heights 40, 60 and 50 in two columns with run spacing 8 give 60 + 8 + 50 = 118.
        if (column == columns) {
            y += rowHeight + runSpacing_;
            column = 0;
            rowHeight = 0;
        }
        const int h = tile->hasHeightForWidth() ? tile->heightForWidth(tileWidth) : tile->sizeHint().height();
        if (apply) {
            const QRect logical(column * (tileWidth + spacing_), y, tileWidth, h);
            // Mirrors the column positions for right-to-left layouts; only x changes, so the tall
            // bounding rectangle has no effect on y.
            tile->setGeometry(QStyle::visualRect(layoutDirection(), QRect(0, 0, width, 1 << 20), logical));
        }
        rowHeight = std::max(rowHeight, h);
        ++column;
        ++used;
    }
    return used ? y + rowHeight : 0;
}

int AdaptiveGrid::heightForWidth(int width) const { return place(width, false); }

QSize AdaptiveGrid::sizeHint() const {
    const int w = std::max(width(), static_cast<int>(minTileWidth_));
    return {w, heightForWidth(w)};
}

void AdaptiveGrid::resizeEvent(QResizeEvent*) { placeAndFit(); }

bool AdaptiveGrid::event(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LayoutRequest) {
        placeAndFit();
        // Asked for even when the height still fits, because the request tells of changed content.
        if (event->type() == QEvent::LayoutRequest) updateGeometry();
    }
    return QWidget::event(event);
}

void AdaptiveGrid::placeAndFit() {
    // A tile that grew (new texts, another language's font) makes the grid taller: the layout around
    // asks its height again instead of keeping the one it had, which cut the last row.
    if (place(width(), true) != height()) updateGeometry();
}

QScrollArea* adaptivePageScroll(QWidget* content, double tabletWidth, double desktopWidth, double largeDesktopWidth) {
    auto* scroll = new QScrollArea;
    // Makes the body follow the viewport's width, from which its size class and gutters are worked
    // out.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new AdaptivePageBody(content, tabletWidth, desktopWidth, largeDesktopWidth));
    return scroll;
}
