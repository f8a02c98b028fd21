/*
 * Builds the dashboard's widgets: section headings, hint cards, a grid of tiles, the item tile and
 * the list of alerts. The grid keeps a recipe for each key and creates a tile once its row comes
 * near the visible part of the scroll area; far tiles are deleted again and their height is
 * remembered. All grids share one time slice per turn of the event loop, so building many tiles is
 * spread over several turns. Item tiles and alerts take plain values from DashboardItems and
 * listen to the hub, so a change of connectivity redraws them without new data from outside.
 */
#include "views/dashboard/dashboard_parts.h"
#include "platform/memory_trim.h"
#include "platform/page_guard.h"

#include "platform/registry.h"
#include "services/commands_in_flight.h"
#include "services/ws/ws_hub.h"
#include "views/home/components/device_card.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/io_state_unknown.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace detail_dashboard_parts {

// Runs an action in place of the context menu of the widget it is installed on. It is made a child
// of that widget, so it lives exactly as long as it is needed.
class ContextMenuFilter : public QObject {
public:
    ContextMenuFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        // Qt offers a context-menu event to the parent widgets until a handler both accepts it and
        // returns true. Without either one an enclosing widget would react as well.
        event->accept();
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

// The time the grids spend building tiles in one turn of the event loop, together: a dashboard shown
// with its sections at once (each with a screen of cards in its band until the page is laid out)
// would otherwise build them all in one stretch. Once it is spent, each grid builds one tile more in
// that turn at the most (so a grid shown then still shows something) and the rest on the next turns.
constexpr qint64 kBuildSliceMs = _ResponsiveGrid::kBuildSliceMs;

// The state shared by all grids for one turn of the event loop. A grid compares `turn` with the
// turn of its own last build to learn whether it has already had its one guaranteed tile.
struct BuildSlice {
    QElapsedTimer clock;
    // Set from the first use in a turn until the zero timer fires; while it is set, further uses
    // get the same clock and the same turn number.
    bool open = false;
    bool spent = false;  // other work took this turn: no grid builds in it
    quint64 turn = 0;
};

// The slice of this turn, opened by its first use.
BuildSlice& buildSlice() {
    static BuildSlice slice;
    if (!slice.open) {
        slice.open = true;
        slice.spent = false;
        ++slice.turn;
        slice.clock.start();
        // Closes the slice once control is back in the event loop. `open` is still true when this
        // runs, so the call inside returns the current slice and does not start another.
        QTimer::singleShot(0, qApp, [] { buildSlice().open = false; });
    }
    return slice;
}

}  // namespace detail_dashboard_parts

