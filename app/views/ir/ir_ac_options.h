#pragma once

// An air conditioner's remote as a table of mode and temperature: the codes whose roles name an AC
// state ("off", "cool:24", "heat:22.5", "dry", ...), for the AC panel of a remote card.

#include "models/ir_code.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct IrAcOptions {
    std::optional<IRCodeM> offCode;
    // mode → temperature (none: the mode's own code) → code. A temperature key of none sorts first.
    QMap<QString, QMap<std::optional<double>, IRCodeM>> byMode;

    // Codes without a role or not stored on the module (id none or 0) are skipped; the first "off"
    // wins, a later code of the same mode and temperature replaces the earlier one.
    static IrAcOptions of(const QList<IRCodeM>& codes);
    // The present modes in the AC mode order.
    QStringList modes() const;
    // The mode's temperatures, rising; empty for a missing mode.
    QList<double> temperatures(const QString& mode) const;
    // The middle temperature (the upper middle for an even count) without a wish; else the nearest,
    // the lower at a tie; none when the mode has no temperatures.
    std::optional<double> nearestTemperature(const QString& mode, std::optional<double> wanted) const;
    std::optional<IRCodeM> code(const QString& mode, std::optional<double> temperature = std::nullopt) const;
};

// The panel's selection as it opens: the remembered role's mode (and temperature, else 24) when
// present, else the first present mode; the nearest temperature of that mode.
struct IrAcSelection {
    std::optional<QString> mode;
    std::optional<double> temperature;
    bool operator==(const IrAcSelection&) const = default;
};
IrAcSelection irAcInitialSelection(const IrAcOptions& options, const std::optional<QString>& lastRole);
// "24°", "24.5°"; "-" for none.
QString irAcTemperatureText(std::optional<double> temperature);
