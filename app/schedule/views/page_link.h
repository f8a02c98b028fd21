#pragma once

// A page opened by name that hands a value back to the screen that opened it: the opener gets a key
// (the route's id), the page calls handBack with it when the user saves. Leaving the page any other
// way hands back nothing, and an opener that closed first hears nothing.

#include "platform/navigator.h"
#include "views/route_args.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

template <typename T>
class PageLink {
public:
    // Opens `screen` with `args` (its id becomes the key); `onResult` runs once with what the page
    // hands back, and only while `context` lives.
    static void open(const QString& screen, RouteArgs args, QObject* context, std::function<void(T)> onResult) {
        static quint64 next = 0;
        waiting().removeIf([](const auto& entry) { return entry.value().context.isNull(); });
        args.id = screen + QLatin1Char('-') + QString::number(++next);
        waiting().insert(args.id, Waiting{QPointer<QObject>(context), std::move(onResult)});
        Navigator::pushNamed(screen, args);
    }
    static void handBack(const QString& key, T value) {
        const auto found = waiting().find(key);
        if (found == waiting().end()) return;
        const Waiting entry = found.value();
        waiting().erase(found);
        if (entry.context) entry.onResult(std::move(value));
    }

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(T)> onResult;
    };
    static QHash<QString, Waiting>& waiting() {
        static QHash<QString, Waiting> open;
        return open;
    }
};
