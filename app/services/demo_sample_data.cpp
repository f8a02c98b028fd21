/*
 * Builds the made-up data of the two sample modules: their stored documents, live state, event
 * history, alert rules and credit. Small JSON builders feed livingRoom() and garden(), which
 * documents() picks by module id, and state() supplies the readings for the sensors configured
 * there. eventHistory() draws on the same documents to name schedules, and eventPage() cuts a
 * history into pages. The pieces refer to each other by bare ids, so an output, input or sensor id
 * changed in one place has to change in the others. Apart from constants, nothing is kept between
 * calls.
 */
#include "services/demo_sample_data.h"

#include <QDateTime>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace detail_demo_sample_data {

const QString kLivingRoom = QStringLiteral("DEMO-TZ5-001");
const QString kGarden = QStringLiteral("DEMO-TZ5-002");
const QString kCursorPrefix = QStringLiteral("demo-before-");
constexpr int kPageSize = 100;
constexpr int kEventCount = 250;

std::string text(const QString& value) { return value.toStdString(); }

// Without items the "items" key is left out altogether, whereas an empty array is stored as an
// empty list. Both forms occur in the samples, so eventHistory() reads the key with a default.
Json collection(const QString& mid, const char* kind, int revision, std::optional<Json> items) {
    // Json::object and Json::array are spelled out because a bare braced list leaves the library
    // to guess: a list of pairs that start with a string becomes an object.
    Json doc = Json::object({{"t", kind}, {"mid", text(mid)}, {"_c", revision}});
    if (items) doc["items"] = std::move(*items);
    return doc;
}

Json output(int id, const char* name, int icon) { return Json::object({{"i", id}, {"n", name}, {"ic", icon}, {"ss", 1}}); }

Json input(int id, const char* name) { return Json::object({{"i", id}, {"n", name}}); }

Json zone(int sid, int dur, int del) { return Json::object({{"sid", sid}, {"dur", dur}, {"del", del}, {"cmd", 1}}); }

Json schedule(int id, const char* name, int weekdays, Json starts, Json zones) {
    return Json::object({{"n", name}, {"i", id}, {"e", true}, {"esa", false}, {"wd", weekdays}, {"ss", std::move(starts)},
                         {"t", 1}, {"zones", std::move(zones)}});
}

Json rule(int id, const char* name, int enabled, Json ifs, Json thens) {
    return Json::object({{"i", id}, {"n", name}, {"e", enabled}, {"ifs", std::move(ifs)}, {"thens", std::move(thens)}});
}

Json sceneStep(int output, int value) { return Json::object({{"i", output}, {"t", 1}, {"v", value}}); }

Json scene(int id, const char* name, Json steps) {
    return Json::object({{"i", id}, {"n", name}, {"e", 1}, {"o", std::move(steps)}});
}

Json securityZone(int rid, int t, qint64 c, const char* name, int zone) {
    return Json::object({{"rid", rid}, {"t", t}, {"c", c}, {"n", name}, {"z", zone}});
}

Json keyfob(int rid, qint64 c, const char* name, int action) {
    return Json::object({{"rid", rid}, {"t", 10}, {"c", c}, {"n", name}, {"a", action}});
}

Json bstat(const QString& mid, int count, Instant now) {
    return Json::object({{"t", "bstat"}, {"mid", text(mid)}, {"_cnt", count}, {"online", true}, {"lastOnline", text(now.toIsoUtc())}});
}

