/*
 * Lists one brand's models of one type and opens the codes of the chosen one. The models are
 * handed in complete, so nothing is loaded here. Typing updates `query_` and calls `redraw`, which
 * shows what `shownModels` lets through. A chosen row is an index into that same filtered list, so
 * both must use the same filter and order.
 */
#include "views/ir/ir_preset_brand_v.h"

#include "views/ir/ir_preset_parts.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

QString irPresetModelNames(const IrCatalogModelM& model) {
    return model.modelNames.isEmpty() ? model.id : model.modelNames.join(QStringLiteral(", "));
}

IrPresetBrandV::IrPresetBrandV(IrPresetInputs inputs, IrCatalogType type, QString brand, QList<IrCatalogModelM> models, QString linkKey,
                               QWidget* parent)
    : IrPresetPage(std::move(inputs), std::move(linkKey), parent), type_(type), brand_(std::move(brand)), models_(std::move(models)) {
    setObjectName(QStringLiteral("IrPresetBrandV"));
    auto* scaffold = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    scaffold->setAppBar(new CAppBar2(title()));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    // With 8 models there is no field and `search_` stays null; the ninth brings it in.
    if (models_.size() > kSearchAbove) {
        search_ = irPresetSearchField(tr("Search models"), [this](const QString& text) {
            query_ = text;
            redraw();
        });
        column->addWidget(search_);
    }
    list_ = new IrPresetList;
    connect(list_, &IrPresetList::chosen, this, [this](int row) {
        // Filtered again with the current query, because row 0 on screen need not be the first
        // entry of `models_`.
        const QList<IrCatalogModelM> shown = shownModels();
        if (row >= 0 && row < shown.size()) detach(openModel(shown[row]), "IrPresetBrandV::openModel");
    });
    column->addWidget(list_, 1);
    scaffold->setBody(body);
    redraw();
}

QString IrPresetBrandV::title() const { return brand_ + QLatin1Char(' ') + type_.label(); }

QList<IrCatalogModelM> IrPresetBrandV::shownModels() const {
    QList<IrCatalogModelM> shown;
    for (const IrCatalogModelM& model : models_)
        if (model.matches(query_)) shown.append(model);
    return shown;
}

// Takes the model by value: the caller's list is a local that is gone before a suspended coroutine
// resumes.
Task<> IrPresetBrandV::openModel(IrCatalogModelM model) {
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    Json extra = IrPresetModelArgs{std::move(model)}.toExtra();
    QString name = IrPresetRoutes::kIrPresetModelV;
    co_await openDeeper(std::move(name), std::move(extra));
}

void IrPresetBrandV::redraw() {
    QList<IrPresetList::Row> rows;
    // One code has its own text, since "%n codes" without a loaded translation would read "1
    // codes".
    for (const IrCatalogModelM& model : shownModels())
        rows.append({irPresetModelNames(model), model.codeCount == 1 ? tr("1 code") : tr("%n codes", nullptr, model.codeCount)});
    list_->setRows(rows, rows.isEmpty() ? QStringList{tr("Nothing found")} : QStringList());
}
