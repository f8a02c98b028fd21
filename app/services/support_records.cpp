/*
 * Converts the support back end's JSON into the app's records, and support categories back into
 * JSON. The fromJson functions read members through text, field and the support_read helpers,
 * which answer a missing or oddly typed value with a fallback, so one bad member does not cost the
 * whole record. Nested maps pass through support_read::map first, and lists through listOf. Where
 * absence matters, the member is an optional and is filled only after a null check. supportMidKey,
 * at the end, defines when two module ids are the same.
 */
#include "services/support_records.h"

#include "platform/json_read.h"

#include <nlohmann/json.hpp>

namespace detail_support_records {

// The fallback stands in for a missing or null member only: an empty text stays empty. A value of
// another type gives its JSON text, so 42 reads as "42".
QString text(const Json& map, const char* key, const QString& fallback = {}) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return fallback;
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromUtf8(printJson(*it));
}

// Missing and null look the same to callers. The reference points into `map` or to the shared
// null, so it must not be kept longer than the map.
const Json& field(const Json& map, const char* key) {
    static const Json null;
    const auto it = map.find(key);
    return it == map.end() ? null : *it;
}

// Anything but an array gives an empty list. An element that is no map is not skipped but read as
// an empty map, giving a record of fallbacks; callers that don't want those filter them out.
template <typename T>
QList<T> listOf(const Json& map, const char* key) {
    QList<T> items;
    const Json& list = field(map, key);
    if (!list.is_array()) return items;
    for (const Json& element : list) items.append(T::fromJson(support_read::map(element)));
    return items;
}

}  // namespace detail_support_records

Json support_read::map(const Json& value) {
    // ordered_json keys are always texts, so a map is used as it is.
    return value.is_object() ? value : Json::object();
}

// Gives 0 for whatever holds no usable number, so a caller that must tell 0 from absent checks for
// null first.
qint64 support_read::integer(const Json& value) {
    if (value.is_number_integer()) {
        try {
            return jsonInt(value, "value").value_or(0);
        } catch (const FormatError&) {
            return 0;  // beyond 64 bits
        }
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Written as a negation so that NaN, for which both comparisons are false, is refused too.
        // The bounds lie just inside the 64-bit range, beyond which the cast below is undefined.
        if (!(number > -9.2e18 && number < 9.2e18)) return 0;
        // The cast cuts towards zero: 3.9 gives 3 and -3.9 gives -3.
        return static_cast<qint64>(number);
    }
    if (value.is_null() || value.is_object() || value.is_array()) return 0;
    // Texts and booleans remain here; a boolean is first turned into its text form.
    return jsonLooseInt(value.is_string() ? value : Json(QString::fromUtf8(printJson(value)))).value_or(0);
}

// Null and unparsable values both give a default Instant.
Instant support_read::date(const Json& value) {
    if (value.is_null()) return Instant();
    const QString text = jsonTextForm(value);
    return Instant::parseIso(text).value_or(Instant());
}

SupportCategory SupportCategory::fromJson(const Json& map) {
    using detail_support_records::text;
    // The braces fill the members in the order of their declaration, so reordering the struct
    // would swap values silently.
    return {text(map, "key"), text(map, "name"), text(map, "defaultPriority", QStringLiteral("normal"))};
}

SupportConfiguration SupportConfiguration::fromJson(const Json& map) {
    SupportConfiguration configuration;
    // An entry without a key could not be matched to a category, so it is dropped; this also
    // removes elements that were no maps.
    for (const SupportCategory& category : detail_support_records::listOf<SupportCategory>(map, "categories"))
        if (!category.key.isEmpty()) configuration.categories.append(category);
    return configuration;
}

// Writes the member names fromJson reads, so a configuration written out can be read back.
Json SupportCategory::toJson() const {
    return Json::object({{"key", key.toStdString()}, {"name", name.toStdString()}, {"defaultPriority", defaultPriority.toStdString()}});
}

