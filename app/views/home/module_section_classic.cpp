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
        // The gaps follow the width: 10 px narrow, 14 px wide (a change of class sets them anew, relayOut).
        const int gap = classicGap(width());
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

    auto* row = headerRow_ = new QHBoxLayout;
    row->setContentsMargins(0, 0, 16, 0);
    row->setSpacing(8);
    row->addWidget(tappable, 1);
    // "Open device details" stands in the name's row when wide, on a line of its own when wide with
    // large text, and not at all when narrow: the same button, moved as the width class changes.
    details_ = new AppButton(tr("Open device details"), [this] { _onTap(); }, AppButtonVariant::text,
                             layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"), false, header);
    details_->setObjectName(QStringLiteral("module-open-details"));
    details_->hide();
    chips_ = new DeviceLinkStatus(module_, false);
    row->addWidget(chips_);
    lines->addLayout(row);
    detailsLine_ = new QHBoxLayout;
    detailsLine_->setContentsMargins(0, 0, 16, 0);
    detailsLine_->addStretch(1);
    lines->addLayout(detailsLine_);
    placeDetails(control.wide ? (control.largeText ? 2 : 1) : 0);
    return header;
}

int ModuleSectionV::classicGap(int width) { return DeviceControlLayout(DeviceControlLayout::textScaler(), width).wide ? 14 : 10; }

void ModuleSectionV::placeDetails(int mode) {
    if (!details_ || !headerRow_ || !detailsLine_) return;
    headerRow_->removeWidget(details_);
    detailsLine_->removeWidget(details_);
    if (mode == 1) headerRow_->insertWidget(1, details_);
    else if (mode == 2) detailsLine_->addWidget(details_);
    details_->setVisible(mode != 0);
}

void ModuleSectionV::relayOut() {
    // The same rows for the new width class: the details button moves, the outputs take their gaps.
    headerMode_ = headerMode(width());
    placeDetails(headerMode_);
    if (outputsGrid_) outputsGrid_->setGaps(classicGap(width()), classicGap(width()));
}
