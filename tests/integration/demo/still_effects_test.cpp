// A graphics effect draws its widget through a picture of it and filters that picture at every paint:
// over, under or around an animated widget it runs at every frame of the animation, the whole widget
// drawn and blurred again for a few pixels that moved. The homes a user rests on, in the demo at two
// window sizes, hold no effect that shares any pixel with a running animation (a widget whose frame
// loop is gated by `ShownGate`).

#include "demo_world.h"

#include "services/ws/ws_hub.h"
#include "shown_window.h"
#include "views/screen_routes.h"
#include "wait_until.h"
#include "wids/shown_gate.h"

#include <QGraphicsEffect>
#include <QMap>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace detail_still_effects_test {

using namespace demo_world;

// The widgets of `window` whose frame loop is open, that is, that animate now.
QList<QWidget*> animated(QWidget* window) {
    QList<QWidget*> found;
    for (QObject* object : window->findChildren<QObject*>()) {
        auto* gate = dynamic_cast<ShownGate*>(object);
        auto* widget = gate ? qobject_cast<QWidget*>(gate->parent()) : nullptr;
        if (widget && gate->open() && widget->isVisible()) found.append(widget);
    }
    return found;
}

QRect onScreen(const QWidget* widget, QRectF drawn) {
    return QRectF(QPointF(widget->mapToGlobal(QPoint(0, 0))), drawn.size()).translated(drawn.topLeft()).toAlignedRect();
}

// Each effect that an animated widget lies in, under or over: "effect holder ~ animated widget".
QStringList sharedPixels(QWidget* window) {
    const QList<QWidget*> moving = animated(window);
    QStringList clashes;
    for (QWidget* holder : window->findChildren<QWidget*>()) {
        QGraphicsEffect* effect = holder->graphicsEffect();
        if (!effect || !effect->isEnabled() || !holder->isVisible()) continue;
        const QRect area = onScreen(holder, effect->boundingRectFor(QRectF(holder->rect())));
        for (QWidget* widget : moving)
            if (holder == widget || holder->isAncestorOf(widget) || area.intersects(onScreen(widget, QRectF(widget->rect()))))
                clashes.append(QStringLiteral("%1 ~ %2").arg(QString::fromLatin1(holder->metaObject()->className()),
                                                               QString::fromLatin1(widget->metaObject()->className())));
    }
    return clashes;
}

// Every paint of the widgets of one window while it counts: how many each widget took, and where they
// fell in the window.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    QMap<QWidget*, int> paints;
    QMap<QWidget*, QRegion> where;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_) {
            ++paints[widget];
            where[widget] += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(window_, QPoint(0, 0)));
        }
        return false;
    }

private:
    QWidget* window_;
};

// Lets the window's first paints, the rows a lazy list places later, the fades and the gauges' first
// slosh (3.2 s of real time) run out: until the window has gone a while of real time without a paint
// (the beat runs on the test's clock alone).
void settleUntilStill(QWidget* window) {
    for (int round = 0; round < 20; ++round) {
        PaintCount count(window);
        settle(150ms);
        if (count.paints.isEmpty()) return;
    }
}

QString nameOf(const QWidget* widget) {
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

struct Home {
    const char* name;
    QString screen;
    int uiMode;
};

class StillEffects : public DemoWorld {
protected:
    // Signs in to the demo, then shows each home (the workspace, the classic and the dashboard style)
    // in a window of 1280x720 and of 1920x1080 and hands the window to `check`.
    void onEveryHome(const std::function<void(QWidget* window)>& check) {
        signInDemoWithHomeStores();
        PreferenceContainer& defaults = *PreferenceStore::I().opened(PreferenceStore::kDefault);
        const Home homes[] = {{"workspace", ScreenRoutes::kDeviceWorkspaceV, 0},
                              {"classic", ScreenRoutes::kHomeView, 0},
                              {"dashboard", ScreenRoutes::kHomeView, 1}};
        const QSize sizes[] = {{1280, 720}, {1920, 1080}};
        for (const Home& home : homes) {
            runTask(defaults.write(QStringLiteral("app_state"), Json::object({{"home_ui_mode", home.uiMode}})), 10s);
            for (const QSize size : sizes) {
                SCOPED_TRACE(testing::Message() << home.name << " at " << size.width() << "x" << size.height());
                std::unique_ptr<QWidget> window = shownWindow(ScreenRoutes::build(home.screen), size.width(), size.height());
                check(window.get());
            }
        }
    }
    void TearDown() override {
        if (Registry::isRegistered<WsHub>()) {
            runTask(WsHub::I().reset(), 10s);
            settle(200ms);
        }
        DemoWorld::TearDown();
    }
};

TEST_F(StillEffects, NoEffectOnTheHomesSharesAPixelWithAnAnimation) {
    int animations = 0;
    onEveryHome([&](QWidget* window) {
        settle(300ms);
        animations += static_cast<int>(animated(window).size());
        const QStringList clashes = sharedPixels(window);
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QStringLiteral(", ")).toStdString();
    });
    // The demo's gauges and siren animate on these homes: without them the check would prove nothing.
    EXPECT_GT(animations, 0);
}

// A frame of the beat repaints the bands the animations asked for and nothing else: a widget over a
// band (the workspace's floating card over a gauge) is painted again only inside that band, once a
// beat, and a widget away from every band is not painted at all. An overlay that repaints itself at
// each frame, or a timer that repaints what did not change, shows here as pixels outside the bands.
TEST_F(StillEffects, ABeatRepaintsOnlyTheBandsThatMove) {
    constexpr int kBeats = 6;
    int bandsPainted = 0;
    onEveryHome([&](QWidget* window) {
        settleUntilStill(window);
        clock_.advance(5s);  // the flow's first beats
        settleUntilStill(window);
        const QList<QWidget*> moving = animated(window);
        PaintCount count(window);
        for (int beat = 0; beat < kBeats; ++beat) clock_.advance(FrameBeat::kPeriod);
        QRegion bands;
        for (QWidget* widget : moving) bands += count.where.value(widget);
        if (!bands.isEmpty()) ++bandsPainted;
        for (auto at = count.paints.begin(); at != count.paints.end(); ++at) {
            QWidget* widget = at.key();
            EXPECT_LE(at.value(), kBeats) << nameOf(widget).toStdString();
            const bool insideAnimated = std::any_of(moving.begin(), moving.end(), [widget](QWidget* m) { return m == widget || m->isAncestorOf(widget); });
            if (insideAnimated) continue;
            const QRect outside = (count.where.value(widget) - bands).boundingRect();
            EXPECT_TRUE(outside.isEmpty()) << nameOf(widget).toStdString() << " painted outside the moving bands at " << outside.x() << ","
                                           << outside.y() << " " << outside.width() << "x" << outside.height();
        }
    });
    // The demo's gauges and siren animate on these homes, the workspace's gauge under its floating card
    // at 1280x720: without painted bands the check would prove nothing.
    EXPECT_GE(bandsPainted, 3);
}

}  // namespace detail_still_effects_test
