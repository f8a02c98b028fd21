#pragma once

// The switch tile of one output in the redesigned controls: the output's icon, name and state; a tap
// switches it, a long press offers the timed command, and both are refused while the output is
// locked or hidden. While a switch of the output is on its way (from this tile or any other) a small
// ring shows and further taps are ignored, for at most 10 s; the state shown afterwards comes from
// the rebuilt module list.

#include "models/module_vm.h"
#include "platform/page_guard.h"
#include "platform/task.h"
#include "wids/beat_tween.h"

#include <QColor>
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
    // How far the look has come from the previous state's to this one's (1: there), and the scale the
    // face is drawn at (0.97 while pressed): both move on the frame beat, over 260 and 110 ms.
    double lookProgress() const { return lookMix_.value(); }
    double pressScale() const { return pressScale_.value(); }
    bool animating() const { return lookMix_.moving() || pressScale_.moving(); }
    static constexpr std::chrono::milliseconds kLookChange{260};
    static constexpr std::chrono::milliseconds kPressChange{110};
    static constexpr double kPressedScale = 0.97;

    // The colours and weights that make the tile's look for a state.
    struct Look {
        QColor border;
        double borderWidth = 1;
        QColor tint;     // the icon's
        double glow = 0;  // the green glow behind the icon, 0 to 1
        QColor label;
        QColor state;
    };
    static Look lookFor(bool on, bool locked);
    // The look drawn now: on its way from the previous state's look to this one's.
    Look shownLook() const;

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
    void followLook();

    ModuleVM module_;
    ModuleDOut output_;
    bool pressed_ = false;
    Face* face_;
    IoStateUnknown* veil_;
    Look lookFrom_;
    bool lookOn_ = false;
    bool lookLocked_ = false;
    BeatTween lookMix_;
    BeatTween pressScale_;
    class QTimer* longPressTimer_;
    bool longPressed_ = false;
};
