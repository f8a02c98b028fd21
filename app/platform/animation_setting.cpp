#include "platform/animation_setting.h"

#include "utils/log_a.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace detail_animation_setting {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

}  // namespace detail_animation_setting

using namespace detail_animation_setting;

AnimationSetting& AnimationSetting::I() {
    static AnimationSetting* instance = new AnimationSetting;  // lives as long as the process
    return *instance;
}

void followDesktopAnimationSetting() {
    static bool following = false;
    if (following) return;
    following = true;
    AnimationSetting::I().readFromDesktop();
}

void AnimationSetting::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    emit changed(on);
}

void AnimationSetting::readFromDesktop() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;  // no session bus: animations stay on
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onPortalChange(QString, QString, QDBusVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kGroup << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *done;
        if (reply.isError()) {
            LogA::d(QStringLiteral("animation setting not read: ") + reply.error().message());
            return;
        }
        takePortalValue(reply.value().variant());
    });
}

void AnimationSetting::takePortalValue(const QVariant& value) {
    QVariant inner = value;
    if (inner.canConvert<QDBusVariant>()) inner = inner.value<QDBusVariant>().variant();  // Read wraps it twice
    if (inner.metaType().id() != QMetaType::Bool) return;  // anything else says nothing
    setEnabled(inner.toBool());
}

void AnimationSetting::onPortalChange(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group != kGroup || key != kKey) return;
    takePortalValue(value.variant());
}
