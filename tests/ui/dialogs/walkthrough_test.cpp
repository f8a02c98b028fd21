// GuideWalkthrough: paging by buttons and swipes, "Skip" and finish, the pills and captions, the
// points' markers and the illustration frame's height.

#include "dialog_fixture.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/guide_illustration_frame.h"
#include "wids/guide_points.h"
#include "wids/guide_walkthrough.h"

#include <QAbstractScrollArea>
#include <QLabel>

namespace detail_walkthrough_test {

// Builds a GuideWalkthrough from generated steps, drives it with button clicks, direct calls of
// next and simulated drags, and reads back the page index, labels, captions and pills. Shown owns
// the walkthrough and counts the calls of its finish callback, so a test can tell a page turn from
// a finish. The parsing of points and the frame's height rule are also tested on tables, without a
// walkthrough.
QList<GuideStep> steps(int count) {
    QList<GuideStep> list;
    for (int i = 0; i < count; ++i) {
        GuideStep step;
        step.title = QStringLiteral("Step title %1").arg(i + 1);
        step.points = QStringLiteral("+Hold the sensor upright\n-Do not cover it\n!Test it first\nIt beeps once");
        step.illustration = [] {
            auto* drawing = new QLabel(QStringLiteral("drawing"));
            drawing->setAlignment(Qt::AlignCenter);
            return drawing;
        };
        list.append(step);
    }
    return list;
}

// The finish callback keeps a pointer to this object, so a Shown has to stay where it was made.
// Moving it would leave the callback counting in the old one.
struct Shown {
    std::unique_ptr<GuideWalkthrough> guide;
    int finished = 0;
    explicit Shown(int count, const QString& finishLabel = QStringLiteral("Start installation")) {
        guide = std::make_unique<GuideWalkthrough>(QStringLiteral("Install guide"), steps(count), finishLabel, [this] { ++finished; });
        guide->resize(420, 800);
        // The guide has to be really shown, because the tests ask its buttons for isVisible, which
        // is false while a parent is hidden.
        guide->show();
        QCoreApplication::processEvents();
    }
    // Looks inside the current page only, as a search from the guide itself could find the caption
    // of another page.
    QString captionShown() const {
        return guide->pager()->page(guide->currentIndex())->findChild<QLabel*>(QStringLiteral("guideCaption"))->text();
    }
};

using Walkthrough = DialogTest;

// Walks forward to the last step, back by one, and forward again to finish, so the buttons are
// checked when they change in either direction.
TEST_F(Walkthrough, NextAndBackPageAndTheLastStepFinishes) {
    Shown shown(3);
    GuideWalkthrough& g = *shown.guide;
    EXPECT_EQ(g.currentIndex(), 0);
    ASSERT_TRUE(g.skipButton());
    EXPECT_TRUE(g.skipButton()->isVisible());
    EXPECT_FALSE(g.backButton()->isVisible());
    EXPECT_EQ(g.mainLabel(), "Next");
    EXPECT_EQ(shown.captionShown(), "Step 1 of 3");

    QTest::mouseClick(g.mainButton(), Qt::LeftButton);
    EXPECT_EQ(g.currentIndex(), 1);
    EXPECT_TRUE(g.backButton()->isVisible());
    EXPECT_EQ(shown.captionShown(), "Step 2 of 3");
    QTest::mouseClick(g.mainButton(), Qt::LeftButton);
    // The last step: no "Skip", the finish label on the main button.
    EXPECT_EQ(g.currentIndex(), 2);
    // skipButton() gives null on the last step, so a pointer taken on an earlier page must not be
    // kept across a page turn.
    EXPECT_FALSE(g.skipButton());
    // findChild also finds hidden widgets, so the button has to be out of the widget tree by now,
    // not merely hidden.
    EXPECT_FALSE(g.findChild<QPushButton*>(QStringLiteral("guideSkip")));
    EXPECT_EQ(g.mainLabel(), "Start installation");
    // Back brings "Skip" and "Next" again.
    QTest::mouseClick(g.backButton(), Qt::LeftButton);
    EXPECT_EQ(g.currentIndex(), 1);
    ASSERT_TRUE(g.skipButton());
    EXPECT_EQ(g.mainLabel(), "Next");
    EXPECT_EQ(shown.finished, 0);

    // Finishing calls the owner each time and leaves the walkthrough where it is.
    g.next();
    QTest::mouseClick(g.mainButton(), Qt::LeftButton);
    QTest::mouseClick(g.mainButton(), Qt::LeftButton);
    EXPECT_EQ(shown.finished, 2);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.currentIndex(), 2);
    // Once the owner has taken it off the screen, a late press calls nobody.
    g.hide();
    // On a visible guide this call would finish once more, since the last step is still current.
    // Hidden, the count stays at 2.
    g.next();
    EXPECT_EQ(shown.finished, 2);
}

