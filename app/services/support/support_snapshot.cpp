/*
 * Gathers what the installation has stored, observed and logged into one redacted JSON map for
 * support. buildSupportSnapshotBundle reads the stores, the hub's observations and the transition
 * journal, collects the module ids found there, and hands all this to a worker thread, where
 * deviceRecordsOf builds one record per module. Back from there it waits a limited time for two
 * histories and fills the bundle. The sources are joined by supportMidKey, so an id matches
 * whatever its case or surrounding blanks. Members come out in the order they are assigned, so the
 * assignments must not be reordered.
 */
#include "services/support/support_snapshot.h"

#include "db/idb.h"
#include "globals.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "services/account_setup_diagnostics.h"
#include "services/auth.h"
#include "services/push_diagnostics.h"
#include "services/user_model.h"
#include "services/ws/connection_transition_journal.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"
#include "utils/redaction.h"
#include "platform/aside.h"

#include <QHash>

#include <algorithm>

namespace detail_support_snapshot {

using namespace std::chrono_literals;
using Redaction::_sanitizeValue;

// Drives the reading of the stores, the collecting of ids and the members of "records" alike; the
// order here is the member order there.
const QStringList kStores = {QStringLiteral("configs"), QStringLiteral("states"), QStringLiteral("datas")};

// The key of a "mid" value: a text or a number as text; null or absent is the empty key.
QString midKeyOf(const Json& value) {
    if (value.is_null()) return QString();
    // The number 12 and the text "12" both give the key "12"; " ab12 " gives "AB12".
    return supportMidKey(value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump()));
}

// An item that is no map, or has no "mid", gets the empty key. No remembered module has that key,
// so such an item ends up in no device record.
QString midKeyIn(const Json& map) {
    if (!map.is_object()) return QString();
    const auto it = map.find("mid");
    return it == map.end() ? QString() : midKeyOf(*it);
}

// The first non-blank spelling of every module id met, by key.
class RememberedMids {
public:
    // The first spelling wins: after " ab12 ", a later "AB12" has the same key and is ignored, and
    // the record shows "ab12". Callers therefore remember the most telling source first. Null and
    // blank ids are dropped, which keeps the empty key out of keys().
    void remember(const Json& value) {
        const QString text = value.is_null() ? QString()
                             : value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed()
                                                 : QString::fromStdString(value.dump()).trimmed();
        if (text.isEmpty()) return;
        const QString key = supportMidKey(text);
        if (spellings_.contains(key)) return;
        spellings_.insert(key, text);
        keys_.append(key);
    }
    const QStringList& keys() const { return keys_; }
    QString spelling(const QString& key) const { return spellings_.value(key); }

private:
    // A hash has no order of its own, so keys_ keeps the order of first meeting. Both change
    // together in remember and hold the same keys.
    QHash<QString, QString> spellings_;
    QStringList keys_;
};

// The journals' records: valid records carry nothing to remove, but they are stored data and pass
// the redaction like everything else that leaves.
Json redactedList(const QList<Json>& items) {
    // Started as an array so that no items give [] and not null.
    Json list = Json::array();
    for (const Json& item : items) list.push_back(_sanitizeValue(item));
    return list;
}

template <typename Entries>
Json redactedEntries(const Entries& entries) {
    Json list = Json::array();
    for (const auto& entry : entries) list.push_back(_sanitizeValue(entry->toMap()));
    return list;
}

// The items of `items` by module key, in their order (`keyOf` gives an item's key).
template <typename Item, typename KeyOf>
QHash<QString, QList<const Item*>> groupedByKey(const QList<Item>& items, KeyOf keyOf) {
    // The groups point into `items` and own nothing: the elements must outlive the groups, and the
    // list must not be changed meanwhile.
    QHash<QString, QList<const Item*>> groups;
    for (const Item& item : items) groups[keyOf(item)].append(&item);
    return groups;
}

// A key without a group yields an empty array, so a module unknown to one source still has that
// member in its record.
template <typename Item, typename ToJson>
Json redactedGroup(const QHash<QString, QList<const Item*>>& groups, const QString& key, ToJson toJson) {
    Json list = Json::array();
    for (const Item* item : groups.value(key)) list.push_back(_sanitizeValue(toJson(*item)));
    return list;
}