// The colour is fixed when the pixmap is made; a symbol that must follow the theme needs the
// overload with a role. Mouse events pass through, so a tap on the symbol reaches the card beneath
// it.
QLabel* DashboardUi::symbol(const QString& name, const QColor& colour, int size) {
    auto* label = new QLabel;
    label->setFixedSize(size, size);
    label->setPixmap(AppIcons::pixmap(name, colour, size, label->devicePixelRatioF()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* DashboardUi::symbol(const QString& name, ColorRole role, int size) {
    QLabel* label = symbol(name, AppTheme::current()[role], size);
    // The label is the context of the connection, which therefore ends with it. The role is looked
    // up again at each change, because a captured colour would stay that of the old theme.
    QObject::connect(&AppTheme::notifier(), &AppTheme::changed, label, [label, name, role, size] {
        label->setPixmap(AppIcons::pixmap(name, AppTheme::current()[role], size, label->devicePixelRatioF()));
    });
    return label;
}

// The filter belongs to the target and needs no clean-up by the caller. After a second call the
// newer action alone runs, since Qt asks the latest filter first and that one consumes the event.
void DashboardUi::onContextMenu(QWidget* target, std::function<void()> action) {
    target->setContextMenuPolicy(Qt::DefaultContextMenu);
    target->installEventFilter(new detail_dashboard_parts::ContextMenuFilter(target, std::move(action)));
}

// Calls `changed` when the links of this module change or when the hub's status changes, until
// `context` is destroyed. Without a registered hub nothing is connected and `changed` is never
// called.
void DashboardUi::followReachability(QObject* context, const QString& mid, std::function<void()> changed) {
    WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return;
    // The signal's id is compared exactly below, so the id is brought to the hub's form once,
    // here.
    const QString normalised = WsHub::_normalizeMid(mid);
    hub->localConnectivityRevisionFor(normalised);  // the hub publishes changes of a module once asked about it
    QObject::connect(hub, &WsHub::moduleConnectivityRevisionChanged, context, [normalised, changed](const QString& which, qint64) {
        if (which == normalised) changed();
    });
    // The status signal names no module, so it counts as a change for whichever module is
    // followed.
    QObject::connect(hub, &WsHub::statusChanged, context, [changed](WSReconnectStatus) { changed(); });
}

// ---- _DashboardSection ----

_DashboardSection::_DashboardSection(const QString& title, const QString& icon, QWidget* body, QWidget* action, QWidget* parent)
    : QWidget(parent), body_(body) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(8);
    titleRow_->addWidget(DashboardUi::symbol(icon, ColorRole::primary, 22));
    title_ = new ElidedLabel(title, 17, QFont::Bold);
    title_->setObjectName(QStringLiteral("dashboardSectionTitle"));
    // The stretch gives the title all the spare width, which keeps an action widget at the end
    // edge of the row.
    titleRow_->addWidget(title_, 1);
    column->addLayout(titleRow_);
    column->addWidget(body_);
    setAction(action);
}

void _DashboardSection::setTitle(const QString& title) { title_->setText(title); }

// Takes over the new action and deletes the old one at once, so it must not be called from a
// handler of the old action. Null just removes the action.
void _DashboardSection::setAction(QWidget* action) {
    // Given the same widget again, the delete below would destroy the very widget that is then
    // added.
    if (action_ == action) return;
    delete action_;
    action_ = action;
    if (action_) titleRow_->addWidget(action_);
}

// ---- _EmptyHintCard ----

_EmptyHintCard::_EmptyHintCard(const QString& icon, const QString& title, const QString& message, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), title_(title) {
    setObjectName(QStringLiteral("dashboardEmptyHint"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(DashboardUi::symbol(icon, ColorRole::onSurfaceVariant, 26));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    titleLabel_ = new ElidedLabel(title, 15, QFont::Bold);
    titleLabel_->setObjectName(QStringLiteral("dashboardEmptyHintTitle"));
    texts->addWidget(titleLabel_);
    messageLabel_ = new QLabel(message);
    messageLabel_->setTextFormat(Qt::PlainText);
    messageLabel_->setWordWrap(true);
    // Run once now and again after each theme change. The label is both captured and used as the
    // connection's context, so the function cannot outlive it.
    const auto paint = [label = messageLabel_] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, AppTheme::current()[ColorRole::onSurfaceVariant]);
        label->setPalette(palette);
    };
    paint();
    connect(&AppTheme::notifier(), &AppTheme::changed, messageLabel_, paint);
    texts->addWidget(messageLabel_);
    row->addLayout(texts, 1);
    // The plus sign shows that the card can be tapped. The test has to stand before the next
    // statement, which moves `onTap` away.
    if (onTap) row->addWidget(DashboardUi::symbol(QStringLiteral("add"), ColorRole::primary, 22));
    card_ = new AppCard(content, {.onTap = std::move(onTap)}, {16, 14, 16, 14});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
}

// Changes the wording in place; the symbol and the tap action stay as they were constructed.
void _EmptyHintCard::setTexts(const QString& title, const QString& message) {
    title_ = title;
    titleLabel_->setText(title);
    messageLabel_->setText(message);
}

// ---- _ResponsiveGrid ----

_ResponsiveGrid::Layout _ResponsiveGrid::layoutFor(double width, double minTileWidth) {
    // The gaps are not counted when the columns are chosen, so a tile can end up a little narrower
    // than the minimum: 320 wide with a minimum of 160 gives 2 columns of (320 - 8) / 2 = 156. A
    // width below the minimum still gives one column, and a very wide one at most four.
    const int columns = std::clamp(int(std::floor(width / minTileWidth)), 1, 4);
    // The 8 is the gap between columns. place() steps by gap_, so the two must agree for a row to
    // end exactly at the grid's width.
    return {columns, (width - (columns - 1) * 8.0) / columns};
}

_ResponsiveGrid::_ResponsiveGrid(double minTileWidth, QWidget* parent) : QWidget(parent), minTileWidth_(minTileWidth) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes the parent's layout ask heightForWidth(), since the number of rows depends on the
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// While a rule is set, this value feeds the size hint alone, because the rule then decides columns
// and tile width instead of layoutFor().
void _ResponsiveGrid::setMinTileWidth(double minTileWidth) {
    if (minTileWidth == minTileWidth_) return;
    minTileWidth_ = minTileWidth;
    updateGeometry();
    place(width(), true);
}

// The gap is passed together with the rule because place() adds it to the tile width the rule
// returns; a rule that reckons with another gap would overlap its tiles or overrun the width.
void _ResponsiveGrid::setRule(std::function<Layout(double width)> rule, int gap) {
    rule_ = std::move(rule);
    gap_ = gap;
    updateGeometry();
    place(width(), true);
}

void _ResponsiveGrid::setWrapOrColumn(bool wideLayout, double tileWidth) {
    const std::pair<bool, double> wrap{wideLayout, tileWidth};
    // An unchanged choice ends here and spares a new layout of the whole grid.
    if (wrap_ == wrap) return;
    wrap_ = wrap;
    setRule(
        [wideLayout, tileWidth](double width) -> Layout {
            // A narrow layout, or a tile width of zero or less that could not be divided by,
            // becomes one column of full width.
            if (!wideLayout || tileWidth <= 0) return {1, width};
            // n tiles have n - 1 gaps, so one gap is added to the width as well as to each tile.
            // Width 600 with tiles of 180 gives 612 / 192 = 3.19, thus 3 columns, which take 3 *
            // 180 + 2 * 12 = 564.
            return {std::max(1, int(std::floor((width + 12) / (tileWidth + 12)))), tileWidth};
        },
        12);
}

// Replaces the grid's content while keeping the built tiles whose keys remain. `fresh` names the
// keys whose data changed; null means that all may have changed. New keys get no tile here:
// buildVisible() at the end creates those in view.
void _ResponsiveGrid::setParts(const QList<HomeBodyPart>& parts, const QSet<QString>* fresh) {
    QStringList order;
    QHash<QString, HomeBodyPart> kept;
    for (const HomeBodyPart& part : parts) {
        // Of parts with the same key the first one wins; a second tile under one key could not be
        // tracked in tiles_.
        if (kept.contains(part.key)) continue;
        order.append(part.key);
        kept.insert(part.key, part);
        QWidget* tile = tiles_.value(part.key);
        if (!tile) continue;  // built with the new data when it comes into view
        // The tile stays untouched, but the new part is already kept above and will serve if the
        // tile is released and built again later.
        if (fresh && !fresh->contains(part.key)) continue;
        if (part.update) {
            part.update(tile);
        } else {
            // A part without an update function cannot refresh its tile, so the tile goes and is
            // built anew when in view. Its remembered height stays and holds its place until then.
            tiles_.remove(part.key);
            delete tile;
        }
    }
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        // erase() returns the entry after the removed one, so this branch must not advance the
        // iterator itself.
        it = tiles_.erase(it);
    }
    heights_.removeIf([&kept](const auto& entry) { return !kept.contains(entry.key()); });
    // Has to happen before buildVisible(), which takes the recipes from here.
    parts_ = std::move(kept);
    // New data under the same keys in the same order moves nothing here. A tile whose height
    // changes through it reports that by a layout request, handled in eventFilter().
    const bool reordered = order != order_;
    order_ = order;
    if (reordered) {
        updateGeometry();
        place(width(), true);
    }
    buildVisible();
}

// The built tiles in display order; keys whose tile does not exist at the moment are skipped.
QList<QWidget*> _ResponsiveGrid::tiles() const {
    QList<QWidget*> list;
    for (const QString& key : order_)
        if (QWidget* tile = tiles_.value(key)) list.append(tile);
    return list;
}

// A grid without a width yet is reckoned with the window's width, so the first estimate of its
// rows is not made for a single column of nothing.
double _ResponsiveGrid::effectiveWidth(int w) const {
    if (w > 0) return w;
    return window() ? window()->width() : 0;
}

// A tile that does not exist counts with its last height, or with the estimate if it never had
// one. A built tile is asked, and its own limits prevail: an item tile, fixed at 72, gives 72
// whatever its content wants.
int _ResponsiveGrid::heightOf(const QString& key, int tileWidth) const {
    const QWidget* tile = tiles_.value(key);
    if (!tile) return heights_.value(key, estimate_);
    const int wanted = tile->hasHeightForWidth() ? tile->heightForWidth(tileWidth) : tile->sizeHint().height();
    return std::clamp(wanted, tile->minimumHeight(), tile->maximumHeight());
}

// Walks the rows and returns the total height for width `w`; with `apply` it also moves the built
// tiles. Measuring and moving share this code so that the height reported to the layout fits the
// rows as placed. Five tiles of 72 in 2 columns with a gap of 8 make 3 rows: 3 * 80 - 8 = 232.
int _ResponsiveGrid::place(int w, bool apply) const {
    if (order_.isEmpty()) return 0;
    const double width = effectiveWidth(w);
    const Layout layout = rule_ ? rule_(width) : layoutFor(width, minTileWidth_);
    const int tileWidth = std::max(1, int(std::floor(layout.tileWidth)));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (qsizetype start = 0; start < order_.size(); start += layout.columns) {
        int rowHeight = 0;
        const qsizetype end = std::min(order_.size(), start + layout.columns);
        for (qsizetype i = start; i < end; ++i) rowHeight = std::max(rowHeight, heightOf(order_[i], tileWidth));
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                QWidget* tile = tiles_.value(order_[i]);
                if (!tile) continue;
                // Taken from the unrounded tile width so that rounding does not add up along the
                // row. Width 500 in 3 columns gives tiles of 161.33: the third starts at 2 *
                // 169.33, rounded to 339, and with its 161 pixels ends at 500.
                const double x = (i - start) * (layout.tileWidth + gap_);
                // Right to left the row is mirrored: the first tile, with x = 0, ends at the
                // grid's right edge.
                const int left = rtl ? int(std::round(width - x - tileWidth)) : int(std::round(x));
                tile->setGeometry(left, y, tileWidth, rowHeight);
                // Remembered so that the row keeps its height after the tile is released.
                heights_.insert(order_[i], rowHeight);
            }
        }
        y += rowHeight + gap_;
    }
    // Each row added a gap below itself; the last one has none.
    return y - gap_;
}

