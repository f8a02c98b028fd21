/*
 * Draws the controls page of one module: its security switch, scenes, group filter, outputs and
 * sensors. New data enters through `setModule`. It is dropped when nothing changed, shown by
 * `updateInPlace` when `rowsKey` still gives the key of the drawn page, and otherwise drawn by
 * `rebuild`, which replaces the whole content widget. Both drawing paths filter the same lists
 * with the same stored selection, so tiles and data pair up by index. Nothing is drawn before the
 * first `resizeEvent`, and later resizes adjust gaps without touching the tiles. The chosen group
 * lives in one static store keyed by module id, which outlasts the page.
 */
#include "views/workspace/workspace_controls_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "platform/json.h"
#include "platform/navigator.h"
#include "services/commands_in_flight.h"
#include "services/handlers.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/device_details/module_details_v.h"
#include "views/device_details/module_routes.h"
#include "views/home/components/device_card.h"
#include "views/home/components/scene_card.h"
#include "views/home/components/sensor_card.h"
#include "views/home/module_section_layout.h"
#include "views/route_args.h"
#include "views/security_system/wss_on_off.h"
#include "views/workspace/workspace_components.h"
#include "wids/elided_label.h"
#include "wids/embedded_page.h"
#include "wids/io_state_unknown.h"
#include "wids/key_activation.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace detail_workspace_controls_v {

// ModuleVM's equality leaves the groups out.
bool sameGroups(const ModuleVM& a, const ModuleVM& b) {
    // An absent list becomes an empty one here, so both sides can be measured and indexed without
    // further checks.
    const QList<GroupM> left = a.groups.value_or(QList<GroupM>());
    const QList<GroupM> right = b.groups.value_or(QList<GroupM>());
    // After `value_or` an absent list and an empty one look alike, so `has_value` is compared too:
    // absent against empty counts as a change. Equal sizes also keep `right[i]` in range in the
    // loop below.
    if (a.groups.has_value() != b.groups.has_value() || left.size() != right.size()) return false;
    // Groups are compared place by place, so the same groups in another order count as changed.
    // That is wanted, as the chips follow this order.
    for (qsizetype i = 0; i < left.size(); ++i)
        if (!sameJson(left[i].toMap(), right[i].toMap())) return false;
    return true;
}

// Made without a parent: the layout it is added to hands it to the widget that layout belongs to.
QWidget* controlsGap(int height) {
    auto* spacer = new QWidget;
    spacer->setFixedHeight(height);
    return spacer;
}

// The icon is drawn in the scheme's colour at the moment of the call. `key` becomes the object
// name and is not shown to the user.
QToolButton* editButton(const QString& tooltip, const QString& key, std::function<void()> onTap) {
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(QStringLiteral("edit"), AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    button->setIconSize({20, 20});
    // The button is also the connection's context, so the connection and the copied `onTap` go
    // away with it.
    QObject::connect(button, &QToolButton::clicked, button, [onTap] { onTap(); });
    return button;
}

// A row 36 high: the title (bold, muted), the trailing text in the primary colour, the action.
QWidget* sectionHeader(const QString& title, const QString& trailing = {}, QWidget* action = nullptr) {
    auto* header = new QWidget;
    // The name holds the title in the language the header was built in; `retitle` later changes
    // the label's text and leaves this name alone.
    header->setObjectName(QStringLiteral("workspace-section-") + title);
    header->setFixedHeight(36);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new ElidedLabel(title, 14, QFont::Bold, ColorRole::onSurfaceVariant);
    label->setObjectName(QStringLiteral("workspace-section-title"));
    // Stretch 1 gives the title the spare width, which pushes the trailing text and the action to
    // the end of the row.
    row->addWidget(label, 1);
    // An empty text makes no trailing label at all, so a caller that wants to fill it in later has
    // to pass some text now, as `outputsBlock` does.
    if (!trailing.isEmpty()) {
        auto* text = new ElidedLabel(trailing, 13, QFont::DemiBold, ColorRole::primary);
        text->setObjectName(QStringLiteral("workspace-section-trailing"));
        row->addWidget(text);
    }
    if (action) row->addWidget(action);
    return header;
}

QWidget* notice(const QString& glyph, const QString& text) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("workspace-notice"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 24, 0, 24);
    row->setSpacing(8);
    // This stretch and the one after the label share the spare width, which keeps the icon and
    // text in the middle.
    row->addStretch();
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(glyph, AppTheme::current()[ColorRole::onSurfaceVariant], 20, icon->devicePixelRatioF()));
    row->addWidget(icon);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("workspace-notice-text"));
    // Plain text keeps a `<` or `&` in a translation from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::current()[ColorRole::onSurfaceVariant]);
    label->setPalette(palette);
    row->addWidget(label);
    row->addStretch();
    return box;
}

