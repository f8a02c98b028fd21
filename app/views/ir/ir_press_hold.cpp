/*
 * Turns the mouse, key and focus events of one watched widget into tapped, holdStarted and
 * holdEnded. A press starts a timer: if it fires first the press becomes a hold, otherwise the
 * release becomes a tap. pressed_ marks a press that is still down and holding_ a hold already
 * announced. release() and cancel() both end a hold, but cancel() drops a short press without a
 * tap.
 */
#include "views/ir/ir_press_hold.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

IrPressHold::IrPressHold(QWidget* target, std::function<bool()> enabled) : QObject(target), target_(target), enabled_(std::move(enabled)) {
    target->installEventFilter(this);
}

IrPressHold::~IrPressHold() {
    timer_.cancel();
    if (holding_) {
        holding_ = false;
        emit holdEnded();
    }
}

void IrPressHold::press() {
    if (!enabled_()) return;
    // The window is known once the control is placed; it tells when it loses activation.
    if (QWidget* window = target_->window(); window != target_.data()) window->installEventFilter(this);
    pressed_ = true;
    timer_.cancel();
    const int interval = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    timer_ = Clock::I().after(std::chrono::milliseconds(interval), this, [this] {
        if (!pressed_ || holding_) return;
        holding_ = true;
        emit holdStarted();
    });
}

void IrPressHold::release() {
    timer_.cancel();
    // Read before it is cleared. After cancel() it is already false, so a release that arrives
    // later emits nothing.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (holding_) {
        holding_ = false;
        emit holdEnded();
    } else if (wasPressed) {
        emit tapped();
    }
}

void IrPressHold::cancel() {
    timer_.cancel();
    pressed_ = false;
    if (holding_) {
        holding_ = false;
        emit holdEnded();
    }
}

bool IrPressHold::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_) {
        // The window: losing activation ends a press.
        if (event->type() == QEvent::WindowDeactivate) cancel();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            press();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            release();
            return true;
        }
        break;
    // Qt sends the second press of a quick pair as a double click. It is consumed without calling
    // press(), so the release that follows emits nothing.
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            // Key repeats are consumed but not acted on. Each one would otherwise restart the
            // timer, and the hold might not begin.
            if (!key->isAutoRepeat()) press();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!key->isAutoRepeat() && enabled_()) emit tapped();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            if (!key->isAutoRepeat()) release();
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        cancel();
        break;
    default:
        break;
    }
    return false;
}
