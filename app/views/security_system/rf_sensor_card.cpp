/*
 * Builds the widgets that show one security entry and the states around it: a card, a panel for an
 * empty list and two banners. Each constructor registers its text setters in the widget's own
 * InPlaceSetters, and changeEvent() runs them again when the language changes, so no widget is
 * rebuilt for that. Taps leave through the callbacks given to the constructors. The card splits
 * its work in two: the constructor makes the frame and texts once, while restyle() makes the parts
 * that depend on the highlight and therefore runs after iconBox_ and card_ exist.
 */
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

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_rf_sensor_card {

// Takes the place of the kind's colour on the icon tile, the live dot and the border while a card
// is highlighted.
const QColor kGreen(0x2E7D32);

// A square tile with the icon in full colour on a 15% tint of the same colour. The tint is written
// as HexArgb because the plain name() drops the alpha channel. The result has no parent, so the
// caller must place it in a layout or set one.
QLabel* iconTile(const QString& icon, const QColor& colour, int box, int size) {
    auto* tile = new QLabel;
    tile->setObjectName(QStringLiteral("kindIcon"));
    tile->setFixedSize(box, box);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(AppIcons::icon(icon, colour, size).pixmap(size, size));
    tile->setStyleSheet(QStringLiteral("QLabel#kindIcon { background: %1; border-radius: 10px; }").arg(withOpacity(colour, 0.15).name(QColor::HexArgb)));
    return tile;
}

// `title` none: the banner has no title line.
QWidget* banner(InPlaceSetters& texts, ColorRole fill, ColorRole ink, QWidget* lead, std::function<QString()> title, std::function<QString()> text,
                QWidget* action) {
    const ColorScheme& scheme = AppTheme::current();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("securityBanner"));
    // Asks Qt to draw the style sheet's background on this bare container. The object name in the
    // selector keeps the fill off the labels and the button inside.
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("QWidget#securityBanner { background: %1; border-radius: 14px; }").arg(scheme[fill].name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    // The row is already installed on `box`, so adding `lead` here and `action` below makes the
    // box their parent and owner.
    row->addWidget(lead, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    // An empty std::function tests false, and the connection-error banner passes {} for this
    // reason.
    if (title) {
        QLabel* line = plainLabel(QString(), TextStyles::bodyMedium, QFont::Bold, ink);
        // The label starts empty and gets its wording only through this setter. `texts` is a
        // member of the widget that holds the banner, so the setter can run again for as long as
        // that widget lives.
        texts.text(line, std::move(title));
        lines->addWidget(line);
    }
    QLabel* line = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ink);
    texts.text(line, std::move(text));
    lines->addWidget(line);
    row->addLayout(lines, 1);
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
    // Reached only by a value outside the cases above, which still gets a general icon.
    return QStringLiteral("devices");
}

// The colour follows the type's accent, not its value, and is looked up in the scheme passed in.
// An accent outside the three cases falls back to the outline colour.
QColor SecurityKindLook::colour(SSSensorType type, const ColorScheme& scheme) {
    switch (type.accent()) {
    case SSSensorType::Accent::tertiary: return scheme[ColorRole::tertiary];
    case SSSensorType::Accent::primary: return scheme[ColorRole::primary];
    case SSSensorType::Accent::secondary: return scheme[ColorRole::secondary];
    }
    return scheme[ColorRole::outline];
}

// `entry` is moved into entry_, so everything below reads entry_; the parameter is no longer
// usable in the body. The text setters capture copies of what they need from it.
RFSensorCard::RFSensorCard(SSSensor entry, std::function<void()> onEdit, std::function<void()> onDelete, bool highlighted,
                           QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), highlighted_(highlighted) {
    const ColorScheme& scheme = AppTheme::current();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Stays empty until restyle() puts the tile in. Its fixed 44 by 44 size matches that tile, so
    // swapping tiles does not shift the texts beside it.
    iconBox_ = new QWidget;
    iconBox_->setFixedSize(44, 44);
    auto* iconLayout = new QVBoxLayout(iconBox_);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(iconBox_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* name = new ElidedLabel(QString(), TextStyles::titleMedium, QFont::Bold);
    name->setObjectName(QStringLiteral("entryName"));
    // tr() is called inside the setter, so "Unnamed" is looked up again in the new language, while
    // a name the entry has is shown as it is.
    texts_.text(name, [entry = entry_] { return entry.name.isEmpty() ? tr("Unnamed") : entry.name; });
    first->addWidget(name, 1);
    const QColor kind = SecurityKindLook::colour(entry_.type, scheme);
    auto* chip = plainLabel(QString(), TextStyles::labelSmall, QFont::Bold, std::nullopt, false);
    chip->setObjectName(QStringLiteral("kindChip"));
    texts_.text(chip, [type = entry_.type] { return type.toStringFa(); });
    // The chip keeps the kind's colour even on a highlighted card, since restyle() does not touch
    // it.
    chip->setStyleSheet(QStringLiteral("QLabel#kindChip { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; }")
                            .arg(withOpacity(kind, 0.15).name(QColor::HexArgb), kind.name()));
    first->addWidget(chip);
    texts->addLayout(first);
    auto* subtitle = new ElidedLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    subtitle->setObjectName(QStringLiteral("entrySubtitle"));
    texts_.text(subtitle, [entry = entry_] { return _subtitle(entry); });
    texts->addWidget(subtitle);
    // Whether there is a code line is settled once, here, because entry_ does not change after
    // construction. Only its wording is set again later.
    if (const QString code = codeLine(entry_); !code.isEmpty()) {
        auto* line = plainLabel(code, TextStyles::labelSmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        line->setObjectName(QStringLiteral("entryCode"));
        texts_.text(line, [entry = entry_] { return codeLine(entry); });
        QFont mono = line->font();
        mono.setFamily(QStringLiteral("monospace"));
        // The hint lets Qt choose another fixed-pitch font where no family is called "monospace".
        mono.setStyleHint(QFont::Monospace);
        line->setFont(mono);
        // Fixes the direction of this label, so it does not follow a right-to-left app layout.
        line->setLayoutDirection(Qt::LeftToRight);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);

    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("entryDelete"));
    remove->setAutoRaise(true);
    remove->setIcon(AppIcons::icon(QStringLiteral("delete"), scheme[ColorRole::error], 22));
    remove->setIconSize({22, 22});
    // The button shows only an icon, so the tooltip and the accessible name carry its meaning, and
    // both must follow the language.
    texts_.with(remove, [](QToolButton* button) {
        button->setToolTip(tr("Delete"));
        button->setAccessibleName(tr("Delete"));
    });
    // Calling an empty std::function throws, so a card made without a delete action ignores the
    // click.
    connect(remove, &QToolButton::clicked, this, [onDelete] { if (onDelete) onDelete(); });
    row->addWidget(remove, 0, Qt::AlignVCenter);

    card_ = new AppCard(inner, AppCard::Handlers{onEdit, {}, {}}, {14, 12, 8, 12});
    card_->setObjectName(QStringLiteral("entryCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    // Must come last: it dereferences both iconBox_ with its layout and card_.
    restyle();
}

// A missing zone or command reads "Undefined". Wired entries show input and zone, remotes show
// only the command, and RF sensors take the default branch with the zone alone. A wired entry
// without `c` is shown as if `c` were 0.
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
    // For wired entries `c` is the input number, which _subtitle() already shows. The test is for
    // presence, so a code of 0 still gives a line.
    if (entry.type == SSSensorType::Wired || !entry.c) return {};
    return tr("Code: %1").arg(*entry.c);
}

void RFSensorCard::setHighlighted(bool highlighted) {
    // An unchanged state returns early, because restyle() deletes and rebuilds the icon tile.
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    restyle();
}

void RFSensorCard::restyle() {
    const ColorScheme& scheme = AppTheme::current();
    const QColor kind = highlighted_ ? kGreen : SecurityKindLook::colour(entry_.type, scheme);
    // takeAt() only detaches the item from the layout, so the widget and the item are each deleted
    // here. Deleting the old tile also deletes its live dot, which is its child. On the first call
    // the box is empty and the loop does nothing.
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
        // In the 44 pixel tile the dot spans x 34 to 42, leaving 2 pixels to the right edge and 2
        // above. The radius of 4 is half its size, which makes it round.
        dot->setGeometry(34, 2, 8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(kGreen.name()));
    }
    // The highlight fill has a dark and a light shade to suit the scheme; without the highlight no
    // colour is passed. The border goes from 1 to 2 pixels along with it.
    card_->setFillColor(highlighted_ ? std::optional<QColor>(scheme.isDark() ? QColor(0x1B3A1F) : QColor(0xE8F5E9)) : std::nullopt);
    card_->setBorder(QPen(highlighted_ ? kGreen : scheme[ColorRole::outlineVariant], highlighted_ ? 2 : 1));
    card_->update();
}

QStringList RFSensorCard::texts() const { return shownTexts(this); }

void RFSensorCard::changeEvent(QEvent* event) {
    // Only texts depend on the language, so the setters are enough and restyle() is not needed.
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}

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
    // The radius of 56 is half of 112, which turns the square label into a circle.
    circle->setStyleSheet(QStringLiteral("QLabel#emptyCircle { background: %1; border-radius: 56px; }")
                              .arg(withOpacity(scheme[ColorRole::primary], 0.12).name(QColor::HexArgb)));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    auto* title = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold);
    title->setAlignment(Qt::AlignCenter);
    texts_.text(title, [] { return tr("You haven't added any sensors yet"); });
    column->addWidget(title);
    auto* text = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    text->setAlignment(Qt::AlignCenter);
    texts_.text(text, [] { return tr("Add sensors and remotes to configure your alarm system"); });
    column->addWidget(text);
    auto* add = new AppButton(tr("Add Sensor"), onAdd, AppButtonVariant::primary, QStringLiteral("add"));
    add->setObjectName(QStringLiteral("emptyAdd"));
    // The label given to the constructor is fixed text; this setter is what renews it on a
    // language change.
    texts_.text(add, [] { return tr("Add Sensor"); });
    column->addWidget(add, 0, Qt::AlignHCenter);
    // Takes the spare height, so the content stays at the top of the panel.
    column->addStretch(1);
}