// Each sample module carries its sample name as its own name too, so that every screen (the classic
// home names an unnamed module by its id, the workspace by its product) calls it the same.
QList<DemoSampleDocument> livingRoom(Instant now) {
    const QString& mid = kLivingRoom;
    Json config = Json::object({{"t", "config"}, {"mid", text(mid)}, {"pn", "demo-living-room"}, {"nodeName", "demo-living-room"}, {"type", 20}, {"v", "4.105+520"},
                                {"hv", 0}, {"cf", 453}, {"rc", 4}, {"ic", 4}, {"sc", 1}, {"mqe", 1}, {"network", 2}, {"ss", 1},
                                {"ssc", Json::object({{"is", 0}, {"ad", 120}, {"tc", 120}, {"ae", 1}})}, {"tz_off", 12600}, {"_c", 0}});
    // Zones and keyfobs share this list, so their rid values run on from 1 to 7 without a repeat.
    // The state document uses the key "sss" too, but for a plain number.
    config["sss"] = Json::array({securityZone(1, 0, 2, "Front Door", 2), securityZone(2, 1, 4627141, "Hall Motion", 4),
                                 securityZone(3, 1, 5873012, "Kitchen Smoke", 7), securityZone(4, 1, 3311890, "Panic Button", 8),
                                 keyfob(5, 7120001, "Keyfob Away", 5), keyfob(6, 7120002, "Keyfob Home", 4),
                                 keyfob(7, 7120004, "Keyfob Off", 2)});
    // Input 3 is "Motion Sensor" and output 0 "Living Room Lamp" in the lists below; renumbering
    // either there would leave the rule at odds with its name.
    const Json motionLight = rule(1, "Motion Light On", 1,
                                  Json::array({Json::array({Json::object({{"t", 1}, {"i", 3}, {"i2", 0}, {"v", 1}, {"to", 2}})})}),
                                  Json::array({Json::object({{"t", 1}, {"i", 0}, {"s", 1}, {"dur", 300}})}));
    // Sensor 56 is the climate sensor and output 3 the fan. state() gives 22.8 as that sensor's
    // first value, under the 30 named here.
    const Json fanWhenHot =
        rule(2, "Fan On When Hot", 1,
             Json::array({Json::array({Json::object({{"t", 30}, {"i", 56}, {"i2", 0}, {"v", 30}, {"c", 1}, {"to", 60}})})}),
             Json::array({Json::object({{"t", 1}, {"i", 3}, {"s", 1}}), Json::object({{"t", 2}, {"dyn", 1}})}));
    // The one sample rule with "e" at 0. Its two conditions sit together in one inner list; input
    // 2 is "Door Sensor" and output 1 "Kitchen Light".
    const Json doorAtNight =
        rule(3, "Door Open At Night", 0,
             Json::array({Json::array({Json::object({{"t", 50}, {"st", 79200}, {"et", 21600}, {"dw", 127}}),
                                       Json::object({{"t", 1}, {"i", 2}, {"i2", 0}, {"v", 1}})})}),
             Json::array({Json::object({{"t", 1}, {"i", 1}, {"s", 1}, {"dur", 120}}), Json::object({{"t", 2}, {"dyn", 1}})}));
    // i1 is the id of "Main Tank", which the sensors document below defines with the same 15.
    const Json fillTank = Json::object({{"i", 1}, {"n", "Fill Main Tank"}, {"e", 1}, {"t", 1}, {"i1", 15}, {"i2", 1}, {"io", 2},
                                        {"oin", 1}, {"s", 62.5}, {"h", 32.5}, {"st", 5}});
    // A kind becomes part of the storage key when seeding, and eventHistory() looks up "scheds" by
    // name, so a kind can't be renamed here alone.
    return {
        {QStringLiteral("config"), std::move(config)},
        {QStringLiteral("douts"), collection(mid, "douts", 1,
                                             Json::array({output(0, "Living Room Lamp", 30), output(1, "Kitchen Light", 30),
                                                          output(2, "Water Pump", 121), output(3, "Fan", 63)}))},
        {QStringLiteral("dins"), collection(mid, "dins", 0,
                                            Json::array({input(0, "Switch 1"), input(1, "Switch 2"), input(2, "Door Sensor"),
                                                         input(3, "Motion Sensor")}))},
        {QStringLiteral("scheds"),
         collection(mid, "scheds", 2,
                    Json::array({schedule(1, "Morning Lights", 127, Json::array({420}), Json::array({zone(0, 3600, 0)})),
                                 schedule(2, "Evening Irrigation", 42, Json::array({1080}), Json::array({zone(2, 900, 0)}))}))},
        {QStringLiteral("ifts"), collection(mid, "ifts", 3, Json::array({motionLight, fanWhenHot, doorAtNight}))},
        {QStringLiteral("scenes"),
         collection(mid, "scenes", 2,
                    Json::array({scene(1, "All On", Json::array({sceneStep(0, 1), sceneStep(1, 1)})),
                                 scene(2, "All Off", Json::array({sceneStep(0, 0), sceneStep(1, 0), sceneStep(2, 0), sceneStep(3, 0)}))}))},
        {QStringLiteral("groups"), collection(mid, "groups", 0, std::nullopt)},
        {QStringLiteral("acs"), collection(mid, "acs", 1, Json::array({fillTank}))},
        {QStringLiteral("sensors"),
         collection(mid, "sensors", 1,
                    Json::array({DemoSampleData::_demoTankConfig(15, QStringLiteral("Main Tank"), 3000),
                                 DemoSampleData::_demoClimateConfig(QStringLiteral("Living Room Climate"))}))},
        {QStringLiteral("bstat"), bstat(mid, 10, now)},
    };
}

