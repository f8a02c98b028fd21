#pragma once

// The state of a module's notification settings screen: the event types the module can notify and
// the channels it offers, the two settings sources (the account's cloud preferences with credit and
// members, and the module's direct SIM rules) with their loading states, the connectivity reactions,
// and the rule editor's configuration and save flow. The screen draws it; it holds no widgets.

#include "models/device_sharing.h"
#include "models/direct_notification.h"
#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/direct_notif_service.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One kind of event the module can notify, with the channels it allows and which of them are on.
class NotificationEventType {
public:
    NotificationEventType(QString icon, QString id, QString title, QStringList allowedChannels)
        : icon(std::move(icon)), id(std::move(id)), title(std::move(title)), allowedChannels(std::move(allowedChannels)) {}

    QString icon;
    QString id;
    QString title;
    QStringList allowedChannels;
    QMap<QString, bool> enabled;  // only true entries are written

    bool isChannelEnabled(const QString& channelId) const { return enabled.value(channelId, false); }
};

enum class NotificationChannelType { push, sms, call, directSms, directCall };

struct NotificationChannel {
    NotificationChannelType kind;
    QString id;
    QString title;
    QString description;
    QString icon;

    bool isDirect() const { return kind == NotificationChannelType::directSms || kind == NotificationChannelType::directCall; }
};

// One event type as the member page offers it: its paid methods ("sms", "call", in that order).
struct PaidAlertEvent {
    QString type;
    QString title;
    QString icon;
    QStringList methods;

    static QString key(const QString& type, const QString& method) { return type + QLatin1Char('|') + method; }
};

// What the rule editor hands to the save flow.
struct _RuleEditorResult {
    QMap<QString, bool> channels;
    QMap<QString, QStringList> recipients;
    QMap<QString, qint64> durations;  // "dcal": seconds, never negative
};

// The rule editor's configuration, computed from the screen's state when the sheet is built.
struct _DirectRuleEditorSheet {
    NotificationEventType eventType;
    QList<NotificationChannel> channels;
    QSet<QString> editableChannelIds;
    QMap<QString, QString> unavailableTexts;
    QList<SimUserM> simUsers;
    QMap<QString, QStringList> initialRecipients;
    QMap<QString, qint64> initialDurations;
};

