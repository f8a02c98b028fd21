/*
 * Shows the settings form of one tank level sensor and sends the edited tank to its module.
 * Loading starts when the page is first shown: the stored sensor is copied into config_, with its
 * stored JSON in held_ and the copy's own map in asRead_ to tell later what the form changed.
 * Edits go into config_ and end in redraw(), which derives visibility, errors and enabled states
 * from it. Saving checks config_, sends it merged over held_ and, once accepted, updates the local
 * store and closes the page. The quality row runs apart from this, on qualityModule_.
 */
#include "views/qelvo/qelvo_settings_v.h"
#include "platform/page_guard.h"

#include "daos/data_dao.h"
#include "platform/navigator.h"
#include "views/route_args.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "services/config_edit.h"
#include "services/jrpc.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/stored_sensor_doc.h"
#include "views/qelvo/level_lookup_editor.h"
#include "views/qelvo/qelvo_fields.h"
#include "views/qelvo/qelvo_number_text.h"
#include "views/qelvo/qelvo_signal_quality.h"
#include "views/screen_routes.h"
#include "views/qelvo/qelvo_install_guide_v.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/page_frame.h"
#include "wids/plain_label.h"
#include "wids/shown_gate.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>  // the page body is one
#include <QVBoxLayout>

#include <cmath>

namespace detail_qelvo_settings_v {

QLabel* tankFieldLabel() { return plainLabel(QString(), TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant); }

}  // namespace detail_qelvo_settings_v

using namespace detail_qelvo_settings_v;

void QELvoSettingsV::registerScreen() {
    ScreenRoutes::registerScreen(kName, [](const RouteArgs& args) -> QWidget* {
        // Arguments that do not yield a module and a sensor id give no page at all.
        const std::optional<SensorArgs> given = SensorArgs::fromRoute(args);
        return given ? new QELvoSettingsV(given->module, given->sensorId) : nullptr;
    });
}

QString QELvoSettingsV::_sensorTypeLabel(qint64 code) {
    switch (code) {
    case 1: return tr("Cubic");
    case 2: return tr("Vertical cylinder");
    case 3: return tr("Horizontal cylinder");
    case 4: return tr("Lookup table");
    default: return tr("Unknown");
    }
}

