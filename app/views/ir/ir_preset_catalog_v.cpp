/*
 * Shows the IR code library's brands for a chosen device type and opens a brand's models. `load`
 * fetches the index, and ends in either `index_` or `error_`. `redraw` derives the loading state,
 * the error row and the list from these two together with `type_` and `query_`, so whatever
 * changes one of them calls it afterwards. Row numbers from the list refer to `shownBrands`, which
 * has to give the same order for drawing and for choosing.
 */
#include "views/ir/ir_preset_catalog_v.h"
#include "platform/page_guard.h"

#include "services/ir_catalog_service.h"
#include "theme/app_theme.h"
#include "views/ir/ir_preset_brand_v.h"
#include "views/ir/ir_preset_parts.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

IrPresetCatalogV::IrPresetCatalogV(IrPresetInputs inputs, QString linkKey, QWidget* parent) : IrPresetPage(std::move(inputs), std::move(linkKey), parent) {
    setObjectName(QStringLiteral("IrPresetCatalogV"));
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("IR code library")));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto* group = new QButtonGroup(this);
    for (const IrCatalogType& type : IrCatalogType::values()) {
        auto* button = new QPushButton(type.label());
        button->setObjectName(QStringLiteral("irType_") + type.wire());
        button->setCheckable(true);
        button->setChecked(type == type_);
        button->setMinimumHeight(40);
        group->addButton(button);
        segments->addWidget(button, 1);
        typeButtons_.append(button);
        // The type is captured by value, as the loop variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, type] { setType(type); });
    }
    column->addLayout(segments);
    // Needs the complete row of buttons, because the last one gets rounded corners.
    restyleSegments();
    search_ = irPresetSearchField(tr("Search brands"), [this](const QString& text) {
        query_ = text;
        redraw();
    });
    column->addWidget(search_);
    errorBox_ = new QVBoxLayout;
    column->addLayout(errorBox_);
    list_ = new IrPresetList;
    connect(list_, &IrPresetList::chosen, this, [this](int row) {
        const QList<QPair<QString, int>> brands = shownBrands();
        if (row >= 0 && row < brands.size()) detach(openBrand(brands[row].first), "IrPresetCatalogV::openBrand");
    });
    column->addWidget(list_, 1);
    scaffold_->setBody(body);
    setTabOrder(search_, list_);
    redraw();
    detach(load(false), "IrPresetCatalogV::load");
}

Task<> IrPresetCatalogV::load(bool reload) {
    const PageGuard self(this);
    // Numbers the loads so that an overtaken one can tell: if a retry raises the counter from 1 to
    // 2, the first load wakes up with 1, sees 2 and leaves the page alone.
    const int mine = ++loadGeneration_;
    error_.reset();
    redraw();
    std::optional<IrCatalogIndex> read;
    try {
        read = co_await IrCatalogService::I().index(reload);
    } catch (const std::exception&) {
    }
    // The page may have been destroyed during the wait, so the guard is tested before the counter
    // is read through it.
    if (!self || mine != self->loadGeneration_) co_return;
    // A failed reload sets the error but keeps an index read earlier, so its brands stay listed
    // below the error row.
    if (read) self->index_ = std::move(read);
    else self->error_ = tr("Connection error");
    self->redraw();
    emit self->loaded();
}

void IrPresetCatalogV::restyleSegments() {
    const ColorScheme& scheme = AppTheme::current();
    const QString sheet = QStringLiteral("QPushButton { border: 1px solid %1; background: transparent; color: %2; padding: 0 12px; }"
                                         "QPushButton:checked { background: %3; color: %4; font-weight: 600; }")
                              .arg(scheme[ColorRole::outline].name(), scheme[ColorRole::onSurface].name(),
                                   scheme[ColorRole::secondaryContainer].name(), scheme[ColorRole::onSecondaryContainer].name());
    for (qsizetype i = 0; i < typeButtons_.size(); ++i) {
        const bool first = i == 0;
        const bool last = i == typeButtons_.size() - 1;
        // Rounded at the row's two ends, whichever side they are on.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // In a right-to-left layout the first button stands at the right end, so it gets the right
        // corners. A single button would be both first and last and be rounded on both sides.
        const bool roundLeft = rtl ? last : first;
        const bool roundRight = rtl ? first : last;
        typeButtons_[i]->setStyleSheet(sheet + QStringLiteral("QPushButton { border-top-left-radius: %1px; border-bottom-left-radius: %1px;"
                                                              " border-top-right-radius: %2px; border-bottom-right-radius: %2px; }")
                                                   .arg(roundLeft ? 20 : 0)
                                                   .arg(roundRight ? 20 : 0));
    }
}

void IrPresetCatalogV::changeEvent(QEvent* event) {
    // The colours and corners are written into the style sheets as fixed values, so they don't
    // follow a new palette or direction until the sheets are rebuilt.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LayoutDirectionChange) restyleSegments();
    IrPresetPage::changeEvent(event);
}

void IrPresetCatalogV::setType(const IrCatalogType& type) {
    type_ = type;
    // Sets the buttons too, so that a call from code and a click end in the same state. The group
    // is exclusive by default: unchecking its checked button has no effect by itself, and checking
    // the new one releases the old.
    for (QAbstractButton* button : typeButtons_) button->setChecked(button->objectName() == QStringLiteral("irType_") + type.wire());
    redraw();
}

QList<QPair<QString, int>> IrPresetCatalogV::shownBrands() const {
    QList<QPair<QString, int>> shown;
    // Before the index has arrived there are no brands, which `redraw` tells apart from a search
    // without matches.
    if (!index_) return shown;
    const QString wanted = query_.trimmed().toLower();
    for (const auto& brand : index_->brands(type_))
        if (wanted.isEmpty() || brand.first.toLower().contains(wanted)) shown.append(brand);
    return shown;
}

Task<> IrPresetCatalogV::openBrand(QString brand) {
    if (!index_) co_return;
    // The brand's models travel along in the arguments, taken from the index already loaded here.
    IrPresetBrandArgs given{type_, brand, index_->modelsOf(type_, brand)};
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    Json extra = given.toExtra();
    QString name = IrPresetRoutes::kIrPresetBrandV;
    co_await openDeeper(std::move(name), std::move(extra));
}

void IrPresetCatalogV::redraw() {
    // Loading means that neither an index nor an error is there yet, so a failed first load ends
    // the loading state too.
    scaffold_->setLoading(!index_ && !error_);
    clearLayout(errorBox_);
    if (error_) {
        // The retry action holds a guard and not the bare page, as it may be called later than
        // this function. It loads with `reload` set, unlike the first load.
        const PageGuard self(this);
        errorBox_->addWidget(irPresetErrorRow(*error_, [self] {
            if (self) detach(self->load(true), "IrPresetCatalogV::load");
        }));
    }
    QList<IrPresetList::Row> rows;
    for (const auto& [brand, count] : shownBrands()) rows.append({brand, tr("%n models", nullptr, count)});
    QStringList notes;
    // Tied to a loaded index, so that the text does not appear while loading or after a failed
    // first load.
    if (index_ && rows.isEmpty()) notes.append(tr("Nothing found"));
    notes.append(tr("Not listed? Learn the codes from the remote instead."));
    list_->setRows(rows, notes);
}
