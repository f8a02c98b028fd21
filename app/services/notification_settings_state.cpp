/*
 * Keeps the notification settings of one module, drawn from two independent sources: the cloud
 * list and the rules for the device's own SIM. start builds the event types and launches both
 * loads; each stores its answer and a source state, and _syncEventTypesFromSources then derives
 * the switches from both. Connectivity events from WsHub mark a source as out of reach or load it
 * again. The cloud, direct and member loads each take a number from a counter and drop their
 * answer if the counter has moved on. close moves all three, so late answers change nothing.
 */
#include "services/notification_settings_state.h"

#include "services/cloud_http_client.h"
#include "models/phone_digits.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "services/demo_mode_service.h"
#include "services/rpc_remote_service.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

// The two lists divide the channels by source: ids here are saved through the cloud, those in the
// next list through the device. The same ids appear in the data of both sources, so they must not
// be translated or renamed.
const QStringList NotificationSettingsV2State::kCloudChannelIds{QStringLiteral("push"), QStringLiteral("sms"),
                                                                QStringLiteral("call")};
const QStringList NotificationSettingsV2State::kDirectChannelIds{QStringLiteral("dsms"), QStringLiteral("dcal")};

NotificationSettingsV2State::NotificationSettingsV2State(ModuleVM module, std::shared_ptr<DirectNotifTransport> transport,
                                                         QObject* parent)
    : QObject(parent), module_(std::move(module)) {
    // Without a transport from the caller, the app's own is used.
    if (!transport) transport = std::make_shared<AppDirectNotifTransport>();
    directNotifService_ = std::make_shared<DirectNotifService>(std::move(transport));
}

NotificationSettingsV2State::~NotificationSettingsV2State() { close(); }

void NotificationSettingsV2State::start() {
    _initEventTypes();
    // The flags are recorded before the observers are connected, because
    // _handleConnectivityChanged compares with them; otherwise its first run could take an old
    // connection for a new one and load everything twice.
    lastInternet_ = _hasInternet();
    lastLocal_ = _isLocalConnected();
    if (auto* hub = Registry::tryFind<WsHub>()) {
        hub->localConnectivityRevisionFor(module_.mid);
        observers_.append(connect(hub, &WsHub::statusChanged, this, [this] { _handleConnectivityChanged(); }));
        observers_.append(connect(hub, &WsHub::moduleConnectivityRevisionChanged, this, [this](const QString& mid, qint64) {
            // Module ids are matched without regard to case or outer spaces, and events of other
            // modules are ignored.
            if (mid.trimmed().compare(module_.mid.trimmed(), Qt::CaseInsensitive) == 0) _handleConnectivityChanged();
        }));
        // A change of the local clients may come before the revision; the reaction compares with the
        // last flags, so hearing both is harmless.
        observers_.append(connect(hub, &WsHub::localClientsChanged, this, [this] { _handleConnectivityChanged(); }));
    }
    detach(_loadData(), "NotificationSettingsV2 load");
}

// A second call does nothing, so the destructor may follow an explicit close. Moving the counters
// makes running loads stale, and cutting the connections keeps later events from starting new
// ones.
void NotificationSettingsV2State::close() {
    if (!shown_) return;
    shown_ = false;
    ++cloudRequest_;
    ++directRequest_;
    ++membersRequest_;
    for (const QMetaObject::Connection& observer : observers_) disconnect(observer);
    observers_.clear();
}

// Signals only a real change; once closed, the flag stays as it was.
void NotificationSettingsV2State::setBusy(bool busy) {
    if (!alive() || busy_ == busy) return;
    busy_ = busy;
    emit changed();
}

// Null for an unknown id. The pointer leads into eventTypes_ itself, so it must not be kept across
// _initEventTypes or another change of that list.
NotificationEventType* NotificationSettingsV2State::eventType(const QString& id) {
    for (NotificationEventType& type : eventTypes_)
        if (type.id == id) return &type;
    return nullptr;
}

const NotificationEventType* NotificationSettingsV2State::eventType(const QString& id) const {
    for (const NotificationEventType& type : eventTypes_)
        if (type.id == id) return &type;
    return nullptr;
}

// ---- event types and channels ------------------------------------------------------------------------

