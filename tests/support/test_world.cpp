#include "test_world.h"

#include "run_task.h"
#include "test_clock.h"

#include "platform/navigator.h"
#include "services/account_setup_diagnostics.h"
#include "services/mdns_service.h"
#include "services/push_diagnostics.h"
#include "services/ws/connection_transition_journal.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <net/if.h>

#include <list>
#include <map>
#include <memory>

namespace detail_test_world {

// Folders of the running test; cleared when it ends.
std::map<QString, std::unique_ptr<QTemporaryDir>>& folders() {
    static std::map<QString, std::unique_ptr<QTemporaryDir>> all;
    return all;
}

// The tests of one suite share a process, its network namespace and its D-Bus session (see
// own-world), but each starts on fresh ground: its own home and XDG folders (so its settings, its
// databases and its keyring entries, whose service name follows the data folder, are its own), no
// URL opened yet, and the wall clock at the suite's instant again.
// A test that starts this program again as its child (to kill it, or to restart the app on what it
// stored) hands it its own folders: the child keeps them.
class WorldPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        if (inherited_) return;
        qputenv(kFoldersSet, "1");
        home_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/home-XXXXXX"));
        if (!home_->isValid()) throw std::runtime_error("cannot create a test's home folder");
        const QString home = home_->path();
        qputenv("HOME", QFile::encodeName(home));
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString path = home + QLatin1Char('/') + QLatin1String(folder);
            QDir().mkpath(path);
            qputenv(folder, QFile::encodeName(path));
        }
        openedUrls().clear();
        restartTestClock();
        // What the app keeps process-wide starts empty: the log, the journals, the notice messenger
        // with its waiting work and its duplicate guard, the navigator, the scan failures logged once.
        LogA::clear();
        ConnectionTransitionJournal::shared() = ConnectionTransitionJournal();
        AccountSetupDiagnostics::shared() = AccountSetupDiagnostics();
        PushDiagnostics::shared() = PushDiagnostics();
        AppNotice::messengerKey() = NoticeMessengerKey();
        AppNotice::resetDuplicateGuard();
        Navigator::install(nullptr);
        MDNS_Service::_forgetLoggedFailures();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        folders().clear();
        home_.reset();
    }
    static constexpr const char* kFoldersSet = "IVRA_TEST_FOLDERS_SET";
    const bool inherited_ = qEnvironmentVariableIsSet(kFoldersSet);
    std::unique_ptr<QTemporaryDir> home_;
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new WorldPerTest);
    return true;
}();

}  // namespace detail_test_world

QString testFolder(const QString& name) {
    auto& folder = detail_test_world::folders()[name];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/test-XXXXXX"));
        if (!folder->isValid()) throw std::runtime_error("cannot create a test folder");
    }
    return folder->path();
}

bool onlyLoopback() {
    struct if_nameindex* interfaces = if_nameindex();
    if (!interfaces) return false;
    bool onlyLo = true;
    for (auto* entry = interfaces; entry->if_index != 0; ++entry)
        onlyLo = onlyLo && QByteArray(entry->if_name) == "lo";
    if_freenameindex(interfaces);
    return onlyLo;
}

QList<QUrl>& openedUrls() {
    static QList<QUrl> urls;
    return urls;
}

void detail_run_task::keepHungWatcher(QCoro::Task<> watcher) {
    // Never freed: a suspended coroutine must not be destroyed, and the list stays reachable.
    static auto* hung = new std::list<QCoro::Task<>>;
    hung->push_back(std::move(watcher));
}