Json SupportConfiguration::toJson() const {
    Json list = Json::array();
    for (const SupportCategory& category : categories) list.push_back(category.toJson());
    return Json::object({{"categories", std::move(list)}});
}

SupportTicket SupportTicket::fromJson(const Json& map) {
    using namespace detail_support_records;
    SupportTicket ticket;
    ticket.id = text(map, "id");
    ticket.ticketNumber = text(map, "ticketNumber");
    ticket.subject = text(map, "subject");
    // A ticket without a status counts as new and so as active.
    ticket.status = text(map, "status", QStringLiteral("new"));
    ticket.responseState = text(map, "responseState", QStringLiteral("none"));
    ticket.revision = support_read::integer(field(map, "revision"));
    ticket.lastActivityAt = support_read::date(field(map, "lastActivityAt"));
    return ticket;
}

SupportMessage SupportMessage::fromJson(const Json& map) {
    using namespace detail_support_records;
    return {support_read::integer(field(map, "id")), support_read::integer(field(map, "sequence")),
            text(map, "authorType", QStringLiteral("system")), text(map, "body"), support_read::date(field(map, "createdAt"))};
}

SupportAttachment SupportAttachment::fromJson(const Json& map) {
    using namespace detail_support_records;
    SupportAttachment attachment;
    attachment.id = support_read::integer(field(map, "id"));
    attachment.filename = text(map, "filename", QStringLiteral("attachment"));
    attachment.mimeType = text(map, "mimeType", QStringLiteral("application/octet-stream"));
    attachment.byteSize = support_read::integer(field(map, "byteSize"));
    // Left empty when absent; integer alone would turn that into message 0.
    if (!field(map, "messageId").is_null()) attachment.messageId = support_read::integer(field(map, "messageId"));
    return attachment;
}

SupportSnapshotRequest SupportSnapshotRequest::fromJson(const Json& map) {
    using detail_support_records::text;
    return {text(map, "requestId"), text(map, "instructions")};
}

SupportDeviceSnapshotStatus SupportDeviceSnapshotStatus::fromJson(const Json& map) {
    using namespace detail_support_records;
    SupportDeviceSnapshotStatus status;
    if (!field(map, "selectedModuleId").is_null()) status.selectedModuleId = text(map, "selectedModuleId");
    if (!field(map, "latestCapturedAt").is_null()) {
        const Json& captured = field(map, "latestCapturedAt");
        // A time that is no text or does not parse leaves the optional empty, where
        // support_read::date would give a default Instant.
        if (captured.is_string()) status.latestCapturedAt = Instant::parseIso(QString::fromStdString(captured.get<std::string>()));
    }
    // A missing, null, mistyped or empty map all mean that no request is pending.
    const Json pending = support_read::map(field(map, "pendingRequest"));
    if (!pending.empty()) status.pendingRequest = SupportSnapshotRequest::fromJson(pending);
    const Json& updates = field(map, "customerUpdatesSupported");
    // Only the JSON value true switches this on; 1 or "true" does not.
    status.customerUpdatesSupported = updates.is_boolean() && updates.get<bool>();
    return status;
}

SupportTicketDetail SupportTicketDetail::fromJson(const Json& map) {
    using namespace detail_support_records;
    SupportTicketDetail detail;
    // Without a "ticket" map the ticket consists of fallbacks, with an empty id.
    detail.ticket = SupportTicket::fromJson(support_read::map(field(map, "ticket")));
    detail.messages = listOf<SupportMessage>(map, "messages");
    detail.attachments = listOf<SupportAttachment>(map, "attachments");
    detail.lastReadMessageSequence = support_read::integer(field(map, "lastReadMessageSequence"));
    detail.deviceSnapshots = SupportDeviceSnapshotStatus::fromJson(support_read::map(field(map, "deviceSnapshots")));
    return detail;
}

