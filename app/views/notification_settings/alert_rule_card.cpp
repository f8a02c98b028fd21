/*
 * Draws one event type as a tap card: icon, title, a chip for each enabled channel and one for an
 * unavailable source the event can use. The constructor builds the lasting frame, an AppCard
 * around holder_, and calls refresh; refresh builds the whole content anew and swaps it into
 * holder_, so the frame and its tap handler outlive a refresh. chips_ keeps the drawn texts in
 * order. ChipFlow lays the chips out, using one arrange pass both to measure and to place them.
 */
#include "views/notification_settings/alert_rule_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "wids/app_card.h"
#include "wids/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace detail_alert_rule_card {

// Chips in runs that wrap to the next line when the card is narrow.
class ChipFlow : public QWidget {
public:
    explicit ChipFlow(QWidget* parent) : QWidget(parent) {}
    // Chips go in before the flow is first shown: setParent hides a widget, and one added to a
    // visible flow would stay hidden.
    void add(QWidget* chip) {
        chip->setParent(this);
        chips_.append(chip);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    // The preferred width is one unwrapped line, with a gap counted after the last chip too: chips
    // 50 and 70 wide and 20 high give 132 by 20.
    QSize sizeHint() const override {
        int width = 0, height = 0;
        for (QWidget* chip : chips_) {
            width += chip->sizeHint().width() + kGap;
            height = std::max(height, chip->sizeHint().height());
        }
        return {width, height};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent*) override { arrange(width(), true); }

private:
    static constexpr int kGap = 6;
    // Fills lines from the start edge and returns the total height, 0 without chips. At width 100,
    // chips 50, 40 and 30 wide and 20 high go to x 0 and 56; the third would begin at 102, so it
    // wraps to x 0, y 26, and the result is 46.
    int arrange(int width, bool place) const {
        int x = 0, y = 0, line = 0;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (QWidget* chip : chips_) {
            const QSize size = chip->sizeHint();
            // The x > 0 test keeps a chip wider than the line from leaving an empty line above it.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + kGap;
                line = 0;
            }
            // Right to left mirrors x: at width 100 a chip 40 wide at x 56 lands at 4. Measuring
            // moves nothing.
            if (place) chip->setGeometry(rtl ? width - x - size.width() : x, y, size.width(), size.height());
            x += size.width() + kGap;
            line = std::max(line, size.height());
        }
        return y + line;
    }
    QList<QWidget*> chips_;
};

}  // namespace detail_alert_rule_card

// Qt mirrors left and right for a right-to-left label unless AlignAbsolute is set; without the
// flag the right alignment chosen here would end up on the left.
void alignToReadingStart(QLabel* label, Qt::LayoutDirection direction) {
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

QWidget* notificationChip(const QString& icon, const QString& text, QWidget* parent) {
    const ColorScheme& scheme = AppTheme::current();
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("notification-chip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#notification-chip{background:%1;border-radius:12px;}")
                            .arg(scheme[ColorRole::secondaryContainer].name()));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(4);
    auto* symbol = new QLabel(chip);
    // "progress" is not looked up as a symbol: it is the mark stateIcon gives for loading, drawn
    // as a spinner of the icon's size.
    if (icon == QStringLiteral("progress")) {
        symbol->deleteLater();
        QWidget* spinner = Utils::circularProgress(chip);
        spinner->setFixedSize(14, 14);
        row->addWidget(spinner);
    } else {
        symbol->setPixmap(AppIcons::pixmap(icon, scheme[ColorRole::onSecondaryContainer], 14, chip->devicePixelRatioF()));
        row->addWidget(symbol);
    }
    row->addWidget(plainLabel(text, 12, QFont::Medium, ColorRole::onSecondaryContainer, false, chip));
    return chip;
}

QString AlertRuleCard::_stateText(NotificationSourceState state) {
    switch (state) {
    case NotificationSourceState::loading: return tr("Loading…");
    case NotificationSourceState::unreachable: return tr("Unavailable");
    case NotificationSourceState::unsupported: return tr("Manage locally");
    case NotificationSourceState::forbidden: return tr("Owner only");
    case NotificationSourceState::error: return tr("Error");
    case NotificationSourceState::loaded:
    case NotificationSourceState::loadedEmpty: break;
    }
    return {};
}

