#pragma once

#include "platform/clock.h"
#include "platform/task.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <chrono>

class Auth;
class BackendService;
class HomeLocationsPrefsDao;

// Keeps the signed-in user's rooms (locations and which module is in which) in step with the cloud:
// a local edit is pushed 800 ms after the last one, otherwise the cloud copy is pulled. A cloud copy
// is taken only when the local copy did not change while the request ran; a failed push is tried
// again after 30 s.
class HomeLocationsSyncService : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDebounce{800};
    static constexpr std::chrono::milliseconds kRetry{30000};

    HomeLocationsSyncService(Auth& auth, BackendService& backend, HomeLocationsPrefsDao& dao, QObject* parent = nullptr);
    ~HomeLocationsSyncService() override;

    // Takes the DAO's change callback, follows the signed-in user and starts a sync at once.
    Task<HomeLocationsSyncService*> init();
    // Replaces the pending timer: 0 ms when immediate, else 800 ms; then syncNow.
    void scheduleSync(bool immediate = false);
    // One loop of passes at a time; a call while it runs asks for one more pass.
    Task<> syncNow();
    // Stops the timer, the user subscription and the DAO callback.
    void onClose();

    bool running() const { return running_; }
    bool timerPending() const { return timer_.isActive(); }

    Task<> _syncOnce();
    void _notifyIfCurrent(const QString& userId, bool changed);

private:
    Auth& auth_;
    BackendService& backend_;
    HomeLocationsPrefsDao& dao_;
    QMetaObject::Connection userSubscription_;
    ClockTimer timer_;
    bool running_ = false;
    bool rerun_ = false;
};
