#include "control_sweep.h"

#include "daos/state_dao.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "run_task.h"
#include "services/home_modules.h"
#include "services/packet_router.h"
#include "theme/theme_controller.h"
#include "utils/refresh_notifier.h"
#include "views/home/components/device_card.h"
#include "wait_until.h"
#include "wids/c_app_bar2.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace control_sweep {

namespace detail_control_sweep {

using namespace std::chrono_literals;

bool named(const QWidget* w, QLatin1String part) {
    return w->objectName().contains(part, Qt::CaseInsensitive) || QLatin1String(w->metaObject()->className()).contains(part, Qt::CaseInsensitive);
}

// Records whether the release that ends a press reached the widget, and whether a button was still
// down when it did.
class ReleaseProbe : public QObject {
public:
    explicit ReleaseProbe(QWidget* watched) : watched_(watched) { watched->installEventFilter(this); }
    ~ReleaseProbe() override {
        if (watched_) watched_->removeEventFilter(this);
    }
    bool released = false;
    bool downAtRelease = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::MouseButtonRelease) {
            released = true;
            auto* button = qobject_cast<QAbstractButton*>(watched_.data());
            downAtRelease = !button || button->isDown();
        }
        return false;
    }

private:
    QPointer<QWidget> watched_;
};

}  // namespace detail_control_sweep

using namespace detail_control_sweep;

QString kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::tile: return QStringLiteral("tile");
    case ControlKind::button: return QStringLiteral("button");
    case ControlKind::field: return QStringLiteral("field");
    case ControlKind::row: return QStringLiteral("row");
    }
    return {};
}

QString controlName(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

DeviceCard* tileOf(QWidget* w) {
    for (QWidget* at = w; at; at = at->parentWidget())
        if (auto* card = qobject_cast<DeviceCard*>(at)) return card;
    return nullptr;
}

std::optional<ControlKind> kindOf(QWidget* w) {
    if (tileOf(w) || named(w, QLatin1String("tile"))) return ControlKind::tile;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return ControlKind::field;
    if (named(w, QLatin1String("row")) || named(w, QLatin1String("card")) || qobject_cast<QAbstractItemView*>(w)) return ControlKind::row;
    if (qobject_cast<QAbstractButton*>(w)) return ControlKind::button;
    return std::nullopt;
}

QMap<ControlKind, QPointer<QWidget>> controlsOf(QWidget* page) {
    QMap<ControlKind, QPointer<QWidget>> inBody, inBar;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->width() <= 2 || w->height() <= 2) continue;
        const std::optional<ControlKind> kind = kindOf(w);
        if (!kind) continue;
        bool barred = false;
        for (QWidget* at = w; at && at != page; at = at->parentWidget()) barred = barred || qobject_cast<CAppBar2*>(at);
        QMap<ControlKind, QPointer<QWidget>>& into = barred ? inBar : inBody;
        if (!into.contains(*kind)) into.insert(*kind, w);
    }
    for (auto it = inBar.cbegin(); it != inBar.cend(); ++it)
        if (!inBody.contains(it.key())) inBody.insert(it.key(), it.value());
    return inBody;
}

void activate(QWidget* window) {
    if (!window) return;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    waitUntil([&] { return window->isActiveWindow(); }, 1s);
}

ControlOutcome sweepControl(const SweepHost& host, ControlKind kind, QWidget* control, const Update& update) {
    ControlOutcome outcome{kind, controlName(control), {}};
    const QPointer<QWidget> watched = control;
    QWidget* page = host.currentPage();
    activate(host.window);
    control->setFocus(Qt::TabFocusReason);
    settle(5ms);
    if (!control->hasFocus()) {
        outcome.fault = QStringLiteral("takes no focus");
        return outcome;
    }
    // A field keeps what was typed; any other control is held down across the update.
    const bool pressed = kind != ControlKind::field;
    ReleaseProbe probe(control);
    QString typed;
    QPoint at = control->rect().center();
    if (pressed) {
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        // A check box or radio button takes a press only on its box and text, which may not reach the
        // middle of a row it stretches over: pressed again at its box, as a user presses it.
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button && !button->isDown()) {
            {
                const QSignalBlocker quiet(button);
                QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-2, -2));
            }
            probe.released = probe.downAtRelease = false;
            at = QPoint(control->isRightToLeft() ? control->width() - 10 : 10, control->height() / 2);
            QTest::mousePress(control, Qt::LeftButton, {}, at);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("7"));
        typed = edit->text();
    }
    update.deliver();
    host.settleUpdate();
    if (!watched) outcome.fault = QStringLiteral("widget deleted");
    else if (host.currentPage() != page) outcome.fault = QStringLiteral("page replaced");
    else if (!watched->isVisible()) outcome.fault = QStringLiteral("widget hidden");
    else if (!watched->hasFocus())
        outcome.fault = QStringLiteral("focus moved to ") + (QApplication::focusWidget() ? controlName(QApplication::focusWidget()) : QStringLiteral("nothing"));
    else if (auto* edit = qobject_cast<QLineEdit*>(watched.data()); !pressed && edit && edit->text() != typed)
        outcome.fault = QStringLiteral("typed text lost");
    else if (auto* button = qobject_cast<QAbstractButton*>(watched.data()); pressed && button && !button->isDown())
        outcome.fault = QStringLiteral("press lost");
    if (pressed && watched) {
        // The release ends the press where it began: a button is released with its signals held back (the
        // click reaches it, its action does not run); any other control just outside its edge, where its
        // own handler does nothing. Either way the release must reach the control that took the press.
        const bool button = qobject_cast<QAbstractButton*>(watched.data()) != nullptr;
        const QSignalBlocker quiet(watched.data());
        QTest::mouseRelease(watched.data(), Qt::LeftButton, {}, button ? at : QPoint(-2, -2));
        if (outcome.fault.isEmpty() && (!probe.released || !probe.downAtRelease)) outcome.fault = QStringLiteral("release not delivered");
    } else if (pressed && host.window) {
        QTest::mouseRelease(host.window->window(), Qt::LeftButton, {}, QPoint(1, 1));
    }
    settle(5ms);
    return outcome;
}

