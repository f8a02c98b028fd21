/*
 * Shows one virtual sensor as a form and sends it to the module, either value by value as runtime
 * values or whole as its saved definition. _load fills the record from the store or else from the
 * module, and rebuild draws the spinner, the error or the editor from that state. Edits go
 * straight into the record, which the actions normalise before sending, while a busy flag turns
 * away a second action. The raw JSON from the load is kept beside the record, because a save
 * compares against it. Coroutines hold a page guard, since the page can close while they wait.
 */
#include "views/device_details/virtual_sensor_settings_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "daos/data_dao.h"
#include "dialogs/d_confirmation.h"
#include "platform/navigator.h"
#include "services/handlers.h"
#include "services/config_edit.h"
#include "services/jrpc.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/form_drop_down.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/device_details/sensor_number_text.h"
#include "views/device_details/sensor_settings_request.h"
#include "views/device_details/stored_sensor_doc.h"
#include "views/device_details/virtual_sensor_config.h"
#include "views/device_details/width_columns.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/app_labeled_field.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/keyboard_type.h"
#include "wids/plain_label.h"
#include "wids/w_tile.h"
#include "wids/w_toggle.h"
#include "wids/shown_gate.h"
#include "wids/text_bounds.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace detail_virtual_sensor_settings_v {

using namespace std::chrono_literals;

// These are codes, not texts: errorLabel translates them when it is asked, so a message already on
// the page follows a change of language.
const QString kNotFound = QStringLiteral("sensor-not-found");
const QString kNotVirtual = QStringLiteral("sensor-not-virtual");
const QString kUnreachable = QStringLiteral("device-unreachable");

using SensorSettingsRequest::send;

QLineEdit* lineEdit(const QString& text, const QString& objectName) {
    auto* edit = new QLineEdit(text);
    boundTextField(edit, TextBounds::number);
    edit->setObjectName(objectName);
    return edit;
}

// The layout makes the box the parent of the children, so they are deleted with it. An empty list
// gives an empty box, which rebuild uses for the spinner.
QWidget* column(const QList<QWidget*>& children, int spacing = 12) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children) layout->addWidget(child);
    return box;
}

// Built anew on each call so that the labels come in the language in force. The numbers are what
// the record's `s` holds.
QList<FormDropDown::Entry> statusEntries() {
    return {{VirtualSensorSettingsV::tr("Unknown"), 0}, {VirtualSensorSettingsV::tr("OK"), 1},
            {VirtualSensorSettingsV::tr("Error"), 2},   {VirtualSensorSettingsV::tr("Disconnected"), 3},
            {VirtualSensorSettingsV::tr("Not Found"), 4}, {VirtualSensorSettingsV::tr("Board Error"), 5}};
}

QStringList labelsOf(const QList<FormDropDown::Entry>& entries) {
    QStringList labels;
    for (const FormDropDown::Entry& entry : entries) labels.append(entry.label);
    return labels;
}

QList<FormDropDown::Entry> typeEntries() {
    QList<FormDropDown::Entry> types;
    for (SensorType_t type : SensorType_t::values()) types.append({type.toStringFa(), type.value()});
    return types;
}

QList<FormDropDown::Entry> modeEntries() {
    QList<FormDropDown::Entry> modes;
    for (VirtualMode mode : VirtualMode::values()) modes.append({mode.label(), mode.code()});
    return modes;
}

// The label above `field` (a labelled field), set again on a change of language.
void labelled(InPlaceSetters& texts, AppLabeledField* field, std::function<QString()> label) { texts.text(field->label(), std::move(label)); }

// A drop-down's label and entries, set again on a change of language.
void relabelled(InPlaceSetters& texts, FormDropDown* drop, std::function<QString()> label, std::function<QList<FormDropDown::Entry>()> entries) {
    // Only the labels are passed on, not the codes, so `entries` must give the same entries in the
    // same order on each call; otherwise a label would stand beside another entry's code.
    texts.with(drop, [label = std::move(label), entries = std::move(entries)](FormDropDown* shown) { shown->relabel(label(), labelsOf(entries())); });
}

QList<FormDropDown::Entry> qualityEntries() {
    QList<FormDropDown::Entry> entries{{VirtualSensorSettingsV::tr("NA"), 0}};
    const int percents[] = {0, 20, 40, 60, 80, 100};
    // Code 0 is the entry without a percentage, so the table is read one place lower: code 1 gives
    // 0 percent, and code 4 reads percents[3], which is 60.
    for (int code = 1; code <= 6; ++code) entries.append({localPercent(percents[code - 1]), code});
    return entries;
}

// Returns a copy of the first match. A sensor without a number matches no id, because an empty
// optional is never equal to a value.
std::optional<SensorCM1> sensorIn(const Collection<SensorCM1>& list, qint64 id) {
    for (const SensorCM1& item : list.items)
        if (item.i == id) return item;
    return std::nullopt;
}

// The values of the sensor `held` (as the module holds it) past the first `shown`, as held: the editor
// shows no more, and sends them back after its own.
Json valuesBeyond(const Json& held, int shown) {
    Json beyond = Json::array();
    if (!held.is_object()) return beyond;
    const auto values = held.find("values");
    if (values == held.end() || !values->is_array()) return beyond;
    // With six held values and four shown, this copies those at positions 4 and 5. With four or
    // fewer held, the loop does not run and the result stays an empty array.
    for (std::size_t n = std::size_t(shown); n < values->size(); ++n) beyond.push_back((*values)[n]);
    return beyond;
}

