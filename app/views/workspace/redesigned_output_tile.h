#pragma once

// The switch tile of one output in the redesigned controls: the output's icon, name and state; a tap
// switches it, a long press offers the timed command, and both are refused while the output is
// locked or hidden. While a switch of the output is on its way (from this tile or any other) a small
// ring shows and further taps are ignored, for at most 10 s; the state shown afterwards comes from
// the rebuilt module list.

#include "models/module_vm.h"
#include "platform/page_guard.h"
#include "platform/task.h"

#include <QPointer>
#include <QWidget>

class IoStateUnknown;

class RedesignedOutputTile : public QWidget {
    Q_OBJECT
public:
    RedesignedOutputTile(const ModuleVM& module, const ModuleDOut& output, QWidget* parent = nullptr);

    // New values for the same output (DeviceCard::sameOutputTile): the tile keeps its widgets, its
    // focus and a switch on its way.
    void setOutput(const ModuleVM& module, const ModuleDOut& output);

    bool _on() const { return output_.state == 1; }
    bool _locked() const { return output_.locked == 1 || output_.hidden == 1; }
    QString _displayLabel() const;
    // "Locked" (the same word in every language), else "On" or "Off".
    QString stateText() const;
    // A switch of this output is on its way (the registry of commands in flight keeps it).
    bool isBusy() const;
    bool isPressed() const { return pressed_; }
    IoStateUnknown* veil() const { return veil_; }

    void _onTap();
    void _onLongPress();
    void _setPressed(bool pressed);

    QSize sizeHint() const override { return {220, 76}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Face;
    void refreshAccessibility();

    ModuleVM module_;
    ModuleDOut output_;
    bool pressed_ = false;
    Face* face_;
    IoStateUnknown* veil_;
    class QTimer* longPressTimer_;
    bool longPressed_ = false;
};