int _ResponsiveGrid::heightForWidth(int w) const { return place(w, false); }

QSize _ResponsiveGrid::sizeHint() const {
    const int w = width() > 0 ? width() : int(effectiveWidth(0));
    return {int(minTileWidth_), place(w, false)};
}

// Creates the tile of a key and makes the grid its owner; an unknown key does nothing. The tile
// gets no geometry here, so the caller has to run place() afterwards.
void _ResponsiveGrid::build(const QString& key) {
    const auto part = parts_.constFind(key);
    if (part == parts_.cend()) return;
    QWidget* tile = part->build();
    tile->setParent(this);
    tile->installEventFilter(this);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    tile->show();
    tiles_.insert(key, tile);
}

// Deletes the tile of a key and returns how many widgets went with it, the tile itself included.
// Zero means that nothing was deleted.
qsizetype _ResponsiveGrid::release(const QString& key) {
    QWidget* tile = tiles_.value(key);
    if (!tile) return 0;
    const QWidget* focus = QApplication::focusWidget();
    // A tile that holds the keyboard focus stays, however far away it is; deleting it would take
    // the focus from the user.
    if (focus && (focus == tile || tile->isAncestorOf(focus))) return 0;
    // Keeps the rows below in place while the tile is gone.
    heights_.insert(key, tile->height());
    tiles_.remove(key);
    const qsizetype widgets = tile->findChildren<QWidget*>().size() + 1;
    delete tile;
    return widgets;
}

