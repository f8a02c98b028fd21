/*
 * Shows a bottom sheet for switching to another module and gives back the chosen module id with a
 * location scope, or nothing. The coroutine at the end hosts the sheet's state widget in a modal
 * frame and awaits the frame's result. Search text, scope and sort order live in the state widget;
 * a change to one of them rebuilds the list, and the header too where its buttons depend on it.
 * Actions that lead elsewhere are stored first, then the sheet closes, and the coroutine runs them
 * afterwards. The current module is left out of the list and has its own panel below it.
 */
#include "views/workspace/workspace_picker.h"

#include "dialogs/dialog_card.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/home/home_location_labels.h"
#include "wids/sheet_drag_handle.h"
#include "views/workspace/workspace_prefs.h"
#include "wids/app_button.h"
#include "wids/elided_label.h"
#include "wids/key_activation.h"
#include "wids/text_bounds.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>
#include <QPainter>
#include <QToolButton>

namespace detail_workspace_picker {

// The button is made without a parent; the header row it is added to takes ownership. The key
// becomes the object name.
QToolButton* iconButton(const QString& glyph, const QString& tooltip, const QString& key) {
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(glyph, AppTheme::current()[ColorRole::onSurfaceVariant], 22));
    button->setIconSize({22, 22});
    return button;
}

// A feature action: a tinted badge with the glyph, then the title in bold over the subtitle.
class ActionTile : public QWidget {
public:
    // Whether the tile is enabled is settled here once: the badge and text colours and the key
    // activation are not revised by a later setEnabled, which would change only the frame and what
    // run() allows.
    ActionTile(WorkspaceMenuItem item, bool enabled) : item_(std::move(item)) {
        setObjectName(QStringLiteral("workspace-action-") + item_.title);
        setMinimumHeight(60);
        setAccessibleName(item_.title);
        setEnabled(enabled);
        if (enabled) {
            setCursor(Qt::PointingHandCursor);
            enableKeyActivation(this, [this] { run(); }, 14);
        }
        // A tile that cannot run is drawn at 40 %: its frame, badge and texts each in faded colours. A
        // graphics effect on the tile would draw it through an offscreen picture at every frame of the
        // gauge or pulse that the sheet lies over.
        const double fade = enabled ? 1.0 : kFaded;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(10);
        auto* badge = new QLabel;
        badge->setFixedSize(38, 38);
        badge->setAlignment(Qt::AlignCenter);
        const QColor colour = item_.color.isValid() ? item_.color : AppTheme::current()[ColorRole::primary];
        badge->setPixmap(AppIcons::pixmap(item_.icon, faded(colour, fade), 22, badge->devicePixelRatioF()));
        // The badge background is the glyph's colour at 16 % opacity; on a disabled tile that is
        // 0.16 * 0.4 = 0.064.
        badge->setStyleSheet(QStringLiteral("background:%1;border-radius:12px;").arg(withOpacity(colour, 0.16 * fade).name(QColor::HexArgb)));
        row->addWidget(badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        for (auto* label : {new ElidedLabel(item_.title, 14, QFont::Bold), new ElidedLabel(item_.subtitle, 12, QFont::Normal, ColorRole::onSurfaceVariant)}) {
            texts->addWidget(label);
            // The fade starts from the label's own colour, so title and subtitle keep their
            // different roles when dimmed.
            if (fade < 1.0) label->setCustomColour(faded(label->colour(), fade));
        }
        row->addLayout(texts, 1);
    }
    // Clicks and keys both end here. The check on onTap matters because calling an empty
    // std::function throws.
    void run() {
        if (isEnabled() && item_.onTap) item_.onTap();
    }

protected:
    // The release must still be inside the tile, so a press can be taken back by dragging off it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) run();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) painter.setOpacity(kFaded);
        painter.setPen(QPen(AppTheme::current()[ColorRole::outlineVariant], 1));
        painter.setBrush(AppSurfaces::card(AppTheme::current()));
        // The half-pixel inset centres the 1 px outline on whole pixels; without it the line would
        // straddle the edge and be partly cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    static constexpr double kFaded = 0.4;
    // Multiplies the alpha already there instead of replacing it, so a half-transparent colour
    // (0.5) faded by 0.4 ends at 0.2.
    static QColor faded(QColor colour, double fade) {
        colour.setAlphaF(colour.alphaF() * fade);
        return colour;
    }
    WorkspaceMenuItem item_;
};

// A module's avatar (its dot showing the module's reachability), then the label in bold over the
// details, filled into `row`.
void fillDeviceRow(QWidget* row, const WorkspacePickerEntry& entry, const QString& details, double avatar) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(12);
    layout->addWidget(new WorkspaceDeviceAvatar(entry.reachable, avatar, false));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new ElidedLabel(entry.label, 14, QFont::Bold));
    // Without details no second label is made, so the name stands alone beside the avatar.
    if (!details.isEmpty()) texts->addWidget(new ElidedLabel(details, 12, QFont::Normal, ColorRole::onSurfaceVariant));
    layout->addLayout(texts, 1);
}

