#pragma once

// The IR code library's three screens by name, and how each hands its result back to the screen that
// opened it, through the app's one page link (views/page_link.h): a screen hands back on closing
// whether codes were saved (true only after a save stored at least one), under its route id.
// Route arguments: the module; "freeSlots" and "blasters" ([{"id", "label"}]) for all three; the
// brand screen also "type" (the wire text), "brand" and "models" (its models as their maps); the
// model screen "model" (the chosen model's map).

#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/ir_catalog.h"
#include "services/ir_sender.h"

#include <QList>
#include <QString>
#include <QWidget>

struct RouteArgs;

namespace IrPresetRoutes {

inline const QString kIrPresetBrandV = QStringLiteral("IrPresetBrandV");
inline const QString kIrPresetModelV = QStringLiteral("IrPresetModelV");

// The page of `name` (the library, brand or model screen) with `args`; null without a module or
// with arguments it cannot read.
QWidget* build(const QString& name, const RouteArgs& args);

}  // namespace IrPresetRoutes

// What the brand screen is handed beyond the inputs: the device type, the brand and its models.
struct IrPresetBrandArgs {
    IrCatalogType type;
    QString brand;
    QList<IrCatalogModelM> models;
    Json toExtra() const;
    static std::optional<IrPresetBrandArgs> fromExtra(const Json& extra);
};

// What the model screen is handed beyond the inputs: the chosen model.
struct IrPresetModelArgs {
    IrCatalogModelM model;
    Json toExtra() const;
    static std::optional<IrPresetModelArgs> fromExtra(const Json& extra);
};

// What the three screens are handed from one to the next.
struct IrPresetInputs {
    ModuleVM vm;
    int freeSlots = 0;                     // 0 to 48
    QList<IrBlasterM> sendingBlasters;     // empty with fewer than two blaster choices
};

Json irBlastersToJson(const QList<IrBlasterM>& blasters);
QList<IrBlasterM> irBlastersFromJson(const Json& list);

namespace IrPresetRoutes {

// Opens the screen `name` with the inputs and `extra`; true once it closed after a save, false once
// it closed otherwise.
Task<bool> open(QString name, IrPresetInputs inputs, Json extra);

}  // namespace IrPresetRoutes

// What the IR remotes screen calls: the library with the module, its free places and its blasters;
// true when codes were stored.
Task<bool> openIrPresetCatalog(ModuleVM module, int freeSlots, QList<IrBlasterM> blasters);

// The base of the three screens: the key its opener waits under, and the result handed back when the
// page goes.
class IrPresetPage : public QWidget {
    Q_OBJECT
public:
    IrPresetPage(IrPresetInputs inputs, QString linkKey, QWidget* parent = nullptr);
    ~IrPresetPage() override;
    const IrPresetInputs& inputs() const { return inputs_; }
    bool saved() const { return saved_; }

protected:
    // Closes this page with true.
    void closeSaved();
    // Opens a deeper screen and closes this one with true when that one saved.
    Task<> openDeeper(QString name, Json extra);

    IrPresetInputs inputs_;

private:
    QString linkKey_;
    bool saved_ = false;
};
