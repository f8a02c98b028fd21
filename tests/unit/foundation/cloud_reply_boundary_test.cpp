// Every reader of a cloud reply against the boundary dates and numbers: each reader's ordinary reply
// with all its dates set to one boundary date (the ends of the 64-bit range in microseconds, years
// beyond four digits, the epoch's edges) and then all its numbers set to one boundary number (sizes,
// counts, sequences, numeric times). Each result is shown through the app's own date and size texts.
// Nothing aborts and the sanitizers report nothing (the test build stops at the first report); a
// date past the calendar shows as a missing one. The readers are taken from the sources: every
// reader declared in the services and the cloud's records is a row here or named as a reader of a
// module's or the store's records, which the absurd-number sweeps cover.

#include "boundary_numbers.h"
#include "absurd_records.h"
#include "fake_cloud_support.h"

#include "models/device_sharing.h"
#include "models/inbox_destination.h"
#include "models/inbox_notification.h"
#include "services/account_setup_status.h"
#include "services/app_update_policy_service.h"
#include "services/backend_service.h"
#include "services/device_task_engine.h"
#include "services/device_tasks_service.h"
#include "services/event_history_pager.h"
#include "services/event_history_record.h"
#include "services/ir_catalog.h"
#include "services/rpc_remote_service.h"
#include "services/support/support_texts.h"
#include "services/support_records.h"
#include "services/user_model.h"
#include "services/ws/coredump_warning.h"
#include "services/ws/ws_list_entry.h"
#include "views/home/components/relative_time.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace detail_cloud_reply_boundary_test {

// What a reader's result carries that the screens show as a date or a size.
struct Shown {
    // Each goes through the age, date and day texts in show(), so a reader's optional time is
    // added only when it is present.
    QList<Instant> times;
    // Wider than its name: ids, sequences, revisions, counts and plain numeric times are put here
    // too, so that their extreme values also pass through supportFormatBytes.
    QList<qint64> sizes;
};

// Ties a reader to a reply it accepts and to a function that reads it and collects what is shown.
// The name is compared with the one found in the sources, so it must be spelled exactly as
// declared there. read may throw; the sweep decides what that means.
struct ReaderRow {
    const char* reader;  // as declared: "Type::function"
    const char* sample;  // an ordinary reply it reads
    std::function<Shown(const Json&)> read;
};

// Built once and returned by reference, since the sweep walks the list again for each reader.
const QStringList& boundaryDates() {
    // The texts go into replies as they are, so a reader meets them through its own parsing. The
    // 2038 entry lies just past the end of 32-bit seconds in its local digits, but its +14:00
    // offset puts the instant at 13:14:08 UTC on the day before.
    static const QStringList dates = {
        QStringLiteral("-290300-01-01T00:00:00Z"),          // the first instant: now minus it overflows
        QStringLiteral("-290308-12-21T19:59:05.224192Z"),   // the least 64-bit microsecond
        QStringLiteral("+294247-01-10T04:00:54.775807Z"),   // the greatest
        QStringLiteral("+290300-01-01T00:00:00Z"),
        QStringLiteral("-999999-01-01T00:00:00Z"),          // past the range: no date
        QStringLiteral("0000-01-01T00:00:00Z"),
        QStringLiteral("0001-01-01T00:00:00Z"),
        QStringLiteral("9999-12-31T23:59:59.999999Z"),
        QStringLiteral("1969-12-31T23:59:59.999999Z"),
        QStringLiteral("1970-01-01T00:00:00Z"),
        QStringLiteral("2038-01-19T03:14:08+14:00"),
        QStringLiteral("2026-12-14T18:30:00"),              // no zone: local time
    };
    return dates;
}

// Every text in `value` that reads as a date replaced by `date`.
Json withDate(const Json& value, const QString& date) {
    // Only strings are candidates for a date. A numeric time, such as ts_server in the event
    // sample, is left for the number sweep.
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        // Ten characters is the length of a plain YYYY-MM-DD, so short texts such as "t-1" are
        // left alone without being parsed. "2026-12-14T18:30:00Z" is long enough and parses, so it
        // is replaced; a long text that does not parse stays.
        return text.size() >= 10 && Instant::parseIso(text) ? Json(date.toStdString()) : value;
    }
    if (value.is_object()) {
        // The result is a new value and the sample stays unchanged, so each boundary date starts
        // from the ordinary reply and not from the one before it.
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = withDate(it.value(), date);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) out.push_back(withDate(item, date));
        return out;
    }
    // Numbers, booleans and null come back unchanged.
    return value;
}

