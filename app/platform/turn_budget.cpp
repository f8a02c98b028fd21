#include "platform/turn_budget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>

#include <deque>
#include <utility>

namespace detail_turn_budget {

constexpr std::chrono::nanoseconds kBudget = std::chrono::milliseconds(12);

struct Deferred {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void()> fn;
};

struct Window {
    QElapsedTimer elapsed;
    bool open = false;
    std::chrono::nanoseconds budget = kBudget;
    std::deque<Deferred> waiting;
};

Window& window() {
    static Window instance;
    return instance;
}

void close();

void open() {
    Window& w = window();
    w.open = true;
    w.elapsed.start();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { close(); }, Qt::QueuedConnection);
}

void close() {
    Window& w = window();
    w.open = false;
    // Those handed over until now, oldest first, in a window of their own: the first always runs, so
    // each pass moves on. Those the window has no time left for keep their place ahead of what is
    // handed over meanwhile.
    std::deque<Deferred> due = std::exchange(w.waiting, {});
    while (!due.empty()) {
        if (TurnBudget::spent()) {
            w.waiting.insert(w.waiting.begin(), std::make_move_iterator(due.begin()), std::make_move_iterator(due.end()));
            return;
        }
        Deferred deferred = std::move(due.front());
        due.pop_front();
        if (deferred.hasContext && !deferred.context) continue;
        deferred.fn();
    }
}

}  // namespace detail_turn_budget

bool TurnBudget::spent() {
    using namespace detail_turn_budget;
    Window& w = window();
    if (!w.open) {
        open();
        return false;
    }
    return std::chrono::nanoseconds(w.elapsed.nsecsElapsed()) >= w.budget;
}

void TurnBudget::later(QObject* context, std::function<void()> fn) {
    using namespace detail_turn_budget;
    Window& w = window();
    w.waiting.push_back(Deferred{QPointer<QObject>(context), context != nullptr, std::move(fn)});
    if (!w.open) open();
}

void TurnBudget::NextWindow::await_suspend(std::coroutine_handle<> handle) const {
    later(nullptr, [handle] { handle.resume(); });
}

void TurnBudget::setBudget(std::chrono::nanoseconds budget) {
    detail_turn_budget::window().budget = budget.count() < 0 ? detail_turn_budget::kBudget : budget;
}
