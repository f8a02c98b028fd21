/*
 * Shows one member's paid alerts as a page of switches, one per event and method, and saves a
 * switch as soon as it is clicked. enabled_ holds the keys that are on and saving_ those with a
 * request under way; refreshSwitches() draws both onto the switches. _set() changes enabled_
 * first, then sends the request and takes the change back if it fails. argsExtra() turns the
 * page's input into JSON for the route, and fromArgs() builds the page from it again.
 */
#include "views/notification_settings/member_paid_alerts_v.h"
#include "services/cloud_http_client.h"
#include "platform/page_guard.h"

#include "utils/bidi_isolate.h"
#include "views/notification_settings/alert_rule_card.h"

#include "platform/with_timeout.h"
#include "services/rpc_remote_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/adaptive.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/w_toggle.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <typeinfo>

MemberPaidAlertsV::MemberPaidAlertsV(QString mid, DeviceMemberM member, QList<PaidAlertEvent> events, QSet<QString> initialKeys,
                                     QWidget* parent)
    : QWidget(parent), mid_(std::move(mid)), member_(std::move(member)), events_(std::move(events)),
      enabled_(std::move(initialKeys)), scaffold_(new CScaffold(this)) {
    setObjectName(kName);
    const ColorScheme& scheme = AppTheme::current();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);
    // A name of only spaces counts as none: the title is then the phone, and the separate phone
    // row below is left out.
    const bool named = member_.name && !member_.name->trimmed().isEmpty();
    auto* bar = new CAppBar2(named ? *member_.name : ltrIsolate(member_.phone));
    scaffold_->setAppBar(bar);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(10);
    if (named) {
        QLabel* phone = plainLabel(member_.phone, 13, QFont::Normal, ColorRole::onSurfaceVariant, false, content);
        phone->setObjectName(QStringLiteral("member-phone"));
        phone->setText(ltrIsolate(member_.phone));  // left to right in every language
        alignToReadingStart(phone, layoutDirection());
        column->addWidget(phone);
    }
    QLabel* note = plainLabel(tr("Alerts you turn on here are paid from this device's balance. The member is notified when you turn one on."),
                              14, QFont::Normal, ColorRole::onSurfaceVariant, true, content);
    note->setObjectName(QStringLiteral("member-note"));
    column->addWidget(note);
    for (const PaidAlertEvent& event : events_) {
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        auto* icon = new QLabel(content);
        icon->setPixmap(AppIcons::pixmap(event.icon, scheme[ColorRole::primary], 20, devicePixelRatioF()));
        header->addWidget(icon);
        header->addWidget(plainLabel(event.title, 15, QFont::DemiBold, std::nullopt, true, content), 1);
        column->addSpacing(6);
        column->addLayout(header);
        for (const QString& method : event.methods) {
            // This key joins the switch to its entries in enabled_, saving_ and switches_, so all
            // of them have to be formed by PaidAlertEvent::key().
            const QString key = PaidAlertEvent::key(event.type, method);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(28, 0, 0, 0);
            // Any method other than "call" is labelled as SMS.
            row->addWidget(plainLabel(method == QStringLiteral("call") ? tr("Cloud Call") : tr("Cloud SMS"), 14, QFont::Normal,
                                      std::nullopt, true, content),
                           1);
            auto* toggle = new WSwitch(content);
            toggle->setObjectName(QStringLiteral("member-switch-") + key);
            toggle->setCheckable(true);
            toggle->setFocusPolicy(Qt::StrongFocus);
            // Wired to clicked, which setChecked() does not emit, so refreshSwitches() can move a
            // switch without starting a save.
            connect(toggle, &QAbstractButton::clicked, this,
                    [this, event, method](bool checked) { detach(_set(event, method, checked), "MemberPaidAlertsV save"); });
            row->addWidget(toggle);
            switches_.insert(key, toggle);
            column->addLayout(row);
        }
    }
    column->addStretch(1);
    scaffold_->setBody(adaptivePageScroll(content, 680, 760, 840));
    // The switches were made unchecked; this first call gives them their state from the initial
    // keys.
    refreshSwitches();
}

// A switch is locked only while its own key is being saved; the others stay usable.
void MemberPaidAlertsV::refreshSwitches() {
    for (auto it = switches_.begin(); it != switches_.end(); ++it) {
        it.value()->setChecked(enabled_.contains(it.key()));
        it.value()->setEnabled(!saving_.contains(it.key()));
    }
}

