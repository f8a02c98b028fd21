#include "wids/shown_gate.h"

#include "platform/animation_setting.h"
#include "wids/window_return_watch.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>
#include <vector>

ShownGate::ShownGate(QWidget* widget, std::function<void(bool)> onChange, Motion motion)
    : QObject(widget), widget_(widget), onChange_(std::move(onChange)), motion_(motion) {
    window_ = new WindowReturnWatch(widget, [this] { reconsider(); }, [this] { reconsider(); });
    widget->installEventFilter(this);
    if (motion_ == Motion::follows) connect(&AnimationSetting::I(), &AnimationSetting::changed, this, [this] { reconsider(); });
    reconsider();
}

namespace detail_shown_gate {

// Whether some of `widget` lies inside each of its parents up to its window, so that no scroll area or
// parent's edge cuts it all away. Cheaper than QWidget::visibleRegion, which also subtracts every opaque
// sibling on the way up: the loops ask at each of their frames.
bool insideParents(const QWidget* widget) {
    QRect area = widget->rect();
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        area = area.translated(w->pos()) & w->parentWidget()->rect();
        if (area.isEmpty()) return false;
    }
    return !area.isEmpty();
}

}  // namespace detail_shown_gate

bool ShownGate::checkOnScreen() {
    if (open_ && !detail_shown_gate::insideParents(widget_)) {
        offScreen_ = true;
        reconsider();
    }
    return open_;
}

bool ShownGate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_) {
        switch (event->type()) {
        case QEvent::Show:
            offScreen_ = false;
            reconsider();
            break;
        case QEvent::Hide: reconsider(); break;
        case QEvent::Paint:
            painted_ = true;
            // Scrolled back into view: the exposed part is painted, and the loop takes up again.
            if (offScreen_) {
                offScreen_ = false;
                reconsider();
            }
            break;
        default: break;
        }
    }
    return false;
}

void ShownGate::reconsider() {
    const QWidget* top = widget_->window();
    const bool open = widget_->isVisible() && !window_->away() && !(top && top->isMinimized()) && !offScreen_ &&
                      (motion_ == Motion::ignores || AnimationSetting::I().enabled());
    if (open == open_) return;
    open_ = open;
    if (onChange_) onChange_(open);
}

namespace detail_shown_gate {

class FirstShowWatch : public QObject {
public:
    FirstShowWatch(QWidget* widget, std::function<void()> work) : QObject(widget), work_(std::move(work)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // The work may outlast this watch: it is let go after the work has run.
            const std::function<void()> work = std::move(work_);
            deleteLater();
            if (work) work();
        }
        return false;
    }

private:
    std::function<void()> work_;
};

}  // namespace detail_shown_gate

void runOnFirstShow(QWidget* widget, std::function<void()> work) {
    if (widget->isVisible()) {
        if (work) work();
        return;
    }
    new detail_shown_gate::FirstShowWatch(widget, std::move(work));
}

ShownGate* runWhileShown(QAbstractAnimation* animation, QWidget* widget, ShownGate::Motion motion) {
    QPointer<QAbstractAnimation> guarded(animation);
    auto* gate = new ShownGate(
        widget,
        [guarded](bool open) {
            if (!guarded) return;
            if (open && guarded->state() != QAbstractAnimation::Running) guarded->start();
            else if (!open) guarded->stop();
        },
        motion);
    // Once a loop, whether anything of it is still on screen.
    QObject::connect(animation, &QAbstractAnimation::currentLoopChanged, gate, [gate] { gate->checkOnScreen(); });
    return gate;
}

namespace detail_shown_gate {

// The listeners of the beat, its one timer on the app clock, and the gates whose loops asked for a
// frame in this beat.
class BeatHub : public QObject {
public:
    static BeatHub& I() {
        static BeatHub hub;
        return hub;
    }

    ClockTimer add(QObject* context, std::function<void()> fn) {
        auto shared = std::make_shared<ClockTimer::Shared>();
        const quint64 id = next_++;
        const QMetaObject::Connection gone = connect(context, &QObject::destroyed, this, [this, id] { remove(id); });
        listeners_.push_back(Listener{id, QPointer<QObject>(context), std::make_shared<const std::function<void()>>(std::move(fn)), shared, gone});
        shared->onCancel = [this, id] { remove(id); };
        if (!timer_.isActive() || clock_ != &Clock::I()) {
            timer_.cancel();
            clock_ = &Clock::I();
            timer_ = clock_->every(FrameBeat::kPeriod, this, [this] { beat(); });
        }
        return ClockTimer(std::move(shared));
    }

    void expectPaint(ShownGate* gate) {
        if (std::find(asked_.begin(), asked_.end(), gate) == asked_.end()) asked_.push_back(gate);
    }

private:
    struct Listener {
        quint64 id;
        QPointer<QObject> context;
        // Shared, so that a beat keeps a listener's function alive through its call without copying it
        // (and its captures) twelve times a second.
        std::shared_ptr<const std::function<void()>> fn;
        std::shared_ptr<ClockTimer::Shared> shared;
        QMetaObject::Connection gone;
    };

    void remove(quint64 id) {
        const auto at = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        if (at == listeners_.end()) return;
        disconnect(at->gone);
        at->shared->active = false;
        listeners_.erase(at);
        if (listeners_.empty()) timer_.cancel();
    }

    void beat() {
        if (beating_) return;  // a listener's nested event loop: the beat after it comes on time
        const QScopedValueRollback<bool> beating(beating_, true);
        // A listener may start or cancel others: each runs if it is still there when its turn comes.
        ids_.clear();
        for (const Listener& l : listeners_) ids_.push_back(l.id);
        for (const quint64 id : ids_) {
            const auto at = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
            if (at == listeners_.end() || !at->context || !at->shared->active) continue;
            const std::shared_ptr<const std::function<void()>> fn = at->fn;
            (*fn)();
        }
        // The frames the listeners asked for are painted in this wake of the event loop, in one paint
        // and flush per window, rather than in a further turn of the loop that polls every socket again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        // A frame asked for and not painted had nothing on screen: its loop stops until the next paint.
        checking_.swap(asked_);
        for (const QPointer<ShownGate>& gate : checking_) {
            if (gate) gate->closeUnlessPainted();
        }
        checking_.clear();
    }

    std::vector<Listener> listeners_;
    std::vector<quint64> ids_;
    std::vector<QPointer<ShownGate>> asked_;
    std::vector<QPointer<ShownGate>> checking_;
    quint64 next_ = 0;
    bool beating_ = false;
    Clock* clock_ = nullptr;
    ClockTimer timer_;
};

}  // namespace detail_shown_gate

ClockTimer FrameBeat::listen(QObject* context, std::function<void()> fn) {
    return detail_shown_gate::BeatHub::I().add(context, std::move(fn));
}

void ShownGate::frameAsked() {
    painted_ = false;
    detail_shown_gate::BeatHub::I().expectPaint(this);
}

void ShownGate::closeUnlessPainted() {
    if (open_ && !painted_) {
        offScreen_ = true;
        reconsider();
    }
}
