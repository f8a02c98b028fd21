#pragma once

// How a received module configuration is written over the stored one without losing its private
// lists: the security entries ("sss") and learned RF codes ("rfs"), whose code values never travel
// over the cloud.

#include "platform/json.h"

#include <QString>

#include <optional>

// The road a configuration arrived on.
enum class ConfigTransport { local, remote };

// The document to store for `incoming` over `stored`. Lists the incoming copy lacks stay as stored;
// a cloud copy older than the lists last taken does not replace them; a cloud copy's entries get
// their code fields back from the stored entries of the same identity; a local copy always wins.
// The stored document records which revision the lists came from ("__vxnPrivateVersion") and
// whether over a local link ("__vxnPrivateLocal").
Json mergePrivateConfigMaps(const Json& incoming, const std::optional<Json>& stored, ConfigTransport transport);

// The remote list's entries, in its order, with "c" (and for "rfs" the timing fields "bt", "pc",
// "pl") restored from the stored entry of the same identity where the remote entry lacks them.
Json _mergeSafeRfMetadata(const Json& remote, const Json& stored, const QString& key);

// "rid:<rid>", or from the code: "legacy:<t>:<code>" for "sss", "legacy:<code>" for "rfs"; none
// without either.
std::optional<QString> _rfIdentity(const Json& entry, const QString& key);

// The configuration revision: "_c", or when that is absent or null "v_c"; a real is truncated
// toward zero, a text holding a decimal integer is read; anything else gives none.
std::optional<qint64> _versionOf(const Json& map);

// A stored configuration document without the store's own keys: its kind "t" and the two markers
// above. What is left is the configuration as the module gave it.
Json withoutStoreKeys(Json stored);
