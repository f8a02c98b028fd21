/*
 * Joins a country button, a number field and an error line into one input that reports a parsed
 * number. A text change or a new country leads to report(), which reads the field together with
 * country_ through PhoneNumbers and emits the result. The country comes from the picker or from
 * setCountry(), and both take the same path. restyle() derives the button text, the frames and the
 * error look from country_, the error text and the theme, so it has to run after one of these
 * changes.
 */
#include "views/sign_in/phone_input.h"
#include "platform/page_guard.h"

#include "platform/task.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/sign_in/country_picker.h"
#include "wids/text_bounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace detail_phone_input {

// The input may be destroyed while the picker is open, so the guard is tested after the wait. No
// choice leaves the country as it was. The current code is taken by value because the coroutine
// outlives the call that started it.
Task<> pick(PageGuard<PhoneInput> input, QString current) {
    const std::optional<QString> chosen = co_await pickCountry(input, current);
    if (input && chosen) input->setCountry(*chosen);
}

// What people type in a phone number: digits of any script and "+", up to 15 of them, with any
// blanks, brackets, dashes and dots between them, which do not count ("+1 (999) 888-7766" fits).
class PhoneValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Counts digits and "+" and skips the formatting characters, so "+1 (999) 888-7766" counts 12
    // of 15. An empty field is acceptable here; whether the number is a real one is decided by
    // PhoneNumbers::read(). Invalid makes the line edit refuse the keystroke.
    State validate(QString& input, int&) const override {
        int counted = 0;
        for (const QChar c : input) {
            if (c.isDigit() || c == QLatin1Char('+')) ++counted;
            else if (!isFormatting(c)) return Invalid;
        }
        return counted <= PhoneInput::kMaxLength ? Acceptable : Invalid;
    }

    static bool isFormatting(QChar c) { return QStringLiteral(" ()-.").contains(c); }
};

}  // namespace detail_phone_input

PhoneInput::PhoneInput(QWidget* parent)
    : QWidget(parent), countryButton_(new QPushButton), field_(new QLineEdit), error_(new QLabel) {
    setLayoutDirection(Qt::LeftToRight);  // a phone number reads left to right in every language
    boundTextField(field_, TextBounds::phone);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    countryButton_->setObjectName(QStringLiteral("phoneCountry"));
    countryButton_->setMinimumHeight(48);
    countryButton_->setCursor(Qt::PointingHandCursor);
    field_->setObjectName(QStringLiteral("phoneField"));
    field_->setMinimumHeight(48);
    field_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    field_->setValidator(new detail_phone_input::PhoneValidator(field_));
    row->addWidget(countryButton_);
    row->addWidget(field_, 1);
    column->addLayout(row);
    error_->setObjectName(QStringLiteral("phoneError"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);
    connect(countryButton_, &QPushButton::clicked, this, &PhoneInput::openPicker);
    connect(field_, &QLineEdit::textChanged, this, &PhoneInput::report);
    connect(field_, &QLineEdit::textEdited, this, &PhoneInput::edited);
    // The "done" action only drops the focus.
    connect(field_, &QLineEdit::returnPressed, field_, [this] { field_->clearFocus(); });
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &PhoneInput::restyle);
    restyle();
}

void PhoneInput::setCountry(const QString& isoCode) {
    // Setting the same country again stops here, so it sends no second report.
    if (isoCode == country_) return;
    country_ = isoCode;
    restyle();
    report();
}

PhoneNumberValue PhoneInput::value() const { return PhoneNumbers::read(field_->text(), country_); }

// Emits changed on each call but validityChanged only when the validity flips. valid_ is updated
// after changed is emitted, so a slot of changed should use the valid member of the value it
// receives rather than isValid().
void PhoneInput::report() {
    const PhoneNumberValue now = value();
    emit changed(now);
    if (now.valid != valid_) {
        valid_ = now.valid;
        emit validityChanged(valid_);
    }
}

void PhoneInput::setErrorText(const QString& text) {
    // The text has to be set before restyle(), which picks the error or the normal border by
    // whether this label is empty.
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
    restyle();
}

QString PhoneInput::errorText() const { return error_->text(); }

void PhoneInput::openPicker() { detach(detail_phone_input::pick(this, country_), "PhoneInput::openPicker"); }

void PhoneInput::restyle() {
    const ColorScheme& s = AppTheme::current();
    countryButton_->setText(country_ + QStringLiteral("  ") + PhoneNumbers::dialCodeOf(country_));
    countryButton_->setIcon(AppIcons::icon(QStringLiteral("arrow_drop_down"), s[ColorRole::onSurfaceVariant]));
    // Tooltips detect rich text by themselves; escaping keeps the name literal.
    countryButton_->setToolTip(PhoneNumbers::countryName(country_).toHtmlEscaped());
    const QColor border = error_->text().isEmpty() ? s[ColorRole::outline] : s[ColorRole::error];
    const QString frame = QStringLiteral("border: 1px solid %1; border-radius: 10px; padding: 0 12px; background: %2;")
                              .arg(border.name(), s[ColorRole::surfaceContainerLowest].name());
    field_->setStyleSheet(QStringLiteral("QLineEdit { %1 font-size: 16px; } QLineEdit:focus { border: 2px solid %2; }")
                              .arg(frame, error_->text().isEmpty() ? s[ColorRole::primary].name() : s[ColorRole::error].name()));
    countryButton_->setStyleSheet(QStringLiteral("QPushButton { %1 color: %2; font-size: 15px; }").arg(frame, s[ColorRole::onSurface].name()));
    // The message reads in the page's direction; only the number stays left to right.
    error_->setLayoutDirection(QGuiApplication::layoutDirection());
    // AlignLeading follows the direction set just above: left in a left-to-right page, right in a
    // right-to-left one.
    error_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    error_->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(s[ColorRole::error].name()));
}

void PhoneInput::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) restyle();
    QWidget::changeEvent(event);
}
