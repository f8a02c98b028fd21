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
    QString waitFor;
    for (const QByteArray& word : words) {
        if (word.startsWith("wait=")) waitFor = QString::fromUtf8(word.mid(5));
    }
    if (print || close) new FirstFrameProbe(content, print, close, waitFor);
}

FirstFrameProbe::FirstFrameProbe(QWidget* content, bool print, bool close, QString waitFor)
    : QObject(content), content_(content), print_(print), close_(close), waitFor_(std::move(waitFor)) {
    qApp->installEventFilter(this);
}

bool FirstFrameProbe::counts(QWidget* painted) const {
    if (painted == content_ || !content_->isAncestorOf(painted)) return false;
    if (waitFor_.isEmpty()) return true;
    // The awaited widget, or one inside it, that a user could reach now.
    for (QWidget* w = painted; w && w != content_; w = w->parentWidget()) {
        if (w->objectName().startsWith(waitFor_))
            return painted->isEnabled() && !QApplication::activeModalWidget();
    }
    return false;
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    // The frame counts once a widget inside the content (the application's page, not the empty view)
    // is painted; the report waits for the paint pass to end so the frame has reached the screen.
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() && content_) {
        if (counts(static_cast<QWidget*>(watched))) {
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
