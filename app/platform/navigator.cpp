/*
 * Passes the core's requests for screens and dialogs on to one process-wide hooks pointer, and
 * answers for itself while that pointer is null. Hooks get there by a plain swap, or through a
 * list that remembers what each of them replaced, so that one leaving can be taken out of the
 * middle. The base class bodies stand in for what a hooks object does not override. Apart from
 * that, the route observer keeps callbacks by page and runs them when a push or a pop is reported
 * to it.
 */
#include "platform/navigator.h"

#include "utils/log_a.h"

#include <algorithm>
#include <vector>

namespace detail_navigator {

NavigatorHooks* installed = nullptr;

// The attached hooks, each with the one it replaced.
struct Attached {
    NavigatorHooks* hooks;
    // Null when nothing was installed before; neither pointer is owned by the list.
    NavigatorHooks* replaced;
};
// Built on first use, so it exists whenever the first attach comes.
std::vector<Attached>& attached() {
    static std::vector<Attached> all;
    return all;
}

}  // namespace detail_navigator

NavigatorHooks* Navigator::install(NavigatorHooks* hooks) {
    NavigatorHooks* previous = detail_navigator::installed;
    detail_navigator::installed = hooks;
    return previous;
}

// The install call runs while the entry is being built, so the entry records the hooks that were
// current just before.
void Navigator::attach(NavigatorHooks* hooks) { detail_navigator::attached().push_back({hooks, install(hooks)}); }

// With A, B and C attached in that order, the entries say A replaced null, B replaced A and C
// replaced B. Withdrawing B makes C's entry point to A and leaves C installed; withdrawing C then
// installs A.
void Navigator::withdraw(NavigatorHooks* hooks) {
    auto& all = detail_navigator::attached();
    const auto gone = std::find_if(all.begin(), all.end(), [hooks](const auto& entry) { return entry.hooks == hooks; });
    // Hooks that were set by install alone have no entry, so withdrawing them changes nothing.
    if (gone == all.end()) return;
    // Copied out first, because erasing the entry invalidates the iterator.
    NavigatorHooks* const replaced = gone->replaced;
    all.erase(gone);
    // Whoever replaced the one going now falls back past it.
    for (auto& entry : all)
        if (entry.replaced == hooks) entry.replaced = replaced;
    if (detail_navigator::installed == hooks) detail_navigator::installed = replaced;
}

NavigatorHooks* Navigator::hooks() { return detail_navigator::installed; }

bool Navigator::hasContext() { return hooks() && hooks()->hasContext(); }

void Navigator::pushNamed(const QString& name) {
    if (!hooks()) {
        LogA::w(QStringLiteral("[Navigator] no navigator to open ") + name);
        return;
    }
    hooks()->pushNamed(name);
}

void Navigator::pushNamed(const QString& name, const RouteArgs& args) {
    if (!hooks()) {
        LogA::w(QStringLiteral("[Navigator] no navigator to open ") + name);
        return;
    }
    hooks()->pushNamedWith(name, args);
}

void NavigatorHooks::pushNamedWith(const QString& name, const RouteArgs& args) {
    Q_UNUSED(args);
    pushNamed(name);
}

bool Navigator::canPop() { return hooks() && hooks()->canPop(); }

void Navigator::pop() {
    if (hooks()) hooks()->pop();
}

void Navigator::closePage(QObject* page) {
    if (page && hooks()) hooks()->closePage(page);
}

void NavigatorHooks::closePage(QObject* page) { Q_UNUSED(page); }

void NavigatorHooks::pushPage(QObject* page) {
    // Deleted from the event loop and not at once, so the caller can finish what it is doing with
    // the page.
    if (page) page->deleteLater();
}

void NavigatorHooks::replaceTop(QObject* page) { pushPage(page); }

void Navigator::pushPage(QObject* page) {
    if (!page) return;
    if (!hooks()) {
        page->deleteLater();
        return;
    }
    hooks()->pushPage(page);
}

void Navigator::replaceTop(QObject* page) {
    if (!page) return;
    if (!hooks()) {
        page->deleteLater();
        return;
    }
    hooks()->replaceTop(page);
}

// The request is taken by value so that it lives in the coroutine's frame and not in the caller's.
Task<std::optional<bool>> Navigator::confirm(ConfirmRequest request) {
    if (!hooks()) co_return std::nullopt;
    co_return co_await hooks()->confirm(std::move(request));
}

Task<> NavigatorHooks::info(InfoRequest request) {
    Q_UNUSED(request);
    co_return;
}

Task<bool> NavigatorHooks::localPassword(LocalPasswordRequest request) {
    Q_UNUSED(request);
    co_return false;
}

Task<> Navigator::info(InfoRequest request) {
    // Stricter than confirm: hooks that show no page yet are treated like no hooks.
    if (!hooks() || !hooks()->hasContext()) co_return;
    co_await hooks()->info(std::move(request));
}

Task<bool> Navigator::localPassword(LocalPasswordRequest request) {
    if (!hooks() || !hooks()->hasContext()) co_return false;
    co_return co_await hooks()->localPassword(std::move(request));
}

void RouteObserver::subscribe(QObject* page, std::function<void()> onCovered, std::function<void()> onUncovered) {
    subscribers_.append({QPointer<QObject>(page), std::move(onCovered), std::move(onUncovered)});
}

void RouteObserver::unsubscribe(QObject* page) {
    // Entries whose page has already been destroyed go along with it.
    subscribers_.removeIf([page](const Subscriber& s) { return !s.page || s.page == page; });
}

void RouteObserver::didPush(QObject* page, QObject* previous) {
    Q_UNUSED(page);
    if (previous) notify(previous, true);
}

void RouteObserver::didPop(QObject* page, QObject* uncovered) {
    // Before the notification, so the page that closed is out of the list when callbacks run.
    unsubscribe(page);
    if (uncovered) notify(uncovered, false);
}

void RouteObserver::notify(QObject* page, bool covered) {
    subscribers_.removeIf([](const Subscriber& s) { return !s.page; });
    const QList<Subscriber> current = subscribers_;  // a callback may subscribe or unsubscribe
    for (const Subscriber& s : current) {
        // The copy holds guarded pointers too: a page destroyed by an earlier callback reads as
        // null here and its remaining callbacks are skipped.
        if (s.page != page) continue;
        const auto& fn = covered ? s.onCovered : s.onUncovered;
        if (fn) fn();
    }
}

RouteObserver& appRouteObserver() {
    static RouteObserver* observer = new RouteObserver;  // lives until the process ends
    return *observer;
}
