/*
 * Builds the page of one module and keeps it current: link status, actions, scenes, and the
 * outputs, inputs and sensors by group. rebuild() makes the widgets from module_ and filter_,
 * registering closures in inPlace_ for widgets that show values and setters in texts_ for the
 * page's own labels. On a refresh, onRefresh() replaces module_ and compares rowsKey() with
 * drawnKey_: an equal key leads at most to running the closures, a different one to a rebuild. A
 * new width goes through relayOut(), which rearranges the widgets at hand, and a new language
 * through retranslate(). Whatever decides which widgets exist therefore has to be part of
 * rowsKey().
 */
#include "views/device_details/module_details_v2.h"

#include "platform/json.h"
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

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Shared by all pages of this class: the global position of the latest tap that opened a group
// menu.
QPoint ModuleDetailsV2::_tapPos;

namespace detail_module_details_v2 {

// Page widths of the size classes: phone unbounded, tablet 960, desktop 1120, large desktop 1280.
constexpr double kTablet = 960, kDesktop = 1120, kLarge = 1280;

// Returns a widget without a parent, which the layout it is added to takes over. Being a widget
// and not a layout spacing, it can be hidden, as showBars does with wideGap_.
QWidget* spacer(int height) {
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return gap;
}

}  // namespace detail_module_details_v2

using namespace detail_module_details_v2;

// column_ is constructed on content_, so content_ has to stay declared before column_ in the
// class: members are initialised in declaration order, whatever the order written here.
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
    // QScrollArea::setWidget switches autoFillBackground on for the widget it takes, so this has
    // to come after it. Otherwise the page body would paint over the gradient of the scaffold.
    scroll->widget()->setAutoFillBackground(false);
    scaffold_->setBody(scroll);
    // The page named in the signal is ignored: each signal makes onRefresh read the module again
    // and decide by comparison whether there is anything to do.
    _rnsub = RefreshNotifier::listen([this](PageToRefresh) { onRefresh(); }, this);
    // This first build uses whatever width the widget has before its parent lays it out. The
    // resize that follows corrects the layout through relayOut, without building the tiles twice.
    rebuild();
}

// Ends in one of four ways: the page closes, nothing happens, the values are updated in the
// existing widgets, or everything is built again.
void ModuleDetailsV2::onRefresh() {
    std::optional<ModuleVM> found = findHomeModule(module_.mid);
    if (!found) {
        // Removed, hidden or another account: back to the first route, which closes this page.
        _rnsub.cancel();
        ModulePageParts::popToFirstRoute();
        return;
    }
    // A packet of another module hands this one unchanged: no value to show anew.
    const bool sameValues = *found == module_ && found->schema == module_.schema;
    // The comparison above has to precede this move, which replaces the old values. From here on
    // module_ is the new module, as the filter check, rowsKey and the closures need it.
    module_ = std::move(*found);
    // A filter on a group that no longer exists falls back to all groups.
    if (filter_ && *filter_ != kNoGroup) {
        // kNoGroup is left out of this check because it is a choice of its own and not the id of a
        // group. A group without an id never matches a filter.
        bool exists = false;
        for (const GroupM& group : module_.groups.value_or(QList<GroupM>()))
            if (group.i == *filter_) exists = true;
        // The filter is part of rowsKey, so dropping it makes the key differ from drawnKey_ and
        // the page is rebuilt with all groups.
        if (!exists) filter_.reset();
    }
    // New values of the same rows (a state, a reading, the uptime) go into the tiles the page has.
    if (rowsKey(module_) == drawnKey_) {
        if (!sameValues) updateInPlace();
        return;
    }
    rebuild();
}

