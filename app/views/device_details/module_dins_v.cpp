#include "views/device_details/module_dins_v.h"

#include "services/home_module_lookup.h"
#include "theme/app_theme.h"
#include "views/home/components/device_card.h"
#include "views/device_details/module_page_parts.h"
#include "wids/adaptive.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/io_state_unknown.h"
#include "wids/plain_label.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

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
    redraw();
}

QList<QWidget*> ModuleDinsV::tiles() const { return tiles_; }

void ModuleDinsV::redraw() {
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