QList<DemoSampleDocument> garden(Instant now) {
    const QString& mid = kGarden;
    // rc and ic equal the number of outputs and inputs listed below, 4 and 2 here, so adding one
    // there means raising the count as well.
    const Json config = Json::object({{"t", "config"}, {"mid", text(mid)}, {"pn", "demo-garden"}, {"nodeName", "demo-garden"}, {"type", 20}, {"v", "4.03+102"},
                                      {"hv", 0}, {"cf", 196}, {"rc", 4}, {"ic", 2}, {"sc", 1}, {"mqe", 1}, {"network", 2}, {"ss", 0},
                                      {"tz_off", 12600}, {"_c", 0}});
    return {
        {QStringLiteral("config"), config},
        {QStringLiteral("douts"), collection(mid, "douts", 1,
                                             Json::array({output(0, "Water Valve 1", 120), output(1, "Water Valve 2", 120),
                                                          output(2, "Water Valve 3", 120), output(3, "Main Pump", 121)}))},
        {QStringLiteral("dins"),
         collection(mid, "dins", 0, Json::array({input(0, "Humidity Sensor"), input(1, "Tank Float")}))},
        {QStringLiteral("scheds"),
         collection(mid, "scheds", 1,
                    Json::array({schedule(1, "Garden Irrigation", 127, Json::array({360, 1080}),
                                          Json::array({zone(0, 600, 0), zone(1, 600, 60), zone(2, 600, 60)}))}))},
        {QStringLiteral("ifts"), collection(mid, "ifts", 0, Json::array())},
        {QStringLiteral("scenes"),
         collection(mid, "scenes", 1,
                    Json::array({scene(1, "Full Irrigation",
                                       Json::array({sceneStep(0, 1), sceneStep(1, 1), sceneStep(2, 1), sceneStep(3, 1)}))}))},
        {QStringLiteral("groups"), collection(mid, "groups", 0, std::nullopt)},
        {QStringLiteral("acs"), collection(mid, "acs", 0, std::nullopt)},
        {QStringLiteral("sensors"),
         collection(mid, "sensors", 1,
                    Json::array({DemoSampleData::_demoTankConfig(15, QStringLiteral("Water Tank"), 20000),
                                 DemoSampleData::_demoTankConfig(16, QStringLiteral("Diesel Tank"), 10000),
                                 DemoSampleData::_demoClimateConfig(QStringLiteral("Greenhouse Climate")),
                                 DemoSampleData::_demoFlowConfig()}))},
        {QStringLiteral("bstat"), bstat(mid, 5, now)},
    };
}

Json event(const char* type, std::initializer_list<std::pair<const char*, Json>> fields = {}) {
    Json map = Json::object({{"type", type}});
    for (const auto& [key, value] : fields) map[key] = value;
    return map;
}