// Builds the widgets without their texts, which retranslate() sets, and without data, which
// _init() brings on first show. Until then config_ is empty, so the tank section is hidden and
// Save is disabled.
QELvoSettingsV::QELvoSettingsV(ModuleVM module, qint64 sensorId, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), sensorId_(sensorId), qualityModule_(module_) {
    setObjectName(kName);
    const PageFrame::Built frame = PageFrame::build(this, QString(), {}, QMargins(16, 12, 16, 16), 12, std::array<double, 3>{720, 720, 720});
    scaffold_ = frame.scaffold;
    QVBoxLayout* column = frame.column;

    quality_ = new QelvoSignalQuality;
    column->addWidget(new AppCard(quality_));
    guide_ = new AppButton(QString(), [this] { _openGuide(); }, AppButtonVariant::secondary, QStringLiteral("checklist"), true);
    guide_->setObjectName(QStringLiteral("qelvoGuide"));
    column->addWidget(guide_);

    // The tank section.
    tank_ = new QWidget;
    tank_->setObjectName(QStringLiteral("qelvoTank"));
    auto* tankColumn = new QVBoxLayout(tank_);
    tankColumn->setContentsMargins(0, 0, 0, 0);
    tankColumn->setSpacing(6);
    tankTitle_ = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold);
    tankColumn->addWidget(tankTitle_);
    typeLabel_ = tankFieldLabel();
    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("qelvo_type"));
    // The type code travels as item data, so the rest of the page finds a row by its code and not
    // by its position.
    for (qint64 code = 0; code <= 4; ++code) type_->addItem(QString(), code);
    // QComboBox::activated comes only from a choice by the user, so the setCurrentIndex() calls in
    // redraw() do not come back through onTypeChosen().
    connect(type_, &QComboBox::activated, this, [this](int index) { onTypeChosen(index); });
    tankColumn->addWidget(typeLabel_);
    tankColumn->addWidget(type_);

    // One container holds both distance fields with their labels and errors, so redraw() can hide
    // them together for a lookup table.
    distances_ = new QWidget;
    auto* distanceColumn = new QVBoxLayout(distances_);
    distanceColumn->setContentsMargins(0, 6, 0, 0);
    distanceColumn->setSpacing(6);
    minLabel_ = tankFieldLabel();
    maxLabel_ = tankFieldLabel();
    min_ = QelvoFields::numberField(QStringLiteral("qelvo_min"));
    max_ = QelvoFields::numberField(QStringLiteral("qelvo_max"));
    minError_ = QelvoFields::errorLabel(QStringLiteral("qelvo_min_error"));
    maxError_ = QelvoFields::errorLabel(QStringLiteral("qelvo_max_error"));
    distanceErrorLabel_ = QelvoFields::errorLabel(QStringLiteral("qelvoDistanceError"));
    for (QWidget* w : {static_cast<QWidget*>(minLabel_), static_cast<QWidget*>(min_), static_cast<QWidget*>(minError_),
                       static_cast<QWidget*>(maxLabel_), static_cast<QWidget*>(max_), static_cast<QWidget*>(maxError_),
                       static_cast<QWidget*>(distanceErrorLabel_)})
        distanceColumn->addWidget(w);
    tankColumn->addWidget(distances_);

    volLabel_ = tankFieldLabel();
    vol_ = QelvoFields::numberField(QStringLiteral("qelvo_vol"));
    volError_ = QelvoFields::errorLabel(QStringLiteral("qelvo_vol_error"));
    tankColumn->addWidget(volLabel_);
    tankColumn->addWidget(vol_);
    tankColumn->addWidget(volError_);
    // The naming is by distance: min_ is the reading of a full tank and max_ that of an empty one.
    // textEdited is not emitted by setText(), so filling the fields from code does not count as an
    // edit.
    connect(min_, &QLineEdit::textEdited, this, [this](const QString& text) { onFieldEdited(Field::full, text); });
    connect(max_, &QLineEdit::textEdited, this, [this](const QString& text) { onFieldEdited(Field::empty, text); });
    connect(vol_, &QLineEdit::textEdited, this, [this](const QString& text) { onFieldEdited(Field::volume, text); });
    // Enter in a field submits the form.
    for (QLineEdit* field : {min_, max_, vol_})
        connect(field, &QLineEdit::returnPressed, this, [this] { detach(_onDone(), "QELvoSettingsV::save"); });

    // Keeps a place between the volume field and the table error for the editor, which redraw()
    // creates and removes as the type changes.
    editorSlot_ = new QVBoxLayout;
    editorSlot_->setContentsMargins(0, 6, 0, 0);
    tankColumn->addLayout(editorSlot_);
    lutErrorLabel_ = QelvoFields::errorLabel(QStringLiteral("qelvoLutError"));
    tankColumn->addWidget(lutErrorLabel_);
    column->addWidget(new AppCard(tank_));

    // The app's full-width primary button, as the other editors' save.
    save_ = new AppButton(QString(), [this] { detach(_onDone(), "QELvoSettingsV::save"); }, AppButtonVariant::primary, {}, true);
    save_->setObjectName(QStringLiteral("qelvoSave"));
    column->addWidget(save_);
    column->addStretch(1);

    // Only the quality row follows the module; the form is never reloaded from the store.
    refreshSub_ = RefreshNotifier::listen([this](PageToRefresh) {
        // A module that is not found leaves the last known one on show. module_ itself is not
        // replaced, so a save still goes to the module the page was opened with.
        std::optional<ModuleVM> found = findHomeModule(module_.mid);
        if (!found) return;
        qualityModule_ = std::move(*found);
        redrawQuality();
    }, this);
    retranslate();
    runOnFirstShow(this, [this] { detach(_init(), "QELvoSettingsV::init"); });
}

LevelLookupEditor* QELvoSettingsV::lookupEditor() const { return editor_; }

void QELvoSettingsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void QELvoSettingsV::retranslate() {
    scaffold_->appBar()->setTitle(tr("Sensor settings"));
    guide_->setText(tr("Installation guide and check"));
    tankTitle_->setText(tr("Reservoir sensor"));
    typeLabel_->setText(tr("Reservoir type"));
    for (int k = 0; k < type_->count(); ++k) type_->setItemText(k, _sensorTypeLabel(type_->itemData(k).toLongLong()));
    minLabel_->setText(tr("Distance when full (meters)"));
    maxLabel_->setText(tr("Distance when empty (meters)"));
    volLabel_->setText(tr("Reservoir volume (liters)"));
    save_->setText(tr("Save"));
    redraw();
}