// One record per remembered module: the selected one first, then by label without case.
Json deviceRecordsOf(const RememberedMids& remembered, const QHash<QString, SupportDeviceOption>& optionByKey,
                     const std::optional<QString>& selectedModuleId, const QHash<QString, QList<Json>>& documents,
                     const QList<Json>& observations, const QList<ConnectionTransition>& transitions) {
    // Without a selection this is the empty key, which equals no remembered key, so the sort below
    // puts no module first.
    const QString selectedKey = selectedModuleId ? supportMidKey(*selectedModuleId) : QString();
    QHash<QString, QString> labels;
    for (const QString& key : remembered.keys()) {
        const auto option = optionByKey.constFind(key);
        const std::optional<QString> name = option != optionByKey.cend() ? option->displayName() : std::nullopt;
        // displayName gives nothing for a blank name or one that merely repeats the id; the id's
        // spelling is then the label. Lower case makes "attic" sort before "Garage".
        labels.insert(key, name.value_or(remembered.spelling(key)).toLower());
    }
    QStringList keys = remembered.keys();
    // The first test ranks the selected module before labels are looked at. Modules with equal
    // labels keep the order in which they were remembered, since the sort is stable.
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        if ((a == selectedKey) != (b == selectedKey)) return a == selectedKey;
        return labels.value(a) < labels.value(b);
    });

    // Each source grouped once, not searched once per module.
    const auto asIs = [](const Json& item) -> const Json& { return item; };
    QHash<QString, QHash<QString, QList<const Json*>>> storedByKey;
    // documents[store] on the const hash returns a list sharing its elements with the one in
    // `documents`, so the stored pointers stay valid while `documents` is unchanged.
    for (const QString& store : kStores) storedByKey.insert(store, groupedByKey(documents[store], midKeyIn));
    const auto observationsByKey = groupedByKey(observations, midKeyIn);
    // A list of its own because transitionsByKey points into it; it has to live until the records
    // are built. A transition without a mid falls under the empty key and is left out.
    QList<ConnectionTransition> localTransitions;
    for (const ConnectionTransition& transition : transitions)
        if (transition.route == ConnectionRoute::localWs) localTransitions.append(transition);
    const auto transitionsByKey = groupedByKey(localTransitions, [](const ConnectionTransition& t) { return supportMidKey(t.mid.value_or(QString())); });

    Json deviceRecords = Json::array();
    for (const QString& key : keys) {
        const auto option = optionByKey.constFind(key);
        const bool matched = option != optionByKey.cend();
        Json record = Json::object();
        record["mid"] = remembered.spelling(key);
        record["selected"] = selectedModuleId.has_value() && key == selectedKey;
        const std::optional<QString> name = matched ? option->displayName() : std::nullopt;
        record["displayName"] = name ? Json(*name) : Json();
        // Null says that the module was not among the devices passed in, which differs from false,
        // an option not marked as an account device.
        record["accountDevice"] = matched ? Json(option->accountDevice) : Json();
        Json stored = Json::object();
        for (const QString& store : kStores) stored[store.toStdString()] = redactedGroup(storedByKey[store], key, asIs);
        record["records"] = std::move(stored);
        record["appObservations"] = redactedGroup(observationsByKey, key, asIs);
        record["appConnectionTransitions"] = redactedGroup(transitionsByKey, key, [](const ConnectionTransition& t) { return t.toJson(); });
        deviceRecords.push_back(std::move(record));
    }
    return deviceRecords;
}

// deviceRecordsOf over what it is given, for a worker thread: the records read are handed over, not
// copied, and go with the work on that thread.
std::function<Json()> deviceRecordsAside(RememberedMids remembered, QHash<QString, SupportDeviceOption> optionByKey,
                                         std::optional<QString> selectedModuleId, QHash<QString, QList<Json>> documents, QList<Json> observations,
                                         QList<ConnectionTransition> transitions) {
    // The captures are owned by the function object, so the worker reads nothing from the waiting
    // coroutine's frame.
    return [remembered = std::move(remembered), optionByKey = std::move(optionByKey), selectedModuleId = std::move(selectedModuleId),
            documents = std::move(documents), observations = std::move(observations), transitions = std::move(transitions)] {
        return deviceRecordsOf(remembered, optionByKey, selectedModuleId, documents, observations, transitions);
    };
}

}  // namespace detail_support_snapshot

using namespace detail_support_snapshot;