// The user's device name goes before the module's own name, and with both blank the name stays
// unset. The mid can come out empty when the item has no module; buildSupportSnapshotBundle passes
// over such options.
SupportDeviceOption SupportDeviceOption::fromAccountJson(const Json& item) {
    using namespace detail_support_records;
    const Json module = support_read::map(field(item, "module"));
    SupportDeviceOption option;
    option.mid = text(module, "mid").trimmed();
    const QString deviceName = text(item, "deviceName").trimmed();
    const QString moduleName = text(module, "name").trimmed();
    if (!deviceName.isEmpty()) option.name = deviceName;
    else if (!moduleName.isEmpty()) option.name = moduleName;
    option.accountDevice = true;
    return option;
}

// Tests for the two finished states, so a status unknown to the app counts as active.
bool SupportTicket::isActive() const { return status != QLatin1String("resolved") && status != QLatin1String("closed"); }

// Looks at responseState, not at status, although "waiting_for_customer" is also a status that
// supportStatusLabel knows.
bool SupportTicket::needsCustomerReply() const { return responseState == QLatin1String("waiting_for_customer"); }

SupportSnapshotReceipt SupportSnapshotReceipt::fromJson(const Json& map) {
    using namespace detail_support_records;
    SupportSnapshotReceipt receipt;
    if (const Json& id = field(map, "snapshotId"); !id.is_null()) receipt.snapshotId = text(map, "snapshotId");
    receipt.sequence = support_read::integer(field(map, "sequence"));
    receipt.capturedAt = support_read::date(field(map, "capturedAt"));
    // Compared with a JSON true, so a missing member or a number gives false.
    receipt.replayed = field(map, "replayed") == Json(true);
    return receipt;
}

SupportTicketCommand SupportTicketCommand::fromJson(const Json& map) {
    using namespace detail_support_records;
    SupportTicketCommand command;
    command.ticket = SupportTicket::fromJson(support_read::map(field(map, "ticket")));
    // Both message members are optional: a command's answer may carry the ticket alone.
    if (!field(map, "messageId").is_null()) command.messageId = support_read::integer(field(map, "messageId"));
    if (!field(map, "messageSequence").is_null()) command.messageSequence = support_read::integer(field(map, "messageSequence"));
    return command;
}

SupportDiagnosticReceipt SupportDiagnosticReceipt::fromJson(const Json& map) {
    using namespace detail_support_records;
    SupportDiagnosticReceipt receipt;
    // The struct's own initial state is the fallback, so that default is defined in one place.
    receipt.state = text(map, "state", receipt.state);
    if (!field(map, "ticketId").is_null()) receipt.ticketId = text(map, "ticketId");
    return receipt;
}

SupportTicketList SupportTicketList::fromJson(const Json& map) {
    using namespace detail_support_records;
    SupportTicketList list;
    if (const Json& data = field(map, "data"); data.is_array()) {
        for (const Json& element : data) {
            SupportTicket ticket = SupportTicket::fromJson(support_read::map(element));
            // A ticket without an id is left out, while the total below is taken as sent and can
            // differ from the number of tickets listed.
            if (!ticket.id.isEmpty()) list.tickets.append(std::move(ticket));
        }
    }
    list.total = support_read::integer(field(map, "total"));
    return list;
}

std::optional<QString> SupportDeviceOption::displayName() const {
    if (!name) return std::nullopt;
    const QString trimmed = name->trimmed();
    // A name that only repeats the id is no name: with mid "AB12", " ab12 " gives nothing, and
    // deviceRecordsOf falls back to the id's spelling.
    if (trimmed.isEmpty() || supportMidKey(trimmed) == supportMidKey(mid)) return std::nullopt;
    return trimmed;
}

// The one form in which ids are compared, in grouping and in lookups; a comparison that bypasses
// it would miss "ab12" against "AB12".
QString supportMidKey(const QString& mid) { return mid.trimmed().toUpper(); }