TEST_F(Walkthrough, SkipRunsFinishAndOneStepStartsAtTheEnd) {
    Shown three(3);
    QTest::mouseClick(three.guide->skipButton(), Qt::LeftButton);
    EXPECT_EQ(three.finished, 1);
    // "Skip" calls the same callback as finishing but does not page forward, so the index is still
    // 0.
    EXPECT_EQ(three.guide->currentIndex(), 0);

    // With a single step the first page is also the last: no "Skip", no Back, the finish label
    // from the start, and one click is enough.
    Shown one(1, QStringLiteral("Done"));
    EXPECT_FALSE(one.guide->skipButton());
    EXPECT_FALSE(one.guide->backButton()->isVisible());
    EXPECT_EQ(one.guide->mainLabel(), "Done");
    EXPECT_EQ(one.captionShown(), "Step 1 of 1");
    QTest::mouseClick(one.guide->mainButton(), Qt::LeftButton);
    EXPECT_EQ(one.finished, 1);
}

// Each language gets one long drag that has to turn the page and one short drag that must not.
TEST_F(Walkthrough, ASwipeTurnsThePageAndTheIndicatorFollows) {
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        Shown shown(3);
        GuideWalkthrough& g = *shown.guide;
        GuidePager* pager = g.pager();
        const bool rtl = QString::fromLatin1(language) == "fa";
        // The pill of the current page is 22 wide and the others 7, so after the swipe these two
        // widths change places.
        EXPECT_EQ(g.indicator()->pillWidth(0), 22);
        EXPECT_EQ(g.indicator()->pillWidth(1), 7);
        // Towards the start edge brings the next page: leftwards in English, rightwards in Persian.
        const QPoint from(pager->width() / 2, pager->height() / 2);
        // Only the sign depends on the direction of reading: 200 pixels to the left in English,
        // 200 to the right in Persian.
        const QPoint to = from + QPoint(rtl ? 200 : -200, 0);
        QTest::mousePress(pager, Qt::LeftButton, {}, from);
        // A move during a drag has no button of its own but does have one held down, hence
        // NoButton followed by LeftButton.
        QMouseEvent move(QEvent::MouseMove, to, pager->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pager, &move);
        QTest::mouseRelease(pager, Qt::LeftButton, {}, to);
        EXPECT_EQ(g.currentIndex(), 1) << language;
        EXPECT_EQ(g.indicator()->pillWidth(1), 22);
        EXPECT_EQ(g.indicator()->pillWidth(0), 7);
        EXPECT_EQ(g.indicator()->pillColor(1), AppTheme::current()[ColorRole::primary]);
        EXPECT_EQ(g.indicator()->pillColor(0), AppTheme::current()[ColorRole::outlineVariant]);
        // The Persian caption is expected with Persian digits as well as Persian words.
        EXPECT_EQ(shown.captionShown(), rtl ? QStringLiteral("مرحله ۲ از ۳") : QStringLiteral("Step 2 of 3"));
        // A short pull springs back.
        QTest::mousePress(pager, Qt::LeftButton, {}, from);
        // The same gesture over 30 pixels, starting from page 1. Together the two drags fix the
        // turning point only to somewhere between 30 and 200 pixels.
        QMouseEvent nudge(QEvent::MouseMove, from + QPoint(rtl ? 30 : -30, 0), pager->mapToGlobal(from + QPoint(rtl ? 30 : -30, 0)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pager, &nudge);
        QTest::mouseRelease(pager, Qt::LeftButton, {}, from + QPoint(rtl ? 30 : -30, 0));
        EXPECT_EQ(g.currentIndex(), 1);
    }
}

