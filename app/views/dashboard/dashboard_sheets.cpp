/*
 * Builds the dashboard's bottom sheets and its room-name dialog, and holds the HomeDashboardV
 * coroutines that open them and act on their answers. The sections sheet and the add-item sheet
 * stay open while they start changes on the dashboard, which they hold by QPointer because it may
 * go first. The choice sheet and the name dialog instead close with a value, and the coroutine
 * awaiting ModalFrame turns it into the next step. Changes to the record go through _savePrefs,
 * and the prefsChanged it brings about makes the sections sheet rebuild its tiles.
 */
#include "views/dashboard/dashboard_sheets.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "services/handlers.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/dashboard/dashboard_parts.h"
#include "views/dashboard/home_dashboard_v.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/sheet_drag_handle.h"
#include "wids/text_bounds.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_dashboard_sheets {

constexpr int kSheetWidth = 720;
// Rows built when the add-item sheet opens, and again each time scrolling comes near the end of
// what is built.
constexpr int kRowBatch = 30;

// Returned without a parent: the caller must put it in a layout or a card. `end` is taken over by
// the row here, so the caller must not delete it.
QWidget* iconTitleSubtitle(const QString& icon, const QString& title, const QString& subtitle, QWidget* end = nullptr) {
    const ColorScheme& s = AppTheme::current();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    // No margins of its own: rowCard supplies padding, and the other callers set margins on the
    // returned widget.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(DashboardUi::symbol(icon, s[ColorRole::onSurfaceVariant], 22));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleLabel = new ElidedLabel(title, 14, QFont::DemiBold);
    titleLabel->setObjectName(QStringLiteral("dashboardRowTitle"));
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new ElidedLabel(subtitle, 12, QFont::Normal, ColorRole::onSurfaceVariant);
        subtitleLabel->setObjectName(QStringLiteral("dashboardRowSubtitle"));
        texts->addWidget(subtitleLabel);
    }
    // The texts take all spare width, which keeps `end` at the far edge and leaves long titles as
    // much room as there is.
    row->addLayout(texts, 1);
    if (end) row->addWidget(end);
    return content;
}

AppCard* rowCard(QWidget* content, std::function<void()> onTap) {
    auto* card = new AppCard(content, {.onTap = std::move(onTap)}, {16, 10, 16, 10});
    // A fully transparent fill, so the row shows the sheet's own background.
    card->setFillColor(QColor(0, 0, 0, 0));
    return card;
}

QToolButton* sheetIconButton(const QString& name, const QString& icon, const QString& tooltip) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(icon, AppTheme::current()[ColorRole::onSurfaceVariant], 22));
    // Qt shows a tool tip that looks like markup as rich text, hence the escaping; the accessible
    // name is not rendered and keeps the plain text.
    button->setToolTip(tooltip.toHtmlEscaped());
    button->setAccessibleName(tooltip);
    return button;
}

ModalFrame::Options dashboardSheetOptions() { return {.maxWidth = kSheetWidth, .maxHeight = 0, .placement = ModalFrame::Placement::bottomSheet}; }

}  // namespace detail_dashboard_sheets

using namespace detail_dashboard_sheets;

// ---- _DashboardSheet ----

_DashboardSheet::_DashboardSheet(double heightShare, QWidget* parent) : DialogCard(24, true, parent), share_(heightShare) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(new SheetDragHandle);
    content_ = new QVBoxLayout;
    content_->setSpacing(0);
    // Subclasses fill this inner layout through content(). Its stretch gives it the height left
    // under the drag handle, which the scroll areas of the taller sheets rely on.
    column->addLayout(content_, 1);
}

// With a share of 0, or before the sheet has a parent, the content's own size counts. Otherwise
// only the height is replaced: a share of 0.75 in a parent 800 high gives 600, cut to a whole
// number.
QSize _DashboardSheet::sizeHint() const {
    const QSize wanted = DialogCard::sizeHint();
    if (share_ <= 0 || !parentWidget()) return wanted;
    // The sheet takes its share of the window's height, also as the window changes.
    return {wanted.width(), int(parentWidget()->height() * share_)};
}

// ---- sections sheet ----

