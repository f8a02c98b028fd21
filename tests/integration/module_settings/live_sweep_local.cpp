#include "live_sweep_local.h"

#include "platform/preference_store.h"
#include "services/ws/ws_hub.h"
#include "theme/theme_controller.h"
#include "close_sheets.h"
#include "unopenable.h"
#include "views/home/components/device_card.h"
#include "wids/app_card.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace live_sweep_local {

namespace detail_live_sweep_local {

// Cells known to fail, by screen and update, with the cause; they are still swept and shown in the
// table, not asserted. Each is taken off once its cause is mended.
const QMap<QString, KnownCells>& knownFailing() {
    // None at present: every cell is asserted.
    static const QMap<QString, KnownCells> known;
    return known;
}

// The method of a request a fake module received, or empty.
QString methodOf(const ReceivedRequest& request) {
    try {
        const Json body = parseJson(request.body);
        return body.is_object() && body.contains("method") && body["method"].is_string() ? QString::fromStdString(body["method"].get<std::string>())
                                                                                            : QString();
    } catch (const FormatError&) {
        return {};
    }
}

// The cell of a long press on a tile whose tap's command is on its way.
const QString kLongPressWhileBusy = QStringLiteral("long press while busy");

// The commands a tile sends: a switch, a scene, a rule run.
bool isCommand(const QString& method) {
    return method == QLatin1String("sw.set") || method == QLatin1String("scenes.run") || method == QLatin1String("ift.run");
}

// The shown tile named `name` on `page` that sends a command when tapped, or null.
DeviceCard* commandTile(QWidget* page, const QString& name) {
    for (DeviceCard* card : page->findChildren<DeviceCard*>(name))
        if (card->isVisible()) return card;
    return nullptr;
}

}  // namespace detail_live_sweep_local

using namespace detail_live_sweep_local;

void LocalSweepWorld::SetUp() {
    LocalWalkWorld::SetUp();
    PreferenceContainer* defaults = runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 2s);
    AppLanguage::put(std::make_unique<ThemeController>(*defaults));
    // English chosen already, so the shell does not open its first-start language page.
    runTask(Registry::find<ThemeController>().setLocale(QStringLiteral("en")), 10s);
}

