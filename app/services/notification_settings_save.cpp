// The rule editor's save flow: cloud channel changes one "notif.set" after another, then the module's
// direct rule of the event type, and after a failure a reload of whatever may have changed.

#include "services/notification_settings_state.h"

#include "services/cloud_http_client.h"
#include "models/phone_digits.h"
#include "platform/errors.h"
#include "platform/navigator.h"
#include "platform/with_timeout.h"
#include "services/rpc_remote_service.h"
#include "utils/log_a.h"
#include "utils/utils.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace detail_notification_settings_save {

// Digits only, empty and repeated ones dropped, in their order.
QStringList cleanRecipients(const QStringList& recipients) {
    QStringList clean;
    for (const QString& recipient : recipients) {
        const QString digits = PhoneDigits::digitsOf(recipient);
        // Repeats are looked for after the reduction to digits, so "555-01" and "55501" count as
        // one recipient, which keeps the place of the first.
        if (!digits.isEmpty() && !clean.contains(digits)) clean.append(digits);
    }
    return clean;
}

// The comparable form of one method. Recipients are sorted so that a new order alone is no
// difference, and a duration is written only for dcal and only when positive, so an absent one and
// 0 look the same: dcal with recipients 7 and 12 and du 0 gives u as "12", "7" and no du.
Json methodMap(const QString& m, QStringList recipients, std::optional<qint64> du) {
    recipients = cleanRecipients(recipients);
    recipients.sort();
    Json u = Json::array();
    for (const QString& r : recipients) u.push_back(r.toStdString());
    Json map = Json::object();
    map["m"] = m.toStdString();
    map["u"] = std::move(u);
    if (m == QStringLiteral("dcal") && du && *du > 0) map["du"] = *du;
    return map;
}

}  // namespace detail_notification_settings_save

using namespace detail_notification_settings_save;

