#pragma once

// The pieces every dashboard section is drawn from: the section frame with its title row, the hint
// card, the responsive grid that keeps its tiles by key (so new data reaches only the tiles whose
// item changed), the item tile that follows its module's reachability on its own, and the alerts.

#include "theme/color_scheme.h"
#include "views/dashboard/dashboard_items.h"
#include "views/home/lazy_home_body.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class AppCard;
class ElidedLabel;
class IoStateUnknown;
class QLabel;
class QVBoxLayout;

namespace DashboardUi {
// A symbol in a scheme colour.
QLabel* symbol(const QString& name, const QColor& colour, int size);
// A symbol in the theme's colour of `role`, drawn again when the theme changes.
QLabel* symbol(const QString& name, ColorRole role, int size);
// A right click and the context-menu key on `target` (or anything inside it that does not take them
// itself) run `action`, as a long press does.
void onContextMenu(QWidget* target, std::function<void()> action);
// Calls `changed` whenever the reachability of `mid` may have changed: its link revision or the
// cloud socket status; nothing without a registered hub.
void followReachability(QObject* context, const QString& mid, std::function<void()> changed);
}  // namespace DashboardUi

// A section: a title row (the icon in the primary colour, the bold title, an optional small text
// button at its end) above the body.
class _DashboardSection : public QWidget {
    Q_OBJECT
public:
    _DashboardSection(const QString& title, const QString& icon, QWidget* body, QWidget* action = nullptr, QWidget* parent = nullptr);
    QWidget* body() const { return body_; }
    QWidget* action() const { return action_; }
    // Puts `action` in the title row in place of the one there (none: no action).
    void setAction(QWidget* action);
    // A new title in the same row (a change of language).
    void setTitle(const QString& title);

private:
    QWidget* body_;
    ElidedLabel* title_;
    QWidget* action_ = nullptr;
    class QHBoxLayout* titleRow_;
};

// A card with the icon, the bold title and the smaller message; with a tap it shows a plus at its end.
class _EmptyHintCard : public QWidget {
    Q_OBJECT
public:
    _EmptyHintCard(const QString& icon, const QString& title, const QString& message, std::function<void()> onTap = {},
                   QWidget* parent = nullptr);
    QString title() const { return title_; }
    AppCard* card() const { return card_; }
    // New texts in the same card (a change of language).
    void setTexts(const QString& title, const QString& message);

private:
    QString title_;
    AppCard* card_;
    ElidedLabel* titleLabel_;
    QLabel* messageLabel_;
};

// Tiles in rows: columns = floor(width / minimum), 1 to 4; every tile exactly (width − 8 × (columns − 1))
// / columns wide, 8 px apart both ways. Tiles are kept by key across setParts.
//
// Inside a scroll area a tile is built only when its row comes into view (or near it, as the kit's
// lazy rows do) and is let go again when its row lies far out of view; until it is built its place
// holds the height its key last had, or the grid's estimate. A tile holding the focus is kept.
class _ResponsiveGrid : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        int columns;
        double tileWidth;
    };
    static Layout layoutFor(double width, double minTileWidth);

    explicit _ResponsiveGrid(double minTileWidth, QWidget* parent = nullptr);
    void setMinTileWidth(double minTileWidth);
    // Another rule for the columns and the tile width at a width, with its own gap (the home's
    // wrap-or-column of its cards); replaces the minimum tile width's rule.
    void setRule(std::function<Layout(double width)> rule, int gap);
    // The home's rule for its cards: one column, or (on its wide layout) as many cards of exactly
    // `tileWidth` as fit a row, 12 apart. Nothing is laid out again when neither value changed.
    void setWrapOrColumn(bool wideLayout, double tileWidth);
    // Keeps the tiles whose key stays (handing them their new data), builds the new ones, drops the rest.
    // With `fresh`, only the kept tiles of those keys get new data; the others' data has not changed.
    void setParts(const QList<HomeBodyPart>& parts, const QSet<QString>* fresh = nullptr);
    // The built tile of a key; null while it is not built.
    QWidget* tile(const QString& key) const { return tiles_.value(key); }
    // The built tiles, in order.
    QList<QWidget*> tiles() const;
    int tileCount() const { return int(order_.size()); }
    double minTileWidth() const { return minTileWidth_; }
    // The height an unbuilt tile holds until its key has been measured.
    void setEstimatedTileHeight(int height) { estimate_ = height; }
    // Builds the tiles in or near view and lets go of those far from it; also run on scroll and resize.
    void buildVisible();
    void scheduleBuild();
    // The time the grids build tiles in one turn of the event loop, together.
    static constexpr qint64 kBuildSliceMs = 20;
    // The caller has spent this turn of the event loop on other work (a page's data taken in a long
    // stretch): every grid builds its tiles in view from the next turn on.
    static void spendTurn();
    // Tiles in view still wait for a later turn of the event loop (the time of this one was spent).
    bool buildPending() const { return buildScheduled_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Band {
        int top;
        int bottom;
    };
    double effectiveWidth(int width) const;
    int place(int width, bool apply) const;
    int heightOf(const QString& key, int tileWidth) const;
    void build(const QString& key);
    // Lets the tile of `key` go; returns how many widgets went (none while it holds the focus).
    qsizetype release(const QString& key);
    // The part of the grid to build, in its own coordinates; none outside a scroll area.
    std::optional<Band> visibleBand();

    double minTileWidth_;
    std::function<Layout(double width)> rule_;
    int gap_ = 8;
    int estimate_ = 72;
    std::optional<std::pair<bool, double>> wrap_;
    QStringList order_;
    QHash<QString, HomeBodyPart> parts_;
    QHash<QString, QWidget*> tiles_;
    mutable QHash<QString, int> heights_;  // the last height each key's tile had
    QPointer<class QScrollArea> scroll_;
    const QObject* viewport_ = nullptr;  // compared with, never reached: it may be going
    const QObject* content_ = nullptr;
    bool building_ = false;
    bool buildScheduled_ = false;
    quint64 builtTurn_ = 0;  // the turn of the event loop this grid last built a tile in
};