// Describes as text what rebuild() would draw for a module under the current filter. What a widget
// fixes when it is built belongs in here; what a closure in inPlace_ can change stays out, or each
// reading would cost a rebuild.
QString ModuleDetailsV2::rowsKey(const ModuleVM& m) const {
    // The width is no part of it: a new width lays the same rows out anew (relayOut), and a key taken
    // at another width would make the next push rebuild every tile.
    Json key = Json::object();
    key["filter"] = filter_ ? Json(*filter_) : Json();
    key["security"] = m.hasSecuritySystemCapability();
    // These are the values _actions() chooses its entries by. A new condition there needs its
    // value here too, or the bars would keep the old buttons and relabelled() would pair labels
    // with the wrong ones.
    key["actions"] = Json::array({m.schema, m.hasIfttCapability(), m.hasSchedCapability()});
    // A chip or card keeps the scene it was built for (its name and steps): an edited scene is a new row.
    Json scenes = Json::array();
    for (const SceneM& scene : m.scenes.value_or(QList<SceneM>())) scenes.push_back(scene.toMap());
    key["scenes"] = scenes;
    // A tile chooses its kind, icon and gestures when it is built; the rest it shows in place.
    const auto outputKey = [](const std::optional<ModuleDOut>& out) -> Json {
        // A missing and a hidden output give the same entry, as both are drawn as the same empty
        // tile. An unlocked output 7 without an icon gives 7, an empty value and false: locking it
        // turns false into true and rebuilds, switching it on changes nothing here.
        if (!out || out->hidden == 1) return Json();
        return Json::array({out->id, out->icon ? Json(out->icon->id) : Json(), out->locked == 1});
    };
    Json groups = Json::array();
    for (const GroupM& group : m.groups.value_or(QList<GroupM>())) {
        Json items = Json::array();
        for (const GroupItemM& item : group.items) {
            switch (item.t) {
            case GroupItemM::output: items.push_back(outputKey(item.i ? m.getSwichById(*item.i) : std::nullopt)); break;
            case GroupItemM::input: {
                const std::optional<ModuleDIn> in = item.i ? m.getDinById(*item.i) : std::nullopt;
                items.push_back(in ? Json::array({in->id, in->icon ? Json(in->icon->id) : Json()}) : Json());
                break;
            }
            case GroupItemM::sensorValue:
            case GroupItemM::sensor: {
                if (item.t == GroupItemM::sensor || !item.i2) {
                    // Holds the id for each matching sensor record and stays an empty list while
                    // there is none, so the arrival or loss of the record changes the key and with
                    // it the card.
                    Json whole = Json::array();
                    for (const SensorVM1& sensor : m.sensors_v1.value_or(QList<SensorVM1>()))
                        if (item.i && sensor.id == *item.i) whole.push_back(sensor.id);
                    items.push_back(whole);
                    break;
                }
                items.push_back(item.i && m.getSensorById(*item.i, *item.i2) ? Json(true) : Json(false));
                break;
            }
            default: items.push_back(Json());
            }
        }
        // The group's name is included because its title is set once in buildGroupSection and has
        // no setter in texts_ or closure in inPlace_: a renamed group shows only after a rebuild.
        groups.push_back(Json::array({group.i ? Json(*group.i) : Json(), group.n.toStdString(), items}));
    }
    key["groups"] = groups;
    Json sensors = Json::array();
    for (const SensorVM1& sensor : m.sensors_v1.value_or(QList<SensorVM1>())) sensors.push_back(sensor.id);
    key["sensors"] = sensors;
    // Only whether there are such sensors matters here, since it helps decide if the ungrouped
    // section is drawn at all.
    key["ungroupedSensors"] = !m.sensors_ungrouped().isEmpty();
    Json outputs = Json::array();
    for (const ModuleDOut& out : m.douts_ungrouped()) outputs.push_back(outputKey(out));
    key["ungrouped"] = outputs;
    // Groups and items are listed in drawing order, so swapping two tiles gives another text and a
    // rebuild.
    return QString::fromUtf8(printJson(key));
}

void ModuleDetailsV2::updateInPlace() {
    scaffold_->appBar()->setTitle(module_.name.value_or(QString()));
    // The loop goes by reference because some closures are mutable and remember which widget they
    // put in place last; run on a copy, they would forget it. No closure may call rebuild(), which
    // clears this list while it is being walked.
    for (const std::function<void()>& update : inPlace_) update();
}