// Empty text, anything but a whole number and a value beyond 64 bits give 0, which the comparison
// treats as no duration. Outer spaces are allowed, so " 30 " gives 30.
qint64 NotificationSettingsV2State::_parseDuration(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Holds only the differences from the loaded cloud list, so an untouched channel costs no call.
// With push on in the cloud and an edit that has push and sms on, the list is just sms with true.
// A channel absent from the edit is left as it is, and the direct channels are skipped because
// they travel in the direct patch.
QList<QPair<QString, bool>> NotificationSettingsV2State::cloudChanges(const QString& typeId, const _RuleEditorResult& result) const {
    const QSet<QString> current = _cloudMethodIdsByType(typeId);
    QList<QPair<QString, bool>> changes;
    for (auto it = result.channels.begin(); it != result.channels.end(); ++it)
        if (kCloudChannelIds.contains(it.key()) && it.value() != current.contains(it.key())) changes.append({it.key(), it.value()});
    return changes;
}

// Both encoders end here, so their texts can be compared as strings. Methods are ordered by name,
// and those without recipients are dropped: switching dcal on without a number is therefore no
// change. Each method must carry "m" as a string, or get throws.
QString NotificationSettingsV2State::canonicalMethodsText(QList<Json> methods) {
    std::stable_sort(methods.begin(), methods.end(),
                     [](const Json& a, const Json& b) { return a["m"].get<std::string>() < b["m"].get<std::string>(); });
    Json all = Json::array();
    for (Json& method : methods)
        if (!method["u"].empty()) all.push_back(std::move(method));
    return QString::fromUtf8(printJson(all));
}

// The loaded side of the comparison. Without a snapshot or a rule for the type it is the text of
// an empty array, the same as an edit with both direct channels off.
QString NotificationSettingsV2State::_encodeDirectEventStateFromRule(const QString& typeId) const {
    QList<Json> methods;
    if (const std::optional<DirectNotifRuleM> rule = _getLocalRuleByType(typeId)) {
        for (const DirectNotifMethodM& method : rule->ms)
            if (method.m && kDirectChannelIds.contains(*method.m)) methods.append(methodMap(*method.m, method.u, method.du));
    }
    return canonicalMethodsText(std::move(methods));
}

// The edited side of the comparison. A channel that is off counts as absent even if its recipients
// are still filled in. The dcal duration is passed for dsms too, where methodMap ignores it.
QString NotificationSettingsV2State::_encodeDirectEventStateFromResult(const _RuleEditorResult& result) {
    QList<Json> methods;
    for (const QString& channel : kDirectChannelIds)
        if (result.channels.value(channel, false))
            methods.append(methodMap(channel, result.recipients.value(channel), result.durations.value(QStringLiteral("dcal"), 0)));
    return canonicalMethodsText(std::move(methods));
}

// Applies the same filters as the encoders, so what is sent agrees with what was compared, but
// keeps the recipients in the order of the edit. With both channels off or without recipients, the
// patch carries the type with an empty list of methods.
DirectNotifPatchM NotificationSettingsV2State::_buildDirectPatch(const QString& typeId, const _RuleEditorResult& result) const {
    QList<DirectNotifMethodM> methods;
    for (const QString& channel : kDirectChannelIds) {
        if (!result.channels.value(channel, false)) continue;
        const QStringList recipients = cleanRecipients(result.recipients.value(channel));
        if (recipients.isEmpty()) continue;
        DirectNotifMethodM method;
        method.m = channel;
        method.u = recipients;
        if (channel == QStringLiteral("dcal")) method.du = result.durations.value(QStringLiteral("dcal"), 0);
        methods.append(method);
    }
    return DirectNotifPatchM(methods, typeId);
}

// Switches one cloud channel of one event type. A failure or a timeout is thrown to the caller,
// which stops the series there.
Task<> NotificationSettingsV2State::_updateNotification(QString typeId, QString method, bool value) {
    auto abort = std::make_shared<CancelToken>();
    co_await withTimeout(RPC_Remote_Service::I().v1_notif_set(module_.mid, typeId, method, Json(value), std::nullopt, abort),
                         cloudLimit, QStringLiteral("notif.set"), cancelling(abort));
}

// Logs and swallows a failed reload, so the caller can still await the other one and tell the
// user. The function is taken by value so that the coroutine itself owns it while the reload runs.
Task<> NotificationSettingsV2State::_settleRecoveryReload(std::function<Task<>()> reload) {
    try {
        co_await reload();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("Notification settings reload after a failed save failed"), QString::fromUtf8(e.what()));
    }
}

