#include "views/security_system/rf_sensor_card.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"
#include "wids/shown_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_rf_sensor_card {

const QColor kGreen(0x2E7D32);

QLabel* iconTile(const QString& icon, const QColor& colour, int box, int size) {
    auto* tile = new QLabel;
    tile->setObjectName(QStringLiteral("kindIcon"));
    tile->setFixedSize(box, box);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(AppIcons::icon(icon, colour, size).pixmap(size, size));
    tile->setStyleSheet(QStringLiteral("QLabel#kindIcon { background: %1; border-radius: 10px; }").arg(withOpacity(colour, 0.15).name(QColor::HexArgb)));
    return tile;
}

QWidget* banner(ColorRole fill, ColorRole ink, QWidget* lead, const QString& title, const QString& text, QWidget* action) {
    const ColorScheme& scheme = AppTheme::current();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("securityBanner"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("QWidget#securityBanner { background: %1; border-radius: 14px; }").arg(scheme[fill].name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(lead, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (!title.isEmpty()) texts->addWidget(plainLabel(title, TextStyles::bodyMedium, QFont::Bold, ink));
    texts->addWidget(plainLabel(text, TextStyles::bodySmall, QFont::Normal, ink));
    row->addLayout(texts, 1);
    row->addWidget(action, 0, Qt::AlignVCenter);
    return box;
}

}  // namespace detail_rf_sensor_card

using namespace detail_rf_sensor_card;

QString SecurityKindLook::icon(SSSensorType type) {
    switch (type.value()) {
    case SSSensorType::Wired: return QStringLiteral("cable");
    case SSSensorType::RF: return QStringLiteral("sensors");
    case SSSensorType::RF_Remote: return QStringLiteral("radio_button_checked");
    }
    return QStringLiteral("devices");
}

QColor SecurityKindLook::colour(SSSensorType type, const ColorScheme& scheme) {
    switch (type.accent()) {
    case SSSensorType::Accent::tertiary: return scheme[ColorRole::tertiary];
    case SSSensorType::Accent::primary: return scheme[ColorRole::primary];
    case SSSensorType::Accent::secondary: return scheme[ColorRole::secondary];
    }
    return scheme[ColorRole::outline];
}

RFSensorCard::RFSensorCard(SSSensor entry, std::function<void()> onEdit, std::function<void()> onDelete, bool highlighted,
                           QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), highlighted_(highlighted) {
    const ColorScheme& scheme = AppTheme::current();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    iconBox_ = new QWidget;
    iconBox_->setFixedSize(44, 44);
    auto* iconLayout = new QVBoxLayout(iconBox_);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(iconBox_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* name = new ElidedLabel(entry_.name.isEmpty() ? tr("Unnamed") : entry_.name, TextStyles::titleMedium, QFont::Bold);
    name->setObjectName(QStringLiteral("entryName"));
    first->addWidget(name, 1);
    const QColor kind = SecurityKindLook::colour(entry_.type, scheme);
    auto* chip = plainLabel(entry_.type.toStringFa(), TextStyles::labelSmall, QFont::Bold, std::nullopt, false);
    chip->setObjectName(QStringLiteral("kindChip"));
    chip->setStyleSheet(QStringLiteral("QLabel#kindChip { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; }")
                            .arg(withOpacity(kind, 0.15).name(QColor::HexArgb), kind.name()));
    first->addWidget(chip);
    texts->addLayout(first);
    auto* subtitle = new ElidedLabel(_subtitle(entry_), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    subtitle->setObjectName(QStringLiteral("entrySubtitle"));
    texts->addWidget(subtitle);
    if (const QString code = codeLine(entry_); !code.isEmpty()) {
        auto* line = plainLabel(code, TextStyles::labelSmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        line->setObjectName(QStringLiteral("entryCode"));
        QFont mono = line->font();
        mono.setFamily(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        line->setFont(mono);
        line->setLayoutDirection(Qt::LeftToRight);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);

    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("entryDelete"));
    remove->setAutoRaise(true);
    remove->setIcon(AppIcons::icon(QStringLiteral("delete"), scheme[ColorRole::error], 22));
    remove->setIconSize({22, 22});
    remove->setToolTip(tr("Delete"));
    remove->setAccessibleName(tr("Delete"));
    connect(remove, &QToolButton::clicked, this, [onDelete] { if (onDelete) onDelete(); });
    row->addWidget(remove, 0, Qt::AlignVCenter);

    card_ = new AppCard(inner, AppCard::Handlers{onEdit, {}, {}}, {14, 12, 8, 12});
    card_->setObjectName(QStringLiteral("entryCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    restyle();
}

QString RFSensorCard::_subtitle(const SSSensor& entry) {
    const QString zone = entry.zone ? entry.zone->toLocalized() : tr("Undefined");
    switch (entry.type.value()) {
    case SSSensorType::Wired:
        return tr("Input %1").arg(localOneBased(entry.c.value_or(0))) + QStringLiteral(" • ") + tr("Zone: %1").arg(zone);
    case SSSensorType::RF_Remote:
        return tr("Command: %1").arg(entry.remote_action ? entry.remote_action->toLocalized() : tr("Undefined"));
    default: return tr("Zone: %1").arg(zone);
    }
}

QString RFSensorCard::codeLine(const SSSensor& entry) {
    if (entry.type == SSSensorType::Wired || !entry.c) return {};
    return tr("Code: %1").arg(*entry.c);
}

void RFSensorCard::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    restyle();
}

void RFSensorCard::restyle() {
    const ColorScheme& scheme = AppTheme::current();
    const QColor kind = highlighted_ ? kGreen : SecurityKindLook::colour(entry_.type, scheme);
    while (QLayoutItem* item = iconBox_->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QLabel* tile = iconTile(SecurityKindLook::icon(entry_.type), kind, 44, 24);
    tile->setParent(iconBox_);
    iconBox_->layout()->addWidget(tile);
    if (highlighted_) {
        auto* dot = new QWidget(tile);
        dot->setObjectName(QStringLiteral("liveDot"));
        dot->setGeometry(34, 2, 8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(kGreen.name()));
    }
    card_->setFillColor(highlighted_ ? std::optional<QColor>(scheme.isDark() ? QColor(0x1B3A1F) : QColor(0xE8F5E9)) : std::nullopt);
    card_->setBorder(QPen(highlighted_ ? kGreen : scheme[ColorRole::outlineVariant], highlighted_ ? 2 : 1));
    card_->update();
}

QStringList RFSensorCard::texts() const { return shownTexts(this); }

RFSensorsEmptyState::RFSensorsEmptyState(std::function<void()> onAdd, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("entriesEmpty"));
    const ColorScheme& scheme = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 48, 24, 24);
    column->setSpacing(12);
    auto* circle = new QLabel;
    circle->setObjectName(QStringLiteral("emptyCircle"));
    circle->setFixedSize(112, 112);
    circle->setAlignment(Qt::AlignCenter);
    circle->setPixmap(AppIcons::icon(QStringLiteral("sensors_off"), scheme[ColorRole::primary], 52).pixmap(52, 52));
    circle->setStyleSheet(QStringLiteral("QLabel#emptyCircle { background: %1; border-radius: 56px; }")
                              .arg(withOpacity(scheme[ColorRole::primary], 0.12).name(QColor::HexArgb)));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    auto* title = plainLabel(tr("You haven't added any sensors yet"), TextStyles::titleMedium, QFont::Bold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = plainLabel(tr("Add sensors and remotes to configure your alarm system"), TextStyles::bodyMedium, QFont::Normal,
                            ColorRole::onSurfaceVariant);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* add = new AppButton(tr("Add Sensor"), onAdd, AppButtonVariant::primary, QStringLiteral("add"));
    add->setObjectName(QStringLiteral("emptyAdd"));
    column->addWidget(add, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

RFCodeWaitingBanner::RFCodeWaitingBanner(std::function<void()> onCancel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("waitingBanner"));
    const ColorScheme& scheme = AppTheme::current();
    QLabel* lead = iconTile(QStringLiteral("sensors"), scheme[ColorRole::onPrimaryContainer], 40, 22);
    auto* cancel = new AppButton(tr("Cancel"), onCancel, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("waitingCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner(ColorRole::primaryContainer, ColorRole::onPrimaryContainer, lead, tr("Waiting to receive code from sensor"),
                             tr("Press a button on your sensor or remote to detect it"), cancel));
}

RFConnectionErrorBanner::RFConnectionErrorBanner(std::function<void()> onRetry, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("connectionErrorBanner"));
    const ColorScheme& scheme = AppTheme::current();
    QLabel* lead = iconTile(QStringLiteral("cloud_off"), scheme[ColorRole::onErrorContainer], 40, 22);
    auto* retry = new AppButton(tr("Retry"), onRetry, AppButtonVariant::secondary);
    retry->setObjectName(QStringLiteral("connectionRetry"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner(ColorRole::errorContainer, ColorRole::onErrorContainer, lead, QString(),
                             tr("Module connection error. Make sure you're connected to the same WiFi network as the module."), retry));
    layout->addStretch(1);
}
