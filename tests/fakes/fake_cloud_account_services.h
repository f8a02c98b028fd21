#pragma once

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FrontServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;

// The cloud's REST paths of the account services: "/app-updates/check" (the update decision a test
// sets), "/user/settings/locations" and "/user/settings/notifications" (GET reads, PUT replaces the
// one stored copy). A test may hold the requests of a path unanswered, or fail the next ones with a
// status of its choice.
class FakeCloudAccountServices {
public:
    struct Request {
        QByteArray method;
        QString path;
        Json body;
    };

    static inline const QString kUpdateCheck = QStringLiteral("/app-updates/check");
    static inline const QString kLocations = QStringLiteral("/user/settings/locations");
    static inline const QString kNotifications = QStringLiteral("/user/settings/notifications");

    void install(FrontServer& front);

    // The body of every update-check reply (any JSON, sent as it is).
    void setUpdateDecision(Json reply) { updateDecision_ = std::move(reply); }
    // The stored location settings {"version", "locations", "moduleLocationIdsByMid"}.
    const Json& locations() const { return locations_; }
    void setLocations(Json settings) { locations_ = std::move(settings); }
    bool marketingEnabled() const { return marketingEnabled_; }
    void setMarketingEnabled(bool enabled) { marketingEnabled_ = enabled; }

    // While held, requests to `path` wait; releasing answers them as they would have been answered then.
    void hold(const QString& path, bool held);
    qsizetype heldCount(const QString& path) const;
    // Held requests whose connection the app still keeps open.
    qsizetype openHeldCount(const QString& path) const;
    // The next `times` requests to `path` get `status` with an error body.
    void failNext(const QString& path, int status, int times = 1);

    const QList<Request>& received() const { return received_; }
    QList<Request> receivedAt(const QString& path, const QByteArray& method = QByteArray()) const;
    void clearReceived() { received_.clear(); }

private:
    using Answer = std::function<std::pair<int, Json>(const Request& request)>;
    struct Held {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        Request request;
    };

    void route(FrontServer& front, const QString& path, Answer answer);
    void respond(const QHttpServerRequest& request, QHttpServerResponder&& responder, const QString& path);
    std::pair<int, Json> answer(const Request& request);

    QHash<QString, Answer> answers_;
    Json updateDecision_;
    Json locations_;
    bool marketingEnabled_ = true;
    QHash<QString, bool> held_;
    QHash<QString, QList<Held>> waiting_;
    QHash<QString, QList<int>> failures_;
    QList<Request> received_;
};
