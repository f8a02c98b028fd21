#pragma once

#include <string>
#include <vector>

// One UTF-16 text as UTF-8; empty when it is absent or not valid UTF-16 (an unpaired surrogate).
std::string toUtf8(const wchar_t* text);

// The process's arguments without the program path, as UTF-8, read from GetCommandLineW. An argument
// that is not valid UTF-16 stays in its place as an empty text; a command line that cannot be split
// gives none.
std::vector<std::string> commandLineArguments();
