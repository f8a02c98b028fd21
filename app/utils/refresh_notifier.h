#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// What a refresh event asks to reload; `All` is the one used everywhere.
enum class PageToRefresh { All };

// A listener's hold on the refresh signal. Cancelling it (or destroying it) stops delivery, also of
// events fired before but not yet delivered.
class RefreshSubscription {
public:
    RefreshSubscription() = default;
    ~RefreshSubscription() { cancel(); }
    RefreshSubscription(RefreshSubscription&&) noexcept = default;
    RefreshSubscription& operator=(RefreshSubscription&& other) noexcept {
        cancel();
        listener_ = std::move(other.listener_);
        return *this;
    }

    void cancel();
    bool active() const;

    struct Listener {
        std::function<void(PageToRefresh)> callback;
        bool hasContext = false;
        QPointer<QObject> context;
        bool active = true;
    };
    explicit RefreshSubscription(std::shared_ptr<Listener> listener) : listener_(std::move(listener)) {}

private:
    std::shared_ptr<Listener> listener_;
};

// The app-wide signal that stored module data or the set of shown modules changed, so open screens
// read their data again. Every event reaches each listener once, after the code that fired it has
// returned, in firing order, without coalescing; a listener added after an event does not see it.
class RefreshNotifier {
public:
    static void notify();
    // `callback` runs for every later event while the subscription is held and, when given,
    // `context` lives.
    [[nodiscard]] static RefreshSubscription listen(std::function<void(PageToRefresh)> callback, QObject* context = nullptr);
};
