/*
 * Lets the user set a duration on three wheels and returns it to an awaiting caller. Wheel rolls,
 * drags, taps and arrow keys all end in DurationWheel::turn, which wraps the value and goes
 * through setValue, and that emits valueChanged on a real change. DurationSheet::wheelTurned then
 * rebuilds value_ from all three wheels and refreshes the read-out. The buttons finish the modal
 * frame with a number of seconds or with nothing, and dEditDuration converts that for its caller.
 */
#include "dialogs/d_edit_duration.h"

#include "dialogs/modal_frame.h"
#include "l10n/local_number.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/sheet_drag_handle.h"
#include "wids/value_text.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace detail_d_edit_duration {

// The theme colour is baked into the pixmap, so a label that is already built keeps its colour if
// the theme changes later.
QLabel* symbol(const QString& name, ColorRole role, int size) {
    auto* label = new QLabel;
    label->setFixedSize(size, size);
    label->setPixmap(AppIcons::pixmap(name, AppTheme::current()[role], size, 2.0));
    return label;
}

}  // namespace detail_d_edit_duration

DurationWheel::DurationWheel(int maximum, int value, QWidget* parent) : QWidget(parent), maximum_(maximum), value_(std::clamp(value, 0, maximum)) {
    setObjectName(QStringLiteral("durationWheel"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setMinimumHeight(5 * kRow);
}

void DurationWheel::setValue(int value) {
    value = std::clamp(value, 0, maximum_);
    // An unchanged value stops here, so listeners hear about real changes only and the sheet does
    // not recompute for nothing.
    if (value == value_) return;
    value_ = value;
    update();
    emit valueChanged(value_);
}

void DurationWheel::turn(int steps) {
    const int count = maximum_ + 1;
    // In C++ the remainder of a negative number is negative, hence the second addition. With 60
    // values, going back one from 0 gives -1 % 60 = -1, then 59; going on three from 58 gives 61 %
    // 60 = 1.
    setValue(((value_ + steps) % count + count) % count);
}

void DurationWheel::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int middle = height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(s[ColorRole::primary], 0.10));
    painter.drawRoundedRect(QRectF(2, middle - kRow / 2.0, width() - 4, kRow), 8, 8);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int count = maximum_ + 1;
    for (int offset = -2; offset <= 2; ++offset) {
        // Wraps the same way as turn(), so an hour wheel at 0 shows 22, 23, 0, 1, 2 from top to
        // bottom.
        const int shown = ((value_ + offset) % count + count) % count;
        font.setPixelSize(offset == 0 ? 22 : 17);
        font.setWeight(offset == 0 ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        // Rows fade with distance from the middle: opacity 0.7 for the direct neighbours and 0.4
        // for the outer two.
        painter.setPen(offset == 0 ? s[ColorRole::onSurface] : withOpacity(s[ColorRole::onSurfaceVariant], 1.0 - 0.3 * std::abs(offset)));
        const QRect row(0, middle - kRow / 2 + offset * kRow, width(), kRow);
        painter.drawText(row, Qt::AlignCenter, localTwoDigits(shown));
    }
}

void DurationWheel::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units for one notch of a common mouse wheel, while touchpads send smaller
    // amounts, so the remainder is carried over. Three events of 50 add up to 150: one step, with
    // 30 kept. Division and remainder both keep the sign, so this works in either direction.
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / 120;
    wheelRest_ %= 120;
    if (steps) turn(-steps);  // rolling away from the user shows the next value
    event->accept();
}

void DurationWheel::mousePressEvent(QMouseEvent* event) {
    // dragY_ also tells that a press is under way: moves are ignored while it is empty, and the
    // release clears it.
    dragY_ = event->position().toPoint().y();
    dragged_ = false;
    event->accept();
}

void DurationWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragY_) return;
    const int moved = event->position().toPoint().y() - *dragY_;
    if (std::abs(moved) >= kRow) {
        // Whole rows are used up and the rest stays in the drag. A pull of 75 pixels down turns
        // two rows back and moves the reference by 68, leaving 7 towards the next row.
        const int rows = moved / kRow;
        turn(-rows);  // dragging up brings the next values up
        *dragY_ += rows * kRow;
        dragged_ = true;
    }
}

void DurationWheel::mouseReleaseEvent(QMouseEvent* event) {
    // Movement of less than a row still counts as a tap, so a slightly unsteady finger can pick a
    // neighbour.
    if (dragY_ && !dragged_) {
        // A tap on a neighbour turns it into the middle.
        const double fromMiddleRow = event->position().y() - (height() / 2 - kRow / 2);
        // floor is needed because a plain cast rounds towards zero. At a height of 170 the middle
        // row starts at 68: a tap at 60 gives -8 / 34, which floors to -1, the row above, where a
        // cast would give 0. A tap at 110 gives 42 / 34, so 1.
        const int offset = static_cast<int>(std::floor(fromMiddleRow / kRow));
        if (offset) turn(offset);
    }
    dragY_.reset();
}