QString NotificationSettingsV2State::eventTitle(const QString& id) {
    if (id == QLatin1String("SS_TRG")) return tr("Alarm Triggered");
    if (id == QLatin1String("SS_ARM")) return tr("Alarm Armed");
    if (id == QLatin1String("SS_DSM")) return tr("Alarm Disarmed");
    if (id == QLatin1String("SCH_RUN")) return tr("Schedule ran");
    if (id == QLatin1String("SCH_RCV")) return tr("Schedule Recovered");
    if (id == QLatin1String("IFT_RUN")) return tr("If-Then rule ran");
    // An id without a title of its own is shown as it is.
    return id;
}

// Builds the rows from what the module can do, each with the channels that may be offered for it:
// SS_TRG allows a cloud call, while SS_ARM and SS_DSM do not. A module with none of the three
// abilities gets no rows. The old rows are discarded with their switches, so
// _syncEventTypesFromSources has to run afterwards to fill those in.
void NotificationSettingsV2State::_initEventTypes() {
    eventTypes_.clear();
    const QString push = QStringLiteral("push"), sms = QStringLiteral("sms"), call = QStringLiteral("call"),
                  dsms = QStringLiteral("dsms"), dcal = QStringLiteral("dcal");
    const auto add = [this](const QString& icon, const QString& id, QStringList channels) {
        eventTypes_.append({icon, id, eventTitle(id), std::move(channels)});
    };
    if (module_.hasSecuritySystemCapability()) {
        add(QStringLiteral("warning"), QStringLiteral("SS_TRG"), {push, sms, call, dsms, dcal});
        add(QStringLiteral("shield"), QStringLiteral("SS_ARM"), {push, sms, dsms, dcal});
        add(QStringLiteral("shield"), QStringLiteral("SS_DSM"), {push, sms, dsms, dcal});
    }
    if (module_.hasSchedCapability()) {
        add(QStringLiteral("schedule"), QStringLiteral("SCH_RUN"), {dsms, dcal});
        add(QStringLiteral("settings_backup_restore"), QStringLiteral("SCH_RCV"), {push, sms, call});
    }
    if (module_.config_flags.has(ConfigFlags::IFTT)) add(QStringLiteral("account_tree"), QStringLiteral("IFT_RUN"), {push, sms, call});
}

// Titles are stored in the rows when these are built, so a change of language must write them
// again. Switches and order stay, and no signal is sent from here.
void NotificationSettingsV2State::retranslate() {
    for (NotificationEventType& type : eventTypes_) type.title = eventTitle(type.id);
}

// The texts are translated at each call, so these rows need no retranslate. Without SIM hardware
// there is no dsms or dcal row, which hides those channels in the editor and in visibleEventTypes
// even where an event type allows them.
QList<NotificationChannel> NotificationSettingsV2State::_deriveChannels() const {
    QList<NotificationChannel> rows{
        {NotificationChannelType::push, QStringLiteral("push"), tr("Push Notification"), tr("Instant alerts to your phone"),
         QStringLiteral("notifications")},
        {NotificationChannelType::sms, QStringLiteral("sms"), tr("Cloud SMS"), tr("SMS via cloud server (uses credit)"),
         QStringLiteral("cloud")},
        {NotificationChannelType::call, QStringLiteral("call"), tr("Cloud Call"), tr("Voice call via cloud server (uses credit)"),
         QStringLiteral("cloud")},
    };
    if (module_.hasSimHardware()) {
        rows.append({NotificationChannelType::directSms, QStringLiteral("dsms"), tr("SMS") + QStringLiteral(" (SIM)"),
                     tr("Direct SMS via the device SIM."), QStringLiteral("sms")});
        rows.append({NotificationChannelType::directCall, QStringLiteral("dcal"), tr("Call") + QStringLiteral(" (SIM)"),
                     tr("Direct call via the device SIM."), QStringLiteral("call")});
    }
    return rows;
}

