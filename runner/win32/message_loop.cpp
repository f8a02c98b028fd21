/*
 * Pulls and dispatches messages one by one; -1 needs its own test because it counts as true.
 */
#include "runner/win32/message_loop.h"

int runMessageLoop(GetMessageCall getMessage) {
    MSG message;
    for (;;) {
        const BOOL got = getMessage(&message, nullptr, 0, 0);
        if (got == 0) return 0;
        if (got == -1) return 1;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
