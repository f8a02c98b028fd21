#include "views/device_details/module_details_v2.h"

#include "platform/navigator.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/device_details/module_page_parts.h"
#include "views/device_details/module_routes.h"
#include "views/home/components/device_card.h"
#include "views/home/components/device_link_status.h"
#include "views/home/components/scene_card.h"
#include "views/home/components/sensor_card.h"
#include "views/home/module_section_layout.h"
#include "views/route_args.h"
#include "views/security_system/wss_on_off.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/io_state_unknown.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

QPoint ModuleDetailsV2::_tapPos;

namespace detail_module_details_v2 {

// Page widths of the size classes: phone unbounded, tablet 960, desktop 1120, large desktop 1280.
constexpr double kTablet = 960, kDesktop = 1120, kLarge = 1280;

QWidget* spacer(int height) {
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return gap;
}

}  // namespace detail_module_details_v2

using namespace detail_module_details_v2;

ModuleDetailsV2::ModuleDetailsV2(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), scaffold_(new CScaffold(this)), content_(new QWidget), column_(new QVBoxLayout(content_)) {
    // Opened for a module the list does not hold (yet): the page shows the module it was given.
    if (std::optional<ModuleVM> listed = findHomeModule(module_.mid)) module_ = std::move(*listed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setGradient(true);
    scaffold_->setAppBar(new CAppBar2);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(new AdaptivePageBody(content_, kTablet, kDesktop, kLarge));
    scroll->widget()->setAutoFillBackground(false);
    scaffold_->setBody(scroll);
    _rnsub = RefreshNotifier::listen([this](PageToRefresh) { onRefresh(); }, this);
    rebuild();
}

void ModuleDetailsV2::onRefresh() {
    std::optional<ModuleVM> found = findHomeModule(module_.mid);
    if (!found) {
        // Removed, hidden or another account: back to the first route, which closes this page.
        _rnsub.cancel();
        ModulePageParts::popToFirstRoute();
        return;
    }
    module_ = std::move(*found);
    // A filter on a group that no longer exists falls back to all groups.
    if (filter_ && *filter_ != kNoGroup) {
        bool exists = false;
        for (const GroupM& group : module_.groups.value_or(QList<GroupM>()))
            if (group.i == *filter_) exists = true;
        if (!exists) filter_.reset();
    }
    rebuild();
}

void ModuleDetailsV2::setGroupFilter(std::optional<qint64> filter) {
    filter_ = filter;
    rebuild();
}

double ModuleDetailsV2::contentWidth() const {
    const double w = width() > 0 ? width() : 400;
    const AdaptiveMetrics metrics = AdaptiveBreakpoints::metricsFor(w, kTablet, kDesktop, kLarge);
    return std::min(w, metrics.pageMaxWidth) - 2 * metrics.gutter;
}

void ModuleDetailsV2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuildIfLayoutChanged();
}

void ModuleDetailsV2::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) rebuild();
    QWidget::changeEvent(event);
}

void ModuleDetailsV2::rebuildIfLayoutChanged() {
    const double w = contentWidth();
    const bool phone = AdaptiveBreakpoints::sizeClassOf(width()) == AdaptiveSizeClass::phone;
    if (drawnPhone_ != phone || drawnWrap_ != (w >= 900) || drawnWideGrid_ != ModulePageParts::controlLayoutWide(w)) rebuild();
}

QList<ModuleDetailsV2::Action> ModuleDetailsV2::_actions() const {
    const ModuleVM m = module_;
    QList<Action> actions;
    actions.append({tr("Settings"), QStringLiteral("settings"),
                    [m] { Navigator::pushNamed(ModuleRoutes::kModuleSettingsV, RouteArgs{m, QString(), Json()}); }});
    actions.append({tr("History"), QStringLiteral("history"),
                    [m] { Navigator::pushNamed(ModuleRoutes::kEventsV, ModuleIdArgs{m.mid}.toRoute()); }});
    if (!(m.schema == 1 && !m.hasIfttCapability()))
        actions.append({tr("If-Then"), QStringLiteral("play_circle"),
                        [m] { Navigator::pushNamed(ModuleRoutes::kIFTTHomeV, RouteArgs{m, QString(), Json()}); }});
    if (m.hasSchedCapability())
        actions.append({tr("Schedules"), QStringLiteral("calendar_month"),
                        [m] { Navigator::pushNamed(ModuleRoutes::kSchedHomeV, RouteArgs{m, QString(), Json()}); }});
    return actions;
}