// A method may be a plain string or an object with a "method" string; other entries are skipped
// and repeats dropped. For example "push", an object whose method is "sms", the number 5 and
// "push" again give push and sms. Anything but an array gives an empty list.
QStringList NotificationSettingsV2State::_extractMethodIds(const Json& value) {
    QStringList ids;
    if (!value.is_array()) return ids;
    for (const Json& item : value) {
        QString id;
        if (item.is_string()) id = QString::fromStdString(item.get<std::string>());
        else if (item.is_object()) {
            const Json method = item.value("method", Json());
            if (method.is_string() && !method.get<std::string>().empty()) id = QString::fromStdString(method.get<std::string>());
            else continue;
        } else continue;
        if (!ids.contains(id)) ids.append(id);
    }
    return ids;
}

// The first entry of the type decides. An empty set can mean that no list was loaded or that
// nothing is switched on; only cloudState_ tells the two apart.
QSet<QString> NotificationSettingsV2State::_cloudMethodIdsByType(const QString& typeId) const {
    if (!cloudList_ || !cloudList_->is_array()) return {};
    for (const Json& item : *cloudList_) {
        // Json::value throws on anything but an object, so other entries are passed over first.
        // The type is then fetched as Json and tested, because reading it straight as a string
        // would throw on a number.
        if (!item.is_object()) continue;
        const Json type = item.value("type", Json());
        if (!type.is_string() || QString::fromStdString(type.get<std::string>()) != typeId) continue;
        const QStringList ids = _extractMethodIds(item.value("methods", Json()));
        return QSet<QString>(ids.begin(), ids.end());
    }
    return {};
}

// Has to run after either source changes. The switches are cleared first, so a channel that has
// gone from its source goes off, and a channel the event type does not allow is ignored even if a
// source lists it.
void NotificationSettingsV2State::_syncEventTypesFromSources() {
    for (NotificationEventType& type : eventTypes_) {
        type.enabled.clear();
        for (const QString& id : _cloudMethodIdsByType(type.id))
            if (type.allowedChannels.contains(id)) type.enabled.insert(id, true);
        const std::optional<DirectNotifRuleM> rule = directSnapshot_ ? directSnapshot_->ruleFor(type.id) : std::nullopt;
        for (const QString& channel : kDirectChannelIds) {
            if (!type.allowedChannels.contains(channel) || !rule) continue;
            for (const DirectNotifMethodM& method : rule->ms) {
                if (method.m != channel) continue;
                // A direct method without recipients counts as off, which matches the comparison
                // made when saving. Only the first method with this name is looked at.
                if (!method.u.isEmpty()) type.enabled.insert(channel, true);
                break;
            }
        }
    }
}

// An event type stays if at least one of its channels has a row. SCH_RUN allows only dsms and
// dcal, so it disappears on a module without SIM hardware, while SS_TRG stays because of push.
QList<NotificationEventType> NotificationSettingsV2State::visibleEventTypes() const {
    QSet<QString> rowIds;
    for (const NotificationChannel& row : _deriveChannels()) rowIds.insert(row.id);
    QList<NotificationEventType> visible;
    for (const NotificationEventType& type : eventTypes_) {
        for (const QString& id : type.allowedChannels) {
            if (!rowIds.contains(id)) continue;
            visible.append(type);
            break;
        }
    }
    return visible;
}

// ---- cloud side --------------------------------------------------------------------------------------

bool NotificationSettingsV2State::_hasInternet() const {
    // A simulated demo device counts as online even without a cloud connection, and an absent hub
    // counts as offline.
    const auto* hub = Registry::tryFind<WsHub>();
    if (hub && hub->status() == WSReconnectStatus::connected) return true;
    const auto* demo = Registry::tryFind<DemoModeService>();
    return demo && demo->isSimulatedDevice(module_.mid);
}

Task<> NotificationSettingsV2State::_loadData() {
    Task<> cloud = _loadCloudAndCredit();  // both start at once
    Task<> direct = _loadDirectPreferences();
    co_await std::move(cloud);
    co_await std::move(direct);
}

Task<> NotificationSettingsV2State::_loadCloudAndCredit() {
    QPointer<NotificationSettingsV2State> self(this);
    Task<> preferences = _loadCloudNotificationPreferences();
    Task<> credit = _loadCredit();
    co_await std::move(preferences);
    co_await std::move(credit);
    // Members come last because _loadMembers decides by cloudState_, memberAlerts_ and credit_,
    // which the two loads above fill in.
    if (self) co_await self->_loadMembers();
}

