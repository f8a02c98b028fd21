#pragma once

// Awaitables over objects whose life the waiting coroutine does not own. Each watches
// QObject::destroyed as well: when the object goes away first, the wait ends with Cancelled (on a
// later turn of the event loop, after the object is gone), so a coroutine never resumes into a
// dead object and its RAII guards (an AsyncLock guard, say) are released.

#include "platform/errors.h"
#include "platform/resume.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <optional>
#include <tuple>
#include <type_traits>

namespace detail_awaitables {

template <typename... Args>
struct SignalValue {
    using type = std::tuple<std::decay_t<Args>...>;
};
template <typename Arg>
struct SignalValue<Arg> {
    using type = std::decay_t<Arg>;
};
template <>
struct SignalValue<> {
    using type = void;
};

}  // namespace detail_awaitables

// co_await nextSignal(object, &Class::signal): the arguments of the next emission (nothing, the one
// argument, or a tuple of them), or Cancelled when the object is destroyed first.
template <typename Sender, typename... Args>
class SignalAwaiter {
public:
    using Value = typename detail_awaitables::SignalValue<Args...>::type;

    SignalAwaiter(Sender* sender, void (Sender::*signal)(Args...)) : sender_(sender), signal_(signal) {}
    // Moved only before the wait begins (the coroutine keeps its own copy of the awaiter).
    SignalAwaiter(SignalAwaiter&& other) noexcept : sender_(other.sender_), signal_(other.signal_) {}
    SignalAwaiter& operator=(SignalAwaiter&&) = delete;
    ~SignalAwaiter() { disconnect(); }

    bool await_ready() const noexcept { return sender_.isNull(); }

    void await_suspend(std::coroutine_handle<> waiter) {
        emitted_ = QObject::connect(
            sender_.data(), signal_, sender_.data(),
            [this, waiter](const std::decay_t<Args>&... args) {
                disconnect();
                if constexpr (std::is_void_v<Value>) result_ = true;
                else result_.emplace(args...);
                waiter.resume();  // last: resuming ends this awaiter
            },
            Qt::DirectConnection);
        destroyed_ = QObject::connect(sender_.data(), &QObject::destroyed, [this, waiter] {
            disconnect();
            resumeLater(waiter);
        });
    }

    Value await_resume() {
        if (!emitted()) throw Cancelled("the awaited object was destroyed");
        if constexpr (!std::is_void_v<Value>) return std::move(*result_);
    }

protected:
    bool emitted() const {
        if constexpr (std::is_void_v<Value>) return result_;
        else return result_.has_value();
    }

    QPointer<Sender> sender_;

private:
    void disconnect() {
        QObject::disconnect(emitted_);
        QObject::disconnect(destroyed_);
    }

    void (Sender::*signal_)(Args...);
    QMetaObject::Connection emitted_;
    QMetaObject::Connection destroyed_;
    std::conditional_t<std::is_void_v<Value>, bool, std::optional<Value>> result_{};
};

template <typename Object, typename Sender, typename... Args>
SignalAwaiter<Sender, Args...> nextSignal(Object* object, void (Sender::*signal)(Args...)) {
    static_assert(std::is_base_of_v<Sender, Object>, "the signal belongs to another class");
    return SignalAwaiter<Sender, Args...>(object, signal);
}

// co_await replyFinished(reply): ends when the reply has finished (at once when it already has), or
// with Cancelled when the reply is destroyed first.
class ReplyAwaiter : public SignalAwaiter<QNetworkReply> {
public:
    explicit ReplyAwaiter(QNetworkReply* reply) : SignalAwaiter(reply, &QNetworkReply::finished) {}
    bool await_ready() const noexcept { return sender_.isNull() || sender_->isFinished(); }
    void await_resume() {
        if (sender_.isNull()) throw Cancelled("the network reply was destroyed");
    }
};

inline ReplyAwaiter replyFinished(QNetworkReply* reply) { return ReplyAwaiter(reply); }
