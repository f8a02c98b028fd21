/*
 * Loads a module's cloud record, draws a toggle per event type and method for the signed-in user,
 * and writes the merged list back on save. The constructor starts _get_module, which fills notifs_
 * and then builds the sections, so the save button appears only after a good load. _onDone reads
 * the toggles and _buildValues merges them with the held entries. Both coroutines hold a
 * PageGuard, because the page can be destroyed while a call is pending.
 */
#include "views/notification_settings/notification_settings_v.h"
#include "services/cloud_http_client.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "services/auth.h"
#include "services/rpc_remote_service.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_form.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/w_section.h"
#include "wids/w_toggle.h"

#include <nlohmann/json.hpp>

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_notification_settings_v {

// Gives nullopt both when no Auth is registered and when it has no current user; _onDone then
// refuses to save.
std::optional<QString> signedInUserId() {
    const auto* auth = Registry::tryFind<Auth>();
    return auth ? auth->currentUserId() : std::nullopt;
}

// A missing key, a null and an entry that is no object give an empty string. A value of another
// kind gives its printed JSON, so a uid held as the number 42 still compares equal to "42".
QString textOf(const Json& entry, const char* key) {
    const Json value = entry.is_object() ? entry.value(key, Json()) : Json();
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return {};
    return QString::fromUtf8(printJson(value));
}

}  // namespace detail_notification_settings_v

using namespace detail_notification_settings_v;

NotificationSettingsV::NotificationSettingsV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), uid_(signedInUserId().value_or(QString())), scaffold_(new CScaffold(this)) {
    setObjectName(QStringLiteral("NotificationSettingsV"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("Notification Settings")));
    form_ = new AppForm;
    rows_ = new QVBoxLayout(form_);
    rows_->setContentsMargins(0, 8, 0, 16);
    rows_->setSpacing(12);
    scaffold_->setBody(adaptivePageScroll(form_, 680, 760, 840));
    // Set before the load is started, because _get_module ends by turning it off.
    setLoading(true);
    detach(_get_module(), "NotificationSettingsV load");
}

QList<NotificationSettingsV::NType> NotificationSettingsV::ntypes() const {
    return {{QStringLiteral("SS_ALARM"), tr("Alarm Siren")}, {QStringLiteral("SS_CHANGE"), tr("Alarm Status Change")}};
}

void NotificationSettingsV::setLoading(bool loading) {
    loading_ = loading;
    scaffold_->setLoading(loading);
}

// An absent list and a malformed one differ: the first loads with every switch off, the second
// fails the load. One bad entry rejects the whole list, since the save is built from what was read
// here and a skipped entry would be missing from the write.
std::optional<QList<Json>> NotificationSettingsV::_readNotifs(const Json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto notif = record.find("notif");
    if (notif == record.end()) return QList<Json>();
    if (!notif->is_array()) return std::nullopt;
    QList<Json> entries;
    for (const Json& entry : *notif) {
        if (!entry.is_object()) return std::nullopt;
        entries.append(entry);
    }
    return entries;
}

// Example for uid "u1": held are u1 SS_ALARM push, u2 SS_ALARM sms and u1 OTHER push, and only the
// SS_CHANGE call switch is on. The result is u2's entry, u1's OTHER entry, then a new entry u1
// SS_CHANGE call; the SS_ALARM push entry is gone because its switch is off.
Json NotificationSettingsV::_buildValues(const QList<Json>& notifs, const QString& uid,
                                         const QList<std::pair<Switch, bool>>& switches) {
    const auto named = [&](const Json& entry, const Switch& which) {
        return textOf(entry, "uid") == which.uid && textOf(entry, "type") == which.type && textOf(entry, "ntype") == which.method;
    };
    const auto anySwitchNames = [&](const Json& entry) {
        return std::any_of(switches.begin(), switches.end(), [&](const auto& pair) { return named(entry, pair.first); });
    };
    Json values = Json::array();
    for (const Json& entry : notifs)
        if (textOf(entry, "uid") != uid) values.push_back(entry);
    // The user's entries no switch names (another event type or method) are no part of the change.
    for (const Json& entry : notifs)
        if (textOf(entry, "uid") == uid && !anySwitchNames(entry)) values.push_back(entry);
    for (const auto& [which, on] : switches) {
        // The loop above left out each entry a switch names, on or off, so skipping an off switch
        // here is what removes its entry.
        if (!on) continue;
        // A switch left on keeps its entry as held, with any field of its own.
        bool held = false;
        // The loop runs to the end, so duplicates of a held entry are all kept.
        for (const Json& entry : notifs)
            if (named(entry, which)) {
                values.push_back(entry);
                held = true;
            }
        if (held) continue;
        Json entry = Json::object();
        entry["uid"] = which.uid.toStdString();
        entry["type"] = which.type.toStdString();
        entry["ntype"] = which.method.toStdString();
        values.push_back(std::move(entry));
    }
    return values;
}

