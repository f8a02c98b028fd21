#pragma once

// The back-off of discovery configuration probes, per module and address: a probe that failed at an
// address waits 30 s before the next one there, doubling up to 30 minutes; a new address is probed
// at once.

#include "platform/instant.h"
#include "services/ws/local_link_records.h"

#include <QString>

// No failure on record, a failure at another address (forgotten now), or the wait at this address over.
bool configFetchAllows(ConfigFetchBackoff& backoff, const QString& mid, const QString& ip, Instant now);
// Twice the last delay at the same address (at most the cap), else the initial delay.
void configFetchRecordFailure(ConfigFetchBackoff& backoff, const QString& mid, const QString& ip, Instant now);
void configFetchRecordSuccess(ConfigFetchBackoff& backoff, const QString& mid);
