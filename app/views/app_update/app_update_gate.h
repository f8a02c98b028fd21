#pragma once

// The update gate around every page (and the app lock's gate inside it): it turns the update
// policy's decision into a banner over the page (recommended), a card over a barrier that takes every
// tap (persistent), or a page of its own in place of the page (required), and redraws whenever the
// decision or the "Continue for now" choice changes. The page is built only once no required decision
// stands, so a required update never builds what it blocks. Back is refused while the persistent card
// or the required page shows; neither is a dialog that Escape closes.

#include "platform/task.h"
#include "views/app_lock/app_lock_gate.h"
#include "views/app_update/app_update_surfaces.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>


class AppUpdateGate : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*()>;

    // `policy` null: the page alone, as where no update policy runs. While a required decision stands
    // the page is not built; one built before it is closed, and built again once the decision ends (a
    // page handed over already built cannot be: its gate then leaves the navigator).
    AppUpdateGate(AppUpdatePolicyService* policy, PageFactory build, QWidget* parent = nullptr);

    // The wrapped page; null while it has not been built.
    QWidget* page() const;
    AppLockGate* lockGate() const { return lock_; }
    // The surfaces shown now (null when not).
    QWidget* banner() const { return banner_; }
    QWidget* persistentCard() const { return persistent_; }
    QWidget* requiredSurface() const { return required_; }
    // True while the persistent card or the required page shows: the system's back does nothing.
    bool refusesBack() const;

    // Opens `url` in the browser (with the "Connection error" notice when that fails); nothing for none
    // and for any address but https.
    static Task<> _open(std::optional<QUrl> url);
    // What "Contact support" of the required page opens: "/support" at the cloud's origin.
    static QUrl supportUrl();

    // The gate that holds `widget` as its page, or `widget` itself when it is a gate; null otherwise.
    static AppUpdateGate* of(QWidget* widget);
    // The page a navigator entry shows: the gate's page once built, else the gate itself.
    static QWidget* shownPage(QWidget* entry);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void rebuildLater();
    void place();
    void drop(QPointer<QWidget>& surface);

    QPointer<AppUpdatePolicyService> policy_;
    PageFactory build_;
    bool rebuildQueued_ = false;
    QPointer<AppLockGate> lock_;
    QPointer<QWidget> banner_;
    QPointer<QWidget> persistent_;
    QPointer<UpdateBarrier> barrier_;
    QPointer<QWidget> required_;
};
