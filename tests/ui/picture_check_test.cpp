// The picture check itself: a picture passes only when each widget it names is shown and drawn inside
// the window, so a picture test fails on a blank, hidden or scrolled-away part of its screen.

#include "picture_dir.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace detail_picture_check_test {

// The fixture keeps raw pointers, but the layouts and the scroll area reparent these widgets under
// `window`, a plain member, so they are all destroyed with it.
struct Window {
    QWidget window;
    QLabel* title = new QLabel(QStringLiteral("Garden valves"));
    QWidget* empty = new QWidget;  // draws nothing of its own
    QLabel* below = new QLabel(QStringLiteral("Below the fold"));
    QScrollArea* scroll = new QScrollArea;

    Window() {
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(title);
        // A bare QWidget has no size hint; the fixed size gives it a real area, so it can fail
        // only for drawing nothing.
        empty->setFixedSize(60, 30);
        layout->addWidget(empty);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* tall = new QWidget;
        // At 2000 px against a scroll area 120 px high, this spacer pushes `below` far out of the
        // viewport while it still counts as shown.
        tall->setFixedHeight(2000);
        column->addWidget(tall);
        column->addWidget(below);
        // The column is filled first because the scroll area sizes a widget without a set size
        // from its size hint when it is handed over.
        scroll->setWidget(content);
        scroll->setFixedHeight(120);
        layout->addWidget(scroll);
        window.resize(300, 260);
        window.show();
        // The layout must have settled before a case moves a widget, or a later layout pass could
        // put it back.
        QCoreApplication::processEvents();
    }
};

TEST(PictureCheck, PassesOnlyWhenEveryNamedWidgetIsShownAndDrawnInsideTheWindow) {
    struct Case {
        const char* what;
        // Puts the fresh window into the state of the case, then returns the widget to name.
        std::function<const QWidget*(Window&)> named;
        const char* failure;  // null: the picture passes
    };
    const Case cases[] = {
        {"a drawn label", [](Window& w) { return w.title; }, nullptr},
        {"the window itself", [](Window& w) { return &w.window; }, nullptr},
        {"a hidden label", [](Window& w) { w.title->hide(); return w.title; }, "is hidden"},
        {"a widget that draws nothing", [](Window& w) { return w.empty; }, "is blank"},
        {"a label scrolled out of sight", [](Window& w) { return w.below; }, "lies outside the window"},
        {"a label moved past the window's edge", [](Window& w) { w.title->move(400, 0); return w.title; }, "lies outside the window"},
        {"a label of another window", [](Window&) { static QLabel other(QStringLiteral("x")); return &other; }, "is not in the window"},
        {"a widget that was never found", [](Window&) { return static_cast<const QWidget*>(nullptr); }, "does not exist"},
    };
    for (const Case& c : cases) {
        // A new window for each case, since some cases hide or move the title: at x = 400 it is
        // past the 300 px width.
        Window w;
        const QWidget* named = c.named(w);
        const testing::AssertionResult result = savePicture(w.window, QStringLiteral("picture-check"), {named});
        if (!c.failure) {
            EXPECT_TRUE(result) << c.what;
        } else {
            EXPECT_FALSE(result) << c.what;
            // Matching the message proves that the case failed for its own reason and not for
            // another.
            EXPECT_NE(std::string(result.message()).find(c.failure), std::string::npos) << c.what << ": " << result.message();
        }
    }
}

TEST(PictureCheck, ABlankWindowFailsWhateverItNames) {
    QWidget window;
    window.setAutoFillBackground(true);
    window.resize(200, 100);
    window.show();
    // Naming the window itself passes in the table above; here it has no children to draw, so the
    // message concerns the whole picture.
    const testing::AssertionResult result = savePicture(window, QStringLiteral("picture-check-blank"), {&window});
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("the picture is blank"), std::string::npos) << result.message();
}

// A picture of a part of a screen (its window a child of another widget) may name that part itself.
TEST(PictureCheck, APictureOfAChildWidgetMayNameItself) {
    QWidget outer;
    outer.setAutoFillBackground(true);
    auto* part = new QLabel(QStringLiteral("Front lawn"), &outer);
    // The offset makes the label's position in `outer` differ from its position in its own
    // picture, which starts at 0, 0.
    part->move(20, 20);
    outer.resize(200, 100);
    outer.show();
    EXPECT_TRUE(savePicture(*part, QStringLiteral("picture-check-part"), {part}));
}

}  // namespace detail_picture_check_test
