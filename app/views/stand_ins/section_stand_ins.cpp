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

NotificationCard::NotificationCard(std::function<void()> onTap, const QString& text, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), text_(text) {
    setObjectName(QStringLiteral("notificationCard"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(SensorCardUtils::symbol(QStringLiteral("warning"), ColorRole::onErrorContainer, 22));
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    row->addWidget(label, 1);
    auto* card = new AppCard(content, AppCard::Handlers{[this] { tap(); }, {}, {}}, QMargins(14, 12, 14, 12));
    const auto paint = [card, label] {
        card->setFillColor(AppTheme::current()[ColorRole::errorContainer]);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, AppTheme::current()[ColorRole::onErrorContainer]);
        label->setPalette(palette);
    };
    paint();
    connect(&AppTheme::notifier(), &AppTheme::changed, card, paint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

void NotificationCard::tap() {
    if (onTap_) onTap_();
}

Task<> ModuleUpdateV::open(ModuleVM module) {
    Q_UNUSED(module);
    Navigator::pushNamed(QStringLiteral("ModuleUpdateV"));
    co_return;
}

Task<> HomeLocationAssignment::show(QWidget* context, ModuleVM module) {
    Q_UNUSED(context);
    LogA::i(QStringLiteral("HomeLocationAssignment for ") + module.mid);
    Navigator::pushNamed(QStringLiteral("HomeLocationAssignment"));
    co_return;
}