_SectionManagerTile::_SectionManagerTile(const QString& key, const QString& label, bool visible, bool canMoveUp, bool canMoveDown,
                                         std::function<void(bool)> onVisible, std::function<void(int)> onMove, QWidget* parent)
    : QWidget(parent), key_(key) {
    setObjectName(QStringLiteral("sectionTile-") + key);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 2, 12, 2);
    row->setSpacing(8);
    tick_ = new QCheckBox(label);
    tick_->setObjectName(QStringLiteral("sectionTick"));
    // Set before the signal is connected: otherwise building a visible section's tile would call
    // onVisible and start a save without any click.
    tick_->setChecked(visible);
    connect(tick_, &QCheckBox::toggled, this, [onVisible](bool on) { onVisible(on); });
    row->addWidget(tick_, 1);
    up_ = sheetIconButton(QStringLiteral("sectionUp"), QStringLiteral("arrow_upward"), tr("Move up"));
    up_->setEnabled(canMoveUp);
    connect(up_, &QToolButton::clicked, this, [onMove] { onMove(-1); });
    row->addWidget(up_);
    down_ = sheetIconButton(QStringLiteral("sectionDown"), QStringLiteral("arrow_downward"), tr("Move down"));
    down_->setEnabled(canMoveDown);
    connect(down_, &QToolButton::clicked, this, [onMove] { onMove(+1); });
    row->addWidget(down_);
}

_SectionsSheet::_SectionsSheet(HomeDashboardV* dashboard, QWidget* parent) : _DashboardSheet(0.65, parent), dashboard_(dashboard) {
    setObjectName(QStringLiteral("dashboardSectionsSheet"));
    auto* header = iconTitleSubtitle(QStringLiteral("stacks"), HomeDashboardV::tr("Dashboard sections"),
                                     HomeDashboardV::tr("Hide, show, or reorder dashboard sections."));
    header->setContentsMargins(16, 4, 16, 12);
    content()->addWidget(header);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(0, 0, 0, 16);
    rows_->setSpacing(0);
    // The list has its layout by now, as QScrollArea needs: a layout added after setWidget would
    // leave the rows unseen.
    area->setWidget(list);
    content()->addWidget(area, 1);
    // showPrefs emits this when a change is shown ahead of its save, and again when a failed save
    // puts the stored record back, so ticks and order follow in both cases.
    connect(dashboard, &HomeDashboardV::prefsChanged, this, &_SectionsSheet::reload);
    reload();
}

_SectionManagerTile* _SectionsSheet::tile(const QString& key) const {
    for (_SectionManagerTile* t : tiles_)
        if (t->key() == key) return t;
    return nullptr;
}

// Rebuilds every tile instead of moving one, since a move also changes which neighbours can still
// go up or down. The focused control is noted first, because the old tiles are gone afterwards.
void _SectionsSheet::reload() {
    if (!dashboard_) return;
    // Where the keyboard was: the same control of the same section gets it back.
    QString focusKey;
    int focusPart = -1;
    // The focus may also be outside the tiles; then focusPart stays -1 and no tile is looked up
    // with success below.
    for (_SectionManagerTile* t : std::as_const(tiles_)) {
        const QWidget* f = QApplication::focusWidget();
        if (f == t->tick()) focusKey = t->key(), focusPart = 0;
        if (f == t->up()) focusKey = t->key(), focusPart = 1;
        if (f == t->down()) focusKey = t->key(), focusPart = 2;
    }
    // A copy, so that `order` below refers to a list this sheet owns and not to the dashboard's
    // record.
    working_ = dashboard_->prefs();
    clearLayout(rows_);
    // These are plain pointers to the rows just cleared, so they must go in the same step, or
    // tile() could hand out an old row.
    tiles_.clear();
    const QStringList& order = working_.sectionOrder;
    QPointer<HomeDashboardV> d = dashboard_;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString key = order[i];
        // The ends of the order limit the moves: with eight keys, tile 0 cannot move up and tile 7
        // cannot move down. The tick is the opposite of membership in hiddenSections.
        auto* tile = new _SectionManagerTile(
            key, HomeDashboardV::_sectionLabel(key), !working_.hiddenSections.contains(key), i > 0, i < order.size() - 1,
            [d, key](bool visible) {
                // The change is passed as a function, not as an edited working_, because
                // _savePrefs applies it to the record it has just read from the store. setHidden
                // takes the hidden state, hence the negation.
                if (d) detach(d->_savePrefs([key, visible](const DashboardPrefs& p) { return DashboardChanges::setHidden(p, key, !visible); }),
                              "dashboard section visibility");
            },
            [d, key](int delta) {
                if (d) detach(d->_savePrefs([key, delta](const DashboardPrefs& p) { return DashboardChanges::moveSection(p, key, delta); }),
                              "dashboard section move");
            });
        rows_->addWidget(tile);
        tiles_.append(tile);
    }
    // Takes the spare height, so that a short list stays at the top.
    rows_->addStretch(1);
    if (_SectionManagerTile* t = tile(focusKey)) {
        QWidget* target = focusPart == 0 ? static_cast<QWidget*>(t->tick()) : focusPart == 1 ? t->up() : t->down();
        // A disabled control cannot take the focus. Moving the second section up makes it first
        // and disables its "Move up", so the focus goes to "Move down", and the other way round at
        // the end of the list.
        if (!target->isEnabled()) target = focusPart == 1 ? t->down() : t->up();
        target->setFocus(Qt::TabFocusReason);
    }
}