// The first ten events with their ages in seconds, then the six entries that repeat.
const QList<std::pair<Json, qint64>>& firstEvents() {
    // Ages must rise from entry to entry, since the history is newest first and isn't sorted
    // afterwards. The last is 172800 seconds, 48 hours, and the repeating part goes on from 52.
    static const QList<std::pair<Json, qint64>> events = {
        {event("ESP_ONL"), 300},
        {event("DO_CHG", {{"v1", 0}, {"v2", 1}, {"act", "on"}}), 600},
        {event("SCH_RUN", {{"v1", 1}, {"msg2", "Morning Lights"}}), 7200},  // the sample schedule 1
        {event("DO_CHG", {{"v1", 1}, {"v2", 0}, {"act", "off"}}), 10800},
        {event("IFT_RUN", {{"v1", 1}}), 18000},
        {event("ESP_ONL"), 86400},
        {event("ESP_OFL"), 93600},
        {event("SS_ARM"), 104400},
        {event("SS_DSM"), 115200},
        {event("SCH_RUN", {{"v1", 2}, {"msg2", "Evening Irrigation"}}), 172800},
    };
    return events;
}

// Six entries at four-hour steps make 24 hours, so a given entry comes back a day earlier with
// each round.
const QList<Json>& cycledEvents() {
    static const QList<Json> events = {
        event("SS_DSM"),
        event("SCH_RUN", {{"v1", 2}, {"msg2", "Evening Irrigation"}}),
        event("DO_CHG", {{"v1", 0}, {"v2", 0}, {"act", "off"}}),
        event("SS_TRG", {{"msg2", "Back Door"}}),
        event("DO_CHG", {{"v1", 0}, {"v2", 1}, {"act", "on"}}),
        event("SS_ARM"),
    };
    return events;
}

}  // namespace detail_demo_sample_data

const QList<QString>& DemoSampleData::moduleIds() {
    // Built once, on the first call, with the language guarding the initialisation when threads
    // arrive together. Callers share a reference to this one list.
    static const QList<QString> ids = {detail_demo_sample_data::kLivingRoom, detail_demo_sample_data::kGarden};
    return ids;
}

QList<DemoSampleDocument> DemoSampleData::documents(const QString& mid, Instant now) {
    using namespace detail_demo_sample_data;
    if (mid == kLivingRoom) return livingRoom(now);
    if (mid == kGarden) return garden(now);
    return {};
}

// Expects a sample id: any id other than the living room's gets the garden's readings under its
// own name.
Json DemoSampleData::state(const QString& mid, Instant now) {
    using namespace detail_demo_sample_data;
    const bool livingRoom = mid == kLivingRoom;
    Json map = Json::object({{"t", "state"}, {"mid", text(mid)}});
    if (livingRoom) {
        map.update(Json::object({{"rssi", -55}, {"douts", 1}, {"dins", 0}, {"ip", "192.168.1.100"}, {"uptime", 3600}, {"v_s", 2},
                                 {"v_i", 1}, {"v_douts", 1}, {"v_dins", 0}, {"v_sensors", 1}, {"v_scenes", 2}, {"v_groups", 0},
                                 {"v_acs", 1}, {"sss", 2}, {"ssr", 0}}));
        // Numbers follow the order of "values" in the sensor's config and fit its range. For min
        // 0.3, max 2 and vol 3000, a first value of 0.91 gives (2 - 0.91) / 1.7, about 64.1
        // percent, and 64.1 percent of 3000 is 1923. A changed range or volume needs new readings.
        map["sensors"] = Json::array({_demoSensorState(15, Json::array({0.91, 64.1, 1923.0, 1420.0})),
                                      _demoSensorState(56, Json::array({22.8, 45.0}))});
    } else {
        map.update(Json::object({{"rssi", -62}, {"douts", 0}, {"dins", 1}, {"ip", "192.168.1.101"}, {"uptime", 7200}, {"v_s", 1},
                                 {"v_i", 0}, {"v_douts", 1}, {"v_dins", 0}, {"v_sensors", 1}, {"v_scenes", 1}, {"v_groups", 0},
                                 {"v_acs", 0}, {"sss", 1}, {"ssr", 0}}));
        // The same sum for "Water Tank": (2 - 1.8) / 1.7 is about 11.8 percent, and that share of
        // 20000 is 2360. Sensor 16 has no readings, yet it keeps four slots, filled with null, so
        // the count still fits its config.
        map["sensors"] = Json::array({_demoSensorState(15, Json::array({1.8, 11.8, 2360.0, 980.0})),
                                      _demoSensorState(16, Json::array({nullptr, nullptr, nullptr, nullptr}), 3),
                                      _demoSensorState(56, Json::array({31.4, 78.0})),
                                      _demoSensorState(17, Json::array({12.5, 18432.6, 214.3}))});
    }
    map["time"] = now.secs();
    map["v_c"] = 0;
    // Local wall-clock time with milliseconds and no offset suffix, so the same instant gives
    // another text in another time zone.
    map["uat"] = text(QDateTime::fromMSecsSinceEpoch(now.millis()).toLocalTime().toString(Qt::ISODateWithMs));
    map["status"] = 268435968;
    map["s"] = 272773888;
    return map;
}

