/*
 * Shows one group for editing and hands the result to a save callback. User actions change the
 * working copy in group_, and rebuild() then clears the column and draws the rows again from that
 * copy. A member tile knows its place just as an index, which stays right because a change of the
 * member list is followed by a rebuild. The dialogs and the save run as coroutines that the page
 * may not outlive, so they check a PageGuard after waiting. Saving goes through validate() first,
 * whose messages are kept in errors_ and drawn under the rows.
 */
#include "views/device_details/groups/group_edit_v.h"
#include "wids/key_activation.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_picker.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/home/components/device_card.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/elided_label.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace detail_group_edit_v {

// The drag data under this type is the source tile's index as decimal text. Tiles do not accept a
// drag that lacks it.
const char* const kMemberMime = "application/x-ivra-group-member";

// One member in the editor: the shared member tile (gestures off) with a small red minus button over
// its top start corner. It is a stop of the Tab chain; Ctrl+Up and Ctrl+Down move it, and it can be
// dragged onto another member's place.
class MemberTile : public QWidget {
public:
    // The margins leave room for the minus button to hang over the shared tile: 8 above it and 6
    // at either side. The button is not in the layout, so resizeEvent() has to place it.
    MemberTile(GroupEditV* editor, int index, QWidget* tile, std::function<void()> onRemove) : editor_(editor), index_(index) {
        setObjectName(QStringLiteral("groupMember"));
        setFocusPolicy(Qt::StrongFocus);
        drawsOwnFocus(this);
        setAcceptDrops(true);
        setFixedHeight(96);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 8, 6, 0);
        layout->addWidget(tile, 0, Qt::AlignLeading | Qt::AlignTop);
        // Presses fall through the shared tile and its children to this widget, which needs them
        // to start a drag.
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        remove_ = GroupsScenes::iconButton(QStringLiteral("remove"), ColorRole::onError, GroupEditV::tr("Remove"), std::move(onRemove), 22);
        remove_->setObjectName(QStringLiteral("groupMemberRemove"));
        remove_->setParent(this);
        remove_->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 11px; }").arg(AppTheme::current()[ColorRole::error].name()));
        // The button overlaps the shared tile, its sibling, so it must be on top to be seen and
        // clicked.
        remove_->raise();
    }
    QToolButton* removeButton() const { return remove_; }
    void retranslate() {
        // Qt shows a tooltip that looks like markup as rich text; escaping keeps the translated
        // word literal. The accessible name is plain text and is not escaped.
        remove_->setToolTip(GroupEditV::tr("Remove").toHtmlEscaped());
        remove_->setAccessibleName(GroupEditV::tr("Remove"));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Over the top start corner of the shared tile, which stands at the start of the cell.
        const QWidget* tile = layout()->itemAt(0)->widget();
        // Overhangs the tile's start edge by 6. Left to right, a tile at x 6 puts the button at 0.
        // Right to left, QRect::right() is one less than the true edge, hence the + 1: in a cell
        // 200 wide with the tile ending at 194, a button 22 wide goes to 193 + 1 - 22 + 6 = 178,
        // flush with the cell's end.
        const int x = layoutDirection() == Qt::RightToLeft ? tile->geometry().right() + 1 - remove_->width() + 6 : tile->x() - 6;
        // The inner max keeps the upper bound at 0 or more when the cell is narrower than the
        // button, since std::clamp needs its low bound not above its high one.
        remove_->move(std::clamp(x, 0, std::max(0, width() - remove_->width())), 0);
    }
    // At either end of the list the key goes on to the base class. After a move the editor focuses
    // the tile at the new place, so pressing again carries the same member further.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() & Qt::ControlModifier) {
            if (event->key() == Qt::Key_Up && index_ > 0) {
                editor_->moveMember(index_, index_ - 1);
                return;
            }
            if (event->key() == Qt::Key_Down && index_ + 1 < editor_->group().items.size()) {
                editor_->moveMember(index_, index_ + 1);
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::current()[ColorRole::primary], 2));
        const QRect tile = layout()->itemAt(0)->widget()->geometry();
        painter.drawRoundedRect(QRectF(tile).adjusted(-3, -3, 3, 3), 14, 14);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Remembers where the press began; a null point means that no drag may start.
        if (event->button() == Qt::LeftButton) pressedAt_ = event->position().toPoint();
        QWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) || pressedAt_.isNull()) return;
        if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
        // Cleared before the drag starts, so one press begins at most one drag.
        pressedAt_ = QPoint();
        auto* drag = new QDrag(this);
        // The drag takes ownership of the mime data, and Qt deletes the drag object itself once it
        // is done.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kMemberMime), QByteArray::number(index_));
        drag->setMimeData(data);
        drag->setPixmap(grab());
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasFormat(QString::fromLatin1(kMemberMime))) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        bool ok = false;
        const int from = event->mimeData()->data(QString::fromLatin1(kMemberMime)).toInt(&ok);
        // Data that is not a number is dropped without accepting the event.
        if (!ok) return;
        event->acceptProposedAction();
        // Copied out because the queued call must not read this tile, which the rebuild may have
        // removed by then.
        const int to = index_;
        QPointer<GroupEditV> editor(editor_);
        // The drag's source tile is rebuilt away: move once the drag has ended.
        QMetaObject::invokeMethod(editor_, [editor, from, to] {
            if (editor) editor->moveMember(from, to);
        }, Qt::QueuedConnection);
    }

