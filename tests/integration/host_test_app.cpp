// A stand-in for the application library in the host tests: it reports on standard output what the
// host handed it (each argument as hex of its UTF-8 bytes), the window it was shown in, its icon and the answer
// of a plugin channel, then closes the window. Started with the argument "refuse" it fails to start.

#include "engine/engine_context.h"
#include "engine/method_channel.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

extern "C" Q_DECL_EXPORT int appMain(EngineContext& engine, QStringList args) {
    std::printf("args %lld\n", static_cast<long long>(args.size()));
    for (const QString& arg : args) std::printf("arg %s\n", arg.toUtf8().toHex().constData());
    std::fflush(stdout);
    if (args.value(0) == QLatin1String("refuse")) return 3;

    auto* page = new QLabel(QStringLiteral("host test"));
    engine.setRootWidget(page);
    auto channel = std::make_shared<MethodChannel>(engine.messenger(), QStringLiteral("ivra/local_auth"));
    QTimer::singleShot(0, page, [page, channel] {
        const QWidget* window = page->window();
        const QRect geometry = window->geometry();
        std::printf("window %s %d %d %d %d\n", qUtf8Printable(window->windowTitle()), geometry.x(), geometry.y(),
                    geometry.width(), geometry.height());
        std::printf("icon %s %s\n", window->windowIcon().pixmap(64).isNull() ? "none" : "drawn",
                    qUtf8Printable(QGuiApplication::desktopFileName()));
        channel->invokeMethod(QStringLiteral("availability"), nullptr, page, [page, channel](const MethodReply& reply) {
            std::printf("local_auth %s\n", reply.value().dump().c_str());
            std::fflush(stdout);
            page->window()->close();
        });
    });
    return 0;
}
