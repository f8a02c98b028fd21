/*
 * Lets the user pick a time and converts between one number, the minute of the day, and the
 * separate fields on screen. setMinuteOfDay() splits the number into hour, minute and, in the
 * 12-hour form, half of the day; minuteOfDay() joins them again when Confirm is pressed. The
 * optional end-of-day box overrides the fields, and refresh() disables them while it is ticked.
 * dHourMinute() opens the card in a ModalFrame and waits for the number.
 */
#include "dialogs/d_hour_minute.h"

#include "dialogs/modal_frame.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_d_hour_minute {

// A spin box that writes its value with at least two digits in the language's digits ("07").
class TwoDigitSpin : public QSpinBox {
public:
    // Wrapping takes a step past one end to the other: up from 59 gives 0 in the minute field,
    // without carrying into the hour.
    TwoDigitSpin(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
        setRange(minimum, maximum);
        setWrapping(true);
        setAlignment(Qt::AlignCenter);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setLocale(QLocale());
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(28);
        mono.setWeight(QFont::Bold);
        setFont(mono);
        setMinimumWidth(76);
    }

protected:
    // Pads with the locale's own zero, so the two digits come from the same script.
    QString textFromValue(int value) const override {
        const QString digits = locale().toString(value);
        return value < 10 ? locale().toString(0) + digits : digits;
    }
    // Tries the locale's digits first and then plain 0 to 9, so either can be typed. Text that
    // neither can read gives 0.
    int valueFromText(const QString& text) const override {
        bool ok = false;
        const int value = locale().toInt(text, &ok);
        return ok ? value : QLocale::c().toInt(text);
    }
    // A number outside the range is Intermediate rather than Invalid, so typing can pass through
    // it: in the 1 to 12 field, "07" begins with a "0" that is below the minimum.
    QValidator::State validate(QString& text, int&) const override {
        if (text.isEmpty()) return QValidator::Intermediate;
        bool ok = false;
        int value = locale().toInt(text, &ok);
        if (!ok) value = QLocale::c().toInt(text, &ok);
        if (!ok) return QValidator::Invalid;
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
};

}  // namespace detail_d_hour_minute