Task<> HomeDashboardV::_showSectionsSheet() {
    const PageGuard self(this);
    // The sheet starts its saves while it is open, so its result is not used and nothing of the
    // dashboard is touched after the wait.
    co_await ModalFrame::open(new _SectionsSheet(self.get()), dashboardSheetOptions());
}

// ---- add-item sheet ----

_AddItemSheet::_AddItemSheet(HomeDashboardV* dashboard, QList<DashboardItemRef> refs, QWidget* parent)
    : _DashboardSheet(0.75, parent), dashboard_(dashboard), refs_(std::move(refs)) {
    setObjectName(QStringLiteral("dashboardAddItemSheet"));
    addRoom_ = rowCard(iconTitleSubtitle(QStringLiteral("door_front"), HomeDashboardV::tr("Add room"), QString()), [this] {
        // Copied before the sheet is closed: after finishFrom only this local is used, not the
        // sheet's members.
        const QPointer<HomeDashboardV> d = dashboard_;
        ModalFrame::finishFrom(this, {});
        if (d) detach(d->_addRoom(), "dashboard add room");
    });
    addRoom_->setObjectName(QStringLiteral("dashboardAddRoomRow"));
    content()->addWidget(addRoom_);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    content()->addWidget(line);
    area_ = new QScrollArea;
    area_->setWidgetResizable(true);
    area_->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    list_ = new QVBoxLayout(list);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // The stretch goes in first and stays last, as rows are inserted ahead of it.
    list_->addStretch(1);
    area_->setWidget(list);
    content()->addWidget(area_, 1);
    // Rows are built as they come near the visible part.
    connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // True within one further viewport height of the end. With a viewport of 500 and a maximum
        // of 1500, building starts at value 500, since 500 + 1000 reaches 1500.
        if (value + area_->viewport()->height() * 2 >= area_->verticalScrollBar()->maximum()) buildUpTo(built_ + kRowBatch);
    });
    // The scroll bar reports only changes of its value, so the first batch has to be built here.
    buildUpTo(kRowBatch);
}

// Valid from 0 to built_ - 1. The check also keeps the closing stretch, which has no widget, out
// of reach.
QWidget* _AddItemSheet::row(int index) const {
    if (index < 0 || index >= built_) return nullptr;
    return list_->itemAt(index)->widget();
}

