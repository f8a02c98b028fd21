/*
 * Reads a module's local configuration from JSON into a record of optional fields, writes the
 * present ones back, and compares, hashes and prints such records. Scalar fields go through the
 * strict readers, whereas the two lists tolerate wrong shapes. The lists sit behind shared
 * pointers to const data: copies share them, a null pointer means absent, and both equality and
 * hash look at the pointer, not the contents. A new field has to be added by hand to fromMap and
 * toMap, and to operator== and qHash together if it is to count for equality.
 */
#include "models/lconfig.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

#include <QHash>

RemoteConnection RemoteConnection::fromWire(qint64 number) {
    // Numbers are not kept as received: 7 becomes undefined, which toMap writes as 0.
    if (number == disabled) return disabled;
    if (number == enabled) return enabled;
    return undefined;
}

QString RemoteConnection::toString() const {
    switch (value_) {
    case disabled: return QStringLiteral("RemoteConnection.disabled");
    case enabled: return QStringLiteral("RemoteConnection.enabled");
    case undefined: break;
    }
    return QStringLiteral("RemoteConnection.undefined");
}

namespace detail_lconfig {

// The map elements of a list value; none when the value is not a list.
std::optional<QList<const Json*>> tolerantList(const Json& value) {
    // The pointers refer to elements inside value, so they hold only while that JSON lives
    // unchanged; fromMap uses them up at once.
    if (!value.is_array()) return std::nullopt;
    QList<const Json*> maps;
    for (const Json& element : value) {
        if (element.is_object()) maps.append(&element);
    }
    return maps;
}

}  // namespace detail_lconfig

LConfigM LConfigM::fromMap(const Json& map) {
    using detail_lconfig::tolerantList;
    LConfigM config;
    // A list without a single map still gives a present, empty list, which toMap writes as []; a
    // missing or non-list value leaves the pointer null.
    if (const auto users = tolerantList(jsonField(map, "susers"))) {
        QList<SimUserM> read;
        for (const Json* user : *users) read.append(SimUserM::fromMap(*user));
        config.susers = std::make_shared<const QList<SimUserM>>(std::move(read));
    }
    if (const auto rules = tolerantList(jsonField(map, "dnotifs"))) {
        QList<DirectNotifRuleM> read;
        for (const Json* rule : *rules) read.append(DirectNotifRuleM::fromMap(*rule));
        config.dnotifs = std::make_shared<const QList<DirectNotifRuleM>>(std::move(read));
    }
    config.ssid = readText(map, "ssid");
    config.password = readText(map, "password");
    config.baseIp = readText(map, "baseIp");
    config.ips = readText(map, "ips");
    config.ipg = readText(map, "ipg");
    config.isAp = readInt(map, "isAp");
    if (const std::optional<qint64> rc = readInt(map, "rc")) config.rc = RemoteConnection::fromWire(*rc);
    config.token = readText(map, "token");
    config.tokenm = readText(map, "tokenm");
    config.msb = readInt(map, "msb");
    config.msi = readInt(map, "msi");
    config.mqe = readInt(map, "mqe");
    config.mqs = readText(map, "mqs");
    config.mqo = readInt(map, "mqo");
    config.mqu = readText(map, "mqu");
    config.mqp = readText(map, "mqp");
    config.wp = readText(map, "wp");
    config.nm = readInt(map, "nm");
    config.rt = readInt(map, "rt");
    return config;
}

Json LConfigM::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    putPresent(map, "ssid", ssid);
    putPresent(map, "password", password);
    putPresent(map, "baseIp", baseIp);
    putPresent(map, "ips", ips);
    putPresent(map, "ipg", ipg);
    putPresent(map, "isAp", isAp);
    if (rc) map["rc"] = rc->value();
    putPresent(map, "token", token);
    putPresent(map, "tokenm", tokenm);
    putPresent(map, "msb", msb);
    putPresent(map, "msi", msi);
    putPresent(map, "mqe", mqe);
    putPresent(map, "mqs", mqs);
    putPresent(map, "mqo", mqo);
    putPresent(map, "mqu", mqu);
    putPresent(map, "mqp", mqp);
    putPresent(map, "wp", wp);
    putPresent(map, "nm", nm);
    putPresent(map, "rt", rt);
    if (susers) {
        Json users = Json::array();
        for (const SimUserM& user : *susers) users.push_back(user.toMap());
        map["susers"] = std::move(users);
    }
    if (dnotifs) {
        Json rules = Json::array();
        for (const DirectNotifRuleM& rule : *dnotifs) {
            // A rule that yields no map is dropped, so the written list can be shorter than
            // dnotifs.
            if (std::optional<Json> written = rule.toMap()) rules.push_back(std::move(*written));
        }
        map["dnotifs"] = std::move(rules);
    }
    return map;
}

LConfigM LConfigM::copyWith(std::optional<QList<SimUserM>> newSusers) const {
    LConfigM copy = *this;
    // A new list is allocated instead of changing the shared one, so other copies keep their
    // users. The result then differs from the source under operator==, even when the new list has
    // equal contents. Passing an empty list replaces the users with none; passing nothing keeps
    // them.
    if (newSusers) copy.susers = std::make_shared<const QList<SimUserM>>(std::move(*newSusers));
    return copy;
}

QString LConfigM::toString() const {
    const auto text = [](const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); };
    // The five texts go into one arg call, which fills the places in a single pass; with chained
    // calls, an ssid containing "%2" would be taken for a placeholder.
    return QStringLiteral("LConfigM(ssid: %1, baseIp: %2, static_ip: %3, gateway: %4, isAp: %5)")
        .arg(text(ssid), text(baseIp), text(ips), text(ipg), isAp ? QString::number(*isAp) : QStringLiteral("null"));
}

bool LConfigM::operator==(const LConfigM& other) const {
    return std::tie(ssid, password, baseIp, ips, ipg, isAp, msb, msi, mqe, mqs, mqo, mqu, mqp, tokenm, rc, nm, rt) ==
               std::tie(other.ssid, other.password, other.baseIp, other.ips, other.ipg, other.isAp, other.msb, other.msi,
                        other.mqe, other.mqs, other.mqo, other.mqu, other.mqp, other.tokenm, other.rc, other.nm, other.rt) &&
           susers == other.susers && dnotifs == other.dnotifs;
}

size_t qHash(RemoteConnection rc, size_t seed) { return qHash(rc.value(), seed); }

// Hashes the same fields as operator==, with the lists by address. Keep the two in step: a field
// hashed here but not compared there would give equal records different hashes and break lookups
// in hashed containers.
size_t qHash(const LConfigM& c, size_t seed) {
    const size_t fields = record_fields::hashFields(
        std::tie(c.ssid, c.password, c.baseIp, c.ips, c.ipg, c.isAp, c.msb, c.msi, c.mqe, c.mqs, c.mqo, c.mqu, c.mqp,
                 c.tokenm, c.rc, c.nm, c.rt),
        seed);
    return qHashMulti(fields, quintptr(c.susers.get()), quintptr(c.dnotifs.get()));
}