// Sets the page's own labels through texts_, then runs the value closures so that the tiles are
// refreshed after the language change as well. The widgets stay, and so do focus and scroll
// position.
void ModuleDetailsV2::retranslate() {
    texts_.apply();
    updateInPlace();
}

// No value means all groups, kNoGroup the outputs and sensors outside groups, anything else a
// group id. The visible sections change with it, so the page is rebuilt without comparing keys.
void ModuleDetailsV2::setGroupFilter(std::optional<qint64> filter) {
    filter_ = filter;
    rebuild();
}

// Computes the width from the page's own size instead of measuring content_, which may not be laid
// out yet; 400 stands in while the page has no width. With a page limit of 1120 and a gutter of
// 24, a page 1500 wide has 1120 − 48 = 1072 for its content.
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
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Lays out anew only when one of three things flips: phone or wider bar, scenes in a row or
// wrapped, narrow or wide control grids. Going from 905 to 895 of content width moves the scenes
// into a row, while most steps of a window drag pass here without any work.
void ModuleDetailsV2::rebuildIfLayoutChanged() {
    const double w = contentWidth();
    const bool phone = AdaptiveBreakpoints::sizeClassOf(width()) == AdaptiveSizeClass::phone;
    if (drawnPhone_ != phone || drawnWrap_ != (w >= 900) || drawnWideGrid_ != ModulePageParts::controlLayoutWide(w)) relayOut(phone, w);
}

void ModuleDetailsV2::relayOut(bool phone, double w) {
    // The same rows laid out for the new width: the action bar that fits shows, the scenes move into a
    // wrapping grid or a row, the control grids take their gaps. The widgets stay with their focus.
    drawnPhone_ = phone;
    showBars(phone);
    if (drawnWrap_ != (w >= 900)) {
        drawnWrap_ = w >= 900;
        // Cutting off the fraction cannot disagree with the test above: 899.6 becomes 899, and
        // both stay below 900.
        relayScenes(int(w));
    }
    drawnWideGrid_ = ModulePageParts::controlLayoutWide(w);
    const int gap = ModulePageParts::controlGridGap(w);
    // Only grids with this object name take the new gaps. The scene grid is a SectionGrid too, but
    // is named sceneWrap and keeps its own spacing of 10.
    for (SectionGrid* grid : content_->findChildren<SectionGrid*>(QStringLiteral("controlGrid"))) grid->setGaps(gap, gap);
}

// The gap goes with the wide bar; left visible on a phone it would be an empty strip of 14 above
// the first section.
void ModuleDetailsV2::showBars(bool phone) {
    if (bottomBar_) bottomBar_->setVisible(phone);
    if (wideBar_) wideBar_->setVisible(!phone);
    if (wideGap_) wideGap_->setVisible(!phone);
}

