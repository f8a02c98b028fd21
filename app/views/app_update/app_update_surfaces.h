#pragma once

// The three ways the update gate shows a decision: a banner over the page (recommended), a card over
// a dark barrier (persistent), and a page of its own in place of every page (required). Each takes
// its title and body from the decision's message and its own texts where the message is missing;
// "Update now" is disabled when the decision has no link to open.

#include "services/app_update_policy_service.h"

#include <QWidget>

#include <functional>

class QScrollArea;

class AppUpdateSurfaces : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // A raised card: update icon, title, body, "Update now" and the close button "Remind me later".
    static QWidget* recommendedBanner(const AppUpdateDecision& decision, Action update, Action dismiss);
    // The banner's soft shadow, inside `host` (the banner's parent, with room around it), right below it.
    static void shadeBanner(QWidget* banner, QWidget* host);
    // The card over the barrier: icon, title, body, the enforcement date line when there is one, "Update
    // now" and "Continue for now". Scrolls when the window is low.
    static QWidget* persistentDialog(const AppUpdateDecision& decision, Action update, Action continueForNow);
    // The blocking page: badge, title, body, the version pill when the latest version is known, "Update
    // now" and "Contact support".
    static QWidget* requiredSurface(const AppUpdateDecision& decision, const QString& installedVersion, Action update,
                                    Action support);

    // "This update becomes required after " and the date in the current language's full date form.
    static QString enforcementLine(const Instant& startsAt);
};

// The dark, semi-transparent barrier under the persistent card: it takes every tap and does nothing
// with it.
class UpdateBarrier : public QWidget {
    Q_OBJECT
public:
    explicit UpdateBarrier(QWidget* card, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* scroll_;
};