Json DemoSampleData::_demoTankConfig(int id, const QString& name, int volume) {
    return Json::object({{"i", id},
                         {"p", 30},
                         {"n", detail_demo_sample_data::text(name)},
                         {"values", Json::array({Json::object({{"t", 4}}), Json::object({{"t", 5}}), Json::object({{"t", 6}}),
                                                 Json::object({{"t", 7}})})},
                         {"qelvo", Json::object({{"t", 1}, {"min", 0.3}, {"max", 2}, {"vol", volume}})}});
}

// The id is fixed at 56, so a module can have one such sensor; "Fan On When Hot" and state() refer
// to it by that number.
Json DemoSampleData::_demoClimateConfig(const QString& name) {
    return Json::object({{"i", 56},
                         {"p", 20},
                         {"n", detail_demo_sample_data::text(name)},
                         {"values", Json::array({Json::object({{"t", 2}}), Json::object({{"t", 3}})})}});
}

Json DemoSampleData::_demoFlowConfig() {
    return Json::object({{"i", 17},
                         {"p", 40},
                         {"n", "Main Line"},
                         {"pi", 36},
                         {"ppl", 450},
                         {"values", Json::array({Json::object({{"t", 8}}), Json::object({{"t", 9}}), Json::object({{"t", 10}})})}});
}

Json DemoSampleData::_demoSensorState(int id, Json values, int status) {
    // Status 1 gets two more bits, 1 + 32 + 64 = 97; other values pass through, so 3 stays 3.
    const int s = status == 1 ? status | 0x20 | 0x40 : status;
    return Json::object({{"i", id}, {"s", s}, {"values", std::move(values)}});
}

// Fills a list of 250 entries, newest first, from the fixed events and then the cycle. The same
// module and anchor give the same history, which paging by position relies on.
QList<Json> DemoSampleData::eventHistory(const QString& mid, Instant anchor) {
    using namespace detail_demo_sample_data;
    // A schedule's run names the module's own sample schedule: the one of its id, else its first.
    QList<std::pair<qint64, Json>> schedules;
    for (const DemoSampleDocument& document : documents(mid, anchor))
        if (document.kind == QLatin1String("scheds"))
            for (const Json& item : document.doc.value("items", Json::array())) schedules.append(std::pair<qint64, Json>(item.at("i").get<qint64>(), item.at("n")));
    QList<Json> history;
    history.reserve(kEventCount);
    for (int index = 0; index < kEventCount; ++index) {
        Json entry;
        qint64 ageSecs = 0;
        if (index < firstEvents().size()) {
            entry = firstEvents()[index].first;
            ageSecs = firstEvents()[index].second;
        } else {
            // 10 is the length of firstEvents(), so the cycle starts at its first entry; a longer
            // or shorter first list needs this number changed too.
            entry = cycledEvents()[(index - 10) % cycledEvents().size()];
            // Index 10 gives 12 + 40 = 52 hours, just past the 48 of the last fixed event; index
            // 249 gives 1008 hours, which is 42 days.
            ageSecs = (12 + qint64(index) * 4) * 3600;
        }
        if (entry.at("type") == "SCH_RUN" && !schedules.isEmpty()) {
            const qint64 id = entry.at("v1").get<qint64>();
            // The garden has just schedule 1, so a run of schedule 2 finds no match there and
            // becomes "Garden Irrigation" with id 1. In the living room 2 is found and stays
            // "Evening Irrigation".
            const auto own = std::find_if(schedules.begin(), schedules.end(), [id](const auto& schedule) { return schedule.first == id; });
            const std::pair<qint64, Json>& named = own != schedules.end() ? *own : schedules.first();
            entry["v1"] = named.first;
            entry["msg2"] = named.second;
        }
        // Ids count down from 250 to 1 as events get older, so a higher number is a newer event.
        entry["eid"] = text(QStringLiteral("demo-") + mid + QLatin1Char('-') + QString::number(kEventCount - index));
        entry["ts_server"] = text((anchor - std::chrono::seconds(ageSecs)).toIsoUtc());
        history.append(std::move(entry));
    }
    return history;
}

