#pragma once

// STAND-INS until the special-mode and cloud dialogs and the dashboard home land: the least that the
// classic home needs of them. Each is replaced by its real screen or component.

#include "models/module_vm.h"
#include "models/ws_reconnect_status.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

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

// STAND-IN: the explanation of demo or offline mode.
void showSpecialModeDialog(bool demo);
// STAND-IN: what the cloud indicator says when tapped; in a disconnected state it also asks the hub
// to connect the cloud socket.
void onCloudIconTap(WSReconnectStatus status);
