// The operations behind a device card's controls and the screen's "Add by IP": every change is the
// hub's or the command handlers'; the screen only asks and reports.

#include "views/devices/devices_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "services/home_module_list_service.h"
#include "services/ws/ws_hub.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "views/devices/device_list_card.h"

#include <QClipboard>
#include <QGuiApplication>

namespace detail_devices_actions {

// Null while no hub is registered; the operations below then stop without a notice.
WsHub* actionsHub() { return Registry::isRegistered<WsHub>() ? &WsHub::I() : nullptr; }

// The add and change dialogs: a dotted IPv4 address, checked before the hub is asked.
EditName2Options ipDialogOptions(const QString& initial) {
    EditName2Options options;
    options.hint = QStringLiteral("192.168.1.50");
    options.initialName = initial;
    options.keyboardType = KeyboardType::url;
    options.prefixIcon = QStringLiteral("link");
    options.textDirection = Qt::LeftToRight;
    // The validator returns an error text, or nothing when the input is acceptable.
    options.validator = [](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return std::nullopt;  // the dialog refuses blanks itself
        return DevicesV::ipFieldError(text);
    };
    return options;
}

QString failed(const std::exception& e) { return DevicesV::tr("Failed: ") + QString::fromUtf8(e.what()); }

}  // namespace detail_devices_actions

using namespace detail_devices_actions;

// Id and address are copied into the lambdas because they run long after `entry` may be gone.
// copyIp therefore copies the address known at this call, while the operations taking the id look
// up the hub when they run.
_DeviceCardCallbacks DevicesV::callbacksFor(const WsListEntry& entry) {
    const QString mid = entry.mid;
    const QString ip = entry.ip;
    // One setter serves three controls: true approves, false hides, and no value puts the module
    // back to undecided, which is what restore does.
    const auto setShow = [this, mid](std::optional<bool> show) {
        if (WsHub* h = actionsHub()) detach(h->setShowAndReconcile(mid, show), "DevicesV::setShow");
    };
    _DeviceCardCallbacks c;
    c.open = [this, mid] { detach(_openDeviceDetails(mid), "DevicesV::open"); };
    c.toggleExpanded = [this, mid] { _toggleExpanded(mid); };
    c.approve = [setShow] { setShow(true); };
    c.hide = [setShow] { setShow(false); };
    c.restore = [setShow] { setShow(std::nullopt); };
    c.refresh = [this, mid] { detach(_refreshConfig(mid), "DevicesV::refresh"); };
    c.copyId = [this, mid] { _copy(mid, QStringLiteral("ID")); };
    c.copyIp = [this, ip] { _copy(ip, QStringLiteral("IP")); };
    c.changeIp = [this, mid] { detach(_changeIpDialog(mid), "DevicesV::changeIp"); };
    c.remove = [this, mid] { detach(_confirmRemove(mid), "DevicesV::remove"); };
    return c;
}

void DevicesV::_toggleExpanded(const QString& mid) {
    // A module never toggled counts as collapsed, so its first toggle expands it.
    expanded_[mid] = !expanded_.value(mid, false);
    scheduleRebuild();
}

void DevicesV::_copy(const QString& value, const QString& label) {
    // An empty value leaves the clipboard as it is and shows no notice.
    if (value.isEmpty()) return;
    QGuiApplication::clipboard()->setText(value);
    AppNotice::info(label + QStringLiteral(" copied"));
}

Task<> DevicesV::_addByIpDialog() {
    const PageGuard self(this);
    const std::optional<QString> typed = co_await dEditName2(tr("Add by IP"), ipDialogOptions(QString()));
    // The page can go away while the dialog is open, so the guard is tested before anything else.
    // No value means the dialog was cancelled.
    if (!self || !typed || typed->trimmed().isEmpty()) co_return;
    // The dialog let only an IPv4 literal through; checked again, since nothing else may reach the hub.
    if (ipFieldError(*typed)) co_return;
    WsHub* h = actionsHub();
    if (!h) co_return;
    try {
        const bool added = co_await h->addManualByIp(typed->trimmed());
        if (self && added) AppNotice::info(tr("Success"));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("DevicesV add by IP: ") + QString::fromUtf8(e.what()));
        AppNotice::error(failed(e));
    }
}