// Returns the stretch of the grid, in its own coordinates, for which tiles are wanted: the
// viewport plus a margin above and below. None means that the grid is not inside a scroll area's
// content, and the caller then treats every row as in view.
std::optional<_ResponsiveGrid::Band> _ResponsiveGrid::visibleBand() {
    if (!scroll_) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            auto* scroll = qobject_cast<QScrollArea*>(w);
            if (!scroll) continue;
            scroll_ = scroll;
            viewport_ = scroll->viewport();
            // The viewport's size and the scroll position both decide what is visible. They are
            // hooked up here, once, when the scroll area is found.
            scroll->viewport()->installEventFilter(this);
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &_ResponsiveGrid::buildVisible);
            break;
        }
    }
    QWidget* content = scroll_ ? scroll_->widget() : nullptr;
    if (!content || !content->isAncestorOf(this)) return std::nullopt;
    if (content_ != content) {
        content_ = content;
        content->installEventFilter(this);  // the content grows or shrinks: what lies below moved
    }
    // With the content scrolled by 500 and the grid starting 300 below the content's top, the
    // viewport begins at 200 in the grid. A negative result means that the grid starts below the
    // viewport's top.
    const int scrolled = scroll_->verticalScrollBar()->value() - mapTo(content, QPoint(0, 0)).y();
    return Band{scrolled - LazyRows::kCacheExtent, scrolled + scroll_->viewport()->height() + LazyRows::kCacheExtent};
}

void _ResponsiveGrid::buildVisible() {
    // A hidden grid builds nothing: its place is not known until it is shown.
    if (building_ || !isVisible() || order_.isEmpty()) return;
    // Building, updating the geometry and placing can send events that lead back here through
    // event(), resizeEvent() or eventFilter(). The flag makes such a nested call return instead of
    // changing tiles_ in the middle of this pass.
    building_ = true;
    const std::optional<Band> band = visibleBand();
    const double width = effectiveWidth(this->width());
    const Layout layout = rule_ ? rule_(width) : layoutFor(width, minTileWidth_);
    const int tileWidth = std::max(1, int(std::floor(layout.tileWidth)));
    bool changed = false;
    bool deferred = false;
    qsizetype released = 0;
    int y = 0;
    for (qsizetype start = 0; start < order_.size(); start += layout.columns) {
        const qsizetype end = std::min(order_.size(), start + layout.columns);
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) rowHeight = std::max(rowHeight, heightOf(order_[i], tileWidth));
        const bool inView = !band || (y + rowHeight >= band->top && y <= band->bottom);
        // The limit for releasing lies further out than the one for building. Tiles between the
        // two are left as they are, so small scrolls back and forth do not delete and rebuild the
        // same row.
        const bool farOut = band && (y + rowHeight < band->top - LazyRows::kReleaseExtent || y > band->bottom + LazyRows::kReleaseExtent);
        for (qsizetype i = start; i < end; ++i) {
            const bool built = tiles_.contains(order_[i]);
            if (inView && !built) {
                const detail_dashboard_parts::BuildSlice& slice = detail_dashboard_parts::buildSlice();
                // Once one tile is put off, the rest of this pass is too. Time that has run out
                // stops a grid only after it has built a tile in this turn; a turn marked as spent
                // stops it even without one.
                if (deferred || slice.spent || (slice.clock.elapsed() >= detail_dashboard_parts::kBuildSliceMs && builtTurn_ == slice.turn)) {
                    deferred = true;
                    continue;
                }
                build(order_[i]);
                builtTurn_ = slice.turn;
                changed = true;
            } else if (farOut && built) {
                const qsizetype went = release(order_[i]);
                released += went;
                changed = went > 0 || changed;
            }
        }
        // The row's place from the heights as they are now: a tile just built may differ from its estimate.
        for (qsizetype i = start; i < end; ++i) rowHeight = std::max(rowHeight, heightOf(order_[i], tileWidth));
        y += rowHeight + gap_;
    }
    // The parent learns the new height first, then the tiles are placed, still under the guard
    // flag. Tiles just built get their first geometry here.
    if (changed) {
        updateGeometry();
        place(this->width(), true);
    }
    building_ = false;
    // The slice is spent: the rest after the events waiting now (a layout that places the grid first).
    if (deferred) scheduleBuild();
    // As the kit's lazy rows do: the heap the far tiles held goes back to the system, not only to the
    // C library (a scroll through 200 modules kept several MiB).
    trimFreedMemorySoon(released);
}