// The arguments are taken by value because the coroutine goes on after the click handler has
// returned. Saves of different keys may overlap, but a key whose save is still running is refused,
// so it has at most one request on its way.
Task<> MemberPaidAlertsV::_set(PaidAlertEvent event, QString method, bool value) {
    const PageGuard self(this);
    const QString key = PaidAlertEvent::key(event.type, method);
    if (saving_.contains(key)) co_return;
    const QString failure = tr("Error saving changes");
    saving_.insert(key);
    if (value) enabled_.insert(key);
    else enabled_.remove(key);
    refreshSwitches();
    // Copies held by the coroutine, so the request does not depend on the page, which may be
    // closed before the answer comes.
    const QString mid = mid_;
    const QString uid = member_.id;
    try {
        // The request and the time limit share this token, so that running past kSaveLimit can
        // cancel the request and not just end the wait.
        auto abort = std::make_shared<CancelToken>();
        co_await withTimeout(RPC_Remote_Service::I().v1_notif_set(mid, event.type, method, Json(value), uid, abort), kSaveLimit,
                             QStringLiteral("notif.set"), cancelling(abort));
    } catch (const std::exception& e) {
        LogA::d(QStringLiteral("member alert not saved: ") + QString::fromUtf8(typeid(e).name()));
        // Takes back just this key instead of restoring an earlier copy of enabled_, so another
        // switch changed during the wait keeps its state: if the call alert failed to turn on, its
        // key goes out again while an SMS key added meanwhile stays. The toast comes even when the
        // page has gone.
        if (self) {
            if (value) self->enabled_.remove(key);
            else self->enabled_.insert(key);
        }
        Utils::toast(failure);
    }
    if (!self) co_return;
    // Reached after success and failure alike. The key is freed first, so that refreshSwitches()
    // unlocks the switch and shows its final state.
    self->saving_.remove(key);
    self->refreshSwitches();
}

// The keys of the screen's route arguments, written by argsExtra and read by fromArgs.
namespace detail_member_paid_alerts_args {
constexpr const char* kMember = "member";
constexpr const char* kEvents = "events";
constexpr const char* kKeys = "keys";
constexpr const char* kType = "type";
constexpr const char* kTitle = "title";
constexpr const char* kIcon = "icon";
constexpr const char* kMethods = "methods";
}  // namespace detail_member_paid_alerts_args

Json MemberPaidAlertsV::argsExtra(const DeviceMemberM& member, const QList<PaidAlertEvent>& events, const QSet<QString>& keys) {
    using namespace detail_member_paid_alerts_args;
    Json extra = Json::object();
    // The member in the form DeviceMemberM::tryParse reads.
    Json m = Json::object();
    m["id"] = member.id.toStdString();
    m["phone"] = member.phone.toStdString();
    // Left out when there is none, so that no name and an empty name stay different in the JSON.
    if (member.name) m["name"] = member.name->toStdString();
    m["role"] = member.role.toStdString();
    extra[kMember] = std::move(m);
    Json list = Json::array();
    for (const PaidAlertEvent& event : events) {
        Json methods = Json::array();
        for (const QString& method : event.methods) methods.push_back(method.toStdString());
        Json entry = Json::object();
        entry[kType] = event.type.toStdString();
        entry[kTitle] = event.title.toStdString();
        entry[kIcon] = event.icon.toStdString();
        entry[kMethods] = std::move(methods);
        list.push_back(std::move(entry));
    }
    extra[kEvents] = std::move(list);
    Json on = Json::array();
    // A QSet has no fixed order; sorting makes equal sets give equal JSON.
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    for (const QString& key : sorted) on.push_back(key.toStdString());
    extra[kKeys] = std::move(on);
    return extra;
}

// Only the member is required: without one that tryParse() accepts there is no page, and the
// caller gets nullptr. Other missing or mistyped parts become empty texts or lists. The new page
// has no parent, so the caller has to take it over.
QWidget* MemberPaidAlertsV::fromArgs(const QString& mid, const Json& extra) {
    using namespace detail_member_paid_alerts_args;
    const auto text = [](const Json& map, const char* key) {
        // value() throws on anything but an object, so the type is asked first. A missing key
        // gives null, and so an empty text.
        const Json value = map.is_object() ? map.value(key, Json()) : Json();
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    };
    const auto list = [&extra](const char* key) {
        const Json value = extra.is_object() ? extra.value(key, Json()) : Json();
        return value.is_array() ? value : Json::array();
    };
    const Json member = extra.is_object() ? extra.value(kMember, Json()) : Json();
    const std::optional<DeviceMemberM> parsed = DeviceMemberM::tryParse(member);
    if (!parsed) return nullptr;
    QList<PaidAlertEvent> events;
    for (const Json& event : list(kEvents)) {
        PaidAlertEvent e{text(event, kType), text(event, kTitle), text(event, kIcon), {}};
        const Json methods = event.is_object() ? event.value(kMethods, Json()) : Json();
        // Methods that are not strings are passed over, and the rest of the list is kept.
        if (methods.is_array())
            for (const Json& method : methods)
                if (method.is_string()) e.methods.append(QString::fromStdString(method.get<std::string>()));
        events.append(e);
    }
    QSet<QString> keys;
    for (const Json& key : list(kKeys))
        if (key.is_string()) keys.insert(QString::fromStdString(key.get<std::string>()));
    return new MemberPaidAlertsV(mid, *parsed, events, keys);
}
