/*
 * Runs an asynchronous refresh for a scroll area, asked for by a button, by F5 or by a pull past
 * the top. These meet in trigger(), which turns a request away while refreshing_ is set and
 * otherwise starts run() as a detached task. run() raises the flag, awaits the callback and lowers
 * the flag again, and setRefreshing() keeps the button, the spinner and the signal in step with
 * it. Pulls are seen through an event filter on the viewport.
 */
#include "wids/pull_to_refresh.h"
#include "platform/page_guard.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "wids/busy_indicator.h"
#include "wids/flick_gesture.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QShortcut>
#include <QToolButton>

PullToRefresh::PullToRefresh(QAbstractScrollArea* area, QWidget* page, Refresh refresh)
    : QObject(area), area_(area), areaObject_(area), viewport_(area->viewport()), refresh_(std::move(refresh)), button_(new QToolButton), spinner_(new BusyIndicator(area)) {
    button_->setObjectName(QStringLiteral("pull-to-refresh-button"));
    button_->setAutoRaise(true);
    button_->setIcon(AppIcons::icon(QStringLiteral("refresh"), AppTheme::current()[ColorRole::onSurface]));
    connect(button_, &QToolButton::clicked, this, [this] { trigger(); });
    // The button lives in the app bar; it must not outlive the list it refreshes.
    connect(area, &QObject::destroyed, button_, &QObject::deleteLater);

    // With Qt::WindowShortcut, F5 works wherever the focus is in the page's window, not just
    // inside the list.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), page, nullptr, nullptr, Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] { trigger(); });

    spinner_->setObjectName(QStringLiteral("pull-to-refresh-spinner"));
    spinner_->hide();

    // A touch drag scrolls the list and may pull it past its top, also when it has nothing to scroll.
    QWidget* viewport = area->viewport();
    grabFlick(viewport, QScroller::TouchGesture);
    QScrollerProperties properties = QScroller::scroller(viewport)->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QScrollerProperties::OvershootAlwaysOn);
    QScroller::scroller(viewport)->setScrollerProperties(properties);
    viewport->installEventFilter(this);
    area->installEventFilter(this);
    retranslate();
}

bool PullToRefresh::trigger() {
    if (refreshing_) return false;
    detach(run(), "PullToRefresh");
    return true;
}

Task<> PullToRefresh::run() {
    // The object may be destroyed while the refresh is awaited, so the guard is tested before the
    // flag is lowered.
    const PageGuard self(this);
    setRefreshing(true);
    // A refresh that throws a std::exception is logged and then ends like a finished one, so the
    // button is enabled again and the spinner goes.
    try {
        co_await self->refresh_();
    } catch (const std::exception& error) {
        LogA::e(QStringLiteral("refresh failed: %1").arg(QString::fromUtf8(error.what())));
    }
    if (self) self->setRefreshing(false);
}

void PullToRefresh::setRefreshing(bool refreshing) {
    if (refreshing_ == refreshing) return;
    refreshing_ = refreshing;
    if (button_) button_->setEnabled(!refreshing);
    spinner_->setVisible(refreshing);
    if (refreshing) {
        placeSpinner();
        spinner_->raise();
    }
    emit refreshingChanged(refreshing);
}

void PullToRefresh::placeSpinner() {
    const QSize size = spinner_->sizeHint();
    // Centred across, 12 below the area's top edge: an area 400 wide and a spinner 32 wide give x
    // = 184.
    spinner_->setGeometry((area_->width() - size.width()) / 2, 12, size.width(), size.height());
}

void PullToRefresh::retranslate() {
    if (button_) button_->setToolTip(tr("Refresh"));
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched == areaObject_) {
        if (event->type() == QEvent::Resize) placeSpinner();
        if (event->type() == QEvent::LanguageChange) retranslate();
        return false;
    }
    if (watched == viewport_ && event->type() == QEvent::Scroll) {
        // The scroller reports how far the content is pulled past its edge; past the top by the
        // pull distance arms the refresh, and letting go runs it.
        const auto* scroll = static_cast<QScrollEvent*>(event);
        const bool atTop = area_->verticalScrollBar()->value() <= area_->verticalScrollBar()->minimum();
        // Overshoot past the top is negative: with a pull distance of 80, -80 arms the refresh and
        // -79 does not. Once armed it stays so until the scroll finishes, even if the content is
        // moved back before that.
        if (atTop && scroll->overshootDistance().y() <= -kPullDistance) pulledFar_ = true;
        if (scroll->scrollState() == QScrollEvent::ScrollFinished) {
            // The flag is cleared before the refresh starts, so the next gesture begins unarmed.
            const bool pulled = pulledFar_;
            pulledFar_ = false;
            if (pulled) trigger();
        }
    }
    return false;
}
