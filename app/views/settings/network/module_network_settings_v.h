#pragma once

// "Network Setup" of one module: join a Wi-Fi network (station) or open the module's own hotspot,
// with the name and password, a scan of the networks the module sees (firmware that offers it), and,
// for a module that already has a static address, that address and its gateway. Save sends the
// local configuration built from the form ("lconfig.set" with "reset" true) to the module's verified
// local address and closes the screen once the module took it. Nothing goes through the cloud.

#include "models/lconfig.h"
#include "models/wifi_network.h"
#include "platform/task.h"
#include "services/local_rpc_client.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class AppCard;
class AppForm;
class CScaffold;
class NetworkScanPanel;
class QLabel;
class QToolButton;
class QVBoxLayout;
class WCustomTextFormField;

class ModuleNetworkSettingsV : public QWidget {
    Q_OBJECT
public:
    using Scanner = std::function<Task<QList<WifiNetworkM>>()>;

    // `scanner`, when given, replaces the module's scan call.
    ModuleNetworkSettingsV(QString localIp, LConfigM config, bool scanSupported, Scanner scanner, QString mid, QString authLabel,
                           QWidget* parent = nullptr);
    // The password fields are emptied: nothing typed outlives the screen.
    ~ModuleNetworkSettingsV() override;

    AppForm* form() const { return form_; }
    // The form's field `name` ("ssid", "password", "ips", "ipg"); null when it is not shown.
    WCustomTextFormField* field(const QString& name) const;
    QToolButton* passwordEye() const { return eye_; }
    NetworkScanPanel* scanPanel() const { return scanPanel_; }
    AppCard* stationCard() const { return stationCard_; }
    AppCard* hotspotCard() const { return hotspotCard_; }
    QLabel* infoText() const { return info_; }
    AppButton* advancedButton() const { return advanced_; }
    AppButton* saveButton() const { return save_; }

    bool isAp() const { return isAp_; }
    bool advancedOpen() const { return advancedOpen_; }
    bool isScanning() const { return scanning_; }
    const std::optional<WifiNetworkM>& selectedNetwork() const { return selected_; }
    const std::optional<QString>& automaticGateway() const { return autoGateway_; }

    std::optional<QString> _initialStaticIp() const;
    std::optional<QString> _initialGatewayIp() const;
    bool _hasInitialAdvancedNetwork() const;
    bool _canShowAdvancedNetwork() const;
    bool _advancedNetworkActive() const;
    bool _selectedNetworkIsOpen() const;

    void _setApMode(bool ap);
    void _onSsidChanged(const QString& text);
    void _onStaticIpChanged(const QString& text);
    void _onGatewayChanged(const QString& text);
    // Save: validates, sends, closes once the module took it. One save at a time.
    void _onDone();
    Task<> save();
    RestService _rest() const;
    // One scan at a time, given up after 12 s.
    Task<> _scanForNetworks();
    void _selectNetwork(const WifiNetworkM& network);

private:
    QWidget* modeCards();
    QWidget* passwordRow();
    void updateView();
    void updateAdvancedBox();
    QString currentNameCleaned() const;

    QString ip_;
    LConfigM config_;
    bool scanSupported_;
    Scanner scanner_;
    QString mid_;
    QString authLabel_;

    bool isAp_;
    bool advancedOpen_;
    bool scanning_ = false;
    bool scanned_ = false;
    bool scanFailed_ = false;
    bool saving_ = false;
    QList<WifiNetworkM> results_;
    std::optional<WifiNetworkM> selected_;
    QString currentName_;
    std::optional<QString> autoGateway_;

    CScaffold* scaffold_;
    AppForm* form_ = nullptr;
    AppButton* save_ = nullptr;
    AppCard* stationCard_ = nullptr;
    AppCard* hotspotCard_ = nullptr;
    NetworkScanPanel* scanPanel_ = nullptr;
    WCustomTextFormField* ssid_ = nullptr;
    WCustomTextFormField* password_ = nullptr;
    QToolButton* eye_ = nullptr;
    AppCard* infoCard_ = nullptr;
    QLabel* info_ = nullptr;
    QWidget* advancedRow_ = nullptr;
    AppButton* advanced_ = nullptr;
    QLabel* advancedArrow_ = nullptr;
    QVBoxLayout* advancedHolder_ = nullptr;
    QPointer<QWidget> advancedBox_;
    QPointer<WCustomTextFormField> ips_;
    QPointer<WCustomTextFormField> ipg_;
};
