#include "live_sweep.h"

#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "services/packet_router.h"
#include "views/home/components/device_card.h"
#include "wids/c_app_bar2.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleOption>
#include <QTextEdit>

#include <cstdio>

namespace live_sweep {

namespace detail_live_sweep {

// A control's name for the table: its object name, or its class when it has none.
QString controlName(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool named(const QWidget* w, QLatin1String part) {
    return w->objectName().contains(part, Qt::CaseInsensitive) || QLatin1String(w->metaObject()->className()).contains(part, Qt::CaseInsensitive);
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

// Where a press on a control lands: a radio button or tick box takes a press on its mark and label
// only, not on the empty rest of the row it is stretched across, so it is pressed on them.
QPoint pressPoint(QWidget* w) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    if (!button || (!radio && !qobject_cast<QCheckBox*>(w))) return w->rect().center();
    QStyleOptionButton option;
    option.initFrom(w);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return w->style()->subElementRect(radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option, w).center();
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

// Cells known to fail, by screen and update, with the cause; they are still swept and shown in the
// table, not asserted. Each is taken off once its cause is mended.
struct Known {
    QStringList updates;
    QString cause;
};

const QMap<QString, Known>& knownFailing() {
    static const QString language = QStringLiteral("language");
    static const QString pushes[] = {QStringLiteral("push, shown module"), QStringLiteral("push, other module"), QStringLiteral("module list")};
    static const QMap<QString, Known> known{
        // The sweep's sighting is the shown module's first: the hub lists it as waiting for the user's
        // decision, which the workspace never shows, so it moves to the next module; the list change
        // that follows drops that one, and it moves back.
        {ScreenRoutes::kDeviceWorkspaceV,
         {{QStringLiteral("mDNS sighting"), pushes[2]}, QStringLiteral("a first sighting makes the shown module pending, and the workspace leaves it")}},
        // The form is drawn again in the new language.
        {SchedEditLink::kSchedEditV, {{language}, QStringLiteral("the day row is built again in the new language")}},
    };
    return known;
}

}  // namespace detail_live_sweep

using namespace detail_live_sweep;

QString kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::tile: return QStringLiteral("tile");
    case ControlKind::button: return QStringLiteral("button");
    case ControlKind::field: return QStringLiteral("field");
    case ControlKind::row: return QStringLiteral("row");
    }
    return {};
}

QMap<ControlKind, QPointer<QWidget>> SweepWorld::controlsOf(QWidget* page) {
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

void SweepWorld::settleUpdate() {
    for (int i = 0; i < 3; ++i) {
        settle(30ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QList<Update> SweepWorld::updates() {
    // A state push of one module as the router stores it, then what runs after every packet.
    const auto push = [this](QString mid) {
        return [this, mid] {
            const std::optional<StateM> stored = runTask(StateDao::I().get(mid), 10s);
            Json state = stored ? stored->toMap() : Json::object({{"mid", mid.toStdString()}});
            // A newer reading of a module that runs on: its uptime grows with its time, so its start
            // time (and the order "recently started") stays.
            ++pushes_;
            const Instant at = clock_.now() + std::chrono::seconds(pushes_);
            if (stored && stored->uat && stored->uptime)
                state["uptime"] = *stored->uptime + std::chrono::duration_cast<std::chrono::seconds>(at - *stored->uat).count();
            state["uat"] = at.toIsoUtc().toStdString();
            runTask(PacketRouter::storeIncomingStateMap(state, false, mid), 10s);
            runTask(HomeModules::afterPacket(), 10s);
        };
    };
    return {
        {QStringLiteral("push, shown module"), push(kLivingRoom)},
        {QStringLiteral("push, other module"), push(kGarden)},
        {QStringLiteral("mDNS sighting"), [] { WsHub::I()._upsertFromMdns(QStringLiteral("127.0.0.9"), kLivingRoom); }},
        {QStringLiteral("module list"),
         [this] {
             listShort_ = !listShort_;
             QList<ModuleVM> list;
             for (const ModuleVM& vm : runTask(HomeModuleListService::calcModuleVms(), 10s))
                 if (!listShort_ || vm.mid != kGarden) list.append(vm);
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

ControlOutcome SweepWorld::sweepControl(ControlKind kind, QWidget* control, const Update& update) {
    ControlOutcome outcome{kind, controlName(control), {}};
    const QPointer<QWidget> watched = control;
    QWidget* page = app_->currentPage();
    activate();
    control->setFocus(Qt::TabFocusReason);
    settle(5ms);
    if (!control->hasFocus()) {
        outcome.fault = QStringLiteral("takes no focus");
        return outcome;
    }
    // A field keeps what was typed; any other control is held down across the update.
    const bool pressed = kind != ControlKind::field;
    ReleaseProbe probe(control);
    const QPoint at = pressPoint(control);
    QString typed;
    if (pressed) QTest::mousePress(control, Qt::LeftButton, {}, at);
    else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("7"));
        typed = edit->text();
    }
    update.deliver();
    settleUpdate();
    if (!watched) outcome.fault = QStringLiteral("widget deleted");
    else if (app_->currentPage() != page) outcome.fault = QStringLiteral("page replaced");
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
    } else if (pressed) {
        QTest::mouseRelease(app_->window(), Qt::LeftButton, {}, QPoint(1, 1));
    }
    settle(5ms);
    return outcome;
}

QString SweepWorld::busyFault(QWidget* control) {
    // A tile whose command is in flight takes no second tap, whether it is the tile that was tapped or
    // one the screen built again meanwhile; the same tile is found again by its name.
    DeviceCard* tile = tileOf(control);
    if (!tile || !tile->takesTap()) return {};
    const QString name = tile->objectName();
    QWidget* page = app_->currentPage();
    tile->tap();
    settle(5ms);
    if (!tile->isPending()) {
        settleUpdate();
        return {};  // done already (a simulated module answers at once): nothing is in flight
    }
    updates().first().deliver();
    settle(10ms);
    DeviceCard* now = nullptr;
    for (DeviceCard* card : page->findChildren<DeviceCard*>(name))
        if (card->isVisible()) now = card;
    const QString fault = now && now->takesTap() ? QStringLiteral("a second tap is taken while the first is in flight") : QString();
    settleUpdate();
    return fault;
}

void SweepWorld::activate() {
    // A menu, sheet or dialog that took the activation gives it back, as the user's next click would.
    if (!window_) return;
    window_->activateWindow();
    QApplication::setActiveWindow(window_);
    waitUntil([&] { return window_->isActiveWindow(); }, 1s);
}

void SweepWorld::restore() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if ((qobject_cast<QMenu*>(top) || qobject_cast<QDialog*>(top)) && top->isVisible()) top->close();
    if (german_) runTask(Registry::find<ThemeController>().setLocale(QStringLiteral("en")), 10s);
    if (dark_) runTask(Registry::find<ThemeController>().setThemeMode(ThemeMode::light), 10s);
    if (listShort_) {
        HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
        RefreshNotifier::notify();
    }
    german_ = dark_ = listShort_ = false;
    // The sighted entry goes from the hub's list again: a sample module listed on the LAN is offered
    // the local road, which the sample modules do not have.
    if (WsHub::I().devices().contains(kLivingRoom)) runTask(WsHub::I().removeDevice(kLivingRoom), 10s);
    // The sample modules' cloud status seen now: the clock the updates moved on would leave it stale
    // (the modules offline, their actions hidden) by the next screen.
    for (const QString& mid : {kLivingRoom, kGarden}) {
        ++pushes_;
        const std::string now = clock_.now().toIsoUtc().toStdString();
        runTask(DataDao::I().upsertBStat(Json::object({{"t", "bstat"}, {"mid", mid.toStdString()}, {"_cnt", 100 + pushes_}, {"online", true},
                                                       {"lastOnline", now}, {"observedAt", now}})),
                10s);
    }
    HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
    // The shown module's state the newest again: a push of the other module made that one the most
    // recent, and the next shell's workspace would open on it, where the openers look for this one's.
    updates().first().deliver();
    settleUpdate();
}

void SweepWorld::sweepShard(int shard, int shards) {
    module_ = signInForWalk();
    if (::testing::Test::HasFatalFailure()) return;
    modules_ = HomeModules::modules();
    // Each screen is opened in a shell of its own, from its first page, as the walk opens it: what one
    // screen's updates left behind (a module shown, a sheet) does not change how the next one opens.
    std::unique_ptr<QWidget> window;
    const auto newShell = [&] {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_ = new MyApp;
        window = shownWindow(app_, 1280, 800);
        window_ = window.get();
        activate();
        QCoreApplication::processEvents();
    };
    newShell();
    answerLanguagePage(app_);
    if (::testing::Test::HasFatalFailure()) return;

    // The screens: the first page after the sign-in, then every one the walk's openers reach.
    QList<Opener> screens{{ScreenRoutes::kDeviceWorkspaceV, "the first page after the demo sign-in", {}}};
    int openable = 1;
    for (const Opener& row : openers())
        if (row.open) {
            screens.append(row);
            ++openable;
        }
    const QList<Update> kinds = updates();
    QStringList table;
    QString header = QStringLiteral("| screen | controls |");
    for (const Update& u : kinds) header += QLatin1Char(' ') + u.name + QStringLiteral(" |");
    header += QStringLiteral(" busy tile |");
    table << header;
    int swept = 0;
    for (int index = shard; index < screens.size(); index += shards) {
        const Opener& screen = screens[index];
        SCOPED_TRACE(screen.screen.toStdString());
        if (index != shard) newShell();
        settleUpdate();
        const int before = app_->pageCount();
        if (screen.open) {
            screen.open(module_, app_);
            waitUntil([&] { return app_->currentPage()->objectName() == screen.screen; }, 2s);
        }
        if (app_->currentPage()->objectName() != screen.screen) {
            ADD_FAILURE() << "not reached";
            table << QStringLiteral("| %1 | not reached |").arg(screen.screen);
            while (app_->pageCount() > std::max(before, 1)) app_->pop();
            continue;
        }
        ++swept;
        settleUpdate();
        QWidget* page = app_->currentPage();
        QStringList kindsHeld;
        for (auto [kind, w] : controlsOf(page).asKeyValueRange()) kindsHeld << kindName(kind);
        QString line = QStringLiteral("| %1 | %2 |").arg(screen.screen, kindsHeld.join(QLatin1Char(',')));
        for (const Update& update : kinds) {
            QStringList faults;
            // Picked again for each update: one update's fault does not hide the next one's.
            const QMap<ControlKind, QPointer<QWidget>> controls = controlsOf(app_->currentPage());
            for (auto [kind, control] : controls.asKeyValueRange()) {
                if (!control) continue;
                const ControlOutcome outcome = sweepControl(kind, control, update);
                if (!outcome.fault.isEmpty()) faults << kindName(kind) + QLatin1Char(' ') + outcome.control + QStringLiteral(": ") + outcome.fault;
            }
            const Known cell = knownFailing().value(screen.screen);
            const QString known = cell.updates.contains(update.name) ? cell.cause : QString();
            if (known.isEmpty())
                EXPECT_TRUE(faults.isEmpty()) << update.name.toStdString() << ": " << faults.join(QStringLiteral("; ")).toStdString();
            else if (!faults.isEmpty())
                faults << QStringLiteral("(known: ") + known + QLatin1Char(')');
            line += faults.isEmpty() ? QStringLiteral(" ok |") : QStringLiteral(" ✗ ") + faults.join(QStringLiteral("; ")) + QStringLiteral(" |");
            restore();
            if (app_->currentPage() != page) break;
        }
        const QMap<ControlKind, QPointer<QWidget>> controls = controlsOf(app_->currentPage());
        const QString busy = controls.contains(ControlKind::tile) && controls[ControlKind::tile] ? busyFault(controls[ControlKind::tile]) : QStringLiteral("-");
        EXPECT_TRUE(busy.isEmpty() || busy == QLatin1String("-")) << "busy tile: " << busy.toStdString();
        line += busy.isEmpty() ? QStringLiteral(" ok |") : QLatin1Char(' ') + busy + QStringLiteral(" |");
        table << line;
        restore();
        while (app_->pageCount() > std::max(before, 1)) app_->pop();
        settleUpdate();
    }
    const QString summary = QStringLiteral("shard %1 of %2: %3 screens swept; the walks list %4 screens that open after the demo sign-in")
                                .arg(shard + 1)
                                .arg(shards)
                                .arg(swept)
                                .arg(openable);
    std::printf("%s\n%s\n", summary.toLocal8Bit().constData(), table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    ::testing::Test::RecordProperty("swept", swept);
    ::testing::Test::RecordProperty("table", table.join(QLatin1Char('\n')).toStdString());
    window.reset();
    runTask(WsHub::I().reset(), 10s);
    settle(200ms);
}

}  // namespace live_sweep
