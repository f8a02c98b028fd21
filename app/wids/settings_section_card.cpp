/*
 * Builds cards of tappable rows for a settings screen. A row lays out its labels once in the
 * constructor; restyle() then fills in what depends on theme, locked state and layout direction,
 * and runs again when the theme or direction changes. Mouse handlers only record hover and press
 * for paintEvent and run the tap handler on release, while keyboard activation reaches the same
 * handler by its own path. The card stacks ready-made rows with dividers between them and paints
 * the rounded background beneath.
 */
#include "wids/settings_section_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/key_activation.h"
#include "wids/value_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QPainterPath>

namespace detail_settings_section_card {

// The line between two rows: 0.5 thick, from under the row's text (62 from the start) to 12 before
// the end.
class RowDivider : public QWidget {
public:
    explicit RowDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // 62 is the row's left margin of 12, its tile of 36 and the gap of 14, so a change to the
        // row's layout must be repeated here. In a row 400 wide the line starts at 62 and is 326
        // long; visualRect mirrors it to start at 12 when the layout runs right to left.
        const QRect logical(62, 0, width() - 62 - 12, 1);
        const QRect line = QStyle::visualRect(layoutDirection(), rect(), logical);
        painter.setPen(QPen(withOpacity(AppTheme::current()[ColorRole::outlineVariant], 0.5), 0.5));
        painter.drawLine(QPointF(line.left(), 0.5), QPointF(line.right(), 0.5));
    }
};

}  // namespace detail_settings_section_card

SettingsRow::SettingsRow(const QString& icon, const QColor& accent, const QString& title, std::function<void()> onTap, bool locked,
                         QWidget* parent)
    : QWidget(parent), icon_(icon), accent_(accent), onTap_(std::move(onTap)), locked_(locked), tile_(new QLabel(this)),
      title_(new QLabel(this)), lock_(new QLabel(this)), chevron_(new QLabel(this)) {
    setObjectName(QStringLiteral("settingsRow"));
    setCursor(Qt::PointingHandCursor);
    // A row without a handler gets no key activation. A locked row with one does, since the
    // handler is what answers the user.
    if (onTap_) {
        enableKeyActivation(this, [this] {
            if (onTap_) onTap_();
        }, 0);
    }
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    // The gaps differ from item to item, so each is added by hand instead of through the layout's
    // spacing.
    row->setSpacing(0);
    tile_->setFixedSize(36, 36);
    tile_->setAlignment(Qt::AlignCenter);
    row->addWidget(tile_);
    row->addSpacing(14);
    // The title is shown as it stands, even if it holds something that looks like markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setText(title);
    title_->setWordWrap(true);
    title_->setObjectName(QStringLiteral("settingsRowTitle"));
    QFont font = title_->font();
    font.setPixelSize(TextStyles::bodyMedium + 1);
    font.setWeight(QFont::Medium);
    title_->setFont(font);
    // With a line spacing of 20 the title may be 42 high; text that wraps further is cut off.
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2 + 2);  // at most 2 lines
    alignToStart(title_);
    row->addWidget(title_, 1);
    lock_->setObjectName(QStringLiteral("settingsRowLock"));
    lock_->setFixedSize(26, 22);
    lock_->setAlignment(Qt::AlignCenter);
    lock_->setVisible(locked);
    // This gap is not tied to the lock: when the lock is hidden, the 8 here and the 4 below still
    // part the title from the chevron by 12.
    row->addSpacing(8);
    row->addWidget(lock_);
    chevron_->setFixedSize(15, 15);
    row->addSpacing(4);
    row->addWidget(chevron_);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &SettingsRow::restyle);
    // Comes last because it writes to the labels set up above.
    restyle();
}

QString SettingsRow::title() const { return title_->text(); }

void SettingsRow::setTitle(const QString& title) {
    title_->setText(title);
    // The accessible name is a copy of the title and has to change with it, or screen readers
    // would go on reading the old one.
    setAccessibleName(title);
}

