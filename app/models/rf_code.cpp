/*
 * Reads learned radio codes from short or long keys, writes them back under the short ones, and
 * decides how a code is shown and matched. Matching has two forms that treat id 0 differently:
 * identityKey and sameCode.
 */
#include "models/rf_code.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

RFCodeM RFCodeM::fromMap(const Json& map) {
    jsonMap(map, "rfs");
    RFCodeM code;
    code.c = jsonLooseInt(jsonField(map, "c", "code"));
    code.rid = jsonLooseInt(jsonField(map, "rid", "id"));
    code.n = jsonLooseText(jsonField(map, "n", "name"));
    code.dev = jsonLooseText(jsonField(map, "dev", "device"));
    // A missing value or any other number, such as 2, reads as not hidden.
    code.rh = jsonLooseInt(jsonField(map, "rh", "hidden")) == 1;
    code.bt = jsonLooseInt(jsonField(map, "bt"));
    code.pc = jsonLooseInt(jsonField(map, "pc"));
    code.pl = jsonLooseInt(jsonField(map, "pl"));
    return code;
}

Json RFCodeM::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    putPresent(map, "c", c);
    putPresent(map, "rid", rid);
    putPresent(map, "n", n);
    putPresent(map, "dev", dev);
    // Written only when hidden, since a missing "rh" reads back as false.
    if (rh) map["rh"] = 1;
    putPresent(map, "bt", bt);
    putPresent(map, "pc", pc);
    putPresent(map, "pl", pl);
    return map;
}

QString RFCodeM::displayName() const {
    // A name made only of spaces is passed over, just like a missing one.
    if (n && !n->trimmed().isEmpty()) return n->trimmed();
    if (dev && !dev->trimmed().isEmpty()) return dev->trimmed();
    if (c) return QStringLiteral("RF %1").arg(*c);
    return QStringLiteral("RF");
}

QString RFCodeM::identityKey() const {
    // With rid 0 and c 31 the key is "legacy:31"; the prefixes keep it apart from the key of a
    // code whose id is 31.
    if (rid && *rid != 0) return QStringLiteral("rid:%1").arg(*rid);
    return QStringLiteral("legacy:") + (c ? QString::number(*c) : QStringLiteral("null"));
}

bool RFCodeM::sameCode(const RFCodeM& other) const {
    // An id decides alone: when this code has rid 5, another code with the same c but no id does
    // not match.
    if (rid) return other.rid == rid;
    return c && other.c == c;
}

size_t qHash(const RFCodeM& code, size_t seed) {
    using record_fields::hashOne;
    return qHashMulti(seed, hashOne(code.c), hashOne(code.rid), hashOne(code.n), hashOne(code.dev), code.rh,
                      hashOne(code.bt), hashOne(code.pc), hashOne(code.pl));
}