RFCodeWaitingBanner::RFCodeWaitingBanner(std::function<void()> onCancel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("waitingBanner"));
    const ColorScheme& scheme = AppTheme::current();
    // Uses the ink colour that belongs to the container fill, so the icon, its tint and the
    // banner's texts match.
    QLabel* lead = iconTile(QStringLiteral("sensors"), scheme[ColorRole::onPrimaryContainer], 40, 22);
    auto* cancel = new AppButton(tr("Cancel"), onCancel, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("waitingCancel"));
    texts_.text(cancel, [] { return tr("Cancel"); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner(texts_, ColorRole::primaryContainer, ColorRole::onPrimaryContainer, lead, [] { return tr("Waiting to receive code from sensor"); },
                             [] { return tr("Press a button on your sensor or remote to detect it"); }, cancel));
}

RFConnectionErrorBanner::RFConnectionErrorBanner(std::function<void()> onRetry, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("connectionErrorBanner"));
    const ColorScheme& scheme = AppTheme::current();
    QLabel* lead = iconTile(QStringLiteral("cloud_off"), scheme[ColorRole::onErrorContainer], 40, 22);
    auto* retry = new AppButton(tr("Retry"), onRetry, AppButtonVariant::secondary);
    retry->setObjectName(QStringLiteral("connectionRetry"));
    texts_.text(retry, [] { return tr("Retry"); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no title, the message is the banner's only line and Retry stands beside it.
    layout->addWidget(banner(texts_, ColorRole::errorContainer, ColorRole::onErrorContainer, lead, {},
                             [] { return tr("Module connection error. Make sure you're connected to the same WiFi network as the module."); }, retry));
    layout->addStretch(1);
}

void RFSensorsEmptyState::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}

void RFCodeWaitingBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}

void RFConnectionErrorBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}