// Looks the sensor up again by id in qualityModule_; without a match the row is given no sensor.
void QELvoSettingsV::redrawQuality() {
    std::optional<SensorVM1> sensor;
    if (qualityModule_.sensors_v1)
        for (const SensorVM1& item : *qualityModule_.sensors_v1)
            if (item.id == sensorId_) sensor = item;
    // Either link is enough: a local socket that is connected, or a cloud presence that is.
    const bool live = qualityModule_.localStatus == WSReconnectStatus::connected || qualityModule_.cloudPresence() == CloudPresence::connected;
    quality_->setSensor(sensor, live);
}

// Can be called at any time, with or without a loaded sensor. It leaves the text of the number
// fields alone, because it runs on each edit and rewriting "1." as "1.00" would disturb the
// typing; fillFields() and _onTankSaved() write those texts.
void QELvoSettingsV::redraw() {
    redrawQuality();
    const std::optional<QELvoData> tank = config_ ? config_->qelvo : std::nullopt;
    tank_->setVisible(tank.has_value());
    const std::optional<qint64> t = tank ? tank->t : std::nullopt;
    const bool table = t == QELvoData::kLookupTable;
    if (!t) type_->setCurrentIndex(-1);
    else type_->setCurrentIndex(type_->findData(*t));  // -1 for a code outside the list
    // The distances need a chosen type other than the lookup table. A code outside the list, say
    // 7, still shows them although the type box has no selection.
    distances_->setVisible(t.has_value() && !table);
    QelvoFields::showError(distanceErrorLabel_, distanceError_);
    QelvoFields::showError(minError_, fullFieldError_);
    QelvoFields::showError(maxError_, emptyFieldError_);
    QelvoFields::showError(volError_, volumeFieldError_);
    // Made only when there is none yet: the editor's own callback ends in redraw(), and building a
    // new editor there would replace the one in use. Its points live in config_->lut, so changing
    // to another type and back brings them up again.
    if (table && tank && !editor_) {
        editor_ = new LevelLookupEditor(config_->lut, [this](const LutData& lut) {
            if (!config_) return;
            config_->lut = lut;
            lutError_.reset();
            redraw();
        }, !busy_);
        editorSlot_->addWidget(editor_);
        editor_->setVisible(true);
    } else if (!table && editor_) {
        // deleteLater() acts only once control is back in the event loop, so hide() takes the
        // editor off the page at once. Clearing editor_ lets a later change to the table type
        // build a new one.
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
    }
    if (editor_) editor_->setEditorEnabled(!busy_);
    QelvoFields::showError(lutErrorLabel_, table ? lutError_ : std::nullopt);
    save_->setEnabled(config_.has_value() && !busy_);
}

// Writes the numbers of config_ into the fields. The text is only a view: a stored distance of
// 1.234 shows as 1.23, and config_ keeps 1.234 until the user edits that field.
void QELvoSettingsV::fillFields() {
    const std::optional<QELvoData> tank = config_ ? config_->qelvo : std::nullopt;
    min_->setText(tank && tank->min ? QelvoNumberText::twoDecimals(*tank->min) : QString());
    max_->setText(tank && tank->max ? QelvoNumberText::twoDecimals(*tank->max) : QString());
    vol_->setText(tank && tank->vol ? QelvoNumberText::shortest(*tank->vol) : QString());
    fullFieldError_.reset();
    emptyFieldError_.reset();
}

// ---- Editing ----

std::optional<QString>& QELvoSettingsV::fieldErrorOf(Field field) {
    // Hands out a reference, so the caller sets or clears the error in place.
    switch (field) {
    case Field::full: return fullFieldError_;
    case Field::empty: return emptyFieldError_;
    case Field::volume: break;
    }
    return volumeFieldError_;
}

