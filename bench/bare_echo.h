#pragma once

// The yardstick of the socket benchmarks: a bare QWebSocket sends one request text to `url` and waits
// for its echo, again and again.

#include "platform/json.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QUrl>
#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <functional>

namespace bench {

inline void runBareEcho(benchmark::State& state, const QUrl& url) {
    const auto waitFor = [](const std::function<bool()>& done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    QWebSocket socket;
    socket.open(url);
    waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    const QString text = QString::fromUtf8(printJson(Json::object({{"method", "sw.set"}, {"params", Json::object({{"id", 2}})}})));
    qint64 n = 0;
    for (auto _ : state) {
        bool answered = false;
        const auto connection = QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString&) { answered = true; });
        socket.sendTextMessage(text);
        waitFor([&] { return answered; });
        QObject::disconnect(connection);
        ++n;
    }
    state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    socket.close();
}

}  // namespace bench