QString AlertRuleCard::stateIcon(NotificationSourceState state) {
    if (state == NotificationSourceState::loading) return QStringLiteral("progress");
    if (state == NotificationSourceState::forbidden) return QStringLiteral("lock");
    return QStringLiteral("info");
}

AlertRuleCard::AlertRuleCard(NotificationEventType eventType, QList<NotificationChannel> channels,
                             NotificationSourceState cloudState, NotificationSourceState directState,
                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), eventTypeId_(eventType.id), holder_(new QWidget) {
    setObjectName(QStringLiteral("alert-rule-card-") + eventType.id);
    auto* inside = new QVBoxLayout(holder_);
    inside->setContentsMargins(0, 0, 0, 0);
    card_ = new AppCard(holder_, AppCard::Handlers{std::move(onTap), {}, {}}, QMargins(14, 12, 14, 12));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    refresh(std::move(eventType), std::move(channels), cloudState, directState);
}

void AlertRuleCard::refresh(NotificationEventType eventType, QList<NotificationChannel> channels, NotificationSourceState cloudState,
                            NotificationSourceState directState) {
    const ColorScheme& scheme = AppTheme::current();
    chips_.clear();
    QList<QPair<QString, QString>> chips;  // icon, text
    bool usesCloud = false, usesSim = false;
    for (const NotificationChannel& channel : channels) {
        if (eventType.isChannelEnabled(channel.id)) chips.append({channel.icon, channel.title});
        // A channel not allowed for this event does not count as use, while an allowed one counts
        // even when switched off. A card can thus show a source's state although none of its
        // channels has a chip.
        if (!eventType.allowedChannels.contains(channel.id)) continue;
        if (_isDirect(channel)) usesSim = true;
        else usesCloud = true;
    }
    if (usesCloud && NotificationSourceStateX::isUnavailable(cloudState))
        chips.append({stateIcon(cloudState), tr("Cloud") + QStringLiteral(": ") + _stateText(cloudState)});
    if (usesSim && NotificationSourceStateX::isUnavailable(directState))
        chips.append({stateIcon(directState), tr("SIM") + QStringLiteral(": ") + _stateText(directState)});

    auto* content = new QWidget(holder_);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* badge = new QLabel(content);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background:%1;border-radius:12px;").arg(scheme[ColorRole::primaryContainer].name()));
    badge->setPixmap(AppIcons::pixmap(eventType.icon, scheme[ColorRole::onPrimaryContainer], 24, devicePixelRatioF()));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(plainLabel(eventType.title, 15, QFont::DemiBold, std::nullopt, true, content));
    if (chips.isEmpty()) {
        QLabel* dash = plainLabel(QStringLiteral("—"), 14, QFont::Normal, ColorRole::onSurfaceVariant, false, content);
        alignToReadingStart(dash, layoutDirection());
        column->addWidget(dash);
        chips_ = {QStringLiteral("—")};
    } else {
        auto* flow = new detail_alert_rule_card::ChipFlow(content);
        for (const auto& [icon, text] : chips) {
            flow->add(notificationChip(icon, text));
            chips_.append(text);
        }
        column->addWidget(flow);
    }
    row->addLayout(column, 1);
    // A pixmap is not mirrored by the layout direction, so the arrow is picked to point the way
    // the text reads.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    auto* chevron = new QLabel(content);
    chevron->setPixmap(AppIcons::pixmap(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
                                        scheme[ColorRole::onSurfaceVariant], 20, devicePixelRatioF()));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    if (content_) {
        // replaceWidget hands back the old layout item, which the caller must delete; the old
        // widget stays a child of holder_ and is hidden at once, because deleteLater removes it
        // only when the event loop runs.
        delete holder_->layout()->replaceWidget(content_, content);
        content_->hide();
        content_->deleteLater();
    } else {
        holder_->layout()->addWidget(content);
    }
    content_ = content;
}
