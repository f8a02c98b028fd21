/*
 * Shows a newly found module with its add and reject buttons, and a separate hint with a checklist
 * for when none is found. The card reports through one callback: add calls it with true at once,
 * while reject starts confirmReject, which calls it with false only after the user agrees in a
 * dialog. Both widgets make their translated labels empty and leave the words to retranslate. The
 * constructors run it last, since it needs the labels to exist, and changeEvent runs it again.
 */
#include "views/home/components/new_device_card.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/home/components/sensor_card.h"
#include "views/home/module_section_layout.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/value_text.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

namespace detail_new_device_card {

// The label has no parent yet; the layout it is added to provides one. Word wrap lets a long
// translation grow downwards instead of widening the card.
QLabel* centred(const QString& text, int pixelSize, QFont::Weight weight) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

}  // namespace detail_new_device_card

WNewDeviceCard::WNewDeviceCard(QString mid, QString name, std::function<void(bool)> onDecision, QWidget* parent)
    : QWidget(parent), mid_(std::move(mid)), name_(std::move(name)), onDecision_(std::move(onDecision)) {
    using namespace detail_new_device_card;
    setObjectName(QStringLiteral("newDeviceCard"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* iconTile = new TintedBox(ColorRole::primary, 1, 12, SensorCardUtils::symbol(QStringLiteral("wifi_tethering"), ColorRole::onPrimary, 24));
    iconTile->setFixedSize(44, 44);
    header->addWidget(iconTile);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new ElidedLabel(QString(), TextStyles::titleMedium, QFont::DemiBold);
    title->setObjectName(QStringLiteral("newDeviceTitle"));
    // The member is a plain QWidget pointer that retranslate casts back to ElidedLabel without a
    // check, so the type made here and that cast must change together. The same holds for
    // subtitle_ and badge_ and the casts in their getters.
    title_ = title;
    titles->addWidget(title);
    // The members are read here because the parameters have already been moved from. A module
    // without a name shows its id in this place, while the name row below is still given the empty
    // name.
    auto* subtitle = new ElidedLabel(name_.isEmpty() ? mid_ : name_, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    subtitle->setObjectName(QStringLiteral("newDeviceSubtitle"));
    subtitle_ = subtitle;
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* badgeText = new QLabel;
    badgeText->setObjectName(QStringLiteral("newDeviceBadgeText"));
    QFont badgeFont = badgeText->font();
    badgeFont.setPixelSize(11);
    badgeFont.setWeight(QFont::Bold);
    badgeText->setFont(badgeFont);
    QPalette badgePalette = badgeText->palette();
    badgePalette.setColor(QPalette::WindowText, AppTheme::current()[ColorRole::primary]);
    badgeText->setPalette(badgePalette);
    badge_ = badgeText;
    auto* badge = new TintedBox(ColorRole::primary, 0.14, -1, badgeText);
    header->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* detailsBox = new QWidget;
    auto* details = new QVBoxLayout(detailsBox);
    details->setContentsMargins(12, 8, 12, 8);
    details->setSpacing(4);
    nameRow_ = new InfoRow(QStringLiteral("label"), QString(), name_);
    nameRow_->setObjectName(QStringLiteral("newDeviceName"));
    idRow_ = new InfoRow(QStringLiteral("devices"), QString(), mid_);
    idRow_->setObjectName(QStringLiteral("newDeviceId"));
    details->addWidget(nameRow_);
    details->addWidget(idRow_);
    auto* detailsTile = new AppCard(detailsBox, {}, QMargins(0, 0, 0, 0));
    detailsTile->setFillColor(AppTheme::current()[ColorRole::surfaceContainerHigh]);
    column->addWidget(detailsTile);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Calling an empty std::function throws, so the callback is tested first.
    add_ = new AppButton(QString(), [this] {
        if (onDecision_) onDecision_(true);
    }, AppButtonVariant::primary, QStringLiteral("add"));
    add_->setObjectName(QStringLiteral("newDeviceAdd"));
    // The coroutine is still waiting for the dialog long after this click has returned, and the
    // card may be deleted meanwhile. It therefore gets a guard on the card.
    reject_ = new AppButton(QString(), [this] { detach(confirmReject(PageGuard(this)), "WNewDeviceCard::reject"); },
                            AppButtonVariant::secondary, QStringLiteral("close"));
    reject_->setObjectName(QStringLiteral("newDeviceReject"));
    // The expanding policy and the equal stretch below share the row evenly between the two
    // buttons, as far as their minimum widths allow, whatever the length of the translated words.
    add_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    reject_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(add_, 1);
    buttons->addWidget(reject_, 1);
    column->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppCard(inner, {}, QMargins(16, 14, 16, 14)));
    retranslate();
}

void WNewDeviceCard::retranslate() {
    static_cast<ElidedLabel*>(title_)->setText(tr("New device detected"));
    // The word follows the page's direction, not the language: Persian and Arabic pages both show it.
    static_cast<QLabel*>(badge_)->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("جدید") : QStringLiteral("NEW"));
    nameRow_->setLabel(tr("Name"));
    idRow_->setLabel(tr("ID"));
    add_->setText(tr("Add"));
    reject_->setText(tr("Reject"));
}

// A change of direction counts as well as one of language, because the badge word is chosen by
// layoutDirection.
void WNewDeviceCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
}

