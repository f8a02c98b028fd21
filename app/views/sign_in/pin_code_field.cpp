/*
 * Draws a six-digit code as separate cells on top of a one-pixel line edit that does the real
 * editing. The line edit owns the text, the focus and the validation, and paintEvent() reads them
 * back to draw the cells. Its changes come in through signals and an event filter, which repaint
 * the cells, restart the fade and emit changed and completed. The two animations hold nothing but
 * a progress value from 0 to 1 that paintEvent() turns into ink opacity or a sideways shift.
 */
#include "views/sign_in/pin_code_field.h"

#include "theme/app_theme.h"
#include "utils/log_a.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QVariantAnimation>

#include <cmath>

namespace detail_pin_code_field {

constexpr int kCell = 48;
constexpr int kGap = 10;

}  // namespace detail_pin_code_field

PinCodeField::PinCodeField(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), fade_(new QVariantAnimation(this)), shake_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("pinCodeField"));
    setLayoutDirection(Qt::LeftToRight);
    // Focus given to this widget goes on to the line edit, so callers can use setFocus() on the
    // field itself.
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    edit_->setObjectName(QStringLiteral("pinCodeEdit"));
    edit_->setMaxLength(kLength);
    edit_->setInputMethodHints(Qt::ImhDigitsOnly);
    // Digits of any script: a Persian or Arabic keyboard gives its own.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\p{Nd}*")), edit_));
    // Drawn by the cells; the line edit only keeps the text and the focus.
    edit_->setGeometry(0, 0, 1, 1);
    edit_->setStyleSheet(QStringLiteral("QLineEdit { color: transparent; background: transparent; border: none; }"));
    edit_->installEventFilter(this);
    fade_->setDuration(300);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    connect(fade_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    shake_->setDuration(400);
    shake_->setStartValue(0.0);
    shake_->setEndValue(1.0);
    connect(shake_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The single place that reacts to new text, whether typed, pasted or set by setText(). changed
    // goes out before completed, and completed follows when the text has reached six digits. The
    // log gets the length and not the digits.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        LogA::d(QStringLiteral("Pin code entry changed: len=") + QString::number(text.size()));
        fade_->stop();
        fade_->start();
        update();
        emit changed(text);
        if (text.size() == kLength) {
            LogA::d(QStringLiteral("Pin code entry completed"));
            emit completed(text);
        }
    });
    connect(edit_, &QLineEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
}

QSize PinCodeField::sizeHint() const {
    using namespace detail_pin_code_field;
    // Six cells and five gaps take 6 * 48 + 5 * 10 = 338 pixels; with 16 added, the hint is 354 by
    // 64, which leaves 8 pixels on each side of the cells.
    return {kLength * kCell + (kLength - 1) * kGap + 16, kCell + 16};
}

void PinCodeField::shake() {
    // Counted per call, so a shake that restarts a running one is counted too.
    ++shakes_;
    shake_->stop();
    shake_->start();
}

// Watches the line edit without consuming its events. A focus change there does not repaint this
// widget, so the highlighted cell and the caret need the explicit update().
bool PinCodeField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            // Every paste is accepted; the field keeps what fits.
            LogA::d(QStringLiteral("Pin code paste allowed: len=") + QString::number(QGuiApplication::clipboard()->text().size()));
        }
    }
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return QWidget::eventFilter(watched, event);
}

void PinCodeField::mousePressEvent(QMouseEvent* event) {
    edit_->setFocus();
    // Puts the cursor behind the last digit, because the cells draw the caret at the next free
    // cell wherever the click landed.
    edit_->end(false);
    QWidget::mousePressEvent(event);
}

void PinCodeField::paintEvent(QPaintEvent*) {
    using namespace detail_pin_code_field;
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int total = kLength * kCell + (kLength - 1) * kGap;
    double offset = 0;
    if (shake_->state() == QAbstractAnimation::Running) {
        const double t = shake_->currentValue().toDouble();
        // Three full swings that die out: the sine runs through 6 pi while the factor falls from
        // 10 pixels to 0. At t = 1/12 the shift is 10 * 11/12, about 9.2 pixels to the right.
        offset = std::sin(t * 6 * M_PI) * 10 * (1 - t);
    }
    const double left = (width() - total) / 2.0 + offset;
    const double top = (height() - kCell) / 2.0;
    const QString text = edit_->text();
    const bool focused = edit_->hasFocus();
    QFont font = this->font();
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    for (int i = 0; i < kLength; ++i) {
        const QRectF cell(left + i * (kCell + kGap), top, kCell, kCell);
        QPainterPath shadow;
        shadow.addRoundedRect(cell.translated(0, 2), 10, 10);
        painter.fillPath(shadow, withOpacity(s[ColorRole::shadow], s.isDark() ? 0.4 : 0.12));
        QPainterPath box;
        box.addRoundedRect(cell, 10, 10);
        painter.fillPath(box, s[ColorRole::surfaceContainerLowest]);
        // The current cell is the one the next digit will fill: with two digits entered it is
        // index 2. A full code would give index 6, so the limit keeps the highlight on the last
        // cell, index 5.
        const bool current = focused && i == std::min<int>(text.size(), kLength - 1);
        painter.setPen(QPen(current ? s[ColorRole::primary] : s[ColorRole::outlineVariant], current ? 2 : 1));
        painter.drawPath(box);
        if (i < text.size()) {
            QColor ink = s[ColorRole::onSurface];
            // Only the last digit fades. A deletion restarts the fade as well, and then the digit
            // that has become the last one fades in.
            if (i == text.size() - 1 && fade_->state() == QAbstractAnimation::Running) ink.setAlphaF(fade_->currentValue().toDouble());
            painter.setPen(ink);
            painter.drawText(cell, Qt::AlignCenter, text.mid(i, 1));
        } else if (current) {
            painter.setPen(QPen(s[ColorRole::primary], 2));
            painter.drawLine(QPointF(cell.center().x(), cell.top() + 12), QPointF(cell.center().x(), cell.bottom() - 12));
        }
    }
}