// Gaps follow the layout: 14 wide, 10 narrow.
int gridGap(int width) { return DeviceControlLayout(DeviceControlLayout::textScaler(), width).wide ? 14 : 10; }

// The gap under the sensor values: 18 wide, 14 narrow.
int valuesGap(int width) { return DeviceControlLayout(DeviceControlLayout::textScaler(), width).wide ? 18 : 14; }

// The grid works out its columns and tile height from the functions it is given, but the gaps are
// plain numbers fixed here. That is why `relayOut` has to set them again when the width class
// changes.
SectionGrid* gappedGrid(int width) {
    const int g = gridGap(width);
    return new SectionGrid([](int w) { return DeviceControlLayout(DeviceControlLayout::textScaler(), w).columns(); },
                           [](int w) {
                               const DeviceControlLayout layout(DeviceControlLayout::textScaler(), w);
                               // At text scale 1 a wide tile is 96 high, at 1.5 it is 96 + 48 *
                               // 0.5 = 120. A narrow tile stays 76 at any scale.
                               return layout.wide ? qRound(96 + 48 * (layout.textScale - 1)) : 76;
                           },
                           g, g);
}

bool twoSensorCardsPerRow(int width) {
    const DeviceControlLayout layout(DeviceControlLayout::textScaler(), width);
    // Room for two cards of 360 and the gap of 12 between them, the cards growing with the text:
    // 732 at text scale 1, 1092 at 1.5. The layout must count as wide as well. The 12 has to match
    // the gap given to the sensor card grid in `rebuild`.
    return layout.wide && width >= 720 * layout.textScale + 12;
}

}  // namespace detail_workspace_controls_v

using namespace detail_workspace_controls_v;

// Falls back to all groups when nothing is stored or the stored group is gone from `groups`. The
// stored entry is left as it is, so the choice holds again if a group with that id comes back.
GroupSelection GroupSelections::of(const QString& mid, const QList<GroupM>& groups) const {
    const auto found = map_.constFind(mid);
    if (found == map_.cend()) return GroupAll{};
    if (const auto* one = std::get_if<GroupOne>(&*found)) {
        const bool exists = std::any_of(groups.begin(), groups.end(), [one](const GroupM& group) { return group.i == one->groupId; });
        if (!exists) return GroupAll{};
    }
    return *found;
}

// Replaces any earlier choice for the module. The group's existence is not checked here but when
// the choice is read with `of`.
GroupSelection GroupSelections::set(const QString& mid, const GroupSelection& selection) {
    map_.insert(mid, selection);
    return selection;
}

WorkspaceControlsV::WorkspaceControlsV(ModuleVM module, QWidget* parent) : QWidget(parent), module_(std::move(module)), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("workspace-controls"));
    layout_->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Drawn at its first placement (resizeEvent): drawn here, at a new widget's default width, the
    // page would be drawn a second time for the width it gets, before its first frame.
}

// One store for all pages, made on first use and kept until the program ends, so a page built anew
// for the same module finds the earlier choice. It is held in memory.
GroupSelections& WorkspaceControlsV::workspaceGroupSelections() {
    static GroupSelections selections;
    return selections;
}

void WorkspaceControlsV::setModule(ModuleVM module) {
    // A refresh after a packet of another module hands the same module again: nothing to do.
    if (detail_workspace_controls_v::sameGroups(module, module_) && module == module_ && module.schema == module_.schema) return;
    // Replaced before the key is worked out, since `rowsKey`, `updateInPlace` and `rebuild` all
    // read `module_`.
    module_ = std::move(module);
    // A push of the shown module mostly brings values (a state, a reading, the uptime): the tiles
    // show them in place, keeping the focus and a press; only other rows draw the page again.
    if (content_ && rowsKey(module_) == drawnKey_) return updateInPlace();
    // Before the first placement this returns at once. The module is already stored, so the first
    // `resizeEvent` draws the latest one.
    rebuild();
}

