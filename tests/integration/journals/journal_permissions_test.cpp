// Both diagnostic journals keep their records to the owner: each file is written 0600 in a folder
// 0700, whatever the process's umask, and a folder left open by an older build is closed again.

#include "journal_world.h"

#include "services/account_setup_diagnostics.h"
#include "services/push_diagnostics.h"

#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

namespace detail_journal_permissions_test {

using namespace journal_world;

// The permission bits of `path` as the file system holds them.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return mode_t(-1);
    return info.st_mode & 07777;
}

// Restores the umask however the test ends.
struct ScopedUmask {
    explicit ScopedUmask(mode_t mask) : old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old); }
    mode_t old;
};

class JournalPermissions : public JournalWorld {
protected:
    // Records one entry in the journal `which` names, in the test's folder.
    void recordOne(const std::string& which) {
        if (which == "account setup") {
            AccountSetupDiagnostics journal([this] { return folder(); });
            runTask(journal.record(QStringLiteral("u-1"), QStringLiteral("42"), QStringLiteral("https://cloud.example.test"),
                                   QStringLiteral("M1"), {SetupPhase::claimRequest, SetupOutcome::started, std::nullopt, std::nullopt}),
                    5s);
            ASSERT_FALSE(journal.storageFailed());
        } else {
            PushDiagnostics journal([this] { return folder(); });
            runTask(journal.record(PushDecision::opened, PushPhase::localTap, std::nullopt, Json::object()), 5s);
            ASSERT_FALSE(journal.storageFailed());
        }
    }
};

TEST_F(JournalPermissions, RecordsAre0600InA0700FolderForEveryJournal) {
    for (const std::string which : {"account setup", "push"}) {
        for (const bool folderExisted : {false, true}) {
            SCOPED_TRACE(which + (folderExisted ? ", folder left 0755" : ", new folder"));
            QDir(folder()).removeRecursively();
            if (folderExisted) {
                ASSERT_TRUE(QDir().mkpath(folder()));
                ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
            }
            {
                // With no umask at all, nothing but the journal's own modes narrows what it creates.
                ScopedUmask open(0);
                recordOne(which);
            }
            EXPECT_EQ(modeOf(folder()), mode_t(0700));
            const QStringList records = namesEndingWith(QStringLiteral(".json"));
            ASSERT_EQ(records.size(), 1);
            EXPECT_EQ(modeOf(folder() + QLatin1Char('/') + records[0]), mode_t(0600));
        }
    }
}

TEST_F(JournalPermissions, AFolderThatIsALinkIsNotWrittenThrough) {
    const QString elsewhere = testFolder() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(elsewhere, folder()));
    PushDiagnostics journal([this] { return folder(); });
    runTask(journal.record(PushDecision::opened, PushPhase::localTap, std::nullopt, Json::object()), 5s);
    EXPECT_TRUE(journal.storageFailed());
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_EQ(modeOf(elsewhere), mode_t(0755));
}

}  // namespace detail_journal_permissions_test
