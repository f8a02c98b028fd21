#pragma once

// One attempt of one device task: the task's requests go one after another to its module over the
// module's identity-verified local route, and never anywhere else. A module that drops off the LAN
// (a step restarted it, say) is waited for; everything the attempt did goes into a compact event log.

#include "platform/instant.h"
#include "platform/json.h"
#include "platform/task.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// One open task the cloud handed out: requests for one module, run in order. Only `attempts` changes.
struct DeviceTask {
    QString id;
    QString mid;
    qint64 exp = 0;  // expiry, whole seconds since the epoch
    QList<Json> steps;
    qint64 attempts = 0;

    // None unless "id" and "mid" are non-empty texts, "exp" a number and "steps" a non-empty list of
    // objects only.
    static std::optional<DeviceTask> fromBackend(const Json& item);
    Json toJson() const;
    bool isExpired(Instant now) const { return now.secs() >= exp; }
};

// A JSON number as a whole number, a real truncated toward zero; none for anything else or out of range.
std::optional<qint64> taskNumber(const Json& value);

// What sending one step gave. `err` none: the module answered with a JSON object.
struct DeviceTaskReply {
    std::optional<int> http;
    std::optional<Json> reply;
    std::optional<QString> err;  // "timeout", "refused", "auth", "http" or "parse"

    bool connectionLost() const { return err == QLatin1String("timeout") || err == QLatin1String("refused"); }
};

// A status (when one came) and a body: a JSON object, or a text holding one.
DeviceTaskReply replyFromResponse(std::optional<int> status, const Json& body);

// The outcome of one attempt. `done`: no further attempt is wanted.
struct DeviceTaskRun {
    QList<Json> log;
    QList<Json> replies;  // one slot per step, null where no reply was kept
    bool done = false;
};

// The only road of an attempt: it talks to an address only while the hub holds it as the verified
// local IP of the task's module, so a device that took the address over is never reached.
class _VerifiedRouteTransport {
public:
    explicit _VerifiedRouteTransport(QString mid) : mid_(std::move(mid)) {}
    virtual ~_VerifiedRouteTransport() = default;

    // The module id when the hub's verified IP of the module is `address`; the module is not asked.
    virtual Task<std::optional<QString>> verifiedMid(QString address);
    virtual Task<bool> alive(QString address);
    // Never fails for network, HTTP or decoding trouble: they come back as the reply's `err`.
    virtual Task<DeviceTaskReply> send(QString address, Json request, std::chrono::milliseconds timeout);

    const QString& mid() const { return mid_; }

private:
    bool verifiedAt(const QString& address) const;
    QString mid_;
};

class DeviceTaskEngine {
public:
    struct Timing {
        std::chrono::milliseconds stepTimeout{10000};
        std::chrono::milliseconds stepGap{2500};
        std::chrono::milliseconds backLimit{90000};
        std::chrono::milliseconds pollEvery{3000};
    };
    static constexpr qsizetype kMaxLog = 100;

    explicit DeviceTaskEngine(std::shared_ptr<_VerifiedRouteTransport> transport)
        : DeviceTaskEngine(std::move(transport), Timing()) {}
    DeviceTaskEngine(std::shared_ptr<_VerifiedRouteTransport> transport, Timing timing)
        : transport_(std::move(transport)), timing_(timing) {}

    Task<DeviceTaskRun> run(DeviceTask task, QString address);
    // Ends the attempt at its next step or poll: nothing more is sent and the module is not waited
    // for (the run ends as an unfinished attempt).
    void cancel() { cancelled_ = true; }

    // Steps that ask the module for its local credentials never run as a task.
    static bool isRefusedStep(const Json& step);
    // A reply with every secret-named key removed, at any depth.
    static Json withoutSecrets(Json value);

private:
    void add(const char* event, Json keys = Json::object());
    Task<std::optional<DeviceTaskReply>> _sendStep(Json step, qsizetype index, QString address);
    Task<DeviceTaskReply> _timedSend(Json step, qsizetype index, QString address);
    Task<std::optional<qint64>> _waitBack(QString address);
    DeviceTaskRun finish(bool ok, bool done);

    std::shared_ptr<_VerifiedRouteTransport> transport_;
    Timing timing_;
    QList<Json> log_;
    QList<Json> replies_;
    bool cancelled_ = false;
};
