#pragma once

#include "models/direct_notif_rule.h"
#include "models/sim_user.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The module's remote-connection switch.
class RemoteConnection {
public:
    enum Value : int { undefined = 0, disabled = 1, enabled = 2 };

    constexpr RemoteConnection(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // 1 gives disabled, 2 enabled, any other number undefined.
    static RemoteConnection fromWire(qint64 number);
    constexpr int value() const { return value_; }
    QString toString() const;  // "RemoteConnection.enabled"

    bool operator==(const RemoteConnection&) const = default;

private:
    Value value_;
};

// A module's local configuration ("lconfig.get" / "lconfig.set"): Wi-Fi or access point, static
// address, remote connection, cloud and MQTT tokens, Modbus slave, MQTT, the local access password,
// SIM users and the legacy direct-notification rules. Every field is optional; the written form
// leaves absent fields out, so a record holding some fields is a patch. Never stored by the client.
//
// It carries secrets (password, mqp, wp, token, tokenm): they go only to the module itself and never
// into toString() or any other text form.
struct LConfigM {
    std::optional<QString> ssid;
    std::optional<QString> password;  // secret: Wi-Fi password
    std::optional<QString> baseIp;
    std::optional<QString> ips;  // static address; empty asks the module to drop it
    std::optional<QString> ipg;  // gateway of the static address
    std::optional<qint64> isAp;
    std::optional<QString> token;   // secret: the module's cloud token
    std::optional<QString> tokenm;  // secret: the module's MQTT token
    std::optional<qint64> msb;      // Modbus slave baud rate
    std::optional<qint64> msi;      // Modbus slave id
    // Absent when the map has no "rc" (so a form read back does not send a switch it never had);
    // 1 and 2 read as disabled and enabled, any other number as undefined.
    std::optional<RemoteConnection> rc;
    std::optional<qint64> mqe;
    std::optional<QString> mqs;
    std::optional<qint64> mqo;
    std::optional<QString> mqu;
    std::optional<QString> mqp;  // secret: MQTT password
    std::optional<QString> wp;   // secret: the module's local access password
    std::optional<qint64> nm;
    std::optional<qint64> rt;
    // The lists are shared by copies; equality compares them by identity (see operator==).
    std::shared_ptr<const QList<SimUserM>> susers;
    std::shared_ptr<const QList<DirectNotifRuleM>> dnotifs;

    // Text fields take a text (or null/absent), integer fields an integer; anything else fails with
    // FormatError naming the key. "susers" and "dnotifs" that are not lists read as absent, and their
    // elements that are not maps are skipped; a SIM user's "ph" and "n" must be texts.
    static LConfigM fromMap(const Json& map);
    // The present fields; "susers" whenever the list is present, also when empty, so that removing
    // the last SIM user reaches the module; "dnotifs" whenever present, with the rules that write a
    // map. A SIM user or recipient without digits fails with PhoneNumberError.
    Json toMap() const;

    // A copy sharing every list, with the SIM users replaced when given.
    LConfigM copyWith(std::optional<QList<SimUserM>> newSusers = std::nullopt) const;

    RemoteConnection remoteConnection() const { return rc.value_or(RemoteConnection::undefined); }

    // "LConfigM(ssid: …, baseIp: …, static_ip: …, gateway: …, isAp: …)"; no password, no token.
    QString toString() const;

    // Compares every field but token and wp; the two lists only by identity (records read apart are
    // different even with equal lists; a record and its copy are equal).
    bool operator==(const LConfigM& other) const;
};

size_t qHash(const LConfigM& config, size_t seed = 0);
size_t qHash(RemoteConnection rc, size_t seed = 0);
