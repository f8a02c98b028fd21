#include "views/ir/ir_preset_link.h"
#include "platform/page_guard.h"

#include "platform/awaitables.h"
#include "platform/navigator.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/ir/ir_preset_brand_v.h"
#include "views/ir/ir_preset_catalog_v.h"
#include "views/ir/ir_preset_model_v.h"
#include "views/route_args.h"

#include <QPointer>

#include <nlohmann/json.hpp>

Json irBlastersToJson(const QList<IrBlasterM>& blasters) {
    Json list = Json::array();
    for (const IrBlasterM& blaster : blasters) list.push_back(Json::object({{"id", blaster.id}, {"label", blaster.label}}));
    return list;
}

QList<IrBlasterM> irBlastersFromJson(const Json& list) {
    QList<IrBlasterM> blasters;
    if (!list.is_array()) return blasters;
    for (const Json& item : list) {
        if (!item.is_object() || !item.value("id", Json()).is_number_integer()) continue;
        const qint64 id = item["id"].get<qint64>();
        if (id < 0 || id > 15) continue;
        blasters.append({int(id), jsonTextForm(item.value("label", Json("")))});
    }
    return blasters;
}

IrPresetLink& IrPresetLink::I() {
    static IrPresetLink link;
    return link;
}

Task<bool> IrPresetLink::result(int token) {
    const PageGuard self(this);
    for (;;) {
        const auto [closedToken, saved] = co_await nextSignal(self.get(), &IrPresetLink::closed);
        if (closedToken == token) co_return saved;
    }
}

Task<bool> IrPresetLink::open(QString name, IrPresetInputs inputs, Json extra) {
    const PageGuard self(this);
    const int token = nextToken();
    if (!extra.is_object()) extra = Json::object();
    extra["freeSlots"] = inputs.freeSlots;
    extra["blasters"] = irBlastersToJson(inputs.sendingBlasters);
    extra["token"] = token;
    Navigator::pushNamed(name, RouteArgs{std::move(inputs.vm), QString(), std::move(extra)});
    co_return co_await self->result(token);
}

Task<bool> openIrPresetCatalog(ModuleVM module, int freeSlots, QList<IrBlasterM> blasters) {
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    IrPresetInputs inputs{std::move(module), freeSlots, std::move(blasters)};
    Json extra = Json::object();
    QString name = ModuleRoutes::kIrPresetCatalogV;
    co_return co_await IrPresetLink::I().open(std::move(name), std::move(inputs), std::move(extra));
}

IrPresetPage::IrPresetPage(IrPresetInputs inputs, int token, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), token_(token) {}

IrPresetPage::~IrPresetPage() {
    // Told on a later turn: the opener resumes after this page is gone.
    const int token = token_;
    const bool saved = saved_;
    QMetaObject::invokeMethod(&IrPresetLink::I(), [token, saved] { emit IrPresetLink::I().closed(token, saved); }, Qt::QueuedConnection);
}

void IrPresetPage::closeSaved() {
    saved_ = true;
    Navigator::closePage(this);
}

Task<> IrPresetPage::openDeeper(QString name, Json extra) {
    const PageGuard self(this);
    const bool saved = co_await IrPresetLink::I().open(std::move(name), self->inputs_, std::move(extra));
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
    const Json free = extra.value("freeSlots", Json());
    inputs.freeSlots = free.is_number_integer() ? int(std::clamp<qint64>(free.get<qint64>(), 0, 48)) : 0;
    inputs.sendingBlasters = irBlastersFromJson(extra.value("blasters", Json()));
    const Json tokenValue = extra.value("token", Json());
    const int token = tokenValue.is_number_integer() ? int(tokenValue.get<qint64>()) : 0;
    if (name == ModuleRoutes::kIrPresetCatalogV) return new IrPresetCatalogV(std::move(inputs), token);
    if (name == IrPresetRoutes::kIrPresetBrandV) {
        std::optional<IrPresetBrandArgs> given = IrPresetBrandArgs::fromExtra(extra);
        if (!given) return nullptr;
        return new IrPresetBrandV(std::move(inputs), given->type, given->brand, std::move(given->models), token);
    }
    if (name == IrPresetRoutes::kIrPresetModelV) {
        const std::optional<IrPresetModelArgs> given = IrPresetModelArgs::fromExtra(extra);
        if (!given) return nullptr;
        return new IrPresetModelV(std::move(inputs), given->model, token);
    }
    return nullptr;
}