// The sensor as the editor writes it (`edited`) with the values it does not show put after its own.
Json withValuesBeyond(Json edited, const Json& beyond) {
    // With nothing to add, the record goes back as it came, without a "values" key being made for
    // it.
    if (beyond.empty() || !edited.is_object()) return edited;
    // The hidden values follow whatever number the editor has now: with one of four removed and
    // two hidden, the result has five.
    Json& values = edited["values"];
    if (!values.is_array()) values = Json::array();
    for (const Json& value : beyond) values.push_back(value);
    return edited;
}

// The sensors document of module `mid` as the store holds it (every sensor, those this app cannot
// read included); null when none is stored.
Task<Json> storedSensorsDoc(QString mid) {
    QStringList kinds{QStringLiteral("sensors")};
    const QList<Json> docs = co_await DataDao::I().moduleDocs(std::move(mid), std::move(kinds));
    co_return docs.isEmpty() ? Json() : docs.first();
}

// An absent code stays absent and is not turned into 0, which is an entry of its own in the lists
// above.
std::optional<QVariant> codeOf(const std::optional<qint64>& code) {
    if (!code) return std::nullopt;
    return QVariant(*code);
}

}  // namespace detail_virtual_sensor_settings_v

using namespace detail_virtual_sensor_settings_v;

