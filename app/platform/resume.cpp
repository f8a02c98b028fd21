/*
 * Posts the resumption to the application object's event queue, so the coroutine goes on in that
 * object's thread.
 */
#include "platform/resume.h"

#include <QCoreApplication>
#include <QMetaObject>

void resumeLater(std::coroutine_handle<> handle) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}
