// Pictures for people to look at: a module's remotes with an AC panel, a remote in edit mode, the
// learning banner and the details sheet, light and dark, in English and Persian.

#include "../packets/packet_world.h"
#include "picture_dir.h"

#include "l10n/app_localizations.h"
#include "page_host.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "views/ir/ir_name_dialog.h"
#include "views/ir/ir_remotes_v.h"

#include <QCoreApplication>

namespace detail_ir_remotes_grabs_test {

using namespace packet_world;

class IrRemotesGrabs : public PacketWorld {
protected:
    // Language and theme outlive a test, and the last pass leaves Persian and dark set. Putting
    // both back here also covers a test that a failed ASSERT ended early.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
        PacketWorld::TearDown();
    }
    // A failed ASSERT returns from this helper only, so the test is marked failed but goes on to
    // its next picture.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        // The condition never holds, so this waits the full 60 ms and lets pending layout and
        // painting finish first.
        waitUntil([] { return false; }, 60ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
};

// Two languages by two themes by five pictures make twenty files, each named by its suffix, as in
// "ir_details_fa_dark".
TEST_F(IrRemotesGrabs, RemotesEditLearningAndDetails) {
    FakeModule& fake = module(QStringLiteral("G1"), 80, true);
    // Bit n of "ib" stands for blaster n, so 2 gives blaster 1, the "bl" of the TV codes below.
    // With "cf" 0 the page would read no codes.
    runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", "G1"}, {"type", 20}, {"_c", 1}, {"v", "4.105+600"},
                                                    {"cf", 1024 | 2048 | 4096}, {"ib", 2}, {"network", 1}}),
                                      ConfigTransport::local),
            10s);
    storeState(QStringLiteral("G1"), Json::object({{"ip", "127.0.0.80"}}));
    const ModuleVM vm = vmOf(QStringLiteral("G1"));
    // No "dev" here, so the last-code card shows the hash in hex in place of a device line.
    fake.irCodes().last = parseJson(R"({"p":"NEC","bits":32,"hash":3735928559,"v":"0x20DF10EF"})");
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool fa = language == QLatin1String("fa");
        installAppLanguage(language);
        const std::string ac = fa ? "کولر اتاق" : "Bedroom AC";
        const std::string tv = fa ? "تلویزیون" : "Living room TV";
        // "Swing" has no "ky", so it stays a tile beside the AC panel.
        Json codes = parseJson(R"([{"id":1,"ky":"cool:22","hash":1},{"id":2,"ky":"cool:24","hash":2},{"id":3,"ky":"heat:26","hash":3},
            {"id":4,"ky":"off","hash":4},{"id":5,"ky":"dry","hash":5},{"id":6,"n":"Swing","hash":6},
            {"id":7,"ky":"power","hash":7,"bl":1},{"id":8,"ky":"volumeUp","hash":8,"bl":1},{"id":9,"ky":"volumeDown","hash":9,"bl":1},
            {"id":10,"ky":"sources/hdmi_1","hash":10,"bl":1},{"id":11,"n":"Netflix","hash":11,"bl":1},
            {"id":12,"n":"Fan speed","hash":12,"raw":[9000,4500,560,560,560,1690,560,560,560,1690]}])");
        for (Json& c : codes) {
            const qint64 id = c["id"].get<qint64>();
            // Ids 1 to 6 go to the AC and 7 to 11 to the TV; 12 gets no "dev" and falls into the
            // group for loose codes.
            if (id <= 6) c["dev"] = ac;
            else if (id <= 11) c["dev"] = tv;
        }
        fake.irCodes().codes = codes;
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            const QString suffix = language + (mode == ThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
            // A new host each pass, made after language and theme are set, so the page is built
            // under both.
            PageHost host(1000, 900);
            host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
            auto* screen = host.hold(new IRRemotesV(vm));
            ASSERT_TRUE(waitUntil([&] { return !screen->isBusy() && !screen->codes().isEmpty(); }));
            save(&host, QStringLiteral("ir_remotes_") + suffix, {screen, pageTitle(screen)});

            screen->toggleEdit(QString::fromStdString(ac));
            save(&host, QStringLiteral("ir_remotes_edit_") + suffix, {screen, pageTitle(screen)});
            // Leaves edit mode again, so the later pictures show the AC panel.
            screen->toggleEdit(QString::fromStdString(ac));

            // Started, not awaited: onLearn() finishes only after the dialog it opens is confirmed
            // below.
            Started<void> learning(screen->onLearn());
            IrNameDialog* dialog = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (dialog = host.dialog<IrNameDialog>()) != nullptr; }));
            save(&host, QStringLiteral("ir_name_dialog_") + suffix, {openDialogCard(host)});
            dialog->confirm();
            ASSERT_TRUE(waitUntil([&] { return learning.done() && screen->isLearning(); }));
            save(&host, QStringLiteral("ir_remotes_learning_") + suffix, {screen, pageTitle(screen)});
            // Otherwise the learning banner would still stand in the details picture.
            screen->cancelLearn();

            QWidget* sheet = nullptr;
            // Connected before onDetails() starts, so the signal can't be missed.
            QObject::connect(screen, &IRRemotesV::detailsShown, screen, [&](QWidget* shown) { sheet = shown; });
            // The last code is id 12, the only one with raw timings for the sheet to show.
            Started<void> details(screen->onDetails(screen->codes().last()));
            ASSERT_TRUE(waitUntil([&] { return sheet != nullptr; }));
            save(&host, QStringLiteral("ir_details_") + suffix, {screen, pageTitle(screen)});
            ModalFrame::dismissTop(&host);
            // onDetails() runs until its sheet is dismissed, and must end before the host and page
            // go at the end of the pass.
            ASSERT_TRUE(waitUntil([&] { return details.done(); }));
            waitUntil([] { return false; }, 100ms);
        }
    }
}

}  // namespace detail_ir_remotes_grabs_test
