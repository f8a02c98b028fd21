#pragma once

// Readers of the packets by which a module names itself on a fresh local socket: a state or
// configuration push, or the reply to the identity probe {"method": "config.get", "id": n}. They never
// throw; a packet that is not a JSON object names no module.

#include "platform/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// A map is copied; a JSON text holding a map is decoded; anything else gives none.
std::optional<Json> _decodePacketMap(const Json& value);
// The value's text form trimmed; none for null, an absent value or an empty text.
std::optional<QString> _nonEmptyMid(const Json& value);

// The module a state or configuration push names, or none.
std::optional<QString> localDeviceMidFromIdentityPacket(const Json& packet);
// The "src" of the reply to the probe `probeId`; none for any other packet or without a probe.
std::optional<QString> localDeviceMidFromIdentityProbeResponse(const Json& packet, std::optional<qint64> probeId);
// The probe reply rewritten as a configuration push {"method": "NotifyConfig", "src", "id", "params"
// (with "mid" set to "src" when absent)}, as JSON text; none when the packet is not that reply or
// carries no configuration.
std::optional<QString> localIdentityProbeConfigNotification(const Json& packet, std::optional<qint64> probeId);
// The probe's text: {"method": "config.get", "id": probeId}.
QString localIdentityProbeText(qint64 probeId);
