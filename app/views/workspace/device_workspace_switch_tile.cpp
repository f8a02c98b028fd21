#include "views/workspace/device_workspace_switch_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/workspace/workspace_prefs.h"
#include "wids/w_toggle.h"

#include <QBoxLayout>
#include <QLabel>

DeviceWorkspaceSwitchTile::DeviceWorkspaceSwitchTile(QWidget* parent) : QWidget(parent), toggle_(new WSwitch) {
    setObjectName(QStringLiteral("device-workspace-switch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("home"), AppTheme::current()[ColorRole::primary], 22, icon->devicePixelRatioF()));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(tr("Classic home"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    auto* subtitle = new QLabel(tr("Show the list of all devices instead of opening on a device."));
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    toggle_->setAccessibleName(tr("Classic home"));
    toggle_->setChecked(!DeviceWorkspaceSwitch::I().enabled());
    row->addWidget(toggle_);
    connect(&DeviceWorkspaceSwitch::I(), &DeviceWorkspaceSwitch::enabledChanged, toggle_, [this](bool enabled) {
        const QSignalBlocker quiet(toggle_);
        toggle_->setChecked(!enabled);
    });
    connect(toggle_, &WSwitch::toggled, this, [](bool classic) { detach(DeviceWorkspaceSwitch::I().set(!classic), "DeviceWorkspaceSwitchTile"); });
}