// Takes each keystroke into config_. Typing "1.5" in the full field sets min to 1.5; clearing the
// field then sets its error and leaves 1.5 in config_, which is why _onDone() must check the
// errors and not just the numbers.
void QELvoSettingsV::onFieldEdited(Field field, const QString& text) {
    if (!config_ || !config_->qelvo) return;
    const std::optional<double> number = QelvoNumberText::parse(text);
    // Text that does not read as a number of zero or more is not kept: the field says so and Save
    // sends nothing until it does.
    if (!number || *number < 0) {
        fieldErrorOf(field) = tr("Enter a number of zero or more.");
    } else {
        fieldErrorOf(field).reset();
        QELvoData& tank = *config_->qelvo;
        (field == Field::full ? tank.min : field == Field::empty ? tank.max : tank.vol) = *number;
    }
    // This error is about the two distances together, so a change to either makes it out of date
    // until the next save checks again. The volume has no part in it.
    if (field != Field::volume) distanceError_.reset();
    redraw();
}

// Changes only the type: distances, volume and table points stay in config_, so trying another
// type loses none of them.
void QELvoSettingsV::onTypeChosen(int index) {
    if (!config_ || !config_->qelvo) return;
    config_->qelvo->t = index < 0 ? 0 : type_->itemData(index).toLongLong();
    lutError_.reset();
    redraw();
}

// ---- Loading ----

Task<> QELvoSettingsV::_init() {
    // The page may be destroyed while this coroutine is suspended. The ids are therefore copied
    // into locals first, and the guard is tested after each wait before a member is touched.
    const PageGuard self(this);
    const QString mid = module_.mid;
    const qint64 id = sensorId_;
    std::optional<SensorCM1> copy;
    Json held;
    try {
        const QList<Collection<SensorCM1>> stored = co_await DataDao::I().querySensors(mid);
        if (!self) co_return;
        if (!stored.isEmpty()) {
            for (const SensorCM1& item : stored.first().items)
                if (item.i == id && !copy) copy = SensorCM1::fromMap(item.toMap());  // edits never touch the stored record
        }
        // If this read throws, the copy made above is still used and held stays null; _onDone()
        // then sends the whole edited map.
        if (copy) held = co_await StoredSensorDoc::storedItem(mid, id);
        if (!self) co_return;
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("tank sensor settings not loaded: ") + QString::fromUtf8(e.what()));
        if (!self) co_return;
    }
    self->loaded_ = true;
    // With no stored sensor config_ stays empty, which keeps the tank section hidden and Save
    // disabled.
    if (!copy) {
        self->redraw();
        co_return;
    }
    // Before the form's defaults go in: a default filled in is a change the save sends.
    self->held_ = held;
    self->asRead_ = copy->toMap();
    // Only a sensor that reports a water level in percent gets a default tank; others without one
    // keep the section hidden.
    bool levelPercent = false;
    for (const SensorValue& value : copy->values.value_or(QList<SensorValue>()))
        if (value.t && value.t->value() == SensorType_t::WaterLevel_percent) levelPercent = true;
    if (!copy->qelvo && levelPercent) {
        // A cubic tank with nothing set, only in this copy until the user saves.
        QELvoData tank;
        tank.t = 1;
        tank.max = 0.0;
        tank.min = 0.0;
        tank.vol = 0.0;
        copy->qelvo = tank;
    }
    LogA::i(QStringLiteral("config:: ") + copy->toString());
    self->config_ = std::move(copy);
    // Must follow the assignment of config_, which fillFields() and redraw() both read.
    self->fillFields();
    self->redraw();
}

// ---- Saving ----