// Writes down as JSON text what decides which rows exist, their order, and what a tile fixes when
// it is built. Whatever `updateInPlace` cannot show must be in here, or the page would keep an
// outdated row. Whatever it can show stays out: an output going from state 0 to 1 gives the same
// key, so its tile survives.
QString WorkspaceControlsV::rowsKey(const ModuleVM& module) {
    const QList<GroupM> groups = module.groups.value_or(QList<GroupM>());
    const GroupSelection selection = workspaceGroupSelections().of(module.mid, groups);
    const QList<ModuleDOut> outputs = module.visible_douts();
    // Sensor records count for schema 1 alone. `updateInPlace` and `rebuild` use the same rule; if
    // one of them differed, indexes would no longer match the drawn cards.
    const QList<SensorVM1> sensors = module.schema == 1 ? module.sensors_v1.value_or(QList<SensorVM1>()) : QList<SensorVM1>();
    const WorkspaceControls controls = filterWorkspaceControls(groups, outputs, selection, sensors);
    Json key = Json::object();
    key["mid"] = module.mid.toStdString();
    key["security"] = module.hasSecuritySystemCapability();
    // A chip or card keeps the scene it was built for (its name and steps): an edited scene is a new row.
    Json scenes = Json::array();
    for (const SceneM& scene : module.scenes.value_or(QList<SceneM>())) scenes.push_back(scene.toMap());
    key["scenes"] = scenes;
    Json groupMaps = Json::array();
    for (const GroupM& group : groups) groupMaps.push_back(group.toMap());
    key["groups"] = groupMaps;
    // The variant's index tells the three kinds of choice apart, so the 0 written for all and
    // ungrouped cannot be confused with a group's id. When the chosen group is deleted, `of`
    // answers with all groups and the key changes.
    key["selection"] = Json::array({int(selection.index()), std::holds_alternative<GroupOne>(selection) ? std::get<GroupOne>(selection).groupId : 0});
    key["ungrouped"] = hasUngroupedControls(groups, outputs, sensors);
    // Taken from the unfiltered lists: it decides which of the two notices an empty page shows.
    key["hasControls"] = !outputs.isEmpty() || !sensors.isEmpty();
    // An output's tile chooses its icon and gestures when it is built; the rest it shows in place.
    Json shownOutputs = Json::array();
    // Locked and hidden go in as one flag, so an output that changes from one to the other keeps
    // its tile.
    for (const ModuleDOut& output : controls.outputs)
        shownOutputs.push_back(Json::array({output.id, output.icon ? Json(output.icon->id) : Json(), output.locked == 1 || output.hidden == 1}));
    key["outputs"] = shownOutputs;
    Json shownSensors = Json::array();
    for (const SensorVM1& sensor : controls.sensors) shownSensors.push_back(sensor.id);
    key["sensors"] = shownSensors;
    Json values = Json::array();
    // A sensor may give several values, so the id needs the index beside it to name one tile.
    for (const SensorValueVM& value : controls.values) values.push_back(Json::array({value.id, value.index}));
    key["values"] = values;
    return QString::fromUtf8(printJson(key));
}