// Takes cloudState_ through loading to loaded, loadedEmpty, unreachable or error. After a failure
// the previous list stays in cloudList_, so the last known switches remain while the state says
// they are not current.
Task<> NotificationSettingsV2State::_loadCloudNotificationPreferences() {
    QPointer<NotificationSettingsV2State> self(this);
    // The number is taken before the test for internet, so going offline also outdates a load that
    // is still running.
    const int request = ++cloudRequest_;
    if (!_hasInternet()) {
        if (alive()) {
            cloudState_ = NotificationSourceState::unreachable;
            emit changed();
        }
        co_return;
    }
    if (alive()) {
        cloudState_ = NotificationSourceState::loading;
        emit changed();
    }
    // The catch blocks only note the failure; it is applied after the test below, so an outdated
    // load cannot report its error over a newer state. A timeout counts as unreachable, while a
    // refused call or a malformed answer counts as an error.
    std::optional<NotificationSourceState> failed;
    try {
        auto abort = std::make_shared<CancelToken>();
        const Json reply = co_await withTimeout(RPC_Remote_Service::I().v1_notif_getall(module_.mid, abort), kCloudLimit,
                                                QStringLiteral("notif.getall"), cancelling(abort));
        const Json params = reply.is_object() ? reply.value("params", Json()) : Json();
        if (!params.is_array()) throw FormatError("Cloud notification response must contain an array");
        // The answer is dropped if the object is gone, closed, or if the counter has moved since.
        // self comes first because the other two tests read members.
        if (!self || !alive() || request != cloudRequest_) co_return;
        cloudList_ = params;
        memberAlerts_ = _parseMemberAlerts(params);
        cloudState_ = params.empty() ? NotificationSourceState::loadedEmpty : NotificationSourceState::loaded;
        _syncEventTypesFromSources();
        emit changed();
        co_return;
    } catch (const TimeoutError&) {
        failed = NotificationSourceState::unreachable;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("Cloud notification preferences not loaded"), QString::fromUtf8(e.what()));
        failed = NotificationSourceState::error;
    }
    if (!self || !alive() || request != cloudRequest_) co_return;
    cloudState_ = *failed;
    emit changed();
}

// Credit is optional: a failure is logged at debug level and the previous value stays. There is no
// request number here, so the answer that arrives last is kept.
Task<> NotificationSettingsV2State::_loadCredit() {
    QPointer<NotificationSettingsV2State> self(this);
    if (!_hasInternet()) co_return;
    try {
        auto abort = std::make_shared<CancelToken>();
        const std::optional<Json> params =
            co_await withTimeout(RPC_Remote_Service::I().credit_get(module_.mid, abort), kCloudLimit, QStringLiteral("credit.get"),
                                 cancelling(abort));
        const std::optional<DeviceCreditM> credit = params ? DeviceCreditM::tryParse(*params) : std::nullopt;
        if (credit && self && self->alive()) {
            credit_ = credit;
            emit changed();
        }
    } catch (const std::exception& e) {
        LogA::d(QStringLiteral("Credit not loaded: ") + QString::fromUtf8(e.what()));
    }
}

// Runs only when the cloud side is loaded and either reports alerts per member or matches the
// special case below. Otherwise members_ is reset. A reset members_ means that nothing is known,
// while an empty list means that nobody is left after filtering.
Task<> NotificationSettingsV2State::_loadMembers() {
    QPointer<NotificationSettingsV2State> self(this);
    const int request = ++membersRequest_;
    const bool cloudLoaded = !NotificationSourceStateX::isUnavailable(cloudState_);
    // An empty list cannot carry a users map, so memberAlerts_ has no value then; a credit with a
    // history lets the member load go ahead in that case.
    const bool emptyListWithHistory = cloudList_ && cloudList_->is_array() && cloudList_->empty() && credit_ &&
                                      credit_->history.has_value();
    if (!_hasInternet() || !cloudLoaded || !(memberAlerts_.has_value() || emptyListWithHistory)) {
        if (alive() && members_) {
            members_.reset();
            emit changed();
        }
        co_return;
    }
    bool failed = false;
    try {
        auto abort = std::make_shared<CancelToken>();
        const Json list = co_await withTimeout(RPC_Remote_Service::I().v1_module_members(module_.mid, abort), kCloudLimit,
                                               QStringLiteral("module.get_users"), cancelling(abort));
        const QList<DeviceMemberM> all = DeviceMemberM::parseList(list);
        if (!self || !alive() || request != membersRequest_) co_return;
        QList<DeviceMemberM> kept;
        // The owner and members still pending are left out.
        for (const DeviceMemberM& member : all)
            if (!member.pending && !member.isOwner()) kept.append(member);
        members_ = kept;
        emit changed();
    } catch (const std::exception& e) {
        LogA::d(QStringLiteral("Members not loaded: ") + QString::fromUtf8(e.what()));
        failed = true;
    }
    // Old members are cleared on failure, unlike the credit, but only if no later load has taken
    // over.
    if (failed && self && alive() && request == membersRequest_) {
        members_.reset();
        emit changed();
    }
}

