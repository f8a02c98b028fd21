/*
 * Carries the arguments of the IR library screens from page to page as JSON and brings one bool
 * back. Opening a screen writes the shared inputs beside the screen's own arguments into the
 * route's extra, and the route builder reads both back before it constructs the page. The result
 * goes the other way: a page's destructor hands back saved_ under its link key, which completes
 * the wait in its opener. A page that hears true from a deeper one closes with true itself, so one
 * save unwinds the library screens one after another.
 */
#include "views/ir/ir_preset_link.h"
#include "platform/page_guard.h"

#include "platform/completion.h"
#include "platform/navigator.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/ir/ir_preset_brand_v.h"
#include "views/ir/ir_preset_catalog_v.h"
#include "views/ir/ir_preset_model_v.h"
#include "views/page_link.h"
#include "views/route_args.h"

#include <QCoreApplication>
#include <QPointer>

#include <nlohmann/json.hpp>

// irBlastersFromJson reads the same "id" and "label" keys back, so the two functions must change
// together.
Json irBlastersToJson(const QList<IrBlasterM>& blasters) {
    Json list = Json::array();
    for (const IrBlasterM& blaster : blasters) list.push_back(Json::object({{"id", blaster.id}, {"label", blaster.label}}));
    return list;
}

// Bad entries are dropped one by one and the rest survive: ids 3, 16 and "x" give a list with only
// 3. Order and duplicates are kept, and anything but an array gives an empty list.
QList<IrBlasterM> irBlastersFromJson(const Json& list) {
    QList<IrBlasterM> blasters;
    if (!list.is_array()) return blasters;
    for (const Json& item : list) {
        if (!item.is_object() || !item.value("id", Json()).is_number_integer()) continue;
        // Read as 64 bits and checked against the range before the narrowing to int, so a huge id
        // cannot wrap round into 0 to 15.
        const qint64 id = item["id"].get<qint64>();
        if (id < 0 || id > 15) continue;
        blasters.append({int(id), jsonTextForm(item.value("label", Json("")))});
    }
    return blasters;
}

// The keys under which every library screen gets its free slots and its blasters.
namespace detail_ir_preset_inputs {
constexpr const char* kFreeSlots = "freeSlots";
constexpr const char* kBlasters = "blasters";
}  // namespace detail_ir_preset_inputs

Task<bool> IrPresetRoutes::open(QString name, IrPresetInputs inputs, Json extra) {
    // The two shared keys are written after the caller's own, so an entry of the same name in
    // extra is overwritten.
    if (!extra.is_object()) extra = Json::object();
    extra[detail_ir_preset_inputs::kFreeSlots] = inputs.freeSlots;
    extra[detail_ir_preset_inputs::kBlasters] = irBlastersToJson(inputs.sendingBlasters);
    // Every screen hands back when it goes, so the answer always comes; the wait outlives its opener's
    // page, which checks its own guard after it.
    auto closed = std::make_shared<Completion<bool>>();
    // The callback and this coroutine share ownership of the completion, so it lives until both
    // are done with it.
    PageLink::openFor<bool>(name, RouteArgs{std::move(inputs.vm), QString(), std::move(extra)}, std::monostate(), QCoreApplication::instance(),
                            [closed](bool saved) { closed->succeed(saved); });
    co_return co_await Completion<bool>::wait(closed);
}

Task<bool> openIrPresetCatalog(ModuleVM module, int freeSlots, QList<IrBlasterM> blasters) {
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    IrPresetInputs inputs{std::move(module), freeSlots, std::move(blasters)};
    Json extra = Json::object();
    QString name = ModuleRoutes::kIrPresetCatalogV;
    co_return co_await IrPresetRoutes::open(std::move(name), std::move(inputs), std::move(extra));
}

IrPresetPage::IrPresetPage(IrPresetInputs inputs, QString linkKey, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), linkKey_(std::move(linkKey)) {}

// The opener resumes on a later turn, after this page is gone.
IrPresetPage::~IrPresetPage() { PageLink::handBack(linkKey_, saved_); }

void IrPresetPage::closeSaved() {
    // Must be set before the page closes, because the destructor is what reports it to the opener.
    saved_ = true;
    Navigator::closePage(this);
}

