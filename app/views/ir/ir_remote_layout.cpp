/*
 * Turns role keys of IR codes into what the remotes screen shows: a sort rank, a label, a symbol
 * and the grouping of codes into remotes. One pattern decides what counts as a temperature role,
 * and the rank, the label and the AC test all go through it, so they agree on which keys are
 * temperatures. Grouping collects codes by trimmed device name and then sorts each group by rank.
 * The key lists and label tables are built once on first use and not changed afterwards; apart
 * from them the functions keep no state.
 */
#include "views/ir/ir_remote_layout.h"

#include "platform/checked_number.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace detail_ir_remote_layout {

// The closing \z, unlike $, refuses a key with a trailing newline. "heat:22.5" gives the captures
// "heat" and "22.5"; "cool:", "cool:22." and "dry:20" do not match.
const QRegularExpression& acTemperatureRole() {
    static const QRegularExpression pattern(QStringLiteral("^(cool|heat):(\\d+(?:\\.\\d+)?)\\z"));
    return pattern;
}

// The rank list: the four arrows stand before "ok" and "back" here.
const QStringList& rankList() {
    static const QStringList keys = [] {
        QStringList list{"power", "on", "off", "volumeUp", "volumeDown", "mute", "nextChannel", "previousChannel"};
        for (int digit = 0; digit <= 9; ++digit) list.append(QString::number(digit));
        list.append({"input", "menu", "up", "down", "left", "right", "ok", "back"});
        return list;
    }();
    return keys;
}

bool isAsciiLowerOrDigit(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }
bool isAsciiUpper(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

}  // namespace detail_ir_remote_layout

using namespace detail_ir_remote_layout;

// A remote whose only climate-like key is "off" is not an AC, because isIrAcRole leaves "off" out;
// otherwise a TV with an off button would count as one.
bool IrRemoteGroup::isAc() const {
    return std::any_of(codes.begin(), codes.end(), [](const IRCodeM& code) { return isIrAcRole(code.ky); });
}

const QStringList& irAcModes() {
    static const QStringList modes{"cool", "heat", "dry", "fan_only", "auto"};
    return modes;
}

const QStringList& irTvRoleChoices() {
    static const QStringList keys = [] {
        QStringList list{"power", "on", "off", "volumeUp", "volumeDown", "mute", "nextChannel", "previousChannel"};
        for (int digit = 0; digit <= 9; ++digit) list.append(QString::number(digit));
        list.append({"input", "menu", "ok", "back", "up", "down", "left", "right"});
        return list;
    }();
    return keys;
}

const QStringList& irAcRoleChoices() {
    static const QStringList keys = [] {
        QStringList list{"off"};
        // Whole degrees only, 16 to 30 for both modes: 30 keys from "cool:16" to "heat:30". Keys
        // with half degrees are still understood by irAcTemperatureRole, they are just not offered
        // here.
        for (const char* mode : {"cool", "heat"})
            for (int degrees = 16; degrees <= 30; ++degrees) list.append(QStringLiteral("%1:%2").arg(QLatin1String(mode)).arg(degrees));
        list.append({"dry", "fan_only", "auto"});
        return list;
    }();
    return keys;
}

std::optional<IrAcTemperatureRole> irAcTemperatureRole(const QString& key) {
    const QRegularExpressionMatch match = acTemperatureRole().match(key);
    if (!match.hasMatch()) return std::nullopt;
    return IrAcTemperatureRole{match.captured(1), match.captured(2)};
}

