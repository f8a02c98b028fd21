#include "runner/plugins/url_launcher_plugin.h"

#include "engine/plugin_registrar.h"
#include "runner/plugins/channel_arguments.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

namespace detail_url_launcher_plugin {

UrlLauncherPlugin::Opener& installedOpener() {
    static UrlLauncherPlugin::Opener opener;
    return opener;
}

#if !defined(Q_OS_WIN)
// An opener that runs the browser itself rather than handing the address on may wait for the browser
// to close: one still running after this long has opened something.
constexpr int kStillRunningMs = 8000;
#endif

// Opens `url` the platform's way and tells `done` whether it was opened, without holding up the event
// loop. Windows' shell answers honestly at once. Elsewhere the desktop's service reports success as
// soon as it has started the opener, also when the opener then finds no browser: the opener runs here
// and its exit code is the answer.
void openOnPlatform(const QUrl& url, std::function<void(bool)> done) {
#if defined(Q_OS_WIN)
    done(QDesktopServices::openUrl(url));
#else
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, done = std::move(done)](bool opened) {
        if (std::exchange(*answered, true)) return;
        done(opened);
    };
    // Not owned by the plugin: a browser the opener still waits on must not close with the app.
    auto* process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;  // any other ends in finished as well
        answer(false);
        process->deleteLater();
    });
    QTimer::singleShot(kStillRunningMs, process, [answer] { answer(true); });
    // The address is one argument of the program, never read by a shell.
    process->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
#endif
}

}  // namespace detail_url_launcher_plugin

UrlLauncherPlugin::Opener UrlLauncherPlugin::setOpener(Opener opener) {
    return std::exchange(detail_url_launcher_plugin::installedOpener(), std::move(opener));
}

bool UrlLauncherPlugin::isAllowed(const QUrl& url) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        return !url.host().isEmpty() && url.userInfo().isEmpty();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel")) return !url.path().isEmpty();
    return false;
}

void UrlLauncherPlugin::registerWithRegistrar(PluginRegistrar& registrar) {
    registrar.addPlugin(std::make_unique<UrlLauncherPlugin>(registrar.messenger()));
}

UrlLauncherPlugin::UrlLauncherPlugin(BinaryMessenger& messenger) : channel_(messenger, QString::fromLatin1(kChannel)) {
    channel_.setMethodCallHandler([this](const MethodCall& call, MethodResult result) { handle(call, std::move(result)); });
}

void UrlLauncherPlugin::handle(const MethodCall& call, MethodResult result) {
    const bool open = call.method() == QLatin1String("open");
    if (!open && call.method() != QLatin1String("canOpen")) return result.notImplemented();
    const std::optional<QString> text = textArgument(call, "url");
    if (!text) return result.error(QStringLiteral("bad_args"), QStringLiteral("\"url\" must be a text"));
    const QUrl url(*text, QUrl::StrictMode);
    if (!open) return result.success(isAllowed(url));
    if (!isAllowed(url))
        return result.error(QStringLiteral("not_allowed"),
                            QStringLiteral("addresses with the scheme \"%1\" are not opened").arg(url.scheme()));
    if (const Opener& opener = detail_url_launcher_plugin::installedOpener()) return result.success(opener(url));
    detail_url_launcher_plugin::openOnPlatform(url, [result](bool opened) mutable { result.success(opened); });
}