Task<> IrPresetPage::openDeeper(QString name, Json extra) {
    const PageGuard self(this);
    const bool saved = co_await IrPresetRoutes::open(std::move(name), self->inputs_, std::move(extra));
    // The page may have gone while the deeper one was open; its destructor has then already handed
    // back a result, and nothing here may be touched.
    if (saved && self) self->closeSaved();
}

namespace detail_ir_preset_args {
constexpr const char* kType = "type";
constexpr const char* kBrand = "brand";
constexpr const char* kModels = "models";
constexpr const char* kModel = "model";
}  // namespace detail_ir_preset_args

Json IrPresetBrandArgs::toExtra() const {
    using namespace detail_ir_preset_args;
    Json list = Json::array();
    for (const IrCatalogModelM& model : models) list.push_back(model.toMap());
    return Json::object({{kType, type.wire().toStdString()}, {kBrand, brand.toStdString()}, {kModels, std::move(list)}});
}

// Only an unknown type rejects the arguments. A missing brand is read from empty text, models that
// are not an array give an empty list, and a model that cannot be read is left out while the
// others stay.
std::optional<IrPresetBrandArgs> IrPresetBrandArgs::fromExtra(const Json& extra) {
    using namespace detail_ir_preset_args;
    if (!extra.is_object()) return std::nullopt;
    const std::optional<IrCatalogType> type = IrCatalogType::fromWire(jsonTextForm(extra.value(kType, Json(""))));
    if (!type) return std::nullopt;
    QList<IrCatalogModelM> models;
    if (const Json list = extra.value(kModels, Json()); list.is_array())
        for (const Json& map : list)
            if (std::optional<IrCatalogModelM> model = IrCatalogModelM::fromMap(map)) models.append(*model);
    return IrPresetBrandArgs{*type, jsonTextForm(extra.value(kBrand, Json(""))), std::move(models)};
}

Json IrPresetModelArgs::toExtra() const { return Json::object({{detail_ir_preset_args::kModel, model.toMap()}}); }

// Unlike the brand arguments, these fail as a whole when the model cannot be read, since the model
// screen has nothing else to work from.
std::optional<IrPresetModelArgs> IrPresetModelArgs::fromExtra(const Json& extra) {
    if (!extra.is_object()) return std::nullopt;
    const std::optional<IrCatalogModelM> model = IrCatalogModelM::fromMap(extra.value(detail_ir_preset_args::kModel, Json()));
    if (!model) return std::nullopt;
    return IrPresetModelArgs{*model};
}

QWidget* IrPresetRoutes::build(const QString& name, const RouteArgs& args) {
    if (!args.module) {
        LogA::w(name + QStringLiteral(" opened without a module"));
        return nullptr;
    }
    const Json extra = args.extra.is_object() ? args.extra : Json::object();
    IrPresetInputs inputs;
    inputs.vm = *args.module;
    const Json free = extra.value(detail_ir_preset_inputs::kFreeSlots, Json());
    // Clamped while still 64 bits wide, then narrowed: 60 becomes 48, -3 becomes 0, and a missing
    // or non-integer value counts as no free slot.
    inputs.freeSlots = free.is_number_integer() ? int(std::clamp<qint64>(free.get<qint64>(), 0, 48)) : 0;
    inputs.sendingBlasters = irBlastersFromJson(extra.value(detail_ir_preset_inputs::kBlasters, Json()));
    const QString key = args.id;  // the opener waits under it
    if (name == ModuleRoutes::kIrPresetCatalogV) return new IrPresetCatalogV(std::move(inputs), key);
    if (name == IrPresetRoutes::kIrPresetBrandV) {
        std::optional<IrPresetBrandArgs> given = IrPresetBrandArgs::fromExtra(extra);
        if (!given) return nullptr;
        return new IrPresetBrandV(std::move(inputs), given->type, given->brand, std::move(given->models), key);
    }
    if (name == IrPresetRoutes::kIrPresetModelV) {
        const std::optional<IrPresetModelArgs> given = IrPresetModelArgs::fromExtra(extra);
        if (!given) return nullptr;
        return new IrPresetModelV(std::move(inputs), given->model, key);
    }
    return nullptr;
}
