// The classic form of the home's module section: a column of header, security control, sensors,
// outputs and update banner, without a card around it.

#include "views/home/components/device_card.h"
#include "views/home/components/device_link_status.h"
#include "views/home/module_section_layout.h"
#include "views/home/module_section_v.h"
#include "views/security_system/wss_on_off.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/io_state_unknown.h"

#include <QBoxLayout>
#include <QFont>

QWidget* ModuleSectionV::_buildClassic() {
    // Built in its place: a finished column given a parent would have every widget in it styled again.
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("sectionClassic"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(classicHeader(width()));

    if ((security_ = securityControl())) {
        layout->addWidget(security_);
        layout->addSpacing(8);
    }
    if (hasSensors()) {
        sensorsGrid_ = sensorsFlow([](int width) {
            const DeviceControlLayout control(DeviceControlLayout::textScaler(), width);
            return control.wide && width >= 2 * 360 * control.textScale + 12;
        });
        layout->addWidget(sensorsGrid_);
        layout->addSpacing(8);
    }
    const QList<ModuleDOut> outputs = module_.douts_ungrouped();
    if (!outputs.isEmpty()) {
        // The gaps follow the width: 10 px narrow, 14 px wide (a change of class rebuilds the section).
        const int gap = DeviceControlLayout(DeviceControlLayout::textScaler(), width()).wide ? 14 : 10;
        auto* grid = new SectionGrid([](int width) { return DeviceControlLayout(DeviceControlLayout::textScaler(), width).columns(); },
                               [](int width) {
                                   const DeviceControlLayout control(DeviceControlLayout::textScaler(), width);
                                   return control.wide ? static_cast<int>((control.textScale - 1) * 48 + 96) : 76;
                               },
                               gap, gap, column);
        grid->setObjectName(QStringLiteral("sectionOutputs"));
        outputsGrid_ = grid;
        for (const ModuleDOut& output : outputs) {
            IoStateUnknown* tile = DeviceCard::output(module_, output, output.id, true);
            tile->setObjectName(QStringLiteral("out-") + module_.mid + QStringLiteral("-") + QString::number(output.id));
            grid->addTile(tile);
        }
        layout->addWidget(grid);
        layout->addSpacing(8);
    }
    if (QWidget* banner = updateBanner()) layout->addWidget(banner);
    return column;
}

QWidget* ModuleSectionV::classicHeader(int width) {
    const DeviceControlLayout control(DeviceControlLayout::textScaler(), width);
    auto* header = new QWidget;
    auto* lines = new QVBoxLayout(header);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);

    auto* nameRow = new QWidget;
    auto* nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(6);
    auto* name = new ElidedLabel(_displayName(module_), 16, QFont::DemiBold);
    name->setObjectName(QStringLiteral("sectionName"));
    nameLayout->addWidget(name);
    addTitleBadges(nameLayout, 20);
    nameLayout->addStretch(1);
    AppCard* tappable = tappableHeader(nameRow, QMargins(8, 6, 8, 6));
    tappable->setFillColor(QColor(Qt::transparent));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 16, 0);
    row->setSpacing(8);
    row->addWidget(tappable, 1);
    const auto detailsButton = [this] {
        auto* button = new AppButton(tr("Open device details"), [this] { _onTap(); }, AppButtonVariant::text,
                                     layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"));
        button->setObjectName(QStringLiteral("module-open-details"));
        return button;
    };
    if (control.wide && !control.largeText) row->addWidget(detailsButton());
    chips_ = new DeviceLinkStatus(module_, false);
    row->addWidget(chips_);
    lines->addLayout(row);
    if (control.wide && control.largeText) {
        auto* own = new QHBoxLayout;
        own->setContentsMargins(0, 0, 16, 0);
        own->addStretch(1);
        own->addWidget(detailsButton());
        lines->addLayout(own);
    }
    return header;
}
