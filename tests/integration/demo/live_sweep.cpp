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

// Where the sweep's sightings see the shown module.
const QString kSightedIp = QStringLiteral("127.0.0.9");

// Cells known to fail, by screen and update, with the cause; they are still swept and shown in the
// table, not asserted. Each is taken off once its cause is mended: the change named with it empties
// the entry.
struct Known {
    QStringList updates;
    QString cause;
};

const QMap<QString, Known>& knownFailing() {
    static const QMap<QString, Known> known{};
    return known;
}

}  // namespace detail_live_sweep

using namespace detail_live_sweep;

void SweepWorld::settleUpdate() {
    for (int i = 0; i < 3; ++i) {
        settle(30ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void SweepWorld::acceptSighted() {
    // The shown module seen on the LAN and accepted there, as the user does once on its new-device card:
    // the sweep's sightings are then those of a module in use. A first sighting would list it as waiting
    // for the user's decision, which the workspace rightly never shows.
    WsHub& hub = WsHub::I();
    if (!hub.devices().contains(kLivingRoom)) hub._upsertFromMdns(kSightedIp, kLivingRoom);
    const std::optional<WsListEntry> entry = hub.devices().value(kLivingRoom);
    if (entry && entry->show != std::optional<bool>(true)) runTask(hub.setShow(kLivingRoom, true), 10s);
}

QList<Update> SweepWorld::updates() {
    return updates_.updates(kLivingRoom, kGarden, [] { WsHub::I()._upsertFromMdns(kSightedIp, kLivingRoom); },
                            [] { return runTask(HomeModuleListService::calcModuleVms(), 10s); });
}

SweepHost SweepWorld::host() {
    return {window_, [this] { return topScreen(app_); }, [this] { settleUpdate(); }, [this] {
                const QString top = topScreenName(app_);
                return (app_->pageCount() == 1 && top == app_->currentPage()->objectName()) || top == ScreenRoutes::kSettingsV ||
                       top == QLatin1String("language-picker");
            }};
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

void SweepWorld::activate() { control_sweep::activate(window_); }

void SweepWorld::restore() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if ((qobject_cast<QMenu*>(top) || qobject_cast<QDialog*>(top)) && top->isVisible()) top->close();
    updates_.restore([] { return runTask(HomeModuleListService::calcModuleVms(), 10s); });
    // The sighted module stays on the hub's list as the user accepted it (a screen may have hidden it).
    acceptSighted();
    // The sample modules' cloud status seen now: the clock the updates moved on would leave it stale
    // (the modules offline, their actions hidden) by the next screen.
    for (const QString& mid : {kLivingRoom, kGarden}) {
        ++updates_.pushes;
        const std::string now = clock_.now().toIsoUtc().toStdString();
        runTask(DataDao::I().upsertBStat(Json::object({{"t", "bstat"}, {"mid", mid.toStdString()}, {"_cnt", 100 + updates_.pushes}, {"online", true},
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
    acceptSighted();
    // Each screen is opened in a shell of its own, from its first page, as the walk opens it: what one
    // screen's updates left behind (a module shown, a sheet) does not change how the next one opens.
    std::unique_ptr<QWidget> window;
    const auto newShell = [&] {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_ = new MyApp;
        window = shownWindow(app_, 1280, 800);
        window_ = window.get();
        updates_.setWindow(window.get());
        activate();
        QCoreApplication::processEvents();
    };
    newShell();
    answerLanguagePage(app_);
    if (::testing::Test::HasFatalFailure()) return;

    // The screens: every one the walk's openers reach (the first page after the sign-in among them).
    QList<Opener> screens;
    int openable = 0;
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
        screen.open(module_, app_);
        waitUntil([&] { return topScreenName(app_) == screen.screen; }, 2s);
        if (topScreenName(app_) != screen.screen) {
            ADD_FAILURE() << "not reached";
            table << QStringLiteral("| %1 | not reached |").arg(screen.screen);
            closeSheets(app_);
            while (app_->pageCount() > std::max(before, 1)) app_->pop();
            if (screen.close) screen.close(app_);
            continue;
        }
        ++swept;
        settleUpdate();
        QWidget* page = topScreen(app_);
        QStringList kindsHeld;
        for (auto [kind, w] : controlsOf(page).asKeyValueRange()) kindsHeld << kindName(kind);
        QString line = QStringLiteral("| %1 | %2 |").arg(screen.screen, kindsHeld.join(QLatin1Char(',')));
        for (const Update& update : kinds) {
            const Known cell = knownFailing().value(screen.screen);
            line += sweepCell(host(), update, cell.updates.contains(update.name) ? cell.cause : QString());
            restore();
            if (topScreen(app_) != page) break;
        }
        const QMap<ControlKind, QPointer<QWidget>> controls = controlsOf(topScreen(app_));
        const QString busy = controls.contains(ControlKind::tile) && controls[ControlKind::tile] ? busyFault(controls[ControlKind::tile]) : QStringLiteral("-");
        EXPECT_TRUE(busy.isEmpty() || busy == QLatin1String("-")) << "busy tile: " << busy.toStdString();
        line += busy.isEmpty() ? QStringLiteral(" ok |") : QLatin1Char(' ') + busy + QStringLiteral(" |");
        table << line;
        restore();
        closeSheets(app_);
        while (app_->pageCount() > std::max(before, 1)) app_->pop();
        if (screen.close) screen.close(app_);
        settleUpdate();
    }
    const QString summary = QStringLiteral("shard %1 of %2: %3 screens swept; the demo walk opens %4 screens after the demo sign-in")
                                .arg(shard + 1)
                                .arg(shards)
                                .arg(swept)
                                .arg(openable);
    reportShard(summary, table, swept);
    window.reset();
    runTask(WsHub::I().reset(), 10s);
    settle(200ms);
}

}  // namespace live_sweep
