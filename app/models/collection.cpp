/*
 * Holds the parts of Collection that need no item type; the readers call readHead first, so that
 * logLeftOut can name the list and module.
 */
#include "models/collection.h"

#include "utils/log_a.h"

#include <nlohmann/json.hpp>

namespace detail_collection {

void readHead(const Json& map, std::optional<qint64>& c, std::optional<QString>& t, std::optional<QString>& mid) {
    // Called for its check that the document is a map; the result is not needed.
    jsonMap(map, "collection");
    c = readInt(map, "_c");
    t = readText(map, "t");
    mid = readText(map, "mid");
}

QString describe(const std::optional<QString>& mid, const std::optional<QString>& t,
                 const std::optional<qint64>& c, const QStringList& items) {
    const auto orNull = [](const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); };
    const QString revision = c ? QString::number(*c) : QStringLiteral("null");
    // One arg call fills all four markers together, so a "%1" inside a text is not replaced in
    // turn.
    return QStringLiteral("{mid:%1, t:%2, _c:%3, items=(%4)}")
        .arg(orNull(mid), orNull(t), revision, items.join(QStringLiteral(", ")));
}

void logLeftOut(const std::optional<QString>& mid, const std::optional<QString>& t, std::size_t index, const char* why) {
    LogA::w(QStringLiteral("left out item %1 of the %2 list of module %3: unreadable \"%4\"")
                .arg(index)
                .arg(t.value_or(QStringLiteral("?")), mid.value_or(QStringLiteral("?")), QString::fromUtf8(why)));
}

}  // namespace detail_collection
