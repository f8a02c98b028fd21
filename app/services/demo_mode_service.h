#pragma once

// The app's mode: normal (a real account), demo (a placeholder account with two simulated sample
// modules that never talks to the cloud) or offline (a placeholder account that works only with
// modules on the local network). Persisted in the preference container "demo_mode"; every other
// part asks it whether a remote call may be made and whether a module is simulated.

#include "models/device_sharing.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class PreferenceContainer;

enum class AppMode { normal, demo, offline };
// "AppMode.normal", "AppMode.demo", "AppMode.offline".
QString appModeName(AppMode mode);

class DemoModeService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showSampleDevices READ showSampleDevices NOTIFY showSampleDevicesChanged)

public:
    static constexpr const char* kDemoPhone = "+19998887766";

    // While it lives, the simulated modules keep the cloud presence stored with them (ModuleVM).
    DemoModeService();
    ~DemoModeService() override;

    static DemoModeService& I();

    // Opens "demo_mode" and reads "app_mode" ("demo", "offline", anything else normal) and
    // "show_sample_devices" (absent: false).
    Task<DemoModeService*> init();
    // Start-up: writes the sample modules when they are shown (demo mode with the flag on), else
    // removes any left in the store.
    Task<> restoreSampleDevices();

    AppMode appMode() const { return mode_; }
    AppMode mode() const { return mode_; }
    bool isDemoMode() const { return mode_ == AppMode::demo; }
    bool isOfflineMode() const { return mode_ == AppMode::offline; }
    bool isSpecialMode() const { return mode_ != AppMode::normal; }
    bool shouldBlockRemoteCalls() const { return isSpecialMode(); }
    // The stored flag, but false whenever the mode is not demo.
    bool showSampleDevices() const { return mode_ == AppMode::demo && showSampleDevices_; }
    // In demo mode, one of the two sample ids exactly ("DEMO-TZ5-001", "DEMO-TZ5-002").
    bool isSimulatedDevice(const QString& mid) const;

    // Demo sign-in: demo mode with the two sample modules written afresh.
    Task<> enableDemoMode();
    // Offline sign-in: sample modules off, offline mode, refresh.
    Task<> enableOfflineMode();
    // Sign-out: sample modules off, normal mode, refresh.
    Task<> disableSpecialMode();
    // Shows (writes) or hides (deletes) the sample modules; showing them outside demo mode does nothing.
    Task<> setShowSampleDevices(bool on);

    // The info notices of the two modes.
    static void showDemoModeMessage();
    static void showOfflineModeMessage();

    // The demo number when the digits of `phone` are its digits, else none.
    static std::optional<QString> resolveDemoPhone(const QString& phone);
    static bool isDemoPhone(const QString& phone) { return resolveDemoPhone(phone).has_value(); }
    static QString _normalizePhoneDigits(const QString& phone);

    // The cloud-only views of the sample modules.
    static QList<Json> sampleEventHistory(const QString& mid);
    // One page of a sample module's events, 100 at a time, newest page first; `before` is the
    // "next" text of the previous page, `types` keeps only those event types.
    static Json sampleEventPage(const QString& mid, std::optional<QString> before, std::optional<QStringList> types);
    // None unless `mid` is a simulated module.
    std::optional<Json> sampleAlertRules(const QString& mid) const;
    std::optional<DeviceCreditM> sampleCredit(const QString& mid) const;

    Task<> _seedDemoData();
    Task<> _clearDemoData();

signals:
    void appModeChanged(AppMode mode);
    void showSampleDevicesChanged(bool on);

private:
    void setMode(AppMode mode);
    Task<> storeMode(AppMode mode);
    Task<PreferenceContainer*> box();

    PreferenceContainer* box_ = nullptr;
    // Whether the mode is demo, for the presence rule of the sample modules (ModuleVM::setKeepsStoredPresence).
    std::shared_ptr<std::atomic<bool>> demoShown_ = std::make_shared<std::atomic<bool>>(false);
    AppMode mode_ = AppMode::normal;
    bool showSampleDevices_ = false;
};