// Expects the drawn rows to be those of `module_`, which `setModule` makes sure of by comparing
// keys. Tiles are then matched by index with the freshly filtered lists; the size checks and null
// checks guard against a tile that is not there.
void WorkspaceControlsV::updateInPlace() {
    const QList<GroupM> groups = _groups();
    const QList<ModuleDOut> outputs = module_.visible_douts();
    const QList<SensorVM1> sensors = module_.schema == 1 ? module_.sensors_v1.value_or(QList<SensorVM1>()) : QList<SensorVM1>();
    const WorkspaceControls controls = filterWorkspaceControls(groups, outputs, workspaceGroupSelections().of(module_.mid, groups), sensors);
    if (security_ && !security_->setModule(module_)) {
        // Other modes: a new control in the same place.
        auto* fresh = new WSS_ON_OFF(module_);
        // `replaceWidget` hands back the old layout item, which the caller has to delete. The old
        // control itself is not deleted with it, so it is hidden and left to `deleteLater`.
        delete content_->layout()->replaceWidget(security_, fresh);
        security_->hide();
        security_->deleteLater();
        security_ = fresh;
    }
    for (const QPointer<_SceneChip>& chip : sceneChips_)
        if (chip) chip->setModule(module_);
    // Null when the page has groups, because the outputs then have no header.
    if (onCount_) {
        const int on = _onCount(controls.outputs);
        onCount_->setText(on > 0 ? tr("%n on", "", on) : QString());
        onCount_->setVisible(on > 0);
    }
    for (qsizetype i = 0; i < controls.outputs.size() && i < outputTiles_.size(); ++i)
        if (outputTiles_.at(i)) DeviceCard::refreshOutput(outputTiles_.at(i), module_, controls.outputs.at(i), controls.outputs.at(i).id);
    if (sensorCards_) {
        // A sensor whose record changed gets a new card in its place; the others keep theirs.
        const QList<QWidget*> cards = sensorCards_->tiles();
        // `drawnSensors_` holds the records the cards were last built from or checked against, in
        // card order. `value(i)` gives a default record instead of failing when the index is out
        // of range.
        for (qsizetype i = 0; i < controls.sensors.size() && i < cards.size(); ++i) {
            // The cast holds because the sensor grid gets `DeviceCard3` tiles and no others, both
            // here and in `rebuild`.
            if (controls.sensors.at(i) == drawnSensors_.value(i)) static_cast<DeviceCard3*>(cards.at(i))->setModule(module_);
            else sensorCards_->replaceTile(i, new DeviceCard3(module_, controls.sensors.at(i), QMargins()));
        }
        // Set after the loop, which still needs the old records to compare with.
        drawnSensors_ = controls.sensors;
    }
    for (qsizetype i = 0; i < controls.values.size() && i < valueTiles_.size(); ++i) DeviceCard::refreshSensor(valueTiles_.at(i), controls.values.at(i));
}

QList<GroupM> WorkspaceControlsV::_groups() const { return module_.groups.value_or(QList<GroupM>()); }

// Another choice changes which rows exist, so the page is drawn again instead of updated. The
// choice is stored first because `rebuild` reads it back from the store.
void WorkspaceControlsV::_select(const GroupSelection& selection) {
    workspaceGroupSelections().set(module_.mid, selection);
    rebuild();
}

// State 1 alone counts as on; any other value is left out of the count.
int WorkspaceControlsV::_onCount(const QList<ModuleDOut>& outputs) {
    return int(std::count_if(outputs.begin(), outputs.end(), [](const ModuleDOut& output) { return output.state == 1; }));
}

// With nothing drawn yet the page asks for no height, and its size hint is invalid.
int WorkspaceControlsV::heightForWidth(int width) const { return content_ ? content_->heightForWidth(width) : 0; }

QSize WorkspaceControlsV::sizeHint() const { return content_ ? content_->sizeHint() : QSize(); }

// Registers a text to be set again after a language change; it sets nothing now. The text comes as
// a function so that `tr` runs at that later moment. The child is looked up once by name and held
// by a guarded pointer, so one that was not found or is gone by then is skipped.
void WorkspaceControlsV::retitle(QWidget* holder, const char* childName, std::function<QString()> text) {
    QWidget* found = holder->findChild<QWidget*>(QString::fromLatin1(childName));
    QPointer<QWidget> child = found;
    retranslate_.append([child, text = std::move(text)] {
        if (auto* elided = qobject_cast<ElidedLabel*>(child.data())) elided->setText(text());
        else if (auto* label = qobject_cast<QLabel*>(child.data())) label->setText(text());
    });
}

// The texts are set in code: a new language shows them again in place, keeping the focus and a
// press. A new reading direction needs nothing of its own: the layouts mirror themselves and the
// tiles and cards read the direction as they paint.
void WorkspaceControlsV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && content_) {
        // Brings the texts that depend on values, such as the count of outputs that are on; the
        // fixed titles, tooltips and chip labels follow from `retranslate_`.
        updateInPlace();
        for (const std::function<void()>& retext : std::as_const(retranslate_)) retext();
    }
}

void WorkspaceControlsV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!placed_) {
        // Set before the call, since `rebuild` returns at once while it is false.
        placed_ = true;
        return rebuild();
    }
    // The grids follow the width by themselves (the sensor cards' two in a row too); the gaps are set
    // anew, so the tiles stay with their focus and a press.
    const bool wasWide = DeviceControlLayout(DeviceControlLayout::textScaler(), drawnWidth_).wide;
    // `drawnWidth_` is the width of the last layout, not of the last resize. Going from 740 to 900
    // at text scale 1 keeps two cards per row on both sides, so unless the wide flag differs
    // nothing is set anew.
    const bool wide = DeviceControlLayout(DeviceControlLayout::textScaler(), width()).wide;
    if (wasWide != wide || twoSensorCardsPerRow(drawnWidth_) != twoSensorCardsPerRow(width())) relayOut();
}

