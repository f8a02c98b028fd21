// The look of the workspace's card, strips and output tiles offscreen: the device card's transport
// chips drawn smaller when they would take more than 45 % of the card, the edge fade's rule (which
// edges, how wide, mirrored right to left) and its mask over a striped background, and the output tile's look change and press
// scale stepped on the frame beat of a FakeClock until they end.

#include "fake_clock.h"
#include "picture_dir.h"
#include "platform/animation_setting.h"
#include "shown_window.h"
#include "views/workspace/redesigned_output_tile.h"
#include "views/workspace/workspace_components.h"
#include "wids/scale_down_box.h"
#include "wids/shown_gate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace detail_workspace_card_look_test {

using namespace std::chrono_literals;

// A solid block of `size`, opaque red: what it covers is easy to find in a picture.
class Block : public QWidget {
public:
    explicit Block(QSize size) { setFixedSize(size); }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A row that replaces its one block when asked, as the transport row rebuilds itself on a change.
class RebuiltRow : public QWidget {
public:
    explicit RebuiltRow(QSize size) : layout_(new QHBoxLayout(this)) {
        layout_->setContentsMargins(0, 0, 0, 0);
        rebuild(size);
    }
    void rebuild(QSize size) {
        delete block_;
        block_ = new Block(size);
        layout_->addWidget(block_);
    }

private:
    QHBoxLayout* layout_;
    QPointer<Block> block_;
};

// Vertical stripes 3 pixels wide: what shows through a faded edge is easy to tell from a painted band.
class Stripes : public QWidget {
public:
    static QColor at(int x) { return (x / 3) % 2 ? QColor(20, 60, 200) : QColor(30, 190, 80); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int x = 0; x < width(); ++x) painter.fillRect(x, 0, 1, height(), at(x));
    }
};

// A block of one colour that counts its paints.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor colour) : colour_(colour) { setFixedSize(100, 30); }
    QSize sizeHint() const override { return size(); }
    void setColour(QColor colour) {
        colour_ = colour;
        update();
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), colour_);
    }

private:
    QColor colour_;
};

class CardLook : public testing::Test {
protected:
    void TearDown() override {
        window_.reset();
        AnimationSetting::I().setEnabled(true);
    }

    // The card alone in a window `width` wide, laid out.
    WorkspaceDeviceCard* card(int width, QWidget* status, Qt::LayoutDirection direction = Qt::LeftToRight) {
        auto* c = new WorkspaceDeviceCard(QStringLiteral("Greenhouse"), QStringLiteral("2 on"), true, [] {}, [] {}, false, status);
        window_ = shownWindow(c, width, 80);
        window_->setLayoutDirection(direction);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return c;
    }

    static ModuleDOut output(int state) {
        ModuleDOut o;
        o.id = 1;
        o.name = QStringLiteral("Pump");
        o.state = state;
        return o;
    }

    RedesignedOutputTile* tile(int state = 0) {
        auto* t = new RedesignedOutputTile(ModuleVM(), output(state));
        window_ = shownWindow(t, 240, 90);
        QCoreApplication::processEvents();
        return t;
    }

    FakeClock clock_;
    ScopedClock scoped_{clock_};
    std::unique_ptr<QWidget> window_;
};

