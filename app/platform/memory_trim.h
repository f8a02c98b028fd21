#pragma once

#include <QtGlobal>

// After a large drop of memory (a list's far rows released), the C library keeps the freed pages in
// its heap, where they still count as the program's memory. This hands them back to the system once
// the events under way are done; calls made meanwhile share one pass. A pass walks the whole heap and
// the pages it hands back fault in again when next used, so it runs only once the widgets freed since
// the last pass are worth it (about a module section's worth): a placeholder card that goes when the
// first list arrives costs no pass before the first frame. Nothing happens where the C library offers
// no such call.
void trimFreedMemorySoon(qsizetype widgetsFreed);

// One more pass once a closed screen's remains have settled: what it started (replies, tasks, the
// page below laying itself out and painting again) frees memory after the page itself is gone, and
// the pass at its deletion misses that (about 0.5 MiB after ten screens). Calls within the wait
// share one pass, at kSettledTrimMs after the last, run when the event loop next has nothing to do;
// as with trimFreedMemorySoon, only for a screen's worth of widgets.
inline constexpr int kSettledTrimMs = 2000;
void trimFreedMemoryOnceSettled(qsizetype widgetsFreed);

// One pass whatever was freed, once the start has settled: a home's start (the stored documents read
// and parsed, the first layouts built and thrown away) leaves several MiB freed in the heap, which no
// later drop of widgets would hand back. The pass walks the whole heap (tens of milliseconds), so it
// waits as trimFreedMemoryOnceSettled does and runs when the app is idle, never inside an opening.
void trimFreedMemoryAfterStart();

// How many passes have run, for the tests.
int memoryTrimPasses();
