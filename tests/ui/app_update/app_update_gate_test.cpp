// The update gate in the running shell against FakeCloud's update policy: the banner's dismissal in
// the real preference file across restarts, "Continue for now" coming back with the window, the
// required page that builds nothing behind it and leads only to an update or to support, and the app
// lock's gate that lets every page through.

#include "update_gate_world.h"

#include "platform/secure_storage.h"
#include "test_world.h"
#include "views/app_lock/app_lock_gate.h"

#include <QToolButton>

namespace detail_app_update_gate_test {

using namespace update_gate_world;

class UpdateGate : public UpdateGateWorld {};

TEST_F(UpdateGate, ARecommendedDismissalLastsItsHoursAcrossARestartAndANewRevisionShowsAgain) {
    struct Case {
        const char* name;
        std::optional<int> remindAfterHours;
        std::chrono::hours lasts;
    };
    // The cloud's period is kept within one hour and 30 days.
    for (const Case& c : {Case{"24 hours", 24, 24h}, Case{"no hours given", std::nullopt, 72h}, Case{"a year", 8760, 720h}}) {
        Json recommended = decision("recommended", 7);
        if (c.remindAfterHours) recommended["remindAfterHours"] = *c.remindAfterHours;
        rest().setUpdateDecision(recommended);
        openShell();
        ASSERT_TRUE(shown("update-banner")) << c.name;
        EXPECT_EQ(shown<QLabel>("update-title")->text(), QStringLiteral("Version 5 is out")) << c.name;
        EXPECT_FALSE(gate()->refusesBack()) << c.name;
        const Instant dismissedAt = clock_.now();
        shown<QToolButton>("update-remind-later")->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown("update-banner")) << c.name;
        ASSERT_TRUE(settle([this] { return prefs().contains(AppUpdatePolicyService::kDismissalKey); })) << c.name;
        const Json stored = *prefs().read(AppUpdatePolicyService::kDismissalKey);
        EXPECT_EQ(stored["revision"], Json(7)) << c.name;
        EXPECT_EQ(stored["until"], Json((dismissedAt + c.lasts).toIsoUtc().toStdString())) << c.name;

        // A restart reads the dismissal back from the preference file.
        clock_.advance(c.lasts - 1min);
        rest().setUpdateDecision(decision("recommended", 7));
        restartApp();
        EXPECT_FALSE(shown("update-banner")) << c.name;
        clock_.advance(2min);
        refreshWith(decision("recommended", 7));
        EXPECT_TRUE(shown("update-banner")) << c.name;

        // Dismissed again, a new revision shows at once.
        shown<QToolButton>("update-remind-later")->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown("update-banner")) << c.name;
        refreshWith(decision("recommended", 8));
        EXPECT_TRUE(shown("update-banner")) << c.name;

        closeShell();
        runTask(prefs().remove(AppUpdatePolicyService::kDismissalKey), 2s);
        restart();
    }
}

