#pragma once

// STAND-INS until the security-system screens, the module pages and the
// location assignment sheet land: the least that the home's module section needs of them. Each is
// replaced by its real screen or component.

#include "models/dout.h"
#include "models/module_vm.h"
#include "platform/task.h"

#include <QString>
#include <QWidget>

#include <functional>

class AppButton;

// STAND-IN arm and disarm control of a module's security system: Off, Stay (firmware 4.32 and
// later) and Away; a choice sends the arm request through the command handlers.
class WSS_ON_OFF : public QWidget {
    Q_OBJECT
public:
    explicit WSS_ON_OFF(ModuleVM module, QWidget* parent = nullptr);
    QList<AppButton*> choices() const { return choices_; }

private:
    ModuleVM module_;
    QList<AppButton*> choices_;
};

// STAND-IN warning banner: an icon and the text on a tinted card; a tap runs `onTap`.
class NotificationCard : public QWidget {
    Q_OBJECT
public:
    NotificationCard(std::function<void()> onTap, const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_; }
    void tap();

private:
    std::function<void()> onTap_;
    QString text_;
};

// STAND-IN firmware update screen: opens its least page by name and returns when it is on top (the
// real screen returns when it is closed).
namespace ModuleUpdateV {
Task<> open(ModuleVM module);
}

// STAND-IN location assignment sheet of one module: opens its least page by name.
namespace HomeLocationAssignment {
Task<> show(QWidget* context, ModuleVM module);
}