// Both bars create their buttons from this list and relabelled() finds a label by its index, so
// the order has to depend on nothing but the module. Each run holds its own copy of the module and
// does not need the page to be alive.
QList<ModuleDetailsV2::Action> ModuleDetailsV2::_actions() const {
    const ModuleVM m = module_;
    QList<Action> actions;
    actions.append({tr("Settings"), QStringLiteral("settings"),
                    [m] { Navigator::pushNamed(ModuleRoutes::kModuleSettingsV, RouteArgs{m, QString(), Json()}); }});
    actions.append({tr("History"), QStringLiteral("history"),
                    [m] { Navigator::pushNamed(ModuleRoutes::kEventsV, ModuleIdArgs{m.mid}.toRoute()); }});
    // Only a schema 1 module without the capability goes without this entry; one of schema 2 gets
    // it even when the capability is missing.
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
// Both bars exist at any time, so these two getters go by drawnPhone_ to return the one in use and
// null for the other.
QWidget* ModuleDetailsV2::bottomBar() const { return drawnPhone_ == true ? bottomBar_.data() : nullptr; }
QWidget* ModuleDetailsV2::wideBar() const { return drawnPhone_ == false ? wideBar_.data() : nullptr; }
// An unknown group id gives an empty list. The pointers hold only until the next rebuild, which
// replaces the tiles.
QList<QWidget*> ModuleDetailsV2::groupTiles(qint64 groupId) const { return groupTiles_.value(groupId); }

// Discards what was drawn and builds the page again from module_ and filter_. The drawn flags and
// drawnKey_ are set in the same pass, so that the next resize or refresh compares with what is
// really on screen.
void ModuleDetailsV2::rebuild() {
    const double w = contentWidth();
    const bool phone = AdaptiveBreakpoints::sizeClassOf(width() > 0 ? width() : 400) == AdaptiveSizeClass::phone;
    drawnPhone_ = phone;
    drawnWrap_ = w >= 900;
    drawnWideGrid_ = ModulePageParts::controlLayoutWide(w);
    titles_.clear();
    groupTiles_.clear();
    sceneCards_.clear();
    scenesBox_.clear();
    // The old closures and setters have to go before the builders below register new ones.
    // Otherwise they would pile up with each rebuild, and old title setters would write into
    // places of titles_ that now belong to other sections.
    inPlace_.clear();
    texts_.clear();
    drawnKey_ = rowsKey(module_);

    scaffold_->appBar()->setTitle(module_.name.value_or(QString()));
    auto* trailing = new QWidget;
    auto* chips = new QHBoxLayout(trailing);
    chips->setContentsMargins(0, 0, 8, 0);
    auto* linkStatus = new DeviceLinkStatus(module_, false);
    chips->addWidget(linkStatus);
    scaffold_->appBar()->setActions({trailing});
    inPlace_.append([this, status = QPointer<DeviceLinkStatus>(linkStatus)] {
        if (status) status->setModule(module_);
    });

    clearLayout(column_);
    // Both action bars are there; the width shows the one that fits (showBars).
    QWidget* bottom = buildBottomBar();
    bottomBar_ = bottom;
    scaffold_->setBottomBar(bottom);
    QWidget* wide = buildWideBar();
    wideBar_ = wide;
    column_->addWidget(wide);
    wideGap_ = spacer(14);
    column_->addWidget(wideGap_);
    // The wide bar and its gap have to be in the layout by now: showing a widget that has no
    // parent would open it as a window of its own.
    showBars(phone);
    if (QWidget* scenes = buildScenes(int(w))) column_->addWidget(scenes);

    const QList<GroupM> groups = module_.groups.value_or(QList<GroupM>());
    bool menuOffered = false;
    // An unset filter differs from kNoGroup as well, so this branch covers both all groups and one
    // chosen group.
    if (!groups.isEmpty() && filter_ != kNoGroup) {
        for (const GroupM& group : groups) {
            if (filter_ && group.i != *filter_) continue;
            column_->addWidget(buildGroupSection(group, w));
            menuOffered = true;
        }
    }
    // Without a filter, loose outputs and sensors appear only if the module has no groups. A
    // module with two groups and three loose outputs shows just the groups until "No group" is
    // chosen.
    const bool ungroupedWanted = filter_ == kNoGroup || (!filter_ && groups.isEmpty());
    if (ungroupedWanted && (!module_.douts_ungrouped().isEmpty() || !module_.sensors_ungrouped().isEmpty())) {
        column_->addWidget(buildUngrouped(w));
        menuOffered = true;
    }
    // While a filter hides everything, a title naming it keeps the menu within reach.
    if (filter_ && !menuOffered) {
        std::optional<QString> name;
        for (const GroupM& group : groups)
            if (group.i == *filter_) name = group.n;
        QPointer<ModuleDetailsV2> self(this);
        titles_.append(name.value_or(tr("No group")));
        QWidget* title = ModulePageParts::sectionTitle(titles_.last(), [self](QPoint at) {
            if (self) detach(self->_onTapGroupsDropDown(at), "ModuleDetailsV2 group menu");
        });
        if (!name) retitled(title, [] { return tr("No group"); });
        column_->addWidget(title);
    }
    // Takes up the height left over, so that a few sections stay at the top instead of spreading
    // over the page.
    column_->addStretch(1);
}

// Returns null for a module without scenes, and the caller then adds nothing, neither title nor
// line.
QWidget* ModuleDetailsV2::buildScenes(int contentWidth) {
    const QList<SceneM> scenes = module_.scenes.value_or(QList<SceneM>());
    if (scenes.isEmpty()) return nullptr;
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("moduleScenes"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const ModuleVM m = module_;
    QWidget* title = ModulePageParts::sectionTitle(tr("Scenes"), [m](QPoint) {
        Navigator::pushNamed(ModuleRoutes::kScenesV, RouteArgs{m, QString(), Json()});
    });
    // Passing false keeps this title out of titles_: it was not appended there, so there is no
    // place in the list for its setter to update.
    retitled(title, [] { return tr("Scenes"); }, false);
    col->addWidget(title);
    col->addWidget(spacer(6));
    QList<WSceneCard*> cards;
    const QPointer<ModuleDetailsV2> self(this);
    for (const SceneM& scene : scenes) {
        auto* card = new WSceneCard(scene, m);
        // A scene without an id cannot be named to scene_run, so its card gets no tap handler.
        if (scene.i) {
            const qint64 id = *scene.i;
            // The module as the page holds it at the tap: a card kept through pushes sends on today's road.
            card->card()->setHandlers({.onTap = [self, id] {
                if (self) detach(Handlers::scene_run(self->module_, id), "Handlers::scene_run");
            }});
        }
        // The scene can be captured by value because an edited scene changes rowsKey and gets a
        // new card; only the module has to be read afresh.
        inPlace_.append([this, card = QPointer<WSceneCard>(card), scene] {
            if (card) card->setData(scene, module_);
        });
        cards.append(card);
    }
    sceneCards_ = {cards.begin(), cards.end()};
    // Has to be set before the next line, as scenesContainer reads scenesWrap_ to choose the form.
    scenesWrap_ = contentWidth >= 900;
    scenesBox_ = scenesContainer(contentWidth);
    col->addWidget(scenesBox_);
    col->addWidget(spacer(16));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    col->addWidget(line);
    col->addWidget(spacer(8));
    return section;
}

// Puts the cards of sceneCards_ into a new grid or a new scrolling row. Adding a card to the new
// container takes it out of its old one, which is what lets relayScenes reuse the cards.
QWidget* ModuleDetailsV2::scenesContainer(int contentWidth) {
    if (scenesWrap_) {
        const QSize size = WSceneCard::unboundedSize(window() ? window()->width() : contentWidth);
        // Adding one gap to the width allows for the last card needing none after it. With cards
        // 170 wide and 900 available, 910 / 180 gives 5 columns, which take 5 × 170 + 4 × 10 =
        // 890. A width below one card still gives one column.
        auto* grid = new SectionGrid([size](int w) { return std::max(1, (w + 10) / (size.width() + 10)); },
                                     [size](int) { return size.height(); }, 10, 10);
        grid->setObjectName(QStringLiteral("sceneWrap"));
        for (WSceneCard* card : sceneCards_)
            if (card) grid->addTile(card);
        return grid;
    }
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (WSceneCard* card : sceneCards_) {
        if (!card) continue;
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
    // The row scrolls sideways only, so its height has to be fixed to that of the cards. The size
    // hint is read once, which is why the cards must already be in the strip.
    scroll->setFixedHeight(strip->sizeHint().height() + 4);
    scroll->viewport()->setAutoFillBackground(false);
    // Comes after setWidget for the same reason as in the constructor: taking the widget switches
    // its background on.
    strip->setAutoFillBackground(false);
    return scroll;
}

void ModuleDetailsV2::relayScenes(int contentWidth) {
    if (!scenesBox_ || (contentWidth >= 900) == scenesWrap_) return;
    // The cards move into the other form; moving a widget takes its focus, which is given back.
    QWidget* focus = QApplication::focusWidget();
    // Has to be asked before scenesContainer moves the cards, since afterwards the focused card is
    // no longer inside the old box.
    const bool focusInside = focus && scenesBox_->isAncestorOf(focus);
    scenesWrap_ = contentWidth >= 900;
    QWidget* old = scenesBox_;
    scenesBox_ = scenesContainer(contentWidth);
    // replaceWidget hands back the layout item of the old box, which the caller owns, hence the
    // delete. The box itself is not deleted by this and is hidden and disposed of below; the cards
    // survive because they already belong to the new box.
    delete old->parentWidget()->layout()->replaceWidget(old, scenesBox_);
    scenesBox_->show();
    old->hide();
    old->deleteLater();
    // Changing the parent of a widget hides it, so the moved cards have to be shown again, and
    // before focus is given back.
    for (WSceneCard* card : sceneCards_)
        if (card) card->show();
    if (focusInside && focus) focus->setFocus(Qt::OtherFocusReason);
}

// Builds the title, the grid of tiles and, below it, the cards of whole sensors. An item that
// cannot be shown still takes a cell: output 4, a hidden output 5 and input 2 give three tiles
// with an empty one in the middle, so the others keep their places.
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
                if (out && out->hidden != 1) tile = outputTile(*out);
                break;
            }
            case GroupItemM::input: {
                const std::optional<ModuleDIn> in = item.i ? module_.getDinById(*item.i) : std::nullopt;
                if (in) {
                    IoStateUnknown* input = DeviceCard::input(module_, *in, true);
                    // Keeps only the id and looks the input up at each run, since module_ is
                    // replaced by every refresh that finds the module. If the input or its tile is
                    // gone, nothing is touched.
                    inPlace_.append([this, input = QPointer<IoStateUnknown>(input), id = in->id] {
                        const std::optional<ModuleDIn> now = module_.getDinById(id);
                        if (input && now) DeviceCard::refreshInput(input, module_, *now);
                    });
                    tile = input;
                }
                break;
            }
            case GroupItemM::sensorValue:
            case GroupItemM::sensor: {
                // A whole sensor (kind 4, or kind 3 without a value index) is shown whole, as its card.
                if (item.t == GroupItemM::sensor || !item.i2) {
                    for (const SensorVM1& sensor : module_.sensors_v1.value_or(QList<SensorVM1>()))
                        if (item.i && sensor.id == *item.i) wholeSensors.append(sensorCard(sensor));
                    // Goes on to the next item past the append below, so a whole sensor leaves no
                    // empty cell in the grid.
                    continue;
                }
                const std::optional<SensorValueVM> value = item.i ? module_.getSensorById(*item.i, *item.i2) : std::nullopt;
                if (value) {
                    DeviceCard* reading = DeviceCard::sensor(*value);
                    inPlace_.append([this, reading = QPointer<DeviceCard>(reading), id = *item.i, index = *item.i2] {
                        const std::optional<SensorValueVM> now = module_.getSensorById(id, index);
                        if (reading && now) DeviceCard::refreshSensor(reading, *now);
                    });
                    tile = reading;
                }
                break;
            }
            default: break;
        }
        tiles.append(tile ? tile : ModulePageParts::emptyTile());
    }
    // A group without an id is drawn like the others, but groupTiles() cannot find it.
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
    // hasGroups may be fixed here because the groups are part of rowsKey: adding the first or
    // removing the last one rebuilds this section.
    const auto titleText = [hasGroups] { return hasGroups ? tr("No group") : tr("All"); };
    titles_.append(titleText());
    QPointer<ModuleDetailsV2> self(this);
    QWidget* title = ModulePageParts::sectionTitle(titles_.last(), [self](QPoint at) {
        if (self) detach(self->_onTapGroupsDropDown(at), "ModuleDetailsV2 group menu");
    });
    retitled(title, titleText);
    col->addWidget(title);
    if (module_.hasSecuritySystemCapability()) {
        auto* security = new WSS_ON_OFF(module_);
        col->addWidget(security);
        col->addWidget(spacer(8));
        // Mutable because the closure has to remember the control it put in place. setModule
        // returning true means the existing one took the new module, and only otherwise is it
        // replaced.
        inPlace_.append([this, security = QPointer<WSS_ON_OFF>(security)]() mutable {
            if (!security || security->setModule(module_)) return;
            // Other modes or another siren banner: a new control in the same place.
            auto* fresh = new WSS_ON_OFF(module_);
            delete security->parentWidget()->layout()->replaceWidget(security, fresh);
            security->hide();
            security->deleteLater();
            // Without this the guarded pointer would become null once the old control is deleted,
            // and later refreshes would no longer reach the new one.
            security = fresh;
        });
    }
    const QList<SensorVM1> sensors = module_.sensors_v1.value_or(QList<SensorVM1>());
    if (!sensors.isEmpty()) {
        QList<QWidget*> cards;
        for (const SensorVM1& sensor : sensors) cards.append(sensorCard(sensor));
        col->addWidget(ModulePageParts::sensorCards(cards));
        col->addWidget(spacer(8));
    }
    const QList<ModuleDOut> outputs = module_.douts_ungrouped();
    if (!outputs.isEmpty()) {
        QList<QWidget*> tiles;
        for (const ModuleDOut& out : outputs) tiles.append(outputTile(out));
        col->addWidget(ModulePageParts::controlGrid(tiles, width));
        col->addWidget(spacer(64));
    }
    return section;
}