// One module of the list (avatar 40); the list takes its clicks.
QWidget* deviceRow(const WorkspacePickerEntry& entry, const QString& details) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("workspace-pick-") + entry.mid);
    fillDeviceRow(row, entry, details, 40);
    // Item clicks are worked out from mouse events on the list's own viewport; a row that took the
    // mouse itself would keep them from arriving there.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

// One row of the recents menu (avatar 32): a click, Enter or Space picks its module.
class RecentRow : public QWidget {
public:
    RecentRow(const WorkspacePickerEntry& entry, const QString& details, std::function<void()> onPick) : onPick_(std::move(onPick)) {
        setObjectName(QStringLiteral("workspace-recent-") + entry.mid);
        // Key presses reach the row only while it has focus, which a plain QWidget does not accept
        // by default.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(entry.label);
        fillDeviceRow(this, entry, details, 32);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onPick_();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) return onPick_();
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> onPick_;
};

}  // namespace detail_workspace_picker

using namespace detail_workspace_picker;

// Builds the notice and the tiles but gives the tiles no position; place() does that by hand at
// each resize, as there is no layout here. The notice appears only when the module is unreachable
// and at least one item needs it.
_DeviceActions::_DeviceActions(QList<WorkspaceMenuItem> items, bool reachable, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workspace-device-actions-panel"));
    const bool needs = std::any_of(items.begin(), items.end(), [](const WorkspaceMenuItem& item) { return item.needsDevice; });
    if (!reachable && needs) {
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("workspace-actions-unreachable"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(4, 0, 4, 0);
        auto* glyph = new QLabel;
        glyph->setPixmap(AppIcons::pixmap(QStringLiteral("cloud_off"), AppTheme::current()[ColorRole::error], 18, glyph->devicePixelRatioF()));
        row->addWidget(glyph);
        auto* text = new QLabel(tr("Unreachable: these open once the device is back."));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        line->adjustSize();
        // The tile grid starts below the notice with a gap of 8. place() subtracts the same 8 to
        // get the notice's height back, so the two must change together.
        top_ = line->sizeHint().height() + 8;
        line->setGeometry(0, 0, 10, line->sizeHint().height());
    }
    grid_ = new QWidget(this);
    grid_->setObjectName(QStringLiteral("workspace-device-actions"));
    for (const WorkspaceMenuItem& item : items) {
        // An item that does not need the device stays usable while the module is unreachable.
        auto* tile = new ActionTile(item, reachable || !item.needsDevice);
        tile->setParent(grid_);
        tiles_.append(tile);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// One calculation serves both measuring and placing, so the reported height matches the real one;
// with apply false no widget is touched. Example with three tiles, two per row, at width 400: each
// tile is (400 - 8) / 2 = 196 wide, the second starts at 204, the third fills the whole second
// row, and the grid is 2 * 60 + 8 = 128 high. The result adds top_.
int _DeviceActions::place(int width, bool apply) const {
    if (apply) {
        if (auto* line = findChild<QWidget*>(QStringLiteral("workspace-actions-unreachable"))) line->setGeometry(0, 0, width, top_ - 8);
    }
    const int perRow = perRowFor(width);
    const double tileWidth = (width - 8.0 * (perRow - 1)) / perRow;
    int x = 0, row = 0;
    const int rowHeight = 60;
    const qsizetype n = tiles_.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int column = int(i % perRow);
        row = int(i / perRow);
        // With two columns, a tile left alone in the last row takes the full width instead of
        // leaving a hole beside it.
        const bool lastOdd = perRow == 2 && n % 2 == 1 && i == n - 1;
        const double w = lastOdd ? width : tileWidth;
        x = qRound(column * (tileWidth + 8));
        if (apply) {
            QRect r(x, row * (rowHeight + 8), qRound(w), rowHeight);
            // Mirrors the tile for right-to-left. QRect::right() is the last pixel inside, hence
            // the extra 1: a tile at 0 with width 196 in 400 has right 195 and moves to 204.
            if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width - r.right() - 1);
            tiles_[i]->setGeometry(r);
        }
    }
    // Division rounded up: three tiles at two per row give (3 + 1) / 2 = 2 rows.
    const int rows = n == 0 ? 0 : int((n + perRow - 1) / perRow);
    const int height = rows == 0 ? 0 : rows * rowHeight + (rows - 1) * 8;
    if (apply) grid_->setGeometry(0, top_, width, height);
    return top_ + height;
}

int _DeviceActions::heightForWidth(int width) const { return place(width, false); }
// The height follows from the present width; the floor of 1 keeps a widget that has no width yet
// from being measured at 0.
QSize _DeviceActions::sizeHint() const { return {400, place(std::max(width(), 1), false)}; }

void _DeviceActions::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(width(), true);
    const int wanted = place(width(), false);
    // Fixing the height causes another resize event. The comparison ends that chain, because on
    // the second pass the height already equals the wanted one.
    if (height() != wanted) setFixedHeight(wanted);
}

