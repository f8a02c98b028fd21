#pragma once

// The one-line descriptions of a rule's conditions and actions, as the rule list and the rule editor
// show them. Each text is built in the app's language of the moment it is asked for, and names
// inputs, outputs, sensors, schedules, scenes and stored codes by the names the module holds.

#include "models/iftt_rule.h"
#include "models/module_vm.h"

#include <QCoreApplication>
#include <QString>

class IftTexts {
    Q_DECLARE_TR_FUNCTIONS(IftTexts)

public:
    // "For more than 30 seconds Input 1 was on ", "Time is between 08:00 and 17:30 on Sat, Sun",
    // "Security mode is 9"; "Invalid type" for a condition that lacks what its type needs.
    static QString condition(const IfBase& condition, const ModuleVM& module);
    // "Turn output 3 Off for 0 seconds", "Send IR code #4 ×3", "HTTP GET x". An HTTP action that
    // commands a module of the account is described through the app-wide module list.
    static QString action(const ThenBase& action, const ModuleVM& module);

    // The name a stored-RF-code action shows: its own name, else the stored code's, else "#" + id.
    static QString rfSendName(const ThenRFSend& action, const ModuleVM& module);
    // A real number in its shortest exact decimal form with at least one decimal: 21.0, 21.5.
    static QString realText(double value);
    // "08:30" from seconds since midnight.
    static QString hourMinute(qint64 seconds);
    // "Everyday" for 127, else the short names of the set days from Saturday on, joined by ", ".
    static QString weekdays(qint64 mask);
};
