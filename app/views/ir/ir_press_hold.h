#pragma once

// Press-and-hold on a send control: a click (or Enter) taps once; a press held for the platform's
// press-and-hold interval (timed on Clock), or Space held on the focused control, starts a hold that
// releasing ends. The window losing activation, the control losing focus, being hidden or going
// away end it too, so a hold never outlives its press.

#include "platform/clock.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class IrPressHold : public QObject {
    Q_OBJECT
public:
    // Watches `target`; `enabled` is asked at every press.
    IrPressHold(QWidget* target, std::function<bool()> enabled);
    ~IrPressHold() override;

    bool isHolding() const { return holding_; }
    // Ends a running hold as a release would.
    void release();

signals:
    void tapped();
    void holdStarted();
    void holdEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press();
    void cancel();

    QPointer<QWidget> target_;
    std::function<bool()> enabled_;
    ClockTimer timer_;
    bool pressed_ = false;
    bool holding_ = false;
};
