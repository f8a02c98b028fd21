#pragma once

// Starting the toolkit on a display that cannot be reached ends in the toolkit's own abort, after
// several lines about platform plugins that tell a user nothing. While a `WindowSystemStart` lives,
// the toolkit's messages are held back; should it give up, the program prints one line that says
// which display it could not reach and how to get one, and exits with 2, as scripts/run does without
// a display. Once the toolkit has started, the held messages go on to the handler that was there.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

class WindowSystemStart {
public:
    WindowSystemStart();
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;

    // The line printed when the window system cannot be started; `display` and `wayland` are the
    // values of DISPLAY and WAYLAND_DISPLAY (empty when unset).
    static QByteArray failureLine(const QByteArray& display, const QByteArray& wayland);

    static constexpr int kExitCode = 2;

private:
    struct Held {
        QtMsgType type;
        int line;
        QByteArray category;
        QString text;
    };
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous_;
    QList<Held> held_;
};
