#include "utils/app_notice.h"

#include "platform/clock.h"

#include <utility>

namespace detail_app_notice {

using namespace std::chrono_literals;

// The duplicate guard: changed only when a notice is actually shown.
struct LastShown {
    QString text;
    std::optional<AppNoticeType> type;
    std::optional<std::chrono::microseconds> at;  // on the clock's monotonic scale
};

LastShown& lastShown() {
    static LastShown last;
    return last;
}

}  // namespace detail_app_notice

void NoticeMessengerKey::install(NoticeMessenger* messenger) {
    messenger_ = messenger;
    if (!messenger_) return;
    for (auto& fn : std::exchange(waiting_, {})) messenger_->afterNextFrame(std::move(fn));
}

void NoticeMessengerKey::afterNextFrame(std::function<void()> fn) {
    if (messenger_) messenger_->afterNextFrame(std::move(fn));
    else waiting_.push_back(std::move(fn));
}

NoticeMessengerKey& AppNotice::messengerKey() {
    static NoticeMessengerKey key;
    return key;
}

void AppNotice::resetDuplicateGuard() { detail_app_notice::lastShown() = {}; }

std::chrono::milliseconds AppNotice::defaultDuration(AppNoticeType type) {
    using namespace std::chrono_literals;
    switch (type) {
    case AppNoticeType::info: return 2800ms;
    case AppNoticeType::success: return 2200ms;
    case AppNoticeType::warning: return 3500ms;
    case AppNoticeType::error: return 4000ms;
    }
    return 2800ms;
}

std::chrono::milliseconds AppNotice::durationFor(AppNoticeType type, const QString& text, Duration duration) {
    using namespace std::chrono_literals;
    std::chrono::milliseconds time = duration.value_or(defaultDuration(type));
    if (type == AppNoticeType::error) {
        const QString lower = text.toLower();
        if (lower.contains(QStringLiteral("module not found")) || lower.contains(QStringLiteral("module was not found")))
            time = std::min(time, std::chrono::milliseconds(4s));
    }
    return std::min(time, std::chrono::milliseconds(6s));
}

bool AppNotice::show(const QString& message, Duration duration, AppNoticeType type, bool retryAfterFrame) {
    using namespace std::chrono_literals;
    const QString text = message.trimmed();
    if (text.isEmpty()) return false;

    NoticeMessenger* messenger = messengerKey().messenger();
    if (!messenger || !messenger->canShowNow()) {
        if (retryAfterFrame)
            messengerKey().afterNextFrame([message, duration, type] { show(message, duration, type, false); });
        return false;
    }

    detail_app_notice::LastShown& last = detail_app_notice::lastShown();
    const std::chrono::microseconds now = Clock::I().monotonic();
    if (last.at && last.text == text && last.type == type && now - *last.at < 2s) return false;
    last = {text, type, now};

    messenger->replaceWith({text, static_cast<int>(type), durationFor(type, text, duration)});
    return true;
}

bool AppNotice::info(const QString& message, Duration duration) { return show(message, duration, AppNoticeType::info); }

bool AppNotice::error(const QString& message, Duration duration) { return show(message, duration, AppNoticeType::error); }

bool Snackbars::info(const QString& message) {
    using namespace std::chrono_literals;
    return AppNotice::show(message, 3s, AppNoticeType::info);
}

bool Snackbars::error(const QString& message, AppNotice::Duration duration) {
    using namespace std::chrono_literals;
    return AppNotice::show(message, duration.value_or(3s), AppNoticeType::error);
}
