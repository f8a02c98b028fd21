#pragma once

// The settings row that chooses the classic home over the device workspace: on means the classic
// home. It follows the switch live.

#include <QWidget>

class QLabel;
class WSwitch;

class DeviceWorkspaceSwitchTile : public QWidget {
    Q_OBJECT
public:
    explicit DeviceWorkspaceSwitchTile(QWidget* parent = nullptr);
    WSwitch* toggle() const { return toggle_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    WSwitch* toggle_;
    QLabel* title_;
    QLabel* subtitle_;
};
