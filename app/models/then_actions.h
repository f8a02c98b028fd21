#pragma once

// The actions of an if-then rule, in their wire form.

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <type_traits>
#include <variant>

// An action type: its wire code and its name.
struct ThenType {
    int code = 0;
    const char* name = "NA";

    static const ThenType NA, SWITCH, NOTIFY, SMS, CALL, CLOUD_SMS, SCHED, SCENE, SECURITY_STATE, IR_SEND, RF_SEND,
        HTTP_SEND, DELAY;

    static const QList<ThenType>& values();
    static ThenType fromIndex(qint64 code);  // NA for an unlisted code

    bool operator==(const ThenType& other) const { return code == other.code; }
};

// Switches an output: state 0 off, 1 on, 2 toggle; for `dur` seconds, after `del` seconds.
struct ThenSwitch {
    std::optional<qint64> i;
    std::optional<qint64> s;
    std::optional<qint64> dur;
    std::optional<qint64> del;
    bool operator==(const ThenSwitch&) const = default;
};
// A push message; with `dyn` the module writes the message itself.
struct ThenNotify {
    std::optional<QString> message;
    bool dyn = false;
    bool operator==(const ThenNotify&) const = default;
};
// An SMS through the module's SIM.
struct ThenSms {
    std::optional<QString> ph;
    std::optional<QString> message;
    bool dyn = false;
    bool operator==(const ThenSms&) const = default;
};
// An SMS through the cloud server; its message is always the module's own.
struct ThenCloudSms {
    std::optional<QString> ph;
    bool operator==(const ThenCloudSms&) const = default;
};
// A call: `dur` 0 keeps it connected, 1 and more rings that many seconds.
struct ThenCall {
    std::optional<QString> ph;
    qint64 dur = 0;
    bool operator==(const ThenCall&) const = default;
};
struct ThenSched {
    std::optional<qint64> i;
    bool operator==(const ThenSched&) const = default;
};
struct ThenScene {
    std::optional<qint64> i;
    bool operator==(const ThenScene&) const = default;
};
// Arms or disarms the security system (an SSState code).
struct ThenSecurityState {
    std::optional<qint64> s;
    bool operator==(const ThenSecurityState&) const = default;
};
// Sends a stored infrared code 1 to 5 times; the name is for display only.
struct ThenIRSend {
    std::optional<qint64> codeId;
    std::optional<QString> codeName;
    qint64 repeats = 1;

    ThenIRSend() = default;
    ThenIRSend(std::optional<qint64> codeId, std::optional<QString> codeName, std::optional<qint64> repeats)
        : codeId(codeId), codeName(std::move(codeName)), repeats(clampRepeats(repeats)) {}
    // Absent or below 1 gives 1, above 5 gives 5.
    static qint64 clampRepeats(std::optional<qint64> repeats);
    bool operator==(const ThenIRSend&) const = default;
};
// Sends a stored radio code; the name is for display only.
struct ThenRFSend {
    std::optional<qint64> rid;
    std::optional<QString> name;
    bool operator==(const ThenRFSend&) const = default;
};
// An HTTP request the module makes: URL and body, each empty when not given.
struct ThenHttp {
    QString url;
    QString bd;
    bool operator==(const ThenHttp&) const = default;
};
// Waits `del` seconds before the next action.
struct ThenDelay {
    qint64 del = 0;
    bool operator==(const ThenDelay&) const = default;
};

// One action of whichever kind its type names.
struct ThenBase {
    std::variant<ThenSwitch, ThenNotify, ThenSms, ThenCloudSms, ThenCall, ThenSched, ThenScene, ThenSecurityState,
                 ThenIRSend, ThenRFSend, ThenHttp, ThenDelay>
        kind;

    ThenBase() = default;
    template <typename Kind>
        requires(!std::is_same_v<std::decay_t<Kind>, ThenBase>)
    ThenBase(Kind action) : kind(std::move(action)) {}

    // The kind named by "t" (else "type"); each value under its key, else its alias; integers by
    // IfBase::_to_int_v0, texts from any value. Fails with FormatError("invalid type = …") for type
    // 0, a missing type or an unlisted code, and with FormatError("thens") when `map` is not a map.
    static ThenBase fromMap(const Json& map);
    Json toMap() const;
    ThenType getType() const;
    // Debug text: "ThenSwitch(id: 3, state: 1, duration: null, delay: null)" and the like.
    QString toString() const;

    template <typename Kind>
    const Kind* as() const {
        return std::get_if<Kind>(&kind);
    }

    bool operator==(const ThenBase&) const = default;
};
