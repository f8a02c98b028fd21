#pragma once

// A module's credential on its way to an address on the LAN, and what the device at that address
// said when it was asked, without any credential, who it is. WsHub::localCredentialMayGo decides
// from both whether the credential may go there at that moment.

#include <QString>

#include <optional>

// Which of a module's credentials is about to leave.
enum class LocalCredential { token, savedPassword, typedPassword };
// "token", "saved password", "typed password": for logs.
QString localCredentialText(LocalCredential credential);

// The answer of the device at `ip` to the identity question asked for module `mid`.
struct LocalPeerAnswer {
    enum class Kind {
        notAsked,     // the module's live verified link stood for the answer
        namesModule,  // it named `mid`
        namesOther,   // it named another module (`named`)
        locked,       // it wants credentials before it says anything (HTTP 401 or 403)
        silent,       // no answer, or one that names nobody
    };
    QString ip;
    QString mid;  // normalised
    Kind kind = Kind::silent;
    std::optional<QString> named;  // the module id it gave, normalised
};
