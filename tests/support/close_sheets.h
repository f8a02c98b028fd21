#pragma once

// Every sheet and dialog shown over `window` ended, as their dismissal does, the last one first;
// `settle` lets each round's closing finish.

#include "dialogs/modal_frame.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

inline void closeSheets(QWidget* window, const std::function<void()>& settle) {
    for (int round = 0; round < 5 && window; ++round) {
        QList<QPointer<ModalFrame>> shown;
        for (ModalFrame* frame : window->findChildren<ModalFrame*>())
            if (frame->isVisible()) shown.prepend(frame);
        if (shown.isEmpty()) return;
        for (const QPointer<ModalFrame>& frame : shown)
            if (frame) frame->finish(QVariant());
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
