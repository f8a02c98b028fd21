// Every registered screen, opened through the app's own navigator after the demo sign-in, with what
// its opener hands it: the table names each opener (the button or entry a user takes) and the
// arguments it writes; the walk asserts that every registered name has a row, that each real screen
// is built and shown on top (no screen falls back to anything), and lists the screens it reached.

#include "screen_openers.h"

namespace detail_screen_walk_test {

using namespace screen_openers;

class ScreenWalk : public WalkWorld {};

TEST_F(ScreenWalk, EveryRegisteredScreenOpensThroughTheNavigatorWithWhatItsOpenerHands) {
    const ModuleVM module = signInForWalk();
    if (HasFatalFailure()) return;
    auto* app = new MyApp;
    std::unique_ptr<QWidget> window = shownWindow(app, 1280, 800);
    QCoreApplication::processEvents();
    QStringList reached;
    // The first start without a language: the shell opens the language page over its home by itself;
    // English and Confirm, pressed, store the language and close it.
    answerLanguagePage(app);
    if (HasFatalFailure()) return;
    reached.append(ScreenRoutes::kLanguageInitV + QStringLiteral(" <- the shell's first start without a language"));

    const QList<Opener> table = openers();
    QSet<QString> inTable;
    for (const Opener& row : table) inTable.insert(row.screen);
    QStringList unlisted;
    for (const QString& name : ScreenRoutes::registeredNames())
        if (!inTable.contains(name)) unlisted.append(name);
    EXPECT_TRUE(unlisted.isEmpty()) << "registered screens without an opener: " << unlisted.join(QStringLiteral(", ")).toStdString();

    // The demo sign-in lands on the workspace.
    EXPECT_EQ(app->homeScreen(), ScreenRoutes::kDeviceWorkspaceV);
    EXPECT_EQ(app->currentPage()->objectName(), ScreenRoutes::kDeviceWorkspaceV);
    reached.append(ScreenRoutes::kDeviceWorkspaceV + QStringLiteral(" <- the first page after the demo sign-in"));
    for (const Opener& row : table) {
        if (!row.open) continue;
        SCOPED_TRACE(row.screen.toStdString());
        ExpectUnopenable unopenable;
        const int before = app->pageCount();
        row.open(module, app);
        waitUntil([&] { return app->pageCount() > before; }, 2s);
        EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
        // One page more, or the pages a user passes through on the way as well.
        ASSERT_GT(app->pageCount(), before);
        waitUntil([&] { return app->currentPage()->objectName() == row.screen; }, 2s);
        EXPECT_EQ(app->currentPage()->objectName(), row.screen);
        if (row.builtWith && app->currentPage()->objectName() == row.screen) row.builtWith(app->currentPage(), module);
        reached.append(row.screen + QStringLiteral(" <- ") + QString::fromLatin1(row.takenFrom));
        while (app->pageCount() > before) app->pop();
        settle(20ms);
    }
    std::printf("screens reached:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());
    // The hub's reset ends the LAN scan the workspace started, whose multicast lookups wait on this
    // world's clock.
    window.reset();
    runTask(WsHub::I().reset(), 10s);
    settle(200ms);
}

}  // namespace detail_screen_walk_test
