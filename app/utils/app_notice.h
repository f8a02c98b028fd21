#pragma once

// Short self-dismissing notices (confirmations, hints, errors) over whatever page is open. Every
// notice goes through the app's one messenger, so a service without a screen can show one; at most
// one is visible and a new one replaces it at once; the same text of the same kind within 2 s is
// dropped; none stays longer than 6 s. Texts come in ready, already in the current language.

#include "platform/navigator.h"

#include <QString>

#include <chrono>
#include <functional>
#include <vector>
#include <optional>

enum class AppNoticeType { info, success, warning, error };

// Where the shell installs the app's messenger. Null until then.
class NoticeMessengerKey {
public:
    NoticeMessenger* messenger() const { return messenger_; }
    // Work waiting for the next frame before a messenger existed moves to the new one.
    void install(NoticeMessenger* messenger);
    // Runs `fn` right after the next frame the messenger draws (one that is installed later).
    void afterNextFrame(std::function<void()> fn);

private:
    NoticeMessenger* messenger_ = nullptr;
    std::vector<std::function<void()>> waiting_;
};

class AppNotice {
public:
    using Duration = std::optional<std::chrono::milliseconds>;

    // True when the notice is on screen now. Nothing is shown for a blank text or a duplicate; when
    // the messenger cannot show it yet, it is tried once more right after the next frame (when
    // `retryAfterFrame`), and dropped silently if that fails too.
    static bool show(const QString& message, Duration duration, AppNoticeType type, bool retryAfterFrame = true);
    static bool info(const QString& message, Duration duration = std::nullopt);
    static bool error(const QString& message, Duration duration = std::nullopt);

    // The time a notice stays: the asked time or the kind's default, an error about a module not
    // being found at most 4 s, every notice at most 6 s.
    static std::chrono::milliseconds durationFor(AppNoticeType type, const QString& text, Duration duration);
    static std::chrono::milliseconds defaultDuration(AppNoticeType type);

    // A window at least this wide shows the notice 420 wide and centred; a narrower one spans it.
    static constexpr double kWideWindow = 520;

    static NoticeMessengerKey& messengerKey();

    // Forgets the last shown notice (tests start from a fresh process state).
    static void resetDuplicateGuard();
};

// The shortcuts screens use.
class Snackbars {
public:
    static bool info(const QString& message);
    static bool error(const QString& message, AppNotice::Duration duration = std::nullopt);
};