// Used by both the group sections and the ungrouped one. The closure finds the output again by id,
// so a new state or title reaches the tile without it being rebuilt.
QWidget* ModuleDetailsV2::outputTile(const ModuleDOut& output) {
    IoStateUnknown* tile = DeviceCard::output(module_, output, output.id, true);
    inPlace_.append([this, tile = QPointer<IoStateUnknown>(tile), id = output.id] {
        const std::optional<ModuleDOut> now = module_.getSwichById(id);
        if (tile && now) DeviceCard::refreshOutput(tile, module_, *now, id);
    });
    return tile;
}

// The grid holds the holder and never the card, so a card can be exchanged without the surrounding
// layout noticing.
QWidget* ModuleDetailsV2::sensorCard(const SensorVM1& sensor) {
    // A card shows one sensor record: a changed record gets a new card in the same place.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("sensorCardHolder"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new DeviceCard3(module_, sensor, QMargins());
    layout->addWidget(card);
    inPlace_.append([this, holder = QPointer<QWidget>(holder), card = QPointer<DeviceCard3>(card), shown = sensor]() mutable {
        if (!holder || !card) return;
        std::optional<SensorVM1> now;
        for (const SensorVM1& candidate : module_.sensors_v1.value_or(QList<SensorVM1>()))
            if (candidate.id == shown.id) now = candidate;
        if (!now) return;
        // With an unchanged record the card stays and only receives the module, which may have
        // changed in other respects.
        if (*now == shown) return card->setModule(module_);
        auto* fresh = new DeviceCard3(module_, *now, QMargins());
        delete holder->layout()->replaceWidget(card, fresh);
        card->hide();
        card->deleteLater();
        // Both captured values move on together: card so that the next run reaches the new widget,
        // shown so that it compares with the record now on screen and does not replace the card
        // again.
        card = fresh;
        shown = *now;
    });
    return holder;
}

