/*
 * Builds the widgets the LoRa screens are put together from: a card whose rows the caller fills
 * through rows(), a chevron that follows the layout direction, and a row for one radio link. The
 * link row makes its status text in one static function, used both at construction and by
 * setReading, so the two can't drift apart. Its state colour and tap handler are fixed at
 * construction, so a change in either needs a new row.
 */
#include "views/lora/lora_parts.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/lora/lora_texts.h"
#include "wids/app_card.h"
#include "wids/clear_layout.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

LoRaSection::LoRaSection(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* heading = plainLabel(title.toUpper(), TextStyles::labelSmall, QFont::Bold, ColorRole::onSurfaceVariant);
    heading->setObjectName(QStringLiteral("lora-section-title"));
    column->addWidget(heading);
    // A layout of its own inside the card's column, so clear() can empty it while the heading
    // stays.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(4);
    column->addLayout(rows_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(new AppCard(inner, {}, QMargins(16, 12, 16, 12)));
}

void LoRaSection::clear() { clearLayout(rows_); }

QLabel* loraChevron() {
    auto* chevron = new QLabel;
    // The direction is read once, here, so a chevron that already exists doesn't turn when the
    // layout direction changes.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    QColor colour = AppTheme::current()[ColorRole::onSurfaceVariant];
    colour.setAlphaF(0.6);
    chevron->setPixmap(AppIcons::pixmap(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"), colour, 15,
                                        chevron->devicePixelRatioF()));
    return chevron;
}

// For an enabled, connected link with signal 50, heardAgoMs 119000 and ageMs 1000, the sum is
// 120000 ms, which gives "Connected · Signal 50% · Heard 2 min ago". Off wins over the connected
// flag, and a reason is shown just for an enabled link that isn't connected.
QString LoRaLinkRow::statusLine(const LoRaLinkM& link, std::optional<int> signal, qint64 ageMs) {
    QStringList parts;
    if (!link.enabled) parts << LoRaTexts::tr("Off");
    else if (link.connected) parts << LoRaTexts::tr("Connected");
    else if (link.reason) parts << LoRaTexts::tr("Not connected") + QStringLiteral(" (") + *link.reason + QStringLiteral(")");
    else parts << LoRaTexts::tr("Not connected");
    if (signal) parts << LoRaTexts::tr("Signal %1").arg(localPercent(*signal));
    // heardAgoMs was true at the moment of the reading; ageMs adds the time since then. The sum
    // saturates, so a huge value from the module can't overflow.
    parts << (link.heardAgoMs ? LoRaTexts::heardAgo(saturatingAdd(*link.heardAgoMs, ageMs)) : LoRaTexts::tr("Not heard since restart"));
    return parts.join(QStringLiteral(" · "));
}

LoRaLinkRow::LoRaLinkRow(const LoRaLinkM& link, std::optional<int> signal, qint64 ageMs, std::function<void()> onTap, bool showTitle,
                         QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("lora-link-%1").arg(link.nodeNumber));
    // A disabled link takes the outline colour even if its connected flag is set. The dot and the
    // status text share this role.
    const ColorRole role = !link.enabled ? ColorRole::outline : link.connected ? ColorRole::primary : ColorRole::error;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    auto* dot = new QLabel;
    dot->setFixedSize(12, 12);
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;").arg(AppTheme::current()[role].name()));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString status = statusLine(link, signal, ageMs);
    if (showTitle) {
        title_ = plainLabel(LoRaTexts::nodeName(link.nodeNumber, link.isBase), TextStyles::bodyMedium, QFont::Medium);
        texts->addWidget(title_);
        status_ = plainLabel(status, TextStyles::bodySmall, QFont::Normal, role);
        status_->setObjectName(QStringLiteral("lora-link-status"));
        texts->addWidget(status_);
    } else {
        // Without a title one label serves as both title_ and status_, so title() then returns the
        // status text, and setReading changes it.
        title_ = plainLabel(status, TextStyles::bodyMedium, QFont::Normal, role);
        title_->setObjectName(QStringLiteral("lora-link-status"));
        status_ = title_;
        texts->addWidget(title_);
    }
    row->addLayout(texts, 1);
    if (onTap_) {
        row->addWidget(loraChevron());
        setCursor(Qt::PointingHandCursor);
        // An empty handler would throw when called, so the keyboard action is set up inside this
        // check.
        enableKeyActivation(this, [this] { onTap_(); }, 8);
    }
}

QString LoRaLinkRow::title() const { return title_ ? title_->text() : QString(); }

// Leaves the dot, the text colour and the title alone. When enabled, connected or isBase changes,
// the caller has to build a new row.
void LoRaLinkRow::setReading(const LoRaLinkM& link, std::optional<int> signal, qint64 ageMs) {
    const QString status = statusLine(link, signal, ageMs);
    if (status_->text() != status) status_->setText(status);
}

void LoRaLinkRow::mouseReleaseEvent(QMouseEvent* event) {
    // The handler must leave this row alive, because the base class still handles the event on it
    // afterwards.
    if (onTap_ && isTapRelease(*this, *event)) onTap_();
    QWidget::mouseReleaseEvent(event);
}
