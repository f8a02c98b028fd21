/*
 * Shows the live readings of one flow sensor and lets the user clear its volume counter and set a
 * percentage correction, by hand or from a measured container. Readings come from live_, which
 * follows the app's refresh events, while the correction comes from the stored sensor document,
 * loaded on first show. Handlers change members and then call redraw, which works out texts,
 * visibility and enabled states from them. Saving and clearing share busy_, so one request runs at
 * a time. The container test works on the page alone: it fills the correction field, and nothing
 * reaches the module until Save.
 */
#include "views/device_details/flow_sensor_settings_v.h"
#include "platform/page_guard.h"

#include "daos/data_dao.h"
#include "dialogs/d_confirmation.h"
#include "models/flow_calibration.h"
#include "services/home_module_lookup.h"
#include "services/jrpc.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "views/device_details/sensor_number_text.h"
#include "views/device_details/sensor_settings_request.h"
#include "views/device_details/stored_sensor_doc.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/keyboard_type.h"
#include "wids/page_frame.h"
#include "wids/plain_label.h"
#include "wids/shown_gate.h"
#include "wids/text_bounds.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>  // the page body is one
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace detail_flow_sensor_settings_v {

using namespace std::chrono_literals;

using SensorSettingsRequest::send;

// Created without text, like the other labels here; retranslate fills them in, both at opening and
// when the language changes.
QLabel* heading(QWidget* parent) {
    QLabel* label = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, true, parent);
    label->setContentsMargins(4, 8, 4, 0);
    return label;
}

QLabel* note() { return plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant); }

// A reading's value; its row puts it at the end.
QLabel* reading(const QString& objectName) {
    QLabel* label = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    label->setObjectName(objectName);
    return label;
}

// The hints just choose a fitting on-screen keyboard and do not check what is typed, so the text
// still has to be parsed and range-checked. The direction keeps a leading minus on the left in
// right-to-left languages.
QLineEdit* numberField(const QString& objectName, KeyboardType keyboard) {
    auto* edit = new QLineEdit;
    boundTextField(edit, TextBounds::number);
    edit->setObjectName(objectName);
    edit->setInputMethodHints(inputHintsFor(keyboard));
    edit->setLayoutDirection(Qt::LeftToRight);
    return edit;
}

}  // namespace detail_flow_sensor_settings_v

using namespace detail_flow_sensor_settings_v;

