#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A module's firmware version, "4.105+483": only its runs of decimal digits count, each compared as
// a whole number, so 4.105 is newer than 4.98 and "4.03" has minor 3.
namespace FirmwareVersion {

// The digit runs of `version` in order, each without leading zeros ("0" for a run of zeros); none for
// an absent or blank text. Kept as texts so that a run of any length compares exactly.
QStringList parts(const std::optional<QString>& version);

// Negative when `a` is older than `b`, 0 when they are the same version, positive when newer. Missing
// parts count as 0 ("4.1" equals "4.1+0"); a version without parts is older than any other.
int compare(const std::optional<QString>& a, const std::optional<QString>& b);

}  // namespace FirmwareVersion