void WorkspaceControlsV::relayOut() {
    drawnWidth_ = width();
    if (!content_) return;
    // A grid is missing when its section is empty; `findChild` then gives null and it is passed
    // over.
    for (const char* name : {"workspace-outputs", "workspace-sensor-values"})
        if (auto* grid = content_->findChild<SectionGrid*>(QLatin1String(name))) grid->setGaps(gridGap(drawnWidth_), gridGap(drawnWidth_));
    if (auto* gap = content_->findChild<QWidget*>(QStringLiteral("workspace-values-gap"))) gap->setFixedHeight(valuesGap(drawnWidth_));
    // 0 means that no sensor cards are drawn, and it stays 0.
    if (sensorsPerRow_ > 0) sensorsPerRow_ = twoSensorCardsPerRow(drawnWidth_) ? 2 : 1;
}

// Appends its tiles to `outputTiles_` in the order of `outputs`, which `updateInPlace` counts on,
// so that list has to be empty when this is called.
QWidget* WorkspaceControlsV::outputsBlock(const QList<ModuleDOut>& outputs, bool withHeader) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (withHeader) {
        const int on = _onCount(outputs);
        // The count is there while none is on too, hidden, so that switching one shows it in place.
        QWidget* header = sectionHeader(tr("Outputs"), tr("%n on", "", std::max(on, 1)));
        retitle(header, "workspace-section-title", [] { return tr("Outputs"); });
        onCount_ = header->findChild<ElidedLabel*>(QStringLiteral("workspace-section-trailing"));
        // With none on, the header was made with the text for 1, because `sectionHeader` makes no
        // label for an empty text. That stand-by text is cleared here before it can be seen.
        if (onCount_ && on == 0) {
            onCount_->setText(QString());
            onCount_->setVisible(false);
        }
        column->addWidget(header);
    }
    SectionGrid* grid = gappedGrid(width());
    grid->setObjectName(QStringLiteral("workspace-outputs"));
    for (const ModuleDOut& output : outputs) {
        IoStateUnknown* tile = DeviceCard::output(module_, output, output.id, true);
        tile->setObjectName(QStringLiteral("workspace-output-") + QString::number(output.id));
        outputTiles_.append(tile);
        grid->addTile(tile);
    }
    column->addWidget(grid);
    return block;
}

