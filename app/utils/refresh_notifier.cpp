/*
 * Keeps one process-wide list of weak references to listeners and delivers refresh events to them
 * through the event loop. The subscription that listen returns holds the lasting strong reference,
 * so dropping it ends delivery. Each notify first prunes dead entries, then queues one call per
 * remaining listener. No lock guards the list.
 */
#include "utils/refresh_notifier.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <vector>

namespace detail_refresh_notifier {

std::vector<std::weak_ptr<RefreshSubscription::Listener>>& listeners() {
    static std::vector<std::weak_ptr<RefreshSubscription::Listener>> all;
    return all;
}

// A null context alone is ambiguous: hasContext tells a listener registered without one from a
// listener whose context was destroyed.
bool live(const RefreshSubscription::Listener& listener) {
    return listener.active && (!listener.hasContext || listener.context);
}

}  // namespace detail_refresh_notifier

void RefreshSubscription::cancel() {
    // Cleared before the release because a callback that is running holds its own strong
    // reference.
    if (listener_) listener_->active = false;
    listener_.reset();
}

bool RefreshSubscription::active() const { return listener_ && detail_refresh_notifier::live(*listener_); }

void RefreshNotifier::notify() {
    auto& all = detail_refresh_notifier::listeners();
    std::erase_if(all, [](const auto& weak) {
        const auto listener = weak.lock();
        return !listener || !detail_refresh_notifier::live(*listener);
    });
    // The listeners of this moment, each reached from the event loop later; posting keeps the order
    // of the events for every listener.
    for (const auto& weak : all) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                // Checked again on delivery, since the listener may have been cancelled after
                // posting; the local reference keeps the callback alive if it cancels itself.
                const auto listener = weak.lock();
                if (listener && detail_refresh_notifier::live(*listener)) listener->callback(PageToRefresh::All);
            },
            Qt::QueuedConnection);
    }
}

RefreshSubscription RefreshNotifier::listen(std::function<void(PageToRefresh)> callback, QObject* context) {
    auto listener = std::make_shared<RefreshSubscription::Listener>(
        RefreshSubscription::Listener{std::move(callback), context != nullptr, QPointer<QObject>(context), true});
    detail_refresh_notifier::listeners().push_back(listener);
    return RefreshSubscription(std::move(listener));
}