class NotificationSettingsV2State : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCloudLimit{5000};
    static constexpr qint64 kDirectNotificationBit = 0x10000;
    static const QStringList kCloudChannelIds;
    static const QStringList kDirectChannelIds;

    // Without a transport the app's road (the command router and the module's local HTTP) is used.
    explicit NotificationSettingsV2State(ModuleVM module, std::shared_ptr<DirectNotifTransport> transport = nullptr,
                                         QObject* parent = nullptr);
    ~NotificationSettingsV2State() override;

    // Builds the event types, starts observing the cloud link and the module's local link, and loads
    // both sources.
    void start();
    // The screen has gone: late replies are dropped and nothing changes any more.
    void close();
    bool shown() const { return shown_; }

    const ModuleVM& module() const { return module_; }
    bool busy() const { return busy_; }
    NotificationSourceState cloudState() const { return cloudState_; }
    NotificationSourceState directState() const { return directState_; }
    const std::optional<Json>& cloudList() const { return cloudList_; }
    const std::optional<DeviceCreditM>& credit() const { return credit_; }
    const std::optional<QList<DeviceMemberM>>& members() const { return members_; }
    const std::optional<QMap<QString, QMap<QString, QSet<QString>>>>& memberAlerts() const { return memberAlerts_; }
    const std::optional<DirectNotifSnapshotM>& directSnapshot() const { return directSnapshot_; }
    const std::optional<DirectNotifProtocol>& directProtocol() const { return directProtocol_; }
    const std::optional<LConfigM>& legacyConfig() const { return legacyConfig_; }
    const QList<NotificationEventType>& eventTypes() const { return eventTypes_; }

    // ---- event types and channels ----
    void _initEventTypes();
    // The event types' titles in the language in force (a change of language keeps everything else).
    void retranslate();
    // The title of the event type `id` in the language in force.
    static QString eventTitle(const QString& id);
    QList<NotificationChannel> _deriveChannels() const;
    QSet<QString> _cloudMethodIdsByType(const QString& typeId) const;
    // Insertion order kept: the texts of a "methods" value.
    static QStringList _extractMethodIds(const Json& value);
    void _syncEventTypesFromSources();
    // The event types that allow a channel among the rows.
    QList<NotificationEventType> visibleEventTypes() const;

    // ---- cloud side ----
    Task<> _loadData();
    Task<> _loadCloudAndCredit();
    Task<> _loadCloudNotificationPreferences();
    Task<> _loadCredit();
    Task<> _loadMembers();
    static std::optional<QMap<QString, QMap<QString, QSet<QString>>>> _parseMemberAlerts(const Json& list);
    int _memberAlertCount(const DeviceMemberM& member, const QString& method, const QList<NotificationEventType>& visible) const;
    // The member page's events and the keys whose switches start on.
    QList<PaidAlertEvent> paidAlertEvents(const QList<NotificationEventType>& visible) const;
    QSet<QString> initialPaidKeys(const DeviceMemberM& member, const QList<PaidAlertEvent>& events) const;
    bool _hasInternet() const;
    bool _isSimConfigured() const { return module_.hasSimHardware(); }
    void _handleConnectivityChanged();

    // ---- direct side and the rule editor ----
    bool _isLocalConnected() const;
    std::optional<QString> _localIp() const;
    bool _canUseRemoteDirect() const;
    bool _hasUsableDirectRoute() const;
    bool _isChannelEditable(const QString& channelId) const;
    QString _unavailableChannelText(const QString& channelId) const;
    std::optional<DirectNotifRuleM> _getLocalRuleByType(const QString& typeId) const;
    QStringList _getLocalRecipients(const QString& typeId, const QString& method) const;
    qint64 _getLocalCallDuration(const QString& typeId) const;
    _DirectRuleEditorSheet editorConfig(const QString& typeId) const;
    Task<> _loadDirectPreferences();
    void _applyDirectResult(const DirectNotifResult& result);

    // ---- saving ----
    // Cloud channel ids whose on/off differs from the cloud list, in the map's order.
    QList<QPair<QString, bool>> cloudChanges(const QString& typeId, const _RuleEditorResult& result) const;
    DirectNotifPatchM _buildDirectPatch(const QString& typeId, const _RuleEditorResult& result) const;
    QString _encodeDirectEventStateFromRule(const QString& typeId) const;
    static QString _encodeDirectEventStateFromResult(const _RuleEditorResult& result);
    Task<> _updateNotification(QString typeId, QString method, bool value);
    Task<bool> _saveEventRuleChanges(QString typeId, _RuleEditorResult result);
    static Task<> _settleRecoveryReload(std::function<Task<>()> reload);
    // The duration field's text: a whole number with an optional sign, else 0.
    static qint64 _parseDuration(const QString& text);

    // Tests and the screen put the time the save flow waits on a cloud call here.
    std::chrono::milliseconds cloudLimit = kCloudLimit;

signals:
    void changed();

private:
    bool alive() const { return shown_; }
    void setBusy(bool busy);
    NotificationEventType* eventType(const QString& id);
    const NotificationEventType* eventType(const QString& id) const;
    static QString canonicalMethodsText(QList<Json> methods);

    ModuleVM module_;
    bool busy_ = false;
    std::optional<Json> cloudList_;
    std::optional<DeviceCreditM> credit_;
    std::optional<QMap<QString, QMap<QString, QSet<QString>>>> memberAlerts_;
    std::optional<QList<DeviceMemberM>> members_;
    int membersRequest_ = 0;
    std::optional<DirectNotifSnapshotM> directSnapshot_;
    std::optional<DirectNotifProtocol> directProtocol_;
    std::optional<LConfigM> legacyConfig_;
    std::optional<Json> legacyHeld_;  // the same, as the module gave it
    NotificationSourceState cloudState_ = NotificationSourceState::loading;
    NotificationSourceState directState_ = NotificationSourceState::loading;
    std::shared_ptr<DirectNotifService> directNotifService_;  // shared with the loads in flight
    QList<QMetaObject::Connection> observers_;
    bool lastInternet_ = false;
    bool lastLocal_ = false;
    int cloudRequest_ = 0;
    int directRequest_ = 0;
    QList<NotificationEventType> eventTypes_;
    bool shown_ = true;
};
