// Every registered screen, opened through the app's own navigator after the demo sign-in, with what
// its opener hands it: the table names each opener (the button or entry a user takes) and the
// arguments it writes; the walk asserts that every registered name has a row, that each real screen
// is built and shown on top (no screen falls back to anything), and lists the screens it reached.
// The same walk in Persian and Arabic finds no number written in Latin digits. A screen opened and
// closed again and again keeps nothing of itself.

#include "screen_openers.h"
#include "../module_settings/local_screen_openers.h"
#include "../cloud_walk/cloud_screen_openers.h"

#include "heap_in_use.h"

#include "services/device_workspace_switch.h"
#include "shown_texts.h"
#include "views/home/home_view.h"
#include "wids/elided_label.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QToolButton>

namespace detail_screen_walk_test {

using namespace screen_openers;

// The runs of Latin digits in `text` that are numbers a language writes in its own digits, a number
// with a Latin unit ("0.91m") included: a run that is part of a code (it has a Latin letter before or
// among its digits: "DEMO-TZ5-001"), a version ("4.105+600", "1.2.3") or an address (an IPv4
// address, a hardware address, a phone number) is left alone.
QStringList latinNumbers(const QString& text) {
    static const QRegularExpression run(QStringLiteral("[A-Za-z0-9_.:/+#-]+"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression kept(QStringLiteral(
        "^(\\d{1,3}(\\.\\d{1,3}){3}(:\\d+)?"            // IPv4, with a port
        "|v?\\d+(\\.\\d+){2,}(\\+\\d+)?|v?\\d+\\.\\d+\\+\\d+"  // versions
        "|[0-9A-Fa-f]{2}([:-][0-9A-Fa-f]{2}){5})$"));   // hardware addresses
    static const QRegularExpression withUnit(QStringLiteral("^(\\d+(?:[.,]\\d+)*)[A-Za-z/]+$"));  // "0.91m", "2.4GHz"
    static const QRegularExpression phone(QStringLiteral("\\+\\d[\\d ()-]{5,}\\d"));  // an address too
    QStringList found;
    const QString withoutPhones = QString(text).remove(phone);
    for (auto it = run.globalMatch(withoutPhones); it.hasNext();) {
        const QString part = it.next().captured().remove(QRegularExpression(QStringLiteral("^[.:/+#-]+|[.:/+#-]+$")));
        if (!part.contains(digit) || kept.match(part).hasMatch()) continue;
        if (const QRegularExpressionMatch number = withUnit.match(part); number.hasMatch()) found.append(number.captured(1));
        else if (!part.contains(letter)) found.append(part);
    }
    return found;
}

// The texts below `root` a user reads as written in the app's language: every visible label, button,
// cut-to-fit line and field hint, but for the technical values of the device information (addresses,
// versions, the device's clock: left to right in every language) and for texts wholly in Latin
// letters, which are English or a name from outside in every language and keep their own digits.
QStringList languageTexts(QWidget* root) {
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression otherLetter(QStringLiteral("[^\\P{L}A-Za-z]"));
    QStringList texts;
    for (const QString& text : shownTexts(root)) {
        if (text.contains(latinLetter) && !text.contains(otherLetter)) continue;
        texts.append(text);
    }
    for (QWidget* value : root->findChildren<QWidget*>(QStringLiteral("infoRowValue")))
        if (auto* line = qobject_cast<ElidedLabel*>(value)) texts.removeAll(line->text());
    return texts;
}

// The screens no walk opens yet, each with why: none today. A screen the app gains waits here only
// until a walk opens it (the walk's test fails while a walked screen stays here).
const QMap<QString, QString>& notWalkedYet() {
    static const QMap<QString, QString> pending;
    return pending;
}

// Every screen the app registers (its routes) or opens without a name (ScreenRoutes::unroutedScreens:
// pages it pushes itself, its sheets and dialogs) that no walk opens: the demo's openers with a way
// to open, the local walk's over FakeModule and the cloud walk's for an account signed in against
// FakeCloud. The screens not walked yet are left out.
QStringList unwalkedScreens() {
    QSet<QString> walked;
    for (const Opener& row : openers())
        if (row.open) walked.insert(row.screen);
    for (const local_screen_openers::LocalOpener& row : local_screen_openers::localOpeners() + local_screen_openers::localDialogOpeners())
        walked.insert(row.screen);
    for (const cloud_screen_openers::CloudOpener& row : cloud_screen_openers::cloudOpeners({}, {})) walked.insert(row.screen);
    QStringList all = ScreenRoutes::registeredNames();
    for (const ScreenRoutes::UnroutedScreen& screen : ScreenRoutes::unroutedScreens()) all.append(screen.name);
    all.removeDuplicates();
    all.sort();
    QStringList unwalked;
    for (const QString& name : all)
        if (!walked.contains(name) && !notWalkedYet().contains(name)) unwalked.append(name);
    for (const QString& name : notWalkedYet().keys()) {
        if (!all.contains(name)) unwalked.append(name + QStringLiteral(" (not a screen of the app: off the pending list)"));
        else if (walked.contains(name)) unwalked.append(name + QStringLiteral(" (walked now: off the pending list)"));
    }
    return unwalked;
}

// The places in the sources under app/ that open a page, sheet or dialog without a route, by file:
// what ScreenRoutes::unroutedScreens must list.
QMap<QString, QStringList> openingsInSources() {
    static const QRegularExpression opening(QStringLiteral("ModalFrame::open\\(|ModalFrame::openOnRoot\\(|new ModalFrame\\(|Navigator::pushPage\\(|Navigator::replaceTop\\("));
    const QDir app(QStringLiteral(IVRA_SOURCE_DIR "/app"));
    QMap<QString, QStringList> found;
    QDirIterator it(app.path(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = app.relativeFilePath(path);
        // The frame's own entry functions, and the navigator that serves the pushes.
        if (file == QLatin1String("dialogs/modal_frame.cpp") || file.startsWith(QLatin1String("platform/")) || file == QLatin1String("my_app.cpp")) continue;
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(opening) && !lines[i].trimmed().startsWith(QLatin1String("//")))
                found[file].append(QStringLiteral("%1:%2").arg(file).arg(i + 1));
    }
    return found;
}

TEST(UnroutedScreens, EveryPageSheetAndDialogTheSourcesOpenIsListed) {
    const QMap<QString, QStringList> openings = openingsInSources();
    ASSERT_FALSE(openings.isEmpty()) << "no sources read under " IVRA_SOURCE_DIR;
    QMap<QString, int> listed;
    for (const ScreenRoutes::UnroutedScreen& screen : ScreenRoutes::unroutedScreens()) {
        ++listed[screen.openedIn];
        EXPECT_TRUE(QStringList({"page", "sheet", "dialog"}).contains(screen.kind)) << screen.name.toStdString();
    }
    QStringList faults;
    for (auto [file, places] : openings.asKeyValueRange())
        if (listed.value(file) < places.size())
            faults << QStringLiteral("%1 opens %2 (%3), the list names %4").arg(file).arg(places.size()).arg(places.join(QStringLiteral(", "))).arg(listed.value(file));
    for (auto [file, count] : listed.asKeyValueRange())
        if (!openings.contains(file)) faults << file + QStringLiteral(" is listed but opens nothing");
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

class ScreenWalk : public WalkWorld {
protected:
    // The shell in a window. The first start without a language: the shell opens the language page
    // over its home by itself; `language` and Confirm, pressed, store the language and close it.
    MyApp* startShell(const QString& language) {
        auto* app = new MyApp;
        window_ = shownWindow(app, 1280, 800);
        QCoreApplication::processEvents();
        [&] {
            ASSERT_TRUE(waitUntil([&] { return app->currentPage()->objectName() == ScreenRoutes::kLanguageInitV; }, 2s));
            auto* page = qobject_cast<LanguageInitV*>(app->currentPage());
            ASSERT_TRUE(page);
            QWidget* card = page->findChild<QWidget*>(QStringLiteral("language-") + language);
            ASSERT_TRUE(card);
            QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
            QTest::mouseClick(page->confirmButton(), Qt::LeftButton, {}, page->confirmButton()->rect().center());
            ASSERT_TRUE(waitUntil([&] { return app->pageCount() == 1; }, 2s));
            EXPECT_EQ(Registry::find<ThemeController>().locale(), std::optional<QString>(language));
        }();
        return app;
    }

    // Opens every screen of the table that has an opener, as its opener does, checks that it is on
    // top, hands it to `onTop` and goes back to the page it was opened from.
    void walk(MyApp* app, const ModuleVM& module, const std::function<void(const Opener&)>& onTop) {
        for (const Opener& row : openers()) {
            if (!row.open) continue;
            SCOPED_TRACE(row.screen.toStdString());
            visit(app, module, row, onTop);
            if (HasFatalFailure()) return;
        }
    }

    // One screen of the walk (a page, or a sheet or dialog over one): opened, checked on top, handed
    // to `onTop`, closed.
    void visit(MyApp* app, const ModuleVM& module, const Opener& row, const std::function<void(const Opener&)>& onTop) {
        ExpectUnopenable unopenable;
        const int before = app->pageCount();
        row.open(module, app);
        waitUntil([&] { return topScreenName(app) == row.screen; }, 2s);
        EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(topScreenName(app), row.screen);
        if (topScreenName(app) == row.screen) onTop(row);
        closeSheets(app);
        while (app->pageCount() > before) app->pop();
        if (row.close) row.close(app);
        settle(20ms);
    }

    // The hub's reset ends the LAN scan the workspace started, whose multicast lookups wait on this
    // world's clock.
    void TearDown() override {
        window_.reset();
        runTask(WsHub::I().reset(), 10s);
        settle(200ms);
        WalkWorld::TearDown();
    }

    std::unique_ptr<QWidget> window_;
};

TEST_F(ScreenWalk, EveryRegisteredScreenOpensThroughTheNavigatorWithWhatItsOpenerHands) {
    const ModuleVM module = signInForWalk();
    ASSERT_EQ(module.mid, kLivingRoom);
    MyApp* app = startShell(QStringLiteral("en"));
    ASSERT_FALSE(HasFatalFailure());
    QStringList reached{ScreenRoutes::kLanguageInitV + QStringLiteral(" <- the shell's first start without a language")};

    const QList<Opener> table = openers();
    const QStringList unwalked = unwalkedScreens();
    EXPECT_TRUE(unwalked.isEmpty()) << "screens the app registers or opens that no walk opens: " << unwalked.join(QStringLiteral(", ")).toStdString();

    // The demo sign-in lands on the workspace.
    EXPECT_EQ(app->homeScreen(), ScreenRoutes::kDeviceWorkspaceV);
    EXPECT_EQ(app->currentPage()->objectName(), ScreenRoutes::kDeviceWorkspaceV);
    reached.append(ScreenRoutes::kDeviceWorkspaceV + QStringLiteral(" <- the first page after the demo sign-in"));
    walk(app, module, [&](const Opener& row) {
        if (row.builtWith) row.builtWith(topScreen(app), module);
        reached.append(row.screen + QStringLiteral(" <- ") + QString::fromLatin1(row.takenFrom));
    });
    std::printf("screens reached:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());
}

// After a screen's first few openings (which may start a service or fill a bounded cache for good),
// twenty more leave the heap in use within a small bound: a page never deleted, a connection that
// outlives its page or a cache that grows with every opening fails here, not in a user's long session.
TEST_F(ScreenWalk, ReopeningAScreenTwentyTimesKeepsNoMoreOfTheHeap) {
    constexpr qint64 kGrowthBound = 256 * 1024;  // one page of a few hundred widgets kept costs more
    const ModuleVM module = signInForWalk();
    MyApp* app = startShell(QStringLiteral("en"));
    ASSERT_FALSE(HasFatalFailure());
    settle(1000ms);  // the start's own work (about 3 MB under the sanitizer) ends in its first second
    const QList<Opener> table = openers();
    for (const QString& screen : {ModuleRoutes::kModuleDetailsV2, ModuleRoutes::kModuleSettingsV, ScreenRoutes::kSettingsV,
                                  ScreenRoutes::kDevicesV, ScreenRoutes::kNotificationsV}) {
        SCOPED_TRACE(screen.toStdString());
        const auto row = std::find_if(table.begin(), table.end(), [&](const Opener& o) { return o.screen == screen && o.open; });
        ASSERT_NE(row, table.end());
        const auto openAndClose = [&] {
            visit(app, module, *row, [](const Opener&) {});
            // The app's own loop deletes a closed page at once; the test's loops, of the level that let
            // it go, would keep it pending.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle(20ms);
        };
        for (int i = 0; i < 3; ++i) openAndClose();
        ASSERT_FALSE(HasFatalFailure());
        const qint64 before = qint64(heapInUse());
        for (int i = 0; i < 20; ++i) openAndClose();
        const qint64 growth = qint64(heapInUse()) - before;
        std::printf("%s: heap in use %+lld bytes after twenty more openings\n", qPrintable(screen), qlonglong(growth));
        EXPECT_LT(growth, kGrowthBound);
    }
}

TEST(ScreenWalkDigits, OnlyCodesVersionsAndAddressesKeepLatinDigits) {
    struct Case {
        const char* text;
        QStringList numbers;
    };
    const Case cases[] = {
        {"۲۲٫۸° · ۴۵٪", {}},
        {"DEMO-TZ5-001 · 4.105+600 · 192.168.4.1 · AA:0B:11:22:33:44", {}},
        {"Wi‑Fi 2.4GHz", {"2.4"}},
        {"0.91m", {"0.91"}},
        {"22.8°", {"22.8"}},
        {"۶۴٪ 45.0%", {"45.0"}},
        {"1923.0 L", {"1923.0"}},
        {"(12)", {"12"}},
        {"تماس با +1 555 123 4567", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(latinNumbers(QString::fromUtf8(c.text)), c.numbers) << c.text;
}

// Every screen of the walk, in Persian and then in Arabic, writes its numbers in the language's
// digits: no visible text of the page on top (or of a dialog or sheet over it) has a Latin number
// that is not part of a code, a version or an address.
TEST_F(ScreenWalk, PersianAndArabicScreensWriteEveryNumberInTheirDigits) {
    const ModuleVM module = signInForWalk();
    ASSERT_EQ(module.mid, kLivingRoom);
    MyApp* app = startShell(QStringLiteral("fa"));
    ASSERT_FALSE(HasFatalFailure());
    for (const QString& language : {QStringLiteral("fa"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        if (language != QStringLiteral("fa")) {
            runTask(Registry::find<ThemeController>().setLocale(language), 10s);
            settle(100ms);
        }
        QStringList faults;
        const auto look = [&](const QString& screen) {
            settle(50ms);
            for (const QString& text : languageTexts(window_.get())) {
                const QStringList numbers = latinNumbers(text);
                if (!numbers.isEmpty()) faults.append(screen + QStringLiteral(": \"") + text + QStringLiteral("\""));
            }
        };
        look(app->currentPage()->objectName());
        walk(app, module, [&](const Opener& row) { look(row.screen); });
        // The classic home as a dashboard, with its folded module list open: its tiles and cards.
        runTask(PreferenceStore::I().opened(PreferenceStore::kDefault)->write(QStringLiteral("app_state"),
                                                                           Json::object({{"home_ui_mode", "dashboardPreview"}})),
                10s);
        runTask(DeviceWorkspaceSwitch::I().setEnabled(false), 10s);
        waitUntil([&] { return app->homeScreen() == ScreenRoutes::kHomeView && app->pageCount() == 1; }, 5s);
        if (auto* home = qobject_cast<HomeView*>(app->currentPage())) {
            waitUntil([&] { return home->dashboard() != nullptr; }, 5s);
            look(QStringLiteral("HomeView (dashboard)"));
            if (auto* classic = home->findChild<QToolButton*>(QStringLiteral("dashboardClassicToggle"))) classic->setChecked(true);
            look(QStringLiteral("HomeView (dashboard and its module list)"));
        } else {
            ADD_FAILURE() << "the classic home did not open";
        }
        runTask(DeviceWorkspaceSwitch::I().setEnabled(true), 10s);
        waitUntil([&] { return app->homeScreen() == ScreenRoutes::kDeviceWorkspaceV && app->pageCount() == 1; }, 5s);
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts with Latin numbers:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

}  // namespace detail_screen_walk_test
