#pragma once

// The app lock's settings and its foreground bookkeeping. On this platform the lock is never
// enabled: the stored PIN entries (written on another platform) are read at start-up and every flag
// stays off; leaving and returning to the foreground is still tracked, and the lock step that a
// long absence would run does nothing here.

#include "platform/instant.h"
#include "platform/task.h"

#include <QObject>

#include <chrono>
#include <optional>

class AppLockService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(bool biometricsEnabled READ biometricsEnabled NOTIFY biometricsEnabledChanged)

public:
    static inline const QString kPinHashKey = QStringLiteral("appLock.pinHash");
    static inline const QString kPinSaltKey = QStringLiteral("appLock.pinSalt");
    // Away from the foreground at least this long locks the app (when the lock is enabled).
    static constexpr std::chrono::seconds kLockAfter{300};

    // Awaits reload; a secure-storage failure reaches the caller.
    Task<AppLockService*> init();
    // Reads the PIN entries and sets every flag off.
    Task<> reload();

    // Remembers now as the time the app left the foreground (unless tracking is suppressed).
    void markBackgrounded();
    // Takes and clears the remembered time; with the lock enabled and at least 300 s away, runs the
    // lock step.
    void handleResumed();

    bool enabled() const { return enabled_; }
    bool locked() const { return locked_; }
    // Whether unlocking by the platform's local authentication is switched on.
    bool biometricsEnabled() const { return biometricsEnabled_; }

    static AppLockService& I();

signals:
    void enabledChanged(bool enabled);
    void lockedChanged(bool locked);
    void biometricsEnabledChanged(bool enabled);

protected:
    void setEnabled(bool enabled);
    void setLocked(bool locked);
    void setBiometricsEnabled(bool enabled);
    // Locks the app; there is no lock screen on this platform.
    virtual void lockStep() {}

private:
    bool enabled_ = false;
    bool locked_ = false;
    bool biometricsEnabled_ = false;
    // While set, leaving and returning to the foreground are not tracked.
    bool suppressed_ = false;
    std::optional<Instant> backgroundedAt_;
};
