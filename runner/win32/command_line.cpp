/*
 * Turns the process's UTF-16 command line into UTF-8 arguments, sizing each conversion with a
 * first call and filling it with a second.
 */
#include "runner/win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

std::string toUtf8(const wchar_t* text) {
    if (!text) return {};
    // The count includes the terminating NUL; invalid UTF-16 gives 0 under WC_ERR_INVALID_CHARS.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, utf8.data(), size, nullptr, nullptr) == 0) return {};
    // Drops the terminating NUL the size counted: L"é" gives 3, and 2 bytes remain.
    utf8.resize(static_cast<size_t>(size) - 1);
    return utf8;
}

std::vector<std::string> commandLineArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return {};
    std::vector<std::string> utf8;
    // Starts at 1 because entry 0 is the program path.
    for (int i = 1; i < count; ++i) utf8.push_back(toUtf8(arguments[i]));
    LocalFree(arguments);
    return utf8;
}
