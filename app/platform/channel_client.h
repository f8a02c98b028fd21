#pragma once

#include "platform/errors.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QString>

class BinaryMessenger;

// A native plugin's answer that is an error; `code` is the plugin's error code ("unavailable",
// "locked", ...; "not_implemented" when nobody answers the method).
class ChannelError : public AppError {
public:
    ChannelError(QString code, const std::string& what) : AppError(what), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};

// The app's road to the native plugins: method calls on the engine's named channels, awaited.
class Channels {
public:
    // The engine's messenger (appMain installs it; tests install their own). Null removes it.
    static void install(BinaryMessenger* messenger);

    // Calls `method` on `channel` and gives the plugin's value; fails with ChannelError for an error
    // answer, with Cancelled when the messenger goes away or cancelPending() ends the wait.
    static Task<Json> call(QString channel, QString method, Json arguments);

    // Ends every call still waiting for its answer with Cancelled (on a later turn of the event loop);
    // an answer that comes afterwards is dropped. Used when the app shuts down.
    static void cancelPending();
    static int pendingCount();
};