void LocalSweepWorld::settleUpdate() {
    for (int i = 0; i < 3; ++i) {
        settle(30ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

qsizetype LocalSweepWorld::commandsSent() const {
    qsizetype sent = 0;
    for (FakeModule* fake : {fake_, legacy_})
        for (const ReceivedRequest& request : fake->rpc().received())
            if (isCommand(methodOf(request))) ++sent;
    return sent;
}

QList<Update> LocalSweepWorld::updates(const QString& shown) {
    const QString other = shown == kLocalMid ? kLegacyMid : kLocalMid;
    const int host = shown == kLocalMid ? 97 : 98;
    return updates_.updates(shown, other, [shown, host] { WsHub::I()._upsertFromMdns(address(host), shown); }, [this] { return modules_; });
}

void LocalSweepWorld::closeDialogs() {
    closeSheets(shell_->window(), [this] { settleUpdate(); }, kept_);
}

void LocalSweepWorld::restore() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if ((qobject_cast<QMenu*>(top) || qobject_cast<QDialog*>(top)) && top->isVisible()) top->close();
    if (shell_) closeDialogs();
    updates_.restore([this] { return modules_; });
    settleUpdate();
}

QString LocalSweepWorld::busyFaults(const QString& shown) {
    QWidget* page = shell_->topScreen();
    DeviceCard* tile = commandTile(page, QStringLiteral("outputTile"));
    if (!tile || !tile->takesTap()) return QStringLiteral("-");
    const QString name = tile->objectName();
    // The module takes the command in and keeps its reply: the command stays on its way.
    FakeModule* fake = shown == kLocalMid ? fake_ : legacy_;
    fake->local().setSilent(true);
    const qsizetype before = commandsSent();
    const qsizetype received = fake->rpc().received().size();
    tile->tap();
    if (!waitUntil([&] { return commandsSent() == before + 1; }, 5s)) {
        // A tap that sends nothing (an output locked by the security system says so instead) leaves
        // nothing in flight: there is no second press to hold back.
        DeviceCard* now = commandTile(page, name);
        if (commandsSent() == before && now && !now->isPending()) {
            fake->local().setSilent(false);
            closeDialogs();
            return QStringLiteral("- (its tap sends no command here)");
        }
        fake->local().setSilent(false);
        fake->local().answerHeld();
        settleUpdate();
        QStringList methods;
        for (qsizetype i = received; i < fake->rpc().received().size(); ++i) methods << methodOf(fake->rpc().received()[i]);
        return QStringLiteral("the first tap sent %1 command(s); the module received: %2").arg(commandsSent() - before).arg(methods.join(QStringLiteral(", ")));
    }
    QStringList faults;
    for (const Update& update : updates(shown)) {
        if (update.prepare) update.prepare();
        update.deliver();
        settleUpdate();
        DeviceCard* now = commandTile(page, name);
        // The busy state ends at its limit (10 s of the app clock) whatever the module does: after the
        // clock's update the tile is free again, and a press then may send.
        const bool expired = update.name == QLatin1String("10 s of clock");
        if (!now) faults << update.name + QStringLiteral(": tile gone");
        else if (!expired && (!now->isPending() || now->takesTap()))
            faults << update.name + QStringLiteral(": idle while its command is on its way");
        else if (!expired) {
            now->tap();
            settle(20ms);
        }
        if (!expired && commandsSent() != before + 1)
            faults << update.name + QStringLiteral(": a second press sent %1 more").arg(commandsSent() - before - 1);
        restore();
    }
    fake->local().setSilent(false);
    fake->local().answerHeld();
    settleUpdate();
    return faults.join(QStringLiteral("; "));
}

QString LocalSweepWorld::longPressFault(const QString& shown) {
    QWidget* page = shell_->topScreen();
    DeviceCard* tile = commandTile(page, QStringLiteral("outputTile"));
    if (!tile || !tile->takesTap() || !tile->takesLongPress()) return QStringLiteral("-");
    const QString name = tile->objectName();
    FakeModule* fake = shown == kLocalMid ? fake_ : legacy_;
    fake->local().setSilent(true);
    const qsizetype before = commandsSent();
    tile->tap();
    const bool inFlight = waitUntil([&] { return commandsSent() == before + 1; }, 5s);
    QString fault;
    if (!inFlight) {
        fault = QStringLiteral("-");  // its tap sends no command here: there is nothing to be busy with
    } else {
        // Held as a user holds it (the menu opens where it was touched), "Timed Command" chosen and a
        // duration of one second confirmed: the timed command goes out beside the tap's.
        DeviceCard* now = commandTile(page, name);
        QTest::mouseClick(now->card(), Qt::RightButton, {}, now->card()->rect().center());
        now->longPress();
        QMenu* menu = nullptr;
        waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<QMenu*>(top); open && open->isVisible()) menu = open;
            return menu != nullptr;
        }, 2s);
        QAction* timed = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == QCoreApplication::translate("DeviceCard", "Timed Command")) timed = action;
        if (!timed) {
            fault = menu ? QStringLiteral("no Timed Command in its menu") : QStringLiteral("the long press opened no menu");
        } else {
            timed->trigger();
            menu->hide();
            QWidget* sheet = shownNamed(*shell_, QStringLiteral("durationSheet"));
            if (!sheet) {
                fault = QStringLiteral("Timed Command asked for no duration");
            } else {
                auto wheels = sheet->findChild<QWidget*>(QStringLiteral("durationWheels"))->findChildren<QWidget*>();
                QWidget* seconds = wheels.isEmpty() ? nullptr : wheels.last();
                for (QWidget* w : wheels)
                    if (QString::fromLatin1(w->metaObject()->className()) == QLatin1String("DurationWheel")) seconds = w;
                if (seconds) {
                    seconds->setFocus();
                    QTest::keyClick(seconds, Qt::Key_Down);
                }
                QTest::mouseClick(sheet->findChild<QWidget*>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
                if (!waitUntil([&] { return commandsSent() == before + 2; }, 3s))
                    fault = QStringLiteral("the timed command chosen while the tap's is on its way sent nothing");
            }
        }
    }
    fake->local().setSilent(false);
    fake->local().answerHeld();
    closeDialogs();
    settleUpdate();
    return fault;
}

