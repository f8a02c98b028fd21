#pragma once

// Every sheet and dialog shown over `window` ended, as their dismissal does, the last one first;
// `settle` lets each round's closing finish. The sheet or dialog whose card is `keep` (a screen being
// swept) stays, with what lies beneath it.

#include "dialogs/modal_frame.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

inline void closeSheets(QWidget* window, const std::function<void()>& settle, const QWidget* keep = nullptr) {
    for (int round = 0; round < 5 && window; ++round) {
        QList<QPointer<ModalFrame>> shown;
        for (ModalFrame* frame : window->findChildren<ModalFrame*>()) {
            if (keep && frame->card() == keep) shown.clear();  // it and the ones opened before it stay
            else if (frame->isVisible()) shown.prepend(frame);
        }
        if (shown.isEmpty()) return;
        for (const QPointer<ModalFrame>& frame : shown)
            if (frame) frame->finish(QVariant());
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