VirtualSensorSettingsV::VirtualSensorSettingsV(ModuleVM module, qint64 sensorId, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), sensorId_(sensorId), scaffold_(new CScaffold(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    auto* bar = new CAppBar2(tr("Virtual sensor"));
    // Both bar buttons must exist before rebuild runs, because followBusy uses them without a null
    // check. They stay for the life of the page, while the content below them is replaced.
    refresh_ = GroupsScenes::iconButton(QStringLiteral("refresh"), ColorRole::onSurface, tr("Refresh"), [this] { detach(_load(), "VirtualSensorSettingsV::load"); });
    refresh_->setObjectName(QStringLiteral("virtualSensorRefresh"));
    delete_ = GroupsScenes::iconButton(QStringLiteral("delete"), ColorRole::error, tr("Delete sensor"), [this] { detach(_deleteSensor(), "VirtualSensorSettingsV::delete"); });
    delete_->setObjectName(QStringLiteral("virtualSensorDelete"));
    bar->setActions({refresh_, delete_});
    scaffold_->setAppBar(bar);
    auto* body = new QWidget;
    holder_ = new QVBoxLayout(body);
    holder_->setContentsMargins(0, 0, 0, 0);
    scaffold_->setBody(body);
    // Draws the page before anything is read. This needs `loading_` or an error to be set, since
    // the remaining branch builds the editor from a sensor that is not there yet.
    rebuild();
    runOnFirstShow(this, [this] { detach(_load(), "VirtualSensorSettingsV::load"); });
}

QString VirtualSensorSettingsV::errorLabel() const {
    if (!error_) return {};
    if (*error_ == kNotFound) return tr("Sensor %1 was not found.").arg(localNumber(sensorId_));
    if (*error_ == kNotVirtual) return tr("Sensor %1 is not a virtual sensor.").arg(localNumber(sensorId_));
    if (*error_ == kUnreachable) return tr("Could not reach the device");
    // Any other text, such as that of an exception, is shown as it is, without translation.
    return *error_;
}

QWidget* VirtualSensorSettingsV::runtimeFlags() const { return flags_; }

void VirtualSensorSettingsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// The title and the two bar buttons outlive a rebuild, so they are set by hand here. What rebuild
// draws has its setters in `texts_` and is renewed by the last call, which leaves the widgets and
// what was typed in place.
void VirtualSensorSettingsV::retranslate() {
    scaffold_->appBar()->setTitle(tr("Virtual sensor"));
    const std::pair<QToolButton*, QString> tips[] = {{refresh_, tr("Refresh")}, {delete_, tr("Delete sensor")}};
    for (const auto& [button, tip] : tips) {
        // Qt can read a tool tip as rich text, so the tip is escaped there. An accessible name is
        // plain text and takes it unchanged.
        button->setToolTip(tip.toHtmlEscaped());
        button->setAccessibleName(tip);
    }
    texts_.apply();
}

// ---- Loading ----

Task<> VirtualSensorSettingsV::_load() {
    // What is read is gathered in locals and moves into the members in one go at the end, after a
    // last check of the guard. Until then the page draws the spinner, and a page closed during a
    // wait is not touched again.
    const PageGuard self(this);
    loading_ = true;
    error_.reset();
    rebuild();
    // Copies in the coroutine's own frame: they stay valid across the waits even when the page and
    // its members are gone.
    const ModuleVM module = module_;
    const qint64 id = sensorId_;
    std::optional<Collection<SensorCM1>> collection;
    std::optional<SensorCM1> sensor;
    Json held;
    Json heldDoc;
    Json asRead;
    Json beyond = Json::array();
    std::optional<QString> error;
    try {
        // The store is asked first, and the module only when the stored list lacks this sensor.
        // The refresh and retry buttons take the same way.
        const QList<Collection<SensorCM1>> stored = co_await DataDao::I().querySensors(module.mid);
        if (!self) co_return;
        if (!stored.isEmpty()) {
            collection = stored.first();
            sensor = sensorIn(*collection, id);
            if (sensor) {
                // A second read of the same data, this time as raw JSON: the record above carries
                // only what its reader understands, while a save needs the item as the module
                // holds it.
                heldDoc = co_await storedSensorsDoc(module.mid);
                if (!self) co_return;
                held = StoredSensorDoc::itemOf(heldDoc, id);
            }
        }
        bool unreachable = false;
        if (!sensor) {
            const std::optional<Json> reply = co_await send(module, JRPC::sensors_config_getAll());
            if (!self) co_return;
            // A reply without "params" gives null here, which passes neither branch below and ends
            // as "not found". Only a missing reply counts as unreachable.
            const Json params = reply ? reply->value("params", Json()) : Json();
            if (!reply) {
                unreachable = true;
            } else if (params.is_object()) {
                // Only this module's sensor list is kept: another kind or another module's list is no
                // answer to this question and must not land under any key.
                const bool ours = params.value("t", Json()) == Json("sensors") && params.value("mid", Json()) == Json(module.mid.toStdString());
                if (ours) {
                    // Read before it is stored: if the reading throws, the store keeps what it
                    // had.
                    Collection<SensorCM1> fetched = Collection<SensorCM1>::fromMapReadable(params);
                    // The whole list is stored as received, with the sensors the reader may have
                    // left out. It is passed as a copy because the raw item is taken from it
                    // below.
                    co_await DataDao::I().set(params);
                    if (!self) co_return;
                    collection = std::move(fetched);
                    sensor = sensorIn(*collection, id);
                    held = StoredSensorDoc::itemOf(params, id);
                    heldDoc = params;
                } else {
                    // The sensor stays empty on this path, so the page shows "not found".
                    LogA::w(QStringLiteral("virtual sensor load: ignored a sensor list that is not %1's: t=%2 mid=%3")
                                .arg(module.mid, QString::fromUtf8(printJson(params.value("t", Json()))),
                                     QString::fromUtf8(printJson(params.value("mid", Json())))));
                }
            }
        }
        // The order matters: without a reply the sensor is empty too, so testing for the sensor
        // first would report an unreachable module as a missing sensor.
        if (unreachable) error = kUnreachable;
        else if (!sensor) error = kNotFound;
        else if (sensor->p != SensorCM1::kVirtual) error = kNotVirtual;
        else {
            // Before the defaults go in: a default the form fills in is a change the save sends.
            asRead = sensor->toMap();
            // Must come before normalizeConfig, which cuts the list to four. The raw item is
            // preferred, and the record's own form serves when no raw item was found.
            beyond = valuesBeyond(held.is_object() ? held : asRead, VirtualSensorConfig::kMaxValues);
            VirtualSensorConfig::normalizeConfig(*sensor);
        }
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        LogA::e(QStringLiteral("virtual sensor load failed: ") + text);
        // Whatever was read before the exception is dropped below, because an error clears the
        // sensor and its raw copies.
        error = text;
    }
    if (!self) co_return;
    self->error_ = error;
    self->collection_ = collection;
    // An error leaves the page without a sensor, and the actions return at once in that state.
    // Either `error_` or `sensor_` is therefore set after a load, which rebuild relies on.
    self->sensor_ = error ? std::nullopt : sensor;
    self->held_ = self->sensor_ ? held : Json();
    self->heldDoc_ = self->sensor_ ? heldDoc : Json();
    self->asRead_ = self->sensor_ ? asRead : Json();
    self->beyond_ = self->sensor_ ? beyond : Json::array();
    // Differs from `asRead_` by the defaults: a value that came without a delta has none there,
    // but has 1 here, as the form shows it.
    self->shown_ = self->sensor_ ? withValuesBeyond(self->sensor_->toMap(), beyond) : Json();
    self->loading_ = false;
    self->rebuild();
}

// ---- Actions ----

void VirtualSensorSettingsV::actionFailed(const QString& what) {
    LogA::e(QStringLiteral("virtual sensor action failed: ") + what);
    AppNotice::error(what, 4s);
}

Task<> VirtualSensorSettingsV::_applyRuntime(int index, bool showNotice) {
    // The checks come before the guard and the busy flag, so a refused call changes nothing. A
    // record without values counts as empty, which makes each index too large.
    if (busy_ || !sensor_ || index < 0 || index >= sensor_->values.value_or(QList<SensorValue>()).size()) co_return;
    // Fills what the user emptied: a cleared "High" is absent in the record and becomes 100.
    // setBusy then writes that number into the field, so the form shows what is being sent.
    VirtualSensorConfig::normalizeConfig(*sensor_);
    // Built before the wait, so typing that goes on meanwhile does not reach this request.
    const Json payload = VirtualSensorConfig::runtimePayload(*sensor_, sensor_->i.value_or(sensorId_), index);
    const PageGuard self(this);
    setBusy(true);
    try {
        const std::optional<Json> reply = co_await send(self->module_, JRPC::sensors_test_set(payload));
        // `accepted` stands first in the test because it also shows the refusal: a caller that
        // wants no success notice still gets the failure told.
        if (SensorSettingsRequest::accepted(reply) && showNotice) AppNotice::info(tr("Runtime value applied."), 2s);
    } catch (const std::exception& e) {
        self->actionFailed(QString::fromUtf8(e.what()));
    }
    if (self) self->setBusy(false);
}

// Sends the values in order and goes on after a refused one, then gives a single notice for the
// whole run.
Task<> VirtualSensorSettingsV::_applyAllRuntime() {
    if (busy_ || !sensor_) co_return;
    VirtualSensorConfig::normalizeConfig(*sensor_);
    // The number fields stay editable while the page is busy, and typing writes into `sensor_`.
    // The loop works on this copy so that its requests come from one state of the form.
    const SensorCM1 record = *sensor_;
    const ModuleVM module = module_;
    const qint64 id = record.i.value_or(sensorId_);
    const int count = int(record.values->size());
    const PageGuard self(this);
    setBusy(true);
    int applied = 0;
    std::optional<QString> failure;
    try {
        // One after the other: the module takes one runtime value at a time.
        for (int index = 0; index < count; ++index) {
            const std::optional<Json> reply = co_await send(module, JRPC::sensors_test_set(VirtualSensorConfig::runtimePayload(record, id, index)));
            // Closing the page ends the run here: values already sent stay applied, and the rest
            // are not sent.
            if (!self) co_return;
            // The reply is tested directly because `accepted` would show a notice for each
            // refusal. Only the first failure text is kept; a refusal without a text leaves the
            // place free for a later one.
            if (CommunicationService::rpcResultOk(reply)) ++applied;
            else if (!failure) failure = CommunicationService::rpcFailureMessage(reply);
        }
        if (applied == count) {
            AppNotice::info(tr("Runtime values applied."), 2s);
        } else {
            // With four values, one of them refused, this reads "3 of 4 runtime values applied."
            // followed by that refusal's text, if it had one.
            QString text = tr("%1 of %2 runtime values applied.").arg(localNumber(applied), localNumber(count));
            if (failure && !failure->isEmpty()) text += QLatin1Char(' ') + *failure;
            AppNotice::error(text, 4s);
        }
    } catch (const std::exception& e) {
        self->actionFailed(QString::fromUtf8(e.what()));
    }
    if (self) self->setBusy(false);
}

Task<> VirtualSensorSettingsV::_savePersistent() {
    if (busy_ || !sensor_) co_return;
    // Comes before the copy, so the record sent, the one kept in the list and the form agree on
    // the defaults.
    VirtualSensorConfig::normalizeConfig(*sensor_);
    const SensorCM1 record = *sensor_;
    const Json edited = withValuesBeyond(record.toMap(), beyond_);
    // Four states of the sensor meet here: `held_` as the module holds it, `asRead_` as the record
    // read it before the defaults, `shown_` as the form first displayed it, and `edited` as it
    // stands now with the hidden values put back. Passing one in place of another changes what
    // counts as an edit.
    const Json sent = heldWhereUnread(heldWhereUnchanged(held_, asRead_, edited), held_, asRead_, shown_, edited);
    const ModuleVM module = module_;
    const PageGuard self(this);
    setBusy(true);
    try {
        Json request = JRPC::sensors_upsert(sent);
        const std::optional<Json> reply = co_await send(module, std::move(request));
        if (!self) co_return;
        if (SensorSettingsRequest::accepted(reply)) {
            // A page without a list starts an empty one, which then gets its kind and module id
            // here, so that it can be stored as a whole document further down.
            Collection<SensorCM1> list = self->collection_.value_or(Collection<SensorCM1>());
            list.t = QStringLiteral("sensors");
            if (!list.mid) list.mid = module.mid;
            bool replaced = false;
            for (SensorCM1& item : list.items) {
                if (item.i == record.i) {
                    item = record;
                    replaced = true;
                }
            }
            if (!replaced) list.items.append(record);
            self->collection_ = list;
            // The module has taken this state, so it becomes the base for the next save. `asRead_`
            // and `shown_` are equal from now on, because a normalised record has no defaults left
            // to fill.
            self->held_ = sent;
            self->asRead_ = edited;
            self->shown_ = edited;
            // The module merged the sent fields into its sensor: the store does the same on the
            // document it holds, the other sensors as they are.
            const qint64 id = record.i.value_or(self->sensorId_);
            const Json fields = sent;
            // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
            std::function<Json(Json)> merge = [id, fields](Json doc) { return StoredSensorDoc::withMerged(std::move(doc), id, fields); };
            // The page's own document gets the change before the store is tried, so the fallback
            // below can write it as it is.
            if (self->heldDoc_.is_object()) self->heldDoc_ = merge(self->heldDoc_);
            // A closed page does not stop the work from here on: the module has already changed
            // its sensor, and the store must follow. `merge`, `list` and `module` are locals for
            // that reason.
            if (!co_await StoredSensorDoc::update(module.mid, merge)) {
                // None stored now: the document as this screen read it, with the same change.
                Json whole = self && self->heldDoc_.is_object() ? self->heldDoc_ : list.toMap();
                co_await DataDao::I().set(std::move(whole), module.mid + QStringLiteral("-sensors"));
            }
            co_await Handlers::_rebuildAndRefresh();
            AppNotice::info(tr("Virtual sensor saved."), 2s);
        }
    } catch (const std::exception& e) {
        self->actionFailed(QString::fromUtf8(e.what()));
    }
    if (self) self->setBusy(false);
}

Task<> VirtualSensorSettingsV::_deleteSensor() {
    if (busy_ || !sensor_ || !sensor_->i) co_return;
    const PageGuard self(this);
    const std::optional<bool> yes = co_await dConfirmation(tr("Delete this virtual sensor?"));
    // The page stayed live behind the dialog, so the conditions from the top are tested again. A
    // dialog that ends without an answer gives none, which differs from true just as a "no" does.
    if (!self || yes != true || self->busy_ || !self->sensor_ || !self->sensor_->i) co_return;
    // Taken from the record after the question, since a load may have replaced it while the dialog
    // was open.
    const qint64 id = *self->sensor_->i;
    const ModuleVM module = self->module_;
    self->setBusy(true);
    try {
        const std::optional<Json> reply = co_await send(module, JRPC::sensors_del_by_id(id));
        if (!self) co_return;
        if (SensorSettingsRequest::accepted(reply)) {
            if (self->collection_) {
                Collection<SensorCM1> list = *self->collection_;
                // Works on a local copy that outlives the page, as the fallback below may still
                // need it after a wait.
                list.items.removeIf([id](const SensorCM1& item) { return item.i == id; });
                self->collection_ = list;
                std::function<Json(Json)> remove = [id](Json doc) { return StoredSensorDoc::without(std::move(doc), id); };
                if (!co_await StoredSensorDoc::update(module.mid, remove)) {
                    // None stored now: the document as this screen read it, without the sensor.
                    Json whole = self && self->heldDoc_.is_object() ? remove(self->heldDoc_) : list.toMap();
                    co_await DataDao::I().set(std::move(whole), module.mid + QStringLiteral("-sensors"));
                }
            }
            co_await Handlers::_rebuildAndRefresh();
            AppNotice::info(tr("Virtual sensor deleted."), 2s);
            // Closing comes last, after the store and the notice, and needs its own check because
            // the user may have left during the waits.
            if (self) Navigator::closePage(self.get());
        }
    } catch (const std::exception& e) {
        self->actionFailed(QString::fromUtf8(e.what()));
    }
    if (self) self->setBusy(false);
}

void VirtualSensorSettingsV::_addValue() {
    if (!sensor_ || busy_) return;
    QList<SensorValue> values = sensor_->values.value_or(QList<SensorValue>());
    if (values.size() >= VirtualSensorConfig::kMaxValues) return;
    // The present size is the new value's position: with two values it is 2, and the name becomes
    // "Value 3". The rebuild is queued because the add button sits in the content it replaces.
    values.append(VirtualSensorConfig::newValue(int(values.size())));
    sensor_->values = values;
    QMetaObject::invokeMethod(this, &VirtualSensorSettingsV::rebuild, Qt::QueuedConnection);
}

void VirtualSensorSettingsV::_removeValue(int index) {
    if (!sensor_ || busy_) return;
    QList<SensorValue> values = sensor_->values.value_or(QList<SensorValue>());
    // The last value cannot be removed; normalizeConfig would put a new default one in its place
    // anyway.
    if (values.size() <= 1 || index < 0 || index >= values.size()) return;
    // Later values move up by one, while the cards' handlers still hold the old indexes. That is
    // why the whole editor is drawn again and not just one card taken out.
    values.removeAt(index);
    sensor_->values = values;
    // The pressed button lives in the editor that is replaced: replace it once the click is done.
    QMetaObject::invokeMethod(this, &VirtualSensorSettingsV::rebuild, Qt::QueuedConnection);
}

// ---- Drawing ----

void VirtualSensorSettingsV::setBusy(bool busy) {
    busy_ = busy;
    scaffold_->setLoading(busy);
    // Also refreshes the number fields, so an action must normalise the record before it sets the
    // flag.
    followBusy();
}

// Brings the buttons in line with the busy flag and the record, then the number fields with the
// record. Both setBusy and rebuild call it, so it must work without an editor: the action buttons
// are tested for null, and the list of cards may be empty.
void VirtualSensorSettingsV::followBusy() {
    refresh_->setEnabled(!busy_);
    delete_->setEnabled(!busy_ && sensor_.has_value());
    if (applyAll_) applyAll_->setEnabled(!busy_);
    if (save_) save_->setEnabled(!busy_);
    // Adding stops at four values and removing at one; without a sensor the count is 0.
    const int count = sensor_ ? int(sensor_->values.value_or(QList<SensorValue>()).size()) : 0;
    if (add_) add_->setEnabled(!busy_ && count < VirtualSensorConfig::kMaxValues);
    for (const ValueCard& card : std::as_const(cards_)) {
        card.apply->setEnabled(!busy_);
        card.remove->setEnabled(!busy_ && count > 1);
    }
    // A normalised record may now hold what an emptied field left to the defaults.
    if (!sensor_ || !sensor_->values) return;
    for (int index = 0; index < cards_.size() && index < sensor_->values->size(); ++index) {
        const SensorValue& value = sensor_->values->at(index);
        // Compared with the edits by position, so this order must stay the same as that of
        // `fields` in buildValueCard.
        const std::optional<double> numbers[] = {value.v, value.lo, value.hi, value.d, value.p, value.j};
        for (int n = 0; n < cards_[index].numbers.size(); ++n) {
            QLineEdit* edit = cards_[index].numbers[n];
            // Numbers are compared, not texts: a typed "5.0" stays as it is when the record holds
            // 5, while an emptied field whose record now holds 100 gets "100". setText does not
            // emit textEdited, so this does not write back into the record.
            if (SensorNumberText::parseDecimal(edit->text()) != numbers[n]) edit->setText(SensorNumberText::formatNumber(numbers[n]));
        }
    }
}

void VirtualSensorSettingsV::rebuild() {
    // The old content is hidden at once but deleted later, from the event loop: a click on Retry
    // leads here through _load, and the button that sent it is part of this content.
    if (content_) {
        holder_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // The cards and the setters belong to the widgets just retired. Both are emptied before the
    // new content adds its own, or followBusy would walk through old and new cards together.
    cards_.clear();
    texts_.clear();
    // The action bar hangs on the scaffold and not on the content, so it has to be taken away
    // separately. Only the editor puts one back.
    scaffold_->setBottomBar(nullptr);
    if (loading_) {
        content_ = column({});
        // The cast holds because `column` gives its box a QVBoxLayout.
        static_cast<QVBoxLayout*>(content_->layout())->addWidget(Utils::circularProgress(), 0, Qt::AlignCenter);
    } else if (error_) {
        auto* icon = new QLabel;
        icon->setPixmap(AppIcons::pixmap(QStringLiteral("error"), AppTheme::current()[ColorRole::error], 48, devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        QLabel* label = plainLabel(QString(), TextStyles::titleMedium);
        label->setObjectName(QStringLiteral("virtualSensorError"));
        // Asks errorLabel each time it is applied, so the message is translated again without a
        // rebuild.
        texts_.text(label, [this] { return errorLabel(); });
        label->setAlignment(Qt::AlignCenter);
        retry_ = new AppButton(tr("Retry"), [this] { detach(_load(), "VirtualSensorSettingsV::retry"); }, AppButtonVariant::secondary, QStringLiteral("refresh"));
        retry_->setObjectName(QStringLiteral("virtualSensorRetry"));
        texts_.text(retry_.data(), [] { return tr("Retry"); });
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->addStretch(1);
        layout->addWidget(icon);
        layout->addWidget(label);
        layout->addWidget(retry_, 0, Qt::AlignCenter);
        layout->addStretch(1);
        content_ = box;
    } else {
        // Needs a sensor: buildEditor dereferences it without a test.
        content_ = buildEditor();
    }
    holder_->addWidget(content_);
    content_->show();
    // New buttons start enabled, so the busy state and the limits on the number of values are put
    // on them here.
    followBusy();
}

QWidget* VirtualSensorSettingsV::buildEditor() {
    // Used only while the widgets are built. The handlers do not capture it, but go through
    // `sensor_` again and test it, because a load replaces the record or leaves none.
    SensorCM1& sensor = *sensor_;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(12, 12, 12, 12);
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("virtualSensorEditor"));
    editor->setMaximumWidth(kMaxEditorWidth);
    // As wide as the page allows up to its maximum, centred by the stretches either side.
    centre->addStretch(1);
    centre->addWidget(editor, 1000);
    centre->addStretch(1);
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // The sensor: its number, its kind and its name.
    auto* title = new QHBoxLayout;
    QLabel* heading = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    heading->setObjectName(QStringLiteral("virtualSensorTitle"));
    // The label is made empty and gets its text through this setter. The number is captured by
    // value, so the setter does not depend on the record.
    texts_.text(heading, [id = sensor.i.value_or(sensorId_)] { return tr("Sensor %1").arg(localNumber(id)); });
    title->addWidget(heading);
    QLabel* chip = plainLabel(QStringLiteral("p:50"), TextStyles::bodySmall, QFont::Medium, ColorRole::onSecondaryContainer, false);
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 2px 8px; }").arg(AppTheme::current()[ColorRole::secondaryContainer].name()));
    title->addWidget(chip);
    title->addStretch(1);
    auto* titleRow = new QWidget;
    titleRow->setLayout(title);
    title->setContentsMargins(0, 0, 0, 0);
    name_ = lineEdit(sensor.n.value_or(QString()), QStringLiteral("virtualSensorName"));
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString trimmed = text.trimmed();
        // An empty name is stored as "Virtual" at once, while the field itself stays empty. The
        // names of the single values are treated differently: they may be empty.
        if (sensor_) sensor_->n = trimmed.isEmpty() ? QStringLiteral("Virtual") : trimmed;
    });
    auto* nameField = new AppLabeledField(name_, tr("Name"));
    labelled(texts_, nameField, [] { return tr("Name"); });
    layout->addWidget(new AppCard(column({titleRow, nameField})));

    // The runtime flags, side by side from 720.
    const auto choice = [this](const QString& objectName, const QString& label, QList<FormDropDown::Entry> entries, std::optional<qint64> code,
                               std::function<void(qint64)> store) {
        auto* drop = new FormDropDown(objectName, label, std::move(entries), codeOf(code), QString(),
                                      [store = std::move(store)](const QVariant& value) { store(value.toLongLong()); });
        drop->setObjectName(objectName);
        return drop;
    };
    status_ = choice(QStringLiteral("s"), tr("Status"), statusEntries(), sensor.s, [this](qint64 v) { if (sensor_) sensor_->s = v; });
    local_ = choice(QStringLiteral("cl"), tr("Local"), qualityEntries(), sensor.cl, [this](qint64 v) { if (sensor_) sensor_->cl = v; });
    remote_ = choice(QStringLiteral("cr"), tr("Remote"), qualityEntries(), sensor.cr, [this](qint64 v) { if (sensor_) sensor_->cr = v; });
    relabelled(texts_, status_, [] { return tr("Status"); }, statusEntries);
    relabelled(texts_, local_, [] { return tr("Local"); }, qualityEntries);
    relabelled(texts_, remote_, [] { return tr("Remote"); }, qualityEntries);
    // Only 1 shows as on; a change by the user writes 1 or 0.
    auto* pulse = new WToggle(sensor.pe == 1, QStringLiteral("pe"), tr("Pulse error"), QMargins(0, 0, 0, 0),
                              [this](bool on) { if (sensor_) sensor_->pe = on ? 1 : 0; });
    pulse->setObjectName(QStringLiteral("pe"));
    texts_.text(qobject_cast<QLabel*>(pulse->tile()->title()), [] { return tr("Pulse error"); });
    // At a width of 719 the four flags stand below each other, at 720 they share one row.
    auto* flags = new WidthColumns(editor, [](int width) { return width >= 720 ? 4 : 1; });
    flags->setObjectName(QStringLiteral("virtualSensorFlags"));
    for (QWidget* child : {static_cast<QWidget*>(status_), static_cast<QWidget*>(local_), static_cast<QWidget*>(remote_), static_cast<QWidget*>(pulse)})
        flags->addWidget(child);
    flags_ = flags;
    QLabel* flagsTitle = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold);
    texts_.text(flagsTitle, [] { return tr("Runtime flags"); });
    layout->addWidget(new AppCard(column({flagsTitle, flags})));

    // The generated values.
    const int count = int(sensor.values.value_or(QList<SensorValue>()).size());
    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 4, 4, 0);
    QLabel* valuesTitle = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    texts_.text(valuesTitle, [] { return tr("Generated values"); });
    header->addWidget(valuesTitle);
    header->addStretch(1);
    add_ = new AppButton(isolatedPart(QStringLiteral("%1/%2").arg(localNumber(count), localNumber(VirtualSensorConfig::kMaxValues))), [this] { _addValue(); },
                         AppButtonVariant::secondary, QStringLiteral("add"));
    add_->setObjectName(QStringLiteral("virtualSensorAdd"));
    // The count in the language's digits.
    texts_.with(add_.data(), [count](AppButton* button) {
        // The count is captured by value, which is enough because adding or removing a value
        // rebuilds the editor and registers a new setter. The button shows only the count, such as
        // "2/4", so its tool tip says what it does.
        button->setText(isolatedPart(QStringLiteral("%1/%2").arg(localNumber(count), localNumber(VirtualSensorConfig::kMaxValues))));
        button->setToolTip(tr("Add value"));
    });
    header->addWidget(add_);
    layout->addLayout(header);
    // Built in the order of the values: each call appends to `cards_`, and followBusy takes the
    // card at a position to belong to the value at that position.
    for (int index = 0; index < count; ++index) layout->addWidget(buildValueCard(index, editor));
    layout->addStretch(1);
    scroll->setWidget(page);

    // The action bar stays below the scrolling editor.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("virtualSensorActions"));
    auto* actions = new QHBoxLayout(bar);
    actions->setContentsMargins(16, 8, 16, 12);
    actions->addStretch(1);
    applyAll_ = new AppButton(tr("Apply runtime"), [this] { detach(_applyAllRuntime(), "VirtualSensorSettingsV::applyAll"); },
                              AppButtonVariant::secondary, QStringLiteral("play_circle"));
    applyAll_->setObjectName(QStringLiteral("virtualSensorApplyAll"));
    texts_.text(applyAll_.data(), [] { return tr("Apply runtime"); });
    save_ = new AppButton(tr("Save definition"), [this] { detach(_savePersistent(), "VirtualSensorSettingsV::save"); },
                          AppButtonVariant::primary, QStringLiteral("save"));
    save_->setObjectName(QStringLiteral("virtualSensorSave"));
    texts_.text(save_.data(), [] { return tr("Save definition"); });
    actions->addWidget(applyAll_);
    actions->addWidget(save_);
    // Given to the scaffold directly, so it is not part of the widget returned here.
    scaffold_->setBottomBar(bar);
    bar->show();
    return scroll;
}

