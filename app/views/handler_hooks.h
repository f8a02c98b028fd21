#pragma once

// The UI side of the command handlers: the sheets and pages a handler opens (the duration sheet, the
// name-and-icon dialog, the module pages and the module settings), installed once the shell exists.

#include "platform/task.h"

#include <QPointer>
#include <QWidget>

class MyApp;

namespace HandlerHooks {

// Completes on a later turn once `page` is gone (the navigator deletes a page it pops).
Task<> untilClosed(QPointer<QWidget> page);
// Puts `page` on top of `shell` and completes once it has closed; without a shell the page is
// dropped (logged). `shell` none: the app's navigator when it is the shell.
Task<> showUntilClosed(QPointer<MyApp> shell, QWidget* page);
Task<> showUntilClosed(QWidget* page);

// Installs every UI hook of the command handlers; pages open on `shell`. Once the shell is gone the
// page hooks open nothing (logged).
void install(MyApp* shell);

}  // namespace HandlerHooks