// Claims the current turn for other work. Grids that would build in it put their tiles off and
// schedule another pass.
void _ResponsiveGrid::spendTurn() { detail_dashboard_parts::buildSlice().spent = true; }

// Requests made before the timer fires are joined into one pass.
void _ResponsiveGrid::scheduleBuild() {
    if (buildScheduled_) return;
    buildScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, because buildVisible() may put tiles off again and then needs
        // to schedule the next turn.
        buildScheduled_ = false;
        buildVisible();
    });
}

void _ResponsiveGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(width(), true);
    buildVisible();
}

bool _ResponsiveGrid::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutDirectionChange:
        place(width(), true);
        break;
    case QEvent::Move:
        // The grid's place in the content changed, and with it the rows in view, although its size
        // may be the same.
        buildVisible();
        break;
    case QEvent::Show:
        scheduleBuild();  // shown before its first layout, its place is not yet known
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool _ResponsiveGrid::eventFilter(QObject* watched, QEvent* event) {
    // The viewport and the content are watched for their size alone and must be sorted out before
    // the code below, which takes the watched object for a tile.
    if (watched == viewport_ || watched == content_) {
        if (event->type() == QEvent::Resize) buildVisible();
        return QWidget::eventFilter(watched, event);
    }
    // A tile whose content may have changed its height: the rows move. A tile of fixed height (the
    // item tiles) never moves them, so new data in one tile lays out nothing else.
    auto* tile = static_cast<QWidget*>(watched);
    // The key lookup gives an empty string for a widget that is not in tiles_. That holds in
    // build() between installing the filter and inserting the tile, so requests from that moment
    // are ignored.
    if (event->type() == QEvent::LayoutRequest && tile->minimumHeight() != tile->maximumHeight() && !tiles_.key(tile).isEmpty()) {
        updateGeometry();
        place(width(), true);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- _DashboardItemTile ----

class ItemAvatar : public QWidget {
public:
    ItemAvatar() { setFixedSize(42, 42); }
    void set(const QString& icon, bool highlighted, bool unreachable) {
        icon_ = icon;
        highlighted_ = highlighted;
        unreachable_ = unreachable;
        update();
    }

protected:
    // Colours are read at painting time, so a repaint is enough after a theme change. An
    // unreachable item replaces its symbol and takes the error colour even when it is highlighted.
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = AppTheme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // One pixel is left free around the circle for its smoothed edge. Its centre is at 21,
        // which is also the middle of the 22-pixel symbol drawn at 10.
        const QRectF circle(1, 1, 40, 40);
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlighted_ ? s[ColorRole::primaryContainer] : s[ColorRole::surfaceContainerHighest]);
        painter.drawEllipse(circle);
        const QColor colour = unreachable_ ? s[ColorRole::error] : highlighted_ ? s[ColorRole::onPrimaryContainer] : s[ColorRole::onSurfaceVariant];
        const QString name = unreachable_ ? QStringLiteral("cloud_off") : icon_;
        painter.drawPixmap(QRectF(10, 10, 22, 22).toRect(), AppIcons::pixmap(name, colour, 22, devicePixelRatioF()));
        if (unreachable_) {
            // The "!" marker on the upper end corner.
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const QRectF marker(rtl ? 0 : 28, 0, 14, 14);
            painter.setBrush(s[ColorRole::error]);
            painter.drawEllipse(marker);
            painter.setPen(s[ColorRole::onError]);
            QFont font = painter.font();
            font.setPixelSize(10);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(marker, Qt::AlignCenter, QStringLiteral("!"));
        }
    }

private:
    QString icon_;
    bool highlighted_ = false;
    bool unreachable_ = false;
};

