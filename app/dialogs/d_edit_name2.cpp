/*
 * Builds a one-line text prompt and hands back what the user confirmed. Each change of the field's
 * text runs refresh(), which works out the clear button, the error line and the state of Confirm
 * from that text alone. The Confirm button and the return key both end in submit(), which repeats
 * the check and closes the surrounding frame with the text. dEditName2() opens the card in a
 * ModalFrame, waits for that result and turns it into an optional string.
 */
#include "dialogs/d_edit_name2.h"

#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TextDialog::TextDialog(const QString& title, EditName2Options options, QWidget* parent)
    : DialogCard(20, false, parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("textDialog"));
    const ColorScheme& s = AppTheme::current();
    const KeyboardType keyboard = options_.keyboardType.value_or(KeyboardType::text);
    // An absent keyboard type counts as ordinary text. The flag has to be settled here because the
    // font, size and alignment of the field below all depend on it.
    numeric_ = keyboard == KeyboardType::number || keyboard == KeyboardType::decimal;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 12, 16);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    if (!options_.prefixIcon.isEmpty()) header->addWidget(new DialogBadge(options_.prefixIcon, s[ColorRole::primary], 32, 18, this));
    QLabel* titleLabel = dialogTitleLabel(title, TextStyles::titleMedium + 1);
    alignToStart(titleLabel);
    header->addWidget(titleLabel, 1);
    header->addWidget(dialogCloseButton());
    column->addLayout(header);
    column->addSpacing(14);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 8, 0);
    body->setSpacing(6);
    field_ = new QLineEdit(options_.initialName, this);
    boundTextField(field_, options_.maxLength);
    field_->setObjectName(QStringLiteral("textDialogField"));
    field_->setPlaceholderText(options_.hint);
    field_->setInputMethodHints(inputHintsFor(keyboard));
    // Set on the field alone, so the title and buttons keep the interface's direction.
    if (options_.textDirection) field_->setLayoutDirection(*options_.textDirection);
    QFont font = numeric_ ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : field_->font();
    font.setPixelSize(numeric_ ? 22 : TextStyles::bodyMedium + 2);
    font.setWeight(numeric_ ? QFont::Bold : QFont::DemiBold);
    field_->setFont(font);
    // AlignLeading follows the field's own layout direction, so a direction given in the options
    // also decides at which edge ordinary text starts.
    field_->setAlignment(numeric_ ? Qt::AlignCenter : Qt::AlignLeading | Qt::AlignVCenter);
    clear_ = field_->addAction(AppIcons::icon(QStringLiteral("cancel"), s[ColorRole::onSurfaceVariant], 20), QLineEdit::TrailingPosition);
    clear_->setObjectName(QStringLiteral("textDialogClear"));
    connect(clear_, &QAction::triggered, field_, &QLineEdit::clear);
    body->addWidget(field_);
    error_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error, true, this);
    error_->setObjectName(QStringLiteral("textDialogError"));
    error_->setMaximumHeight(error_->fontMetrics().lineSpacing() * 3 + 2);  // at most three lines
    alignToStart(error_, Qt::AlignTop);
    body->addWidget(error_);
    column->addLayout(body);
    column->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 8, 0);
    buttons->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    confirm_ = new AppButton(tr("Confirm"), [this] { submit(); }, AppButtonVariant::primary, QStringLiteral("check"));
    confirm_->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);

    connect(field_, &QLineEdit::textChanged, this, &TextDialog::refresh);
    connect(field_, &QLineEdit::returnPressed, this, &TextDialog::submit);
    // Typing replaces a starting text.
    if (!options_.initialName.isEmpty()) field_->selectAll();
    setFocusProxy(field_);
    // The starting text was set before textChanged was connected, so the first state must be
    // computed here. With an empty start this hides the clear button and disables Confirm.
    refresh();
}

// Reads the action's own flag as refresh() last set it, not whether the dialog is on screen.
bool TextDialog::clearButtonShown() const { return clear_->isVisible(); }

// An absent result means the text is accepted. A validator that returns an empty string still
// refuses it, because callers test for presence and not for content.
std::optional<QString> TextDialog::errorFor(const QString& text) const {
    if (!options_.validator) return std::nullopt;
    return options_.validator(text);
}

// Blankness is judged on the trimmed text, while the validator gets the raw one. Three spaces
// without a validator show the clear button and no error, yet Confirm stays disabled.
void TextDialog::refresh() {
    const QString text = field_->text();
    clear_->setVisible(!text.isEmpty());
    const std::optional<QString> error = errorFor(text);
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    // AppButton enables itself by its handler; the dialog's rule decides on top of that.
    confirm_->setEnabled(!text.trimmed().isEmpty() && !error);
}

// The return key arrives here without regard to the Confirm button's state, so both conditions are
// checked again. The text goes out untrimmed: " Pump " keeps its two spaces.
void TextDialog::submit() {
    const QString text = field_->text();
    if (text.trimmed().isEmpty() || errorFor(text)) return;
    ModalFrame::finishFrom(this, text);
}

// Queuing puts the focus change behind the work already in progress; with the field as context,
// the call is dropped if the field is destroyed first.
void TextDialog::showEvent(QShowEvent* event) {
    DialogCard::showEvent(event);
    // The field takes the keyboard at once (after the frame has taken it for itself).
    QMetaObject::invokeMethod(field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

Task<std::optional<QString>> dEditName2(QString title, EditName2Options options) {
    ModalFrame::Options frame;
    frame.maxWidth = TextDialog::kMaxWidth;
    auto* dialog = new TextDialog(title, std::move(options));
    const std::optional<QVariant> text = co_await ModalFrame::open(dialog, frame);
    if (!text) co_return std::nullopt;
    co_return text->toString();
}