// Ranks lie in bands: power, on and off at 0 to 2, AC roles from 1000, other known buttons from
// 10000, sources at 20000, unknown keys at 50000 and codes without a key at 100000. Only the order
// matters, and equal ranks are left to the stable sort in groupIrCodesByDevice.
int irRoleRank(const std::optional<QString>& key) {
    if (!key) return 100000;
    if (const std::optional<IrAcTemperatureRole> role = irAcTemperatureRole(*key)) {
        const int mode = int(irAcModes().indexOf(role->mode));
        // Tenths of a degree held so that the rank stays an int; any real temperature is far inside.
        constexpr qint64 kMostTenths = std::numeric_limits<int>::max() - 2000;
        // "cool:24" gives 0 + 1000 + 240 = 1240 and "heat:22.5" gives 1000 + 1000 + 225 = 2225, so
        // cool comes before heat and lower temperatures come first. At the clamp's upper end heat
        // reaches exactly the largest int.
        return mode * 1000 + 1000 + int(*clampedInt(role->temperature.toDouble() * 10, 0, kMostTenths));
    }
    // A bare mode ends its own thousand, after its usual temperatures: "cool" is 1999, "dry" 3999
    // and "auto" 5999.
    if (const qsizetype mode = irAcModes().indexOf(*key); mode >= 0) return int(mode) * 1000 + 1999;
    // The first three positions keep their small rank and so stand ahead of the AC roles; the rest
    // move behind them, as "volumeUp" at position 3 becomes 10003.
    if (const qsizetype position = rankList().indexOf(*key); position >= 0) return position <= 2 ? int(position) : int(position) + 10000;
    if (isIrSourceRole(*key)) return 20000;
    return 50000;
}

bool isIrSourceRole(const QString& key) { return key.startsWith(QLatin1String("sources/")); }

bool isIrAcRole(const std::optional<QString>& key) {
    if (!key) return false;
    return irAcTemperatureRole(*key).has_value() || *key == QLatin1String("dry") || *key == QLatin1String("fan_only") ||
           *key == QLatin1String("auto");
}

bool irAcControlled(const IRCodeM& code) { return code.ky == QStringLiteral("off") || isIrAcRole(code.ky); }

// The names are listed apart from the hash because QHash has no dependable order. Names are
// compared exactly when grouping but lower-cased when sorting, so "TV" and "tv" stay two remotes,
// next to each other in the order they were first met.
QList<IrRemoteGroup> groupIrCodesByDevice(const QList<IRCodeM>& codes) {
    QStringList names;
    QHash<QString, QList<IRCodeM>> named;
    QList<IRCodeM> unnamed;
    for (const IRCodeM& code : codes) {
        const QString name = code.dev.value_or(QString()).trimmed();
        if (name.isEmpty()) {
            unnamed.append(code);
            continue;
        }
        if (!named.contains(name)) names.append(name);
        named[name].append(code);
    }
    // The sort has to be stable: all sources share one rank, as do all unknown keys, and they
    // should keep the order in which the codes came.
    const auto byRank = [](QList<IRCodeM>& list) {
        std::stable_sort(list.begin(), list.end(), [](const IRCodeM& a, const IRCodeM& b) { return irRoleRank(a.ky) < irRoleRank(b.ky); });
    };
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    QList<IrRemoteGroup> groups;
    for (const QString& name : names) {
        QList<IRCodeM> list = named.value(name);
        byRank(list);
        groups.append({name, list});
    }
    if (!unnamed.isEmpty()) {
        byRank(unnamed);
        groups.append({std::nullopt, unnamed});
    }
    return groups;
}

