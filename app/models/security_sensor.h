#pragma once

#include "models/security_entry_kinds.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// One security entry of a module ("sss" of a configuration): a wired input, an RF sensor or an RF
// remote.
struct SSSensor {
    Q_DECLARE_TR_FUNCTIONS(SSSensor)

public:
    std::optional<qint64> rid;  // the module's own id of the entry; 0 means none
    std::optional<qint64> c;    // the wired input, or the learned RF code
    QString name;
    std::optional<SSSensorZone> zone;
    std::optional<SSRemoteAction> remote_action;
    SSSensorType type = SSSensorType::RF;
    qint64 night_active = 0;   // read for interior zones only, never written
    qint64 siren_enabled = 1;  // written only when it differs from the zone's default
    qint64 chime_enabled = 0;

    // The fields copyWith may replace; rid, c and type stay.
    struct Changes {
        std::optional<QString> name;
        std::optional<SSSensorZone> zone;
        std::optional<SSRemoteAction> remote_action;
        std::optional<qint64> night_active;
        std::optional<qint64> siren_enabled;
        std::optional<qint64> chime_enabled;
    };

    // Lenient: ids and flags may come as reals or texts. An entry without "t" is an RF one (logged);
    // a "t" that is not an integer of a listed kind fails with FormatError("t"), and a "z" or "a"
    // that is not an integer with FormatError("z") or FormatError("a"). Unlisted zone and action
    // codes read as none. Fails with FormatError("sss") when `map` is not a map.
    static SSSensor fromMap(const Json& map);
    // "rid", "c" when set; "n" always; "z", "a" when set; "t" always; "si" when it differs from the
    // zone's default; "ch" when not 0.
    Json toMap() const;
    SSSensor copyWith(const Changes& changes) const;
    // "SSSensor(name: Porch, zone: perimeter, type: Wired, remote_action: null, night_active: 0, …)".
    QString toString() const;

    // The siren setting an entry of that zone has when it states none: off for panic zones.
    static qint64 defaultSiren(std::optional<SSSensorZone> zone);
    // None gives the fallback; an integer itself; a real truncated toward zero; a text parsed as an
    // integer ("0x" for hexadecimal); the fallback when that fails.
    static qint64 _toInt(const Json& value, qint64 fallback = 0);
    // "Unnamed", in the app's language.
    static QString _fallbackName();

    bool operator==(const SSSensor&) const = default;
};

size_t qHash(const SSSensor& entry, size_t seed = 0);
