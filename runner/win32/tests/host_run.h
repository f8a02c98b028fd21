#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// One run of the program with the probe engine: what it recorded, what it wrote to stderr and how it
// ended.
struct HostRun {
    DWORD exitCode = 0;
    bool finished = false;
    std::vector<std::string> log;      // the probe's lines, in order
    std::string errorOutput;           // stderr, when captured
};

struct HostRunOptions {
    std::wstring arguments;                                        // appended to the quoted program path
    std::vector<std::pair<std::wstring, std::wstring>> environment;  // IVRA_PROBE_* settings
    std::wstring workingFolder;                                    // empty: the test's own
    bool captureErrors = false;                                    // stderr to a file (no console then)
    bool fromConsole = false;  // started by console_launcher from a console of its own
};

// Starts IVRA.exe (IVRA_HOST_PROGRAM) with a fresh probe log and waits for it to end (60 s at most,
// then it is ended and `finished` stays false).
HostRun runHost(const HostRunOptions& options);

std::wstring environmentValue(const wchar_t* name);
std::wstring programFolder(const std::wstring& programPath);
std::wstring makeTemporaryFolder();
bool contains(const std::vector<std::string>& lines, const std::string& line);
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);
