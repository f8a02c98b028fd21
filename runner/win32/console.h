#pragma once

#include <windows.h>

// The two system calls start-up asks about its console, and what it does when it must open one; a
// seam, so that the branch taken under a debugger can be shown without one.
struct ConsoleCalls {
    BOOL(WINAPI* attachConsole)(DWORD processId) = AttachConsole;
    BOOL(WINAPI* isDebuggerPresent)() = IsDebuggerPresent;
    void (*openDebugConsole)() = nullptr;  // null: the real one below
};

// The program is a windowed one with no console of its own. Started from a console, it writes into
// that one; started under a debugger without one, it opens its own so its output can be read;
// otherwise it stays without.
void attachParentConsoleOrOpenUnderDebugger(const ConsoleCalls& calls = {});

// Gives a process without a console one of its own and binds standard output and error to it.
void openDebugConsole();