TEST_F(UpdateGate, ContinueForNowComesBackWithTheWindowEvenWhenTheRefreshSkipsTheCheck) {
    Json persistent = decision("persistent", 4);
    persistent["enforcementStartsAt"] = "2026-03-05T12:00:00Z";
    rest().setUpdateDecision(persistent);
    openShell();
    Navigator::pushNamed(kProbe);
    QCoreApplication::processEvents();
    ASSERT_EQ(app_->pageCount(), 2);
    ASSERT_TRUE(shown("update-persistent"));
    const QString line = shown<QLabel>("update-enforcement")->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("This update becomes required after "))) << line.toStdString();
    for (const char* part : {"Thursday", "March", "5", "2026"}) EXPECT_TRUE(line.contains(QLatin1String(part))) << part;
    EXPECT_FALSE(gate()->lockGate()->isEnabled());  // the page under the barrier takes no keys

    // Neither back nor Escape puts the card aside.
    app_->goBack();
    app_->closeTop();
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->pageCount(), 2);
    EXPECT_TRUE(shown("update-persistent"));

    shown<AppButton>("update-continue")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown("update-persistent"));
    EXPECT_TRUE(gate()->lockGate()->isEnabled());
    EXPECT_EQ(policy().continuedRevision(), 4);

    // Back from the minimised window, the card is there again although no check ran.
    const qsizetype checksBefore = checks();
    minimiseAndRestore();
    ASSERT_TRUE(settle([this] { return shown("update-persistent") != nullptr; }));
    drain();
    EXPECT_EQ(checks(), checksBefore);

    // The same revision and mode keep "Continue for now"; a new revision asks again.
    shown<AppButton>("update-continue")->click();
    QCoreApplication::processEvents();
    refreshWith(persistent);
    EXPECT_FALSE(shown("update-persistent"));
    refreshWith(decision("persistent", 5));
    ASSERT_TRUE(shown("update-persistent"));
    EXPECT_FALSE(shown("update-enforcement"));  // this decision names no date

    // Without a card, back works again.
    shown<AppButton>("update-continue")->click();
    QCoreApplication::processEvents();
    app_->goBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->pageCount(), 1);
}

TEST_F(UpdateGate, ARequiredUpdateNeverBuildsThePageRefusesBackAndLeadsOnlyToTheUpdateOrSupport) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        QString pill;  // empty: none
        bool canUpdate;
    };
    const QList<Case> cases = {
        {"latest version known", [](Json&) {}, QStringLiteral("Installed \u20664.10.48\u2069 · Latest \u20665.0.0\u2069"), true},
        {"no latest version", [](Json& d) { d.erase("latestVersion"); }, QString(), true},
        {"plain http address", [](Json& d) { d["updateUrl"] = "http://updates.example.com/ivra"; },
         QStringLiteral("Installed \u20664.10.48\u2069 · Latest \u20665.0.0\u2069"), false},
    };
    for (const Case& c : cases) {
        Json required = decision("required", 9);
        c.edit(required);
        rest().setUpdateDecision(required);
        openShell();
        probeBuilds_ = 0;
        Navigator::pushNamed(kProbe);
        QCoreApplication::processEvents();
        ASSERT_TRUE(shown("update-required")) << c.name;
        EXPECT_EQ(probeBuilds_, 0) << c.name;
        EXPECT_FALSE(gate()->page()) << c.name;
        auto* pill = shown<QLabel>("update-version-pill");
        EXPECT_EQ(pill ? pill->text() : QString(), c.pill) << c.name;

        app_->goBack();
        app_->closeTop();
        QCoreApplication::processEvents();
        EXPECT_EQ(app_->pageCount(), 2) << c.name;

        const qsizetype opened = openedUrls().size();
        auto* update = shown<AppButton>("update-now");
        EXPECT_EQ(update->isEnabled(), c.canUpdate) << c.name;
        update->click();
        drain();
        if (c.canUpdate) {
            ASSERT_EQ(openedUrls().size(), opened + 1) << c.name;
            EXPECT_EQ(openedUrls().last(), QUrl(QStringLiteral("https://updates.example.com/ivra"))) << c.name;
        } else {
            EXPECT_EQ(openedUrls().size(), opened) << c.name;
        }

        // "Contact support" opens the maker's support web page, "/support" at the cloud's origin (a
        // deployment's https origin; this test's cloud speaks plain http on loopback, which the
        // launcher refuses); the required page stays where it is.
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
        const std::optional<Json> base = dev->read(QStringLiteral("state.server_url"));
        runTask(dev->write(QStringLiteral("state.server_url"), Json("https://cloud.example.test:8443/api/v2")), 2s);
        const qsizetype beforeSupport = openedUrls().size();
        shown<AppButton>("update-support")->click();
        drain();
        ASSERT_EQ(openedUrls().size(), beforeSupport + 1) << c.name;
        EXPECT_EQ(openedUrls().last(), QUrl(QStringLiteral("https://cloud.example.test:8443/support"))) << c.name;
        EXPECT_TRUE(shown("update-required")) << c.name;
        EXPECT_EQ(app_->pageCount(), 2) << c.name;
        runTask(dev->write(QStringLiteral("state.server_url"), base.value_or(Json())), 2s);

        // A decision that is not required lets the page be built, once, and back works.
        refreshWith(decision("none", 10));
        EXPECT_EQ(probeBuilds_, 1) << c.name;
        EXPECT_EQ(app_->currentPage()->objectName(), kProbe) << c.name;
        EXPECT_FALSE(gate()->requiredSurface() || gate()->banner() || gate()->persistentCard()) << c.name;
        app_->goBack();
        QCoreApplication::processEvents();
        EXPECT_EQ(app_->pageCount(), 1) << c.name;
        closeShell();
        restart();
    }
}