// The app's texts of a date and a size, as the screens show them.
void show(const Shown& shown) {
    // Fixed at 2026-12-11T14:40:00Z, so the outcome does not depend on the day of the run. The age
    // is taken in both directions, because subtracting a far past date and subtracting a far
    // future one overflow at opposite ends.
    const Instant now = Instant::fromSecs(1797000000);
    for (const Instant at : shown.times) {
        (void)relativeTimeAgo(at, now);
        (void)relativeTimeAgo(now, at);
        // Moving to local time adds the zone's offset, which can itself carry a date at the edge
        // over it.
        const QDateTime local = at.toLocalDateTime();
        // The language is passed as an argument, so both texts are made without switching the
        // installed app language.
        for (const char* language : {"en", "fa"}) {
            (void)supportDateTime(local, QString::fromLatin1(language));
            (void)supportDate(local, QString::fromLatin1(language));
        }
        (void)at.toIsoUtc();
        (void)at.toLocalText();
        (void)dtex::toWeekdayDayMonth(at);
    }
    // The text is thrown away: reaching the end without an abort or a sanitizer report is the
    // check.
    for (const qint64 size : shown.sizes) (void)supportFormatBytes(size);
}

template <typename T>
Shown none(const T&) {
    // For rows where reading is the whole exercise. The reader has already run to produce the
    // argument, and an empty result gives show() nothing to format.
    return {};
}

// The revision is no size; it travels in sizes to have its extreme values formatted.
Shown ofTicket(const SupportTicket& ticket) { return {{ticket.lastActivityAt}, {ticket.revision}}; }
Shown ofMessage(const SupportMessage& message) { return {{message.createdAt}, {message.id, message.sequence}}; }
Shown ofAttachment(const SupportAttachment& attachment) { return {{}, {attachment.byteSize, attachment.id}}; }
Shown ofSnapshots(const SupportDeviceSnapshotStatus& status) {
    Shown shown;
    // No captured snapshot means no time to show, which differs from a default Instant that would
    // be formatted.
    if (status.latestCapturedAt) shown.times.append(*status.latestCapturedAt);
    return shown;
}
Shown ofInbox(const InboxNotification& item) {
    // createdAt is added unconditionally, readAt only for an item that has been read.
    Shown shown{{item.createdAt}, {}};
    if (item.readAt) shown.times.append(*item.readAt);
    return shown;
}
// Concatenates the parts in order and keeps duplicates. Rows with lists call it once per item,
// passing the running result as the first part.
Shown joined(QList<Shown> parts) {
    Shown all;
    for (const Shown& part : parts) {
        all.times += part.times;
        all.sizes += part.sizes;
    }
    return all;
}

// Like the other samples, it has to be accepted as it stands, because the sweep demands that the
// ordinary reply is read without an exception. A field the reader newly requires must be added
// here.
const char* kTicket = R"({"id":"t-1","ticketNumber":"SUP-1","subject":"Pump","status":"open","responseState":"none","revision":3,
                          "lastActivityAt":"2026-12-14T18:30:00Z"})";
const char* kMessage = R"({"id":1,"sequence":1,"authorType":"external_customer","body":"Hi","createdAt":"2026-12-14T18:21:00Z"})";
const char* kAttachment = R"({"id":11,"filename":"a.png","mimeType":"image/png","byteSize":120,"messageId":1})";
// Serves its own row and also replaces ITEM in the inbox page sample. It must therefore stay valid
// JSON that can be placed inside an array.
const char* kInbox = R"({"nid":"n-1","sourceKind":"admin","category":"account","title":"Hello","body":"World",
                         "createdAt":"2026-12-14T18:30:00Z","readAt":"2026-12-14T18:31:00Z",
                         "destination":{"kind":"device_events","mid":"AB12CD34"}})";
