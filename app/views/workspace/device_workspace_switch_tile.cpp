/*
 * Builds a settings row whose switch shows the inverse of DeviceWorkspaceSwitch's enabled value,
 * so the two sides convert with one negation in each direction. A toggle by the user is written to
 * that shared object, and its enabledChanged signal brings changes made elsewhere back to the
 * switch.
 */
#include "views/workspace/device_workspace_switch_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/workspace/workspace_prefs.h"
#include "wids/w_toggle.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

DeviceWorkspaceSwitchTile::DeviceWorkspaceSwitchTile(QWidget* parent) : QWidget(parent), toggle_(new WSwitch), title_(new QLabel), subtitle_(new QLabel) {
    setObjectName(QStringLiteral("device-workspace-switch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("home"), AppTheme::current()[ColorRole::primary], 22, icon->devicePixelRatioF()));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    texts->addWidget(title_);
    subtitle_->setWordWrap(true);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    retranslate();
    toggle_->setChecked(!DeviceWorkspaceSwitch::I().enabled());
    row->addWidget(toggle_);
    connect(&DeviceWorkspaceSwitch::I(), &DeviceWorkspaceSwitch::enabledChanged, toggle_, [this](bool enabled) {
        // Mirroring the stored value must not look like a user's toggle: with signals on,
        // setChecked() would emit toggled and run set() again.
        const QSignalBlocker quiet(toggle_);
        toggle_->setChecked(!enabled);
    });
    connect(toggle_, &WSwitch::toggled, this, [](bool classic) { detach(DeviceWorkspaceSwitch::I().set(!classic), "DeviceWorkspaceSwitchTile"); });
}

void DeviceWorkspaceSwitchTile::retranslate() {
    title_->setText(tr("Classic home"));
    subtitle_->setText(tr("Show the list of all devices instead of opening on a device."));
    // Read back from the title, so the title has to be translated first; otherwise the switch
    // would keep the name of the old language.
    toggle_->setAccessibleName(title_->text());
}

void DeviceWorkspaceSwitchTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}