private:
    GroupEditV* editor_;
    int index_;
    QToolButton* remove_;
    QPoint pressedAt_;
};

// An output without a name, or with an empty one, is labelled by its number.
QString outputLabel(const ModuleDOut& output) {
    if (output.name && !output.name->isEmpty()) return *output.name;
    return GroupEditV::tr("Output %1").arg(localOneBased(output.id));
}

}  // namespace detail_group_edit_v

// The group is copied so that edits stay away from the caller's record until it is saved. The
// order matters: the page frame takes the save action, and rebuild() needs the scaffold and column
// that the frame returns.
GroupEditV::GroupEditV(GroupM group, ModuleVM module, SaveGroup onSave, QWidget* parent)
    : QWidget(parent), group_(group.copyWith()), module_(std::move(module)), onSave_(std::move(onSave)) {
    save_ = new SaveAction([this] { _on_save(); });
    const PageFrame::Built frame = GroupsScenes::pageFrame(this, group_.n, save_);
    scaffold_ = frame.scaffold;
    column_ = frame.column;
    rebuild();
}

// Draws the whole column from group_ and errors_. The text setters and tile pointers refer to the
// old rows, so they are cleared along with them before new ones are added. A focusIndex outside
// the tiles, such as the default -1, sets no focus.
void GroupEditV::rebuild(int focusIndex) {
    clearLayout(column_);
    texts_.clear();
    tiles_.clear();
    scaffold_->appBar()->setTitle(group_.n);

    auto* nameValue = new ElidedLabel(group_.n, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    nameValue->setObjectName(QStringLiteral("groupNameValue"));
    nameValue->setMaximumWidth(260);
    nameRow_ = new EditorRow(QString(), QString(), [this] { detach(_on_group_name_change(), "GroupEditV::rename"); }, nameValue);
    nameRow_->setObjectName(QStringLiteral("groupNameRow"));
    texts_.with<EditorRow>(nameRow_, [](EditorRow* row) { row->setTitle(tr("Name")); });
    column_->addWidget(new AppCard(nameRow_, {}, QMargins(0, 4, 0, 4)));

    laidOutWidth_ = windowWidth();
    if (!group_.items.isEmpty()) {
        // The shared tile is as wide as its share of the window; a column is never narrower.
        const int columns = laidOutWidth_ >= 1200 ? 4 : laidOutWidth_ >= 900 ? 3 : 2;
        // Takes 16 for the sides and 8 for each gap between columns, then shares out the rest. A
        // window 1200 wide gets 4 columns of (1200 - 16 - 24) / 4 = 290, and the grid is given
        // 296; one 400 wide gets 2 columns of (400 - 16 - 8) / 2 = 188, and the grid is given 194.
        const double tileWidth = (laidOutWidth_ - 16 - (columns - 1) * 8) / columns;
        auto* grid = new AdaptiveGrid(columns, tileWidth + 6, 8, 8);
        grid->setObjectName(QStringLiteral("groupMembers"));
        for (int index = 0; index < group_.items.size(); ++index) {
            QWidget* shared = DeviceCard::from_groupitem(group_.items[index], module_, laidOutWidth_);
            auto* tile = new detail_group_edit_v::MemberTile(this, index, shared, [this, index] { removeMember(index); });
            grid->addTile(tile);
            tiles_.append(tile);
            texts_.with<detail_group_edit_v::MemberTile>(tile, [](detail_group_edit_v::MemberTile* tile) { tile->retranslate(); });
        }
        column_->addWidget(grid);
    }

    addRow_ = new EditorRow(QStringLiteral("add"), QString(), [this] { detach(_on_add(), "GroupEditV::add"); });
    addRow_->setObjectName(QStringLiteral("groupAddRow"));
    texts_.with<EditorRow>(addRow_, [](EditorRow* row) { row->setTitle(tr("Add")); });
    column_->addWidget(new AppCard(addRow_, {}, QMargins(0, 4, 0, 4)));

    for (qsizetype i = 0; i < errors_.size(); ++i) {
        QLabel* line = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::error);
        line->setObjectName(QStringLiteral("groupError"));
        // Looks the message up by position each time the texts are applied, so a reworded errors_
        // shows without new labels. value() gives an empty string when the position no longer
        // exists.
        texts_.text(line, [this, i] { return errors_.value(i); });
        QFont font = line->font();
        font.setUnderline(true);
        line->setFont(font);
        line->setContentsMargins(16, 0, 16, 0);
        column_->addWidget(line);
    }
    column_->addStretch(1);
    // Comes last, when the new tiles exist; the tile that had the focus before is gone.
    if (focusIndex >= 0 && focusIndex < tiles_.size()) tiles_[focusIndex]->setFocus(Qt::OtherFocusReason);
}