QStringList ModuleDetailsV2::actionLabels() const {
    QStringList labels;
    for (const Action& action : _actions()) labels.append(action.label);
    return labels;
}

QStringList ModuleDetailsV2::sectionTitles() const { return titles_; }
QWidget* ModuleDetailsV2::bottomBar() const { return bottomBar_.data(); }
QWidget* ModuleDetailsV2::wideBar() const { return wideBar_.data(); }
QList<QWidget*> ModuleDetailsV2::groupTiles(qint64 groupId) const { return groupTiles_.value(groupId); }

void ModuleDetailsV2::rebuild() {
    const double w = contentWidth();
    const bool phone = AdaptiveBreakpoints::sizeClassOf(width() > 0 ? width() : 400) == AdaptiveSizeClass::phone;
    drawnPhone_ = phone;
    drawnWrap_ = w >= 900;
    drawnWideGrid_ = ModulePageParts::controlLayoutWide(w);
    titles_.clear();
    groupTiles_.clear();

    scaffold_->appBar()->setTitle(module_.name.value_or(QString()));
    auto* trailing = new QWidget;
    auto* chips = new QHBoxLayout(trailing);
    chips->setContentsMargins(0, 0, 8, 0);
    chips->addWidget(new DeviceLinkStatus(module_, false));
    scaffold_->appBar()->setActions({trailing});

    clearLayout(column_);
    if (phone) {
        QWidget* bar = buildBottomBar();
        bottomBar_ = bar;
        scaffold_->setBottomBar(bar);
        wideBar_.clear();
    } else {
        scaffold_->setBottomBar(nullptr);
        bottomBar_.clear();
        QWidget* bar = buildWideBar();
        wideBar_ = bar;
        column_->addWidget(bar);
        column_->addWidget(spacer(14));
    }
    if (QWidget* scenes = buildScenes(int(w))) column_->addWidget(scenes);

    const QList<GroupM> groups = module_.groups.value_or(QList<GroupM>());
    bool menuOffered = false;
    if (!groups.isEmpty() && filter_ != kNoGroup) {
        for (const GroupM& group : groups) {
            if (filter_ && group.i != *filter_) continue;
            column_->addWidget(buildGroupSection(group, w));
            menuOffered = true;
        }
    }
    const bool ungroupedWanted = filter_ == kNoGroup || (!filter_ && groups.isEmpty());
    if (ungroupedWanted && (!module_.douts_ungrouped().isEmpty() || !module_.sensors_ungrouped().isEmpty())) {
        column_->addWidget(buildUngrouped(w));
        menuOffered = true;
    }
    // While a filter hides everything, a title naming it keeps the menu within reach.
    if (filter_ && !menuOffered) {
        QString name = tr("No group");
        for (const GroupM& group : groups)
            if (group.i == *filter_) name = group.n;
        QPointer<ModuleDetailsV2> self(this);
        titles_.append(name);
        column_->addWidget(ModulePageParts::sectionTitle(name, [self](QPoint at) {
            if (self) detach(self->_onTapGroupsDropDown(at), "ModuleDetailsV2 group menu");
        }));
    }
    column_->addStretch(1);
}

