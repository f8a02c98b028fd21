#pragma once

// The settings hub of one module: an identity card with the module's reachability, a banner that
// says why settings are locked, and the cards General, Connectivity, Security, Automation and Device
// with one row per setting the module offers. A row opens its screen by name with the module, or
// runs one of the hub's own actions (reading the local configuration first, the internet and sharing
// rules, the local password and the device time).
//
// The hub keeps the module view it was opened with; only the reachability (badge, banner, refusal
// of rows) is worked out again, from the connection hub, whenever the page is laid out anew.

#include "models/module_vm.h"
#include "platform/task.h"
#include "theme/color_scheme.h"
#include "wids/in_place_setters.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class CScaffold;
class QVBoxLayout;
class SettingsRow;
class SettingsSectionCard;

class ModuleSettingsV : public QWidget {
    Q_OBJECT
public:
    explicit ModuleSettingsV(ModuleVM module, QWidget* parent = nullptr);

    const ModuleVM& module() const { return module_; }
    CScaffold* scaffold() const { return scaffold_; }

    struct Badge {
        QString label;
        QString icon;
        ColorRole colour = ColorRole::primary;
        bool operator==(const Badge&) const = default;
    };

    DeviceReachability _reachability() const;
    bool _isLocalConnected() const;
    Badge _connectionBadge() const;
    // The reachability badge of `module` as the identity cards of its screens show it, from the
    // connection hub (unreachable without one); `unreachable`: that badge's colour.
    static DeviceReachability reachabilityOf(const ModuleVM& module);
    // The module's cloud presence as the connection hub sees it now (ModuleVM::effectiveCloudPresence
    // with the cloud socket's state and the time it connected).
    static CloudPresence remotePresenceOf(const ModuleVM& module);
    static Badge connectionBadgeFor(const ModuleVM& module, ColorRole unreachable = ColorRole::error);
    // The module type's symbol: a drop for the level sensors, a bolt for RN3 and TZ5, else a board.
    static QString typeIcon(ModuleType type);
    // The banner's text; empty when there is none.
    QString bannerText() const;
    // The identity card's title: the trimmed name, else the type label.
    QString identityTitle() const;
    QString typeLabel() const;

    // The cards as drawn now, and a row by its key ("general", "network", "inputs", ...): null when
    // the module does not have it.
    QList<SettingsSectionCard*> cards() const;
    SettingsRow* row(const QString& key) const;
    // The row keys in drawn order.
    QStringList rowKeys() const;

    // The label the local password dialog names the module by.
    static QString _localPasswordTargetLabel(const ModuleVM& module);

    // The hub's actions, each on the module it was opened with.
    Task<bool> _ensureLocalConnection();
    void _notifyUnreachable();
    Task<> _onTapNetworkSettings();
    Task<> _onTapNetworkConnection();
    Task<> _onTapMqtt();
    Task<> _onTapModbus();
    void _onTapSharing();
    Task<> _onTapRf();
    Task<> _onTapSecurity();
    void _onTapIr();
    Task<> _onTapRfSignals();
    Task<> _onTapSimUsers();
    Task<> _onTapUpdate();
    void _onTapEvents();
    Task<> _onTapLocalPassword();
    Task<std::optional<QString>> _localPasswordDialog(QString ip);
    Task<> _onTapSetTime();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Draws everything again when the language, the size class or the reachability changed.
    void rebuildIfChanged();
    void rebuild();
    QWidget* _buildIdentityCard();
    QWidget* _buildLocalRequiredBanner();
    QList<SettingsSectionCard*> buildCards();
    // Runs a row's action unless the module is unreachable (`always` rows run regardless).
    std::function<void()> rowAction(std::function<void()> action, bool always = false);
    // Waits for a row's running `action`, then lets that row run again.
    Task<> untilDone(QString name, Task<> action);

    ModuleVM module_;
    CScaffold* scaffold_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QList<SettingsSectionCard*> cards_;
    QHash<QString, QPointer<SettingsRow>> rows_;
    QStringList rowKeys_;
    // The texts of the rows drawn, set again on a language switch.
    InPlaceSetters texts_;
    QSet<QString> running_;  // the rows whose action is still under way
    // What the page was drawn for.
    std::optional<DeviceReachability> drawnReachability_;
    std::optional<bool> drawnPhone_;
    QString drawnLanguage_;
};
