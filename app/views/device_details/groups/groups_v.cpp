/*
 * Lists the groups of one module and leads to their editor or to their deletion. The page keeps
 * its own copy of the module, which followHomeModule() brings up to date on a refresh signal or
 * when a list read reports back. rebuild() then draws from that copy. A module whose groups are
 * not known yet shows a placeholder box instead of rows, and a read is started for it.
 */
#include "views/device_details/groups/groups_v.h"

#include "dialogs/d_confirmation.h"
#include "platform/navigator.h"
#include "platform/page_guard.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_routes.h"
#include "views/module_list_read.h"
#include "views/route_args.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"

#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

GroupsV::GroupsV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)) {
    followHomeModule(module_);
    add_ = GroupsScenes::iconButton(QStringLiteral("add"), ColorRole::primary, tr("Add"), [this] { add(); }, 40);
    add_->setObjectName(QStringLiteral("groupsAdd"));
    const PageFrame::Built frame = GroupsScenes::pageFrame(this, tr("Groups"), add_);
    scaffold_ = frame.scaffold;
    column_ = frame.column;
    refresh_ = RefreshNotifier::listen(
        [this](PageToRefresh) {
            followHomeModule(module_);
            rebuild();
        },
        this);
    // The first callback updates the module and tells the reader whether the groups are known now;
    // the second redraws the page.
    read_ = new ModuleListRead(
        this, ModuleListKind::groups,
        [this] {
            followHomeModule(module_);
            return module_.groups.has_value();
        },
        [this] { rebuild(); });
    // Needs read_ to exist already, because an unread list asks it whether the read failed.
    rebuild();
    if (!module_.groups) read_->start(module_);
}

std::optional<qint64> GroupsV::_first_available_group_id(const ModuleVM& module) {
    return GroupsScenes::firstFreeId(module.groups);
}

// An absent list and an empty one differ. Absent means not read yet: the add button is off and the
// box offers to read again. Empty means the module has no groups: no card is drawn, but adding
// works.
void GroupsV::rebuild() {
    clearLayout(column_);
    texts_.clear();
    rows_.clear();
    add_->setEnabled(module_.groups.has_value());
    if (!module_.groups) {
        column_->addWidget(GroupsScenes::unreadListBox(read_->failed(), [] { return Handlers::unreadListText(QStringLiteral("groups")); },
                                                       [this] { read_->start(module_); }, texts_));
        column_->addStretch(1);
        return;
    }
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    for (const GroupM& group : module_.groups.value_or(QList<GroupM>())) {
        // The callbacks hold the group by value, since a refresh can replace module_ and its list
        // while the row still exists.
        QToolButton* remove = GroupsScenes::iconButton(QStringLiteral("delete"), ColorRole::error, tr("Delete"),
                                                       [this, group] { detach(confirmDelete(group), "GroupsV::confirmDelete"); });
        remove->setObjectName(QStringLiteral("groupDelete"));
        auto* row = new EditorRow(QStringLiteral("account_tree"), group.n, [this, group] { edit(group); }, remove);
        row->setObjectName(QStringLiteral("groupRow"));
        rows->addWidget(row);
        rows_.append(row);
    }
    if (rows_.isEmpty())
        delete list;
    else
        column_->addWidget(new AppCard(list, {}, QMargins(0, 4, 0, 4)));
    column_->addStretch(1);
}

void GroupsV::add() {
    if (!module_.groups) return;  // a new id needs the module's groups
    const std::optional<qint64> id = _first_available_group_id(module_);
    if (!id) {
        Utils::toast(tr("This module already has 100 groups; delete one to add another."), true);
        return;
    }
    // The new group exists only in the arguments passed to the editor. It is not put into module_
    // here, so leaving the editor without saving adds no group to this list.
    GroupM group;
    group.i = *id;
    edit(group);
}

void GroupsV::edit(const GroupM& group) {
    Navigator::pushNamed(ModuleRoutes::kGroupEditV, GroupEditArgs{module_, group}.toRoute());
}

// Takes the group by value because the coroutine outlives the call: the row that started it may be
// rebuilt while the question is open.
Task<> GroupsV::confirmDelete(GroupM group) {
    const PageGuard self(this);
    ConfirmationOptions options;
    options.destructive = true;
    const std::optional<bool> yes = co_await dConfirmation(tr("Are you sure you want to delete group %1?").arg(group.n), options);
    // A dismissed dialog gives no value, which also differs from true, so it counts as a no. A
    // group without an id is not deleted.
    if (!self || yes != true || !group.i) co_return;
    co_await Handlers::group_del(self->module_, *group.i);
    // The second wait needs its own check that the page still exists.
    if (self) self->rebuild();
}

void GroupsV::changeEvent(QEvent* event) {
    // The rows carry translated texts set when they were made, so they are made again.
    if (event->type() == QEvent::LanguageChange) rebuild();
    QWidget::changeEvent(event);
}