QWidget* ModuleDetailsV2::buildScenes(int contentWidth) {
    const QList<SceneM> scenes = module_.scenes.value_or(QList<SceneM>());
    if (scenes.isEmpty()) return nullptr;
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("moduleScenes"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const ModuleVM m = module_;
    col->addWidget(ModulePageParts::sectionTitle(tr("Scenes"), [m](QPoint) {
        Navigator::pushNamed(ModuleRoutes::kScenesV, RouteArgs{m, QString(), Json()});
    }));
    col->addWidget(spacer(6));
    QList<QWidget*> cards;
    for (const SceneM& scene : scenes) {
        auto* card = new WSceneCard(scene, m);
        if (scene.i) {
            const qint64 id = *scene.i;
            card->card()->setHandlers({.onTap = [m, id] { detach(Handlers::scene_run(m, id), "Handlers::scene_run"); }});
        }
        cards.append(card);
    }
    scenesWrap_ = contentWidth >= 900;
    if (scenesWrap_) {
        const QSize size = WSceneCard::unboundedSize(window() ? window()->width() : contentWidth);
        auto* grid = new SectionGrid([size](int w) { return std::max(1, (w + 10) / (size.width() + 10)); },
                                     [size](int) { return size.height(); }, 10, 10);
        grid->setObjectName(QStringLiteral("sceneWrap"));
        for (QWidget* card : cards) grid->addTile(card);
        col->addWidget(grid);
    } else {
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (QWidget* card : cards) {
            row->addWidget(card);
            row->addSpacing(10);
        }
        row->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("sceneRow"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(strip);
        scroll->setFixedHeight(strip->sizeHint().height() + 4);
        scroll->viewport()->setAutoFillBackground(false);
        strip->setAutoFillBackground(false);
        col->addWidget(scroll);
    }
    col->addWidget(spacer(16));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    col->addWidget(line);
    col->addWidget(spacer(8));
    return section;
}

QWidget* ModuleDetailsV2::buildGroupSection(const GroupM& group, double width) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("groupSection"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<ModuleDetailsV2> self(this);
    titles_.append(group.n);
    col->addWidget(ModulePageParts::sectionTitle(group.n, [self](QPoint at) {
        if (self) detach(self->_onTapGroupsDropDown(at), "ModuleDetailsV2 group menu");
    }));
    QList<QWidget*> tiles;
    QList<QWidget*> wholeSensors;
    for (const GroupItemM& item : group.items) {
        QWidget* tile = nullptr;
        switch (item.t) {
            case GroupItemM::output: {
                const std::optional<ModuleDOut> out = item.i ? module_.getSwichById(*item.i) : std::nullopt;
                if (out && out->hidden != 1) tile = DeviceCard::output(module_, *out, out->id, true);
                break;
            }
            case GroupItemM::input: {
                const std::optional<ModuleDIn> in = item.i ? module_.getDinById(*item.i) : std::nullopt;
                if (in) tile = DeviceCard::input(module_, *in, true);
                break;
            }
            case GroupItemM::sensorValue:
            case GroupItemM::sensor: {
                // A whole sensor (kind 4, or kind 3 without a value index) is shown whole, as its card.
                if (item.t == GroupItemM::sensor || !item.i2) {
                    for (const SensorVM1& sensor : module_.sensors_v1.value_or(QList<SensorVM1>()))
                        if (item.i && sensor.id == *item.i) wholeSensors.append(new DeviceCard3(module_, sensor, QMargins()));
                    continue;
                }
                const std::optional<SensorValueVM> value = item.i ? module_.getSensorById(*item.i, *item.i2) : std::nullopt;
                if (value) tile = DeviceCard::sensor(*value);
                break;
            }
            default: break;
        }
        tiles.append(tile ? tile : ModulePageParts::emptyTile());
    }
    if (group.i) groupTiles_.insert(*group.i, tiles);
    if (!tiles.isEmpty()) col->addWidget(ModulePageParts::controlGrid(tiles, width));
    if (!wholeSensors.isEmpty()) {
        if (!tiles.isEmpty()) col->addWidget(spacer(12));
        col->addWidget(ModulePageParts::sensorCards(wholeSensors));
    }
    col->addWidget(spacer(12));
    return section;
}

QWidget* ModuleDetailsV2::buildUngrouped(double width) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("ungroupedSection"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const bool hasGroups = module_.groups && !module_.groups->isEmpty();
    const QString title = hasGroups ? tr("No group") : tr("All");
    titles_.append(title);
    QPointer<ModuleDetailsV2> self(this);
    col->addWidget(ModulePageParts::sectionTitle(title, [self](QPoint at) {
        if (self) detach(self->_onTapGroupsDropDown(at), "ModuleDetailsV2 group menu");
    }));
    if (module_.hasSecuritySystemCapability()) {
        col->addWidget(new WSS_ON_OFF(module_));
        col->addWidget(spacer(8));
    }
    const QList<SensorVM1> sensors = module_.sensors_v1.value_or(QList<SensorVM1>());
    if (!sensors.isEmpty()) {
        QList<QWidget*> cards;
        for (const SensorVM1& sensor : sensors) cards.append(new DeviceCard3(module_, sensor, QMargins()));
        col->addWidget(ModulePageParts::sensorCards(cards));
        col->addWidget(spacer(8));
    }
    const QList<ModuleDOut> outputs = module_.douts_ungrouped();
    if (!outputs.isEmpty()) {
        QList<QWidget*> tiles;
        for (const ModuleDOut& out : outputs) tiles.append(DeviceCard::output(module_, out, out.id, true));
        col->addWidget(ModulePageParts::controlGrid(tiles, width));
        col->addWidget(spacer(64));
    }
    return section;
}

Task<> ModuleDetailsV2::_onTapGroupsDropDown(QPoint globalPos) {
    _tapPos = globalPos;
    QPointer<ModuleDetailsV2> self(this);
    const ModuleVM m = module_;
    const QList<GroupM> groups = m.groups.value_or(QList<GroupM>());
    const QColor iconColour = AppTheme::current()[ColorRole::onSurfaceVariant];
    // Values: "all", "none", "manage", or a group id.
    QList<MenuEntry> entries;
    entries.append({tr("All groups"), QStringLiteral("all"), {}, true});
    entries.append(MenuEntry{});
    for (const GroupM& group : groups) entries.append({group.n, QVariant::fromValue(group.i.value_or(0)), {}, group.i.has_value()});
    if (!groups.isEmpty()) entries.append(MenuEntry{});
    entries.append({tr("No group"), QStringLiteral("none"), {}, true});
    entries.append(MenuEntry{});
    entries.append({tr("Manage groups"), QStringLiteral("manage"), AppIcons::icon(QStringLiteral("settings"), iconColour, 20), true});
    QWidget* win = window();
    const QPoint local = win ? win->mapFromGlobal(globalPos) : globalPos;
    const std::optional<QVariant> chosen = co_await Utils::show_menu(entries, local);
    if (!self) co_return;
    if (chosen) {
        const QString text = chosen->typeId() == QMetaType::QString ? chosen->toString() : QString();
        if (text == QLatin1String("all")) self->filter_.reset();
        else if (text == QLatin1String("none")) self->filter_ = kNoGroup;
        else if (text == QLatin1String("manage")) Navigator::pushNamed(ModuleRoutes::kGroupsV, RouteArgs{m, QString(), Json()});
        else self->filter_ = chosen->toLongLong();
    }
    self->rebuild();
}

QWidget* ModuleDetailsV2::buildWideBar() {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("module-detail-wide-actions"));
    const ColorScheme& s = AppTheme::current();
    bar->setStyleSheet(QStringLiteral("QFrame#module-detail-wide-actions { border: 1px solid %1; border-radius: 16px; background: %2; }")
                           .arg(s[ColorRole::outlineVariant].name(), withOpacity(s[ColorRole::surfaceContainerLow], 0.8).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    for (const Action& action : _actions()) {
        auto* button = new AppButton(action.label, action.run, AppButtonVariant::secondary, action.icon);
        button->setObjectName(QStringLiteral("moduleAction"));
        row->addWidget(button);
    }
    row->addStretch(1);
    return bar;
}

QWidget* ModuleDetailsV2::buildBottomBar() {
    auto* band = new QFrame;
    band->setObjectName(QStringLiteral("module-detail-bottom-actions"));
    const ColorScheme& s = AppTheme::current();
    band->setStyleSheet(QStringLiteral("QFrame#module-detail-bottom-actions { border-top: 1px solid %1; background: %2; }")
                            .arg(s[ColorRole::outlineVariant].name(), s[ColorRole::surfaceContainer].name()));
    auto* outer = new QHBoxLayout(band);
    outer->setContentsMargins(8, 6, 8, 6);
    auto* inner = new QWidget;
    inner->setMaximumWidth(700);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const Action& action : _actions()) {
        auto* item = new QToolButton;
        item->setObjectName(QStringLiteral("moduleAction"));
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setIcon(AppIcons::icon(action.icon, s[ColorRole::onSurfaceVariant], 26));
        item->setIconSize({26, 26});
        item->setText(action.label);
        item->setAutoRaise(true);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        const auto run = action.run;
        connect(item, &QToolButton::clicked, item, [run] { run(); });
        row->addWidget(item, 1);
    }
    outer->addStretch(0);
    outer->addWidget(inner, 1);
    outer->addStretch(0);
    return band;
}