// Maps event type to method to member ids. The result has no value unless some entry has a type
// and a users object, and even an empty users object is enough; _loadMembers relies on that
// difference. Numeric ids become text to match member.id: for SS_TRG with sms listing 7 and "8",
// the set under sms holds "7" and "8".
std::optional<QMap<QString, QMap<QString, QSet<QString>>>> NotificationSettingsV2State::_parseMemberAlerts(const Json& list) {
    if (!list.is_array()) return std::nullopt;
    std::optional<QMap<QString, QMap<QString, QSet<QString>>>> alerts;
    for (const Json& item : list) {
        if (!item.is_object()) continue;
        const Json users = item.value("users", Json());
        const Json type = item.value("type", Json());
        if (!users.is_object() || !type.is_string()) continue;
        QMap<QString, QSet<QString>> byMethod;
        for (auto it = users.begin(); it != users.end(); ++it) {
            if (!it.value().is_array()) continue;
            QSet<QString> ids;
            for (const Json& id : it.value())
                ids.insert(id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString::fromUtf8(printJson(id)));
            byMethod.insert(QString::fromStdString(it.key()), ids);
        }
        if (!alerts) alerts.emplace();
        alerts->insert(QString::fromStdString(type.get<std::string>()), byMethod);
    }
    return alerts;
}

// Counts event types: a member who gets sms for SS_TRG and SS_ARM counts 2 for sms. An absent type
// or method reads as an empty set, so neither needs a test of its own.
int NotificationSettingsV2State::_memberAlertCount(const DeviceMemberM& member, const QString& method,
                                                   const QList<NotificationEventType>& visible) const {
    if (!memberAlerts_) return 0;
    int count = 0;
    for (const NotificationEventType& type : visible)
        if (type.allowedChannels.contains(method) && memberAlerts_->value(type.id).value(method).contains(member.id)) ++count;
    return count;
}

// Covers the two channels that use credit. An event type with neither is left out; SS_ARM comes
// with sms alone, SS_TRG with sms and call.
QList<PaidAlertEvent> NotificationSettingsV2State::paidAlertEvents(const QList<NotificationEventType>& visible) const {
    QList<PaidAlertEvent> events;
    for (const NotificationEventType& type : visible) {
        QStringList methods;
        for (const QString& method : {QStringLiteral("sms"), QStringLiteral("call")})
            if (type.allowedChannels.contains(method)) methods.append(method);
        if (!methods.isEmpty()) events.append({type.id, type.title, type.icon, methods});
    }
    return events;
}

// Looks up only the pairs that the given events offer, so an alert of an event not among them
// yields no key. Without alert data the set is empty.
QSet<QString> NotificationSettingsV2State::initialPaidKeys(const DeviceMemberM& member, const QList<PaidAlertEvent>& events) const {
    QSet<QString> keys;
    if (!memberAlerts_) return keys;
    for (const PaidAlertEvent& event : events)
        for (const QString& method : event.methods)
            if (memberAlerts_->value(event.type).value(method).contains(member.id)) keys.insert(PaidAlertEvent::key(event.type, method));
    return keys;
}

