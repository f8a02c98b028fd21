#pragma once

// The role vocabulary of IR codes: which button of which remote a code stands for ("ky"), the AC
// temperature roles ("cool:24", "heat:22.5"), their display rank, label and icon, and the grouping of
// a module's codes into remotes by device name.

#include "models/ir_code.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One remote: the codes that share one trimmed device name (none: the codes without one).
struct IrRemoteGroup {
    std::optional<QString> device;
    QList<IRCodeM> codes;  // in display order
    // At least one code has an AC role.
    bool isAc() const;
};

// The AC modes in their order.
const QStringList& irAcModes();
// The role picker's lists.
const QStringList& irTvRoleChoices();
const QStringList& irAcRoleChoices();

struct IrAcTemperatureRole {
    QString mode;         // "cool" or "heat"
    QString temperature;  // as written in the key
};
// The key when it is exactly "cool:" or "heat:" and a decimal temperature.
std::optional<IrAcTemperatureRole> irAcTemperatureRole(const QString& key);

// Codes grouped by trimmed device name (case counts), each group by role rank (stable); named groups
// by their lower-cased names, the unnamed group last.
QList<IrRemoteGroup> groupIrCodesByDevice(const QList<IRCodeM>& codes);
int irRoleRank(const std::optional<QString>& key);
bool isIrSourceRole(const QString& key);
// An AC temperature role, "dry", "fan_only" or "auto"; not "off", "cool" or "heat".
bool isIrAcRole(const std::optional<QString>& key);
// A code the AC panel sends instead of the remote's grid: "off" or an AC role.
bool irAcControlled(const IRCodeM& code);
// The label of a role key in the current language.
QString irPresetLabel(const QString& key);
// A readable label from any key: "sources/hdmi_1" gives "Hdmi 1", "fan/speed/3" "Speed 3".
QString humanizeIrKey(const QString& key);
// The symbol of a role.
QString irRoleIcon(const std::optional<QString>& key);

class IrRoleTexts {
    Q_DECLARE_TR_FUNCTIONS(IrRoleTexts)
};
