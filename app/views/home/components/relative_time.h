#pragma once

// How long ago something happened, in the app's language: "just now", "5 minutes ago", "2 days ago".

#include "platform/instant.h"

#include <QString>

// `then` after `now` (a module clock running ahead) reads as just now; either past the calendar
// (Instant::withinCalendar) gives an empty text, as for a missing time.
QString relativeTimeAgo(Instant then, Instant now);
