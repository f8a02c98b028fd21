#pragma once

// The app lock's place around every page, directly inside the update gate. The lock is never enabled
// on this platform (AppLockService keeps every flag off whatever PIN entries secure storage holds),
// so the gate shows its page unchanged: there is no lock screen.

#include "services/app_lock_service.h"

#include <QPointer>
#include <QWidget>

class AppLockGate : public QWidget {
    Q_OBJECT
public:
    // Takes `page` as its child.
    explicit AppLockGate(QWidget* page, QWidget* parent = nullptr);
    QWidget* page() const { return page_; }
    // The registered lock service (null where none is registered, as in a bare shell).
    AppLockService* service() const { return service_; }

private:
    QPointer<QWidget> page_;
    QPointer<AppLockService> service_;
};
