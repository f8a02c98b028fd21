#pragma once

// The rule screens by name. The list (ModuleRoutes::kIFTTHomeV) takes the module; the others take the
// module and, under their route id, what their opener gave through IftPageLink:
//   kIFTTDetailsV          an IFTTM; hands back the edited IFTTM
//   kIFT_ifV               a condition group, QList<IfBase>; hands back the edited group
//   kIFTT_thenSelectTypeV  nothing; hands back a new blank ThenBase
//   kIFTT_thenSwitchV      a ThenBase holding a ThenSwitch; hands back the edited ThenBase
//   kIFTT_thenNotifyV      an IftActionEdit (a ThenNotify and whether the auto message is offered)
//   kIFTT_thenSmsV         an IftActionEdit (a ThenSms or ThenCloudSms and the same flag)
//   kIFTT_thenCallV        a ThenBase holding a ThenCall

#include "models/then_actions.h"

#include <QString>
#include <QWidget>

struct RouteArgs;

// What the message editors are given.
struct IftActionEdit {
    ThenBase action;
    bool autoMessageOffered = false;
};

namespace IftRoutes {

inline const QString kIFTTDetailsV = QStringLiteral("IFTTDetailsV");
inline const QString kIFT_ifV = QStringLiteral("IFT_ifV");
inline const QString kIFTT_thenSelectTypeV = QStringLiteral("IFTT_thenSelectTypeV");
inline const QString kIFTT_thenSwitchV = QStringLiteral("IFTT_thenSwitchV");
inline const QString kIFTT_thenNotifyV = QStringLiteral("IFTT_thenNotifyV");
inline const QString kIFTT_thenSmsV = QStringLiteral("IFTT_thenSmsV");
inline const QString kIFTT_thenCallV = QStringLiteral("IFTT_thenCallV");

// The page of `name` with `args`, or null when `name` is not a rule screen or the screen was opened
// without what it needs.
QWidget* build(const QString& name, const RouteArgs& args);
// Every name build() serves.
QStringList names();

}  // namespace IftRoutes