// Carries time both as text and as numbers, so the date sweep reaches ts and the number sweep
// reaches ts_server and sec. As written, ts is a year ahead of ts_server, which is
// 2025-12-14T18:30:00Z, so the ordinary event shows the server's time.
const char* kEvent = R"({"eid":"e-1","ev":3,"n":1,"v1":1,"v2":0,"index":0,"ts":"2026-12-14T18:30:00Z","ts_server":1765737000000,
                          "sec":1765737000,"msg":"x","msg2":"y"})";

// The sentence and the actor text are made only to run their arithmetic on the numbers; the
// effective time goes on to the date texts.
Shown ofEvent(const Json& raw) {
    const _Event event = _Event::fromJson(raw);
    Shown shown{{event.effectiveTimestamp()}, {}};
    (void)event.toEventStr();
    (void)event.actorSummary();
    return shown;
}

// The single table behind both the source scan and the sweep: a new cloud reader needs a row here,
// or the scan fails. The words "detail", "command" and "list" and the markers ITEM and EVENT are
// not finished samples; sampleOf() fills them in.
const QList<ReaderRow>& readers() {
    static const QList<ReaderRow> rows = {
        {"InboxNotification::fromMap", kInbox, [](const Json& j) { return ofInbox(InboxNotification::fromMap(j)); }},
        {"InboxPage::fromMap", R"({"items":[ITEM],"unread":3,"nextCursor":"c"})",
         [](const Json& j) {
             const InboxPage page = InboxPage::fromMap(j);
             // The unread count starts the result and each item's dates are joined on.
             Shown shown{{}, {page.unread}};
             for (const InboxNotification& item : page.items) shown = joined({shown, ofInbox(item)});
             return shown;
         }},
        {"InboxDestination::fromMap", R"({"kind":"device_events","mid":"AB12CD34"})",
         [](const Json& j) { return none(InboxDestination::fromMap(j)); }},
        {"DeviceMemberM::parseList", R"([{"id":"u1","phone":"+15551234567","role":"owner","name":"A","status":"pending","inviteRole":"owner"}])",
         [](const Json& j) { return none(DeviceMemberM::parseList(j)); }},
        {"DeviceMemberM::tryParse", R"({"id":"u1","phone":"+15551234567","role":"user","name":"A"})",
         [](const Json& j) { return none(DeviceMemberM::tryParse(j)); }},
        {"DeviceInviteM::parseList", R"([{"id":"i1","mid":"AB12","deviceName":"Pump","role":"user","invitedByName":"B","credit":5,
                                         "expiresAt":"2026-12-20T00:00:00Z"}])",
         [](const Json& j) {
             Shown shown;
             for (const DeviceInviteM& invite : DeviceInviteM::parseList(j))
                 if (invite.expiresAt) shown.times.append(*invite.expiresAt);
             return shown;
         }},
        {"DeviceInviteM::tryParse", R"({"id":"i1","mid":"AB12","expiresAt":"2026-12-20T00:00:00Z"})",
         [](const Json& j) {
             Shown shown;
             // A refusal by tryParse is an empty result, not an exception; the row then shows
             // nothing and the case passes. The invite's expiry is optional as well, so both are
             // tested before it is used.
             if (const auto invite = DeviceInviteM::tryParse(j); invite && invite->expiresAt) shown.times.append(*invite->expiresAt);
             return shown;
         }},
        {"CreditHistoryEntryM::tryParse", R"({"at":"2026-12-14T18:30:00Z","amount":5,"kind":"topup","balanceAfter":10,"quantity":3})",
         [](const Json& j) {
             Shown shown;
             // An absent quantity becomes 0, which is formatted like any other number.
             if (const auto entry = CreditHistoryEntryM::tryParse(j)) shown = {{entry->at}, {entry->quantity.value_or(0)}};
             return shown;
         }},
        {"DeviceCreditM::tryParse", R"({"credit":12.5,"history":[{"at":"2026-12-14T18:30:00Z","amount":5,"kind":"topup","quantity":3}],
                                       "topUpUrl":"https://pay.invalid/top"})",
         [](const Json& j) {
             Shown shown;
             // The history is optional inside an optional result. credit is declared in the if, so
             // it outlives the loop over its entries.
             if (const auto credit = DeviceCreditM::tryParse(j); credit && credit->history)
                 for (const CreditHistoryEntryM& entry : *credit->history) shown.times.append(entry.at);
             return shown;
         }},
        {"UserModel::fromMap", R"({"id":"u1","token":"tok","phone":"+15551234567","name":"A","locale":"en","hasPassword":true})",
         [](const Json& j) { return none(UserModel::fromMap(j)); }},
        {"AppUpdateMessage::fromJson", R"({"title":"New","body":"Update"})", [](const Json& j) { return none(AppUpdateMessage::fromJson(j)); }},
        {"AppUpdateDecision::tryParse", R"({"decision":"recommended","reason":"x","policyRevision":3,"latestVersion":"2.0.0","latestBuild":700,
                                           "updateUrl":"https://get.invalid/app","remindAfterHours":24,"checkedAt":"2026-12-14T18:30:00Z",
                                           "validUntil":"2026-12-15T18:30:00Z","enforcementStartsAt":"2026-12-20T00:00:00Z",
                                           "message":{"title":"New","body":"Update"}})",
         [](const Json& j) {
             Shown shown;
             if (const auto decision = AppUpdateDecision::tryParse(j)) {
                 shown.times = {decision->checkedAt, decision->validUntil};
                 // Only the enforcement start can be absent; the other two times are there
                 // whenever the decision was read.
                 if (decision->enforcementStartsAt) shown.times.append(*decision->enforcementStartsAt);
             }
             return shown;
         }},
        {"AccountSetupStatus::fromJson", R"({"status":"migration_required"})", [](const Json& j) { return none(AccountSetupStatus::fromJson(j)); }},
        {"ModuleEnrollmentStatus::fromJson", R"({"status":"unclaimed"})", [](const Json& j) { return none(ModuleEnrollmentStatus::fromJson(j)); }},
        {"UserLocationsSettingsResponse::fromData", R"({"data":{"settings":{"locations":[]},"version":3}})",
         [](const Json& j) { return none(UserLocationsSettingsResponse::fromData(j)); }},
        {"NotificationPreferencesResponse::fromData", R"({"data":{"marketingEnabled":true,"version":3}})",
         [](const Json& j) { return none(NotificationPreferencesResponse::fromData(j)); }},
        {"EventHistoryPage::fromReply", R"({"params":{"items":[EVENT],"next":"c"}})",
         [](const Json& j) {
             Shown shown;
             // The page keeps its items as raw JSON, so each is read here as an event. One item
             // that throws ends the whole page's case. Looping over a member of the temporary page
             // is sound, because binding the range keeps the page alive until the loop ends.
             for (const Json& item : EventHistoryPage::fromReply(j).items) shown = joined({shown, ofEvent(item)});
             return shown;
         }},
        {"_Event::fromJson", kEvent, [](const Json& j) { return ofEvent(j); }},
        {"IrCatalogModelM::fromMap", R"({"id":"m1","n":"LG","t":"tv","b":"LG","m":"42LB","h":"abc"})",
         [](const Json& j) { return none(IrCatalogModelM::fromMap(j)); }},
        {"IrCatalogCodeM::fromMap", R"({"k":"power","n":"Power","i":"0x20DF10EF","rep":1})", [](const Json& j) { return none(IrCatalogCodeM::fromMap(j)); }},
        {"DeviceTask::fromBackend", R"({"id":"task-1","mid":"AB12","exp":1797000000,"steps":[{"method":"config.get","params":{}}],"attempts":1})",
         [](const Json& j) {
             Shown shown;
             // exp is a plain number and not an Instant, so it goes with the sizes and not through
             // the date texts.
             if (const auto task = DeviceTask::fromBackend(j)) shown = {{}, {task->exp, task->attempts}};
             return shown;
         }},
        {"DeviceTaskReport::fromJson", R"({"id":"task-1","mid":"AB12","attempt":1,"log":[],"replies":[],"createdAtMs":1797000000000})",
         [](const Json& j) {
             Shown shown;
             if (const auto report = DeviceTaskReport::fromJson(j)) shown = {{}, {report->attempt, report->createdAtMs}};
             return shown;
         }},
        {"CoredumpWarning::fromJson", R"({"status":"valid","crashAt":"2026-12-14T18:30:00Z","hasImage":true,"imageSize":4096,"line":12})",
         [](const Json& j) {
             Shown shown;
             if (const auto warning = CoredumpWarning::fromJson(j)) shown = {{warning->crashAt}, {warning->imageSize.value_or(0)}};
             return shown;
         }},
        {"WsListEntry::fromJson", R"({"mid":"AB12","ip":"127.0.0.2","firstSeen":"2026-12-14T18:30:00Z","lastUpdated":"2026-12-14T18:31:00Z",
                                     "lastMdnsSeen":"2026-12-14T18:32:00Z","configUpdatedAt":"2026-12-14T18:33:00Z",
                                     "coredumpCheckedAt":"2026-12-14T18:34:00Z","show":true})",
         [](const Json& j) {
             const WsListEntry entry = WsListEntry::fromJson(j);
             Shown shown{{entry.firstSeen, entry.lastUpdated}, {}};
             // The loop walks copies of the three optional times; the two above are plain Instants
             // and are added without a test.
             for (const auto& at : {entry.lastMdnsSeen, entry.configUpdatedAt, entry.coredumpCheckedAt})
                 if (at) shown.times.append(*at);
             return shown;
         }},
        {"SupportCategory::fromJson", R"({"key":"device","name":"Device"})", [](const Json& j) { return none(SupportCategory::fromJson(j)); }},
        {"SupportConfiguration::fromJson", R"({"categories":[{"key":"device","name":"Device"}]})",
         [](const Json& j) { return none(SupportConfiguration::fromJson(j)); }},
        {"SupportTicket::fromJson", kTicket, [](const Json& j) { return ofTicket(SupportTicket::fromJson(j)); }},
        {"SupportMessage::fromJson", kMessage, [](const Json& j) { return ofMessage(SupportMessage::fromJson(j)); }},
        {"SupportAttachment::fromJson", kAttachment, [](const Json& j) { return ofAttachment(SupportAttachment::fromJson(j)); }},
        {"SupportSnapshotRequest::fromJson", R"({"requestId":"r-1","instructions":"Try again"})",
         [](const Json& j) { return none(SupportSnapshotRequest::fromJson(j)); }},
        {"SupportDeviceSnapshotStatus::fromJson", R"({"selectedModuleId":"AB12","latestCapturedAt":"2026-12-14T18:30:00Z",
                                                    "customerUpdatesSupported":true,"pendingRequest":{"requestId":"r-1","instructions":""}})",
         [](const Json& j) { return ofSnapshots(SupportDeviceSnapshotStatus::fromJson(j)); }},
        {"SupportTicketDetail::fromJson", "detail",
         [](const Json& j) {
             const SupportTicketDetail detail = SupportTicketDetail::fromJson(j);
             // Gathers the nested records one by one, so a boundary value in the ticket, the
             // snapshot status, a message or an attachment all end up in the shown texts.
             Shown shown = joined({ofTicket(detail.ticket), ofSnapshots(detail.deviceSnapshots)});
             shown.sizes.append(detail.lastReadMessageSequence);
             for (const SupportMessage& message : detail.messages) shown = joined({shown, ofMessage(message)});
             for (const SupportAttachment& attachment : detail.attachments) shown = joined({shown, ofAttachment(attachment)});
             return shown;
         }},
        {"SupportDeviceOption::fromAccountJson", R"({"mid":"AB12","name":"Pump"})",
         [](const Json& j) { return none(SupportDeviceOption::fromAccountJson(j)); }},
        {"SupportSnapshotReceipt::fromJson", R"({"snapshotId":"s-1","sequence":4,"capturedAt":"2026-12-14T18:30:00Z","replayed":false})",
         [](const Json& j) { return none(SupportSnapshotReceipt::fromJson(j)); }},
        {"SupportTicketCommand::fromJson", "command", [](const Json& j) { return ofTicket(SupportTicketCommand::fromJson(j).ticket); }},
        {"SupportDiagnosticReceipt::fromJson", R"({"snapshotId":"s-1","ticketId":"t-1","replayed":false})",
         [](const Json& j) { return none(SupportDiagnosticReceipt::fromJson(j)); }},
        {"SupportTicketList::fromJson", "list",
         [](const Json& j) {
             Shown shown;
             // The temporary list stays alive for the whole loop, as its tickets are the range.
             for (const SupportTicket& ticket : SupportTicketList::fromJson(j).tickets) shown = joined({shown, ofTicket(ticket)});
             return shown;
         }},
    };
    return rows;
}

