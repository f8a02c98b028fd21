// The main of every test executable. Tests run only inside their own world (see own-world): with any
// network interface but loopback present, the process stops before a test can send a packet.

#include "runner/plugins/share_plugin.h"
#include "runner/plugins/url_launcher_plugin.h"
#include "test_clock.h"
#include "test_world.h"
#include "theme/app_fonts.h"
#include "views/screen_routes.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace detail_test_main {

// In a world without a D-Bus session (own-world without OWN_WORLD_KEYRING), a call to the bus would
// fail quietly as "unavailable", and a test could pass without the keyring it meant to use. So the
// session's address is taken by this listener: whoever reaches for the bus, this process or a child
// it started, stops the program with a message that names the fix.
void guardAbsentSessionBus() {
    const QByteArray path = qgetenv("OWN_WORLD_BUS_GUARD");
    if (path.isEmpty()) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(path.size()) >= sizeof address.sun_path) std::abort();
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) std::abort();
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0) {
        ::close(listener);  // a test program that started this one as its child guards the address already
        return;
    }
    std::thread([listener] {
        if (::accept(listener, nullptr, nullptr) < 0) return;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("a test");
        std::fprintf(stderr,
                     "%s reached for the D-Bus session bus (the keyring, secure storage, notifications), but its world "
                     "has none: declare its program with KEYRING in ivra_add_test (tests/*/CMakeLists.txt)\n",
                     name.c_str());
        std::_Exit(70);
    }).detach();
}

// CTest's limit covers a whole suite, whose tests share one process: each test gets its own limit
// here (IVRA_TEST_TIMEOUT seconds), and one that overruns it ends the process with its name.
class TestLimit : public testing::EmptyTestEventListener {
public:
    explicit TestLimit(std::chrono::seconds limit) : watch_(new Watch{limit}) {
        std::thread([watch = watch_] { watch->run(); }).detach();
    }
    void OnTestStart(const testing::TestInfo& test) override {
        watch_->begin(std::string(test.test_suite_name()) + "." + test.name());
    }
    void OnTestEnd(const testing::TestInfo&) override { watch_->begin({}); }

private:
    // Kept for the life of the process: the watching thread is never joined.
    struct Watch {
        std::chrono::seconds limit;
        std::mutex mutex;
        std::condition_variable changed;
        std::string running;
        unsigned long turn = 0;

        void begin(std::string test) {
            {
                const std::lock_guard lock(mutex);
                running = std::move(test);
                ++turn;
            }
            changed.notify_all();
        }
        void run() {
            std::unique_lock lock(mutex);
            for (;;) {
                const unsigned long watched = turn;
                if (running.empty()) {
                    changed.wait(lock, [&] { return turn != watched; });
                } else if (!changed.wait_for(lock, limit, [&] { return turn != watched; })) {
                    std::fprintf(stderr, "%s ran longer than %lld s and was stopped\n", running.c_str(),
                                 static_cast<long long>(limit.count()));
                    std::_Exit(124);
                }
            }
        }
    };
    Watch* watch_;
};

}  // namespace detail_test_main

int main(int argc, char** argv) {
    if (!onlyLoopback()) {
        std::fprintf(stderr, "tests run only in a network namespace with loopback alone: use scripts/test\n");
        std::abort();
    }
    detail_test_main::guardAbsentSessionBus();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerBundledFonts();
    // No test opens a real browser or a real save dialog: addresses are recorded as opened, and the
    // save dialog is declined unless a test installs its own answer.
    UrlLauncherPlugin::setOpener([](const QUrl& url) {
        openedUrls().append(url);
        return true;
    });
    SharePlugin::setSaveLocationChooser([](const QString&, const QString&, std::function<void(QString)> done) { done({}); });
    // A screen that cannot be opened (an unknown name, missing arguments) is a programming error: it
    // fails the running test, unless the test says it expects one (unopenable.h).
    ScreenRoutes::installFailureHook([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    // Wall time starts at the suite's fixed instant, whatever the hour the run starts at.
    Clock::install(&processTestClock());
    testing::InitGoogleTest(&argc, argv);
    if (const int limit = qEnvironmentVariableIntValue("IVRA_TEST_TIMEOUT"); limit > 0)
        testing::UnitTest::GetInstance()->listeners().Append(new detail_test_main::TestLimit(std::chrono::seconds(limit)));
    const int status = RUN_ALL_TESTS();
    Clock::install(nullptr);
    return status;
}