// Creates the widgets with empty texts and then calls retranslate, which writes to nearly all of
// them; a new label or button has to exist before that call.
FlowSensorSettingsV::FlowSensorSettingsV(ModuleVM module, qint64 sensorId, QWidget* parent)
    : QWidget(parent), live_(std::move(module)), sensorId_(sensorId) {
    const PageFrame::Built frame = PageFrame::build(this, QString(), {}, QMargins(16, 12, 16, 16), 12, std::array<double, 3>{720, 720, 720});
    scaffold_ = frame.scaffold;
    QVBoxLayout* column = frame.column;
    QWidget* content = column->parentWidget();

    // The readings and the volume counter.
    auto* readings = new QWidget;
    auto* grid = new QGridLayout(readings);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(10);
    flowTitle_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, std::nullopt, false);
    volumeTitle_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, std::nullopt, false);
    meterTitle_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, std::nullopt, false);
    flow_ = reading(QStringLiteral("flowRate"));
    volume_ = reading(QStringLiteral("flowVolume"));
    meter_ = reading(QStringLiteral("flowMeterReading"));
    grid->addWidget(flowTitle_, 0, 0);
    grid->addWidget(flow_, 0, 1, Qt::AlignTrailing | Qt::AlignVCenter);
    grid->addWidget(volumeTitle_, 1, 0);
    grid->addWidget(volume_, 1, 1, Qt::AlignTrailing | Qt::AlignVCenter);
    grid->addWidget(meterTitle_, 2, 0);
    grid->addWidget(meter_, 2, 1, Qt::AlignTrailing | Qt::AlignVCenter);
    // The value column takes the spare width, which lets the trailing alignment put the values at
    // the end of the row.
    grid->setColumnStretch(1, 1);
    volumeNote_ = note();
    clear_ = new AppButton(QString(), [this] { detach(_clearVolume(), "FlowSensorSettingsV::clearVolume"); }, AppButtonVariant::secondary);
    clear_->setObjectName(QStringLiteral("flowClearVolume"));
    auto* readingsBox = new QWidget;
    auto* readingsColumn = new QVBoxLayout(readingsBox);
    readingsColumn->setContentsMargins(0, 0, 0, 0);
    readingsColumn->setSpacing(12);
    readingsColumn->addWidget(readings);
    readingsColumn->addWidget(volumeNote_);
    readingsColumn->addWidget(clear_, 0, Qt::AlignLeading);
    column->addWidget(new AppCard(readingsBox));

    // The correction.
    calibrationHeading_ = heading(content);
    column->addWidget(calibrationHeading_);
    correctionLabel_ = plainLabel(QString(), TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant);
    correctionField_ = numberField(QStringLiteral("flowCorrection"), KeyboardType::signedDecimal);
    // textEdited fires for typing but not for setText, so filling the field from code does not
    // come through here. An error shown for the old text goes away at the first edit.
    connect(correctionField_, &QLineEdit::textEdited, this, [this] {
        if (!correctionErrorText_) return;
        correctionErrorText_.reset();
        redraw();
    });
    // Enter works even while the button is disabled, so _save does its own checks.
    connect(correctionField_, &QLineEdit::returnPressed, this, [this] { detach(_save(), "FlowSensorSettingsV::save"); });
    correctionError_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error);
    correctionError_->setObjectName(QStringLiteral("flowCorrectionError"));
    correctionNote_ = note();
    save_ = new AppButton(QString(), [this] { detach(_save(), "FlowSensorSettingsV::save"); }, AppButtonVariant::primary, QString(), true);
    save_->setObjectName(QStringLiteral("flowSave"));
    auto* calibration = new QWidget;
    auto* calibrationColumn = new QVBoxLayout(calibration);
    calibrationColumn->setContentsMargins(0, 0, 0, 0);
    calibrationColumn->setSpacing(8);
    // The casts give the braced list a single element type; with the labels, the field and the
    // button as they are, the loop would not compile.
    for (QWidget* child : {static_cast<QWidget*>(correctionLabel_), static_cast<QWidget*>(correctionField_), static_cast<QWidget*>(correctionError_),
                           static_cast<QWidget*>(correctionNote_), static_cast<QWidget*>(save_)})
        calibrationColumn->addWidget(child);
    column->addWidget(new AppCard(calibration));

    // The bucket test.
    bucketHeading_ = heading(content);
    column->addWidget(bucketHeading_);
    bucketNote_ = note();
    start_ = new AppButton(QString(), [this] { _startBucket(); }, AppButtonVariant::secondary, QStringLiteral("play_circle"));
    start_->setObjectName(QStringLiteral("flowBucketStart"));
    // The controls of a running test share one parent, so redraw can show or hide them together.
    running_ = new QWidget;
    auto* runningColumn = new QVBoxLayout(running_);
    runningColumn->setContentsMargins(0, 0, 0, 0);
    runningColumn->setSpacing(8);
    counted_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::DemiBold);
    counted_->setObjectName(QStringLiteral("flowBucketCounted"));
    litresLabel_ = plainLabel(QString(), TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant);
    litresField_ = numberField(QStringLiteral("flowBucketLitres"), KeyboardType::decimal);
    cancel_ = new AppButton(QString(), [this] { _cancelBucket(); }, AppButtonVariant::text);
    cancel_->setObjectName(QStringLiteral("flowBucketCancel"));
    useResult_ = new AppButton(QString(), [this] { _applyBucket(); }, AppButtonVariant::primary);
    useResult_->setObjectName(QStringLiteral("flowBucketUse"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(useResult_);
    runningColumn->addWidget(counted_);
    runningColumn->addWidget(litresLabel_);
    runningColumn->addWidget(litresField_);
    runningColumn->addLayout(buttons);
    auto* bucket = new QWidget;
    auto* bucketColumn = new QVBoxLayout(bucket);
    bucketColumn->setContentsMargins(0, 0, 0, 0);
    bucketColumn->setSpacing(10);
    bucketColumn->addWidget(bucketNote_);
    bucketColumn->addWidget(start_, 0, Qt::AlignLeading);
    bucketColumn->addWidget(running_);
    column->addWidget(new AppCard(bucket));
    column->addStretch(1);

    // The readings follow every pushed state: the module's current view from the app-wide list.
    refreshSubscription_ = RefreshNotifier::listen([this](PageToRefresh) {
        // live_ is handed over to be brought up to date, and the page is redrawn just when the
        // call reports true.
        if (followHomeModule(live_)) redraw();
    }, this);
    retranslate();
    // Loading waits for the first show. Until it has finished, sensor_ is empty and Save is
    // disabled.
    runOnFirstShow(this, [this] { detach(_load(), "FlowSensorSettingsV::load"); });
}

void FlowSensorSettingsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Ends with redraw because the title and the counted litres are translated there. The text in the
// two input fields is left alone.
void FlowSensorSettingsV::retranslate() {
    flowTitle_->setText(tr("Flow"));
    volumeTitle_->setText(tr("Volume"));
    meterTitle_->setText(tr("Meter reading"));
    volumeNote_->setText(tr("Volume counts litres since you last cleared it. The meter reading keeps counting."));
    clear_->setText(tr("Clear volume"));
    calibrationHeading_->setText(tr("Calibration"));
    correctionLabel_->setText(tr("Correction (%)"));
    correctionNote_->setText(tr("Reads 5% low: enter 5. Reads 5% high: enter -5. Applies to water counted from now on."));
    save_->setText(tr("Save"));
    bucketHeading_->setText(tr("Bucket test"));
    bucketNote_->setText(tr("Tap Start, fill a container of known size through the meter, then enter how many litres it holds."));
    start_->setText(tr("Start"));
    litresLabel_->setText(tr("Litres in the container"));
    cancel_->setText(tr("Cancel"));
    useResult_->setText(tr("Use result"));
    redraw();
}

// Looks up one number of this page's sensor by its place in the value list; redraw uses 0 for the
// flow, 1 for the meter and 2 for the volume. A missing list, sensor, place or value, or one that
// is not finite, gives an empty result, so callers have one case to handle.
std::optional<double> FlowSensorSettingsV::_reading(int position) const {
    if (!live_.sensors_v1) return std::nullopt;
    for (const SensorVM1& sensor : *live_.sensors_v1) {
        if (sensor.id != sensorId_) continue;
        // The first sensor with the id decides: if its list is too short, the search does not go
        // on to another.
        if (position < 0 || position >= sensor.values.size()) return std::nullopt;
        const std::optional<double> value = sensor.values[position].v;
        if (!value || !std::isfinite(*value)) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// Can be called at any time after construction, since it derives what it shows from the members
// and keeps no state of its own.
void FlowSensorSettingsV::redraw() {
    const QString name = sensor_ && sensor_->n ? *sensor_->n : QString();
    scaffold_->appBar()->setTitle(name.isEmpty() ? tr("Flow meter") : name);
    // Number and unit are isolated as one left-to-right piece, so that "L/min" stays behind the
    // number in a right-to-left page.
    flow_->setText(ltrIsolate(SensorNumberText::formatLitres(_reading(0)) + QStringLiteral(" L/min")));
    volume_->setText(ltrIsolate(SensorNumberText::formatLitres(_reading(2)) + QStringLiteral(" L")));
    meter_->setText(ltrIsolate(SensorNumberText::formatLitres(_reading(1)) + QStringLiteral(" L")));
    clear_->setEnabled(!busy_);
    correctionError_->setVisible(correctionErrorText_.has_value());
    correctionError_->setText(correctionErrorText_.value_or(QString()));
    // Save also needs the stored sensor, because the correction in force is known from it.
    // Clearing the volume does not, so that button depends on busy_ alone.
    save_->setEnabled(!busy_ && sensor_.has_value());
    const std::optional<double> meter = _reading(1);
    // Start and the running controls exclude each other; bucketStart_ having a value is what marks
    // a test as running.
    start_->setVisible(!bucketStart_);
    // Without a meter reading there is no starting point to count from.
    start_->setEnabled(meter.has_value());
    running_->setVisible(bucketStart_.has_value());
    if (bucketStart_) {
        // A start at 120.5 and a meter now at 130.0 gives 9.5 litres. If the reading drops out
        // during the test, the count is empty but the test goes on from the same start.
        const std::optional<double> counted = meter ? std::optional<double>(*meter - *bucketStart_) : std::nullopt;
        counted_->setText(tr("Counted: %1 L").arg(ltrIsolate(SensorNumberText::formatLitres(counted))));
    }
}

// ---- Loading ----

Task<> FlowSensorSettingsV::_load() {
    // The page can be closed during the query, so the lines after it go through this guard instead
    // of using members directly.
    const PageGuard self(this);
    const QString mid = live_.mid;
    try {
        const QList<Collection<SensorCM1>> stored = co_await DataDao::I().querySensors(mid);
        if (!self) co_return;
        self->loaded_ = true;
        // With nothing stored for the module the readings still show, but sensor_ stays empty and
        // the correction cannot be saved.
        if (stored.isEmpty()) co_return;
        self->collection_ = stored.first();
        self->sensor_.reset();
        for (const SensorCM1& item : self->collection_->items)
            if (item.i == self->sensorId_) self->sensor_ = item;
        // A sensor without a correction, or with one that is not finite, counts as 0, so
        // correction_ can be used in calculations without further tests.
        self->correction_ = self->sensor_ && self->sensor_->cal && std::isfinite(*self->sensor_->cal) ? *self->sensor_->cal : 0;
        // The exact text put in the field is kept, so that _save can tell an untouched field from
        // a typed one.
        self->correctionShown_ = SensorNumberText::formatPercent(self->correction_);
        self->correctionField_->setText(self->correctionShown_);
        self->redraw();
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("flow sensor load failed: ") + QString::fromUtf8(e.what()));
        if (self) self->loaded_ = true;
    }
}

// ---- Requests ----

void FlowSensorSettingsV::setBusy(bool busy) {
    // redraw must come after the flag is set, because the enabled states of Clear and Save are
    // worked out from it.
    busy_ = busy;
    scaffold_->setLoading(busy);
    redraw();
}

// Tests and sets the flag with no co_await in between, so of two quick taps just the first starts
// a request. A caller that got true has to call setBusy(false) when it ends.
bool FlowSensorSettingsV::beginRequest() {
    if (busy_) return false;
    setBusy(true);
    return true;
}

// Writes to the log alone; the notice to the user is left to the caller.
void FlowSensorSettingsV::requestFailed(const QString& what) {
    LogA::e(QStringLiteral("flow sensor request failed: ") + what);
}

Task<> FlowSensorSettingsV::_save() {
    if (busy_ || !sensor_) co_return;  // also Enter in the field while Save is disabled
    // The field as it was filled for the correction in force stands for that correction: an
    // unchanged Save sends the stored value, not the value of its shortened text.
    const QString typed = correctionField_->text().trimmed();
    // A result put in the field by the bucket test does not change correctionShown_, so unless its
    // text happens to be the same it is parsed like typed input and sent as displayed.
    const std::optional<double> value =
        !correctionShown_.isEmpty() && typed == correctionShown_ ? std::optional<double>(correction_) : SensorNumberText::parseDecimal(typed, true);
    // This test has to pass before value is dereferenced below. The message stays under the field
    // until the user edits it or a bucket result replaces the text.
    if (!flowCalibrationValid(value)) {
        correctionErrorText_ = tr("Enter a correction between -50 and 50%");
        redraw();
        co_return;
    }
    // Busy starts after the validation, so a refused entry does not lock the page.
    if (!beginRequest()) co_return;
    const PageGuard self(this);
    // A refresh can replace live_ while the request is waiting; the copy keeps the request and the
    // store update on the same module.
    const ModuleVM module = live_;
    const qint64 id = sensorId_;
    try {
        const std::optional<Json> reply = co_await send(module, JRPC::sensors_flow_calibration(id, *value));
        if (!self) co_return;
        // If the module does not accept the value, correction_ and the store stay as they were and
        // the typed text remains in the field.
        if (SensorSettingsRequest::accepted(reply)) {
            self->correction_ = *value;
            // The typed text now stands for the new correction, so pressing Save again sends the
            // same value without parsing it anew.
            self->correctionShown_ = typed;
            if (self->sensor_ && self->collection_) {
                self->sensor_->cal = *value;
                // The module merged "cal" into its sensor: merge it the same way into the document the
                // store holds now, so nothing written there since this screen opened is lost, and
                // every other field stays as the module sent it (written back through the sensor
                // record, a field or number this screen does not read would change).
                Collection<SensorCM1> shown = *self->collection_;
                // Changes a local copy, which is the document to fall back on if the merge below
                // does not go through.
                for (SensorCM1& item : shown.items)
                    if (item.i == id) item.cal = *value;
                const Json fields = Json::object({{"cal", *value}});
                // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
                std::function<Json(Json)> merge = [id, fields](Json doc) { return StoredSensorDoc::withMerged(std::move(doc), id, fields); };
                // A false result means the stored document was not updated; the complete
                // collection from this page is then written under the module's "-sensors" key.
                // These steps use local values, so the store is brought up to date even if the
                // page has been closed.
                if (!co_await StoredSensorDoc::update(module.mid, std::move(merge))) {
                    Json whole = shown.toMap();
                    co_await DataDao::I().set(std::move(whole), module.mid + QStringLiteral("-sensors"));
                }
                // Read again so that collection_ matches the merged document, including changes
                // made elsewhere since the page opened. If the store gives nothing, the local copy
                // is used.
                const QList<Collection<SensorCM1>> stored = co_await DataDao::I().querySensors(module.mid);
                if (self) self->collection_ = stored.isEmpty() ? shown : stored.first();
            }
            AppNotice::info(tr("Calibration saved"), 2s);
        }
    } catch (const std::exception& e) {
        self->requestFailed(QString::fromUtf8(e.what()));
        if (self) AppNotice::error(tr("Error sending data"), 4s);
    }
    // Reached after acceptance, refusal and failure alike; without it the page would stay locked.
    if (self) self->setBusy(false);
}

// The question comes first and does not mark the page as busy, so another request may start while
// the dialog is open.
Task<> FlowSensorSettingsV::_clearVolume() {
    if (busy_) co_return;
    const PageGuard self(this);
    ConfirmationOptions options;
    options.destructive = true;
    options.confirmLabel = tr("Clear volume");
    const std::optional<bool> yes = co_await dConfirmation(tr("Clear the volume? The meter reading keeps counting."), options);
    // Both "no" and a dialog closed without an answer stop here, since an empty optional is not
    // equal to true. beginRequest stands last so that a cancelled question does not set busy, and
    // it turns the request away if another one is running by now.
    if (!self || yes != true || !self->beginRequest()) co_return;
    // Copied after the dialog, so the request uses the module's state as it is when the user
    // confirms.
    const ModuleVM module = self->live_;
    try {
        const std::optional<Json> reply = co_await send(module, JRPC::sensors_flow_clear(self->sensorId_));
        if (!self) co_return;
        // No reading is changed here; the volume on the page follows with the module's next state.
        if (SensorSettingsRequest::accepted(reply)) AppNotice::info(tr("Volume cleared"), 2s);
    } catch (const std::exception& e) {
        self->requestFailed(QString::fromUtf8(e.what()));
        if (self) AppNotice::error(tr("Error sending data"), 4s);
    }
    if (self) self->setBusy(false);
}

// ---- Bucket test ----

void FlowSensorSettingsV::_startBucket() {
    // The test counts on the meter, not on the volume, so clearing the volume halfway does not
    // disturb it.
    const std::optional<double> meter = _reading(1);
    if (!meter) return;
    bucketStart_ = meter;
    redraw();
}

// Ends the test and empties the litres field, so the next test starts without the old amount. The
// correction field keeps its text.
void FlowSensorSettingsV::_cancelBucket() {
    bucketStart_.reset();
    litresField_->clear();
    redraw();
}

void FlowSensorSettingsV::_applyBucket() {
    // Reads the meter at this moment, so water that ran since the last redraw is included as far
    // as live_ has it.
    const std::optional<double> meter = _reading(1);
    const std::optional<double> counted = meter && bucketStart_ ? std::optional<double>(*meter - *bucketStart_) : std::nullopt;
    const std::optional<double> litres = SensorNumberText::parseDecimal(litresField_->text(), true);
    // The correction in force goes into the calculation along with the measured and the counted
    // litres; it is the saved one, not text still waiting in the field.
    const std::optional<double> result = SensorNumberText::bucketCorrection(correction_, litres, counted);
    // After a refusal the test keeps running with its starting point, so the user can run more
    // water or correct the litres and try again.
    if (!result) {
        AppNotice::error(tr("Run some water first, and enter the litres the container holds (result within ±50%)"), 4s);
        return;
    }
    correctionField_->setText(SensorNumberText::formatPercent(*result));
    // Setting the text from code does not fire textEdited, so an error left from an earlier entry
    // has to be cleared by hand.
    correctionErrorText_.reset();
    // Ends the test, and redraw brings Start back. The new correction is still just text in the
    // field, which the user can change before saving.
    bucketStart_.reset();
    litresField_->clear();
    redraw();
}
