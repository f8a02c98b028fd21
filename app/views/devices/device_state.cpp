/*
 * Turns a list entry and the present time into the state and age texts a device card shows.
 * _resolveState() takes the first rule that fits and adds an age from _agoText(); both age methods
 * share ageOf() for the rounding.
 */
#include "views/devices/device_state.h"

#include "l10n/local_number.h"
namespace detail_device_state {

// Rounds down to one unit: 5400 s gives "1h", 59 s gives "now". A negative age also gives "now".
QString ageOf(qint64 micros) {
    const qint64 secs = micros / 1'000'000;
    if (secs < 60) return DeviceStateTexts::tr("now");
    if (secs < 3600) return DeviceStateTexts::tr("%1m").arg(localNumber(secs / 60));
    if (secs < 86400) return DeviceStateTexts::tr("%1h").arg(localNumber(secs / 3600));
    return DeviceStateTexts::tr("%1d").arg(localNumber(secs / 86400));
}

}  // namespace detail_device_state

QString DeviceStateTexts::_agoText(const WsListEntry& entry, Instant now) {
    const Instant reference = entry.lastMdnsSeen.value_or(entry.lastUpdated);
    return detail_device_state::ageOf(now.micros() - reference.micros());
}

QString DeviceStateTexts::_absoluteAgo(Instant seen, Instant now) {
    const qint64 d = now.micros() - seen.micros();
    // The clamp shows "0s ago" when the sighting lies slightly ahead of `now`.
    if (d < 60'000'000) return QStringLiteral("%1s ago").arg(std::max<qint64>(0, d / 1'000'000));
    return detail_device_state::ageOf(d);
}

_DeviceState DeviceStateTexts::_resolveState(const WsListEntry& entry, Instant now, bool locallyConnected,
                                             std::optional<WSReconnectStatus> localStatus) {
    // A sighting exactly 20 s old still counts.
    const bool recent = entry.lastMdnsSeen && now.micros() - entry.lastMdnsSeen->micros() <= kRecentMicros;
    const bool manual = entry.detection == Detection::manualIp;
    const QString age = _agoText(entry, now);
    if (entry.show == false) return {_StateKind::hidden, tr("Hidden"), age, ColorRole::onSurfaceVariant, QStringLiteral("visibility_off")};
    // Tested before the approval, so a connected module shows as connected even when not yet
    // approved.
    if (locallyConnected) return {_StateKind::connected, tr("connected"), std::nullopt, ColorRole::primary, QStringLiteral("check_circle-fill")};
    if (entry.show == true) {
        if (localStatus == WSReconnectStatus::connecting)
            return {_StateKind::connecting, QStringLiteral("Connecting…"), std::nullopt, ColorRole::tertiary, QStringLiteral("sync")};
        if (recent || manual)
            return {_StateKind::reachable, QStringLiteral("Reachable"), age, ColorRole::tertiary, QStringLiteral("signal_wifi_4_bar")};
        return {_StateKind::offline, tr("Offline"), age, ColorRole::error, QStringLiteral("cloud_off")};
    }
    // Reached when the approval is still unset; unlike an approved module, an offline one is not
    // coloured as an error here.
    if (recent || manual)
        return {_StateKind::discovered, QStringLiteral("Discovered"), age, ColorRole::secondary, QStringLiteral("radar")};
    return {_StateKind::offline, tr("Offline"), age, ColorRole::outline, QStringLiteral("cloud_off")};
}