QString humanizeIrKey(const QString& key) {
    QStringList pieces;
    // Blank pieces are dropped, so doubled or trailing slashes do not produce an empty label.
    for (const QString& piece : key.split(QLatin1Char('/')))
        if (!piece.trimmed().isEmpty()) pieces.append(piece);
    QString text = pieces.isEmpty() ? key : pieces.last();
    if (pieces.size() >= 2) {
        const QString last = pieces.last().trimmed();
        const bool digits = !last.isEmpty() && std::all_of(last.begin(), last.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        // A bare number says little, so the piece before it is added: "fan/speed/3" becomes "speed
        // 3" here and "Speed 3" at the end.
        if (digits) text = pieces[pieces.size() - 2] + QLatin1Char(' ') + text;
    }
    QString spaced;
    for (qsizetype i = 0; i < text.size(); ++i) {
        spaced.append(text[i]);
        // A space goes in where a lower-case letter or digit meets a capital, so "nextInput" reads
        // "Next Input" while a run such as "HDMI" stays whole.
        if (i + 1 < text.size() && isAsciiLowerOrDigit(text[i]) && isAsciiUpper(text[i + 1])) spaced.append(QLatin1Char(' '));
    }
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    spaced = spaced.trimmed();
    // A key made only of separators, such as "_", leaves nothing to show, so the key itself is
    // returned.
    if (spaced.isEmpty()) return key;
    return spaced.left(1).toUpper() + spaced.mid(1);
}

QString irPresetLabel(const QString& key) {
    if (const std::optional<IrAcTemperatureRole> role = irAcTemperatureRole(key))
        return (role->mode == QLatin1String("cool") ? IrRoleTexts::tr("Cool %1°") : IrRoleTexts::tr("Heat %1°")).arg(role->temperature);
    // The table holds untranslated source texts and tr runs at each lookup; storing translated
    // strings in this static would freeze the language of the first call.
    static const QHash<QString, const char*> labels = {
        {"off", QT_TRANSLATE_NOOP("IrRoleTexts", "Off")},
        {"on", QT_TRANSLATE_NOOP("IrRoleTexts", "On")},
        {"power", QT_TRANSLATE_NOOP("IrRoleTexts", "Power")},
        {"dry", QT_TRANSLATE_NOOP("IrRoleTexts", "Dry")},
        {"fan_only", QT_TRANSLATE_NOOP("IrRoleTexts", "Fan")},
        {"auto", QT_TRANSLATE_NOOP("IrRoleTexts", "Auto")},
        {"volumeUp", QT_TRANSLATE_NOOP("IrRoleTexts", "Volume up")},
        {"volumeDown", QT_TRANSLATE_NOOP("IrRoleTexts", "Volume down")},
        {"mute", QT_TRANSLATE_NOOP("IrRoleTexts", "Mute")},
        {"nextChannel", QT_TRANSLATE_NOOP("IrRoleTexts", "Channel up")},
        {"channelUp", QT_TRANSLATE_NOOP("IrRoleTexts", "Channel up")},
        {"previousChannel", QT_TRANSLATE_NOOP("IrRoleTexts", "Channel down")},
        {"channelDown", QT_TRANSLATE_NOOP("IrRoleTexts", "Channel down")},
        {"input", QT_TRANSLATE_NOOP("IrRoleTexts", "Input")},
        {"menu", QT_TRANSLATE_NOOP("IrRoleTexts", "Menu")},
        {"ok", QT_TRANSLATE_NOOP("IrRoleTexts", "OK")},
        {"back", QT_TRANSLATE_NOOP("IrRoleTexts", "Back")},
        {"up", QT_TRANSLATE_NOOP("IrRoleTexts", "Up")},
        {"down", QT_TRANSLATE_NOOP("IrRoleTexts", "Down")},
        {"left", QT_TRANSLATE_NOOP("IrRoleTexts", "Left")},
        {"right", QT_TRANSLATE_NOOP("IrRoleTexts", "Right")},
    };
    if (const auto found = labels.constFind(key); found != labels.constEnd()) return IrRoleTexts::tr(*found);
    return humanizeIrKey(key);
}

QString irRoleIcon(const std::optional<QString>& key) {
    if (!key) return QStringLiteral("settings_remote");
    const QString& k = *key;
    if (k == QLatin1String("cool") || k.startsWith(QLatin1String("cool:"))) return QStringLiteral("ac_unit");
    if (k == QLatin1String("heat") || k.startsWith(QLatin1String("heat:"))) return QStringLiteral("sunny");
    if (isIrSourceRole(k) || k == QLatin1String("input")) return QStringLiteral("input");
    // Only a single digit gets the keypad symbol; a key such as "10" falls through to the default
    // at the end.
    if (k.size() == 1 && k[0] >= QLatin1Char('0') && k[0] <= QLatin1Char('9')) return QStringLiteral("dialpad");
    static const QHash<QString, QString> icons = {
        {"power", "power_settings_new"}, {"on", "power_settings_new"}, {"off", "power_settings_new"}, {"dry", "water_drop"},
        {"fan_only", "air"}, {"auto", "autorenew"}, {"volumeUp", "volume_up"}, {"volumeDown", "volume_down"}, {"mute", "volume_off"},
        {"nextChannel", "arrow_upward"}, {"channelUp", "arrow_upward"}, {"up", "arrow_upward"}, {"previousChannel", "arrow_downward"},
        {"channelDown", "arrow_downward"}, {"down", "arrow_downward"}, {"left", "arrow_back"}, {"right", "arrow_forward"},
        {"menu", "menu"}, {"ok", "radio_button_checked"}, {"back", "undo"},
    };
    return icons.value(k, QStringLiteral("radio_button_unchecked"));
}
