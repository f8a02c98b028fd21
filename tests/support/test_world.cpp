#include "test_world.h"

#include "run_task.h"

#include <gtest/gtest.h>

#include <QDir>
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

class FolderCleaner : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { folders().clear(); }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FolderCleaner);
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
