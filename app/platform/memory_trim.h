#pragma once

// After a large drop of memory (a list's far rows released), the C library keeps the freed pages in
// its heap, where they still count as the program's memory. This hands them back to the system once
// the events under way are done; calls made meanwhile share one pass. Pages handed back are faulted
// in again when next used, so a screen's opening does not trim. Nothing happens where the C library
// offers no such call.
void trimFreedMemorySoon();
