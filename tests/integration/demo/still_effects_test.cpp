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
#include <QWidget>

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

struct Home {
    const char* name;
    QString screen;
    int uiMode;
};

class StillEffects : public DemoWorld {};

TEST_F(StillEffects, NoEffectOnTheHomesSharesAPixelWithAnAnimation) {
    signInDemoWithHomeStores();
    PreferenceContainer& defaults = *PreferenceStore::I().opened(PreferenceStore::kDefault);
    const Home homes[] = {{"workspace", ScreenRoutes::kDeviceWorkspaceV, 0},
                          {"classic", ScreenRoutes::kHomeView, 0},
                          {"dashboard", ScreenRoutes::kHomeView, 1}};
    const QSize sizes[] = {{1280, 720}, {1920, 1080}};
    int animations = 0;
    for (const Home& home : homes) {
        runTask(defaults.write(QStringLiteral("app_state"), Json::object({{"home_ui_mode", home.uiMode}})), 10s);
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << home.name << " at " << size.width() << "x" << size.height());
            std::unique_ptr<QWidget> window = shownWindow(ScreenRoutes::build(home.screen), size.width(), size.height());
            settle(300ms);
            animations += static_cast<int>(animated(window.get()).size());
            const QStringList clashes = sharedPixels(window.get());
            EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QStringLiteral(", ")).toStdString();
        }
    }
    // The demo's gauges and siren animate on these homes: without them the check would prove nothing.
    EXPECT_GT(animations, 0);
    runTask(WsHub::I().reset(), 10s);
    settle(200ms);
}

}  // namespace detail_still_effects_test
