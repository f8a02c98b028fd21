#include "engine/first_frame_probe.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

void FirstFrameProbe::installFromEnvironment(QWidget* content) {
    const QList<QByteArray> words = qgetenv(kEnvironmentVariable).split(',');
    const bool print = words.contains("print");
    const bool close = words.contains("close");
    if (print || close) new FirstFrameProbe(content, print, close);
}

FirstFrameProbe::FirstFrameProbe(QWidget* content, bool print, bool close)
    : QObject(content), content_(content), print_(print), close_(close) {
    qApp->installEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    // The frame counts once a widget inside the content (the application's page, not the empty view)
    // is painted; the report waits for the paint pass to end so the frame has reached the screen.
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() && content_) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != content_ && content_->isAncestorOf(widget)) {
            seen_ = true;
            QTimer::singleShot(0, this, &FirstFrameProbe::report);
        }
    }
    return false;
}

void FirstFrameProbe::report() {
    qApp->removeEventFilter(this);
    if (print_) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-frame %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    }
    if (close_ && content_) content_->window()->close();
}