QString WNewDeviceCard::subtitle() const { return static_cast<ElidedLabel*>(subtitle_)->text(); }
QString WNewDeviceCard::badgeText() const { return static_cast<QLabel*>(badge_)->text(); }

// The dialog's texts are fetched before the wait and need no card. After the wait the card is
// reached only through the guard, since the object the coroutine was started on may no longer
// exist.
Task<> WNewDeviceCard::confirmReject(PageGuard<WNewDeviceCard> self) {
    ConfirmationOptions options;
    options.title = tr("The device will not be added");
    options.confirmLabel = tr("OK");
    options.cancelLabel = tr("Back");
    const std::optional<bool> answer = co_await dConfirmation(tr("You can change this later from the Devices page in the side menu."), options);
    // The answer can be none as well as false, and comparing the optional with true treats both as
    // a refusal: only an explicit yes goes on.
    if (!self || answer != true) co_return;
    // The callback is copied: it may replace this card while it runs.
    const std::function<void(bool)> decide = self->onDecision_;
    // Nothing may touch the card after this call, as it may be gone by then.
    if (decide) decide(false);
}

WDeviceNotFound::WDeviceNotFound(QWidget* parent) : QWidget(parent) {
    using namespace detail_new_device_card;
    setObjectName(QStringLiteral("deviceNotFound"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QWidget* spinner = Utils::circularProgress();
    spinner->setFixedSize(24, 24);
    auto* circle = new TintedBox(ColorRole::primary, 0.12, -1, spinner);
    circle->setFixedSize(48, 48);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    title_ = centred(QString(), TextStyles::titleMedium, QFont::DemiBold);
    column->addWidget(title_);
    lead_ = centred(QString(), TextStyles::bodyMedium, QFont::Normal);
    column->addWidget(lead_);
    // retranslate fills points_[0] and points_[1] by index, so this count and the two lines there
    // have to change together.
    for (int point = 0; point < 2; ++point) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* bullet = new QLabel(QStringLiteral("•"));
        bullet->setObjectName(QStringLiteral("deviceNotFoundBullet"));
        row->addWidget(bullet, 0, Qt::AlignTop);
        auto* text = new QLabel;
        text->setObjectName(QStringLiteral("deviceNotFoundPoint"));
        points_.append(text);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // The first line stands level with its bullet, however high the row.
        text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    // The card is as high as what it holds; a taller place leaves the rest empty below it, instead of
    // spreading the rows (and the bullets away from their texts) over the page.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppCard(inner, {}, QMargins(16, 16, 16, 16)));
    layout->addStretch(1);
    retranslate();
}

void WDeviceNotFound::retranslate() {
    title_->setText(tr("No new devices found yet."));
    lead_->setText(tr("For faster connection, please check the following:"));
    // A point that begins with a Latin word ("VPN ...") still reads right to left in Persian and
    // Arabic: a plain label takes its direction from its first strong letter unless told.
    const QString start = layoutDirection() == Qt::RightToLeft ? QString(QChar(0x200F)) : QString();
    // U+200F is the invisible right-to-left mark. As a strong character at the very start it
    // settles the direction before any Latin letter is met; on a left-to-right page the prefix is
    // empty and the text stays as translated.
    points_[0]->setText(start + tr("Phone and device are connected to the same Wi-Fi network."));
    points_[1]->setText(start + tr("Turn off VPN temporarily."));
}

// The direction is watched too, since the mark in front of each point depends on it and must come
// or go with it.
void WDeviceNotFound::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
}
