// The Windows program under wine, with the probe engine recording what reaches the engine.

#include "host_run.h"
#include "runner/win32/command_line.h"
#include "runner/win32/console.h"
#include "runner/win32/message_loop.h"
#include "runner/win32/win32_window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// --- pieces of start-up ---

TEST(CommandLine, ConvertsUtf16ToUtf8AndRefusesWhatIsNotUtf16) {
    // 0xD800 is a high surrogate and needs a low one after it; 'b' is none, so the whole string is
    // refused and not just the bad unit.
    const wchar_t unpaired[] = {L'a', 0xD800, L'b', 0};
    struct Case { const wchar_t* input; std::string expected; };
    const Case cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"a", "a"},
        {L"b c", "b c"},
        {L"\u00fc", "\xc3\xbc"},
        {L"\u0627\u06cc", "\xd8\xa7\xdb\x8c"},
        {unpaired, ""},
    };
    for (const Case& each : cases) {
        const std::string converted = toUtf8(each.input);
        EXPECT_EQ(converted, each.expected);
        // strlen stops at the first NUL, so a terminator counted into the string would make size()
        // one larger.
        EXPECT_EQ(converted.size(), std::strlen(converted.c_str())) << "no NUL inside or at the end";
    }
}

// The console rule as a table over the two system calls: attaching to the parent's console wins,
// even under a debugger; without one, only a debugger opens a console of the program's own.
int opened = 0;
// The fake calls below capture nothing, so they read their answers from namespace scope.
BOOL attachSucceeds;
BOOL debuggerPresent;

TEST(Console, AttachesToTheParentsConsoleAndOpensOneOnlyUnderADebuggerWithout) {
    struct Case { BOOL attaches; BOOL debugger; int opens; };
    const Case cases[] = {{TRUE, TRUE, 0}, {TRUE, FALSE, 0}, {FALSE, TRUE, 1}, {FALSE, FALSE, 0}};
    for (const Case& each : cases) {
        opened = 0;
        attachSucceeds = each.attaches;
        debuggerPresent = each.debugger;
        ConsoleCalls calls;
        // Succeeds only for ATTACH_PARENT_PROCESS: asking for the console of any other process
        // counts as a failed attach.
        calls.attachConsole = [](DWORD process) WINAPI -> BOOL { return process == ATTACH_PARENT_PROCESS && attachSucceeds; };
        calls.isDebuggerPresent = []() WINAPI -> BOOL { return debuggerPresent; };
        calls.openDebugConsole = [] { ++opened; };
        attachParentConsoleOrOpenUnderDebugger(calls);
        EXPECT_EQ(opened, each.opens) << "attaches " << each.attaches << ", debugger " << each.debugger;
    }
}

TEST(MessageLoop, EndsWithZeroOnQuitAndWithOneWhenGettingAMessageFails) {
    // Static, because the lambdas must convert to a plain function pointer and so cannot capture a
    // local. Each case sets it back to 0.
    static int calls;
    struct Case { GetMessageCall answer; int exitCode; int calls; };
    const Case cases[] = {
        {[](LPMSG message, HWND, UINT, UINT) WINAPI -> BOOL { *message = MSG{}; return ++calls < 3 ? TRUE : FALSE; }, 0, 3},
        {[](LPMSG message, HWND, UINT, UINT) WINAPI -> BOOL { *message = MSG{}; return ++calls < 3 ? TRUE : -1; }, 1, 3},
    };
    for (const Case& each : cases) {
        calls = 0;
        // Both fakes deliver two empty messages and then end on the third call, one with 0 (quit)
        // and one with -1 (failure). A loop that tested only for non-zero would take -1 for a
        // message and ask a fourth time.
        EXPECT_EQ(runMessageLoop(each.answer), each.exitCode);
        EXPECT_EQ(calls, each.calls) << "a failure is not asked again";
    }
}