// Continues from built_, so a repeated or smaller count builds nothing twice. With 75 references
// and 60 built, a call with 90 is cut to 75 and adds rows 60 to 74.
void _AddItemSheet::buildUpTo(int count) {
    count = std::min<int>(count, int(refs_.size()));
    for (; built_ < count; ++built_) {
        const DashboardItemRef ref = refs_[built_];
        QWidget* rowWidget = nullptr;
        const std::optional<_ResolvedDashboardItem> item = dashboard_ ? dashboard_->_resolveRef(ref) : std::nullopt;
        if (!item) {
            // A reference whose module is gone still gets a row, without height: row() and the
            // insert position below need layout index and reference index to be the same.
            rowWidget = new QWidget;
            rowWidget->setFixedHeight(0);
        } else {
            auto* buttons = new QWidget;
            auto* row = new QHBoxLayout(buttons);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            const bool favourite = dashboard_->prefs().favorites.contains(ref);
            auto* star = sheetIconButton(QStringLiteral("dashboardRowStar"), favourite ? QStringLiteral("star-fill") : QStringLiteral("star"),
                                    favourite ? HomeDashboardV::tr("Remove favorite") : HomeDashboardV::tr("Add favorite"));
            QPointer<HomeDashboardV> d = dashboard_;
            QPointer<QToolButton> starPtr = star;
            connect(star, &QToolButton::clicked, this, [d, ref, starPtr] {
                if (!d) return;
                // The star shows the new state at once; the dashboard behind redraws with the save.
                const bool nowFavourite = !d->prefs().favorites.contains(ref);
                if (starPtr) {
                    starPtr->setIcon(AppIcons::icon(nowFavourite ? QStringLiteral("star-fill") : QStringLiteral("star"),
                                                    AppTheme::current()[ColorRole::onSurfaceVariant], 22));
                    const QString tip = nowFavourite ? HomeDashboardV::tr("Remove favorite") : HomeDashboardV::tr("Add favorite");
                    starPtr->setToolTip(tip.toHtmlEscaped());
                    starPtr->setAccessibleName(tip);
                }
                // Comes after the icon is worked out: _savePrefs shows the changed record before
                // its save ends, and testing prefs() after that would give the opposite star.
                detach(d->_toggleFavorite(ref), "dashboard add-item favourite");
            });
            row->addWidget(star);
            auto* room = sheetIconButton(QStringLiteral("dashboardRowRoom"), QStringLiteral("door_front"), HomeDashboardV::tr("Add to room"));
            // The add-item sheet is not closed here, so further items can be placed after the room
            // picker is done.
            connect(room, &QToolButton::clicked, this, [d, ref] {
                if (d) detach(d->_pickRoomForItem(ref), "dashboard add-item room");
            });
            row->addWidget(room);
            rowWidget = iconTitleSubtitle(item->icon, item->title, item->subtitle, buttons);
            rowWidget->setContentsMargins(16, 6, 8, 6);
        }
        rowWidget->setObjectName(QStringLiteral("dashboardAddItemRow"));
        // Inserted at its own index, which is just ahead of the stretch.
        list_->insertWidget(built_, rowWidget);
    }
}

Task<> HomeDashboardV::_showAddItemSheet() {
    const PageGuard self(this);
    // The references are listed once, at opening. Each is resolved when its row is built, so a
    // module removed in between yields an empty row.
    co_await ModalFrame::open(new _AddItemSheet(self.get(), _availableRefs()), dashboardSheetOptions());
}

// ---- choices: item menu and room picker ----

_ChoiceSheet::_ChoiceSheet() : _DashboardSheet(0) { setObjectName(QStringLiteral("dashboardChoiceSheet")); }

void _ChoiceSheet::addHeader(const QString& icon, const QString& title, const QString& subtitle) {
    QWidget* header = iconTitleSubtitle(icon, title, subtitle);
    header->setObjectName(QStringLiteral("dashboardChoiceHeader"));
    header->setContentsMargins(16, 4, 16, 10);
    content()->addWidget(header);
}

// `value` is both the sheet's result and part of the row's object name, so it must be unique
// within a sheet: choice() returns a single match.
QWidget* _ChoiceSheet::addChoice(const QString& icon, const QString& text, const QString& value) {
    AppCard* row = rowCard(iconTitleSubtitle(icon, text, QString()), [this, value] { ModalFrame::finishFrom(this, value); });
    row->setObjectName(QStringLiteral("choice-") + value);
    content()->addWidget(row);
    values_.append(value);
    return row;
}

QWidget* _ChoiceSheet::choice(const QString& value) const { return findChild<QWidget*>(QStringLiteral("choice-") + value); }

