#pragma once

// The desktop's notifications, served by the freedesktop Notifications service on the session bus.
// A notification this app posts keeps its payload under the id the service gave it; activating it
// (the service's "ActionInvoked" for that id) hands the payload to the tap handler. Activations of
// ids this app did not post, or from a sender that does not own the service's name, are ignored.
// A missing bus or service is logged, never fatal; on this platform no notification ever launches
// the app.

#include "platform/task.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// One activation of a posted notification.
struct NotificationResponse {
    quint32 id = 0;
    QString actionId;
    std::optional<QString> payload;
    // "NotificationResponse(id: 3, actionId: default)"; the payload is left out of logs.
    QString toString() const;
};

class NotificationService : public QObject {
    Q_OBJECT

public:
    static inline const QString kAppName = QStringLiteral("IVRA");
    static inline const QString kAppUserModelId = QStringLiteral("IVRA.VXN.Desktop");
    static inline const QString kActivatorGuid = QStringLiteral("3f1d2b8e-6c4a-4e5f-9a7b-2d8c1e0f5a63");
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

    using TapHandler = std::function<void(NotificationResponse)>;

    explicit NotificationService(QObject* parent = nullptr);

    // The start of the app shell: the component with the app's settings and the handler that routes
    // taps to handleNotificationPayload; then the notification that launched the app, of which there
    // is none here.
    Task<> init();
    // The component alone, with its own tap handler (tests). False when the session bus is not there.
    bool initialize(TapHandler onTap);
    // Whether a notification launched the app: never on this platform.
    bool didNotificationLaunchApp() const { return false; }

    // Posts a notification with a default action; its id, or none when the service did not take it
    // (logged).
    Task<std::optional<quint32>> show(QString title, QString body, QString payload);

    bool initialized() const { return initialized_; }
    static NotificationService& I();

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onClosed(uint id, uint reason);

private:
    TapHandler onTap_;
    QHash<quint32, QString> payloads_;
    bool initialized_ = false;
};