// Position 0 is the newest event. With 250 events the first page covers 0 to 99 and names
// "demo-before-100", the second covers 100 to 199, and the third covers 200 to 249 without a
// "next". The caller has to pass the same list for each page.
Json DemoSampleData::eventPage(const QString& mid, const QList<Json>& history, const std::optional<QString>& before) {
    using namespace detail_demo_sample_data;
    const qint64 count = history.size();
    qint64 offset = 0;
    if (before) {
        QString rest = *before;
        const qsizetype at = rest.indexOf(kCursorPrefix);
        if (at >= 0) rest.remove(at, kCursorPrefix.size());
        bool ok = false;
        const qint64 parsed = rest.toLongLong(&ok);
        // An unreadable number is taken as the end, which gives an empty page without "next" and
        // so stops the paging, where 0 would start it over.
        offset = ok ? parsed : count;
    }
    // A cursor names a position in the list: one before its start or past its end is taken as the
    // start or the end, so the page never reaches outside the list.
    offset = std::clamp<qint64>(offset, 0, count);
    const qint64 end = std::min<qint64>(offset + kPageSize, count);
    Json items = Json::array();
    // Walks backwards, so a page runs from its oldest event to its newest though the list is
    // newest first. The index is signed because it reaches -1 after position 0.
    for (qint64 index = end - 1; index >= offset; --index) items.push_back(history[index]);
    Json page = Json::object({{"mid", text(mid)}, {"items", std::move(items)}});
    // A missing "next" is how the caller learns that this was the last page.
    if (end < count) page["next"] = text(kCursorPrefix + QString::number(end));
    return page;
}

Json DemoSampleData::alertRules() {
    return Json::array({Json::object({{"type", "SS_TRG"}, {"methods", Json::array({"push", "sms", "call"})}}),
                        Json::object({{"type", "SS_ARM"}, {"methods", Json::array({"push"})}}),
                        Json::object({{"type", "SS_DSM"}, {"methods", Json::array({"push"})}}),
                        Json::object({{"type", "SCH_RCV"}, {"methods", Json::array({"push", "sms"})}}),
                        Json::object({{"type", "IFT_RUN"}, {"methods", Json::array({"push"})}})});
}

DeviceCreditM DemoSampleData::credit(const QString& mid) {
    DeviceCreditM credit;
    // Any id but the garden's gets the living room's amount, the reverse of the fallback in
    // state().
    credit.credit = mid == detail_demo_sample_data::kGarden ? 8500 : 42000;
    credit.history = QList<CreditHistoryEntryM>();
    // The maker's web shop lives on the same deployment host as the legal pages.
    QUrl shop(QStringLiteral(IVRA_WEB_BASE_URL));
    // setPath() replaces the whole path, so a path in the base address would be lost; scheme, host
    // and port stay.
    shop.setPath(QStringLiteral("/shop/charge-sms-call-panel/"));
    credit.topUpUrl = shop;
    return credit;
}
