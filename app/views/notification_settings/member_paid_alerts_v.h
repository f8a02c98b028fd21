#pragma once

// One member's paid cloud alerts (cloud SMS and cloud call) of a module, event type by event type.
// Each switch is saved at once with "notif.set" for that member; a failed save puts it back.

#include "models/device_sharing.h"
#include "platform/task.h"
#include "services/notification_settings_state.h"

#include <QMap>
#include <QSet>
#include <QWidget>

#include <chrono>

class CScaffold;
class WSwitch;

class MemberPaidAlertsV : public QWidget {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("MemberPaidAlertsV");
    static constexpr std::chrono::milliseconds kSaveLimit{5000};

    MemberPaidAlertsV(QString mid, DeviceMemberM member, QList<PaidAlertEvent> events, QSet<QString> initialKeys,
                      QWidget* parent = nullptr);

    // The route's arguments: the module, and the member, the events and the keys in `extra`.
    static Json argsExtra(const DeviceMemberM& member, const QList<PaidAlertEvent>& events, const QSet<QString>& keys);
    static QWidget* fromArgs(const QString& mid, const Json& extra);

    WSwitch* switchFor(const QString& key) const { return switches_.value(key); }
    const QSet<QString>& enabledKeys() const { return enabled_; }
    const QSet<QString>& savingKeys() const { return saving_; }
    CScaffold* scaffold() const { return scaffold_; }

    Task<> _set(PaidAlertEvent event, QString method, bool value);

private:
    void refreshSwitches();

    QString mid_;
    DeviceMemberM member_;
    QList<PaidAlertEvent> events_;
    QSet<QString> enabled_;
    QSet<QString> saving_;
    QMap<QString, WSwitch*> switches_;
    CScaffold* scaffold_;
};