_UnreachableBadge::_UnreachableBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardUnreachableBadge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 1, 6, 1);
    row->setSpacing(3);
    row->addWidget(DashboardUi::symbol(QStringLiteral("cloud_off"), ColorRole::onErrorContainer, 11));
    text_ = new ElidedLabel(tr("Unreachable"), 10, QFont::Bold, ColorRole::onErrorContainer);
    row->addWidget(text_);
    // The symbol recolours itself; the chip behind it is painted by this widget and needs its own
    // repaint.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
}

void _UnreachableBadge::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) text_->setText(tr("Unreachable"));
    QWidget::changeEvent(event);
}

// The chip is painted: a style sheet of its own would restyle every tile's badge one by one.
void _UnreachableBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::current()[ColorRole::errorContainer]);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

_DashboardItemTile::_DashboardItemTile(_ResolvedDashboardItem item, std::function<void(const DashboardItemRef&)> onMenu, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), onMenu_(std::move(onMenu)) {
    // With equal minimum and maximum height the grid ignores this tile's layout requests, so new
    // texts in it never move the other tiles.
    setFixedHeight(72);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    avatar_ = new ItemAvatar;
    row->addWidget(avatar_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = new ElidedLabel(QString(), 14, QFont::Bold);
    title_->setObjectName(QStringLiteral("dashboardTileTitle"));
    subtitle_ = new ElidedLabel(QString(), 12, QFont::Normal, ColorRole::onSurfaceVariant);
    subtitle_->setObjectName(QStringLiteral("dashboardTileSubtitle"));
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    auto* end = new QVBoxLayout;
    end->setSpacing(2);
    status_ = new ElidedLabel(QString(), 13, QFont::Bold);
    status_->setObjectName(QStringLiteral("dashboardTileStatus"));
    status_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    status_->setMaximumWidth(110);  // the title keeps most of a narrow tile
    end->addWidget(status_, 0, Qt::AlignTrailing);
    badge_ = new _UnreachableBadge;
    end->addWidget(badge_, 0, Qt::AlignTrailing);
    row->addLayout(end);
    busy_ = new _PendingIndicator;
    busy_->setObjectName(QStringLiteral("dashboardTileBusy"));
    busy_->hide();
    row->addWidget(busy_);
    card_ = new AppCard(content, {.onTap = [this] { tap(); }, .onLongPress = [this] { longPress(); }}, {12, 8, 12, 8});
    veil_ = new IoStateUnknown(false, card_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(veil_);
    const PageGuard self(this);
    DashboardUi::followReachability(this, item_.module.mid, [self] {
        if (self) self->apply();
    });
    // A command that starts or ends touches the busy mark alone; the rest of the tile need not be
    // worked out again.
    connect(&CommandsInFlight::I(), &CommandsInFlight::changed, this, [this] { showBusy(); });
    // A theme switch colours the same tile again.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { apply(); });
    // Comes last, because it writes to all the child widgets created above and fills shown_, which
    // tap() and isBusy() read.
    apply();
}

void _DashboardItemTile::changeEvent(QEvent* event) {
    // The item's own texts come anew with the dashboard's next data; the tile's own ("Unreachable",
    // its tip) are worded here.
    if (event->type() == QEvent::LanguageChange) apply();
    QWidget::changeEvent(event);
}

// Finds the kind of command a tap would send and asks whether one for the same module and id is
// under way. Items that open a module, or do nothing, have no such kind and are never busy.
bool _DashboardItemTile::isBusy() const {
    const auto kind = [this]() -> std::optional<CommandsInFlight::Kind> {
        switch (shown_.tap) {
        case DashboardTap::switchOutput: return CommandsInFlight::Kind::output;
        case DashboardTap::runScene: return CommandsInFlight::Kind::scene;
        case DashboardTap::runSchedule: return CommandsInFlight::Kind::schedule;
        default: return std::nullopt;
        }
    }();
    return kind && CommandsInFlight::busy({shown_.module.mid, *kind, shown_.tapId});
}

void _DashboardItemTile::showBusy() {
    const bool busy = isBusy();
    // isVisibleTo() tells the mark's own setting even while the tile is hidden. With isVisible() a
    // command that ended on a hidden tile would look already handled, and the mark would still
    // show when the tile came back.
    if (busy_->isVisibleTo(this) != busy) busy_->setVisible(busy);
}

void _DashboardItemTile::setItem(const _ResolvedDashboardItem& item) {
    if (item == item_) return;
    item_ = item;
    apply();
}

// Redraws the whole tile from item_, which stays as it was given; what is displayed goes into
// shown_. It may run as often as needed, since each state sets or clears the fill, border, tooltip
// and badge left by the previous one.
void _DashboardItemTile::apply() {
    ++redraws_;
    // With a hub the links are asked anew, because item_ may be older than the last change.
    // Without one the flag that came with the item is used.
    const bool reachable = Registry::isRegistered<WsHub>() ? DashboardItems::_isReachable(item_.module) : item_.reachable;
    shown_ = item_.copyWithReachable(reachable);
    const bool unreachable = !shown_.reachable;
    const bool highlighted = shown_.active && shown_.reachable;
    const ColorScheme& s = AppTheme::current();
    avatar_->set(shown_.icon, highlighted, unreachable);
    title_->setText(shown_.title);
    subtitle_->setText(shown_.subtitle);
    subtitle_->setColour(unreachable ? ColorRole::error : ColorRole::onSurfaceVariant);
    status_->setText(statusText());
    status_->setColour(unreachable ? ColorRole::error : highlighted ? ColorRole::primary : ColorRole::onSurface);
    badge_->setVisible(unreachable);
    if (unreachable) {
        QColor fill = AppSurfaces::card(s);
        const QColor tint = s[ColorRole::error];
        // Mixes 4 % of the error colour into the card's colour, channel by channel: a card channel
        // of 0.50 and a tint channel of 1.00 give 0.48 + 0.04 = 0.52.
        fill = QColor::fromRgbF(fill.redF() * 0.96 + tint.redF() * 0.04, fill.greenF() * 0.96 + tint.greenF() * 0.04,
                                fill.blueF() * 0.96 + tint.blueF() * 0.04);
        card_->setFillColor(fill);
        card_->setBorder(QPen(withOpacity(s[ColorRole::error], 0.35), 1));
    } else if (highlighted) {
        QColor fill = AppSurfaces::card(s);
        const QColor tint = s[ColorRole::primary];
        fill = QColor::fromRgbF(fill.redF() * 0.94 + tint.redF() * 0.06, fill.greenF() * 0.94 + tint.greenF() * 0.06,
                                fill.blueF() * 0.94 + tint.blueF() * 0.06);
        card_->setFillColor(fill);
        card_->setBorder(std::nullopt);
    } else {
        card_->setFillColor(std::nullopt);
        card_->setBorder(std::nullopt);
    }
    if (unreachable) {
        // A missing or empty name falls back to the module id, so the tip always says which module
        // is meant.
        const QString name = item_.module.name && !item_.module.name->isEmpty() ? *item_.module.name : item_.module.mid;
        card_->setToolTip(tr("%1 is unreachable").arg(name).toHtmlEscaped());
    } else {
        card_->setToolTip({});
    }
    // An unreachable item already has its own look, so the veil for an unknown state is kept for
    // modules that can be reached.
    veil_->setUnknown(shown_.stateUnknown && shown_.reachable);
    showBusy();
    card_->update();
}

// A module item keeps its own status text, which copyWithReachable() has already fitted to the
// reachability; for other items the last known state gives way to the notice.
QString _DashboardItemTile::statusText() const {
    if (shown_.reachable || shown_.ref.type == QLatin1String("module")) return shown_.status;
    return tr("Unreachable");
}

bool _DashboardItemTile::showsUnreachableBadge() const { return !shown_.reachable; }

void _DashboardItemTile::tap() {
    // Being busy blocks the tap, so a second one does not send the same command while the first is
    // under way.
    if (shown_.tap == DashboardTap::none || isBusy()) return;
    // A module can still be opened when it is unreachable; outputs, scenes and schedules would
    // need the link.
    if (!shown_.reachable && shown_.ref.type != QLatin1String("module")) return;
    DashboardItems::runTap(shown_);
}

void _DashboardItemTile::longPress() {
    if (onMenu_) onMenu_(shown_.ref);
}

// ---- alerts ----

_AlertTile::_AlertTile(const _DashboardAlert& alert, QWidget* parent) : QWidget(parent), alert_(alert) {
    setObjectName(QStringLiteral("dashboardAlert"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    symbol_ = new QLabel;
    symbol_->setFixedSize(24, 24);
    symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new ElidedLabel(QString(), 14, QFont::Bold);
    title_->setObjectName(QStringLiteral("dashboardAlertTitle"));
    texts->addWidget(title_);
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("dashboardAlertMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    // Limits the message to two lines: a line spacing of 16 gives 16 * 2 + 2 = 34 pixels. The
    // height is taken from the font at construction.
    message_->setMaximumHeight(message_->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(message_);
    row->addLayout(texts, 1);
    card_ = new AppCard(content, {}, {14, 12, 14, 12});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    setAlert(alert);
}

// Draws without comparing with the previous alert, because after a theme change the same alert has
// to be coloured again.
void _AlertTile::setAlert(const _DashboardAlert& alert) {
    alert_ = alert;
    const ColorScheme& s = AppTheme::current();
    const bool critical = alert.severity == _DashboardAlertSeverity::critical;
    const ColorRole fill = critical ? ColorRole::errorContainer : ColorRole::tertiaryContainer;
    const ColorRole ink = critical ? ColorRole::onErrorContainer : ColorRole::onTertiaryContainer;
    symbol_->setPixmap(AppIcons::pixmap(alert.icon, s[ink], 24, symbol_->devicePixelRatioF()));
    title_->setText(alert.title);
    title_->setColour(ink);
    message_->setText(alert.message);
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, s[ink]);
    message_->setPalette(palette);
    card_->setFillColor(s[fill]);
}

_ReactiveDashboardAlerts::_ReactiveDashboardAlerts(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardAlerts"));
    auto* body = new QWidget;
    list_ = new QVBoxLayout(body);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(8);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new _DashboardSection(tr("Important alerts"), QStringLiteral("notification_important"), body));
    if (WsHub* hub = Registry::tryFind<WsHub>()) {
        connect(hub, &WsHub::moduleConnectivityRevisionChanged, this, [this](const QString& mid, qint64) {
            // Changes of modules outside the followed set cannot alter these alerts and are
            // skipped.
            if (mids_.contains(mid)) recollect();
        });
        connect(hub, &WsHub::statusChanged, this, [this](WSReconnectStatus) { recollect(); });
    }
    // The alerts themselves are equal after a theme change, so the redraw has to be forced.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { recollect(true); });
    hide();
}

void _ReactiveDashboardAlerts::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        if (auto* section = findChild<_DashboardSection*>()) section->setTitle(tr("Important alerts"));
        recollect(true);
    }
    QWidget::changeEvent(event);
}

// `sameModules` promises the same modules in the same order as before; only their data may differ.
// Following then goes on where it was, as followAt_ is an index into the list; otherwise it starts
// again from the first module.
void _ReactiveDashboardAlerts::setModules(const QList<ModuleVM>& modules, bool sameModules) {
    modules_ = modules;
    if (!sameModules) {
        nextMids_.clear();
        followAt_ = 0;
        followSome();
    }
    recollect();
}

// Asks the hub about each module not yet followed, in slices of about 10 ms, and continues on
// later turns from followAt_. New ids join mids_ at once, while nextMids_ gathers exactly the ids
// of the current list.
void _ReactiveDashboardAlerts::followSome() {
    // A slice as the grids take for their tiles: thousands of modules each ask the hub for a snapshot
    // of their links.
    constexpr qint64 kSliceMs = 10;
    constexpr qsizetype kCheckEvery = 64;
    QElapsedTimer clock;
    clock.start();
    WsHub* hub = Registry::tryFind<WsHub>();
    while (followAt_ < modules_.size()) {
        const QString mid = WsHub::_normalizeMid(modules_.at(followAt_).mid);
        if (hub && !mids_.contains(mid)) hub->localConnectivityRevisionFor(mid);
        // Followed from now on, before the set is complete.
        mids_.insert(mid);
        nextMids_.insert(mid);
        ++followAt_;
        // The clock is read after every 64th module. The last condition avoids a turn with nothing
        // to do: with 128 modules the loop just ends at 128.
        if (followAt_ % kCheckEvery == 0 && clock.elapsed() >= kSliceMs && followAt_ < modules_.size()) {
            // If setModules() starts over while a turn is waiting, that turn carries on with the
            // new list and no second timer is set.
            if (!followScheduled_) {
                followScheduled_ = true;
                const PageGuard self(this);
                QTimer::singleShot(0, this, [self] {
                    if (!self) return;
                    self->followScheduled_ = false;
                    self->followSome();
                    // A link that changed meanwhile, of a module not yet followed, shows now.
                    if (!self->followPending()) self->recollect();
                });
            }
            return;
        }
    }
    // Ids that left the list are dropped here, at the end. Until then a change of such a module
    // merely causes one more comparison in recollect().
    mids_ = nextMids_;
}

// Works out the alerts anew and touches the widgets only if they differ, if this is the first
// time, or if `redraw` asks for it.
void _ReactiveDashboardAlerts::recollect(bool redraw) {
    QList<_DashboardAlert> alerts = DashboardItems::_collectAlerts(modules_);
    if (alerts == alerts_ && !first_ && !redraw) return;
    first_ = false;
    alerts_ = std::move(alerts);
    // As many alerts as tiles: each tile takes its alert (a new wording or colour after a change of
    // language or theme); otherwise the list is drawn anew.
    if (list_->count() == alerts_.size()) {
        // The cast relies on list_ holding nothing but _AlertTile widgets, which the branch below
        // is alone in adding.
        for (qsizetype i = 0; i < alerts_.size(); ++i) static_cast<_AlertTile*>(list_->itemAt(int(i))->widget())->setAlert(alerts_.at(i));
    } else {
        // takeAt() hands over the layout item but does not delete its widget, so both are deleted
        // here.
        while (QLayoutItem* item = list_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const _DashboardAlert& alert : std::as_const(alerts_)) list_->addWidget(new _AlertTile(alert));
    }
    // Without alerts the whole section disappears, its heading included.
    setVisible(!alerts_.isEmpty());
}
