/*
 * Wraps a page in a layout without margins, so that it fills the gate, and looks the lock service
 * up once, at construction.
 */
#include "views/app_lock/app_lock_gate.h"

#include "platform/registry.h"
#include "services/app_lock_service.h"

#include <QVBoxLayout>

AppLockGate::AppLockGate(QWidget* page, QWidget* parent)
    : QWidget(parent), page_(page), service_(Registry::tryFind<AppLockService>()) {
    setObjectName(QStringLiteral("app-lock-gate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (page) {
        layout->addWidget(page);
        page->show();
    }
}
