/*
 * Picks the notices that are news to someone coming from an older build and shows them one by one.
 * init compares the stored version with the running one and keeps the earlier build in a shared
 * state; due then filters by that build and by the stored seen list. showDue walks the result and
 * marks each notice before showing it through a sheet the UI has installed. init has to finish
 * before showDue, because without an earlier build nothing is due.
 */
#include "services/update_notices.h"

#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/demo_mode_service.h"
#include "services/device_workspace_switch.h"
#include "utils/log_a.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace detail_update_notices {

// One instance serves the whole process, as the static methods of UpdateNotices have no object of
// their own.
struct State {
    // None and 0 differ: none makes nothing due, while 0 (an earlier version without a readable
    // build) makes every unseen notice with a positive build due.
    std::optional<int> previousBuild;
    bool showing = false;
    UpdateNotices::TopPageCheck topPageCheck;
    UpdateNotices::SheetOpener sheet;
};

State& state() {
    static State instance;
    return instance;
}

// May be null, so both callers check it before reading.
PreferenceContainer* defaults() { return PreferenceStore::I().opened(PreferenceStore::kDefault); }

}  // namespace detail_update_notices

const QList<UpdateNotice>& updateNotices() {
    static const QList<UpdateNotice> notices = {
        UpdateNotice{QStringLiteral("workspace-home"), 2214, [] { return DeviceWorkspaceSwitch::I().enabled(); },
                     [](QPointer<QObject> context) { return showWorkspaceIntro(std::move(context), true); }}};
    return notices;
}

// "1.4.0+2213" gives 2213; "1.4.0" and "1.4.0+beta" both give 0.
int UpdateNotices::buildOf(const QString& version) {
    const qsizetype plus = version.lastIndexOf(QLatin1Char('+'));
    if (plus < 0) return 0;
    bool ok = false;
    const int build = version.mid(plus + 1).trimmed().toInt(&ok);
    return ok ? build : 0;
}

std::optional<int> UpdateNotices::previousBuild() { return detail_update_notices::state().previousBuild; }

Task<> UpdateNotices::init(QString current, QList<UpdateNotice> notices) {
    auto& state = detail_update_notices::state();
    try {
        PreferenceContainer* box = co_await PreferenceStore::I().open(PreferenceStore::kDefault);
        // Has to be read before the write below, which replaces it with the running version. A
        // stored value that is not text counts as a first run.
        const Json previous = box->read(kVersionKey).value_or(Json());
        const QString previousText = previous.is_string() ? QString::fromStdString(previous.get<std::string>()) : QString();
        if (!previousText.isEmpty()) {
            // With "1.4.0+2213" stored, a notice introduced in 2214 becomes due; with "1.4.0+2214"
            // it does not.
            state.previousBuild = buildOf(previousText);
        } else {
            // A first run: what these notices tell is no news to a fresh installation.
            state.previousBuild.reset();
            QStringList ids;
            for (const UpdateNotice& notice : notices) ids.append(notice.id);
            // Comes before the version is written: if the app ends in between, the next start is
            // still a first run and marks the ids again, which adds no duplicates.
            co_await _markSeen(ids);
        }
        co_await box->write(kVersionKey, Json(current.toStdString()));
    } catch (const std::exception& e) {
        // Also reached when only the version write failed, after the build was already set, hence
        // the reset.
        state.previousBuild.reset();
        LogA::w(QStringLiteral("Update notices unavailable: ") + QString::fromUtf8(e.what()));
    }
}

QSet<QString> UpdateNotices::seen() {
    QSet<QString> ids;
    const PreferenceContainer* box = detail_update_notices::defaults();
    const Json stored = box ? box->read(kSeenKey).value_or(Json()) : Json();
    if (!stored.is_array()) return ids;
    for (const Json& id : stored)
        if (id.is_string()) ids.insert(QString::fromStdString(id.get<std::string>()));
    return ids;
}

// Rewrites the whole list: the stored texts keep their order, entries of another type are dropped,
// and new ids follow, each once even if `ids` repeats it.
Task<> UpdateNotices::_markSeen(QStringList ids) {
    PreferenceContainer* box = detail_update_notices::defaults();
    if (!box) co_return;
    const Json stored = box->read(kSeenKey).value_or(Json());
    Json list = Json::array();
    QSet<QString> kept;
    if (stored.is_array())
        for (const Json& id : stored)
            if (id.is_string()) {
                list.push_back(id);
                kept.insert(QString::fromStdString(id.get<std::string>()));
            }
    for (const QString& id : ids)
        if (!kept.contains(id)) {
            list.push_back(id.toStdString());
            kept.insert(id);
        }
    // The exception stops here so that init still stores the version and showDue still shows the
    // notice.
    try {
        co_await box->write(kSeenKey, std::move(list));
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("Update notices: seen list not stored: ") + QString::fromUtf8(e.what()));
    }
}

