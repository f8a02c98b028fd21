/*
 * Keeps the app's mode in memory, mirrors it in the preference container and writes or deletes the
 * sample modules to fit. init() has to run first, since it loads the stored values;
 * restoreSampleDevices() then brings the stored module data in line with them. The calls that
 * switch modes change the mode in memory, its stored copy and the sample data in an order that
 * matters, because showing samples is refused outside demo mode. Others learn of changes from the
 * two signals and from RefreshNotifier.
 */
#include "services/demo_mode_service.h"

#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "models/module_state.h"
#include "models/module_vm.h"
#include "platform/clock.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/demo_sample_data.h"
#include "utils/refresh_notifier.h"
#include "utils/utils.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

namespace detail_demo_mode_service {

const QString kContainer = QStringLiteral("demo_mode");
const QString kModeKey = QStringLiteral("app_mode");
const QString kShowSamplesKey = QStringLiteral("show_sample_devices");

// init() compares against these texts, so changing "demo" or "offline" here alone makes a mode
// stored earlier load as normal.
const char* storedName(AppMode mode) {
    switch (mode) {
    case AppMode::demo: return "demo";
    case AppMode::offline: return "offline";
    default: return "normal";
    }
}

}  // namespace detail_demo_mode_service

QString appModeName(AppMode mode) {
    return QStringLiteral("AppMode.") + QString::fromLatin1(detail_demo_mode_service::storedName(mode));
}

DemoModeService& DemoModeService::I() { return Registry::find<DemoModeService>(); }

Task<PreferenceContainer*> DemoModeService::box() {
    if (!box_) box_ = co_await PreferenceStore::I().open(detail_demo_mode_service::kContainer);
    co_return box_;
}

Task<DemoModeService*> DemoModeService::init() {
    using namespace detail_demo_mode_service;
    PreferenceContainer* container = co_await box();
    const Json mode = container->read(kModeKey).value_or(Json());
    setMode(mode == "demo" ? AppMode::demo : mode == "offline" ? AppMode::offline : AppMode::normal);
    // Just the JSON value true counts; a number 1 or the text "true" reads as false. The flag is
    // set without a signal here.
    showSampleDevices_ = container->read(kShowSamplesKey).value_or(Json(false)) == true;
    co_return this;
}

// Before init() the mode is normal and the flag false, so a call at that point would delete the
// samples.
Task<> DemoModeService::restoreSampleDevices() {
    if (showSampleDevices()) co_await _seedDemoData();
    else co_await _clearDemoData();
}

void DemoModeService::setMode(AppMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    // The shared flag changes before the signal, so a slot that leads to the presence rule gets
    // the answer for the new mode.
    demoShown_->store(mode == AppMode::demo);
    emit appModeChanged(mode);
}

Task<> DemoModeService::storeMode(AppMode mode) {
    PreferenceContainer* container = co_await box();
    co_await container->write(detail_demo_mode_service::kModeKey, Json(detail_demo_mode_service::storedName(mode)));
}

DemoModeService::DemoModeService() {
    // Asked on a worker thread too, and perhaps once more after this service has gone: the rule
    // holds the mode's flag, not the service.
    ModuleVM::setKeepsStoredPresence([demo = demoShown_](const QString& mid) {
        return demo->load() && DemoSampleData::moduleIds().contains(mid);
    });
}

DemoModeService::~DemoModeService() { ModuleVM::setKeepsStoredPresence(nullptr); }

bool DemoModeService::isSimulatedDevice(const QString& mid) const {
    return mode_ == AppMode::demo && DemoSampleData::moduleIds().contains(mid);
}

// The mode has to be demo before setShowSampleDevices(true), which returns at once in any other
// mode.
Task<> DemoModeService::enableDemoMode() {
    setMode(AppMode::demo);
    co_await storeMode(AppMode::demo);
    // Sample modules left from an earlier stay go first, so the new ones start from their sample state.
    co_await _clearDemoData();
    co_await setShowSampleDevices(true);
}

Task<> DemoModeService::enableOfflineMode() {
    co_await setShowSampleDevices(false);
    setMode(AppMode::offline);
    co_await storeMode(AppMode::offline);
    // setShowSampleDevices() has notified already, but while the old mode was still set; this
    // second call lets listeners read the new one.
    RefreshNotifier::notify();
}

