#pragma once

// The models of one brand and type in the IR code library, each with its model names (its id when it
// has none) and its number of codes; a search box filters them as the user types when there are more
// than 8. Choosing one opens its codes.

#include "platform/task.h"
#include "services/ir_catalog.h"
#include "views/ir/ir_preset_link.h"

#include <QList>

class IrPresetList;
class QLineEdit;

class IrPresetBrandV : public IrPresetPage {
    Q_OBJECT
public:
    static constexpr int kSearchAbove = 8;

    IrPresetBrandV(IrPresetInputs inputs, IrCatalogType type, QString brand, QList<IrCatalogModelM> models, QString linkKey,
                   QWidget* parent = nullptr);

    QString title() const;
    QList<IrCatalogModelM> shownModels() const;
    Task<> openModel(IrCatalogModelM model);

    IrPresetList* list() const { return list_; }
    QLineEdit* searchField() const { return search_; }  // null with 8 models or fewer

private:
    void redraw();

    IrCatalogType type_;
    QString brand_;
    QList<IrCatalogModelM> models_;
    QString query_;
    IrPresetList* list_ = nullptr;
    QLineEdit* search_ = nullptr;
};

// A model's names joined by ", ", or its id when it has none.
QString irPresetModelNames(const IrCatalogModelM& model);