void SettingsRow::restyle() {
    const ColorScheme& s = AppTheme::current();
    // A locked row gives up its accent for a muted scheme colour, which tints both the icon and
    // the tile behind it.
    const QColor iconColour = locked_ ? s[ColorRole::onSurfaceVariant] : accent_;
    const QColor tile = withOpacity(iconColour, locked_ ? 0.08 : 0.13);
    // Style sheets take the colour as text, so the tile's background is written anew at each
    // restyle and does not follow the theme by itself.
    tile_->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 10px;")
                             .arg(tile.red()).arg(tile.green()).arg(tile.blue()).arg(tile.alpha()));
    tile_->setPixmap(AppIcons::pixmap(icon_, iconColour, 19, 2.0));
    QPalette p = title_->palette();
    p.setColor(QPalette::WindowText, locked_ ? withOpacity(s[ColorRole::onSurface], 0.55) : s[ColorRole::onSurface]);
    title_->setPalette(p);
    const QColor chip = withOpacity(s[ColorRole::surfaceContainerHighest], 0.7);
    lock_->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 8px;")
                             .arg(chip.red()).arg(chip.green()).arg(chip.blue()).arg(chip.alpha()));
    lock_->setPixmap(AppIcons::pixmap(QStringLiteral("lock"), s[ColorRole::outline], 14, 2.0));
    // The chevron points to the end edge, so its symbol depends on the layout direction.
    const QString chevron = layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
    chevron_->setPixmap(AppIcons::pixmap(chevron, withOpacity(s[ColorRole::onSurfaceVariant], 0.6), 15, 2.0));
    chevron_->setProperty("symbol", chevron);
    update();
}

void SettingsRow::paintEvent(QPaintEvent*) {
    // An idle row paints nothing itself and lets the card's background show through.
    if (!hovered_ && !pressed_ && !hasFocus()) return;
    QPainter painter(this);
    // A press takes precedence over hover and focus, which share the fainter tint.
    painter.fillRect(rect(), withOpacity(AppTheme::current()[ColorRole::onSurface], pressed_ ? 0.1 : 0.05));
}

void SettingsRow::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to the base class, which ignores them and so lets them travel on to the
    // parent.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
}

void SettingsRow::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    update();
    // Letting go outside the row cancels the tap, though the highlight has already been cleared.
    // The handler runs last, after the row's own state is settled.
    if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

void SettingsRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void SettingsRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void SettingsRow::changeEvent(QEvent* event) {
    // Without this the chevron would keep pointing the old way after a switch between
    // left-to-right and right-to-left.
    if (event->type() == QEvent::LayoutDirectionChange) restyle();
    QWidget::changeEvent(event);
}

SettingsSectionCard::SettingsSectionCard(const QString& title, const QString& icon, const QList<QWidget*>& rows, QWidget* parent)
    : QWidget(parent), icon_(icon), headerIcon_(new QLabel(this)), header_(new QLabel(this)) {
    setObjectName(QStringLiteral("settingsSectionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(14, 12, 14, 6);
    head->setSpacing(6);
    headerIcon_->setFixedSize(15, 15);
    head->addWidget(headerIcon_);
    header_->setTextFormat(Qt::PlainText);
    setTitle(title);
    header_->setObjectName(QStringLiteral("settingsSectionTitle"));
    QFont font = header_->font();
    font.setPixelSize(TextStyles::labelSmall);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    header_->setFont(font);
    alignToStart(header_);
    head->addWidget(header_, 1);
    column->addLayout(head);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Adding a row to the column makes the card its parent, so the card owns it from here on.
        column->addWidget(rows[i]);
        // Dividers go only between rows: three rows get two, and a single row or an empty list
        // gets none.
        if (i + 1 < rows.size()) {
            auto* divider = new detail_settings_section_card::RowDivider(this);
            divider->setObjectName(QStringLiteral("settingsRowDivider"));
            column->addWidget(divider);
            ++dividers_;
        }
    }
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &SettingsSectionCard::restyle);
    restyle();
}

// The text is stored already in upper case, so the constructor goes through here as well.
void SettingsSectionCard::setTitle(const QString& title) { header_->setText(title.toUpper()); }

void SettingsSectionCard::restyle() {
    const ColorScheme& s = AppTheme::current();
    headerIcon_->setPixmap(AppIcons::pixmap(icon_, s[ColorRole::onSurfaceVariant], 15, 2.0));
    QPalette p = header_->palette();
    p.setColor(QPalette::WindowText, s[ColorRole::onSurfaceVariant]);
    header_->setPalette(p);
    update();
}

void SettingsSectionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1 thick edge within the card: at a width of 300 the path runs
    // from 0.5 to 299.5 and the line covers 0 to 300.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, AppSurfaces::card(AppTheme::current()));
    painter.setPen(QPen(withOpacity(AppTheme::current()[ColorRole::outlineVariant], 0.6), 1));
    painter.drawPath(path);
}
