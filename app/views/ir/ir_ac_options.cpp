/*
 * Sorts stored IR codes into a table of mode and temperature and answers the lookups an AC panel
 * makes on it. `of` fills the table, and the other methods just read it. `irAcInitialSelection`
 * chains them to turn a remembered role into a mode and temperature the table really holds.
 */
#include "views/ir/ir_ac_options.h"

#include "views/ir/ir_remote_layout.h"

#include <cmath>

IrAcOptions IrAcOptions::of(const QList<IRCodeM>& codes) {
    IrAcOptions options;
    for (const IRCodeM& code : codes) {
        if (!code.ky || !code.id || *code.id == 0) continue;
        const QString& role = *code.ky;
        if (role == QLatin1String("off")) {
            if (!options.offCode) options.offCode = code;
        } else if (const std::optional<IrAcTemperatureRole> temperature = irAcTemperatureRole(role)) {
            options.byMode[temperature->mode].insert(temperature->temperature.toDouble(), code);
        } else if (irAcModes().contains(role)) {
            options.byMode[role].insert(std::nullopt, code);
        }
    }
    return options;
}

QStringList IrAcOptions::modes() const {
    QStringList present;
    // Walks the fixed mode list, because the map's own keys would come out in alphabetical order.
    for (const QString& mode : irAcModes())
        if (byMode.contains(mode)) present.append(mode);
    return present;
}

QList<double> IrAcOptions::temperatures(const QString& mode) const {
    QList<double> list;
    for (const std::optional<double>& key : byMode.value(mode).keys())
        if (key) list.append(*key);
    return list;
}

std::optional<double> IrAcOptions::nearestTemperature(const QString& mode, std::optional<double> wanted) const {
    const QList<double> list = temperatures(mode);
    if (list.isEmpty()) return std::nullopt;
    // For 18, 20, 22 and 24 the index is 4 / 2 = 2, which picks 22.
    if (!wanted) return list[list.size() / 2];
    double best = list.first();
    // The strict comparison on a rising list settles ties downwards: with 22 and 24 and a wish of
    // 23, 22 stays.
    for (double t : list)
        if (std::abs(t - *wanted) < std::abs(best - *wanted)) best = t;
    return best;
}

std::optional<IRCodeM> IrAcOptions::code(const QString& mode, std::optional<double> temperature) const {
    const auto found = byMode.constFind(mode);
    if (found == byMode.constEnd()) return std::nullopt;
    const auto slot = found->constFind(temperature);
    if (slot == found->constEnd()) return std::nullopt;
    return *slot;
}

IrAcSelection irAcInitialSelection(const IrAcOptions& options, const std::optional<QString>& lastRole) {
    const QStringList modes = options.modes();
    if (modes.isEmpty()) return {};
    std::optional<QString> mode;
    // Stays the wish when the remembered role is a bare mode without a temperature.
    std::optional<double> wanted = 24;
    if (lastRole) {
        if (const std::optional<IrAcTemperatureRole> role = irAcTemperatureRole(*lastRole)) {
            mode = role->mode;
            wanted = role->temperature.toDouble();
        } else if (modes.contains(*lastRole)) {
            mode = *lastRole;
        }
    }
    // A remembered mode that has no codes now gives way to the first one, but its temperature is
    // kept as the wish: "heat:22.5" without heat codes opens the first mode as near to 22.5 as it
    // goes.
    if (!mode || !modes.contains(*mode)) mode = modes.first();
    return {mode, options.nearestTemperature(*mode, wanted)};
}

QString irAcTemperatureText(std::optional<double> temperature) {
    if (!temperature) return QStringLiteral("-");
    return QString::number(*temperature, 'g', 15) + QStringLiteral("°");
}
