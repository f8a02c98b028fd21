#include "views/device_details/module_dins_v.h"

#include "platform/json.h"
#include "services/home_module_lookup.h"
#include "theme/app_theme.h"
#include "views/home/components/device_card.h"
#include "views/device_details/module_page_parts.h"
#include "wids/adaptive.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/io_state_unknown.h"
#include "wids/plain_label.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace detail_module_dins_v {

// Holds a tile twice as wide as high, and never higher than the control tiles of a wide module page:
// a wide window makes the tiles wider, not taller.
class HalfHigh : public QWidget {
public:
    explicit HalfHigh(QWidget* tile) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tile);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return std::min(width / 2, ModulePageParts::wideControlTileHeight());
    }
    QSize sizeHint() const override { return {172, 86}; }
};

}  // namespace detail_module_dins_v

ModuleDinsV::ModuleDinsV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), scaffold_(new CScaffold(this)), scroll_(new QScrollArea) {
    setObjectName(QStringLiteral("ModuleDinsV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("Inputs")));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scaffold_->setBody(scroll_);
    follow();
    refresh_ = RefreshNotifier::listen([this](PageToRefresh) { follow(); }, this);
}

void ModuleDinsV::follow() {
    followHomeModule(module_);
    // A push or another module's packet brings new states: the tiles show them in place, keeping the
    // focus and a press; only another set of inputs draws the page again.
    if (rowsKey(module_) == drawnKey_) return updateInPlace();
    redraw();
}

QString ModuleDinsV::rowsKey(const ModuleVM& module) {
    Json key = Json::array();
    for (const ModuleDIn& input : module.dins) key.push_back(Json::array({input.id, input.icon ? Json(input.icon->id) : Json()}));
    return QString::fromUtf8(printJson(key));
}

void ModuleDinsV::updateInPlace() {
    scaffold_->appBar()->setTitle(tr("Inputs"));
    if (empty_) empty_->setText(tr("No inputs available"));
    for (qsizetype i = 0; i < module_.dins.size() && i < tiles_.size(); ++i)
        DeviceCard::refreshInput(static_cast<IoStateUnknown*>(tiles_.at(i)), module_, module_.dins.at(i));
}

// The tiles' texts are set in code: a new language shows them again in place.
void ModuleDinsV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) updateInPlace();
}

QList<QWidget*> ModuleDinsV::tiles() const { return tiles_; }

void ModuleDinsV::redraw() {
    drawnKey_ = rowsKey(module_);
    tiles_.clear();
    empty_ = nullptr;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 16);
    if (module_.dins.isEmpty()) {
        empty_ = plainLabel(tr("No inputs available"), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true);
        empty_->setObjectName(QStringLiteral("noInputs"));
        empty_->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(empty_);
        column->addStretch(1);
        scroll_->setWidget(content);
        return;
    }
    auto* grid = new AdaptiveGrid(2, 1, 8, 8);
    for (const ModuleDIn& input : module_.dins) {
        QWidget* tile = DeviceCard::input(module_, input, true);
        tiles_.append(tile);
        grid->addTile(new detail_module_dins_v::HalfHigh(tile));
    }
    column->addWidget(grid);
    column->addStretch(1);
    scroll_->setWidget(new AdaptivePageBody(content, 840, 1040, 1120));
}
