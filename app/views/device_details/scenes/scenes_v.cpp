/*
 * Shows a module's scenes as a grid of tiles that run, edit or delete them, with separate views
 * for an unread list and an empty one. The constructor starts a read when the module holds no list
 * yet, and both that read and refresh notices end in rebuild(), which draws everything from
 * module_. Adding and editing open the scene editor through a route, while running and deleting go
 * through Handlers. An event filter sizes the tiles and notes where a press happened, so that the
 * menu can open at that point.
 */
#include "views/device_details/scenes/scenes_v.h"

#include "dialogs/d_confirmation.h"
#include "platform/navigator.h"
#include "platform/page_guard.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/utils.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_routes.h"
#include "views/home/components/scene_card.h"
#include "views/module_list_read.h"
#include "views/route_args.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <nlohmann/json.hpp>

// The button comes before the frame that holds it, and read_ before the first rebuild(), which
// asks it whether the read failed. The read is started last, and only when the module has no
// scenes list.
ScenesV::ScenesV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)) {
    followHomeModule(module_);
    add_ = GroupsScenes::iconButton(QStringLiteral("add"), ColorRole::primary, tr("Add"), [this] { add(); }, 40);
    add_->setObjectName(QStringLiteral("scenesAdd"));
    const PageFrame::Built frame = GroupsScenes::pageFrame(this, tr("Scenes"), add_);
    scaffold_ = frame.scaffold;
    column_ = frame.column;
    // These setters belong to widgets that last as long as the page. They are kept apart from
    // texts_, which each rebuild() clears.
    frameTexts_.with<QToolButton>(add_, [](QToolButton* add) {
        add->setToolTip(tr("Add"));
        add->setAccessibleName(tr("Add"));
    });
    frameTexts_.with<CAppBar2>(scaffold_->appBar(), [](CAppBar2* bar) { bar->setTitle(tr("Scenes")); });
    // followHomeModule() goes first because rebuild() looks at module_ alone.
    refresh_ = RefreshNotifier::listen(
        [this](PageToRefresh) {
            followHomeModule(module_);
            rebuild();
        },
        this);
    // The first callback tells whether module_ now holds a scenes list, and the second redraws the
    // page. An empty list counts as held, since only the optional is tested.
    read_ = new ModuleListRead(
        this, ModuleListKind::scenes,
        [this] {
            followHomeModule(module_);
            return module_.scenes.has_value();
        },
        [this] { rebuild(); });
    rebuild();
    if (!module_.scenes) read_->start(module_);
}

// Empty when no id is free, which add() turns into a notice.
std::optional<qint64> ScenesV::_firstAvailableSceneId(const ModuleVM& module) {
    return GroupsScenes::firstFreeId(module.scenes);
}

// Draws one of three states: list not read, list empty, or the grid. The pointers to the old tiles
// and grid are reset first, so that eventFilter() does not work on widgets of an earlier drawing.
void ScenesV::rebuild() {
    clearLayout(column_);
    texts_.clear();
    tiles_.clear();
    empty_ = nullptr;
    grid_ = nullptr;
    // Without the list a free id cannot be determined, so adding stays disabled until it is there.
    add_->setEnabled(module_.scenes.has_value());
    if (!module_.scenes) {
        // The box is told whether the last read failed, and its callback starts the read again.
        column_->addWidget(GroupsScenes::unreadListBox(read_->failed(), [] { return Handlers::unreadListText(QStringLiteral("scenes")); },
                                                       [this] { read_->start(module_); }, texts_));
        column_->addStretch(1);
        return;
    }
    const QList<SceneM> scenes = module_.scenes.value_or(QList<SceneM>());
    if (scenes.isEmpty()) {
        empty_ = new QWidget;
        empty_->setObjectName(QStringLiteral("scenesEmpty"));
        auto* box = new QVBoxLayout(empty_);
        box->setContentsMargins(16, 64, 16, 16);
        box->setSpacing(16);
        auto* icon = new QLabel;
        icon->setPixmap(AppIcons::pixmap(QStringLiteral("auto_awesome_motion"),
                                         withOpacity(AppTheme::current()[ColorRole::onSurfaceVariant], 0.5), 72, 2.0));
        icon->setFixedSize(72, 72);
        icon->setScaledContents(true);
        box->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* text = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, ColorRole::onSurfaceVariant, false);
        text->setObjectName(QStringLiteral("scenesEmptyText"));
        texts_.text(text, [] { return tr("No scenes available"); });
        box->addWidget(text, 0, Qt::AlignHCenter);
        auto* create = new AppButton(QString(), [this] { add(); }, AppButtonVariant::primary, QStringLiteral("add"));
        create->setObjectName(QStringLiteral("scenesCreateFirst"));
        texts_.text(create, [] { return tr("Create First Scene"); });
        box->addWidget(create, 0, Qt::AlignHCenter);
        column_->addWidget(empty_);
        column_->addStretch(1);
        return;
    }
    auto* grid = grid_ = new QWidget;
    // The filter is installed before the grid enters the column, so its first resize already sets
    // the tile heights.
    grid->installEventFilter(this);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(12);
    for (int index = 0; index < scenes.size(); ++index) {
        // The handlers below capture this copy, which keeps them independent of the local list
        // that ends with this call.
        const SceneM scene = scenes[index];
        auto* tile = new WSceneCard(scene, module_);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Lets eventFilter() get from a card back to its scene.
        tile->setProperty("sceneIndex", index);
        // The first handler runs the scene, provided it has an id. The second opens the menu at
        // _tapPos, which the filter has set by then, because an event filter sees the press before
        // the card does.
        tile->card()->setHandlers({[this, scene] {
                                       if (scene.i) detach(Handlers::scene_run(module_, *scene.i), "ScenesV::run");
                                   },
                                   [this, scene] { detach(_showSceneMenu(scene, _tapPos), "ScenesV::menu"); }, {}});
        tile->card()->installEventFilter(this);
        // Fills row by row: index 3 goes to row 1, column 1.
        cells->addWidget(tile, index / 2, index % 2);
        tiles_.append(tile);
    }
    // Equal stretch keeps both columns the same width, so a single scene takes half the row.
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    column_->addWidget(grid);
    column_->addStretch(1);
}

