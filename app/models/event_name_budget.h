#pragma once

// Older firmware (API generation 1 below 4.61+145) reports schedule runs, rule runs and security
// sensor triggers in one JSON text of at most 127 bytes holding the device name and the item's name;
// a longer report is never sent. These functions tell the name editors how many bytes a name may use.

#include <QCoreApplication>
#include <QString>

#include <optional>

struct ModuleVM;

enum class LegacyEventKind { schedule, rule, securitySensor };

// "LegacyEventKind.schedule", "LegacyEventKind.rule", "LegacyEventKind.securitySensor".
QString legacyEventKindName(LegacyEventKind kind);

// Bytes left for a name in the widest report of this kind (may be 0 or negative), or none when the
// module sets no limit. `id` is the item's id (a security sensor's type number), `code` a security
// sensor's code, `deviceName` a device name to test in place of the module's own.
std::optional<qint64> legacyEventNameBudget(const ModuleVM& module, LegacyEventKind kind, std::optional<qint64> id,
                                            std::optional<qint64> code = std::nullopt,
                                            std::optional<QString> deviceName = std::nullopt);

// Whether `name` fits `budget` in UTF-8 bytes (no budget, no name and an empty name always fit).
bool legacyEventNameFits(const std::optional<QString>& name, std::optional<qint64> budget);

// The message the name editors show when the name does not fit, in the current language; none when
// it fits.
class LegacyEventNameTexts {
    Q_DECLARE_TR_FUNCTIONS(LegacyEventNameTexts)

public:
    static std::optional<QString> legacyEventNameError(const std::optional<QString>& name, std::optional<qint64> budget);
};