TEST_F(CardLook, TransportChipsTakeAtMost45PercentOfTheCardScaledAsAWholeAndFollowTheirRow) {
    struct Case {
        int cardWidth;
        int rowWidth;
        double scale;
    };
    // 45 % of 1000 is 450: a 300 wide row fits as it is. 45 % of 400 is 180: 0.6 of 300, and of 20 high.
    for (const Case c : {Case{1000, 300, 1.0}, Case{400, 300, 0.6}, Case{400, 180, 1.0}}) {
        SCOPED_TRACE(testing::Message() << c.cardWidth << " wide card, " << c.rowWidth << " wide row");
        auto* row = new RebuiltRow(QSize(c.rowWidth, 20));
        WorkspaceDeviceCard* shown = card(c.cardWidth, row);
        ScaleDownBox* box = shown->statusBox();
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->scale(), c.scale, 1e-9);
        EXPECT_EQ(box->width(), qRound(c.rowWidth * c.scale));
        EXPECT_EQ(box->height(), qRound(20 * c.scale));
        EXPECT_LE(box->width(), c.cardWidth * 0.45);
        // At the end of the switcher, after the name.
        const QRect inCard(box->mapTo(shown, QPoint(0, 0)), box->size());
        EXPECT_GT(inCard.left(), shown->findChild<QWidget*>(QStringLiteral("workspace-device-name"))->mapTo(shown, QPoint(0, 0)).x());
        // Drawn whole, at its drawn size: red across the box, nothing of it outside.
        const QImage picture = shown->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        const QPoint middle = (QPointF(inCard.center()) * ratio).toPoint();
        EXPECT_EQ(QColor(picture.pixel(middle)), QColor(Qt::red));
        EXPECT_EQ(QColor(picture.pixel(QPoint(qRound((inCard.left() + 1) * ratio), middle.y()))), QColor(Qt::red));
        EXPECT_NE(QColor(picture.pixel(QPoint(qRound((inCard.left() - 3) * ratio), middle.y()))), QColor(Qt::red));
    }

    // The row rebuilt wider while drawn small: the box measures it again and keeps to its 45 %.
    auto* row = new RebuiltRow(QSize(300, 20));
    WorkspaceDeviceCard* shown = card(400, row);
    row->rebuild(QSize(600, 40));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_NEAR(shown->statusBox()->scale(), 0.3, 1e-9);
    EXPECT_EQ(shown->statusBox()->size(), QSize(180, 12));
    // And a wider card lets it grow back to its own size.
    window_->resize(1400, 80);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->statusBox()->scale(), 1.0);
    EXPECT_EQ(shown->statusBox()->size(), QSize(600, 40));
}

TEST_F(CardLook, ScaledChipsSitAtTheEndEdgeInEitherDirection) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        WorkspaceDeviceCard* shown = card(400, new Block(QSize(300, 20)), direction);
        ScaleDownBox* box = shown->statusBox();
        const QRect inSwitcher(box->mapTo(shown->switcher(), QPoint(0, 0)), box->size());
        if (direction == Qt::LeftToRight) EXPECT_EQ(inSwitcher.right(), shown->switcher()->width() - 1);
        else EXPECT_EQ(inSwitcher.left(), 0);
    }
}

