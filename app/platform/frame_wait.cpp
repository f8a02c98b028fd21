/*
 * Turns a paint event seen by an application-wide event filter into the end of a coroutine's wait.
 * Each wait makes one FrameWait and shares a Completion with it. A paint, the check for shown
 * windows, the loss of the scope object and the time limit all lead to finish(), where the first
 * to arrive ends the wait and has the FrameWait delete itself.
 */
#include "platform/frame_wait.h"

#include "platform/clock.h"
#include "platform/completion.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace detail_frame_wait {

class FrameWait : public QObject {
public:
    FrameWait(QObject* within, std::shared_ptr<Completion<>> done)
        : QObject(qApp), within_(within), scoped_(within != nullptr), done_(std::move(done)) {
        qApp->installEventFilter(this);
        // By the time this runs within_ may have become null; scoped_ still tells that case from a
        // wait for any frame.
        QMetaObject::invokeMethod(this, [this] {
                if (!anyWindowShown() || (scoped_ && !within_)) finish();
            }, Qt::QueuedConnection);
        if (within) connect(within, &QObject::destroyed, this, [this] { finish(); });
        fallback_ = Clock::I().after(kFrameWaitLimit, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Ended from a zero timer: the paint pass ends first, and with it the frame reaches the screen.
        if (!painted_ && event->type() == QEvent::Paint && (watched->isWidgetType() || watched->isWindowType()) && inside(watched)) {
            painted_ = true;
            QTimer::singleShot(0, this, [this] { finish(); });
        }
        // The filter only watches: false lets the event go on to its receiver.
        return false;
    }

private:
    static bool anyWindowShown() {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [](const QWindow* w) { return w->isVisible(); });
    }
    bool inside(const QObject* painted) const {
        if (!scoped_) return true;
        for (const QObject* o = painted; o; o = o->parent())
            if (o == within_) return true;
        return false;
    }
    void finish() {
        // deleteLater() leaves the object alive for a while, so a second trigger can still arrive
        // and must do nothing.
        if (done_->done()) return;
        qApp->removeEventFilter(this);
        fallback_.cancel();
        done_->succeed();
        deleteLater();
    }

    QPointer<QObject> within_;
    bool scoped_;
    std::shared_ptr<Completion<>> done_;
    ClockTimer fallback_;
    bool painted_ = false;
};

}  // namespace detail_frame_wait

Task<> framePainted() {
    // Without a GUI application no window can paint, so the wait ends before a FrameWait is made.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) co_return;
    auto done = std::make_shared<Completion<>>();
    new detail_frame_wait::FrameWait(nullptr, done);
    co_await Completion<>::wait(done);
}

Task<> framePaintedWithin(QPointer<QObject> within) {
    if (!within || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) co_return;
    auto done = std::make_shared<Completion<>>();
    new detail_frame_wait::FrameWait(within.data(), done);
    co_await Completion<>::wait(done);
}
