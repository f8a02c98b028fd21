#pragma once

// The older notification settings of a module with a security system: for the siren and for a
// status change, whether the cloud alerts the signed-in user by push, SMS or call. Read from the
// module's cloud record ("module.get"), written back with "module.notif_user_set": other users'
// entries first and unchanged, then one entry per switch of this user that is on.

#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class AppForm;
class CScaffold;
class CEButton;
class QVBoxLayout;
class WToggle;

class NotificationSettingsV : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSaveLimit{5000};

    // One switch: whose, for which event type, by which method.
    struct Switch {
        QString uid;
        QString type;
        QString method;
        QPointer<WToggle> toggle;
    };
    // The event types offered: the wire type and its title.
    struct NType {
        QString ntype;
        QString name;
    };

    explicit NotificationSettingsV(ModuleVM module, QWidget* parent = nullptr);

    bool loading() const { return loading_; }
    bool loaded() const { return loaded_; }
    const QList<Switch>& switches() const { return switches_; }
    CEButton* saveButton() const { return save_; }
    CScaffold* scaffold() const { return scaffold_; }
    const QString& uid() const { return uid_; }

    // The record's "notif": absent gives an empty list; anything but a list of objects gives none.
    static std::optional<QList<Json>> _readNotifs(const Json& record);
    // The write: every entry of another user than `uid`, unchanged and in order; then the entries of
    // `uid` that no switch names, as held; then for each switch that is on, in the screen's order, its
    // entry as held, or {"uid", "type", "ntype"} when it had none.
    static Json _buildValues(const QList<Json>& notifs, const QString& uid, const QList<std::pair<Switch, bool>>& switches);

    Task<> _get_module();
    Task<> _onDone();

private:
    QList<NType> ntypes() const;
    void buildSections();
    void setLoading(bool loading);

    ModuleVM module_;
    QString uid_;
    bool loading_ = true;
    bool loaded_ = false;
    QList<Json> notifs_;
    QList<Switch> switches_;
    CScaffold* scaffold_;
    QVBoxLayout* rows_;
    AppForm* form_ = nullptr;
    CEButton* save_ = nullptr;
};
