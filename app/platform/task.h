#pragma once

// Task<T>: what every operation that waits returns. It is a QCoro task that must not be dropped:
// the build treats an ignored Task as an error, so each one is awaited or handed to detach().

#include <QCoroTask>

#include <exception>
#include <utility>

template <typename T = void>
class [[nodiscard]] Task : public QCoro::Task<T> {
public:
    Task() noexcept = default;
    // The coroutine machinery hands out QCoro tasks; this makes them ours.
    Task(QCoro::Task<T>&& task) noexcept : QCoro::Task<T>(std::move(task)) {}  // NOLINT(google-explicit-constructor)
};

namespace detail_task {

// Logs an exception that ended a detached task.
void logDetachedFailure(const char* where, std::exception_ptr error);

template <typename T>
QCoro::Task<> runDetached(Task<T> task, const char* where) {
    try {
        co_await std::move(task);
    } catch (...) {
        logDetachedFailure(where, std::current_exception());
    }
}

}  // namespace detail_task

// Lets a task run on by itself; an exception that ends it is logged with `where`, which must be a
// string literal (it is kept until the task ends).
template <typename T>
void detach(Task<T> task, const char* where) {
    // The returned QCoro task may be dropped: a running coroutine frees itself when it ends.
    detail_task::runDetached<T>(std::move(task), where);
}