QList<UpdateNotice> UpdateNotices::due(QList<UpdateNotice> notices, std::optional<int> previousBuild, QSet<QString> seen) {
    QList<UpdateNotice> result;
    if (!previousBuild) return result;
    // The comparison is strict: someone who already ran the introducing build is not told about
    // it.
    for (const UpdateNotice& notice : notices)
        if (!seen.contains(notice.id) && *previousBuild < notice.introducedBuild) result.append(notice);
    // Stable, so notices of the same build keep their order in the list passed in.
    std::stable_sort(result.begin(), result.end(),
                     [](const UpdateNotice& a, const UpdateNotice& b) { return a.introducedBuild < b.introducedBuild; });
    return result;
}

void UpdateNotices::installTopPageCheck(TopPageCheck check) { detail_update_notices::state().topPageCheck = std::move(check); }
void UpdateNotices::installSheet(SheetOpener opener) { detail_update_notices::state().sheet = std::move(opener); }
bool UpdateNotices::showing() { return detail_update_notices::state().showing; }

bool UpdateNotices::isTopPage(QObject* context) {
    if (!context) return false;
    const auto& check = detail_update_notices::state().topPageCheck;
    // Until a check is installed, any living context counts as the top page.
    return !check || check(context);
}

Task<> UpdateNotices::showDue(QPointer<QObject> context, QList<UpdateNotice> notices) {
    auto& state = detail_update_notices::state();
    // No co_await stands between this test and setting the flag, so a second call on the same
    // thread cannot slip in between; it finds the flag set and returns.
    if (state.showing) co_return;
    // When no demo service is registered, the app counts as being in normal mode.
    if (const DemoModeService* demo = Registry::tryFind<DemoModeService>(); demo && demo->appMode() != AppMode::normal)
        co_return;
    const QList<UpdateNotice> toShow = due(std::move(notices), previousBuild(), seen());
    if (toShow.isEmpty()) co_return;
    state.showing = true;
    try {
        for (const UpdateNotice& notice : toShow) {
            // Asked again before each notice, since the page may have changed or been destroyed
            // while the last one was open; a destroyed page leaves the QPointer null, which ends
            // the loop. The remaining notices stay unmarked.
            if (!isTopPage(context)) break;
            // Marked before it is shown, so an interrupted showing does not count as unseen. A
            // notice that shouldShow then turns down is used up as well.
            co_await _markSeen(QStringList(notice.id));
            const bool wanted = notice.shouldShow && notice.shouldShow();
            if (wanted && notice.show) co_await notice.show(context);
        }
    } catch (...) {
        // Without this, one failed notice would leave the flag set and block every later showDue
        // until the app restarts.
        state.showing = false;
        throw;
    }
    state.showing = false;
}

Task<bool> showUpdateNoticeSheet(QPointer<QObject> context, std::optional<QString> actionLabel,
                                 QList<UpdateNoticePage> pages) {
    const auto& sheet = detail_update_notices::state().sheet;
    if (!sheet) co_return false;
    const bool chosen = co_await sheet(std::move(context), std::move(actionLabel), std::move(pages));
    co_return chosen;
}

UpdateNoticePage workspaceIntroPage() {
    static const char* const kContext = "UpdateNotices";
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the lookup happens in the loop below
    // on each call, so the page follows the current language. kContext must equal the context
    // named here.
    static const char* const kPoints[] = {
        QT_TRANSLATE_NOOP("UpdateNotices", "It opens on the device you used last, with its controls on the screen."),
        QT_TRANSLATE_NOOP("UpdateNotices",
                          "Swipe the page sideways to move to the next device (on a wide screen, use the arrows beside "
                          "the card)."),
        QT_TRANSLATE_NOOP("UpdateNotices",
                          "Tap the device card at the bottom to choose another device, or to open its schedules, If-Then "
                          "rules, scenes and history."),
        QT_TRANSLATE_NOOP("UpdateNotices", "The gear on the card opens the device's settings.")};
    // Each point becomes one line of the body, led by a marker character: "+" for the four from
    // the table, "!" for the closing one.
    QStringList points;
    for (const char* point : kPoints) points.append(QStringLiteral("+") + QCoreApplication::translate(kContext, point));
    points.append(QStringLiteral("!") +
                  QCoreApplication::translate("UpdateNotices",
                                              "Prefer the list of all your devices? In the menu, turn on Settings > Home > "
                                              "Classic home. You can switch back at any time."));
    return {QCoreApplication::translate("UpdateNotices", "Home has a new design"),
            QCoreApplication::translate("UpdateNotices",
                                        "The app now opens straight on a device, so its controls are always at hand."),
            points.join(QLatin1Char('\n'))};
}

Task<> showWorkspaceIntro(QPointer<QObject> context, bool offerClassic) {
    std::optional<QString> action;
    if (offerClassic) action = QCoreApplication::translate("UpdateNotices", "Use classic home");
    QList<UpdateNoticePage> pages;
    pages.append(workspaceIntroPage());
    const bool chosen = co_await showUpdateNoticeSheet(std::move(context), std::move(action), std::move(pages));
    // Turns off the same switch that the "workspace-home" notice asks in its shouldShow.
    if (chosen) co_await DeviceWorkspaceSwitch::I().setEnabled(false);
}
