/*
 * Sweeps one shard of the cloud walk's screens: after signing in, it opens each screen in a new
 * shell, applies the live updates one by one and reports a table row per screen. Between updates
 * restore() undoes what the last one changed, so that its effects do not carry into the next cell.
 * shell_ and kept_ tell the helpers which shell and which sheet are being swept; they are set
 * before a screen's updates and cleared afterwards.
 */
#include "cloud_live_sweep.h"

#include "services/ws/ws_hub.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>

#include <cstdio>

namespace cloud_live_sweep {

namespace detail_cloud_live_sweep {

// Where the sweep's sightings see the shown module.
const QString kSightedIp = QStringLiteral("127.0.0.9");

// Cells known to fail, by screen and update, with the cause; they are still swept and shown in the
// table, not asserted. Each is taken off once its cause is mended.
const QMap<QString, KnownCells>& knownFailing() {
    static const QMap<QString, KnownCells> known{
    };
    return known;
}

}  // namespace detail_cloud_live_sweep

using namespace detail_cloud_live_sweep;

// Runs several rounds because a rebuild or deletion handled in one can queue work for the next.
// Deferred deletions are sent explicitly, since Qt's ordinary event processing may leave them
// waiting for an outer loop.
void CloudSweepWorld::settleUpdate() {
    for (int i = 0; i < 3; ++i) {
        ::settle(30ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QList<Update> CloudSweepWorld::updates() {
    return updates_.updates(kMid, kOther, [] { WsHub::I()._upsertFromMdns(kSightedIp, kMid); }, [this] { return modules_; });
}

void CloudSweepWorld::restore() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if ((qobject_cast<QMenu*>(top) || qobject_cast<QDialog*>(top)) && top->isVisible()) top->close();
    if (shell_) closeSheets(shell_->window(), [this] { settleUpdate(); }, kept_);
    updates_.restore([this] { return modules_; });
    // The sighted module stays on the hub's list as the user accepted it.
    WsHub& hub = WsHub::I();
    const std::optional<WsListEntry> entry = hub.devices().value(kMid);
    // An unset choice differs from true just as false does, so both are set back to shown; a
    // module without an entry is left alone.
    if (entry && entry->show != std::optional<bool>(true)) runTask(hub.setShow(kMid, true), 10s);
    settleUpdate();
}

void CloudSweepWorld::sweepShard(int shard, int shards) {
    signInWalkUser();
    // A fatal assertion returns only from the function it stands in, so a failed sign-in has to be
    // checked for here.
    if (::testing::Test::HasFatalFailure()) return;
    modules_ = HomeModules::modules();
    const QList<CloudOpener> screens = openers();
    const QList<Update> kinds = updates();
    QStringList table;
    QString header = QStringLiteral("| screen | controls |");
    for (const Update& u : kinds) header += QLatin1Char(' ') + u.name + QStringLiteral(" |");
    table << header;
    int swept = 0;
    // Striding deals the screens out without overlap: with 11 screens and 3 shards, shard 1 takes
    // indexes 1, 4, 7 and 10.
    for (int index = shard; index < screens.size(); index += shards) {
        const CloudOpener& screen = screens[index];
        SCOPED_TRACE(screen.screen.toStdString());
        // Each screen in a shell of its own, opened from the workspace as the walk opens it.
        auto host = std::make_unique<ShellHost>(1280, 800);
        shell_ = host->shell();
        updates_.setWindow(host->window());
        control_sweep::activate(host->window());
        waitUntil([&] { return shell_->currentPage()->objectName() == ScreenRoutes::kDeviceWorkspaceV; }, 10s);
        ExpectUnopenable unopenable;
        if (!openOn(shell_, screen)) {
            ADD_FAILURE() << "not reached; on top: " << topScreenName(shell_).toStdString();
            table << QStringLiteral("| %1 | not reached |").arg(screen.screen);
        } else {
            ++swept;
            drain();
            settleUpdate();
            QWidget* page = ShellHost::topScreenOf(shell_);
            // A sheet or dialog on top is not the shell's current page; remembering it keeps
            // restore() from closing it between updates. For a plain page this is null.
            kept_ = page != shell_->currentPage() ? page : nullptr;
            const SweepHost sweepHost{host->window(), [this] { return ShellHost::topScreenOf(shell_); }, [this] { settleUpdate(); }};
            QStringList kindsHeld;
            for (auto [kind, w] : controlsOf(page).asKeyValueRange()) kindsHeld << kindName(kind);
            QString line = QStringLiteral("| %1 | %2 |").arg(screen.screen, kindsHeld.join(QLatin1Char(',')));
            for (const Update& update : kinds) {
                const KnownCells cell = knownFailing().value(screen.screen);
                line += sweepCell(sweepHost, update, cell.updates.contains(update.name) ? cell.cause : QString());
                restore();
                // Later updates would land on another screen, so the row ends here with the cells
                // it has.
                if (ShellHost::topScreenOf(shell_) != page) {
                    ADD_FAILURE() << update.name.toStdString() << ": the screen is gone";
                    break;
                }
            }
            table << line;
        }
        // Cleared first, so that this restore() closes the swept sheet as well.
        kept_ = nullptr;
        restore();
        closeOn(shell_, screen);
        drain();
        // The host owns the shell, so the raw pointer is dropped before the host is destroyed.
        shell_ = nullptr;
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QString summary = QStringLiteral("cloud shard %1 of %2: %3 screens swept; the cloud walk lists %4 screens")
                                .arg(shard + 1)
                                .arg(shards)
                                .arg(swept)
                                .arg(screens.size());
    reportShard(summary, table, swept);
}

}  // namespace cloud_live_sweep