// The readers of a module's or the store's records, and of the module's own replies, which the
// absurd-number sweeps over stored documents and module replies cover.
const QSet<QString>& moduleAndStoreReaders() {
    // Exempts these readers from needing a row; nothing here is run. The names must match what the
    // scan builds, the type, two colons and the function, or the reader is reported as missing.
    static const QSet<QString> names = {
        QStringLiteral("DirectNotifMethodM::fromMap"), QStringLiteral("DirectNotifRuleM::fromMap"),
        QStringLiteral("DirectNotifPatchM::fromRpcResponse"), QStringLiteral("DirectNotifSnapshotM::fromRpcResponse"),
        QStringLiteral("DeviceErrorReply::read"), QStringLiteral("WifiNetworkM::fromRpcResponse"),
    };
    return names;
}

// The sample of a row, filled in from the fake cloud where it stands for a whole ticket.
Json sampleOf(const ReaderRow& row) {
    // The sample is compared as a word first, because "detail", "command" and "list" are not JSON
    // and would fail in parseJson.
    const QString name = QString::fromLatin1(row.sample);
    // The one fake ticket feeds all three whole-ticket samples, so they follow the fake cloud's
    // reply shape without a second copy here.
    const Json detail = FakeCloudSupport::sampleTicket(QStringLiteral("t-1"), QStringLiteral("open"), QStringLiteral("none"), 2);
    if (name == QStringLiteral("detail")) {
        Json full = detail;
        // Puts in an attachment with an id and a byte size, so the number sweep has values to
        // replace there.
        full["attachments"] = Json::array({parseJson(QByteArray(kAttachment))});
        // withDate only replaces dates that are already present, so the snapshot status needs an
        // ordinary one to be reached at all.
        full["deviceSnapshots"]["latestCapturedAt"] = "2026-12-14T18:30:00Z";
        return full;
    }
    // The command and list replies wrap the bare ticket, not the whole detail.
    if (name == QStringLiteral("command")) return Json::object({{"ticket", detail["ticket"]}});
    if (name == QStringLiteral("list")) return Json::object({{"tickets", Json::array({detail["ticket"]})}, {"total", 1}});
    QByteArray text(row.sample);
    // Replacement is case-sensitive, so "device_events" inside the inserted inbox item is not
    // mistaken for the EVENT marker. Samples without a marker pass through unchanged.
    text.replace("ITEM", kInbox).replace("EVENT", kEvent);
    return parseJson(text);
}

}  // namespace detail_cloud_reply_boundary_test