Task<> DemoModeService::disableSpecialMode() {
    co_await setShowSampleDevices(false);
    setMode(AppMode::normal);
    co_await storeMode(AppMode::normal);
    RefreshNotifier::notify();
}

Task<> DemoModeService::setShowSampleDevices(bool on) {
    if (on && mode_ != AppMode::demo) co_return;
    // The data changes before the flag and its signal, so a listener finds it in place. The
    // refresh below is sent even when the flag stays the same, as the data may have been written
    // anew.
    if (on) co_await _seedDemoData();
    else co_await _clearDemoData();
    PreferenceContainer* container = co_await box();
    co_await container->write(detail_demo_mode_service::kShowSamplesKey, Json(on));
    if (showSampleDevices_ != on) {
        showSampleDevices_ = on;
        emit showSampleDevicesChanged(on);
    }
    RefreshNotifier::notify();
}

Task<> DemoModeService::_seedDemoData() {
    const Instant now = Clock::I().now();
    for (const QString& mid : DemoSampleData::moduleIds()) {
        // Taken by value into a changeable list so that the documents can be moved out. Their keys
        // join module id and kind, as in "DEMO-TZ5-001-config".
        QList<DemoSampleDocument> documents = DemoSampleData::documents(mid, now);
        for (DemoSampleDocument& document : documents)
            co_await DataDao::I().set(std::move(document.doc), mid + QLatin1Char('-') + document.kind);
        co_await StateDao::I().set(StateM::fromMap(DemoSampleData::state(mid, now)));
    }
}

Task<> DemoModeService::_clearDemoData() {
    for (const QString& mid : DemoSampleData::moduleIds()) {
        co_await DataDao::I().delete_by_mid(mid);
        co_await StateDao::I().delete_by_id(mid);
    }
}

void DemoModeService::showDemoModeMessage() {
    Utils::toast(QCoreApplication::translate("DemoModeService", "Demo Mode - Changes cannot be saved"));
}

void DemoModeService::showOfflineModeMessage() {
    Utils::toast(QCoreApplication::translate("DemoModeService", "Offline Mode - Remote features disabled"));
}

QString DemoModeService::_normalizePhoneDigits(const QString& phone) {
    QString digits;
    // The test is for ASCII 0 to 9, so digits of other scripts are dropped like spaces and signs:
    // "+1 (2) 3" gives "123".
    for (const QChar c : phone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    return digits;
}

std::optional<QString> DemoModeService::resolveDemoPhone(const QString& phone) {
    const QString digits = _normalizePhoneDigits(phone);
    if (digits.isEmpty()) return std::nullopt;
    // A match returns this spelling, plus sign included, however the number was typed. The country
    // code must be among the typed digits.
    const QString demoNumber = QString::fromLatin1(kDemoPhone);
    if (digits == _normalizePhoneDigits(demoNumber)) return demoNumber;
    return std::nullopt;
}

QList<Json> DemoModeService::sampleEventHistory(const QString& mid) {
    // One anchor for the whole process, so pages asked at different times fit together.
    static const Instant anchor = Clock::I().now();
    return DemoSampleData::eventHistory(mid, anchor);
}

Json DemoModeService::sampleEventPage(const QString& mid, std::optional<QString> before, std::optional<QStringList> types) {
    QList<Json> kept = sampleEventHistory(mid);
    // Filtering comes before paging, so a cursor counts positions in the filtered list and the
    // same types must go with it on the next call. No list keeps everything; an empty list keeps
    // nothing.
    if (types) {
        kept.removeIf([&types](const Json& event) {
            const auto type = event.find("type");
            return type == event.end() || !type->is_string() || !types->contains(QString::fromStdString(type->get<std::string>()));
        });
    }
    return DemoSampleData::eventPage(mid, kept, before);
}

std::optional<Json> DemoModeService::sampleAlertRules(const QString& mid) const {
    if (!isSimulatedDevice(mid)) return std::nullopt;
    return DemoSampleData::alertRules();
}

std::optional<DeviceCreditM> DemoModeService::sampleCredit(const QString& mid) const {
    if (!isSimulatedDevice(mid)) return std::nullopt;
    return DemoSampleData::credit(mid);
}
