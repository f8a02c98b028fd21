/*
 * Posts desktop notifications over the D-Bus session bus and turns a click on one back into the
 * payload it was posted with. initialize stores the tap handler and subscribes to the service's
 * two signals; show sends the request, waits for the reply and files the payload under the
 * returned id. onActionInvoked looks that id up and calls the handler, and onClosed drops the
 * entry. Taps are heard only after a successful initialize, which init runs with the app's own
 * handler.
 */
#include "services/notification_service.h"

#include "platform/awaitables.h"
#include "platform/registry.h"
#include "services/notification_taps.h"
#include "utils/log_a.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <memory>

QString NotificationResponse::toString() const {
    return QStringLiteral("NotificationResponse(id: %1, actionId: %2)").arg(id).arg(actionId);
}

NotificationService::NotificationService(QObject* parent) : QObject(parent) {}

NotificationService& NotificationService::I() { return Registry::find<NotificationService>(); }

Task<> NotificationService::init() {
    initialize([](NotificationResponse response) {
        LogA::i(NotificationTaps::kLogTag + QStringLiteral("onDidReceiveNotificationResponse ") + response.toString());
        detach(handleNotificationPayload(response.payload), "handleNotificationPayload");
    });
    // A notification that launched the app would be opened here; none does on this platform.
    co_return;
}

bool NotificationService::initialize(TapHandler onTap) {
    // The handler is replaced even when the subscription already exists, so a second call swaps it
    // without connecting the signals twice.
    onTap_ = std::move(onTap);
    if (initialized_) return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        LogA::w(NotificationTaps::kLogTag + QStringLiteral("Desktop notifications unavailable: no session bus"));
        // initialized_ stays false here, so a later call can try again.
        return false;
    }
    // Signals are taken only from the current owner of the service's name.
    const bool invoked = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                     SLOT(onActionInvoked(uint, QString)));
    const bool closed = bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                                    SLOT(onClosed(uint, uint)));
    if (!invoked || !closed) LogA::w(NotificationTaps::kLogTag + QStringLiteral("Desktop notification taps unavailable"));
    // A failed connect still counts as initialized, because posting needs no subscription.
    initialized_ = true;
    return true;
}

Task<std::optional<quint32>> NotificationService::show(QString title, QString body, QString payload) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        LogA::w(NotificationTaps::kLogTag + QStringLiteral("Notification not shown: no session bus"));
        co_return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("ivra"));
    // The D-Bus signature fixes the argument types, hence the explicit uint and int: 0 replaces no
    // earlier notification, and -1 leaves the display time to the service. Actions come as pairs
    // of key and label, and "default" is the key of a click on the notification itself.
    call << kAppName << uint(0) << QString() << title << body
         << QStringList({QStringLiteral("default"), tr("Open")}) << hints << int(-1);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call), this);
    // A call that has already finished does not emit finished again, so waiting for it then would
    // never end.
    if (!watcher->isFinished()) co_await nextSignal(watcher.get(), &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        LogA::w(NotificationTaps::kLogTag + QStringLiteral("Notification not shown: ") + reply.error().name());
        co_return std::nullopt;
    }
    const quint32 id = reply.value();
    payloads_.insert(id, std::move(payload));
    co_return id;
}

void NotificationService::onActionInvoked(uint id, const QString& actionKey) {
    const auto found = payloads_.constFind(id);
    if (found == payloads_.constEnd()) return;  // not ours
    const NotificationResponse response{id, actionKey, *found};
    if (onTap_) onTap_(response);
}

void NotificationService::onClosed(uint id, uint reason) {
    Q_UNUSED(reason);
    // An activation may be reported just before the close; the closing signal comes after it.
    payloads_.remove(id);
}