using namespace detail_cloud_reply_boundary_test;

// Reads the headers as text and compares each reader declared there with the table, so a reader
// added without a row is noticed at the next run.
TEST(CloudReplyBoundary, EveryReaderOfTheSourcesIsARowOrAModuleReader) {
    // The macro has to expand to a string literal, and the source tree has to be readable where
    // the test runs.
    const QString root = QStringLiteral(IVRA_SOURCE_DIR);
    // Matches a static function on one line whose first parameter is const Json& and whose name is
    // read, tryParse, starts with parse, or is from followed by a capital. "static
    // QList<DeviceInviteM> parseList(const Json& j)" gives parseList. A declaration broken before
    // its parameter, or one that is not static, is not matched.
    static const QRegularExpression declared(QStringLiteral(R"(static\s+[^;(=]*\b(from[A-Z]\w*|parse\w*|tryParse|read)\(const Json&)"));
    // Takes the name from a struct or class line that starts in the first column. The ban on
    // semicolons skips forward declarations, and an indented nested type is not seen, so its
    // readers are counted under the type around it.
    static const QRegularExpression type(QStringLiteral(R"(^(?:struct|class)\s+(\w+)[^;]*$)"));
    QSet<QString> rows;
    for (const ReaderRow& row : readers()) rows.insert(QString::fromLatin1(row.reader));
    QStringList missing;
    qsizetype found = 0;
    for (const QString& folder : {QStringLiteral("/app/services"), QStringLiteral("/app/models")}) {
        for (QDirIterator it(root + folder, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Reset for each file, so a reader is not credited to the last type of the previous
            // header.
            QString current;
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                // The type is updated before the reader is looked for, so the reader takes the
                // name of the latest type line at or above it.
                if (const auto t = type.match(line); t.hasMatch()) current = t.captured(1);
                const auto m = declared.match(line);
                if (!m.hasMatch()) continue;
                const QString name = current + QStringLiteral("::") + m.captured(1);
                // The module's records of models/ are read from the module and the store; the cloud's
                // records there are the inbox's and the sharing answers'.
                const bool cloudModel = folder.endsWith(QStringLiteral("services")) ||
                                        it.filePath().contains(QStringLiteral("inbox_")) || it.filePath().contains(QStringLiteral("device_sharing")) ||
                                        it.filePath().contains(QStringLiteral("direct_notif"));
                if (!cloudModel) continue;
                // Counts declarations and not distinct names, and does so before the lookup, so
                // covered and missing readers both add to the total.
                ++found;
                // The path is cut after the root and its slash, leaving a short one for the
                // failure message.
                if (!rows.contains(name) && !moduleAndStoreReaders().contains(name)) missing.append(name + QStringLiteral(" (") + it.filePath().mid(root.size() + 1) + QLatin1Char(')'));
            }
        }
    }
    // Guards against an empty scan: if the folders moved or the pattern stopped matching, nothing
    // would be missing and the next check would pass without having looked at anything.
    EXPECT_GT(found, 30);
    // A renamed reader appears here under its new name, because its row still carries the old one.
    EXPECT_TRUE(missing.isEmpty()) << "cloud readers without a row: " << missing.join(QStringLiteral(", ")).toStdString();
}