TEST_F(Walkthrough, PointsTakeTheirMarkers) {
    struct Case {
        const char* line;
        GuidePointKind kind;
        const char* text;
    };
    // A marker counts only as the very first character, so a leading blank or an unknown sign such
    // as "?" stays in the text. A lone "+" keeps its kind with an empty text, and an empty string
    // still gives one info point.
    const Case cases[] = {
        {"+Mount it level", GuidePointKind::doThis, "Mount it level"},
        {"-Never in the sun", GuidePointKind::dontDoThis, "Never in the sun"},
        {"!Keep the display dry", GuidePointKind::tip, "Keep the display dry"},
        {"Plain words", GuidePointKind::info, "Plain words"},
        {"+", GuidePointKind::doThis, ""},
        {"", GuidePointKind::info, ""},
        {" +not a marker", GuidePointKind::info, " +not a marker"},
        {"?Ask", GuidePointKind::info, "?Ask"},
    };
    for (const Case& c : cases) {
        const QList<GuidePoint> points = GuidePoints::parse(QString::fromLatin1(c.line));
        ASSERT_EQ(points.size(), 1) << c.line;
        EXPECT_EQ(points[0], (GuidePoint{c.kind, QString::fromLatin1(c.text)})) << c.line;
    }
    // Splits into five lines: "+a", "-b", an empty one, "!c" and "d". The carriage return adds no
    // extra line, and the empty line counts as an info point, which is the "info" in third place
    // below.
    GuidePoints shown(QStringLiteral("+a\r\n-b\n\n!c\nd"));
    EXPECT_EQ(shown.points().size(), 5);
    EXPECT_EQ(shown.symbols(), QStringList({"check_circle-fill", "cancel-fill", "info", "lightbulb", "info"}));
    for (QLabel* text : shown.findChildren<QLabel*>(QStringLiteral("guidePointText"))) EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

TEST_F(Walkthrough, TheIllustrationFrameTakesItsHeightFromThePage) {
    // The cases fit 42 percent of the page height, kept between 140 and 250: 500 gives 210, 200
    // would give 84 and is raised to 140, and 1000 would give 420 and is cut to 250.
    for (const auto& [page, frame] : {std::pair{200.0, 140}, std::pair{1000.0, 250}, std::pair{500.0, 210}, std::pair{0.0, 140}})
        EXPECT_EQ(GuideIllustrationFrame::heightFor(page), frame) << page;
    Shown shown(2);
    auto* frame = shown.guide->pager()->page(0)->findChild<GuideIllustrationFrame*>();
    ASSERT_TRUE(frame);
    // The page is a scroll area, and the frame's height follows from its viewport, the part that
    // is visible, not from the full length of its content.
    auto* page = qobject_cast<QAbstractScrollArea*>(shown.guide->pager()->page(0));
    EXPECT_EQ(frame->height(), GuideIllustrationFrame::heightFor(page->viewport()->height()));
    // 340 x 200 scaled uniformly into the frame, inside its padding of 14.
    EXPECT_NEAR(frame->scale(), std::min((frame->width() - 28) / 340.0, (frame->height() - 28) / 200.0), 1e-9);
}

}  // namespace detail_walkthrough_test
