#pragma once

// What the absurd-store sweep adds to the demo's sample so that every screen the walks reach has a
// record to open on: a group, a flow meter and a virtual sensor in the living room's collections, a
// legacy module beside the sample modules, the cloud's IR code library and a member on the cloud's
// sharing list; and the openers of the screens that need them, each opened as its real opener opens
// it. The boundary numbers reach all of them as they reach the sample's own records.

#include "absurd_records.h"
#include "absurd_store_openers.h"
#include "demo_world.h"
#include "fake_cloud_ir_catalog.h"
#include "wait_until.h"

#include "models/device_sharing.h"
#include "services/demo_sample_data.h"
#include "services/handlers.h"
#include "services/ir_catalog_service.h"
#include "services/notification_settings_state.h"
#include "views/device_details/module_routes.h"
#include "views/ir/ir_preset_link.h"
#include "views/ir/ir_remotes_v.h"
#include "views/notification_settings/member_paid_alerts_v.h"
#include "views/route_args.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

namespace absurd_store_reach {

using namespace std::chrono_literals;
using absurd_store_openers::HandedOpener;

inline const QString kLegacyMid = QStringLiteral("LEGACY-7");

// The living room's records the sample lacks, in the shapes the modules send: a group of an output,
// an input, a sensor's value and a whole sensor; a flow meter and a virtual sensor with its value.
inline Json sweptGroup() {
    return parseJson(R"({"i":1,"n":"Evening","items":[{"i":0,"t":1},{"i":1,"t":2},{"i":56,"t":3,"i2":0},{"i":15,"t":4}]})");
}
inline Json sweptFlowMeter() {
    return parseJson(R"({"i":18,"p":40,"n":"Garden meter","pi":4,"ppl":450.5,"cal":4,"values":[{"t":8},{"t":9},{"t":10}]})");
}
inline Json sweptVirtualSensor() {
    return parseJson(R"({"i":12,"p":50,"n":"Bench","s":2,"cl":3,"cr":2,"pe":0,)"
                     R"("values":[{"n":"Heat","v":21.5,"t":2,"m":1,"lo":10,"hi":30,"d":0.5,"p":60,"j":0}]})");
}

// The sample's document `document` of module `mid`, with the records above added to the living room's.
inline Json withSweptRecords(const QString& mid, const QString& kind, Json document) {
    if (mid != demo_world::kLivingRoom || !document.is_object()) return document;
    if (kind == QStringLiteral("groups")) {
        if (!document.contains("items") || !document["items"].is_array()) document["items"] = Json::array();
        document["items"].push_back(sweptGroup());
    } else if (kind == QStringLiteral("sensors") && document.contains("items") && document["items"].is_array()) {
        document["items"].push_back(sweptFlowMeter());
        document["items"].push_back(sweptVirtualSensor());
    }
    return document;
}

// The sample's documents of `mid` with the records above.
inline QList<DemoSampleDocument> sweptDocuments(const QString& mid, Instant now) {
    QList<DemoSampleDocument> documents = DemoSampleData::documents(mid, now);
    for (DemoSampleDocument& document : documents) document.doc = withSweptRecords(mid, document.kind, document.doc);
    return documents;
}

// A sensor's "p" says which sensor it is (a flow meter, a virtual sensor), as "t" says what a record
// is: the round that keeps the kinds keeps it, so that each sensor still reaches its own settings.
inline Json withSensorKindsOf(const Json& original, Json absurd) {
    if (!original.contains("items") || !original["items"].is_array() || !absurd.contains("items") || !absurd["items"].is_array()) return absurd;
    const Json& was = original["items"];
    Json& now = absurd["items"];
    for (size_t i = 0; i < was.size() && i < now.size(); ++i)
        if (was[i].is_object() && was[i].contains("p") && now[i].is_object()) now[i]["p"] = was[i]["p"];
    return absurd;
}

// A legacy module (the older firmware's configuration, in the store of configurations) and its state,
// as such a module's pushes leave them.
inline Json legacyConfig() {
    return parseJson(R"({"mid":"LEGACY-7","type":20,"nodeName":"Shed","v":"3.2","rc":2,"ic":1,"sc":1,"ss":1,"rs":1,"tz_off":12600,)"
                     R"("ssc":{"is":0,"ad":90,"tc":120,"ae":1}})");
}
// The legacy configuration with the number in its fields, its output and input counts too.
inline Json absurdLegacyConfig(const Json& number, Round round) { return withNumber(legacyConfig(), number, round); }
inline Json legacyState(Instant now) {
    Json state = Json::object({{"mid", kLegacyMid.toStdString()}, {"douts", 1}, {"dins", 2}, {"uptime", 3600}, {"rssi", -60}, {"tmpr", 21.5}});
    state["uat"] = (now - 60s).toIsoUtc().toStdString();
    return state;
}

// The cloud's IR code library: one brand with one model and its codes, the numbers replaced.
inline void serveLibrary(FakeCloudIrCatalog& catalog, const Json& number, Round round) {
    catalog.setJson("index.json",
                    withNumber(parseJson(R"({"models":[{"id":"lg-1","t":"ac","b":"LG","m":["S1"],"n":2}]})"), number, round));
    catalog.setJson("lg-1.json", withNumber(parseJson(R"({"codes":[{"k":"off","pt":"NEC","v":1,"b":32},{"k":"cool:16","pt":"NEC","v":2,"b":32}]})"),
                                            number, round));
}

// A member of the living room's sharing list, as the cloud's "module.get_users" gives it. The
// member's fields are all texts; the id arrives as the boundary number, which the lenient reader
// takes as its text.
inline Json sweptMember(const Json& number) {
    return Json::array({Json::object({{"id", "o-1"}, {"phone", "+15550001111"}, {"role", "owner"}}),
                        Json::object({{"id", number}, {"phone", "+15550002222"}, {"name", "Sam"}, {"role", "user"}})});
}

// The openers of the screens above: the two IR library pages as the library page opens them from the
// IR remotes page, a member's paid alerts with what the notification settings' member row hands over
// (a demo module's notification settings show no member rows: its alert rules are the sample's, which
// name no member), and a legacy module's page as the home opens it.
inline QList<HandedOpener> reachOpeners(const ModuleVM& module, const std::optional<ModuleVM>& legacy, const Json& memberList) {
    QList<HandedOpener> all;
    const auto none = [](QString screen, QString why) { return HandedOpener{std::move(screen), std::move(why), {}}; };

    // The library's index as the library page reads it; the brand page gets the first brand's models
    // of its type, the model page that brand's first model.
    std::optional<IrCatalogIndex> index;
    try {
        index = runTask(IrCatalogService::I().index(true), 10s);
    } catch (const std::exception&) {
    }
    // The places the remotes page counts as free with no code stored and no memory figures.
    const IrPresetInputs inputs{module, irFreeLibrarySlots(0, false, std::nullopt), {}};
    std::optional<IrPresetBrandArgs> brand;
    if (index)
        for (const IrCatalogType& type : IrCatalogType::values())
            if (!brand && !index->brands(type).isEmpty()) {
                const QString name = index->brands(type).first().first;
                brand = IrPresetBrandArgs{type, name, index->modelsOf(type, name)};
            }
    if (brand && !brand->models.isEmpty()) {
        const Json brandExtra = brand->toExtra();
        const Json modelExtra = IrPresetModelArgs{brand->models.first()}.toExtra();
        all << HandedOpener{IrPresetRoutes::kIrPresetBrandV, QStringLiteral("a brand of the cloud's library, as the library page opens it"),
                            [inputs, brandExtra](QObject*) { detach(IrPresetRoutes::open(IrPresetRoutes::kIrPresetBrandV, inputs, brandExtra), "absurd sweep IR brand"); }};
        all << HandedOpener{IrPresetRoutes::kIrPresetModelV, QStringLiteral("a model of the cloud's library, as the brand page opens it"),
                            [inputs, modelExtra](QObject*) { detach(IrPresetRoutes::open(IrPresetRoutes::kIrPresetModelV, inputs, modelExtra), "absurd sweep IR model"); }};
    } else {
        for (const QString& screen : {IrPresetRoutes::kIrPresetBrandV, IrPresetRoutes::kIrPresetModelV})
            all << none(screen, QStringLiteral("a model of the cloud's IR code library (the library served holds none it reads)"));
    }

    // The member as the cloud's "module.get_users" gives it (a demo module's cloud calls are answered
    // without the cloud, so the list is read here as its reader reads the reply), and the member
    // page's events and starting switches as the notification settings' state computes them for the
    // member row it shows.
    QList<DeviceMemberM> members = DeviceMemberM::parseList(memberList);
    members.removeIf([](const DeviceMemberM& member) { return member.pending || member.isOwner(); });
    if (!members.isEmpty()) {
        const DeviceMemberM member = members.first();
        all << HandedOpener{MemberPaidAlertsV::kName, QStringLiteral("a member of the cloud's sharing list, with what the notification settings' member row hands over"),
                            [module, member](QObject*) {
                                NotificationSettingsV2State state(module);
                                state.start();
                                waitUntil([&] { return state.cloudState() != NotificationSourceState::loading; }, 5s);
                                const QList<PaidAlertEvent> events = state.paidAlertEvents(state.visibleEventTypes());
                                RouteArgs args;
                                args.module = module;
                                args.extra = MemberPaidAlertsV::argsExtra(member, events, state.initialPaidKeys(member, events));
                                state.close();
                                Navigator::pushNamed(MemberPaidAlertsV::kName, args);
                            }};
    } else {
        all << none(MemberPaidAlertsV::kName, QStringLiteral("a member of the cloud's sharing list (its reader read none)"));
    }

    if (legacy)
        all << HandedOpener{ModuleRoutes::kModuleDetailsV, QStringLiteral("a stored legacy module, as the home's card opens it"),
                            [vm = *legacy](QObject*) { detach(Handlers::onModuleTap(vm), "absurd sweep legacy module"); }};
    else
        all << none(ModuleRoutes::kModuleDetailsV, QStringLiteral("a legacy module the home lists (its stored configuration is not read)"));
    return all;
}

}  // namespace absurd_store_reach
