#pragma once

// Device tasks: small jobs the cloud hands out for the modules of the signed-in account. Each is an
// ordered list of device requests that runs on its module over the module's verified local route
// only, never through the cloud. The service fetches the open tasks whenever the cloud socket
// connects, keeps them with their attempt counts and the unsent reports in a per-user record in
// secure storage, runs the tasks whose modules are reachable (one attempt at a time, at most three
// attempts a task) and reports every attempt back to the cloud.

#include "platform/completion.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/device_task_engine.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The outcome of one attempt, kept until the cloud took it.
struct DeviceTaskReport {
    QString id;
    QString mid;
    qint64 attempt = 0;  // the first attempt is 1
    QList<Json> log;
    QList<Json> replies;  // one slot per step
    qint64 createdAtMs = 0;

    static std::optional<DeviceTaskReport> fromJson(const Json& value);
    Json toJson() const;
    bool operator==(const DeviceTaskReport&) const = default;
    // The "module.tasks_report" params: replies are dropped, the longest first, until the encoded form
    // is at most 64 KiB (or none is left); the log always goes whole.
    Json toParams(const QString& appVersion, const QString& os) const;

    static constexpr qsizetype kMaxParamsBytes = 65536;
};

// The cloud refused a report for good: it is not sent again.
class DeviceTaskReportRejected : public std::exception {
public:
    const char* what() const noexcept override { return "the cloud rejected the device task report"; }
};

// The per-user record in secure storage.
class _SecureDeviceTaskStore {
public:
    virtual ~_SecureDeviceTaskStore() = default;
    static QString _key(const QString& userId) { return QStringLiteral("device_tasks_v1_") + userId; }
    virtual Task<std::optional<QString>> read(QString userId);
    virtual Task<> write(QString userId, QString text);
};

// The cloud side, over the cloud JSON-RPC client; request bodies are kept out of logs.
class _BackendDeviceTaskCloud {
public:
    virtual ~_BackendDeviceTaskCloud() = default;
    // The reply's params "items" (an empty list when the reply has none).
    virtual Task<Json> fetch();
    // Throws DeviceTaskReportRejected for anything but an HTTP-client error, which reaches the caller.
    virtual Task<> report(Json params);
};

class DeviceTasksService {
public:
    static constexpr int kMaxAttempts = 3;
    static constexpr qint64 kKeepMs = 90LL * 24 * 3600 * 1000;

    // What the service asks of the rest of the app. Each default reads the service registry at the
    // time of the call, so services registered later are seen.
    struct Collaborators {
        std::shared_ptr<_SecureDeviceTaskStore> store;
        std::shared_ptr<_BackendDeviceTaskCloud> cloud;
        std::function<std::shared_ptr<_VerifiedRouteTransport>(QString mid)> transportFor;
        std::function<std::unique_ptr<DeviceTaskEngine>(std::shared_ptr<_VerifiedRouteTransport>)> engineFor;
        std::function<std::optional<QString>()> userId;
        std::function<std::optional<QString>(QString mid)> verifiedIp;
        // Whether the signed-in account's module list holds the module: tasks run only for those.
        std::function<bool(QString mid)> inAccount;
        std::function<bool()> cloudConnected;
        std::function<QString()> appVersion;
        std::function<QString()> osVersion;

        static Collaborators defaults();
    };

    explicit DeviceTasksService(Collaborators collaborators);
    ~DeviceTasksService();
    DeviceTasksService(const DeviceTasksService&) = delete;
    DeviceTasksService& operator=(const DeviceTasksService&) = delete;

    // The service registered at start-up.
    static DeviceTasksService& I();

    // Ends the work of the signed-in account (sign-out): the running attempt is cancelled, whoever
    // waits for a sync or a pass is released, and the tasks, reports and finished marks leave memory
    // (they stay in the account's store). Work still on its way changes nothing afterwards; the next
    // sync loads the store of whoever is signed in then.
    void stop();

    // Sends what is pending, takes the cloud's list, then runs what is reachable. Never fails.
    Task<> onCloudConnected();
    // Runs passes over the open tasks; while passes run, a call asks for one more full pass and waits
    // for the running sequence.
    Task<> _runReachable(std::optional<QString> onlyMid = std::nullopt);

    const QList<DeviceTask>& tasks() const { return tasks_; }
    const QList<DeviceTaskReport>& reports() const { return reports_; }
    const QHash<QString, qint64>& finished() const { return finished_; }
    const std::optional<QString>& loadedUserId() const { return loadedUserId_; }

    static QString _appVersion();
    static QString _osVersion();

private:
    // Outlives the service, so that work still on its way can tell that it has nothing more to do.
    struct Life {
        quint64 generation = 0;  // raised by stop()
        bool gone = false;       // the service was destroyed
    };
    // Taken when a piece of work starts; stale once the service stopped or went away, or memory
    // holds another account's store.
    struct Mark {
        std::shared_ptr<Life> life;
        quint64 generation = 0;
        std::optional<QString> user;
    };
    Mark mark() const { return Mark{life_, life_->generation, loadedUserId_}; }
    // Reads `self` only while the service is alive.
    static bool stale(const DeviceTasksService* self, const Mark& mark);

    Task<bool> _load();
    Task<> _loadFor(QString userId);
    void _prune();
    Task<> _save();
    void _merge(const Json& items);
    Task<> _runPasses(std::optional<QString> onlyMid);
    Task<> _runOne(DeviceTask task, QString address);
    Task<> _sendReports();
    Task<> runSequence(std::optional<QString> onlyMid, std::shared_ptr<Completion<>> sequence);
    Task<> runLoad(QString userId, std::shared_ptr<Completion<>> load);

    Collaborators c_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    DeviceTaskEngine* engine_ = nullptr;  // the running attempt's engine
    std::optional<QString> loadedUserId_;
    QList<DeviceTask> tasks_;
    QList<DeviceTaskReport> reports_;
    QHash<QString, qint64> finished_;
    std::shared_ptr<Completion<>> pendingLoad_;
    std::shared_ptr<Completion<>> running_;
    bool runAgain_ = false;
    bool syncing_ = false;
};
