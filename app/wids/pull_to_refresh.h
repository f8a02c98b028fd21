#pragma once

// Pull-to-refresh around a page's scrolling body: F5 (while focus is inside), a Refresh action the
// page puts in its app bar (trigger()), and on a touch screen a pull down past the top by 80 px. A
// spinner stands above the body from the start of a refresh until it ends; a refresh asked while one
// runs is ignored.

#include "platform/task.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class BusyIndicator;

class WPullToRefresh : public QWidget {
    Q_OBJECT
public:
    WPullToRefresh(QScrollArea* scroll, std::function<Task<>()> onRefresh, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }
    bool isRefreshing() const { return refreshing_; }
    // Runs the refresh now (the app bar's Refresh and F5).
    void trigger();

    static constexpr int kPullDistance = 80;

signals:
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Task<> run();

    QScrollArea* scroll_;
    std::function<Task<>()> onRefresh_;
    BusyIndicator* spinner_;
    bool refreshing_ = false;
    std::optional<qreal> pullStart_;
    qreal pulled_ = 0;
};