void LocalSweepWorld::sweepShard(int shard, int shards) {
    localModule();
    withSensors();
    withCodes();
    legacyModule();
    putLibrary(RoutingWorld::cloud_.irCatalog());
    modules_ = {vmOf(kLocalMid), vmOf(kLegacyMid)};
    HomeModules::setModules(modules_);
    drain();

    // The pages, then the sheets and dialogs over them.
    const QList<LocalOpener> screens = localOpeners() + localDialogOpeners();
    QStringList table;
    QString header = QStringLiteral("| screen | controls |");
    for (const Update& u : updates(kLocalMid)) header += QLatin1Char(' ') + u.name + QStringLiteral(" |");
    header += QStringLiteral(" busy tile | long press while busy |");
    table << header;
    int swept = 0;
    for (int index = shard; index < screens.size(); index += shards) {
        const LocalOpener& screen = screens[index];
        SCOPED_TRACE(screen.screen.toStdString());
        // Each screen in a shell of its own, opened from its first page as the walk opens it.
        auto shell = std::make_unique<ShellHost>(1280, 800);
        shell_ = shell.get();
        control_sweep::activate(shell->window());
        ModuleVM vm;
        for (const ModuleVM& m : modules_)
            if (m.mid == screen.mid) vm = m;
        ExpectUnopenable unopenable;
        if (!screen.open(*shell, vm) || ScreenRoutes::screenName(shell->topScreen()) != screen.screen) {
            ADD_FAILURE() << "not reached: " << unopenable.messages.join(QStringLiteral("; ")).toStdString();
            table << QStringLiteral("| %1 | not reached |").arg(screen.screen);
            shell_ = nullptr;
            shell.reset();
            continue;
        }
        ++swept;
        drain();
        settleUpdate();
        QWidget* page = shell->topScreen();
        // A sheet or dialog swept stays open through the updates; what an update opens over it closes.
        kept_ = page != shell->top() ? page : nullptr;
        const SweepHost host{shell->window(), [&shell] { return shell->topScreen(); }, [this] { settleUpdate(); }};
        updates_.setWindow(shell->window());
        QStringList kindsHeld;
        for (auto [kind, w] : controlsOf(page).asKeyValueRange()) kindsHeld << kindName(kind);
        QString line = QStringLiteral("| %1 | %2 |").arg(screen.screen, kindsHeld.join(QLatin1Char(',')));
        for (const Update& update : updates(screen.mid)) {
            const KnownCells cell = knownFailing().value(screen.screen);
            line += sweepCell(host, update, cell.updates.contains(update.name) ? cell.cause : QString());
            restore();
            if (shell->topScreen() != page) break;
        }
        const QString busy = busyFaults(screen.mid);
        EXPECT_TRUE(busy.isEmpty() || busy.startsWith(QLatin1Char('-'))) << "busy tile: " << busy.toStdString();
        line += busy.isEmpty() ? QStringLiteral(" ok |") : QLatin1Char(' ') + busy + QStringLiteral(" |");
        restore();
        const QString held = longPressFault(screen.mid);
        const bool heldKnown = knownFailing().value(screen.screen).updates.contains(kLongPressWhileBusy);
        if (!heldKnown) {
            EXPECT_TRUE(held.isEmpty() || held.startsWith(QLatin1Char('-'))) << "long press while busy: " << held.toStdString();
        }
        line += held.isEmpty() ? QStringLiteral(" ok |")
                               : QLatin1Char(' ') + held + (heldKnown && !held.startsWith(QLatin1Char('-')) ? QStringLiteral(" (known: ") + knownFailing().value(screen.screen).cause + QLatin1Char(')') : QString()) + QStringLiteral(" |");
        table << line;
        restore();
        kept_ = nullptr;
        closeDialogs();
        drain();
        while (shell->pageCount() > 1) shell->shell()->pop();
        shell_ = nullptr;
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QString summary = QStringLiteral("local shard %1 of %2: %3 screens swept; the local walk lists %4 screens")
                                .arg(shard + 1)
                                .arg(shards)
                                .arg(swept)
                                .arg(screens.size());
    reportShard(summary, table, swept);
    drain();
}

}  // namespace live_sweep_local
