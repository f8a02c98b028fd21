#pragma once

// The one way a screen opens another by name and takes back what it hands over. The opener gives
// the value the page starts from (`given`) and a handler; the page finds that value under its route
// id and, when the user saves, hands its result back under the same key. Leaving the page any other
// way hands back nothing, and an opener that closed first hears nothing. An opener that waits for the
// page to close, whatever it hands back (a page that reports through handlers it was given), awaits
// openUntilClosed.

#include "platform/completion.h"
#include "platform/navigator.h"
#include "platform/task.h"
#include "views/route_args.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>

namespace PageLink {

namespace detail {
struct Waiting {
    QPointer<QObject> context;
    std::any given;
    std::function<void(std::any)> onResult;
    bool hearsClose = false;  // the opener awaits the page's close (openUntilClosed)
};
inline QHash<QString, Waiting>& waiting() {
    static QHash<QString, Waiting> open;
    return open;
}
inline void push(const QString& screen, RouteArgs args, Waiting waiting) {
    static quint64 next = 0;
    // Openers that closed without an answer leave nothing behind.
    detail::waiting().removeIf([](const auto& entry) { return entry.value().context.isNull(); });
    args.id = screen + QLatin1Char('-') + QString::number(++next);
    detail::waiting().insert(args.id, std::move(waiting));
    Navigator::pushNamed(screen, args);
}
}  // namespace detail

// Opens `screen` with `args`; its id becomes a fresh key, under which `given` waits for the page.
// `onResult` runs once with what the page hands back (an empty value when no page could be built),
// and only while `context` lives.
inline void open(const QString& screen, RouteArgs args, QObject* context, std::any given, std::function<void(std::any)> onResult) {
    detail::push(screen, std::move(args), detail::Waiting{context, std::move(given), std::move(onResult)});
}

// For the opened page: what its opener gave under `key`, or none when that opener is gone.
inline std::optional<std::any> given(const QString& key) {
    const auto found = detail::waiting().constFind(key);
    if (found == detail::waiting().constEnd() || found->context.isNull()) return std::nullopt;
    return found->given;
}
template <typename T>
std::optional<T> givenAs(const QString& key) {
    const std::optional<std::any> value = given(key);
    if (!value) return std::nullopt;
    if (const T* typed = std::any_cast<T>(&*value)) return *typed;
    return std::nullopt;
}

// For the opened page: gives `result` to its opener. Nothing when the opener is gone or already has
// its answer.
inline void handBack(const QString& key, std::any result) {
    const auto found = detail::waiting().find(key);
    if (found == detail::waiting().end()) return;
    const detail::Waiting entry = found.value();
    detail::waiting().erase(found);
    if (entry.context) entry.onResult(std::move(result));
}

// The typed form of open: `onResult` runs only with a result of type T.
template <typename T, typename G>
void openFor(const QString& screen, RouteArgs args, G given, QObject* context, std::function<void(T)> onResult) {
    open(screen, std::move(args), context, std::any(std::move(given)), [onResult = std::move(onResult)](std::any result) {
        if (T* typed = std::any_cast<T>(&result)) onResult(std::move(*typed));
    });
}

// For the screen routes: the page built under `key` (null: none could be built, and its opener hears
// an empty value). An opener that awaits the page's close hears it go.
inline void follow(const QString& key, QObject* page) {
    const auto found = detail::waiting().constFind(key);
    if (found == detail::waiting().constEnd()) return;
    if (!page) handBack(key, std::any());
    else if (found->hearsClose) QObject::connect(page, &QObject::destroyed, [key] { handBack(key, std::any()); });
}

// Opens `screen` with `args` and `given` as open does, and completes on a later turn once the page
// has closed (or at once when it could not be opened, or without a navigator).
template <typename G>
Task<> openUntilClosed(QString screen, RouteArgs args, G given) {
    if (!Navigator::hooks()) co_return;
    const auto closed = std::make_shared<Completion<>>();
    detail::push(screen, std::move(args),
                 detail::Waiting{QCoreApplication::instance(), std::any(std::move(given)), [closed](std::any) { closed->succeed(); }, true});
    co_await Completion<>::wait(closed);
}

}  // namespace PageLink