TEST_F(UpdateGate, ARequiredDecisionClosesThePagesBuiltBeforeItAndBuildsThemAgainAfter) {
    rest().setUpdateDecision(decision("none", 1));
    openShell();
    Navigator::pushNamed(kProbe);
    QCoreApplication::processEvents();
    QPointer<QWidget> probe = app_->currentPage();
    ASSERT_EQ(probe->objectName(), kProbe);
    auto* handed = new QWidget;
    QPointer<QWidget> built = handed;
    app_->push(handed);
    QCoreApplication::processEvents();
    ASSERT_EQ(app_->pageCount(), 3);

    refreshWith(decision("required", 2));
    drain();
    EXPECT_TRUE(probe.isNull()) << "no page stays alive behind the required page";
    EXPECT_TRUE(built.isNull());
    EXPECT_TRUE(shown("update-required"));
    // A page opened meanwhile is not built either; one handed over built goes at once.
    Navigator::pushNamed(kProbe);
    auto* late = new QWidget;
    QPointer<QWidget> lateBuilt = late;
    app_->push(late);
    QCoreApplication::processEvents();
    EXPECT_TRUE(lateBuilt.isNull());
    EXPECT_EQ(probeBuilds_, 1);

    // Once the decision ends, the named pages are built again; the handed-over ones leave.
    refreshWith(decision("none", 3));
    drain();
    EXPECT_EQ(probeBuilds_, 3);
    EXPECT_EQ(app_->pageCount(), 3);
    EXPECT_EQ(app_->currentPage()->objectName(), kProbe);
}

TEST_F(UpdateGate, WithAPinHashInTheKeyringEveryPageOpensWithoutALock) {
    runTask(SecureStorage::write(AppLockService::kPinHashKey, QStringLiteral("3f2a9c")), 20s);
    runTask(SecureStorage::write(AppLockService::kPinSaltKey, QStringLiteral("c0ffee")), 20s);
    rest().setUpdateDecision(decision("none", 1));
    openShell();
    EXPECT_FALSE(AppLockService::I().enabled());
    EXPECT_FALSE(AppLockService::I().locked());
    Navigator::pushNamed(kProbe);
    QCoreApplication::processEvents();
    QWidget* page = app_->currentPage();
    ASSERT_EQ(page->objectName(), kProbe);
    // The shell puts the lock's gate directly inside the update gate, around the page.
    auto* lock = qobject_cast<AppLockGate*>(page->parentWidget());
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->service(), &AppLockService::I());
    EXPECT_EQ(qobject_cast<AppUpdateGate*>(lock->parentWidget()), gate());
    EXPECT_TRUE(page->isVisible());

    clock_.advance(3600s);  // far longer than the lock's time away
    minimiseAndRestore();
    drain();
    EXPECT_EQ(app_->currentPage(), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(AppLockService::I().locked());
    runTask(SecureStorage::remove(AppLockService::kPinHashKey), 20s);
    runTask(SecureStorage::remove(AppLockService::kPinSaltKey), 20s);
}

}  // namespace detail_app_update_gate_test
