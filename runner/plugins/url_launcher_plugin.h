#pragma once

#include "engine/method_channel.h"

#include <QObject>
#include <QUrl>

#include <functional>

class PluginRegistrar;

// Opens addresses outside the app (browser, mail program, dialler), for the schemes on the allow-list
// only: https, http (both with a host and without user or password), mailto and tel.
// Channel "ivra/url_launcher":
//   "canOpen" {"url"}           → true when the address may be opened
//   "open"    {"url", "mode"?}  → true when the platform opened it (answered once the desktop's
//                                  opener has told: false when it found no program); "not_allowed" for an
//                                  address outside the allow-list. The mode ("external", "default")
//                                  makes no difference here: both go to the desktop's handler.
// Errors also: "bad_args".
class UrlLauncherPlugin : public QObject {
    Q_OBJECT
public:
    static constexpr char kRegistrationName[] = "UrlLauncherPlugin";
    static constexpr char kChannel[] = "ivra/url_launcher";

    // What opens an allowed address; the platform's handler unless a test installed its own.
    using Opener = std::function<bool(const QUrl& url)>;
    // Installs `opener` (empty: the platform's handler again) and returns the one it replaces.
    static Opener setOpener(Opener opener);

    static bool isAllowed(const QUrl& url);

    static void registerWithRegistrar(PluginRegistrar& registrar);

    explicit UrlLauncherPlugin(BinaryMessenger& messenger);

private:
    void handle(const MethodCall& call, MethodResult result);

    MethodChannel channel_;
};
