#pragma once

// A notice its caller may take back: a screen closes its own notice when it closes. close() removes
// the notice while it is the one on screen (not one that replaced it), and keeps one that still
// waits for a frame from showing at all. An empty handle closes nothing.

#include "utils/app_notice.h"

#include <QString>

#include <memory>

// What a messenger that can take its visible notice back offers besides NoticeMessenger.
class NoticeWithdrawal {
public:
    virtual ~NoticeWithdrawal() = default;
    // Removes the notice on screen now, if any.
    virtual void withdrawCurrent() = 0;
};

class AppNoticeHandle {
public:
    // Shows an error notice as AppNotice::error does, with the handle that takes it back.
    static AppNoticeHandle error(const QString& message, AppNotice::Duration duration = std::nullopt);

    // Whether the notice is on screen now (shown, not yet replaced or closed through this handle).
    bool current() const;
    void close();

    struct State {
        bool closed = false;
        quint64 shownAs = 0;  // the number it was shown under; 0 while not shown
    };

private:
    std::shared_ptr<State> state_;
};
