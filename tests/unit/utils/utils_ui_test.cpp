// The pop-up menu at the tap, the spinner and the share sheet's anchor, offscreen.

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "platform/channel_client.h"
#include "platform/json.h"
#include "platform/navigator.h"
#include "run_task.h"
#include "utils/share_content.h"
#include "utils/utils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_utils_ui_test {

// The root navigator as a window of its own.
class RootWindow : public QWidget, public NavigatorHooks {
public:
    // The window installs itself as the navigator on construction and keeps the one it replaces,
    // so code under test finds this window as its root without being handed it.
    RootWindow() : previous_(Navigator::install(this)) {
        resize(640, 480);
        // Moved away from the screen's corner, so that window and global coordinates differ and a
        // menu placed by the unmapped tap would be noticed.
        move(40, 30);
        show();
    }
    // Puts the previous navigator back, so root windows must go in the reverse order of their
    // creation.
    ~RootWindow() override { Navigator::install(previous_); }
    bool hasContext() const override { return true; }
    void pushNamed(const QString&) override {}
    bool canPop() const override { return false; }
    void pop() override {}
    Task<std::optional<bool>> confirm(ConfirmRequest) override { co_return std::nullopt; }

private:
    NavigatorHooks* previous_;
};

QList<MenuEntry> entries() {
    return {{QStringLiteral("Rename"), QStringLiteral("rename")},
            {QStringLiteral("Hide"), QStringLiteral("hide")},
            {QStringLiteral("Delete"), QStringLiteral("delete")}};
}

TEST(UtilsMenu, OpensAtTheTapAndGivesTheChosenValueOrNone) {
    struct Case {
        const char* action;
        std::optional<QVariant> result;
    };
    for (const Case& c : {Case{"Hide", QVariant(QStringLiteral("hide"))}, Case{"escape", std::nullopt},
                          Case{"outside", std::nullopt}, Case{"windowGone", std::nullopt}}) {
        SCOPED_TRACE(c.action);
        auto window = std::make_unique<RootWindow>();
        const QPoint tap(120, 90);
        // The outer optional tells whether the coroutine has finished, the inner one whether an
        // entry was chosen: a dismissed menu ends as a filled outer value holding nullopt.
        std::optional<std::optional<QVariant>> answer;
        // The lambda needs a name because the coroutine reads its captures through the closure,
        // which must outlive the suspended task.
        auto ask = [&]() -> QCoro::Task<> { answer = co_await Utils::show_menu(entries(), tap); };
        QCoro::Task<> asking = ask();
        // The task runs at once up to its first suspension, so the menu must already exist here,
        // as a descendant of the window and without an event loop turn.
        auto* menu = window->findChild<QMenu*>(QStringLiteral("popupMenu"));
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), window->mapToGlobal(tap));
        ASSERT_EQ(menu->actions().size(), 3);
        const QString action = QString::fromLatin1(c.action);
        if (action == "escape") {
            QTest::keyClick(menu, Qt::Key_Escape);
        } else if (action == "outside") {
            menu->close();  // what a click beside the menu does
        } else if (action == "windowGone") {
            // The menu is destroyed along with its window, and the waiting coroutine must still
            // end, with no value.
            window.reset();
        } else {
            QAction* chosen = menu->actions()[1];
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        }
        // The time limit turns a coroutine that is never resumed into a failure instead of a hang.
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000));
        EXPECT_EQ(*answer, c.result);
    }
    // Without entries nothing opens.
    RootWindow window;
    EXPECT_EQ(runTask(Utils::show_menu({}, QPoint(5, 5))), std::nullopt);
}

TEST(UtilsSpinner, IsA32By32Widget) {
    QWidget parent;
    QWidget* spinner = Utils::circularProgress(&parent);
    EXPECT_EQ(spinner->parent(), &parent);
    EXPECT_EQ(spinner->size(), QSize(32, 32));
    // Equal minimum and maximum sizes keep a layout from stretching or squeezing the spinner.
    EXPECT_EQ(spinner->minimumSize(), QSize(32, 32));
    EXPECT_EQ(spinner->maximumSize(), QSize(32, 32));
}

TEST(UtilsShare, TheSheetIsAnchoredAtTheElementAndNothingHappensWithoutIt) {
    BinaryMessenger messenger;
    Channels::install(&messenger);
    MethodChannel share(messenger, QStringLiteral("ivra/share"));
    QList<Json> calls;
    share.setMethodCallHandler([&calls](const MethodCall& call, MethodResult result) {
        calls.append(call.arguments());
        result.success(Json{{"status", "saved"}});
    });
    QWidget window;
    window.resize(400, 300);
    auto* column = new QVBoxLayout(&window);
    // The left and top margins become the expected origin, x 30 and y 20, and the label's fixed
    // size gives the 80 by 24.
    column->setContentsMargins(30, 20, 0, 0);
    auto* anchor = new QLabel(QStringLiteral("Share"));
    anchor->setFixedSize(80, 24);
    column->addWidget(anchor, 0, Qt::AlignLeft | Qt::AlignTop);
    window.show();
    QCoreApplication::processEvents();

    runTask(shareContent(anchor, QStringLiteral("Module info"), QStringLiteral("info.txt"), {QStringLiteral("/tmp/a.bin")}));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0]["text"], "Module info");
    EXPECT_EQ(calls[0]["title"], "info.txt");
    EXPECT_EQ(calls[0]["files"], parseJson(R"([{"path":"/tmp/a.bin"}])"));
    EXPECT_EQ(calls[0]["origin"], parseJson(R"({"x":30,"y":20,"width":80,"height":24})"));

    anchor->hide();
    runTask(shareContent(anchor, QStringLiteral("again")));
    // QPointer turns null when its widget is deleted, so this call gets a null anchor, while the
    // one before it got a living but hidden one.
    QPointer<QWidget> gone = new QLabel;
    delete gone.data();
    runTask(shareContent(gone, QStringLiteral("again")));
    EXPECT_EQ(calls.size(), 1);
    // The messenger is a local of this test, so it is uninstalled before its scope ends.
    Channels::install(nullptr);
}

}  // namespace detail_utils_ui_test
