/*
 * Runs a program once as a child process and collects what it leaves behind. runHost makes a new
 * scratch folder, puts the log path and the caller's settings into its own environment, starts the
 * child, clears the settings again and reads the log once the wait is over. Because the settings
 * pass through the environment of the test process itself, runs must follow one another and not
 * overlap. The line helpers then let tests search the log.
 */
#include "host_run.h"

#include <fstream>
#include <sstream>

std::wstring environmentValue(const wchar_t* name) {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    // On success the length leaves out the terminator; for a value that does not fit it is the
    // size needed. So 4096 or more gives an empty string, just as an unset variable does.
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}

std::wstring programFolder(const std::wstring& programPath) {
    // Without a separator find_last_of gives npos, and the whole path comes back.
    return programPath.substr(0, programPath.find_last_of(L"\\/"));
}

std::wstring makeTemporaryFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // Process ids repeat between runs under wine: a folder name is taken only when it is new.
    for (unsigned attempt = GetTickCount();; ++attempt) {
        const std::wstring folder = std::wstring(base) + L"ivra-host-" + std::to_wstring(attempt);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    }
}

namespace {

std::vector<std::string> readLines(const std::wstring& path) {
    std::vector<std::string> lines;
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    return lines;
}

std::string readAll(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::stringstream text;
    // Inserting an empty or unopened file's buffer only sets the stream's fail bit, so the result
    // is then an empty string.
    text << file.rdbuf();
    return text.str();
}

}  // namespace

HostRun runHost(const HostRunOptions& options) {
    const std::wstring program = environmentValue(L"IVRA_HOST_PROGRAM");
    const std::wstring scratch = makeTemporaryFolder();
    const std::wstring logPath = scratch + L"\\probe.log";
    const std::wstring errorPath = scratch + L"\\stderr.txt";
    DeleteFileW(logPath.c_str());  // a folder left by an earlier run of the same name

    // The child inherits the environment: set the probe's settings for this run only.
    std::vector<std::pair<std::wstring, std::wstring>> settings = options.environment;
    settings.emplace_back(L"IVRA_PROBE_LOG", logPath);
    for (const auto& [name, value] : settings) SetEnvironmentVariableW(name.c_str(), value.c_str());

    std::wstring commandLine = L"\"" + program + L"\"";
    if (!options.arguments.empty()) commandLine += L" " + options.arguments;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE errorFile = INVALID_HANDLE_VALUE;
    if (options.captureErrors) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        errorFile = CreateFileW(errorPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = errorFile;
        startup.hStdError = errorFile;
    }
    // Through the launcher: it starts the program with this command line from its new console.
    std::wstring starter = program;
    if (options.fromConsole) {
        // Also added to the list, so that the clean-up after the start removes it.
        settings.emplace_back(L"IVRA_LAUNCH_COMMAND_LINE", commandLine);
        SetEnvironmentVariableW(L"IVRA_LAUNCH_COMMAND_LINE", commandLine.c_str());
        starter = programFolder(program) + L"\\console_launcher.exe";
        commandLine = L"\"" + starter + L"\"";
    }
    PROCESS_INFORMATION process{};
    HostRun run;
    // CreateProcessW may change the command line in place, so it gets a writable buffer. Handles
    // are inherited only when errors are captured, as STARTF_USESTDHANDLES needs.
    const BOOL started = CreateProcessW(starter.c_str(), commandLine.data(), nullptr, nullptr, options.captureErrors,
                                        options.fromConsole ? CREATE_NEW_CONSOLE : 0,
                                        nullptr, options.workingFolder.empty() ? nullptr : options.workingFolder.c_str(),
                                        &startup, &process);
    // The child received its own copy when it was created. A null value deletes the variable; a
    // value it had before the run is not put back.
    for (const auto& setting : settings) SetEnvironmentVariableW(setting.first.c_str(), nullptr);
    if (errorFile != INVALID_HANDLE_VALUE) CloseHandle(errorFile);
    if (!started) return run;

    // With fromConsole this handle is the launcher's, so the wait and the exit code are the
    // launcher's too.
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        run.finished = true;
        GetExitCodeProcess(process.hProcess, &run.exitCode);
    } else {
        TerminateProcess(process.hProcess, 99);
        // TerminateProcess returns before the process is gone; this gives it up to 5 s to let go
        // of its files.
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.log = readLines(logPath);
    if (options.captureErrors) run.errorOutput = readAll(errorPath);
    return run;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& each : lines)
        if (each == line) return true;
    return false;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    // rfind from position 0 can match only at the start of the line, so this is a prefix test that
    // does not scan further.
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}
