#include "views/stand_ins/section_stand_ins.h"

#include "utils/log_a.h"
#include "platform/navigator.h"
#include "services/handlers.h"
#include "theme/app_theme.h"
#include "views/home/components/device_card.h"
#include "views/home/components/sensor_card.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/io_state_unknown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

WSS_ON_OFF::WSS_ON_OFF(ModuleVM module, QWidget* parent) : QWidget(parent), module_(std::move(module)) {
    setObjectName(QStringLiteral("securityControl"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const auto add = [this, row](const QString& label, SSState state) {
        auto* button = new AppButton(label, [this, state] {
            detach(Handlers::on_security_system_state_tap(module_, state), "WSS_ON_OFF");
        }, AppButtonVariant::secondary);
        button->setObjectName(QStringLiteral("securityChoice"));
        row->addWidget(button, 1);
        choices_.append(button);
    };
    add(tr("Off"), SSState::off);
    if (module_.firmwareAtLeast(QStringLiteral("4.32"))) add(tr("Stay"), SSState::stay);
    add(tr("Away"), SSState::away);
}
