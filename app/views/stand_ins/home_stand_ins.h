#pragma once

// STAND-INS until the invites card, the inbox screen and the
// dashboard home land: the least that the classic home needs of them. Each is
// replaced by its real screen or component.

#include "models/module_vm.h"
#include "models/ws_reconnect_status.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace HomeRoutes {
// STAND-IN: the inbox screen's route; it opens as the least page until the inbox lands.
inline const QString kNotificationsV = QStringLiteral("NotificationsV");
// STAND-IN: the invites screen's route; the same.
inline const QString kDeviceInvitesV = QStringLiteral("DeviceInvitesV");
}  // namespace HomeRoutes

// STAND-IN invites card: the number of pending invites; a tap opens the invites screen.
class DeviceInvitesCard : public QWidget {
    Q_OBJECT
public:
    explicit DeviceInvitesCard(int count, QWidget* parent = nullptr);
    void setCount(int count);
    int count() const { return count_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    int count_;
    QLabel* text_;
};

// STAND-IN dashboard home: a marked page that lists the top cards and the classic sections it is given.
class HomeDashboardV : public QWidget {
    Q_OBJECT
public:
    HomeDashboardV(QList<ModuleVM> modules, QList<QWidget*> topCards, QList<QWidget*> classicSections, bool wideLayout,
                   double tileWidth, std::function<void()> onRefresh, QWidget* parent = nullptr);
    qsizetype moduleCount() const { return modules_.size(); }

private:
    QList<ModuleVM> modules_;
    std::function<void()> onRefresh_;
};