// The id is taken by value: the coroutine goes on after its caller has returned, when a reference
// could dangle. The other operations taking an id do the same.
Task<> DevicesV::_changeIpDialog(QString mid) {
    const PageGuard self(this);
    WsHub* h = actionsHub();
    if (!h) co_return;
    const std::optional<WsListEntry> entry = h->devices().value(mid);
    if (!entry) co_return;
    // An address set by hand goes before the one the entry currently has.
    const QString prefilled = entry->configuredManualIp().value_or(entry->ip);
    const std::optional<QString> typed = co_await dEditName2(tr("Change IP"), ipDialogOptions(prefilled));
    if (!self || !typed) co_return;
    const QString text = typed->trimmed();
    // Leaving the prefilled address as it is counts as no change, so the hub is not asked.
    if (text.isEmpty() || text == prefilled || ipFieldError(text)) co_return;
    try {
        const bool moved = co_await h->validateAndSetManualIp(mid, text);
        if (self && moved) AppNotice::info(tr("Success"));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("DevicesV change IP: ") + QString::fromUtf8(e.what()));
        AppNotice::error(failed(e));
    }
}

Task<> DevicesV::_confirmRemove(QString mid) {
    const PageGuard self(this);
    WsHub* h = actionsHub();
    if (!h) co_return;
    // A copy made before the question, so the title and the deletion below use the same address
    // and configuration even if the list changes while the dialog is open.
    const std::optional<WsListEntry> entry = h->devices().value(mid);
    if (!entry) co_return;
    ConfirmationOptions options;
    options.title = tr("Remove?");
    options.destructive = true;
    const std::optional<bool> yes = co_await dConfirmation(deviceTitle(*entry), options);
    // Covers both a refusal and a dialog closed without an answer.
    if (!self || yes != true) co_return;
    try {
        co_await Handlers::deleteModuleLocalCacheByMid(mid, false, entry->ip, entry->config);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("DevicesV remove: ") + QString::fromUtf8(e.what()));
        AppNotice::error(failed(e));
    }
}

Task<> DevicesV::_refreshConfig(QString mid) {
    const PageGuard self(this);
    WsHub* h = actionsHub();
    if (!h) co_return;
    try {
        co_await h->retryLocalConnection(mid);
        // The configuration is asked for after the retry has led to a verified local address;
        // without one the refresh ends with no success notice.
        if (!self || !h->verifiedLocalIpFor(mid)) co_return;
        co_await h->refreshConfigFor(mid);
        if (self) AppNotice::info(tr("Success"));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("DevicesV refresh: ") + QString::fromUtf8(e.what()));
        AppNotice::error(failed(e));
    }
}

Task<> DevicesV::_openDeviceDetails(QString mid) {
    // opening_ holds the modules being opened, so a second click during the wait does nothing. The
    // id is removed on success and on failure alike; otherwise the card could not be opened again.
    if (opening_.contains(mid)) co_return;
    const PageGuard self(this);
    opening_.insert(mid);
    bool found = true;
    try {
        found = co_await _openDevice(mid);
    } catch (...) {
        if (self) opening_.remove(mid);
        // Passed on to the caller once the mark is cleared; this method does not report the error
        // itself.
        throw;
    }
    if (!self) co_return;
    opening_.remove(mid);
    if (found) co_return;
    // When no module was found, the card opens its own details instead and a notice is shown.
    expanded_[mid] = true;
    scheduleRebuild();
    AppNotice::info(tr("This feature is temporarily unavailable"));
}

Task<bool> DevicesV::_openDevice(QString mid) {
    const PageGuard self(this);
    // A handler that has been set replaces the lookup below and counts as found.
    if (onOpenDevice_) {
        co_await onOpenDevice_(mid);
        co_return true;
    }
    const QList<ModuleVM> modules = co_await HomeModuleListService::calcModuleVms();
    // Answers true although nothing was opened, so the caller does not take a closed page for a
    // missing module.
    if (!self) co_return true;
    for (const ModuleVM& vm : modules) {
        // The view model's id is normalised first, so a different spelling of the same id still
        // matches.
        if (WsHub::_normalizeMid(vm.mid) == mid) {
            co_await Handlers::onModuleTap(vm);
            co_return true;
        }
    }
    co_return false;
}