QWidget* VirtualSensorSettingsV::buildValueCard(int index, QWidget* editor) {
    // Serves to fill the fields once. The handlers below keep the index instead, since the list
    // can be replaced, and they test it because a value may be gone before the queued rebuild has
    // run.
    SensorValue& value = (*sensor_->values)[index];
    ValueCard card;
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    QLabel* title = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    texts_.text(title, [index] { return tr("Value %1").arg(localNumber(index + 1)); });
    top->addWidget(title);
    top->addStretch(1);
    card.apply = GroupsScenes::iconButton(QStringLiteral("play_circle"), ColorRole::primary, tr("Apply this value at runtime"),
                                          [this, index] { detach(_applyRuntime(index), "VirtualSensorSettingsV::apply"); });
    card.remove = GroupsScenes::iconButton(QStringLiteral("remove"), ColorRole::error, tr("Remove value"), [this, index] { _removeValue(index); });
    const std::pair<QToolButton*, std::function<QString()>> tips[] = {{card.apply, [] { return tr("Apply this value at runtime"); }},
                                                                      {card.remove, [] { return tr("Remove value"); }}};
    for (const auto& [button, tip] : tips)
        texts_.with(button, [tip](QToolButton* shown) {
            shown->setToolTip(tip().toHtmlEscaped());
            shown->setAccessibleName(tip());
        });
    top->addWidget(card.apply);
    top->addWidget(card.remove);
    auto* topRow = new QWidget;
    topRow->setLayout(top);

    card.name = lineEdit(value.n.value_or(QString()), QStringLiteral("valueName"));
    connect(card.name, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        // An emptied name is stored as an empty text, not as absent, so normalizeValue leaves it
        // alone and no default name returns.
        if (sensor_ && sensor_->values && index < sensor_->values->size()) (*sensor_->values)[index].n = text.trimmed();
    });
    card.type = new FormDropDown(QStringLiteral("t"), tr("Type"), typeEntries(), value.t ? std::optional<QVariant>(value.t->value()) : std::nullopt, QString(),
                                 [this, index](const QVariant& chosen) {
                                     if (sensor_ && sensor_->values && index < sensor_->values->size())
                                         (*sensor_->values)[index].t = SensorType_t::fromInt(chosen.toLongLong());
                                 });
    relabelled(texts_, card.type, [] { return tr("Type"); }, typeEntries);
    auto* nameType = new WidthColumns(editor, [](int width) { return width >= 720 ? 2 : 1; });
    auto* nameField = new AppLabeledField(card.name, tr("Name"));
    labelled(texts_, nameField, [] { return tr("Name"); });
    nameType->addWidget(nameField);
    nameType->addWidget(card.type);

    // A code outside the known ones, such as 9, is shown as manual, but the record keeps the 9
    // until the user picks a pattern, because normalising fills only an absent code.
    const VirtualMode shown = VirtualMode::fromValue(value.m);
    card.description = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    card.description->setObjectName(QStringLiteral("patternDescription"));
    // The description of the pattern chosen now, whatever the record was drawn with.
    texts_.text(card.description, [this, index] {
        // A value that no longer exists gives no code, and with it the description of manual.
        const bool held = sensor_ && sensor_->values && index < sensor_->values->size();
        return VirtualMode::fromValue(held ? (*sensor_->values)[index].m : std::nullopt).description();
    });
    // The drop-down's handler may run when the label has been deleted; the QPointer is null then.
    QPointer<QLabel> description = card.description;
    card.pattern = new FormDropDown(QStringLiteral("m"), tr("Pattern"), modeEntries(), QVariant(shown.code()), QString(),
                                    [this, index, description](const QVariant& chosen) {
                                        if (sensor_ && sensor_->values && index < sensor_->values->size())
                                            (*sensor_->values)[index].m = chosen.toLongLong();
                                        // A choice updates the description directly, as `texts_`
                                        // is applied again only on a change of language.
                                        if (description) description->setText(VirtualMode::fromValue(chosen.toLongLong()).description());
                                    });

    // The six numbers: 6 columns from 900, 3 from 620, else 2.
    card.numberGrid = new WidthColumns(editor, [](int width) { return width >= 900 ? 6 : width >= 620 ? 3 : 2; });
    card.numberGrid->setObjectName(QStringLiteral("valueNumbers"));
    relabelled(texts_, card.pattern, [] { return tr("Pattern"); }, modeEntries);
    using Field = std::optional<double> SensorValue::*;
    // Pointers to members let one loop tie six fields to the record. `names`, the labels in the
    // setter and the numbers in followBusy are matched to this list by position, so a change of
    // order has to be made in all four places.
    const std::pair<QString, Field> fields[] = {{tr("Value"), &SensorValue::v}, {tr("Low"), &SensorValue::lo},   {tr("High"), &SensorValue::hi},
                                                {tr("Delta"), &SensorValue::d}, {tr("Period"), &SensorValue::p}, {tr("Noise"), &SensorValue::j}};
    const char* names[] = {"v", "lo", "hi", "d", "p", "j"};
    for (int n = 0; n < 6; ++n) {
        QLineEdit* edit = lineEdit(SensorNumberText::formatNumber(value.*(fields[n].second)), QString::fromLatin1(names[n]));
        edit->setInputMethodHints(inputHintsFor(KeyboardType::signedDecimal));
        const Field field = fields[n].second;
        connect(edit, &QLineEdit::textEdited, this, [this, index, field](const QString& text) {
            // A text that is not yet a number empties the field in the record: "-" stores none,
            // and "-5" then stores -5. What is still empty when an action starts gets its default
            // from the normalising.
            if (sensor_ && sensor_->values && index < sensor_->values->size())
                (*sensor_->values)[index].*field = SensorNumberText::parseDecimal(text);
        });
        card.numbers.append(edit);
        auto* shownField = new AppLabeledField(edit, fields[n].first);
        labelled(texts_, shownField, [n] {
            // Made inside the setter so that the labels are translated at the time it runs; only
            // the position is captured.
            const QString labels[] = {tr("Value"), tr("Low"), tr("High"), tr("Delta"), tr("Period"), tr("Noise")};
            return labels[n];
        });
        card.numberGrid->addWidget(shownField);
    }
    card.card = new AppCard(column({topRow, nameType, card.pattern, card.numberGrid, card.description}));
    card.card->setObjectName(QStringLiteral("virtualSensorValue"));
    // Added once the card is complete, as followBusy uses the buttons and number fields of each
    // entry without testing them.
    cards_.append(card);
    return card.card;
}
