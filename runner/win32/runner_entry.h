#pragma once

#include <windows.h>

// The program's entry: prepares the console and COM, starts the engine in the one window with the
// program's arguments and runs the message loop until the window is closed. 0 after the window
// closed; 1 when the window or the engine's view could not be created, or the message loop failed.
int runnerEntry(HINSTANCE instance, HINSTANCE previousInstance, wchar_t* commandLine, int showCommand);
