/*
 * Holds back the toolkit's messages while it starts and either replays them or ends the process
 * with one line. The handler is a plain function, so it finds the living object through a shared
 * pointer, which allows one object at a time.
 */
#include "runner/window_system_start.h"

#include <cstdio>
#include <cstdlib>

namespace detail_window_system_start {

WindowSystemStart* active = nullptr;

}  // namespace detail_window_system_start

WindowSystemStart::WindowSystemStart() : previous_(qInstallMessageHandler(&WindowSystemStart::hold)) {
    detail_window_system_start::active = this;
}

WindowSystemStart::~WindowSystemStart() {
    // The old handler must be back before the replay; otherwise qt_message_output would call hold
    // again, which drops messages once `active` is null.
    detail_window_system_start::active = nullptr;
    qInstallMessageHandler(previous_);
    for (const Held& each : held_) {
        const QMessageLogContext context(nullptr, each.line, nullptr, each.category.constData());
        qt_message_output(each.type, context, each.text);
    }
}

QByteArray WindowSystemStart::failureLine(const QByteArray& display, const QByteArray& wayland) {
    static const QByteArray how = ": start it from a desktop session, or log in with X forwarding ('ssh -X host') and start it there.\n";
    // The X display wins when both are set: \":0\" gives 'the X display \":0\" cannot be reached'.
    const QByteArray name = !display.isEmpty() ? "the X display \"" + display + "\""
                            : !wayland.isEmpty() ? "the Wayland display \"" + wayland + "\""
                                                 : QByteArray();
    if (name.isEmpty()) return "IVRA needs a graphical session and there is no display here" + how;
    return "IVRA cannot open its window: " + name + " cannot be reached" + how;
}

void WindowSystemStart::hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    WindowSystemStart* self = detail_window_system_start::active;
    if (type == QtFatalMsg) {
        // The toolkit could not start (no display, or none it can use): one line instead of its abort.
        const QByteArray line = failureLine(qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
        // flushed first.
        std::fflush(stderr);
        std::_Exit(kExitCode);
    }
    if (!self) return;
    // The category is copied, since the context's pointer need not outlive this call.
    self->held_.append({type, context.line, QByteArray(context.category), text});
}