// The target counts in the list after the member was taken out, so the member ends at exactly that
// index. With A, B, C, D, moving 0 to 2 leaves B, C, D and then gives B, C, A, D. Moving 0 to 3
// puts A at the end. A source out of range changes nothing, while a target out of range is
// clamped.
void GroupEditV::moveMember(int from, int to) {
    if (from < 0 || from >= group_.items.size()) return;
    GroupItemM item = group_.items.takeAt(from);
    to = std::clamp(to, 0, int(group_.items.size()));
    group_.items.insert(to, item);
    rebuild(to);
}

// An index out of range is ignored. The focus is not put on another member afterwards.
void GroupEditV::removeMember(int index) {
    if (index < 0 || index >= group_.items.size()) return;
    group_.items.removeAt(index);
    rebuild();
}

// Offers the visible outputs that are not yet in the group. Type and id are compared together,
// because an input may have the same id: a member that is input 3 does not hide output 3.
QList<GroupEditV::Offer> GroupEditV::offeredOutputs() const {
    QList<Offer> offers;
    for (const ModuleDOut& output : module_.visible_douts()) {
        const bool held = std::any_of(group_.items.begin(), group_.items.end(),
                                      [&](const GroupItemM& m) { return m.t == GroupItemM::output && m.i == output.id; });
        if (held) continue;
        GroupItemM item;
        item.i = output.id;
        item.t = GroupItemM::output;
        offers.append({detail_group_edit_v::outputLabel(output), QString(), item});
    }
    return offers;
}

// Works like offeredOutputs(), but goes through all of the module's inputs, with no filter for
// visible ones.
QList<GroupEditV::Offer> GroupEditV::offeredInputs() const {
    QList<Offer> offers;
    for (const ModuleDIn& input : module_.dins) {
        const bool held = std::any_of(group_.items.begin(), group_.items.end(),
                                      [&](const GroupItemM& m) { return m.t == GroupItemM::input && m.i == input.id; });
        if (held) continue;
        GroupItemM item;
        item.i = input.id;
        item.t = GroupItemM::input;
        const QString label = input.name && !input.name->isEmpty() ? *input.name : tr("Input %1").arg(localOneBased(input.id));
        offers.append({label, QString(), item});
    }
    return offers;
}

// Offers single values rather than whole sensors, so one sensor can appear several times, told
// apart by i2. The label is the kind of value, empty when it has none, and the sensor's name goes
// in the detail to tell equal kinds apart.
QList<GroupEditV::Offer> GroupEditV::offeredSensors() const {
    QList<Offer> offers;
    for (const SensorValueVM& value : module_.sensors_value_vms()) {
        const bool held = std::any_of(group_.items.begin(), group_.items.end(),
                                      [&](const GroupItemM& m) { return m.i == value.id && m.i2 == value.index; });
        if (held) continue;
        GroupItemM item;
        item.i = value.id;
        item.t = GroupItemM::sensorValue;
        item.i2 = value.index;
        const QString sensor = value.name && !value.name->isEmpty() ? *value.name : tr("Sensor %1").arg(localOneBased(value.id));
        offers.append({value.type ? value.type->toStringFa() : QString(), sensor, item});
    }
    return offers;
}

