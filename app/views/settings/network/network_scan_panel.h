#pragma once

// The Wi-Fi scan inside the network setup: the scan button, then, once a scan has finished, its
// message (failed, or nothing found) and the networks the module sees, each a row that picks it.

#include "models/wifi_network.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppButton;
class QGraphicsOpacityEffect;
class QVBoxLayout;

// One scanned network: signal, name, whether it needs a password and its signal in dBm; marked when
// it is the current network name. A tab stop that picks it on click, Space or Enter.
class NetworkRow : public QWidget {
    Q_OBJECT
public:
    NetworkRow(const WifiNetworkM& network, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    const WifiNetworkM& network() const { return network_; }
    // The signal symbol for an rssi: none for exactly 0 and below -78, one bar from -78, two from
    // -67, full from -55.
    static QString _signalIcon(qint64 rssi);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WifiNetworkM network_;
    bool selected_;
    std::function<void()> onTap_;
};

class NetworkScanPanel : public QWidget {
    Q_OBJECT
public:
    struct State {
        QList<WifiNetworkM> results;
        QString currentName;  // cleaned
        bool scanning = false;
        bool scanned = false;
        bool failed = false;
    };

    NetworkScanPanel(std::function<void()> onScan, std::function<void(const WifiNetworkM&)> onSelect, QWidget* parent = nullptr);

    void setState(State state);
    AppButton* scanButton() const { return button_; }
    // "wifi-scan-progress", "wifi-scan-idle", "wifi-scan-results" or "wifi-scan-error-results".
    QWidget* resultArea() const { return area_; }
    QList<NetworkRow*> rows() const;

private:
    void rebuildButton();
    void rebuildArea();

    std::function<void()> onScan_;
    std::function<void(const WifiNetworkM&)> onSelect_;
    State state_;
    QVBoxLayout* column_;
    AppButton* button_ = nullptr;
    QWidget* area_;
    QVBoxLayout* areaLayout_;
    QList<QPointer<NetworkRow>> rows_;  // the rows of the last build
};