TEST_F(CardLook, TheFadeMasksEachEdgeWithContentBeyondItMirroredRightToLeft) {
    struct Case {
        const char* name;
        double width;
        Qt::LayoutDirection direction;
        bool before, after;
        int leftAlpha, rightAlpha;  // at the outer stops; the inner stops are always opaque
        double f;
    };
    const Case cases[] = {
        {"fits", 280, Qt::LeftToRight, false, false, 255, 255, 0.1},
        {"at the start", 280, Qt::LeftToRight, false, true, 255, 0, 0.1},
        {"in the middle", 280, Qt::LeftToRight, true, true, 0, 0, 0.1},
        {"at the end", 280, Qt::LeftToRight, true, false, 0, 255, 0.1},
        {"right to left, at the start", 280, Qt::RightToLeft, false, true, 0, 255, 0.1},
        {"right to left, at the end", 280, Qt::RightToLeft, true, false, 255, 0, 0.1},
        {"40 wide: half at each edge", 40, Qt::LeftToRight, true, true, 0, 0, 0.5},
        {"no width counts as 1", 0, Qt::LeftToRight, true, true, 0, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QGradientStops stops = WorkspaceScrollFade::maskStops(c.width, c.direction, c.before, c.after);
        ASSERT_GE(stops.size(), 3);
        EXPECT_EQ(stops.first().first, 0.0);
        EXPECT_EQ(stops.first().second.alpha(), c.leftAlpha);
        EXPECT_EQ(stops.last().first, 1.0);
        EXPECT_EQ(stops.last().second.alpha(), c.rightAlpha);
        EXPECT_NEAR(stops.at(1).first, c.f, 1e-9);
        EXPECT_NEAR(stops.at(stops.size() - 2).first, 1 - c.f, 1e-9);
        for (qsizetype i = 1; i + 1 < stops.size(); ++i) EXPECT_EQ(stops.at(i).second.alpha(), 255) << "inner stop " << i;
    }
}

// The strip itself is masked: at a faded edge each pixel is the strip's colour blended into whatever
// lies behind it by the gradient's alpha (the stripes here), never a band of one colour painted over
// it. The masked picture follows the strip's own changes and its scrolling, and once drawn nothing
// repaints while nothing changes.
TEST_F(CardLook, TheFadeMasksTheStripSoWhatLiesBehindShowsAtAFadedEdge) {
    auto* stripes = new Stripes;
    auto* layout = new QVBoxLayout(stripes);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<Swatch*> swatches;
    QList<QWidget*> items;
    for (int n = 0; n < 6; ++n) items.append(swatches.emplace_back(new Swatch(Qt::red)));
    auto* fade = new WorkspaceScrollFade(workspaceRow(items, 0));
    layout->addWidget(fade);
    window_ = shownWindow(stripes, 280, 30);
    const auto settle = [] {
        for (int n = 0; n < 4; ++n) QCoreApplication::processEvents();
    };
    settle();
    ASSERT_TRUE(fade->hiddenAfter());
    ASSERT_FALSE(fade->hiddenBefore());
    ASSERT_TRUE(savePicture(*window_, QStringLiteral("workspace/scroll_fade_mask"), {fade}));

    // Pixel x as the mask makes it: `content` with alpha a (0 at a faded outer edge, 1 at 28 pixels
    // in) over the stripes.
    const auto expectMasked = [&](int x, QColor content, bool fadedLeft) {
        const QImage picture = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double centre = fadedLeft ? x + 0.5 : 280 - (x + 0.5);
        const double a = std::clamp(centre / 28.0, 0.0, 1.0);
        const QColor behind = Stripes::at(x);
        const QColor shown = picture.pixelColor(x, 15);
        SCOPED_TRACE(testing::Message() << "x " << x << " shown " << shown.name().toStdString());
        EXPECT_NEAR(shown.red(), content.red() * a + behind.red() * (1 - a), 6);
        EXPECT_NEAR(shown.green(), content.green() * a + behind.green() * (1 - a), 6);
        EXPECT_NEAR(shown.blue(), content.blue() * a + behind.blue() * (1 - a), 6);
    };
    for (int x : {0, 140, 250, 260, 270, 276, 277, 278, 279}) expectMasked(x, Qt::red, false);

    // The strip changes its look: the mask shows the new one.
    swatches.at(1)->setColour(Qt::yellow);
    settle();
    expectMasked(150, Qt::yellow, false);

    // Nothing changes: nothing repaints.
    settle();
    int painted = 0;
    for (const Swatch* swatch : swatches) painted += swatch->paints;
    for (int n = 0; n < 10; ++n) QCoreApplication::processEvents();
    int paintedLater = 0;
    for (const Swatch* swatch : swatches) paintedLater += swatch->paints;
    EXPECT_EQ(paintedLater, painted);

    // Scrolled to the end: the start edge is faded and the end is the strip's last block.
    fade->horizontalScrollBar()->setValue(fade->horizontalScrollBar()->maximum());
    settle();
    ASSERT_TRUE(fade->hiddenBefore());
    ASSERT_FALSE(fade->hiddenAfter());
    for (int x : {0, 1, 2, 10, 20, 279}) expectMasked(x, Qt::red, true);
}

TEST_F(CardLook, ALookChangeStepsOnTheBeatOver260MsAndLetsTheBeatGo) {
    RedesignedOutputTile* t = tile(0);
    const qsizetype idle = clock_.pendingTimers();
    EXPECT_FALSE(t->animating());
    const RedesignedOutputTile::Look off = RedesignedOutputTile::lookFor(false, false);
    const RedesignedOutputTile::Look on = RedesignedOutputTile::lookFor(true, false);

    t->setOutput(ModuleVM(), output(1));
    EXPECT_TRUE(t->animating());
    EXPECT_EQ(t->lookProgress(), 0.0);
    EXPECT_EQ(t->shownLook().border, off.border) << "the old look until the first beat";
    // A lone listener's beats come at 83, 166, 249 and 332 ms: the last one past 260 ends it.
    for (const double expected : {83.0 / 260, 166.0 / 260, 249.0 / 260}) {
        clock_.advance(FrameBeat::kPeriod);
        EXPECT_NEAR(t->lookProgress(), expected, 1e-6);
        EXPECT_TRUE(t->animating());
    }
    const RedesignedOutputTile::Look late = t->shownLook();
    EXPECT_NEAR(late.glow, 249.0 / 260, 1e-6);
    EXPECT_GT(late.borderWidth, 1.5);
    EXPECT_LT(late.borderWidth, on.borderWidth);
    clock_.advance(FrameBeat::kPeriod);
    EXPECT_EQ(t->lookProgress(), 1.0);
    EXPECT_EQ(t->shownLook().border, on.border);
    EXPECT_FALSE(t->animating());
    EXPECT_EQ(clock_.pendingTimers(), idle) << "no beat left running";

    // Switched off again halfway: it turns back from where it is, not from the on look.
    t->setOutput(ModuleVM(), output(0));
    clock_.advance(FrameBeat::kPeriod * 2);
    const double glowHalfway = t->shownLook().glow;
    EXPECT_NEAR(glowHalfway, 1 - 166.0 / 260, 1e-6);
    t->setOutput(ModuleVM(), output(1));
    clock_.advance(FrameBeat::kPeriod);
    EXPECT_NEAR(t->shownLook().glow, glowHalfway + (1 - glowHalfway) * 83.0 / 260, 1e-6);
    clock_.advance(FrameBeat::kPeriod * 3);
    EXPECT_FALSE(t->animating());
    EXPECT_EQ(clock_.pendingTimers(), idle);
}

TEST_F(CardLook, APressScalesTheTileTo97PercentOver110MsAndBackFromWhereItIs) {
    RedesignedOutputTile* t = tile(0);
    const qsizetype idle = clock_.pendingTimers();
    t->_setPressed(true);
    EXPECT_EQ(t->pressScale(), 1.0);
    clock_.advance(FrameBeat::kPeriod);
    const double at83 = 1 - 0.03 * 83 / 110;
    EXPECT_NEAR(t->pressScale(), at83, 1e-6);
    // Let go before it got there: back to 1 from 0.977, over a whole 110 ms.
    t->_setPressed(false);
    clock_.advance(FrameBeat::kPeriod);
    EXPECT_NEAR(t->pressScale(), at83 + (1 - at83) * 83 / 110, 1e-6);
    clock_.advance(FrameBeat::kPeriod);
    EXPECT_EQ(t->pressScale(), 1.0);
    EXPECT_FALSE(t->animating());
    EXPECT_EQ(clock_.pendingTimers(), idle);

    t->_setPressed(true);
    clock_.advance(FrameBeat::kPeriod * 2);
    EXPECT_DOUBLE_EQ(t->pressScale(), RedesignedOutputTile::kPressedScale);
    EXPECT_FALSE(t->animating());
    EXPECT_EQ(clock_.pendingTimers(), idle);
}

TEST_F(CardLook, NothingMovesWithoutAChangeOrWhenTheDesktopWantsNoAnimations) {
    RedesignedOutputTile* t = tile(0);
    const qsizetype idle = clock_.pendingTimers();
    // A new name is no change of look; a press and release before any beat comes to nothing.
    ModuleDOut renamed = output(0);
    renamed.name = QStringLiteral("Well pump");
    t->setOutput(ModuleVM(), renamed);
    t->_setPressed(true);
    t->_setPressed(false);
    EXPECT_FALSE(t->animating());
    EXPECT_EQ(clock_.pendingTimers(), idle);

    AnimationSetting::I().setEnabled(false);
    t->setOutput(ModuleVM(), output(1));
    t->_setPressed(true);
    EXPECT_EQ(t->lookProgress(), 1.0);
    EXPECT_EQ(t->pressScale(), RedesignedOutputTile::kPressedScale);
    EXPECT_FALSE(t->animating());
    EXPECT_EQ(clock_.pendingTimers(), idle);
}

}  // namespace detail_workspace_card_look_test
