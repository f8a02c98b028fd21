#include "views/app_update/app_update_gate.h"

#include "globals.h"
#include "services/app_update_policy_service.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/app_lock/app_lock_gate.h"
#include "views/app_update/app_update_surfaces.h"
#include "platform/navigator.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

AppUpdateGate::AppUpdateGate(AppUpdatePolicyService* policy, PageFactory build, QWidget* parent)
    : QWidget(parent), policy_(policy), build_(std::move(build)) {
    setObjectName(QStringLiteral("app-update-gate"));
    if (policy) {
        connect(policy, &AppUpdatePolicyService::decisionChanged, this, &AppUpdateGate::rebuild);
        connect(policy, &AppUpdatePolicyService::continuedRevisionChanged, this, &AppUpdateGate::rebuild);
    }
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &AppUpdateGate::rebuildLater);
    rebuild();
}

QWidget* AppUpdateGate::page() const { return lock_ ? lock_->page() : nullptr; }

bool AppUpdateGate::refusesBack() const { return persistent_ || required_; }

AppUpdateGate* AppUpdateGate::of(QWidget* widget) {
    for (QWidget* node = widget; node; node = node->parentWidget())
        if (auto* gate = qobject_cast<AppUpdateGate*>(node)) return gate;
    return nullptr;
}

QWidget* AppUpdateGate::shownPage(QWidget* entry) {
    auto* gate = qobject_cast<AppUpdateGate*>(entry);
    if (!gate) return entry;
    QWidget* page = gate->page();
    return page ? page : gate;
}

QUrl AppUpdateGate::supportUrl() {
    // The maker's support page: the path "/support" at the cloud's origin (scheme, host and port).
    const QUrl base(server_url());
    QUrl url;
    url.setScheme(base.scheme());
    url.setHost(base.host());
    url.setPort(base.port());
    url.setPath(QStringLiteral("/support"));
    return url;
}

Task<> AppUpdateGate::_open(std::optional<QUrl> url) {
    // Only an https address: an installer is never fetched over plain text.
    if (!url || url->scheme() != QLatin1String("https") || url->host().isEmpty()) co_return;
    co_await Utils::launchExternalUrl(*url, true);
}

void AppUpdateGate::drop(QPointer<QWidget>& surface) {
    // The surface's own button may be the one that asked for this redraw: it goes after this event.
    if (!surface) return;
    surface->hide();
    surface->deleteLater();
    surface = nullptr;
}

void AppUpdateGate::rebuildLater() {
    // The texts and colours follow a new language or look once the change has gone through.
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuildQueued_ = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

void AppUpdateGate::rebuild() {
    AppUpdatePolicyService* policy = policy_;
    const bool required = policy && policy->showRequired();
    const bool persistent = policy && !required && policy->showPersistent();
    const bool recommended = policy && !required && policy->showRecommended();

    // Every surface is drawn anew from the current decision.
    drop(required_);
    drop(banner_);
    drop(persistent_);
    if (barrier_) {
        barrier_->hide();
        barrier_->deleteLater();
        barrier_ = nullptr;
    }
    if (required && lock_) {
        // Nothing stands behind the required page: a page built before the decision goes.
        lock_->hide();
        lock_->deleteLater();
        lock_ = nullptr;
    }
    if (!required && !lock_) {
        QWidget* page = build_ ? build_() : nullptr;
        if (!page) {
            // A page handed over already built cannot come back: its entry leaves the navigator.
            QMetaObject::invokeMethod(this, [this] { Navigator::closePage(this); }, Qt::QueuedConnection);
        }
        lock_ = new AppLockGate(page, this);
        lock_->show();
    }
    if (lock_) {
        lock_->setVisible(!required);
        // The page under the barrier takes no keys either.
        lock_->setEnabled(!persistent);
    }
    if (!policy) return place();

    const AppUpdateDecision decision = policy->decision();
    const auto update = [url = decision.updateUrl] { detach(_open(url), "AppUpdateGate::_open"); };
    QPointer<AppUpdatePolicyService> service = policy;
    if (required) {
        required_ = AppUpdateSurfaces::requiredSurface(decision, policy->package().version, update,
                                                       [] {
        // The cloud's own origin, accepted as the base address already.
        detach(Utils::launchExternalUrl(supportUrl(), true), "AppUpdateGate support page");
    });
        required_->setParent(this);
        required_->show();
    }
    if (recommended) {
        banner_ = AppUpdateSurfaces::recommendedBanner(decision, update, [service] {
            if (service) service->dismissRecommended();
        });
        banner_->setParent(this);
        banner_->show();
        banner_->raise();
        AppUpdateSurfaces::shadeBanner(banner_, this);
    }
    if (persistent) {
        persistent_ = AppUpdateSurfaces::persistentDialog(decision, update, [service] {
            if (service) service->continuePersistent();
        });
        barrier_ = new UpdateBarrier(persistent_, this);
        barrier_->show();
        barrier_->raise();
        if (isVisible())
            if (QWidget* later = persistent_->findChild<QWidget*>(QStringLiteral("update-continue"))) later->setFocus();
    }
    place();
}

void AppUpdateGate::place() {
    const QRect area = rect();
    if (lock_) lock_->setGeometry(area);
    if (required_) required_->setGeometry(area);
    if (barrier_) barrier_->setGeometry(area);
    if (banner_) {
        const int width = std::max(0, std::min(620, area.width() - 32));
        const int height = banner_->hasHeightForWidth() ? banner_->heightForWidth(width) : banner_->sizeHint().height();
        banner_->setGeometry(area.x() + (area.width() - width) / 2, area.y() + 12, width, height);
    }
}

void AppUpdateGate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void AppUpdateGate::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) rebuildLater();
    QWidget::changeEvent(event);
}