void WorkspaceControlsV::rebuild() {
    if (!placed_) return;  // the first placement draws it
    drawnWidth_ = width();
    // A tile switched from the keyboard is drawn again for its new state: the focus stays on it.
    const FocusPlace focus = FocusPlace::of(content_);
    // The focus place is read before this, because hiding a widget that has the focus moves the
    // focus elsewhere.
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        // Not deleted at once: the call may come from a filter chip inside this very content,
        // through `onTap` and `_select`, and the chip must outlive its own event.
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    drawnKey_ = rowsKey(module_);
    // These lists and pointers describe the old content. Left filled, `updateInPlace` would match
    // the new data with old tiles by index, and `retranslate_` would grow with each drawing.
    security_.clear();
    sceneChips_.clear();
    onCount_.clear();
    outputTiles_.clear();
    sensorCards_.clear();
    drawnSensors_.clear();
    valueTiles_.clear();
    retranslate_.clear();
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QList<GroupM> groups = _groups();
    const GroupSelection selection = workspaceGroupSelections().of(module_.mid, groups);
    const QList<ModuleDOut> outputs = module_.visible_douts();
    const QList<SensorVM1> sensors = module_.schema == 1 ? module_.sensors_v1.value_or(QList<SensorVM1>()) : QList<SensorVM1>();
    // `controls` is what the chosen group leaves; `outputs` and `sensors` stay unfiltered for the
    // questions that concern the whole module.
    const WorkspaceControls controls = filterWorkspaceControls(groups, outputs, selection, sensors);
    const bool hasControls = !outputs.isEmpty() || !sensors.isEmpty();

    if (module_.hasSecuritySystemCapability()) {
        security_ = new WSS_ON_OFF(module_);
        column->addWidget(security_);
        column->addWidget(controlsGap(16));
    }
    const QList<SceneM> scenes = module_.scenes.value_or(QList<SceneM>());
    if (!scenes.isEmpty()) {
        // The button's handler keeps its own copy, so it reads nothing from the page.
        const ModuleVM module = module_;
        QToolButton* manage = editButton(tr("Manage scenes"), QStringLiteral("workspace-scenes-manage"),
                                         [module] { Navigator::pushNamed(ModuleRoutes::kScenesV, RouteArgs{module, {}, {}}); });
        QWidget* header = sectionHeader(tr("Scenes"), {}, manage);
        retitle(header, "workspace-section-title", [] { return tr("Scenes"); });
        retranslate_.append([manage = QPointer<QToolButton>(manage)] {
            if (manage) manage->setToolTip(tr("Manage scenes"));
        });
        column->addWidget(header);
        QList<QWidget*> chips;
        for (const SceneM& scene : scenes) {
            auto* chip = new _SceneChip(module_, scene);
            sceneChips_.append(chip);
            chips.append(chip);
        }
        auto* strip = new WorkspaceScrollFade(workspaceRow(chips, 8));
        strip->widget()->setObjectName(QStringLiteral("workspace-scenes-strip"));
        column->addWidget(strip);
        column->addWidget(controlsGap(16));
    }
    if (!groups.isEmpty()) {
        auto* rail = new QWidget;
        rail->setObjectName(QStringLiteral("workspace-group-rail"));
        auto* railRow = new QHBoxLayout(rail);
        railRow->setContentsMargins(0, 0, 0, 0);
        railRow->setSpacing(6);
        QList<QWidget*> chips;
        // Lets a chip's tap find out whether the page still exists before it calls `_select`.
        const PageGuard self(this);
        // `chips` is captured by reference, which is fine as long as this helper is called within
        // this block. The tap handler outlives the block and therefore copies the guard and the
        // choice.
        const auto chip = [&chips, self](const QString& label, bool selected, GroupSelection choice, const QString& key) {
            auto* c = new WorkspaceFilterChip(label, selected, [self, choice] {
                if (self) self->_select(choice);
            });
            c->setObjectName(key);
            chips.append(c);
            return c;
        };
        retranslate_.append([all = QPointer<WorkspaceFilterChip>(
                                 chip(tr("All"), std::holds_alternative<GroupAll>(selection), GroupAll{}, QStringLiteral("workspace-group-all")))] {
            if (all) all->setLabel(tr("All"));
        });
        for (const GroupM& group : groups) {
            // A choice is stored by group id, so a group without one cannot be chosen and gets no
            // chip.
            if (!group.i) continue;
            const auto* one = std::get_if<GroupOne>(&selection);
            chip(group.n, one && one->groupId == *group.i, GroupOne{*group.i}, QStringLiteral("workspace-group-") + QString::number(*group.i));
        }
        // Asked of the unfiltered lists, so the chip does not come and go with the chosen group.
        if (hasUngroupedControls(groups, outputs, sensors)) {
            WorkspaceFilterChip* ungrouped =
                chip(tr("Ungrouped"), std::holds_alternative<GroupUngrouped>(selection), GroupUngrouped{}, QStringLiteral("workspace-group-ungrouped"));
            retranslate_.append([ungrouped = QPointer<WorkspaceFilterChip>(ungrouped)] {
                if (ungrouped) ungrouped->setLabel(tr("Ungrouped"));
            });
        }
        // The strip takes the spare width and scrolls by itself, so the manage button beside it
        // stays in view however many groups there are.
        railRow->addWidget(new WorkspaceScrollFade(workspaceRow(chips, 6)), 1);
        const ModuleVM module = module_;
        QToolButton* manageGroups = editButton(tr("Manage groups"), QStringLiteral("workspace-groups-manage"),
                                               [module] { Navigator::pushNamed(ModuleRoutes::kGroupsV, RouteArgs{module, {}, {}}); });
        retranslate_.append([manageGroups = QPointer<QToolButton>(manageGroups)] {
            if (manageGroups) manageGroups->setToolTip(tr("Manage groups"));
        });
        railRow->addWidget(manageGroups);
        column->addWidget(rail);
        column->addWidget(controlsGap(10));
    }
    // Tells a group that filters everything out from a module that has nothing to show; the second
    // case is the branch below.
    if (hasControls && controls.isEmpty()) {
        QWidget* box = notice(QStringLiteral("filter_alt_off"), tr("No controls or readings in this group."));
        retitle(box, "workspace-notice-text", [] { return tr("No controls or readings in this group."); });
        column->addWidget(box);
    } else if (!hasControls) {
        QWidget* box = notice(QStringLiteral("tune"), tr("This device has no controls or readings yet."));
        retitle(box, "workspace-notice-text", [] { return tr("This device has no controls or readings yet."); });
        column->addWidget(box);
    }
    if (!controls.outputs.isEmpty()) {
        // The outputs get their own header when there is no group rail above them.
        column->addWidget(outputsBlock(controls.outputs, groups.isEmpty()));
        column->addWidget(controlsGap(16));
    }
    // One header serves both the sensor cards and the single values, so either of them is enough
    // to show it.
    if (!controls.sensors.isEmpty() || !controls.values.isEmpty()) {
        QWidget* header = sectionHeader(tr("Sensors"));
        retitle(header, "workspace-section-title", [] { return tr("Sensors"); });
        column->addWidget(header);
    }
    sensorsPerRow_ = 0;
    if (!controls.sensors.isEmpty()) {
        sensorsPerRow_ = twoSensorCardsPerRow(drawnWidth_) ? 2 : 1;
        // The column count is worked out from the width the grid is given, so crossing the
        // two-card limit needs no new drawing.
        auto* cards = new SectionGrid([](int w) { return twoSensorCardsPerRow(w) ? 2 : 1; }, [](int) { return -1; }, 12, 12);
        cards->setObjectName(QStringLiteral("workspace-sensor-cards"));
        for (const SensorVM1& sensor : controls.sensors) cards->addTile(new DeviceCard3(module_, sensor, QMargins()));
        sensorCards_ = cards;
        // Remembered for `updateInPlace`, which replaces just the cards whose record differs from
        // this.
        drawnSensors_ = controls.sensors;
        column->addWidget(cards);
        column->addWidget(controlsGap(12));
    }
    if (!controls.values.isEmpty()) {
        SectionGrid* grid = gappedGrid(drawnWidth_);
        grid->setObjectName(QStringLiteral("workspace-sensor-values"));
        for (const SensorValueVM& value : controls.values) {
            DeviceCard* tile = DeviceCard::sensor(value);
            valueTiles_.append(tile);
            grid->addTile(tile);
        }
        column->addWidget(grid);
        QWidget* gap = controlsGap(valuesGap(drawnWidth_));
        gap->setObjectName(QStringLiteral("workspace-values-gap"));
        column->addWidget(gap);
    }
    column->addWidget(controlsGap(16));
    // Takes up spare height at the bottom, so the rows stay together at the top of a tall page.
    column->addStretch();
    layout_->addWidget(content_);
    // A child added to a parent already on screen has to be shown explicitly, and it has to be
    // visible before the focus is put back into it.
    content_->show();
    focus.restore(content_);
    // The height and size hint come from `content_`, so the surrounding layout has to ask for them
    // again.
    updateGeometry();
}

