/*
 * Answers history requests from an in-memory list per module, kept newest first. answer() filters
 * by type, turns the cursor into an offset into what remains, and cuts one page from there. It
 * changes no state, so the same request gets the same page until a test changes the history or the
 * cursor fault.
 */
#include "fake_cloud_events.h"

#include "fake_cloud_rpc.h"

#include <QByteArray>

#include <algorithm>

namespace detail_fake_cloud_events {

// Opaque to the app: the offset into the (filtered) history, hidden in base64.
QString cursorFor(qsizetype offset) {
    return QString::fromLatin1(QByteArray("before:" + QByteArray::number(offset)).toBase64(QByteArray::Base64UrlEncoding));
}

std::optional<qsizetype> offsetOf(const QString& cursor) {
    const QByteArray text = QByteArray::fromBase64(cursor.toLatin1(), QByteArray::Base64UrlEncoding);
    // A missing prefix, a non-number or a negative offset gives nullopt, which answer() turns into
    // an empty page without "next" rather than an error.
    if (!text.startsWith("before:")) return std::nullopt;
    bool ok = false;
    const qsizetype offset = text.mid(7).toLongLong(&ok);
    if (!ok || offset < 0) return std::nullopt;
    return offset;
}

}  // namespace detail_fake_cloud_events

void FakeCloudEvents::prepend(const QString& mid, const QList<Json>& newestFirst) {
    QList<Json> history = newestFirst;
    // Cursors already handed out are plain offsets, so they now point at newer events: after one
    // event is prepended, offset 2 starts with an event the previous page already had.
    history.append(histories_.value(mid));
    histories_.insert(mid, std::move(history));
}

Json FakeCloudEvents::answer(const Json& params) const {
    using namespace detail_fake_cloud_events;
    if (!params.is_object() || !params.value("mid", Json()).is_string())
        return cloudRpcError(-32602, QStringLiteral("mid required"));
    const QString mid = QString::fromStdString(params["mid"].get<std::string>());
    QList<Json> kept = histories_.value(mid);
    if (params.contains("types") && params["types"].is_array()) {
        const Json& types = params["types"];
        kept.removeIf([&types](const Json& event) {
            // An event without a "type" compares as null and is normally dropped; an empty "types"
            // array drops everything.
            const Json type = event.is_object() ? event.value("type", Json()) : Json();
            return std::find(types.begin(), types.end(), type) == types.end();
        });
    }
    qsizetype limit = kMaxPage;
    // Clamped, not refused: 0 becomes 1 and 500 becomes 100.
    if (params.value("limit", Json()).is_number_integer()) limit = std::clamp<qsizetype>(params["limit"].get<qint64>(), 1, kMaxPage);
    std::optional<QString> before;
    if (params.value("before", Json()).is_string()) before = QString::fromStdString(params["before"].get<std::string>());
    const std::optional<qsizetype> offset = before ? offsetOf(*before) : std::optional<qsizetype>(0);

    Json items = Json::array();
    Json page = Json::object();
    page["mid"] = mid.toStdString();
    if (offset && *offset < kept.size()) {
        const qsizetype end = std::min(kept.size(), *offset + limit);
        // Walks backwards so the page lists oldest first. With five events and limit 2, the pages
        // hold indexes 1, 0, then 3, 2, then 4, and the last has no "next".
        for (qsizetype i = end - 1; i >= *offset; --i) items.push_back(kept[i]);
        page["items"] = std::move(items);
        if (end < kept.size()) page["next"] = (repeatCursor_ && before ? *before : cursorFor(end)).toStdString();
    } else {
        page["items"] = std::move(items);
    }
    Json reply = Json::object();
    reply["params"] = std::move(page);
    return reply;
}
