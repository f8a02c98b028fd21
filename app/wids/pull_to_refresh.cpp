#include "wids/pull_to_refresh.h"

#include "startup_screens.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTouchEvent>
#include <QVBoxLayout>

WPullToRefresh::WPullToRefresh(QScrollArea* scroll, std::function<Task<>()> onRefresh, QWidget* parent)
    : QWidget(parent), scroll_(scroll), onRefresh_(std::move(onRefresh)), spinner_(new BusyIndicator) {
    setObjectName(QStringLiteral("pullToRefresh"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    spinner_->setObjectName(QStringLiteral("pullToRefreshSpinner"));
    spinner_->hide();
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    column->addWidget(scroll_, 1);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &WPullToRefresh::trigger);
    scroll_->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    scroll_->viewport()->installEventFilter(this);
}

void WPullToRefresh::trigger() {
    if (refreshing_ || !onRefresh_) return;
    detach(run(), "WPullToRefresh::run");
}

Task<> WPullToRefresh::run() {
    QPointer<WPullToRefresh> self(this);
    refreshing_ = true;
    spinner_->show();
    emit refreshingChanged(true);
    try {
        co_await onRefresh_();
    } catch (...) {
        // The page reports its own failures; the spinner ends either way.
    }
    if (!self) co_return;
    refreshing_ = false;
    spinner_->hide();
    emit refreshingChanged(false);
}

bool WPullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched != scroll_->viewport()) return false;
    switch (event->type()) {
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // A pull counts only from the top of the body.
        if (touch->points().size() == 1 && scroll_->verticalScrollBar()->value() == 0) pullStart_ = touch->points().first().position().y();
        pulled_ = 0;
        event->accept();
        return true;
    }
    case QEvent::TouchUpdate: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (pullStart_ && !touch->points().isEmpty()) pulled_ = touch->points().first().position().y() - *pullStart_;
        return true;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const bool pulled = event->type() == QEvent::TouchEnd && pullStart_ && pulled_ >= kPullDistance;
        pullStart_.reset();
        pulled_ = 0;
        if (pulled) trigger();
        return true;
    }
    default:
        return false;
    }
}
