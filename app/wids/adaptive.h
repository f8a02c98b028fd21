#pragma once

// Window-size classes, page gutters and widths, and the grid of the screens.

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;

#include <limits>

enum class AdaptiveSizeClass { phone, tablet, desktop, largeDesktop };

struct AdaptiveMetrics {
    double width = 0;
    AdaptiveSizeClass sizeClass = AdaptiveSizeClass::phone;
    double gutter = 8;
    double pageMaxWidth = std::numeric_limits<double>::infinity();
    bool isPhone() const { return sizeClass == AdaptiveSizeClass::phone; }
};

struct AdaptiveBreakpoints {
    static constexpr double kTablet = 720;
    static constexpr double kDesktop = 1100;
    static constexpr double kLargeDesktop = 1500;
    static constexpr double kDefaultTabletWidth = 840;

    // phone below 720 (also for a width that is not a number), tablet from 720, desktop from 1100,
    // large desktop from 1500.
    static AdaptiveSizeClass sizeClassOf(double width);
    // 8, 16, 24 and 32 by size class.
    static double gutterForWidth(double width);
    // Infinite for phones, else the width given for the class.
    static double pageMaxWidthForWidth(double width, double desktopWidth, double largeDesktopWidth,
                                       double tabletWidth = kDefaultTabletWidth);
    // floor(width / minTileWidth) within 1..maxColumns; 1 for a width that is not a positive number.
    static int gridColumnCount(int maxColumns, double width, double minTileWidth);
    static AdaptiveMetrics metricsFor(double width, double tabletWidth, double desktopWidth, double largeDesktopWidth);
};

// The content of a page at the top centre, at most the page width of its size class, with the
// gutter at the start and the end and 16 below.
class AdaptivePageBody : public QWidget {
    Q_OBJECT
public:
    AdaptivePageBody(QWidget* child, double tabletWidth, double desktopWidth, double largeDesktopWidth,
                     QWidget* parent = nullptr);
    AdaptiveMetrics metrics() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect childRect(int width) const;
    QPointer<QWidget> child_;
    double tablet_, desktop_, largeDesktop_;
};

// The body most pages share: a frameless area that scrolls `content` up and down only, laid out as
// AdaptivePageBody lays it out.
QScrollArea* adaptivePageScroll(QWidget* content, double tabletWidth, double desktopWidth, double largeDesktopWidth);

// Children in runs of equal tiles, in reading order: as many columns as fit tiles of at least
// `minTileWidth`, at most `maxColumns`.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    AdaptiveGrid(int maxColumns, double minTileWidth, int spacing, int runSpacing, QWidget* parent = nullptr);
    void addTile(QWidget* tile);
    int columnCount() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the tiles again once the events queued now are handled, and tells the layout around.
    void placeLater();
    int place(int width, bool apply) const;
    // Places the tiles at the grid's width and asks for another height when they need one.
    void placeAndFit();
    double measuredWidth(int width) const;
    QList<QPointer<QWidget>> tiles_;
    int maxColumns_;
    double minTileWidth_;
    int spacing_, runSpacing_;
    bool placing_ = false;
};
