#pragma once

#include "platform/clock.h"
#include "platform/navigator.h"
#include "utils/app_notice_handle.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

class QLabel;

// The card of one notice: an accent bar, a round badge with the kind's icon, the text (at most 4
// lines) and a close button. Read by screen readers as a live region.
class AppNoticeCard : public QWidget {
    Q_OBJECT
public:
    AppNoticeCard(const NoticeRequest& request, QWidget* parent = nullptr);
    QString text() const;
    int kind() const { return kind_; }
    std::chrono::milliseconds duration() const { return duration_; }
    // The kind's accent colour in the current theme.
    static QColor accent(int kind);

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int kind_;
    std::chrono::milliseconds duration_;
    QLabel* text_;
    QPointF pressedAt_;
    bool pressed_ = false;
};

// The app's one notice messenger: floats the current notice near the bottom of the window over every
// page, 420 wide and centred in a window at least 520 wide, else across it with margins of 12. It
// takes no input outside the card. The host itself stays hidden: it only watches the window's root.
class AppNoticeHost : public QWidget, public NoticeMessenger, public NoticeWithdrawal {
    Q_OBJECT
public:
    explicit AppNoticeHost(QWidget* parent);
    ~AppNoticeHost() override;

    // The notice on screen now, or null.
    AppNoticeCard* currentCard() const { return card_; }

    bool canShowNow() const override;
    double windowWidth() const override;
    void replaceWith(const NoticeRequest& request) override;
    void afterNextFrame(std::function<void()> fn) override;
    void withdrawCurrent() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dismiss();
    void place();
    void runAfterFrame();

    QPointer<AppNoticeCard> card_;
    ClockTimer timer_;
    std::vector<std::function<void()>> afterFrame_;
    bool frameQueued_ = false;
};