// Reacts to changes, not to states: the new flags are compared with the last ones and stored at
// once, so a repeated signal finds no difference and starts nothing.
void NotificationSettingsV2State::_handleConnectivityChanged() {
    if (!alive()) return;
    const bool online = _hasInternet();
    const bool local = _isLocalConnected();
    const bool internetBack = online && !lastInternet_;
    const bool localUp = local && !lastLocal_;
    const bool internetGone = !online && lastInternet_;
    const bool localDown = !local && lastLocal_;
    lastInternet_ = online;
    lastLocal_ = local;
    if (internetGone || localDown) {
        if (internetGone) {
            // Outdates a running cloud load, whose answer would otherwise replace the unreachable
            // state.
            ++cloudRequest_;
            cloudState_ = NotificationSourceState::unreachable;
        }
        // Losing one link matters to the direct side only when no route is left: if the local link
        // drops while the cloud can still reach the device, the state stays as it is.
        if (!_hasUsableDirectRoute()) {
            ++directRequest_;
            // The unsupported text asks for a local connection, so it is used where the rules can
            // be reached only there: with the legacy protocol, or when the config flags are
            // present without the direct notification bit.
            const bool unsupported = directProtocol_ == DirectNotifProtocol::legacyLocal ||
                                     (module_.config_flags._word && !module_.config_flags.has(kDirectNotificationBit));
            directState_ = unsupported ? NotificationSourceState::unsupported : NotificationSourceState::unreachable;
        }
        emit changed();
    }
    if (internetBack) detach(_loadCloudAndCredit(), "NotificationSettingsV2 cloud back");
    // The direct rules may travel by either link, so both events reload them; when both links
    // return together, one load is enough.
    if (internetBack || localUp) detach(_loadDirectPreferences(), "NotificationSettingsV2 direct back");
}

// ---- direct side -------------------------------------------------------------------------------------

bool NotificationSettingsV2State::_isLocalConnected() const {
    const auto* hub = Registry::tryFind<WsHub>();
    return hub && hub->isLocalConnected(module_.mid);
}

std::optional<QString> NotificationSettingsV2State::_localIp() const {
    const auto* hub = Registry::tryFind<WsHub>();
    return hub ? hub->verifiedLocalIpFor(module_.mid) : std::nullopt;
}

bool NotificationSettingsV2State::_canUseRemoteDirect() const { return _hasInternet() && module_.isCloudAccessEnabled(); }

// The local route needs a connection and a verified address. The legacy protocol has no other
// route; with a different protocol, or none known yet, the cloud will do if the module allows
// cloud access.
bool NotificationSettingsV2State::_hasUsableDirectRoute() const {
    const bool local = _isLocalConnected() && _localIp().has_value();
    if (directProtocol_ == DirectNotifProtocol::legacyLocal) return local;
    return local || _canUseRemoteDirect();
}

// A loaded source is not enough, since its values stay after the link is lost; the route is
// checked as well. An id in neither list cannot be edited.
bool NotificationSettingsV2State::_isChannelEditable(const QString& channelId) const {
    if (kCloudChannelIds.contains(channelId)) return !NotificationSourceStateX::isUnavailable(cloudState_) && _hasInternet();
    if (kDirectChannelIds.contains(channelId))
        return !NotificationSourceStateX::isUnavailable(directState_) && _hasUsableDirectRoute();
    return false;
}

// An id that is not a cloud channel is judged by the direct state. The last text is reached when
// the settings are loaded and only the route is absent. The switch has no default, so the compiler
// can warn when a state is added.
QString NotificationSettingsV2State::_unavailableChannelText(const QString& channelId) const {
    switch (kCloudChannelIds.contains(channelId) ? cloudState_ : directState_) {
    case NotificationSourceState::loading: return tr("Loading settings…");
    case NotificationSourceState::unreachable: return tr("Unavailable. Check the connection and retry.");
    case NotificationSourceState::unsupported: return tr("Connect locally to manage this setting.");
    case NotificationSourceState::forbidden: return tr("Only the device owner can manage this setting.");
    case NotificationSourceState::error: return tr("Could not load this setting. Retry.");
    case NotificationSourceState::loaded:
    case NotificationSourceState::loadedEmpty: break;
    }
    return tr("No route is currently available.");
}

std::optional<DirectNotifRuleM> NotificationSettingsV2State::_getLocalRuleByType(const QString& typeId) const {
    return directSnapshot_ ? directSnapshot_->ruleFor(typeId) : std::nullopt;
}