// Runs on while the menu is open, during which the page may be refreshed or destroyed. That is why
// it works on copies of the module and groups and checks self after the wait before touching any
// member.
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
    // The tap comes in screen coordinates, while the menu is given a position within the window.
    const QPoint local = win ? win->mapFromGlobal(globalPos) : globalPos;
    const std::optional<QVariant> chosen = co_await Utils::show_menu(entries, local);
    if (!self) co_return;
    if (chosen) {
        // Group entries carry a number and the fixed ones a string, so a group that is itself
        // named "all" cannot be mistaken for the entry of that meaning. A number leaves text blank
        // and falls through to the last branch, which takes it as the group id.
        const QString text = chosen->typeId() == QMetaType::QString ? chosen->toString() : QString();
        if (text == QLatin1String("all")) self->filter_.reset();
        else if (text == QLatin1String("none")) self->filter_ = kNoGroup;
        else if (text == QLatin1String("manage")) Navigator::pushNamed(ModuleRoutes::kGroupsV, RouteArgs{m, QString(), Json()});
        else self->filter_ = chosen->toLongLong();
    }
    self->rebuild();
}

// A listed title has to be appended to titles_ right before this call, because its place is taken
// as the last one. With three titles in the list the place is 2, and each change of language then
// rewrites that entry together with the label.
void ModuleDetailsV2::retitled(QWidget* title, std::function<QString()> text, bool listed) {
    // The page's list of titles names this one by its place in it.
    const qsizetype at = listed ? titles_.size() - 1 : -1;
    texts_.text(qobject_cast<QLabel*>(title), [this, text = std::move(text), at] {
        const QString now = text();
        if (at >= 0 && at < titles_.size()) titles_[at] = now;
        return now;
    });
}