// The parameters are taken by value because they are used after the wait: a coroutine keeps its
// own copies, while a reference could outlive what it refers to.
Task<> HomeDashboardV::_showItemMenu(DashboardItemRef ref, std::optional<QString> roomId) {
    const std::optional<_ResolvedDashboardItem> item = _resolveRef(ref);
    if (!item) co_return;
    const PageGuard self(this);
    auto* sheet = new _ChoiceSheet;
    sheet->addHeader(item->icon, item->title, item->subtitle);
    const bool favourite = prefs_.favorites.contains(ref);
    // Both rows answer "favorite", since _toggleFavorite works out the direction from the record
    // at the time of the save.
    if (favourite)
        sheet->addChoice(QStringLiteral("star-fill"), tr("Remove from favorites"), QStringLiteral("favorite"));
    else
        sheet->addChoice(QStringLiteral("star"), tr("Add to favorites"), QStringLiteral("favorite"));
    sheet->addChoice(QStringLiteral("door_front"), tr("Add to room"), QStringLiteral("room"));
    // Offered only when the menu was opened from within a room, as the removal needs that room's
    // id.
    if (roomId) sheet->addChoice(QStringLiteral("do_not_disturb_on"), tr("Remove from this room"), QStringLiteral("removeFromRoom"));
    sheet->addChoice(QStringLiteral("open_in_new"), tr("Open module"), QStringLiteral("open"));
    const std::optional<QVariant> chosen = co_await ModalFrame::open(sheet, dashboardSheetOptions());
    // The dashboard may have gone while the sheet was open, and a sheet closed without a choice
    // has no value; either ends the action.
    if (!self || !chosen) co_return;
    const QString value = chosen->toString();
    if (value == QLatin1String("favorite"))
        co_await _toggleFavorite(ref);
    else if (value == QLatin1String("room"))
        co_await _pickRoomForItem(ref);
    else if (value == QLatin1String("removeFromRoom") && roomId)
        co_await _removeItemFromRoom(*roomId, ref);
    else if (value == QLatin1String("open"))
        co_await Handlers::onModuleTap(item->module);
}

Task<> HomeDashboardV::_pickRoomForItem(DashboardItemRef ref) {
    const PageGuard self(this);
    // With no rooms there is nothing to pick, so the name is asked for first. If the rooms are
    // still empty afterwards, for instance after a cancel or a blank name, the item is dropped;
    // otherwise the picker opens with the new room in it.
    if (prefs_.rooms.isEmpty()) {
        co_await _addRoom();
        if (!self || prefs_.rooms.isEmpty()) co_return;
    }
    auto* sheet = new _ChoiceSheet;
    sheet->addChoice(QStringLiteral("add"), tr("Add room"), QStringLiteral("+add"));
    // The prefix keeps a room's id from being taken for "+add", whatever the id is.
    for (const DashboardRoom& room : prefs_.rooms) sheet->addChoice(QStringLiteral("door_front"), room.name, QStringLiteral("room:") + room.id);
    const std::optional<QVariant> chosen = co_await ModalFrame::open(sheet, dashboardSheetOptions());
    if (!self || !chosen) co_return;
    const QString value = chosen->toString();
    if (value == QLatin1String("+add")) {
        co_await _addRoom();
        co_return;
    }
    // Drops the five characters of "room:", so "room:17" gives the id "17".
    co_await _addItemToRoom(value.mid(5), ref);
}

// ---- room name ----

_RoomNameDialog::_RoomNameDialog(std::optional<QString> initialValue, QWidget* parent) : DialogCard(20, false, parent) {
    setObjectName(QStringLiteral("dashboardRoomNameDialog"));
    // The presence of a value decides, not its text: a room with an empty name is still renamed.
    title_ = initialValue ? tr("Rename room") : tr("Add room");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(dialogTitleLabel(title_, 18));
    auto* label = new QLabel(tr("Room name"));
    column->addWidget(label);
    field_ = new QLineEdit(initialValue.value_or(QString()));
    boundTextField(field_, TextBounds::name);
    field_->setObjectName(QStringLiteral("dashboardRoomNameField"));
    // Ties the label to the field for assistive technology and for a shortcut in the label's text.
    label->setBuddy(field_);
    column->addWidget(field_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    auto* save = new AppButton(tr("Save"), [this] { submit(); }, AppButtonVariant::primary);
    save->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    connect(field_, &QLineEdit::returnPressed, this, &_RoomNameDialog::submit);
    // Focus given to the dialog as a whole lands in the field.
    setFocusProxy(field_);
}

// Passes the text on as typed. _addRoom and _renameRoom trim it and ignore a name that is blank
// after that.
void _RoomNameDialog::submit() { ModalFrame::finishFrom(this, field_->text()); }

// Returns nullopt when the dialog ends without a value and the typed text, possibly empty, when it
// is saved. Callers have to handle both.
Task<std::optional<QString>> HomeDashboardV::_promptRoomName(std::optional<QString> initialValue) {
    auto* dialog = new _RoomNameDialog(std::move(initialValue));
    ModalFrame* frame = ModalFrame::openOnRoot(dialog, {.maxWidth = 420});
    if (frame) dialog->field()->setFocus(Qt::OtherFocusReason);
    const std::optional<QVariant> result = co_await ModalFrame::result(frame);
    if (!result) co_return std::nullopt;
    co_return result->toString();
}