bool quitPosted() {
    MSG message;
    // PM_REMOVE takes the quit message off the thread's queue, so one case cannot leave it behind
    // for the next.
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

TEST(WindowLayer, OnlyAWindowToldToQuitEndsTheLoopWhenDestroyed) {
    for (bool quit : {false, true}) {
        Win32Window window;
        ASSERT_TRUE(window.openWindow(L"probe", {10, 10}, {200, 100}));
        window.setQuitWhenClosed(quit);
        // Destroys the handle directly, as closing the window by hand ends up doing, so the
        // clean-up has to come from WM_DESTROY and not from a call to destroyWindow.
        DestroyWindow(window.windowHandle());
        EXPECT_EQ(window.windowHandle(), nullptr);
        EXPECT_EQ(quitPosted(), quit);
    }
}

// The inner scope ends the only live window object, which must drop the class. The second window
// then works only if the registry has also forgotten that it had registered.
TEST(WindowLayer, ASecondWindowAfterTheFirstObjectIsGoneRegistersTheClassAgain) {
    {
        Win32Window first;
        ASSERT_TRUE(first.openWindow(L"first", {10, 10}, {200, 100}));
    }
    WNDCLASSW found;
    EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), WindowClassRegistry::kClassName, &found));
    Win32Window second;
    EXPECT_TRUE(second.openWindow(L"second", {10, 10}, {200, 100}));
    EXPECT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), WindowClassRegistry::kClassName, &found));
}

// --- the program's resources ---

std::wstring hostProgram() { return environmentValue(L"IVRA_HOST_PROGRAM"); }

// Reads one string from the version block, or an empty one when the name is not there. In the key,
// 0409 is the language and 04e4 is code page 1252 in hex, the same pair that the Translation entry
// is checked for.
std::wstring versionString(const std::vector<char>& block, const wchar_t* name) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return {};
    // The reported length can include the terminator; wcsnlen stops at the first NUL and never
    // reads past the length.
    return std::wstring(value, wcsnlen(value, length));
}

TEST(Resources, VersionBlockCarriesTheAppsVersionAndBuild) {
    const std::wstring program = hostProgram();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: (10, 4) is 4.10 and (2219, 48) is 48.2219. Together they
    // give 4.10.48.2219, which the version strings write as 4.10.48+2219.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(10, 4));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(2219, 48));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(10, 4));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(2219, 48));

    struct Translation { WORD language; WORD codePage; }* translation = nullptr;
    // VerQueryValueW returns pointers into the block, so the block must outlive both this pointer
    // and `fixed`.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(translation->language, 0x409);
    EXPECT_EQ(translation->codePage, 1252);

    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"InternalName", L"ProductName"})
        EXPECT_EQ(versionString(block, name), L"IVRA") << std::string(name, name + wcslen(name));
    EXPECT_EQ(versionString(block, L"OriginalFilename"), L"IVRA.exe");
    EXPECT_EQ(versionString(block, L"FileVersion"), L"4.10.48+2219");
    EXPECT_EQ(versionString(block, L"ProductVersion"), L"4.10.48+2219");
}