// Watches the grid for its width and the cards for presses and context menus. A press is only
// noted and still reaches the card; a context menu on a tile's card is handled here and goes no
// further.
bool ScenesV::eventFilter(QObject* watched, QEvent* event) {
    // Two columns of tiles twice as wide as high, as high as the tile is drawn anywhere at the most: a
    // wide window makes them wider, not taller.
    if (watched == grid_ && event->type() == QEvent::Resize) {
        // Takes off the 12 pixel gap, then a quarter of the rest is half a column's width. A grid
        // 412 wide has columns of 200 and gives a height of 100 before the clamp.
        const int height = std::clamp((grid_->width() - 12) / 4, WSceneCard::kMinHeight, WSceneCard::kMaxHeight);
        for (WSceneCard* tile : tiles_) tile->setFixedHeight(height);
        return false;
    }
    auto* card = qobject_cast<QWidget*>(watched);
    if (card && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu)) {
        QPoint global;
        // A context menu opened without the mouse has no useful pointer position, so the centre of
        // the card is used.
        if (event->type() == QEvent::MouseButtonPress)
            global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        else if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse)
            global = static_cast<QContextMenuEvent*>(event)->globalPos();
        else
            global = card->mapToGlobal(card->rect().center());
        // Kept in window coordinates, the form in which both menu calls pass it on.
        _tapPos = card->window()->mapFromGlobal(global);
        if (event->type() == QEvent::ContextMenu) {
            for (WSceneCard* tile : tiles_) {
                if (tile->card() != card) continue;
                const int index = tile->property("sceneIndex").toInt();
                const QList<SceneM> scenes = module_.scenes.value_or(QList<SceneM>());
                // The index dates from the last rebuild(), so it is checked against the list
                // module_ holds now.
                if (index < scenes.size()) detach(_showSceneMenu(scenes[index], _tapPos), "ScenesV::menu");
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the editor on a new scene that has nothing but a free id. Nothing is added to module_
// here.
void ScenesV::add() {
    if (!module_.scenes) return;  // a new id needs the module's scenes
    const std::optional<qint64> id = _firstAvailableSceneId(module_);
    if (!id) {
        Utils::toast(tr("This module already has 100 scenes; delete one to add another."), true);
        return;
    }
    SceneM scene;
    scene.i = *id;
    edit(scene);
}

void ScenesV::edit(const SceneM& scene) {
    Navigator::pushNamed(ModuleRoutes::kSceneEditV, SceneEditArgs{module_, scene}.toRoute());
}

// Opens the menu and acts on the choice. The entries are told apart by their fixed second value,
// not by the translated label, so the comparison works in every language.
Task<> ScenesV::_showSceneMenu(SceneM scene, QPoint position) {
    const PageGuard self(this);
    const QList<MenuEntry> entries = {{tr("Settings"), QStringLiteral("settings"), AppIcons::icon(QStringLiteral("settings"), AppTheme::current()[ColorRole::onSurface], 20)},
                                      {tr("Delete"), QStringLiteral("delete"), AppIcons::icon(QStringLiteral("delete"), AppTheme::current()[ColorRole::error], 20)}};
    const std::optional<QVariant> chosen = co_await Utils::show_menu(entries, position);
    // Nothing happens when the menu was dismissed or the page went away while it was open.
    if (!self || !chosen) co_return;
    if (chosen->toString() == QLatin1String("settings"))
        self->edit(scene);
    else if (chosen->toString() == QLatin1String("delete"))
        co_await self->confirmDelete(scene);
}

// Deletes the scene by its id after a confirmation. It changes neither module_ nor the tiles;
// those follow through the refresh and read callbacks.
Task<> ScenesV::confirmDelete(SceneM scene) {
    const PageGuard self(this);
    ConfirmationOptions options;
    options.destructive = true;
    const std::optional<bool> yes = co_await dConfirmation(tr("Are you sure you want to delete this scene?"), options);
    // Comparing the optional with true covers both a refusal and a dismissed dialog, as an empty
    // optional is not equal to true.
    if (!self || yes != true || !scene.i) co_return;
    co_await Handlers::scene_del(self->module_, *scene.i);
}

void ScenesV::changeEvent(QEvent* event) {
    // The rows stay, so a focused tile and a press are kept; the tiles put their own titles anew.
    if (event->type() == QEvent::LanguageChange) {
        frameTexts_.apply();
        texts_.apply();
    }
    QWidget::changeEvent(event);
}