QString sweepCell(const SweepHost& host, const Update& update, const QString& known) {
    QStringList faults;
    // Picked again for each update: one update's fault does not hide the next one's.
    const QMap<ControlKind, QPointer<QWidget>> controls = controlsOf(host.currentPage());
    for (auto [kind, control] : controls.asKeyValueRange()) {
        if (!control) continue;
        const ControlOutcome outcome = sweepControl(host, kind, control, update);
        if (!outcome.fault.isEmpty()) faults << kindName(kind) + QLatin1Char(' ') + outcome.control + QStringLiteral(": ") + outcome.fault;
    }
    if (known.isEmpty())
        EXPECT_TRUE(faults.isEmpty()) << update.name.toStdString() << ": " << faults.join(QStringLiteral("; ")).toStdString();
    else if (!faults.isEmpty())
        faults << QStringLiteral("(known: ") + known + QLatin1Char(')');
    return faults.isEmpty() ? QStringLiteral(" ok |") : QStringLiteral(" ✗ ") + faults.join(QStringLiteral("; ")) + QStringLiteral(" |");
}

void SweepUpdates::push(const QString& mid) {
    const std::optional<StateM> stored = runTask(StateDao::I().get(mid), 10s);
    Json state = stored ? stored->toMap() : Json::object({{"mid", mid.toStdString()}});
    // A newer reading of a module that runs on: its uptime grows with its time, so its start time
    // (and the order "recently started") stays.
    ++pushes;
    const Instant at = clock_.now() + std::chrono::seconds(pushes);
    if (stored && stored->uat && stored->uptime)
        state["uptime"] = *stored->uptime + std::chrono::duration_cast<std::chrono::seconds>(at - *stored->uat).count();
    state["uat"] = at.toIsoUtc().toStdString();
    runTask(PacketRouter::storeIncomingStateMap(state, false, mid), 10s);
    runTask(HomeModules::afterPacket(), 10s);
}

QList<Update> SweepUpdates::updates(QString shown, QString other, std::function<void()> sighting, std::function<QList<ModuleVM>()> all) {
    return {
        {QStringLiteral("push, shown module"), [this, shown] { push(shown); }},
        {QStringLiteral("push, other module"), [this, other] { push(other); }},
        {QStringLiteral("mDNS sighting"), std::move(sighting)},
        {QStringLiteral("module list"),
         [this, other, all] {
             listShort_ = !listShort_;
             QList<ModuleVM> list;
             for (const ModuleVM& vm : all())
                 if (!listShort_ || vm.mid != other) list.append(vm);
             HomeModules::setModules(list);
             RefreshNotifier::notify();
         }},
        {QStringLiteral("theme"),
         [this] {
             dark_ = !dark_;
             runTask(Registry::find<ThemeController>().setThemeMode(dark_ ? ThemeMode::dark : ThemeMode::light), 10s);
         }},
        {QStringLiteral("language"),
         [this] {
             german_ = !german_;
             runTask(Registry::find<ThemeController>().setLocale(german_ ? QStringLiteral("de") : QStringLiteral("en")), 10s);
         }},
        {QStringLiteral("10 s of clock"),
         [this] {
             for (int step = 0; step < 20; ++step) {
                 clock_.advance(500ms);
                 settle(2ms);
             }
         }},
    };
}

void SweepUpdates::restore(const std::function<QList<ModuleVM>()>& all) {
    if (german_) runTask(Registry::find<ThemeController>().setLocale(QStringLiteral("en")), 10s);
    if (dark_) runTask(Registry::find<ThemeController>().setThemeMode(ThemeMode::light), 10s);
    if (listShort_) {
        HomeModules::setModules(all());
        RefreshNotifier::notify();
    }
    german_ = dark_ = listShort_ = false;
}

}  // namespace control_sweep
