/*
 * Gives a windowed program somewhere to write its output: the parent's console first, a new one
 * only under a debugger.
 */
#include "runner/win32/console.h"

#include "runner/win32/engine_api.h"

#include <cstdio>
#include <io.h>
#include <iostream>

void attachParentConsoleOrOpenUnderDebugger(const ConsoleCalls& calls) {
    if (calls.attachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!calls.isDebuggerPresent()) return;
    if (calls.openDebugConsole) calls.openDebugConsole();
    else openDebugConsole();
}

void openDebugConsole() {
    if (!AllocConsole()) return;
    if (!std::freopen("CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
    if (!std::freopen("CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
    // The C++ streams and the engine's are realigned last, once both C streams point at the
    // console.
    std::ios::sync_with_stdio();
    ivraEngineResyncOutputStreams();
}