Task<> NotificationSettingsV::_get_module() {
    const PageGuard self(this);
    // Copied before the wait, as the failure log needs the id even when the page is gone.
    const QString mid = module_.mid;
    std::optional<QString> failure;
    try {
        const Json record = co_await RPC_Remote_Service::I().v1_module_get(mid);
        if (!self) co_return;
        const std::optional<QList<Json>> notifs = self->_readNotifs(record);
        if (!notifs) throw FormatError("Invalid module notification settings");
        self->notifs_ = *notifs;
        // The record holds other users' ids and choices: only counts reach the log.
        LogA::i(QStringLiteral("Notification settings of %1 loaded: %2 entries").arg(mid).arg(self->notifs_.size()));
        // Stays false after a failed load, and _onDone then returns at once.
        self->loaded_ = true;
        self->buildSections();
    } catch (const std::exception&) {
        failure = Utils::generateErrorMessage(std::current_exception());
    }
    if (failure) {
        LogA::w(QStringLiteral("Notification settings of %1 not loaded").arg(mid));
        AppNotice::error(*failure, std::chrono::milliseconds(15000));
    }
    if (self) self->setLoading(false);
}

// Needs notifs_ filled. It appends to switches_ and rows_ without clearing them, so it must run
// once per page.
void NotificationSettingsV::buildSections() {
    for (const NType& type : ntypes()) {
        QList<QWidget*> toggles;
        const QList<std::pair<QString, QString>> methods{
            {QStringLiteral("push"), tr("Reminder")}, {QStringLiteral("sms"), tr("SMS")}, {QStringLiteral("call"), tr("Call")}};
        for (const auto& [method, title] : methods) {
            bool on = false;
            // One matching entry is enough to turn the switch on; duplicates change nothing.
            for (const Json& entry : notifs_)
                if (textOf(entry, "uid") == uid_ && textOf(entry, "ntype") == method && textOf(entry, "type") == type.ntype) on = true;
            auto* toggle = new WToggle(on, type.ntype + QLatin1Char('.') + method, title);
            toggle->setObjectName(QStringLiteral("legacy-switch-%1-%2").arg(type.ntype, method));
            switches_.append({uid_, type.ntype, method, toggle});
            toggles.append(toggle);
        }
        rows_->addWidget(new WSection(type.name, toggles));
    }
    rows_->addSpacing(12);
    save_ = new CEButton(tr("Save"), [this] { detach(_onDone(), "NotificationSettingsV save"); });
    save_->setObjectName(QStringLiteral("legacy-notification-save"));
    rows_->addWidget(save_);
    rows_->addStretch(1);
}

Task<> NotificationSettingsV::_onDone() {
    // Stops a save before the record is read, which would drop other users' entries from the list,
    // and a second save while one is running.
    if (!loaded_ || loading_) co_return;
    const PageGuard self(this);
    const QString mid = module_.mid;
    const std::optional<QString> current = signedInUserId();
    if (!current || *current != uid_) {
        // Another account signed in since the screen opened: its switches are not this user's.
        AppNotice::error(tr("The signed-in account has changed. Open this screen again to change its notifications."),
                         std::chrono::milliseconds(15000));
        co_return;
    }
    setLoading(true);
    QList<std::pair<Switch, bool>> chosen;
    int on = 0;
    for (const Switch& which : switches_) {
        // A toggle that is gone or has no value counts as off.
        const bool value = which.toggle && which.toggle->value().value_or(QVariant(false)).toBool();
        chosen.append({which, value});
        if (value) ++on;
    }
    LogA::i(QStringLiteral("Saving notification settings of %1: %2 switches on").arg(mid).arg(on));
    // Built before the wait, while the page and its members are sure to exist.
    const Json values = _buildValues(notifs_, uid_, chosen);
    std::optional<QString> failure;
    try {
        // The same token goes to the request and to the time limit's cancel hook, which ties the
        // two together.
        auto abort = std::make_shared<CancelToken>();
        co_await withTimeout(RPC_Remote_Service::I().v1_module_notif_user_set(mid, values, abort), kSaveLimit,
                             QStringLiteral("module.notif_user_set"), cancelling(abort));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("error ") + QString::fromUtf8(e.what()));
        failure = Utils::generateErrorMessage(std::current_exception());
    }
    // Comes before the page check, so a failed save is reported even if the user has left the
    // screen.
    if (failure) AppNotice::error(*failure, std::chrono::milliseconds(15000));
    if (!self) co_return;
    self->setLoading(false);
    // After a failure the page stays open with the choices as they were, ready for another try.
    if (!failure) {
        Navigator::closePage(self);
        Utils::toast(tr("Saved"));
    }
}