// Asks for the kind first and then for the item. A kind is listed when the module has items of it,
// even if all of them are already members. Cancelling either picker leaves the group as it was.
Task<> GroupEditV::_on_add() {
    const PageGuard self(this);
    constexpr int output = 0, input = 1, sensor = 2;
    QList<PickerOption<int>> kinds;
    if (!module_.visible_douts().isEmpty()) kinds.append({output, tr("Output"), std::nullopt, QStringLiteral("toggle_on"), {}, {}});
    if (!module_.dins.isEmpty()) kinds.append({input, tr("Input"), std::nullopt, QStringLiteral("input"), {}, {}});
    if (!module_.sensors_value_vms().isEmpty()) kinds.append({sensor, tr("Sensor"), std::nullopt, QStringLiteral("sensors"), {}, {}});
    const std::optional<int> kind = co_await dPicker(kinds, tr("Select item"));
    // The page may have been closed while the picker was open, so the guard is tested before
    // members are touched.
    if (!self || !kind) co_return;
    QList<Offer> offers;
    QString title;
    QString icon;
    switch (*kind) {
    case output: offers = self->offeredOutputs(), title = tr("Select output"), icon = QStringLiteral("toggle_on"); break;
    case input: offers = self->offeredInputs(), title = tr("Select input"), icon = QStringLiteral("input"); break;
    default: offers = self->offeredSensors(), title = tr("Select sensor"), icon = QStringLiteral("sensors"); break;
    }
    QList<PickerOption<int>> rows;
    for (int index = 0; index < offers.size(); ++index) {
        std::optional<QString> detail;
        if (!offers[index].detail.isEmpty()) detail = offers[index].detail;
        // The row's value is its position in offers. That list lives in the coroutine and does not
        // change during the second wait, so the picked number still fits it.
        rows.append({index, offers[index].label, detail, icon, {}, {}});
    }
    const std::optional<int> picked = co_await dPicker(rows, title);
    if (!self || !picked) co_return;
    self->group_.items.append(offers[*picked].item);
    self->rebuild();
}

// Takes the name as the dialog returns it; the check for an empty one is made in validate() when
// saving.
Task<> GroupEditV::_on_group_name_change() {
    const PageGuard self(this);
    const std::optional<QString> name = co_await GroupsScenes::dEditItemName(tr("Group name"), self->group_.n);
    if (!self || !name) co_return;
    self->group_.n = *name;
    self->rebuild();
}

void GroupEditV::_on_save() { detach(save(), "GroupEditV::save"); }

Task<> GroupEditV::save() {
    // A second call while a save is waiting ends here, whether or not it came through the save
    // button.
    if (saving_) co_return;
    errors_ = validate();
    if (!errors_.isEmpty()) {
        rebuild();
        co_return;
    }
    // Removes the error lines of an earlier failed attempt, now that errors_ is empty.
    rebuild();
    const PageGuard self(this);
    // Set before the wait, since the event loop can deliver another Save while the callback runs.
    saving_ = true;
    save_->setBusy(true);
    bool saved = false;
    try {
        saved = co_await self->onSave_(self->group_);
    } catch (const std::exception& e) {
        // The save operations report their own failures; one that throws anyway leaves the editor open.
        LogA::w(QStringLiteral("%1 save failed: ").arg(QLatin1String("GroupEditV")) + QString::fromUtf8(e.what()));
        saved = false;
    }
    // The page may be gone after the wait; its flags and save action must not be touched then.
    if (!self) co_return;
    self->saving_ = false;
    self->save_->setBusy(false);
    // Closing comes last, after the page's own state has been used. When the result is false the
    // editor stays open with the edits kept.
    if (saved) Navigator::closePage(self.get());
}

// An editor that is not inside another window is its own window; its own width then counts, but as
// no less than 400.
double GroupEditV::windowWidth() const {
    const QWidget* top = window();
    return top && top != this ? top->width() : std::max(width(), 400);
}

void GroupEditV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Small changes keep the tiles as they are, which avoids a rebuild at every step of a resize.
    // Laid out at 1000, the editor stays as it is up to 1024 and is rebuilt at 1025; rebuild()
    // then stores the new width as the base for the next comparison.
    if (std::abs(windowWidth() - laidOutWidth_) > 24) rebuild();
}

// Refuses just an empty name; a group without members passes.
QStringList GroupEditV::validate() const {
    QStringList errors;
    if (group_.n.isEmpty()) errors.append(tr("Group name cannot be empty"));
    return errors;
}

void GroupEditV::changeEvent(QEvent* event) {
    // The rows stay, so a focused member and a press are kept; the shown errors are worded anew.
    if (event->type() == QEvent::LanguageChange) {
        // Replaces the messages only when their number is the same, so switching the language does
        // not bring up an error before Save was pressed. It must come before apply(), whose
        // setters read errors_.
        if (const QStringList now = validate(); now.size() == errors_.size()) errors_ = now;
        texts_.apply();
    }
    QWidget::changeEvent(event);
}
