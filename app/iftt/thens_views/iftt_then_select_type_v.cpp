/*
 * Turns a module's capabilities into a page of grouped action cards. options() builds an ordered
 * list, and the constructor walks it once, opening a header and a card wherever the group changes
 * and adding one row per option. A tap runs choose(), which hands the option's blank action back
 * under linkKey_ and closes the page. The module is read only while the page is built, so a later
 * change to it does not reach the rows.
 */
#include "iftt/thens_views/iftt_then_select_type_v.h"

#include "iftt/ift_page_link.h"
#include "iftt/ift_page_frame.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_card.h"
#include "wids/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Options of one group must stay next to each other, as the constructor compares each group only
// with the one before it; a stray entry would open a second header and card. A module with none of
// the optional capabilities still gets three options (run schedule, run scenario, send
// notification), shown under two headers with one divider.
QList<IFTT_thenSelectTypeV::Option> IFTT_thenSelectTypeV::options(const ModuleVM& m) {
    const QString devices = tr("Devices"), automations = tr("Automations"), notifications = tr("Notifications");
    QList<Option> list;
    // douts is optional, so it is tested before it is read; an empty list hides the option as
    // well, since there would be no output to pick.
    if (m.douts && !m.douts->isEmpty())
        list.append({devices, QStringLiteral("toggle_on"), tr("Change output status"), tr("Turn an output on/off, optionally for a duration."), true,
                     ThenBase(ThenSwitch{})});
    if (m.hasSecuritySystemCapability() && m.supportsIfttSecurityState())
        list.append({devices, QStringLiteral("shield"), tr("Command to security system"), tr("Arm, disarm, or change security mode."), true,
                     ThenBase(ThenSecurityState{})});
    if (m.supportsIfttDelay())
        list.append({automations, QStringLiteral("hourglass_empty"), tr("Delay"), tr("Wait before running"), true, ThenBase(ThenDelay{0})});
    list.append({automations, QStringLiteral("schedule"), tr("Run schedule"), tr("Trigger a schedule from this device."), true, ThenBase(ThenSched{})});
    list.append({automations, QStringLiteral("auto_awesome_motion"), tr("Run scenario"), tr("Run a scenario configured on this device."), true,
                 ThenBase(ThenScene{})});
    if (m.hasIrTransmitCapability())
        list.append({automations, QStringLiteral("settings_remote"), tr("Send IR code"), tr("Replay a stored IR remote code."), true,
                     ThenBase(ThenIRSend(std::nullopt, std::nullopt, 1))});
    if (m.supportsRfCodeSend())
        list.append({automations, QStringLiteral("sensors"), tr("Send RF code"), tr("Send a saved RF remote code."), true, ThenBase(ThenRFSend{})});
    list.append({notifications, QStringLiteral("notifications"), tr("Send notification"), tr("Push a notification to your phone."), true,
                 ThenBase(ThenNotify{})});
    // Two separate tests: without support the option is left out, while with support but no usable
    // transport it stays in the list, disabled, and its subtitle gives the reason.
    if (m.supportsIfttCloudSms()) {
        const bool usable = m.canUseIfttCloudSms();
        list.append({notifications, QStringLiteral("cloud"), tr("Cloud SMS"),
                     usable ? tr("SMS via cloud server (uses credit)") : tr("Requires WebSocket as the configured remote transport."), usable,
                     ThenBase(ThenCloudSms{})});
    }
    // SMS and call stand or fall together and need both the SIM hardware and the module's support;
    // the cloud option above is not tested for a SIM.
    if (m.hasSimHardware() && m.supportsIfttSmsCall()) {
        list.append({notifications, QStringLiteral("sms"), tr("Send SMS"), tr("Send a text message via the device SIM."), true, ThenBase(ThenSms{})});
        list.append({notifications, QStringLiteral("call"), tr("Make a call"), tr("Place a phone call via the device SIM."), true,
                     ThenBase(ThenCall{std::nullopt, 0})});
    }
    return list;
}

IFTT_thenSelectTypeV::IFTT_thenSelectTypeV(ModuleVM module, QString linkKey, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), linkKey_(std::move(linkKey)) {
    IftPageFrame frame = IftPageFrame::build(this, tr("What to do"), {});
    const ColorScheme& scheme = AppTheme::current();
    const QList<Option> all = options(module_);
    QString group;
    QVBoxLayout* rows = nullptr;
    for (const Option& option : all) {
        // group starts empty, so the first option takes this branch and rows is set before the
        // divider branch uses it.
        if (option.group != group) {
            group = option.group;
            QLabel* header = plainLabel(group.toUpper(), TextStyles::labelSmall, QFont::Bold, ColorRole::primary);
            header->setObjectName(QStringLiteral("thenGroup"));
            frame.column->addWidget(header);
            auto* box = new QWidget;
            rows = new QVBoxLayout(box);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            auto* card = new AppCard(box, {}, {4, 4, 4, 4});
            frame.column->addWidget(card);
        } else {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: %1;").arg(scheme[ColorRole::outlineVariant].name()));
            rows->addWidget(divider);
        }
        auto* inner = new QWidget;
        auto* line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        const ColorRole tone = option.enabled ? ColorRole::primary : ColorRole::outline;
        auto* icon = new QLabel;
        icon->setPixmap(AppIcons::pixmap(option.icon, scheme[tone], 22, devicePixelRatioF()));
        icon->setFixedSize(40, 40);
        icon->setAlignment(Qt::AlignCenter);
        // HexArgb keeps the 12% opacity, which the default colour name would drop; a radius of 20
        // on the 40 by 40 label makes the background a circle.
        icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(withOpacity(scheme[tone], 0.12).name(QColor::HexArgb)));
        line->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* title = plainLabel(option.title, TextStyles::bodyMedium, QFont::Bold, option.enabled ? std::nullopt : std::optional(ColorRole::outline));
        title->setObjectName(QStringLiteral("thenOptionTitle"));
        texts->addWidget(title);
        QLabel* subtitle = plainLabel(option.subtitle, TextStyles::bodySmall, QFont::Normal, option.enabled ? ColorRole::onSurfaceVariant : ColorRole::outline);
        subtitle->setObjectName(QStringLiteral("thenOptionSubtitle"));
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto* end = new QLabel;
        const QString endIcon = !option.enabled ? QStringLiteral("info")
                                : layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                                       : QStringLiteral("chevron_right");
        end->setPixmap(AppIcons::pixmap(endIcon, scheme[ColorRole::onSurfaceVariant], 20, devicePixelRatioF()));
        line->addWidget(end);
        AppCard::Handlers handlers;
        // The option is captured by value because the list it comes from ends with the
        // constructor; a disabled row gets no handler at all.
        if (option.enabled) handlers.onTap = [this, option] { choose(option); };
        auto* row = new AppCard(inner, handlers, {12, 10, 12, 10});
        row->setObjectName(QStringLiteral("thenOption"));
        row->setFillColor(QColor(Qt::transparent));
        row->setEnabled(option.enabled);
        rows->addWidget(row);
    }
    frame.column->addStretch(1);
}

// Tests enabled itself because it can be called without a tap. Closing comes last: option may be
// the copy held by a row of this page, so nothing should read it afterwards.
void IFTT_thenSelectTypeV::choose(const Option& option) {
    if (!option.enabled) return;
    IftPageLink::handBack(linkKey_, option.action);
    Navigator::closePage(this);
}
