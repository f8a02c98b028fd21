#pragma once

// The texts of the device information screen that follow from the module view alone: uptime,
// hardware version, device clock, reset reason, the alerts of the status word, the signal bars of the
// cellular row, and the summary that "Share" hands on.

#include "models/module_vm.h"
#include "theme/color_scheme.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

namespace ModuleInfoText {

// "N/A" below 1 s; else "1d 1h 1m", "1h 0m", "1m 1s" or "59s". The page writes the numbers in the
// language's digits (localDigits); the shared summary keeps Latin digits, as its English keys do.
QString formatUptime(std::optional<qint64> seconds, bool localDigits = false);
// Tenths as the shortest decimal with a point ("1.0", "1.2"); none when absent.
std::optional<QString> hardwareVersion(std::optional<qint64> tenths);
// "yyyy-MM-dd HH:mm:ss" in this computer's time zone; none unless the module clock is above 0.
std::optional<QString> deviceTime(std::optional<qint64> secondsSince1970);
// The reset reason in the current language.
QString resetReasonLabel(ResetReasonLast reason);
// 4 bars from quality 12, 3 from 8, 2 from 4, 1 from 1, none at 0.
int signalBars(int csq);

struct Alert {
    ColorRole colour;
    QString icon;
    QString text;  // English in every language
    bool operator==(const Alert&) const = default;
};
// The alerts the status word raises, in their fixed order.
QList<Alert> collectAlerts(const StatusFlags& status);

// What the share text says of the links, worked out by the screen.
struct ShareLinks {
    QString directStateText;       // the local connection's text in the current language
    CloudPresence remote = CloudPresence::unknown;
};
// The module's model: "pn", else the type's code text.
QString model(const ModuleVM& module);
// The Wi-Fi signal percent of the state "rssi" (0 when absent).
int wifiPercent(const ModuleVM& module);
// The uplink suffix: " · SIM", " · LAN", " · " + `wifiLabel`, or empty.
QString withCloudLink(const ModuleVM& module, const QString& wifiLabel);
// Eleven "key: value" lines, an empty line and "APP: " with the app's version.
QString shareText(const ModuleVM& module, const ShareLinks& links, const QString& appVersion);

}  // namespace ModuleInfoText