// Maps the program as data for as long as the object lives, so its resources can be read without
// running any of its code. The module is null when loading failed, so tests assert it before they
// ask for a resource.
struct ProgramImage {
    ProgramImage() : module(LoadLibraryExW(hostProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ProgramImage() { if (module) FreeLibrary(module); }
    // Copies the resource's bytes into a string, which stays valid after the module is freed. A
    // resource that is not found gives an empty string.
    std::string resource(LPCWSTR name, LPCWSTR type) const {
        HRSRC found = FindResourceW(module, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module, found);
        return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
    }
    HMODULE module;
};

#pragma pack(push, 2)
// One entry of an icon group as it is stored: 4 single bytes, 2 words, a double word and a word
// make 14 bytes. With default alignment the struct would be padded to 16, and every entry after
// the first would be read from the wrong place.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitsPerPixel;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(Resources, IconGroup101HoldsSevenPngSizes) {
    const ProgramImage image;
    ASSERT_TRUE(image.module);
    const std::string group = image.resource(MAKEINTRESOURCEW(101), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
    // The group starts with a header of three words, and the last of them, at offset 4, is the
    // count. Checking the size first keeps the copy inside the data.
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    std::memcpy(&count, group.data() + 4, 2);
    ASSERT_EQ(count, 7);
    // For 7 entries this is 6 + 7 * 14 = 104 bytes, so the loop below cannot read past the end.
    ASSERT_EQ(group.size(), 6u + count * sizeof(IconGroupEntry));
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    for (int i = 0; i < count; ++i) {
        IconGroupEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        // The width is one byte and cannot hold 256; the format stores that size as 0.
        EXPECT_EQ(entry.width == 0 ? 256 : entry.width, sizes[i]);
        EXPECT_EQ(entry.bitsPerPixel, 32);
        // The group holds only descriptions. Each picture is a resource of its own, found by the
        // entry's id.
        const std::string icon = image.resource(MAKEINTRESOURCEW(entry.id), reinterpret_cast<LPCWSTR>(RT_ICON));
        EXPECT_EQ(icon.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "size " << sizes[i];
    }
}

TEST(Resources, ManifestAsksForTheInvokersRightsAndPerMonitorDpi) {
    const ProgramImage image;
    ASSERT_TRUE(image.module);
    // Id 1 is where Windows looks for the manifest of an executable.
    const std::string manifest = image.resource(MAKEINTRESOURCEW(1), reinterpret_cast<LPCWSTR>(RT_MANIFEST));
    for (const char* expected : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                                 "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"})
        EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
}

TEST(Resources, ProgramExportsThePushCoreEntryPoints) {
    // Maps the program as an image, so that GetProcAddress can read its export table, but neither
    // loads the libraries it imports nor runs its entry point.
    HMODULE program = LoadLibraryExW(hostProgram().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_TRUE(program);
    EXPECT_TRUE(GetProcAddress(program, "ivraPushCoreRegisterWithRegistrar"));
    EXPECT_TRUE(GetProcAddress(program, "ivraPushCoreAddPluginName"));
    FreeLibrary(program);
}

// --- the program, started ---

HostRun runWithScript(const std::wstring& script, std::vector<std::pair<std::wstring, std::wstring>> environment = {}) {
    // The environment is taken by value, so the script is added to a copy and the caller's list
    // stays as it was.
    environment.emplace_back(L"IVRA_PROBE_SCRIPT", script);
    return runHost({L"", environment, L"", false});
}

TEST(HostArguments, ReachTheApplicationAsUtf8WithoutTheProgramPath) {
    const HostRun three = runHost({L"a \"b c\" \u00fc", {{L"IVRA_PROBE_SCRIPT", L"close"}}, L"", false});
    ASSERT_TRUE(three.finished);
    EXPECT_EQ(linesStartingWith(three.log, "arg"), (Lines{"arg 61", "arg 622063", "arg c3bc", "args 3"}));

    const HostRun none = runWithScript(L"close");
    EXPECT_EQ(linesStartingWith(none.log, "arg"), (Lines{"args 0"}));

    // An unpaired surrogate cannot be written to UTF-8: the argument stays, empty.
    const wchar_t unpaired[] = {L'x', 0xDC00, 0};
    const HostRun broken = runHost({std::wstring(L"first ") + unpaired, {{L"IVRA_PROBE_SCRIPT", L"close"}}, L"", false});
    // The first argument is there to show that the rest survive: it arrives whole, the broken one
    // leaves nothing after \"arg \", and the count is still 2.
    EXPECT_EQ(linesStartingWith(broken.log, "arg"), (Lines{"arg 6669727374", "arg ", "args 2"}));
}

TEST(HostStart, DescribesTheProjectRegistersThePluginsInOrderAndRunsInASingleThreadedApartment) {
    const HostRun run = runWithScript(L"close");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    for (const char* line : {"assets data\\assets", "icu data\\icudtl.dat", "app-path data\\app.so", "entry ''",
                             "options 0 0", "apartment single"})
        EXPECT_TRUE(contains(run.log, line)) << line;
    // Comparing the whole list fixes the order and also fails on an extra or repeated plugin.
    EXPECT_EQ(linesStartingWith(run.log, "registrar"),
              (Lines{"registrar PushCorePlugin", "registrar SecureStoragePlugin", "registrar LocalAuthPlugin",
                     "registrar DnsSdPlugin", "registrar SharePlugin", "registrar UrlLauncherPlugin"}));
    EXPECT_EQ(run.log.back(), "destroy") << "closing the window releases the engine";
}

TEST(HostStart, AFailingViewEndsWithExitCode1AndTheEnginesErrorLine) {
    // Errors are captured here because the failure is checked by the text on stderr as well as by
    // the exit code.
    const HostRun run = runHost({L"", {{L"IVRA_PROBE_FAIL", L"view"}}, L"", true});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.errorOutput.find("probe engine: the view could not be created"), std::string::npos) << run.errorOutput;
    EXPECT_TRUE(linesStartingWith(run.log, "registrar").empty()) << "no plugin is registered without a view";
}

TEST(HostStart, AnApplicationLibraryInTheWorkingFolderIsNeverLoaded) {
    // The child starts in this folder, so a relative load of data\\app.so would find the planted
    // copy.
    const std::wstring folder = makeTemporaryFolder();
    CreateDirectoryW((folder + L"\\data").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(environmentValue(L"IVRA_PLANTED_APP").c_str(), (folder + L"\\data\\app.so").c_str(), FALSE));

    const HostRun run = runHost({L"", {{L"IVRA_PROBE_SCRIPT", L"close"}}, folder, false});
    ASSERT_TRUE(run.finished);
    const std::wstring beside = programFolder(hostProgram()) + L"\\data\\app.so";
    // The log has to name the full path beside the program, which shows that the relative path was
    // not resolved against the working folder.
    EXPECT_TRUE(contains(run.log, "app " + toUtf8(beside.c_str()) + " missing")) << "looked for beside the program";
    // The planted library's mark would be in the working folder; INVALID_FILE_ATTRIBUTES means
    // that no such file exists.
    EXPECT_EQ(GetFileAttributesW((folder + L"\\planted-app-loaded").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(HostStart, StartedFromAConsoleItUsesThatOneAndOpensNone) {
    HostRunOptions options;
    options.environment = {{L"IVRA_PROBE_SCRIPT", L"close"}};
    options.fromConsole = true;
    const HostRun run = runHost(options);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(contains(run.log, "console attached"));
    // The launcher inherits the same log setting, so its line and the program's lines are in one
    // log.
    const Lines launcher = linesStartingWith(run.log, "launcher-console");
    ASSERT_EQ(launcher.size(), 1u);
    // \"launcher-console \" is 17 characters long; what follows names the launcher's console
    // window, and the program must report the same one.
    EXPECT_TRUE(contains(run.log, "console-window " + launcher[0].substr(17))) << "the launcher's own console";
    EXPECT_FALSE(contains(run.log, "resync-output")) << "no console of its own";
}

TEST(HostWindow, OpensAtItsLogicalPlaceScaledForTheMonitorsDpi) {
    struct Case { const wchar_t* dpi; const char* window; };
    // At 144 DPI the scale is 144 / 96 = 1.5, so 10 becomes 15, 1280 becomes 1920 and 720 becomes
    // 1080. At 96 DPI the numbers stay as they are.
    const Case cases[] = {{L"96", "window 10 10 1280 720"}, {L"144", "window 15 15 1920 1080"}};
    for (const Case& each : cases) {
        const HostRun run = runWithScript(L"rects;close", {{L"IVRA_PROBE_DPI", each.dpi}});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_TRUE(contains(run.log, each.window)) << each.window;
        const Lines client = linesStartingWith(run.log, "client");
        ASSERT_EQ(client.size(), 1u);
        // substr(7) drops \"client \" and leaves the numbers. Comparing the two lines with each
        // other avoids fixing a client size, which depends on the thickness of the window's frame.
        EXPECT_TRUE(contains(run.log, "view " + client[0].substr(7))) << "the view fills the client area";
        EXPECT_TRUE(contains(run.log, "view-focused yes"));
    }
}

TEST(HostWindow, ADpiChangeMovesTheWindowToTheSuggestedRectangleAndTheViewFollows) {
    const HostRun run = runWithScript(L"dpi:100,50,1700,1000;rects;close");
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(contains(run.log, "hook dpi-changed")) << "the engine saw it first";
    // The script gives the edges of the rectangle, the log a position and a size: 1700 - 100 =
    // 1600 wide and 1000 - 50 = 950 high.
    EXPECT_TRUE(contains(run.log, "window 100 50 1600 950"));
    const Lines client = linesStartingWith(run.log, "client");
    ASSERT_EQ(client.size(), 1u);
    EXPECT_TRUE(contains(run.log, "view " + client[0].substr(7)));
}

TEST(HostWindow, AMessageTheEngineHandlesNeverReachesTheWindowsOwnHandling) {
    // The same script as in the test before, but the engine now claims WM_DPICHANGED, so the
    // window must keep its opening place and size.
    const HostRun run = runWithScript(L"dpi:100,50,1700,1000;rects;close", {{L"IVRA_PROBE_CLAIM", std::to_wstring(WM_DPICHANGED)}});
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(contains(run.log, "claimed " + std::to_string(WM_DPICHANGED)));
    EXPECT_TRUE(contains(run.log, "window 10 10 1280 720")) << "the window did not move";
}

TEST(HostWindow, AFontChangeMakesTheEngineReloadItsFonts) {
    const HostRun run = runWithScript(L"font;close");
    ASSERT_TRUE(run.finished);
    // The script only sends the font change and closes, so the reload has to come from the
    // window's handling of that message.
    EXPECT_TRUE(contains(run.log, "reload-fonts"));
    EXPECT_EQ(run.exitCode, 0u);
}

}  // namespace
