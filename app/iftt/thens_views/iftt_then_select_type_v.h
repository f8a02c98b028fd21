#pragma once

// "What to do": the kinds of action this module can run, in three groups (Devices, Automations,
// Notifications); a tap on an enabled option hands back a new blank action of that kind at once.
// Only "Cloud SMS" can stand greyed: it needs WebSocket as the module's remote transport.

#include "models/module_vm.h"
#include "models/then_actions.h"

#include <QWidget>

class IFTT_thenSelectTypeV : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString group;     // "Devices", "Automations", "Notifications"
        QString icon;
        QString title;
        QString subtitle;
        bool enabled = true;
        ThenBase action;   // what a tap hands back
    };
    // The options shown for `module`, in order.
    static QList<Option> options(const ModuleVM& module);

    IFTT_thenSelectTypeV(ModuleVM module, QString linkKey, QWidget* parent = nullptr);

    // Hands back the option's action and closes the page; nothing for a disabled option.
    void choose(const Option& option);

private:
    ModuleVM module_;
    QString linkKey_;
};
