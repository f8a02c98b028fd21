#pragma once

#include <windows.h>

using GetMessageCall = BOOL(WINAPI*)(LPMSG message, HWND window, UINT first, UINT last);

// Runs the thread's message loop until the quit message (exit code 0). GetMessageW answers -1 when it
// fails; the loop then ends with exit code 1 rather than asking again forever. The call is a seam
// so that the failure can be shown.
int runMessageLoop(GetMessageCall getMessage = GetMessageW);