void DurationWheel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) return turn(-1);
    if (event->key() == Qt::Key_Down) return turn(1);
    // Other keys go to the base class, which ignores them so that they can reach the parent
    // widgets.
    QWidget::keyPressEvent(event);
}

// A negative start is raised to zero. The wheels get their positions through their constructors,
// which emit nothing, so value_ keeps a start of a day or more in full until a wheel moves.
DurationSheet::DurationSheet(std::chrono::seconds initial, const std::optional<QString>& title, QWidget* parent)
    : DialogCard(24, true, parent, ColorRole::surface), value_(std::max(initial, std::chrono::seconds(0))) {
    using detail_d_edit_duration::symbol;
    setObjectName(QStringLiteral("durationSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 16);
    column->setSpacing(0);
    column->addWidget(new SheetDragHandle);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(symbol(QStringLiteral("timer"), ColorRole::primary, 22));
    QLabel* titleLabel = dialogTitleLabel(title.value_or(tr("Duration")), TextStyles::titleMedium + 1);
    alignToStart(titleLabel);
    header->addWidget(titleLabel, 1);
    header->addWidget(dialogCloseButton());
    column->addLayout(header);
    column->addSpacing(10);

    auto* readOutRow = new QHBoxLayout;
    readOutRow->addStretch(1);
    readOutRow->addWidget(symbol(QStringLiteral("schedule"), ColorRole::onSurfaceVariant, 22));
    readOutRow->addSpacing(8);
    readOut_ = new ValueText(format(value_), this);
    readOut_->setObjectName(QStringLiteral("durationReadOut"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(26);
    mono.setWeight(QFont::Bold);
    readOut_->setFont(mono);
    readOutRow->addWidget(readOut_);
    readOutRow->addStretch(1);
    column->addLayout(readOutRow);
    column->addSpacing(8);

    // The wheels read hours, minutes, seconds from the left in every language.
    auto* wheels = new QWidget(this);
    wheels->setObjectName(QStringLiteral("durationWheels"));
    wheels->setLayoutDirection(Qt::LeftToRight);
    auto* wheelRow = new QHBoxLayout(wheels);
    wheelRow->setContentsMargins(0, 0, 0, 0);
    const qint64 total = value_.count();
    // Capped while still 64 bits wide, so a huge start cannot overflow the cast to int. For 3909
    // seconds the wheels get 1, 65 % 60 = 5 and 9.
    hours_ = new DurationWheel(23, static_cast<int>(std::min<qint64>(total / 3600, 23)), wheels);
    minutes_ = new DurationWheel(59, static_cast<int>(total / 60 % 60), wheels);
    seconds_ = new DurationWheel(59, static_cast<int>(total % 60), wheels);
    wheelRow->addStretch(1);
    for (DurationWheel* wheel : {hours_, minutes_, seconds_}) {
        if (wheel != hours_) {
            auto* colon = new QLabel(QStringLiteral(":"), wheels);
            colon->setFont(mono);
            wheelRow->addWidget(colon);
        }
        wheelRow->addWidget(wheel);
        connect(wheel, &DurationWheel::valueChanged, this, &DurationSheet::wheelTurned);
    }
    wheelRow->addStretch(1);
    column->addWidget(wheels);
    column->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    // Zero is a chosen value and is sent as a number, unlike "Cancel", which sends none.
    auto* zero = new AppButton(tr("Zero"), [this] { ModalFrame::finishFrom(this, qint64(0)); }, AppButtonVariant::text,
                               QStringLiteral("exposure_zero"));
    zero->setObjectName(QStringLiteral("durationZero"));
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    // value_ is read at the click, so it includes the last turn of a wheel.
    auto* confirm = new AppButton(tr("Confirm"), [this] { ModalFrame::finishFrom(this, qint64(value_.count())); });
    confirm->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(zero);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
}

QString DurationSheet::format(std::chrono::seconds value) {
    const qint64 total = std::max<qint64>(value.count(), 0);
    return localTwoDigits(total / 3600) + QLatin1Char(':') + localTwoDigits(total / 60 % 60) + QLatin1Char(':') + localTwoDigits(total % 60);
}

void DurationSheet::wheelTurned() {
    // Everything comes from the wheels here, so the first turn drops hours beyond 23: a start of
    // 30:15:00 becomes 23:16:00 when the minutes move on by one.
    value_ = std::chrono::seconds(hours_->value() * 3600 + minutes_->value() * 60 + seconds_->value());
    readOut_->setText(format(value_));
}

Task<std::optional<std::chrono::seconds>> dEditDuration(std::chrono::seconds initial, std::optional<QString> title) {
    ModalFrame::Options frame;
    frame.maxWidth = DurationSheet::kMaxWidth;
    frame.placement = ModalFrame::Placement::bottomSheet;
    const std::optional<QVariant> chosen = co_await ModalFrame::open(new DurationSheet(initial, title), frame);
    if (!chosen) co_return std::nullopt;
    // Reads back the qint64 that the buttons put into the variant; both ends count in seconds.
    co_return std::chrono::seconds(chosen->toLongLong());
}