// The parameters are taken by value because the coroutine suspends several times: a reference to a
// caller's temporary could dangle after the first co_await.
Task<Json> buildSupportSnapshotBundle(QList<SupportDeviceOption> devices, std::optional<QString> selectedModuleId,
                                      std::optional<QString> customerReportedStatus, std::optional<Json> levelInstallCheck) {
    const QString capturedAt = Clock::I().now().toIsoUtc();

    // Held as a shared pointer so that the user read here is still there for the account-setup
    // read, after several suspensions. Sign-in and server scope are likewise settled once, at the
    // start.
    std::shared_ptr<const UserModel> user;
    if (auto* auth = Registry::tryFind<Auth>()) user = auth->currentUser();
    const bool signedIn = user && user->hasValidSession();
    const QString serverScope = signedIn ? server_url() : QString();

    // Each store whole; a large one (thousands of modules, a text of megabytes) is read and parsed on
    // the store's worker.
    QHash<QString, QList<Json>> documents;
    for (const QString& store : kStores) documents.insert(store, co_await IDb::I().query(store, Json::object(), {}));

    // Of two options with the same key the later one replaces the earlier, and its name and
    // account flag are used, whereas RememberedMids keeps the first spelling.
    QHash<QString, SupportDeviceOption> optionByKey;
    for (const SupportDeviceOption& option : devices)
        if (!option.mid.trimmed().isEmpty()) optionByKey.insert(supportMidKey(option.mid), option);

    QList<Json> observations;
    if (auto* hub = Registry::tryFind<WsHub>()) observations = hub->supportDeviceObservations();
    // Taken once, before the first wait on the worker, so the device records and the backend
    // transitions below come from the same snapshot.
    const QList<ConnectionTransition> transitions = ConnectionTransitionJournal::shared().snapshot();

    RememberedMids remembered;
    // The selected id goes first so that its spelling is the one shown. It gets a record even when
    // no device, store or observation mentions it.
    remembered.remember(selectedModuleId ? Json(*selectedModuleId) : Json());
    for (const SupportDeviceOption& option : devices) remembered.remember(Json(option.mid));
    for (const QString& store : kStores)
        for (const Json& document : documents.value(store))
            if (document.is_object()) remembered.remember(document.value("mid", Json()));
    for (const Json& observation : observations)
        if (observation.is_object()) remembered.remember(observation.value("mid", Json()));

    // Redacting every stored record grows with what is stored (a text of megabytes, thousands of
    // modules): done on a worker thread, from copies of what was read here.
    std::function<Json()> work = deviceRecordsAside(std::move(remembered), std::move(optionByKey), selectedModuleId, std::move(documents),
                                                    std::move(observations), transitions);
    // The ids, options, documents and observations have been moved into the work and must not be
    // read from here on. The selected id and the transitions were copied, as the bundle still
    // needs them.
    Json deviceRecords = co_await runAside(QThreadPool::globalInstance(), std::move(work));

    // Stays unavailable when nobody is signed in, as the journal is asked by user and server.
    AccountSetupHistory accountSetup = AccountSetupHistory::unavailable();
    if (signedIn) {
        try {
            accountSetup = co_await withTimeout(AccountSetupDiagnostics::shared().snapshot(user->uid.value_or(QString()), serverScope), 2s,
                                                QStringLiteral("the account-setup history"),
                                                GiveUp::endsByItself("a read of the app's own journal"));
        } catch (const TimeoutError&) {
            // A slow journal costs at most the two seconds; the bundle is still delivered, without
            // this history.
            accountSetup = AccountSetupHistory::unavailable();
        }
    }
    QList<Json> pushHistory;
    try {
        pushHistory = co_await withTimeout(PushDiagnostics::shared().snapshot(), 2s, QStringLiteral("the push history"),
                                           GiveUp::endsByItself("a read of the app's own journal"));
    } catch (const TimeoutError&) {
        // After a timeout "pushHistory" is an empty list and the capture goes on.
        pushHistory.clear();
    }

    Json bundle = Json::object();
    bundle["schemaVersion"] = 2;
    bundle["capturedAt"] = capturedAt;
    bundle["selectedModuleId"] = selectedModuleId ? Json(*selectedModuleId) : Json();
    // Has to be read before deviceRecords is moved into the bundle further down.
    bundle["deviceCount"] = deviceRecords.size();
    if (customerReportedStatus) bundle["captureContext"] = Json{{"customerReportedStatus", *customerReportedStatus}};
    bundle["accountSetupHistory"] = redactedList(accountSetup.records);
    Json coverage = Json::object();
    // Sign-in is tested first, because the history is also unavailable for a user who is not
    // signed in and the bundle is to tell the two cases apart.
    coverage["accountSetup"] = !signedIn ? "not_signed_in" : accountSetup.available ? "available" : "unavailable";
    coverage["accountSetupRetentionDays"] = 7;
    coverage["accountSetupLimit"] = 100;
    coverage["volatileHistory"] = "current_app_process";
    coverage["captureStartedAt"] = capturedAt;
    // A second reading of the clock: together with captureStartedAt it encloses the store reads,
    // the worker's run and the waits for the histories.
    coverage["captureCompletedAt"] = Clock::I().now().toIsoUtc();
    bundle["evidenceCoverage"] = std::move(coverage);
    bundle["devices"] = std::move(deviceRecords);
    Json logs = Json::array();
    for (const LogM& entry : LogA::getLogs()) logs.push_back(_sanitizeValue(entry.toMap()));
    bundle["appLogs"] = std::move(logs);
    bundle["packetHistory"] = redactedEntries(PacketLogger::getLogs());
    bundle["commandHistory"] = redactedEntries(PacketLogger::getCommandLogs());
    bundle["pushHistory"] = redactedList(pushHistory);
    // The localWs transitions are already in the device records; the remoteWs ones are listed here
    // together, without being matched to a module.
    Json cloudTransitions = Json::array();
    for (const ConnectionTransition& transition : transitions)
        if (transition.route == ConnectionRoute::remoteWs) cloudTransitions.push_back(_sanitizeValue(transition.toJson()));
    bundle["appBackendConnectionTransitions"] = std::move(cloudTransitions);
    // Redacted like everything else (its shape kept), so nothing leaves the app unredacted.
    if (levelInstallCheck) bundle["levelInstallCheck"] = _sanitizeValue(*levelInstallCheck);
    co_return bundle;
}
