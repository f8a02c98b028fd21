#pragma once

// The settings row that chooses the classic home over the device workspace: on means the classic
// home. It follows the switch live.

#include <QWidget>

class QCheckBox;

class DeviceWorkspaceSwitchTile : public QWidget {
    Q_OBJECT
public:
    explicit DeviceWorkspaceSwitchTile(QWidget* parent = nullptr);
    QCheckBox* toggle() const { return toggle_; }

private:
    QCheckBox* toggle_;
};