// The search field is created once and outlives every header rebuild, which is how it keeps its
// text. It must exist before the two calls at the end: rebuildHeader() detaches it and rebuild()
// reads its text.
_WorkspacePickerSheetState::_WorkspacePickerSheetState(WorkspacePickerSheet sheet, int height, QWidget* parent)
    : QWidget(parent), sheet_(std::move(sheet)), height_(height), scope_(sheet_.scope), sort_(WorkspacePickerSortPref::read()) {
    setObjectName(QStringLiteral("workspace-picker"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 8, 12, 8);
    column_->setSpacing(6);
    column_->addWidget(new SheetDragHandle);
    // The handle is item 0 of the column and the header item 1; rebuild() relies on this when it
    // inserts the scope row at index 2.
    header_ = new QWidget;
    header_->setFixedHeight(48);
    column_->addWidget(header_);
    query_ = new QLineEdit;
    boundTextField(query_, TextBounds::search);
    query_->setObjectName(QStringLiteral("workspace-picker-search"));
    query_->setPlaceholderText(tr("Search by name, ID or type"));
    query_->addAction(AppIcons::icon(QStringLiteral("search"), AppTheme::current()[ColorRole::onSurfaceVariant]), QLineEdit::LeadingPosition);
    // Lets eventFilter() send Escape, the arrows and Enter to the sheet while the cursor stays in
    // the field.
    query_->installEventFilter(this);
    connect(query_, &QLineEdit::textChanged, this, [this] { rebuild(); });
    rebuildHeader();
    rebuild();
}

QStringList _WorkspacePickerSheetState::scopes() const {
    QStringList mids;
    for (const WorkspacePickerEntry& entry : sheet_.entries) mids.append(entry.mid);
    return workspacePickerScopes(sheet_.prefs, mids);
}

// Keeps the order of the recents and skips the current module and ids that have no entry. The
// limit of five counts accepted rows, not ids looked at: with A current and X without an entry,
// the recents A, B, X, C give B, C.
QList<WorkspacePickerEntry> _WorkspacePickerSheetState::recentRows() const {
    QList<WorkspacePickerEntry> rows;
    for (const QString& mid : sheet_.recents) {
        if (mid == sheet_.currentMid) continue;
        const auto found = std::find_if(sheet_.entries.begin(), sheet_.entries.end(), [&](const WorkspacePickerEntry& e) { return e.mid == mid; });
        if (found == sheet_.entries.end()) continue;
        rows.append(*found);
        if (rows.size() == 5) break;
    }
    return rows;
}

QString _WorkspacePickerSheetState::_sortLabel(WorkspacePickerSort sort) {
    switch (sort) {
    case WorkspacePickerSort::location: return tr("Location order");
    case WorkspacePickerSort::name: return tr("Name");
    case WorkspacePickerSort::status: return tr("Online first");
    case WorkspacePickerSort::recent: return tr("Recently used");
    }
    return {};
}

// Empty when no locations are set up at all; when there are some but this module is in none, the
// label for unassigned modules.
QString _WorkspacePickerSheetState::_locationsOf(const QString& mid) const {
    if (!sheet_.prefs.hasLocations()) return {};
    const QStringList ids = sheet_.prefs.locationIdsForModule(mid);
    if (ids.isEmpty()) return homeLocationScopeLabel(sheet_.prefs, HomeLocationScope::unassigned);
    QStringList labels;
    for (const QString& id : ids) labels.append(homeLocationScopeLabel(sheet_.prefs, id));
    return labels.join(QStringLiteral(", "));
}

QString _WorkspacePickerSheetState::_details(const WorkspacePickerEntry& entry) const {
    QStringList parts;
    // The type is left out when the name already begins with it, so a module called "Relay 2" of
    // type "Relay" does not say it twice.
    if (!entry.label.startsWith(entry.typeLabel)) parts.append(entry.typeLabel);
    parts.append(_locationsOf(entry.mid));
    // Drops empty parts, which would otherwise leave a separator with nothing beside it.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

// The action must be stored before the frame finishes, since showWorkspacePicker() collects it in
// the handler of the finished signal. The invalid QVariant means that no module was picked; an
// empty action just closes the sheet.
void _WorkspacePickerSheetState::closeThen(std::function<void()> action) {
    afterClose_ = std::move(action);
    ModalFrame::finishFrom(this, QVariant());
}

// The result is a list of exactly two strings, id first and scope second, and
// showWorkspacePicker() reads it back in that order. The scope is worked out for the picked module
// and need not be the one selected in the sheet.
void _WorkspacePickerSheetState::_pick(const QString& mid) {
    const QString scope = workspaceScopeFor(sheet_.prefs, mid, scope_);
    ModalFrame::finishFrom(this, QStringList{mid, scope});
}

// searching_ has to be set first, because the header puts the field in place only in that state,
// and focus can go to the field only once it is there. The last rebuild() is needed when the text
// did not change: textChanged is then silent, yet the scope row still has to go.
void _WorkspacePickerSheetState::_openSearch(const QString& text) {
    searching_ = true;
    rebuildHeader();
    query_->setText(text);
    query_->setFocus();
    rebuild();
}

// The flag is reset before clear(), whose textChanged may already rebuild the body and must then
// see the normal state. Focus returns to the sheet so that typing reaches keyPressEvent() and can
// start a new search.
void _WorkspacePickerSheetState::_closeSearch() {
    searching_ = false;
    query_->clear();
    rebuildHeader();
    rebuild();
    setFocus();
}

void _WorkspacePickerSheetState::setScope(const QString& scope) {
    scope_ = scope;
    rebuild();
}

void _WorkspacePickerSheetState::setSort(WorkspacePickerSort sort) {
    sort_ = sort;
    // The header is rebuilt as well because the sort button's tooltip and the ticked menu entry
    // show the order. Saving the preference is detached, so the list does not wait for it.
    rebuildHeader();
    rebuild();
    detach(WorkspacePickerSortPref::write(sort), "WorkspacePickerSortPref::write");
}

void _WorkspacePickerSheetState::rebuildHeader() {
    // The field is taken out first, as the next line deletes every direct child widget of the
    // header and would take the field along.
    query_->setParent(nullptr);
    qDeleteAll(header_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // A widget accepts a new layout only when it has none, so the old one has to go before the
    // next is created.
    delete header_->layout();
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The callbacks below hold this guard and test it, so one that arrives after the sheet is gone
    // does nothing.
    const PageGuard self(this);
    if (!searching_) {
        auto* devices = new AppButton(tr("Devices"), [self] {
            if (self) self->closeThen(self->sheet_.onManageDevices);
        }, AppButtonVariant::text, layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"));  // forward
        devices->setObjectName(QStringLiteral("workspace-picker-manage-devices"));
        row->addWidget(devices);
        row->addStretch();
        const QList<WorkspacePickerEntry> recent = recentRows();
        // The count includes the current module, so the button needs at least two others in the
        // sheet and one of them among the recents.
        if (sheet_.entries.size() >= 3 && !recent.isEmpty()) {
            auto* button = iconButton(QStringLiteral("history"), tr("Recently used"), QStringLiteral("workspace-picker-recent"));
            auto* menu = new QMenu(button);
            menu->setMinimumWidth(260);
            menu->setMaximumWidth(320);
            QAction* heading = menu->addAction(tr("Recently used"));
            heading->setEnabled(false);
            for (const WorkspacePickerEntry& entry : recent) {
                auto* action = new QWidgetAction(menu);
                action->setObjectName(QStringLiteral("workspace-recent-") + entry.mid);
                const QString mid = entry.mid;
                connect(action, &QAction::triggered, this, [self, mid] {
                    if (self) self->_pick(mid);
                });
                const QPointer<QMenu> shown(menu);
                // The row handles its own click, so the menu would neither close nor trigger the
                // action by itself. The callback does both: it closes the menu, then triggers the
                // action, whose handler above picks the module.
                action->setDefaultWidget(new RecentRow(entry, _details(entry), [action, shown] {
                    if (shown) shown->close();
                    action->trigger();
                }));
                menu->addAction(action);
            }
            button->setMenu(menu);
            button->setPopupMode(QToolButton::InstantPopup);
            row->addWidget(button);
        }
        auto* search = iconButton(QStringLiteral("search"), tr("Search by name, ID or type"), QStringLiteral("workspace-picker-search-open"));
        connect(search, &QToolButton::clicked, this, [this] { _openSearch(); });
        row->addWidget(search);
    } else {
        query_->setParent(header_);
        row->addWidget(query_, 1);
        // Changing a widget's parent hides it, so the field has to be shown again each time it
        // returns to the header.
        query_->show();
        auto* close = iconButton(QStringLiteral("close"), tr("Close"), QStringLiteral("workspace-picker-search-close"));
        connect(close, &QToolButton::clicked, this, [this] { _closeSearch(); });
        row->addWidget(close);
    }
    auto* sort = iconButton(QStringLiteral("sort"), tr("Sort") + QStringLiteral(": ") + _sortLabel(sort_), QStringLiteral("workspace-picker-sort"));
    auto* menu = new QMenu(sort);
    for (WorkspacePickerSort option : {WorkspacePickerSort::location, WorkspacePickerSort::name, WorkspacePickerSort::status, WorkspacePickerSort::recent}) {
        QAction* action = menu->addAction(_sortLabel(option));
        action->setObjectName(QStringLiteral("workspace-sort-") + WorkspacePickerSortPref::name(option));
        action->setCheckable(true);
        action->setChecked(option == sort_);
        connect(action, &QAction::triggered, this, [self, option] {
            if (self) self->setSort(option);
        });
    }
    sort->setMenu(menu);
    sort->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(sort);
}

// Replaces the scope row and everything below it; the header is left alone so that the search
// field keeps its focus while typing. The old widgets go through deleteLater because the call may
// come from one of them, such as a scope chip that was just tapped.
void _WorkspacePickerSheetState::rebuild() {
    const PageGuard self(this);
    if (scopeRow_) scopeRow_->deleteLater();
    scopeRow_ = nullptr;
    if (body_) body_->deleteLater();
    const QStringList scopeIds = scopes();
    if (!scopeIds.isEmpty() && !searching_) {
        scopeRow_ = new QWidget;
        scopeRow_->setFixedHeight(44);
        auto* row = new QHBoxLayout(scopeRow_);
        row->setContentsMargins(0, 0, 0, 0);
        QList<QWidget*> chips;
        for (const QString& id : scopeIds) {
            auto* chip = new WorkspaceFilterChip(homeLocationScopeLabel(sheet_.prefs, id), id == scope_, [self, id] {
                if (self) self->setScope(id);
            });
            chip->setObjectName(QStringLiteral("workspace-picker-scope-") + id);
            chips.append(chip);
        }
        auto* strip = new WorkspaceScrollFade(workspaceRow(chips, 6));
        strip->widget()->setObjectName(QStringLiteral("workspace-picker-locations"));
        row->addWidget(strip, 1);
        auto* manage = new AppButton(tr("Manage locations"), [self] {
            if (self) self->closeThen(self->sheet_.onManageLocations);
        }, AppButtonVariant::text);
        manage->setObjectName(QStringLiteral("workspace-picker-manage-locations"));
        row->addWidget(manage);
        // Directly below the drag handle and the header, above the body.
        column_->insertWidget(2, scopeRow_);
    }

    body_ = new QWidget;
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    listed_.clear();
    for (const WorkspacePickerEntry& entry : workspacePickerList(sheet_.entries, sheet_.prefs, query_->text(), sheet_.recents, scope_, sort_)) {
        // The current module is shown in the panel below, so it is not offered as something to
        // switch to.
        if (entry.mid != sheet_.currentMid) listed_.append(entry);
    }
    // The previous list goes with the old body. The key handlers test this pointer, so it must be
    // null when nothing is listed.
    list_ = nullptr;
    if (!listed_.isEmpty()) {
        list_ = new QListWidget;
        list_->setObjectName(QStringLiteral("workspace-picker-list"));
        list_->setFrameShape(QFrame::NoFrame);
        list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list_->setStyleSheet(QStringLiteral("QListWidget{background:transparent;} QListWidget::item{border-radius:16px;}"));
        // Every pointer drags the list; pulled down from its top, the sheet closes.
        const QPointer<_WorkspacePickerSheetState> sheet(this);
        new WorkspacePullDownToClose(list_, this, height_, [sheet] {
            if (sheet) ModalFrame::finishFrom(sheet, QVariant());
        });
        for (const WorkspacePickerEntry& entry : listed_) {
            auto* item = new QListWidgetItem(list_);
            item->setData(Qt::UserRole, entry.mid);
            item->setData(Qt::AccessibleTextRole, entry.label);
            QWidget* row = deviceRow(entry, _details(entry));
            // The list sizes a row by its item's hint, not by the widget placed in it; this is
            // what makes rows 60 high.
            item->setSizeHint({100, 60});
            list_->setItemWidget(item, row);
        }
        // The first row is made current at once, so Enter after typing picks the top match.
        list_->setCurrentRow(0);
        connect(list_, &QListWidget::itemClicked, this, [self](QListWidgetItem* item) {
            if (self) self->_pick(item->data(Qt::UserRole).toString());
        });
        // Covers activation from the keyboard while the list itself has the focus; the handlers of
        // the field and the sheet do not see that case.
        connect(list_, &QListWidget::itemActivated, this, [self](QListWidgetItem* item) {
            if (self) self->_pick(item->data(Qt::UserRole).toString());
        });
        body->addWidget(list_, 1);
    } else {
        // One sentence with the query in it, so that each language places it where it belongs.
        auto* empty = new QLabel(query_->text().trimmed().isEmpty() ? tr("No other devices here.")
                                                                    : tr("No device matches \"%1\".").arg(query_->text()));
        empty->setObjectName(QStringLiteral("workspace-picker-empty"));
        empty->setTextFormat(Qt::PlainText);
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        body->addWidget(empty, 1);
    }
    // The current module's panel.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("workspace-active-device"));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(8);
    const auto current = std::find_if(sheet_.entries.begin(), sheet_.entries.end(), [&](const WorkspacePickerEntry& e) { return e.mid == sheet_.currentMid; });
    if (current != sheet_.entries.end()) {
        if (!sheet_.menuItems.isEmpty()) {
            // Works on a copy, so sheet_ keeps the original actions. Wrapping those in place would
            // nest one more closing step at every rebuild.
            QList<WorkspaceMenuItem> wrapped = sheet_.menuItems;
            for (WorkspaceMenuItem& item : wrapped) {
                auto action = item.onTap;
                // Each action now closes the sheet first and runs afterwards. An item without an
                // action gets a callback too, so tapping it simply closes the sheet.
                item.onTap = [self, action] {
                    if (self) self->closeThen(action);
                };
            }
            panelColumn->addWidget(new _DeviceActions(wrapped, current->reachable));
        }
        // Stays empty when the caller gave no settings action, and the card receives it like that.
        std::function<void()> settings;
        if (sheet_.onSettings) {
            settings = [self] {
                if (self) self->closeThen(self->sheet_.onSettings);
            };
        }
        // The caller's name and details take precedence over those of the entry. Tapping the card
        // closes the sheet without a pick, as this module is already the current one. linkStatus
        // is called again at each rebuild.
        auto* card = new WorkspaceDeviceCard(sheet_.cardName.value_or(current->label), sheet_.cardDetails.value_or(_details(*current)), current->reachable,
                                             [self] {
                                                 if (self) self->closeThen({});
                                             },
                                             settings, false, sheet_.linkStatus ? sheet_.linkStatus() : nullptr);
        card->setObjectName(QStringLiteral("workspace-sheet-device-card"));
        panelColumn->addWidget(card);
    } else {
        // The current id has no entry, so there is neither an action panel nor a card, just some
        // space under the list.
        panelColumn->addSpacing(8);
    }
    body->addWidget(panel);
    column_->addWidget(body_, 1);
}

// Handles keys typed in the search field before the field sees them. Anything not taken here goes
// on to it as normal input.
bool _WorkspacePickerSheetState::eventFilter(QObject* watched, QEvent* event) {
    if (watched == query_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && searching_) {
            // Accepting the ShortcutOverride claims Escape for this field, so it arrives as a key
            // press instead of firing a shortcut elsewhere. The search closes only on that key
            // press, so one stroke acts once.
            event->accept();
            if (event->type() == QEvent::KeyPress) _closeSearch();
            return true;
        }
        if (event->type() == QEvent::KeyPress && list_ && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // Stops at both ends: in a list of four, Up on row 0 stays at 0 and Down on row 3
            // stays at 3. A list that exists has at least one row, so the upper bound is never
            // below the lower one, as std::clamp requires.
            const int row = std::clamp(list_->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1), 0, list_->count() - 1);
            list_->setCurrentRow(row);
            return true;
        }
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (list_ && list_->currentItem()) _pick(list_->currentItem()->data(Qt::UserRole).toString());
            // Enter is consumed even when there is nothing to pick.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void _WorkspacePickerSheetState::keyPressEvent(QKeyEvent* event) {
    // Typing anywhere in the sheet starts a search with what was typed.
    const QString text = event->text();
    // Combinations with Ctrl or Alt are not typing and stay available for shortcuts.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A leading space does not open the search, but once it is open a space is inserted like any
    // other character.
    if (typed && !searching_ && !text.at(0).isSpace()) {
        _openSearch(text);
        return;
    }
    if (typed && searching_) {
        // Reached when the focus has left the field during a search: the character goes in at its
        // cursor, and the focus returns so that the next ones arrive there directly.
        query_->insert(text);
        query_->setFocus();
        return;
    }
    if (list_ && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const int row = std::clamp(list_->currentRow() + (event->key() == Qt::Key_Down ? 1 : -1), 0, list_->count() - 1);
        list_->setCurrentRow(row);
        return;
    }
    if (list_ && list_->currentItem() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        _pick(list_->currentItem()->data(Qt::UserRole).toString());
        return;
    }
    QWidget::keyPressEvent(event);
}

void _WorkspacePickerSheetState::paintEvent(QPaintEvent*) {
    // The sheet: opaque, its top corners rounded.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::current()[ColorRole::surfaceContainerLow]);
    // The shape reaches 24 below the widget, as far as the corner radius, so its lower rounded
    // corners are clipped away and the bottom edge stays square.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
}

// Returns the module id and scope of a pick, or nothing when the sheet closes in another way. The
// sheet may take 82 % of its host's height, for example 820 of 1000; the same figure goes to the
// state widget for its pull-down gesture.
Task<WorkspacePickerSheet::Result> WorkspacePickerSheet::showWorkspacePicker(WorkspacePickerSheet sheet, QPointer<QWidget> given) {
    QWidget* host = given ? given.data() : ModalFrame::rootHost();
    const int height = host ? qRound(host->height() * 0.82) : 600;
    auto* state = new _WorkspacePickerSheetState(std::move(sheet), height);
    const QPointer<_WorkspacePickerSheetState> guarded(state);
    ModalFrame::Options options;
    options.maxWidth = 640;
    options.maxHeight = height;
    options.placement = ModalFrame::Placement::bottomSheet;
    QPointer<ModalFrame> frame;
    if (host) {
        frame = new ModalFrame(host, state, options);
        frame->show();
        frame->raise();
    } else {
        // Without a host no frame takes the widget over, so it is deleted here, and the code below
        // tests frame before using state.
        delete state;
    }
    if (frame) state->setFocus();
    // Keep the action before the sheet (and the state with it) goes.
    std::function<void()> after;
    if (frame) {
        // Collects the action while the state widget still exists. The local it writes to belongs
        // to this coroutine and stays alive while it is suspended.
        QObject::connect(frame, &ModalFrame::finished, frame, [guarded, &after](const QVariant&) {
            if (guarded) after = guarded->takeAfterClose();
        });
    }
    const std::optional<QVariant> value = co_await ModalFrame::result(frame);
    // Runs once the frame has delivered its result and before the caller gets its answer, so a
    // dialog or page opened by the action does not compete with the open sheet.
    if (after) after();
    // closeThen() and the pull-down gesture finish with an invalid QVariant, which ends up here as
    // no choice.
    if (!value || !value->isValid()) co_return std::nullopt;
    const QStringList pair = value->toStringList();
    // Guards the two index accesses below; a pick always delivers both strings.
    if (pair.size() != 2) co_return std::nullopt;
    co_return std::make_pair(pair[0], pair[1]);
}