// `active_` is worked out from the members `scene_` and `module_`, as the parameters have been
// moved from by then. Members are initialised in the order of their declaration, so both must be
// declared before it.
_SceneChip::_SceneChip(ModuleVM module, SceneM scene, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), scene_(std::move(scene)), active_(WSceneCard::sceneIsActive(scene_, module_)) {
    setObjectName(QStringLiteral("workspace-scene-") + (scene_.i ? QString::number(*scene_.i) : QString()));
    setMinimumSize(96, 48);
    setMaximumWidth(220);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(label());
    // The signal may concern another command; the chip just repaints, and `paintEvent` asks
    // `isRunning` about its own scene.
    connect(&CommandsInFlight::I(), &CommandsInFlight::changed, this, [this] { update(); });
    if (!scene_.i) {
        // A disabled widget gets no mouse input, and `paintEvent` draws it at 0.45 opacity.
        setEnabled(false);
        // A tooltip that looks like HTML is shown as rich text, so the translated text is escaped.
        setToolTip(tr("This scene has no id, so it cannot be run.").toHtmlEscaped());
    } else {
        setCursor(Qt::PointingHandCursor);
        enableKeyActivation(this, [this] { _run(); }, 16);
    }
}

// A scene without a name is called by its number, for example "Scene 3"; without an id as well,
// just the word and a space remain.
QString _SceneChip::label() const {
    if (scene_.n) return *scene_.n;
    return tr("Scene") + QLatin1Char(' ') + (scene_.i ? localNumber(*scene_.i) : QString());
}