// One item: 72 px tall; the icon in a circle, title and subtitle, the status at the end. While the
// module cannot be reached it says so (a crossed-out cloud, a badge, a tinted border) and only module
// items keep their tap. It follows the module's reachability through the hub by itself.
class _DashboardItemTile : public QWidget {
    Q_OBJECT
public:
    _DashboardItemTile(_ResolvedDashboardItem item, std::function<void(const DashboardItemRef&)> onMenu, QWidget* parent = nullptr);
    // New data; nothing is redrawn when it equals what the tile was given.
    void setItem(const _ResolvedDashboardItem& item);
    // The item as shown now (with its live reachability).
    const _ResolvedDashboardItem& shown() const { return shown_; }
    QString statusText() const;
    bool showsUnreachableBadge() const;
    int redraws() const { return redraws_; }

    void tap();
    void longPress();
    // The command of the item's tap (a switch, a scene or a schedule run) is on its way, from this
    // tile or any other.
    bool isBusy() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();
    void showBusy();

    _ResolvedDashboardItem item_;
    _ResolvedDashboardItem shown_;
    std::function<void(const DashboardItemRef&)> onMenu_;
    IoStateUnknown* veil_;
    AppCard* card_;
    class ItemAvatar* avatar_;
    ElidedLabel* title_;
    ElidedLabel* subtitle_;
    ElidedLabel* status_;
    QWidget* badge_;
    QWidget* busy_;
    int redraws_ = 0;
};

// A small rounded chip in the error container colour: a crossed-out cloud and "Unreachable".
class _UnreachableBadge : public QWidget {
    Q_OBJECT
public:
    explicit _UnreachableBadge(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ElidedLabel* text_;
};

class _AlertTile : public QWidget {
    Q_OBJECT
public:
    explicit _AlertTile(const _DashboardAlert& alert, QWidget* parent = nullptr);
    const _DashboardAlert& alert() const { return alert_; }
    // Another alert, or the same worded or coloured anew, in the same tile.
    void setAlert(const _DashboardAlert& alert);

private:
    _DashboardAlert alert_;
    QLabel* symbol_;
    ElidedLabel* title_;
    QLabel* message_;
    AppCard* card_;
};

// The alerts of the modules, collected again whenever a module's link or the cloud socket changes;
// nothing takes space while there is no alert.
class _ReactiveDashboardAlerts : public QWidget {
    Q_OBJECT
public:
    explicit _ReactiveDashboardAlerts(QWidget* parent = nullptr);
    // New modules; `sameModules` when they are the modules of the last call, in the same order, with
    // new data. The alerts are collected at once; the hub is asked to follow the links of new modules
    // a slice of time per turn.
    void setModules(const QList<ModuleVM>& modules, bool sameModules = false);
    // Modules whose links the hub is still to be asked to follow.
    bool followPending() const { return followAt_ < modules_.size(); }
    const QList<_DashboardAlert>& alerts() const { return alerts_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Collects the alerts and draws them when they changed, or always when `redraw` (their texts and
    // colours are worded and coloured when drawn: a change of language or theme).
    void recollect(bool redraw = false);
    // Asks the hub to follow the links of the modules from followAt_ on, for a slice of time; the rest
    // on the next turns.
    void followSome();

    QList<ModuleVM> modules_;
    QSet<QString> mids_;       // normalised, for the hub's per-module signal
    QSet<QString> nextMids_;   // those of modules_ up to followAt_
    qsizetype followAt_ = 0;
    bool followScheduled_ = false;
    QList<_DashboardAlert> alerts_;
    QVBoxLayout* list_;
    bool first_ = true;
};
