/*
 * Hands text, titles and files to the platform over the "ivra/share" channel as one JSON object.
 * Both coroutines end without a call when the anchor is gone or hidden, and read its geometry
 * before they await, so it need not outlive the call.
 */
#include "utils/share_content.h"

#include "platform/channel_client.h"
#include "platform/json.h"

#include <QWidget>

#include <nlohmann/json.hpp>

Task<> shareContent(QPointer<QWidget> anchor, std::optional<QString> text, std::optional<QString> title, QStringList files) {
    if (!anchor || !anchor->isVisible()) co_return;
    // Relative to the anchor's window, not the screen.
    const QPoint corner = anchor->mapTo(anchor->window(), QPoint(0, 0));
    Json arguments = Json::object();
    // An absent text or title leaves its key out; a present but empty one is still sent.
    if (text) arguments["text"] = text->toStdString();
    if (title) arguments["title"] = title->toStdString();
    if (!files.isEmpty()) {
        Json list = Json::array();
        for (const QString& path : files) list.push_back(Json{{"path", path.toStdString()}});
        arguments["files"] = std::move(list);
    }
    arguments["origin"] = Json{{"x", corner.x()}, {"y", corner.y()}, {"width", anchor->width()}, {"height", anchor->height()}};
    co_await Channels::call(QStringLiteral("ivra/share"), QStringLiteral("share"), std::move(arguments));
}

Task<> shareFileBytes(QPointer<QWidget> anchor, QString title, QString name, QString mimeType, QByteArray bytes) {
    if (!anchor || !anchor->isVisible()) co_return;
    const QPoint corner = anchor->mapTo(anchor->window(), QPoint(0, 0));
    Json file = Json::object();
    file["name"] = name.toStdString();
    file["mimeType"] = mimeType.toStdString();
    // JSON strings hold UTF-8, so raw bytes travel as Base64, a third larger: 300 bytes become 400
    // characters.
    file["data"] = bytes.toBase64().toStdString();
    Json arguments = Json::object();
    arguments["title"] = title.toStdString();
    arguments["files"] = Json::array({std::move(file)});
    arguments["origin"] = Json{{"x", corner.x()}, {"y", corner.y()}, {"width", anchor->width()}, {"height", anchor->height()}};
    co_await Channels::call(QStringLiteral("ivra/share"), QStringLiteral("share"), std::move(arguments));
}
