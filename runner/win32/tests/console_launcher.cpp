// A console program that starts the host program from its own console, as a user does from a
// command prompt: the tests start it with a new console, since wine gives them none. It writes its
// console's window to the probe's log first, starts IVRA_HOST_PROGRAM with the command line in
// IVRA_LAUNCH_COMMAND_LINE, and ends with the program's exit code.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {
std::wstring environmentValue(const wchar_t* name) {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}
}  // namespace

int wmain() {
    if (FILE* log = _wfopen(environmentValue(L"IVRA_PROBE_LOG").c_str(), L"ab")) {
        std::fprintf(log, "launcher-console %p\n", static_cast<void*>(GetConsoleWindow()));
        std::fclose(log);
    }
    const std::wstring program = environmentValue(L"IVRA_HOST_PROGRAM");
    std::wstring commandLine = environmentValue(L"IVRA_LAUNCH_COMMAND_LINE");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 98;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
