/*
 * Routes each Qt message to LogA at the matching level, marked "[Qt]" so it stands apart from the
 * app's own lines.
 */
#include "platform/qt_messages.h"

#include "utils/log_a.h"

#include <QString>

namespace detail_qt_messages {

Level levelOf(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return Level::debug;
    case QtInfoMsg: return Level::info;
    case QtWarningMsg: return Level::warning;
    case QtCriticalMsg: return Level::error;
    case QtFatalMsg: return Level::fatal;
    }
    // Reached only by a value outside the cases above.
    return Level::warning;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString category = QString::fromUtf8(context.category ? context.category : "default");
    // A message "x" of category "qt.network" is logged as "[Qt] qt.network: x"; the default
    // category adds no prefix.
    const QString text = category == QLatin1String("default") ? message : category + QStringLiteral(": ") + message;
    LogA::log(levelOf(type), QStringLiteral("[Qt] ") + text);
}

}  // namespace detail_qt_messages

QtMessageHandler installQtMessageHandler() { return qInstallMessageHandler(&detail_qt_messages::handle); }
