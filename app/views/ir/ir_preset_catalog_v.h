#pragma once

// "IR code library": the library's brands of one type (AC, TV or fan), filtered by the search box as
// the user types, each with its number of models; choosing one opens its models. The index comes
// from the library service's cache unless Retry asks for a new one; a failure shows "Connection
// error" with Retry above the brands of an index loaded before.

#include "platform/task.h"
#include "services/ir_catalog.h"
#include "views/ir/ir_preset_link.h"

#include <QList>
#include <optional>

class CScaffold;
class IrPresetList;
class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

class IrPresetCatalogV : public IrPresetPage {
    Q_OBJECT
public:
    IrPresetCatalogV(IrPresetInputs inputs, QString linkKey, QWidget* parent = nullptr);

    Task<> load(bool reload);
    void setType(const IrCatalogType& type);
    // The brands shown now (those of the type that contain the query).
    QList<QPair<QString, int>> shownBrands() const;
    Task<> openBrand(QString brand);

    const std::optional<IrCatalogIndex>& index() const { return index_; }
    const std::optional<QString>& error() const { return error_; }
    const IrCatalogType& type() const { return type_; }
    CScaffold* scaffold() const { return scaffold_; }
    IrPresetList* list() const { return list_; }
    QLineEdit* searchField() const { return search_; }
    QList<QAbstractButton*> typeButtons() const { return typeButtons_; }

signals:
    void loaded();

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();
    void restyleSegments();

    std::optional<IrCatalogIndex> index_;
    std::optional<QString> error_;
    IrCatalogType type_ = IrCatalogType::ac;
    QString query_;
    CScaffold* scaffold_ = nullptr;
    QVBoxLayout* errorBox_ = nullptr;
    IrPresetList* list_ = nullptr;
    QLineEdit* search_ = nullptr;
    QList<QAbstractButton*> typeButtons_;
    int loadGeneration_ = 0;
};
