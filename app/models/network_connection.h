#pragma once

#include <QHashFunctions>
#include <QString>

// The configured network mode of a module ("network"), written as its position 0 to 2.
enum class NetworkConnection_t { NotSet = 0, Local = 1, Local_Remote = 2 };

inline size_t qHash(NetworkConnection_t network, size_t seed = 0) { return qHash(static_cast<int>(network), seed); }

// "NetworkConnection_t.Local_Remote"
inline QString toString(NetworkConnection_t network) {
    switch (network) {
    case NetworkConnection_t::NotSet: return QStringLiteral("NetworkConnection_t.NotSet");
    case NetworkConnection_t::Local: return QStringLiteral("NetworkConnection_t.Local");
    case NetworkConnection_t::Local_Remote: return QStringLiteral("NetworkConnection_t.Local_Remote");
    }
    return {};
}
