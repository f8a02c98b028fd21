#pragma once

// KeptNotices: a notice messenger that can always show and keeps every notice it is asked to show,
// in order, for the test to read (install it with AppNotice::messengerKey()). Its window is `width`
// wide (desktop-sized unless told).

#include "utils/app_notice.h"

#include <QList>
#include <QStringList>

#include <functional>

class KeptNotices : public NoticeMessenger {
public:
    explicit KeptNotices(double width = 1280) : width_(width) {}
    bool canShowNow() const override { return true; }
    double windowWidth() const override { return width_; }
    void replaceWith(const NoticeRequest& request) override { shown.append(request); }
    void afterNextFrame(std::function<void()> fn) override { fn(); }
    // The texts of the notices shown.
    QStringList texts() const {
        QStringList out;
        for (const NoticeRequest& request : shown) out.append(request.text);
        return out;
    }
    QList<NoticeRequest> shown;

private:
    double width_;
};

// KeptNotices installed as the app's messenger for as long as it lives (a fixture's member: from
// before the fixture's world starts until after it ends), the duplicate guard reset at both ends.
class InstalledKeptNotices : public KeptNotices {
public:
    InstalledKeptNotices() {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(this);
    }
    ~InstalledKeptNotices() override {
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }
    InstalledKeptNotices(const InstalledKeptNotices&) = delete;
    InstalledKeptNotices& operator=(const InstalledKeptNotices&) = delete;
};