Task<> QELvoSettingsV::_onDone() {
    // Enter in a field gets here without passing the Save button, so disabling the button is not
    // enough to stop a second send while one is under way.
    if (!config_ || busy_) co_return;
    std::optional<QELvoData>& tank = config_->qelvo;
    const bool table = tank && tank->t == QELvoData::kLookupTable;
    // Only errors the user can see block the save. The volume field shows for every type, but the
    // distance fields are hidden for a lookup table or when no type is set, and an error in them
    // would then stop the save without a visible reason.
    if (tank && (volumeFieldError_ || (!table && tank->t && (fullFieldError_ || emptyFieldError_)))) {
        redraw();
        co_return;
    }
    if (table) {
        if (!config_->lut || !config_->lut->isValid()) {
            lutError_ = tr("Add at least two points with unique distances in metres and percentages from 0 to 100.");
            redraw();
            co_return;
        }
    } else {
        const double full = tank ? tank->min.value_or(0) : 0;
        const double empty = tank ? tank->max.value_or(0) : 0;
        // Full 0.3 with empty 2.0 passes, while 2.0 with 2.0 is refused. An empty distance of 0
        // skips the check, so the default tank, with 0 for both, can be saved.
        if (empty > 0 && full >= empty) {
            distanceError_ = tr("The distance when full must be smaller than the distance when empty.");
            redraw();
            co_return;
        }
    }
    // A table tank without an empty distance takes the x of the table's last point: a last x of
    // 2.5 gives a max of 2.5. A max already set and not 0 is kept. This has to come after the
    // isValid() check, as lut and x are dereferenced here.
    if (table && (!tank->max || *tank->max == 0)) tank->max = config_->lut->x->last();

    // Set before the first wait, so another press or Enter finds it; redraw() then disables Save
    // and the table editor.
    busy_ = true;
    scaffold_->setLoading(true);
    redraw();
    LogA::i(QStringLiteral("config: ") + config_->toString());
    const PageGuard self(this);
    // The send and the store update may outlast the page, so they work on local copies and not on
    // members.
    const ModuleVM module = module_;
    const qint64 id = config_->i.value_or(sensorId_);
    // The sensor as held with only what the form changed: a field the form leaves, or one this app
    // does not read, goes back as the module holds it.
    const Json edited = config_->toMap();
    // The difference is taken between asRead_ and edited, both made by toMap(), so a field that
    // toMap() merely writes differently from the held document does not count as a change.
    const Json sent = held_.is_object() ? heldWhereUnchanged(held_, asRead_, edited) : edited;
    try {
        SendOptions options;
        options.local_auth_label = module.name;
        Json request = JRPC::sensors_upsert(sent);
        const std::optional<Json> reply = co_await Handlers::_send(module, std::move(request), std::move(options));
        if (Handlers::_rpc_accepted(reply)) {
            // The module merged the sent fields into its sensor: the store does the same, so the
            // module's lists show the tank at once (on a sample module, the store is all there is).
            std::function<Json(Json)> merge = [id, sent](Json doc) { return StoredSensorDoc::withMerged(std::move(doc), id, sent); };
            // The store comes first, so that the rebuild after it reads the new tank. Both run
            // even if the page was closed during the send.
            co_await StoredSensorDoc::update(module.mid, std::move(merge));
            co_await Handlers::_rebuildAndRefresh();
            // busy_ stays set on this path, so no second save can start while the page is closing.
            if (self) Navigator::closePage(self);
            co_return;
        }
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
        if (self) Utils::toast(tr("Error sending data"), true);
    }
    // Reached when the reply was not accepted or something threw. The edits are still in config_,
    // so the user can press Save again.
    if (!self) co_return;
    self->busy_ = false;
    self->scaffold_->setLoading(false);
    self->redraw();
}

// ---- The install guide ----

void QELvoSettingsV::_openGuide() {
    // The guide gets the type as chosen in the form now, saved or not; none when there is no tank.
    const std::optional<qint64> t = config_ && config_->qelvo ? config_->qelvo->t : std::nullopt;
    const PageGuard self(this);
    // The callback may be called after this page is gone, so it goes through the guard and not
    // through a bare this.
    QELvoInstallGuideV::openQelvoInstall(qualityModule_, sensorId_, t, [self](double full, double empty) {
        if (self) self->_onTankSaved(full, empty);
    });
}

// Takes over the distances set in the installation pages, so that a later Save here does not send
// the older ones still in the form. asRead_ stays as loaded, so values that differ from it count
// as changes in that Save.
void QELvoSettingsV::_onTankSaved(double full, double empty) {
    if (!config_ || !config_->qelvo) return;
    config_->qelvo->min = full;
    config_->qelvo->max = empty;
    distanceError_.reset();
    ++fieldGeneration_;  // both distance fields show the new values
    min_->setText(QelvoNumberText::twoDecimals(full));
    max_->setText(QelvoNumberText::twoDecimals(empty));
    // setText() does not run onFieldEdited(), so an error left from earlier typing has to be
    // cleared by hand or it would go on blocking Save.
    fullFieldError_.reset();
    emptyFieldError_.reset();
    redraw();
}
