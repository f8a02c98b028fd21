#pragma once

// Pull-to-refresh for a scrolling page body. One refresh operation (a Task) is reached three ways:
// F5 while the page is shown, the Refresh button this piece gives to the page's app bar, and a touch
// pull past the top of the list (QScroller, which also lets a short or empty list be pulled). While
// the operation runs a spinner stands at the top of the list and the Refresh button is disabled; a
// request during a run is ignored, so refreshes never overlap. The operation's failure is its own
// business: it should show and log what it wants, since an exception that reaches here is only logged.
//
//   auto* pull = new PullToRefresh(list, this, [this] { return reload(); });
//   appBar->setActions({pull->refreshButton()});

#include "platform/task.h"

#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <functional>

class QAbstractScrollArea;
class QWidget;

class PullToRefresh : public QObject {
    Q_OBJECT
public:
    using Refresh = std::function<Task<>()>;

    // Watches `area` (and is owned by it); `page` is the page whose F5 refreshes.
    PullToRefresh(QAbstractScrollArea* area, QWidget* page, Refresh refresh);

    // The app bar's Refresh button (tooltip "Refresh"), owned by whoever takes it in.
    QToolButton* refreshButton() const { return button_; }
    // Starts a refresh unless one runs; true when it started.
    bool trigger();
    bool isRefreshing() const { return refreshing_; }
    // The spinner shown at the top of the list while a refresh runs.
    QWidget* spinner() const { return spinner_; }

    // How far (logical pixels) the list must be pulled past its top before letting go refreshes.
    static constexpr int kPullDistance = 64;

signals:
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Task<> run();
    void setRefreshing(bool refreshing);
    void placeSpinner();
    void retranslate();

    // The piece is a child of the area, so the area outlives it; compared by address only, since
    // events still reach the filter while the area is being destroyed.
    QAbstractScrollArea* area_;
    QObject* areaObject_;
    QObject* viewport_;
    Refresh refresh_;
    QPointer<QToolButton> button_;
    QWidget* spinner_;
    bool refreshing_ = false;
    bool pulledFar_ = false;
};
