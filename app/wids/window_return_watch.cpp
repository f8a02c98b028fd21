/*
 * Filters the events of a page and of the window around it, and calls back when that window goes
 * to the background or returns. Each Show of the page looks up its window again.
 */
#include "wids/window_return_watch.h"

#include <QEvent>
#include <QWidget>

WindowReturnWatch::WindowReturnWatch(QWidget* page, std::function<void()> onReturn, std::function<void()> onLeave)
    : QObject(page), page_(page), onReturn_(std::move(onReturn)), onLeave_(std::move(onLeave)) {
    page_->installEventFilter(this);
    follow();
}

WindowReturnWatch::~WindowReturnWatch() {
    if (window_) window_->removeEventFilter(this);
}

void WindowReturnWatch::follow() {
    QWidget* top = page_->window();
    // A page not yet placed in a window is its own window(); the watch then waits for a later
    // Show.
    if (top == window_ || top == page_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = top;
    // Taking over the window's present state here calls neither callback.
    away_ = top->isMinimized();
    top->installEventFilter(this);
}

bool WindowReturnWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_) {
        if (event->type() == QEvent::Show) follow();
        return false;
    }
    if (watched != window_) return false;
    // Minimised or hidden is the background; coming back from either is the return.
    bool away = away_;
    switch (event->type()) {
    case QEvent::WindowStateChange: away = window_->isMinimized() || !window_->isVisible(); break;
    case QEvent::Hide: away = true; break;
    // A window shown while still minimised has not returned.
    case QEvent::Show: away = window_->isMinimized(); break;
    default: break;
    }
    if (away != away_) {
        away_ = away;
        if (!away && onReturn_) onReturn_();
        if (away && onLeave_) onLeave_();
    }
    return false;
}
