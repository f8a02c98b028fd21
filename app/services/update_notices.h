#pragma once

#include "models/update_notice_page.h"
#include "platform/task.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One "what is new" notice: new for users whose previous build is below `introducedBuild`; asked
// `shouldShow` just before it would be shown, and shown by `show` over the screen `context`.
struct UpdateNotice {
    QString id;
    int introducedBuild = 0;
    std::function<bool()> shouldShow;
    std::function<Task<>(QPointer<QObject> context)> show;
};

// The notices this build knows.
const QList<UpdateNotice>& updateNotices();

// Which notices the user has seen, and the build of the previous run. Every notice is shown once,
// and never on a first installation.
class UpdateNotices {
public:
    static inline const QString kVersionKey = QStringLiteral("version");
    static inline const QString kSeenKey = QStringLiteral("update_notices_seen_v1");

    // Remembers the previous run's build, marks every notice seen on a first run and stores `current`
    // ("version+build"). Never fails: a storage failure leaves no notice due in this run.
    static Task<> init(QString current, QList<UpdateNotice> notices);
    // The build after the last "+", else 0.
    static int buildOf(const QString& version);
    // None on a first run or after a failure to read the previous version.
    static std::optional<int> previousBuild();
    static QSet<QString> seen();
    // Appends ids to the stored seen list; a write failure is ignored.
    static Task<> _markSeen(QStringList ids);
    // The notices not seen whose build is above the previous one, by ascending build.
    static QList<UpdateNotice> due(QList<UpdateNotice> notices, std::optional<int> previousBuild, QSet<QString> seen);
    // Shows the due notices one after another while `context` is the top-most page; nothing in demo or
    // offline mode, nothing while a showing runs.
    static Task<> showDue(QPointer<QObject> context, QList<UpdateNotice> notices);

    // The UI's side: whether a page is the top-most one, and the sheet itself.
    using TopPageCheck = std::function<bool(QObject* context)>;
    using SheetOpener = std::function<Task<bool>(QPointer<QObject> context, std::optional<QString> actionLabel,
                                                 QList<UpdateNoticePage> pages)>;
    static void installTopPageCheck(TopPageCheck check);
    static void installSheet(SheetOpener opener);
    static bool isTopPage(QObject* context);
    static bool showing();
};

// Opens the notice sheet; true only when the user chose the action. Without a sheet installed: false.
Task<bool> showUpdateNoticeSheet(QPointer<QObject> context, std::optional<QString> actionLabel,
                                 QList<UpdateNoticePage> pages);
// The notice of the device workspace home; its action turns the classic home on.
Task<> showWorkspaceIntro(QPointer<QObject> context, bool offerClassic = true);
// The page of that notice in the current language.
UpdateNoticePage workspaceIntroPage();
