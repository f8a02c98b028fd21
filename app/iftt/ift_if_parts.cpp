/*
 * Draws the pieces the condition editor's sections are made of and keeps their look in step with
 * their state. A section card is built with a header row and no body; its owner then sets the
 * title, subtitle, count and body, and the count alone decides the badge, the icon's tint and the
 * painted frame. A pill takes its colours when it is made, so showing another selection means
 * making a new pill. The time-out field passes changes of its text to a callback and renews its
 * own words when the language changes.
 */
#include "iftt/ift_if_parts.h"

#include "l10n/local_number.h"
#include "iftt/ift_page_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/plain_label.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

// The header row must go into column_ first, as setBody appends the body below it. The glyph has
// no pixmap until the closing setCount(0), which also puts the card in its plain state.
IftSectionCard::IftSectionCard(const QString& objectName, const QString& icon, QWidget* parent) : QWidget(parent), icon_(icon) {
    setObjectName(objectName);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 14, 16, 14);
    column_->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    glyph_ = new QLabel;
    top->addWidget(glyph_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold);
    title_->setObjectName(QStringLiteral("sectionTitle"));
    texts->addWidget(title_);
    subtitle_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    subtitle_->setObjectName(QStringLiteral("sectionSubtitle"));
    subtitle_->hide();
    texts->addWidget(subtitle_);
    top->addLayout(texts, 1);
    badge_ = plainLabel(QString(), TextStyles::labelSmall, QFont::Bold, ColorRole::onPrimary, false);
    badge_->setObjectName(QStringLiteral("sectionBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    // Twice the 11 pixel corner radius, so the badge of a one-digit count is not narrower than its
    // two rounded ends together.
    badge_->setMinimumWidth(22);
    badge_->setStyleSheet(QStringLiteral("background: %1; border-radius: 11px; padding: 3px 7px;").arg(AppTheme::current()[ColorRole::primary].name()));
    badge_->hide();
    top->addWidget(badge_, 0, Qt::AlignTop);
    column_->addLayout(top);
    setCount(0);
}

void IftSectionCard::setTitle(const QString& title) { title_->setText(title); }

void IftSectionCard::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

// Also redraws the glyph from the current theme, so it has work to do even when the count is
// unchanged. With 3 the badge reads 3 in local digits and the icon is in the primary colour; with
// 0 or less the badge goes and the icon turns grey.
void IftSectionCard::setCount(int count) {
    count_ = count;
    badge_->setText(count > 0 ? localNumber(count) : QString());
    badge_->setVisible(count > 0);
    const ColorScheme& scheme = AppTheme::current();
    glyph_->setPixmap(AppIcons::pixmap(icon_, scheme[count > 0 ? ColorRole::primary : ColorRole::onSurfaceVariant], 24, devicePixelRatioF()));
    // The frame is painted from count_ and not by a child widget, so the card itself has to be
    // asked to repaint.
    update();
}

void IftSectionCard::setBody(QWidget* body) {
    if (body_) {
        column_->removeWidget(body_);
        body_->hide();
        // Taking the parent away at once means that a search of the card by object name no longer
        // meets the old controls, which may have the same names as the new ones.
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    body_ = body;
    if (!body_) return;
    column_->addWidget(body_);
    // At once, not on the next turn of the event loop: the focus may move into it right away.
    if (isVisible()) body_->show();
}

QString IftSectionCard::title() const { return title_->text(); }
// isVisibleTo(this) asks whether the label itself is hidden, whatever the state of the window, so
// this and badgeText also answer correctly before the page is shown.
QString IftSectionCard::subtitle() const { return subtitle_->isVisibleTo(this) ? subtitle_->text() : QString(); }
QString IftSectionCard::badgeText() const { return badge_->isVisibleTo(this) ? badge_->text() : QString(); }

void IftSectionCard::paintEvent(QPaintEvent*) {
    const ColorScheme& scheme = AppTheme::current();
    const bool active = count_ > 0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = active ? 2.0 : 1.0;
    // A stroke is centred on its path. Pulling the box in by half the pen, 1 pixel for the 2 pixel
    // frame, keeps the outer half of the line inside the widget.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(active ? scheme[ColorRole::primary] : scheme[ColorRole::outlineVariant], pen));
    painter.setBrush(AppSurfaces::card(scheme));
    painter.drawRoundedRect(box, 16, 16);
    if (active) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(scheme[ColorRole::primary], 0.05));
        painter.drawRoundedRect(box, 16, 16);
    }
}

IftPill::IftPill(const QString& objectName, const QString& icon, const QString& label, ColorRole accent, bool selected, std::function<void()> onTap,
                 QWidget* parent)
    : QPushButton(parent), selected_(selected) {
    const ColorScheme& scheme = AppTheme::current();
    setObjectName(objectName);
    setText(label);
    setAccessibleName(label);
    setIcon(AppIcons::icon(icon, scheme[selected ? accent : ColorRole::onSurfaceVariant], 18));
    setCursor(Qt::PointingHandCursor);
    const QColor edge = selected ? scheme[accent] : scheme[ColorRole::outlineVariant];
    const QColor fill = selected ? withOpacity(scheme[accent], 0.14) : QColor(Qt::transparent);
    const QColor ink = selected ? scheme[accent] : scheme[ColorRole::onSurfaceVariant];
    // HexArgb keeps the alpha value. Plain name() would drop it, turning the 14 percent fill solid
    // and the transparent one black.
    setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 15px; background: %2; color: %3; font-weight: bold;"
                                 " padding: 5px 12px; }")
                      .arg(edge.name(QColor::HexArgb), fill.name(QColor::HexArgb), ink.name(QColor::HexArgb)));
    // A tap leaves selected_ alone; what it means is up to the callback, which must not be empty.
    connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

IftTimeoutField::IftTimeoutField(const QString& objectName, const QString& text, std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(QStringLiteral("timer"), AppTheme::current()[ColorRole::onSurfaceVariant], 18));
    line->addWidget(glyph);
    before_ = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    line->addWidget(before_);
    field_ = IftPageFrame::filteredField(objectName);
    field_->setPlaceholderText(QStringLiteral("0"));
    field_->setAlignment(Qt::AlignCenter);
    field_->setMaximumWidth(90);
    // Filled in before the signal is connected, so showing the stored text does not count as an
    // edit.
    field_->setText(text);
    // The field's own filter may rewrite what was typed: what it keeps is the text.
    connect(field_, &QLineEdit::textChanged, this, [this, onChanged = std::move(onChanged)] { onChanged(field_->text()); });
    line->addWidget(field_);
    after_ = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    line->addWidget(after_);
    line->addStretch(1);
    retranslate();
}

void IftTimeoutField::retranslate() {
    before_->setText(tr("for at least"));
    after_->setText(tr("seconds"));
}

void IftTimeoutField::changeEvent(QEvent* event) {
    // Only the words around the field are renewed; what the user has typed stays.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}