// True when all was saved or nothing differed, false after a refusal or a failure. The cloud and
// the device share no transaction, so a failure halfway leaves the earlier changes in place; that
// is why recovery reads the settings again instead of undoing anything.
Task<bool> NotificationSettingsV2State::_saveEventRuleChanges(QString typeId, _RuleEditorResult result) {
    // Becomes null when this object is destroyed during a wait, so it is tested after a co_await
    // before members are used.
    QPointer<NotificationSettingsV2State> self(this);
    const QList<QPair<QString, bool>> changes = cloudChanges(typeId, result);
    const bool directChanged = _encodeDirectEventStateFromRule(typeId) != _encodeDirectEventStateFromResult(result);
    if (changes.isEmpty() && !directChanged) {
        _syncEventTypesFromSources();
        emit changed();
        co_return true;
    }

    // All checks come before the first call, so an edit that touches both sources is refused as a
    // whole when one is out of reach, not half saved. The first reason that applies is shown, the
    // cloud's before the device's.
    std::optional<QString> refusal;
    const bool directLoaded = !NotificationSourceStateX::isUnavailable(directState_) && directSnapshot_ && directProtocol_;
    if (!changes.isEmpty() && (NotificationSourceStateX::isUnavailable(cloudState_) || !_hasInternet()))
        refusal = tr("Cloud notification settings are unavailable. Reload and try again.");
    else if (directChanged && !directLoaded)
        refusal = tr("Direct SIM settings are not loaded. Reload and try again.");
    else if (directChanged && directProtocol_ == DirectNotifProtocol::legacyLocal &&
             (!legacyConfig_ || !_isLocalConnected() || !_localIp()))
        refusal = tr("To change this setting, connect to the device local Wi‑Fi");
    else if (directChanged && directProtocol_ == DirectNotifProtocol::narrow && !_hasUsableDirectRoute())
        refusal = tr("Direct SIM settings are currently unavailable.");
    if (refusal) {
        InfoRequest dialog;
        dialog.message = *refusal;
        co_await Navigator::info(std::move(dialog));
        co_return false;
    }

    setBusy(true);
    // Each flag is raised just before its call, not after it: a request that fails may still have
    // taken effect, so its source has to be reloaded.
    bool cloudAttempted = false;
    bool directAttempted = false;
    const QString failureText = tr("Some changes may have been applied. Settings were reloaded; review them before trying again.");
    const QString errorText = tr("Error saving changes");
    try {
        for (const auto& [method, value] : changes) {
            cloudAttempted = true;
            co_await _updateNotification(typeId, method, value);
            if (!self) throw Cancelled("The notification settings were closed");
        }
        if (!changes.isEmpty()) {
            co_await _loadCloudNotificationPreferences();
            if (!self) throw Cancelled("The notification settings were closed");
            // The loader reports its errors through cloudState_ instead of throwing, so the state
            // has to be tested to stop the save before the direct patch.
            if (NotificationSourceStateX::isUnavailable(cloudState_))
                throw StateError("Cloud notification settings could not be refreshed");
        }
        if (directChanged) {
            const DirectNotifPatchM patch = _buildDirectPatch(typeId, result);
            directAttempted = true;
            // The local copy keeps the service alive during the wait even if this object goes
            // away.
            const std::shared_ptr<DirectNotifService> service = directNotifService_;
            DirectNotifResult outcome;
            if (directProtocol_ == DirectNotifProtocol::narrow)
                outcome = co_await service->patchNarrow(module_, *directSnapshot_, patch, _isLocalConnected(), _localIp(), _hasInternet());
            else
                outcome = co_await service->patchLegacy(module_, legacyHeld_, patch, _isLocalConnected(), _localIp());
            if (!self) throw Cancelled("The notification settings were closed");
            if (!alive()) throw Cancelled("The notification settings were closed");
            // Applied before the test for success, so that directState_ shows a failure as well.
            _applyDirectResult(outcome);
            if (!outcome.isLoaded()) throw StateError("Direct notification settings were not saved");
            _syncEventTypesFromSources();
        }
        _syncEventTypesFromSources();
        setBusy(false);
        emit changed();
        co_return true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("Notification rule not saved"), QString::fromUtf8(e.what()));
    }

    // Recovery: reload what may have changed, both at once.
    if (self && self->alive()) emit changed();
    const bool cloudStarted = self && cloudAttempted;
    const bool directStarted = self && directAttempted;
    // Both tasks are created before either is awaited, which lets the reloads overlap; a source
    // that was not tried is neither reloaded nor awaited.
    Task<> cloudReload, directReload;
    if (cloudStarted) cloudReload = _settleRecoveryReload([this] { return _loadCloudNotificationPreferences(); });
    if (directStarted) directReload = _settleRecoveryReload([this] { return _loadDirectPreferences(); });
    if (cloudStarted) co_await std::move(cloudReload);
    if (directStarted) co_await std::move(directReload);
    // The dialog speaks of a possible partial save, so it appears only when a call was attempted.
    if (cloudStarted || directStarted) {
        InfoRequest dialog;
        dialog.message = failureText;
        co_await Navigator::info(std::move(dialog));
    }
    else Utils::toast(errorText);
    if (self) self->setBusy(false);
    co_return false;
}