bool HourMinuteDialog::twelveHourForm() {
    // The language's own short time format says whether it writes a morning/afternoon marker.
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // For example, "h:mm AP" contains the marker and "HH:mm" does not.
    return format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

// The clock form is fixed here for the dialog's life. half_ is created only when twelve_ is true,
// and the conversions below rely on that pairing.
HourMinuteDialog::HourMinuteDialog(int initialMinuteOfDay, HourMinuteOptions options, QWidget* parent)
    : DialogCard(20, false, parent), twelve_(twelveHourForm()) {
    using detail_d_hour_minute::TwoDigitSpin;
    setObjectName(QStringLiteral("hourMinuteDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(new DialogBadge(QStringLiteral("schedule"), AppTheme::current()[ColorRole::primary], 40, 22, this));
    QLabel* title = dialogTitleLabel(options.helpText.value_or(tr("Select time")), TextStyles::titleMedium + 1);
    title->setObjectName(QStringLiteral("dialogTitle"));
    header->addWidget(title, 1);
    header->addWidget(dialogCloseButton());
    column->addLayout(header);

    // Hour, minute and the half of the day read the same way in every language.
    auto* fields = new QWidget(this);
    fields->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The 12-hour field has no 0, because midnight and noon are both written as 12.
    hour_ = twelve_ ? new TwoDigitSpin(1, 12, fields) : new TwoDigitSpin(0, 23, fields);
    hour_->setObjectName(QStringLiteral("hourField"));
    hour_->setAccessibleName(tr("Hour"));
    minute_ = new TwoDigitSpin(0, 59, fields);
    minute_->setObjectName(QStringLiteral("minuteField"));
    minute_->setAccessibleName(tr("Minute"));
    row->addWidget(hour_);
    auto* colon = new QLabel(QStringLiteral(":"), fields);
    colon->setFont(hour_->font());
    row->addWidget(colon);
    row->addWidget(minute_);
    if (twelve_) {
        half_ = new QComboBox(fields);
        half_->setObjectName(QStringLiteral("halfOfDay"));
        // The order matters: index 0 is morning and index 1 is afternoon, and both conversions
        // work by index.
        half_->addItem(QLocale().amText());
        half_->addItem(QLocale().pmText());
        row->addWidget(half_);
    }
    row->addStretch(1);
    column->addWidget(fields);

    if (options.allowEndOfDay) {
        endOfDay_ = new QCheckBox(tr("End of day (24:00)"), this);
        endOfDay_->setObjectName(QStringLiteral("endOfDay"));
        connect(endOfDay_, &QCheckBox::toggled, this, [this] { refresh(); });
        column->addWidget(endOfDay_);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::secondary, {}, true);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    confirm_ = new AppButton(tr("Confirm"), [this] { ModalFrame::finishFrom(this, minuteOfDay()); }, AppButtonVariant::primary, {}, true);
    confirm_->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);

    // Comes after all the fields exist, since it writes to them and calls refresh(). A start at
    // 1440 with the box offered therefore opens with the fields already disabled.
    setMinuteOfDay(initialMinuteOfDay);
    setFocusProxy(hour_);
}

// The remainder turns a shown 12 into 0 before the half is added: 12:30 in the morning gives 30,
// and 12:30 in the afternoon gives 12 × 60 + 30 = 750.
int HourMinuteDialog::minuteOfDay() const {
    if (endOfDay_ && endOfDay_->isChecked()) return 1440;
    int hour = hour_->value();
    if (twelve_) hour = hour % 12 + (half_->currentIndex() == 1 ? 12 : 0);
    return hour * 60 + minute_->value();
}

// Out-of-range input is clamped, so -5 becomes 0. In the 12-hour form 795 splits into hour 13 and
// minute 15, shown as 1:15 with the afternoon selected.
void HourMinuteDialog::setMinuteOfDay(int minuteOfDay) {
    minuteOfDay = std::clamp(minuteOfDay, 0, 1440);
    if (minuteOfDay == 1440 && !endOfDay_) minuteOfDay = 1439;
    const bool end = minuteOfDay == 1440;
    if (endOfDay_) endOfDay_->setChecked(end);
    // The hour field cannot show 24, so the end of the day puts midnight in the disabled fields;
    // unticking the box then gives 0.
    const int shown = end ? 0 : minuteOfDay;
    const int hour = shown / 60;
    if (twelve_) {
        hour_->setValue(hour % 12 == 0 ? 12 : hour % 12);
        half_->setCurrentIndex(hour >= 12 ? 1 : 0);
    } else {
        hour_->setValue(hour);
    }
    minute_->setValue(shown % 60);
    refresh();
}

void HourMinuteDialog::keyPressEvent(QKeyEvent* event) {
    // Enter confirms, as in every form of the app (the fields pass it on).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm_->click();
        return;
    }
    DialogCard::keyPressEvent(event);
}

// Disabling leaves the values alone, so ticking and unticking the box brings back the time that
// was set.
void HourMinuteDialog::refresh() {
    const bool fieldsUsed = !(endOfDay_ && endOfDay_->isChecked());
    hour_->setEnabled(fieldsUsed);
    minute_->setEnabled(fieldsUsed);
    if (half_) half_->setEnabled(fieldsUsed);
}

Task<std::optional<int>> dHourMinute(int initialMinuteOfDay, HourMinuteOptions options) {
    ModalFrame::Options frame;
    frame.maxWidth = HourMinuteDialog::kMaxWidth;
    const std::optional<QVariant> chosen = co_await ModalFrame::open(new HourMinuteDialog(initialMinuteOfDay, std::move(options)), frame);
    // Presence is tested, not the value, because 0 is a real answer: midnight.
    if (!chosen) co_return std::nullopt;
    co_return chosen->toInt();
}
