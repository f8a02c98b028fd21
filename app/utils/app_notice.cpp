/*
 * Decides whether a notice may appear and hands it to the installed messenger. Plain calls and
 * handles meet in present(), which checks the text, the handle and the messenger before the
 * duplicate guard, and changes the guard and the running number only for a notice it shows. The
 * handle's shared State links a caller to its notice: present() writes the number there, and
 * close() compares it with the latest one.
 */
#include "utils/app_notice.h"

#include "utils/app_notice_handle.h"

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

// Counts the notices put on screen: the number of the one showing now.
quint64& shownCount() {
    static quint64 count = 0;
    return count;
}

// AppNotice::show, for a notice that a handle may take back (`handle` null: none can).
bool present(const QString& message, AppNotice::Duration duration, AppNoticeType type, bool retryAfterFrame,
             std::shared_ptr<AppNoticeHandle::State> handle);

}  // namespace detail_app_notice

// A null messenger leaves the waiting work queued for a later one. The list is emptied before the
// hand-over, so a further install does not run the same work again.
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

// The running number is left alone, so handles given out earlier still tell their notice from
// later ones.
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
    // Both limits only shorten: an error "Module not found" asked for 10 s stays 4 s, another
    // error 6 s, and one asked for 2 s keeps its 2 s.
    std::chrono::milliseconds time = duration.value_or(defaultDuration(type));
    if (type == AppNoticeType::error) {
        const QString lower = text.toLower();
        if (lower.contains(QStringLiteral("module not found")) || lower.contains(QStringLiteral("module was not found")))
            time = std::min(time, std::chrono::milliseconds(4s));
    }
    return std::min(time, std::chrono::milliseconds(6s));
}

bool AppNotice::show(const QString& message, Duration duration, AppNoticeType type, bool retryAfterFrame) {
    return detail_app_notice::present(message, duration, type, retryAfterFrame, nullptr);
}

bool detail_app_notice::present(const QString& message, AppNotice::Duration duration, AppNoticeType type, bool retryAfterFrame,
                                std::shared_ptr<AppNoticeHandle::State> handle) {
    using namespace std::chrono_literals;
    const QString text = message.trimmed();
    if (text.isEmpty() || (handle && handle->closed)) return false;

    NoticeMessenger* messenger = AppNotice::messengerKey().messenger();
    if (!messenger || !messenger->canShowNow()) {
        // The retry passes false, so it cannot queue another. It shares the handle's State, so a
        // close() before the next frame stops it at the check above.
        if (retryAfterFrame)
            AppNotice::messengerKey().afterNextFrame([message, duration, type, handle] { present(message, duration, type, false, handle); });
        return false;
    }

    LastShown& last = lastShown();
    const std::chrono::microseconds now = Clock::I().monotonic();
    // Measured from the last notice shown, since a dropped one leaves `last` as it is: after one
    // at 0 s, a repeat at 1.9 s is dropped and one at 2 s appears.
    if (last.at && last.text == text && last.type == type && now - *last.at < 2s) return false;
    last = {text, type, now};

    messenger->replaceWith({text, static_cast<int>(type), AppNotice::durationFor(type, text, duration)});
    // Raised before it is copied, so the first notice gets 1 and 0 keeps meaning not shown.
    ++shownCount();
    if (handle) handle->shownAs = shownCount();
    return true;
}

AppNoticeHandle AppNoticeHandle::error(const QString& message, AppNotice::Duration duration) {
    AppNoticeHandle handle;
    handle.state_ = std::make_shared<State>();
    detail_app_notice::present(message, duration, AppNoticeType::error, true, handle.state_);
    return handle;
}

bool AppNoticeHandle::current() const {
    return state_ && !state_->closed && state_->shownAs != 0 && state_->shownAs == detail_app_notice::shownCount();
}

void AppNoticeHandle::close() {
    // Read before `closed` is set, since current() is false from then on.
    const bool onScreen = current();
    if (state_) state_->closed = true;
    if (!onScreen) return;
    // A messenger without NoticeWithdrawal, or none at all, gives null here and nothing is
    // withdrawn.
    if (auto* withdrawal = dynamic_cast<NoticeWithdrawal*>(AppNotice::messengerKey().messenger())) withdrawal->withdrawCurrent();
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