// Guarded pointers let the setter outlast a button. Stopping at the shorter of the two lists keeps
// the index within both.
void ModuleDetailsV2::relabelled(QList<QPointer<QAbstractButton>> buttons) {
    // The page's actions stay the same while its rows do: each button takes its label again by place.
    texts_.add([this, buttons = std::move(buttons)] {
        const QList<Action> actions = _actions();
        for (qsizetype i = 0; i < buttons.size() && i < actions.size(); ++i)
            if (buttons[i]) buttons[i]->setText(actions[i].label);
    });
}

QWidget* ModuleDetailsV2::buildWideBar() {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("module-detail-wide-actions"));
    const ColorScheme& s = AppTheme::current();
    // The object name in the selector keeps border and background to the bar itself, as a plain
    // QFrame rule would also reach frames inside it. The fill is written with its alpha, 0.8 of
    // 255 being 204 or cc, because the short form of a colour name drops it.
    bar->setStyleSheet(QStringLiteral("QFrame#module-detail-wide-actions { border: 1px solid %1; border-radius: 16px; background: %2; }")
                           .arg(s[ColorRole::outlineVariant].name(), withOpacity(s[ColorRole::surfaceContainerLow], 0.8).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    QList<QPointer<QAbstractButton>> buttons;
    for (const Action& action : _actions()) {
        auto* button = new AppButton(action.label, action.run, AppButtonVariant::secondary, action.icon);
        button->setObjectName(QStringLiteral("moduleAction"));
        row->addWidget(button);
        buttons.append(button);
    }
    relabelled(buttons);
    // Takes the remaining width, so the buttons keep their natural size at the leading edge.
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
    // Together with the stretches around it below, this centres the buttons on a wide band: the
    // inner widget grows first, and only what exceeds 700 is shared by the two sides.
    inner->setMaximumWidth(700);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QList<QPointer<QAbstractButton>> buttons;
    for (const Action& action : _actions()) {
        auto* item = new QToolButton;
        buttons.append(item);
        item->setObjectName(QStringLiteral("moduleAction"));
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setIcon(AppIcons::icon(action.icon, s[ColorRole::onSurfaceVariant], 26));
        item->setIconSize({26, 26});
        item->setText(action.label);
        item->setAutoRaise(true);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        const auto run = action.run;
        // Naming the button as the context object ties the connection to its lifetime, and the
        // copied run needs nothing from the page.
        connect(item, &QToolButton::clicked, item, [run] { run(); });
        // Equal stretch gives each action the same share: on a band 360 wide, four actions divide
        // 360 − 16 = 344 into about 86 each.
        row->addWidget(item, 1);
    }
    relabelled(buttons);
    outer->addStretch(0);
    outer->addWidget(inner, 1);
    outer->addStretch(0);
    return band;
}