// Measured with the same 13 px bold font that `paintEvent` uses; the two must agree or a label
// that should fit is cut. A label 100 wide gives 156, one 20 wide is raised from 76 to 96, and one
// 300 wide is held at 220 and elided.
QSize _SceneChip::sizeHint() const {
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    return {std::clamp(QFontMetrics(f).horizontalAdvance(label()) + 56, 96, 220), 48};
}

bool _SceneChip::isRunning() const {
    return scene_.i && CommandsInFlight::busy({module_.mid, CommandsInFlight::Kind::scene, *scene_.i});
}

// The module is stored in either case, so a later run sends the newest one; a repaint follows when
// the active state changed.
void _SceneChip::setModule(ModuleVM module) {
    module_ = std::move(module);
    const bool active = WSceneCard::sceneIsActive(scene_, module_);
    if (active == active_) return;
    active_ = active;
    update();
}

// Mouse and keyboard both end here, so this one check keeps a scene from being started again while
// it runs.
void _SceneChip::_run() {
    if (!scene_.i || isRunning()) return;
    // The handler marks the scene running as it sends it and frees it when it has finished; the chip
    // redraws on the registry's signal.
    detach(Handlers::scene_run(module_, *scene_.i), "_SceneChip run");
}

// Letting go outside the chip cancels the tap.
void _SceneChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) _run();
}

void _SceneChip::paintEvent(QPaintEvent*) {
    const ColorScheme& scheme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    // Half a pixel inwards, so the 1 px outline falls on whole pixels and is not cut off at the
    // edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(active_ ? withOpacity(scheme[ColorRole::primary], 0.14) : AppSurfaces::card(scheme));
    painter.setPen(QPen(active_ ? scheme[ColorRole::primary] : scheme[ColorRole::outlineVariant], 1));
    painter.drawRoundedRect(box, 16, 16);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left, the 20 px glyph keeps its 12 px margin at the right edge: at width 200 it
    // starts at 168.
    const int glyphX = rtl ? width() - 12 - 20 : 12;
    const QColor glyphColour = active_ ? scheme[ColorRole::primary] : scheme[ColorRole::onSurfaceVariant];
    if (isRunning()) {
        painter.setPen(QPen(glyphColour, 2));
        painter.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree: the arc starts at the top and runs three
        // quarters of a circle clockwise. With 14 px across and 3 px on either side it sits in the
        // middle of the glyph's 20 px.
        painter.drawArc(QRectF(glyphX + 3, height() / 2.0 - 7, 14, 14), 90 * 16, -270 * 16);
    } else {
        const QString glyph = active_ ? QStringLiteral("star_shine-fill") : QStringLiteral("star_shine");
        painter.drawPixmap(glyphX, (height() - 20) / 2, AppIcons::pixmap(glyph, glyphColour, 20, devicePixelRatioF()));
    }
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(active_ ? scheme[ColorRole::primary] : scheme[ColorRole::onSurface]);
    // Leaves the glyph's side free. At width 200 the text runs from 40 to 190 left to right, and
    // from 10 to 166 right to left, where the glyph starts at 168.
    const QRect text = rtl ? QRect(10, 0, width() - 44, height()) : QRect(40, 0, width() - 50, height());
    painter.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), QFontMetrics(f).elidedText(label(), Qt::ElideRight, text.width()));
}

// Shows the module's details page inside the workspace instead of the grouped controls above. The
// settings action has its own copy of the module, so it can be run at any later time.
WorkspaceLegacyControlsV::WorkspaceLegacyControlsV(ModuleVM module, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const ModuleVM forSettings = module;
    auto* page = new ModuleDetailsV(module, [forSettings] { detach(Handlers::onModuleSettingsTap(forSettings), "WorkspaceLegacyControlsV settings"); });
    auto* embedded = new EmbeddedPage(page);
    embedded->setObjectName(QStringLiteral("legacy-") + module.mid);
    layout->addWidget(embedded);
}