// An absent rule, an absent method and a method without recipients all give an empty list.
QStringList NotificationSettingsV2State::_getLocalRecipients(const QString& typeId, const QString& method) const {
    const std::optional<DirectNotifRuleM> rule = _getLocalRuleByType(typeId);
    if (!rule) return {};
    for (const DirectNotifMethodM& m : rule->ms)
        if (m.m == method) return m.u;
    return {};
}

// 0 stands for no rule, no dcal method and no stored duration alike. methodMap leaves 0 out, so
// saving an untouched duration does not count as a change.
qint64 NotificationSettingsV2State::_getLocalCallDuration(const QString& typeId) const {
    const std::optional<DirectNotifRuleM> rule = _getLocalRuleByType(typeId);
    if (!rule) return 0;
    for (const DirectNotifMethodM& m : rule->ms)
        if (m.m == QStringLiteral("dcal")) return m.du.value_or(0);
    return 0;
}

// Gathers what the editor starts from. An unknown type id gives an event type without channels, so
// the sheet has no rows instead of failing. Each row's channel is either in the editable set or
// has a text that says why it is not.
_DirectRuleEditorSheet NotificationSettingsV2State::editorConfig(const QString& typeId) const {
    const NotificationEventType* type = eventType(typeId);
    _DirectRuleEditorSheet sheet{type ? *type : NotificationEventType({}, typeId, typeId, {}), {}, {}, {}, {}, {}, {}};
    for (const NotificationChannel& channel : _deriveChannels()) {
        if (!sheet.eventType.allowedChannels.contains(channel.id)) continue;
        sheet.channels.append(channel);
        if (_isChannelEditable(channel.id)) sheet.editableChannelIds.insert(channel.id);
        else sheet.unavailableTexts.insert(channel.id, _unavailableChannelText(channel.id));
    }
    if (directSnapshot_) sheet.simUsers = directSnapshot_->susers();
    for (const QString& channel : kDirectChannelIds) sheet.initialRecipients.insert(channel, _getLocalRecipients(typeId, channel));
    sheet.initialDurations.insert(QStringLiteral("dcal"), _getLocalCallDuration(typeId));
    return sheet;
}

// The state is taken from each result, but the snapshot, protocol and legacy data only from a
// usable one, and together, because they describe the same load. After a failure the last known
// rules stay for display, while directState_ keeps them from being edited.
void NotificationSettingsV2State::_applyDirectResult(const DirectNotifResult& result) {
    directState_ = result.state;
    if (!NotificationSourceStateX::isUnavailable(result.state) && result.snapshot) {
        directSnapshot_ = result.snapshot;
        directProtocol_ = result.protocol;
        legacyConfig_ = result.legacyConfig;
        legacyHeld_ = result.legacyHeld;
    }
}

Task<> NotificationSettingsV2State::_loadDirectPreferences() {
    QPointer<NotificationSettingsV2State> self(this);
    // Without SIM hardware there is nothing to ask the device, so the source counts as loaded and
    // empty without a call.
    if (!module_.hasSimHardware()) {
        if (alive()) {
            directState_ = NotificationSourceState::loadedEmpty;
            emit changed();
        }
        co_return;
    }
    const int request = ++directRequest_;
    if (alive()) {
        directState_ = NotificationSourceState::loading;
        emit changed();
    }
    std::optional<DirectNotifResult> result;
    try {
        const std::shared_ptr<DirectNotifService> service = directNotifService_;
        result = co_await service->load(module_, _isLocalConnected(), _localIp(), _hasInternet());
    } catch (const std::exception& e) {
        // The verified route vanished between the test and the call, or an internal fault.
        LogA::w(QStringLiteral("Direct notification settings not loaded"), QString::fromUtf8(e.what()));
        // An exception becomes an ordinary result, so the test for an outdated load and the update
        // below serve both outcomes.
        result = DirectNotifResult::of(NotificationSourceState::unreachable);
    }
    // A later load or the loss of the last route has moved the counter, and this answer must not
    // replace that newer state.
    if (!self || !alive() || request != directRequest_) co_return;
    _applyDirectResult(*result);
    _syncEventTypesFromSources();
    emit changed();
}
