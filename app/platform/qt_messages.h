#pragma once

#include <QtGlobal>

// Sends Qt's own messages (qDebug, qWarning, ... from Qt and from us) into LogA, so they are kept,
// leveled and redacted like the app's. Returns the handler it replaces.
QtMessageHandler installQtMessageHandler();