// Success means that each call returned or refused with an exception. The values shown are not
// compared, since undefined arithmetic is caught by the sanitizers and not by an expectation.
TEST(CloudReplyBoundary, EveryReaderTakesEveryBoundaryDateAndNumberWithoutAFault) {
    for (const ReaderRow& row : readers()) {
        SCOPED_TRACE(row.reader);
        const Json sample = sampleOf(row);
        // The ordinary reply is read: the boundary values below reach the reader's later fields.
        EXPECT_NO_THROW(show(row.read(sample)));
        // Captures the row by reference, which holds because the lambda is used only within this
        // turn of the loop. Formatting sits inside the try as well, so an exception from the texts
        // also counts as a refusal.
        const auto attempt = [&row](const Json& reply) {
            try {
                show(row.read(reply));
            } catch (const std::exception&) {
                // A reader that refuses the reply is a reader doing its work.
            }
        };
        // Dates and numbers are swept in separate passes, each from the ordinary sample. A reader
        // that refuses an absurd number therefore still gets the boundary dates beside ordinary
        // numbers. A sample without dates is simply read again unchanged.
        for (const QString& date : boundaryDates()) attempt(withDate(sample, date));
        for (const Json& number : boundaryNumbers()) attempt(withNumber(sample, number, Round::everyNumber));
    }
}

