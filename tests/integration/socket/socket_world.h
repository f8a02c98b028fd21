/*
 * Gives each websocket test a signed-in application and sockets whose callbacks are written down.
 * SetUp starts the fake cloud, installs the messenger, stores a user and lets Auth restore it; a
 * test then builds sockets with cloudSocket() or make(), which own them in sockets_ and append
 * what they report to a Reports. From there a test alternates two steps: it moves clock_ by hand
 * to make delays run out, and it waits in real time for the loopback traffic that follows.
 * TearDown destroys the sockets before it takes away the registry and the channels.
 */
#pragma once

// A managed websocket against FakeCloud's user socket (or a FakeModule's local socket) on loopback,
// a signed-in user restored from the test session's keyring, and a FakeClock for every specified
// delay. Real time passes only while the loopback sockets do their work.

#include "engine/binary_messenger.h"
#include "fake_cloud.h"
#include "platform/channel_client.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "run_task.h"
#include "started.h"
#include "wait_until.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/auth.h"
#include "services/user_model.h"
#include "services/ws/connection_transition_journal.h"
#include "services/ws/websocket_auto.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace socket_world {

using namespace std::chrono_literals;

// The plus and the slash are characters a query has to escape, so connecting with this token also
// exercises the encoding in cloudSocketUrl().
inline const QString kToken = QStringLiteral("tok-3f9a+c/e1d7b2a5");

// What a socket reported to its owner.
struct Reports {
    QList<WSReconnectStatus> statuses;
    QList<WebsocketAuto::Message> data;
    QList<std::exception_ptr> errors;
    QList<std::optional<int>> done;
    WSReconnectStatus last() const { return statuses.isEmpty() ? WSReconnectStatus::disconnected : statuses.last(); }
    QList<QString> texts() const {
        QList<QString> out;
        for (const auto& message : data)
            if (const auto* text = std::get_if<QString>(&message)) out.append(*text);
        return out;
    }
};

class SocketWorld : public testing::Test {
protected:
    void SetUp() override {
        cloud_.start();
        Channels::install(&messenger_);
        UserModel user;
        user.uid = QStringLiteral("u-1");
        user.displayName = QStringLiteral("Sara");
        user.token = kToken;
        // The user has to be in storage before Auth().init() runs below, and the write itself goes
        // through the channel, so the messenger must already be installed.
        runTask(SecureStorage::write(QStringLiteral("user"), user.toJson()), 20s);
        Registry::put(std::make_unique<Auth>());
        runTask(Auth::I().init(), 20s);
    }

    void TearDown() override {
        sockets_.clear();  // destroyed: no callback, every wait ended
        settle(50ms);
        Registry::reset();
        Channels::install(nullptr);
    }

    QUrl cloudSocketUrl(const QString& token = kToken) const {
        QUrl url = cloud_.baseUrl();
        url.setScheme(QStringLiteral("ws"));
        url.setPath(QStringLiteral("/api/v1"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("type"), QStringLiteral("phone"));
        // Encoded by hand because QUrlQuery leaves a plus as it is, and a server may read that as
        // a blank. The test token goes out as tok-3f9a%2Bc%2Fe1d7b2a5.
        query.addQueryItem(QStringLiteral("token"), QString::fromUtf8(QUrl::toPercentEncoding(token)));
        query.addQueryItem(QStringLiteral("ch"), QStringLiteral("app"));
        query.addQueryItem(QStringLiteral("p"), QStringLiteral("windows"));
        url.setQuery(query);
        return url;
    }

    // A socket as the cloud link makes it: 15 s watchdog, protocol ping every 5 s, cap 30 s.
    WebsocketAuto& cloudSocket(WebsocketAuto::Options options = {}, Reports* reports = nullptr) {
        return make(cloudSocketUrl(), 15s, ConnectionRoute::remoteWs, WebsocketAuto::Headers{}, 5s, false,
                    std::move(options), reports);
    }

    // The callbacks keep the bare pointer, so a Reports passed in has to outlive the last callback
    // of its socket. An onDone set by the test is left alone, and then nothing is added to done.
    WebsocketAuto& make(QUrl url, std::chrono::milliseconds connectTimeout, ConnectionRoute route,
                        std::optional<WebsocketAuto::Headers> headers, std::chrono::milliseconds pingInterval, bool textPing,
                        WebsocketAuto::Options options, Reports* reports = nullptr) {
        Reports* to = reports ? reports : &reports_;
        if (!options.onDone) options.onDone = [to](std::optional<int> code) { to->done.append(code); };
        // Held by pointer, so the reference returned stays valid when a later socket makes the
        // vector grow.
        sockets_.push_back(std::make_unique<WebsocketAuto>(
            std::move(url), connectTimeout, route, std::move(headers),
            [to](const WebsocketAuto::Message& message) { to->data.append(message); },
            [to](std::exception_ptr error) { to->errors.append(error); },
            [to](WSReconnectStatus status) { to->statuses.append(status); }, pingInterval, textPing, std::move(options)));
        return *sockets_.back();
    }

    bool waitStatus(const WebsocketAuto& socket, WSReconnectStatus status) {
        return waitUntil([&] { return socket.status() == status; });
    }

    // Journal entries of the cloud socket recorded after `from` entries.
    static QList<ConnectionTransition> journalSince(qsizetype from) {
        return ConnectionTransitionJournal::shared().snapshot().mid(from);
    }

    FakeClock clock_;
    ScopedClock scopedClock_{clock_};
    FakeCloud cloud_;
    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
    Reports reports_;
    // Declared last and so destroyed first, while the clock, the cloud and the reports the
    // callbacks write to still exist.
    std::vector<std::unique_ptr<WebsocketAuto>> sockets_;
};

}  // namespace socket_world
