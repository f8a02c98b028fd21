/*
 * Ties the watcher and its connection to the context, so destroying the context first means the
 * callback never runs; otherwise the watcher deletes itself.
 */
#include "runner/plugins/dbus_call.h"

#include <QDBusPendingCallWatcher>

void whenAnswered(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
                  std::function<void(const QDBusMessage& reply)> done) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [done = std::move(done)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        done(w->reply());
    });
}