// A date past the calendar is shown as a missing one: no age in the inbox, no time in the
// conversation; the last ordinary date still reads.
TEST(CloudReplyBoundary, ADatePastTheCalendarShowsAsMissing) {
    const Instant now = Instant::fromSecs(1797000000);
    // withDate sets createdAt and readAt alike. The item is still read and not refused; only its
    // texts come out empty.
    const InboxNotification item = InboxNotification::fromMap(withDate(parseJson(QByteArray(kInbox)), QStringLiteral("-290300-01-01T00:00:00Z")));
    EXPECT_TRUE(relativeTimeAgo(item.createdAt, now).isEmpty());
    EXPECT_TRUE(supportDateTime(item.createdAt.toLocalDateTime(), QStringLiteral("fa")).isEmpty());
    const Instant last = *Instant::parseIso(u"9999-12-31T23:59:59Z");
    // In a zone ahead of UTC this instant already falls in year 10000 local time, and the text
    // must be there all the same.
    EXPECT_FALSE(supportDateTime(last.toLocalDateTime(), QStringLiteral("en")).isEmpty());
    // 49 hours is two whole days and one hour, and the age counts whole days. This shows that the
    // empty text above comes from the date and not from the function.
    EXPECT_EQ(relativeTimeAgo(now - std::chrono::hours(49), now), QStringLiteral("2 days ago"));
}
