#pragma once

#include "platform/completion.h"
#include "platform/task.h"

#include <memory>

// One run of an operation at a time: while a run is in flight, run() joins it (every caller gets
// its result or its exception) instead of starting another. The mark is cleared when the run ends,
// only by that run.
template <typename T = void>
class SingleFlight {
    struct Slot {
        std::shared_ptr<Completion<T>> current;
    };

public:
    // `start` is called only when nothing is in flight; it returns the Task of the new run.
    template <typename Start>
    Task<T> run(Start start) {
        std::shared_ptr<Completion<T>> outcome = slot_->current;
        if (!outcome) {
            outcome = std::make_shared<Completion<T>>();
            slot_->current = outcome;
            drive(start(), slot_, outcome);  // may end at once and clear the mark
        }
        return join(std::move(outcome));
    }

    bool inFlight() const { return slot_->current != nullptr; }
    // Forgets the run in flight: the next run() starts a new one; the old one still ends for its callers.
    void forget() { slot_->current.reset(); }

private:
    static QCoro::Task<> drive(Task<T> task, std::shared_ptr<Slot> slot, std::shared_ptr<Completion<T>> outcome) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                finish(*slot, outcome);
                outcome->succeed();
            } else {
                auto value = co_await std::move(task);
                finish(*slot, outcome);
                outcome->succeed(std::move(value));
            }
        } catch (...) {
            finish(*slot, outcome);
            outcome->fail(std::current_exception());
        }
    }
    static void finish(Slot& slot, const std::shared_ptr<Completion<T>>& outcome) {
        if (slot.current == outcome) slot.current.reset();
    }
    static Task<T> join(std::shared_ptr<Completion<T>> outcome) { co_return co_await Completion<T>::wait(outcome); }

    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};
