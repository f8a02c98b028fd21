/*
 * Builds the yes-or-no question and the one-button message, and turns the way they close into
 * something a caller can await. Both cards start from headColumn and then append their own
 * buttons. A click passes a bool to ModalFrame::finishFrom, and the co_await on ModalFrame::open
 * in dConfirmation or dInfo resumes with the outcome. Colours are read from the current theme
 * while a card is being built.
 */
#include "dialogs/d_confirmation.h"

#include "dialogs/modal_frame.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace detail_d_confirmation {

// The column the two dialogs share: badge, title when given, message; the buttons go below.
QVBoxLayout* headColumn(QWidget* card, DialogBadge* badge, const std::optional<QString>& title, const QString& message) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 20);
    // The gaps are added by hand rather than by the layout, so the 8 pixels under the title
    // disappear together with an absent title.
    column->setSpacing(0);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    if (title) {
        QLabel* titleLabel = dialogTitleLabel(*title, TextStyles::titleLarge - 2);
        titleLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(titleLabel);
        column->addSpacing(8);
    }
    QLabel* messageLabel = plainLabel(message, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, card);
    // InfoDialog finds the label by this name and needs it to be there, so rename it in both
    // places.
    messageLabel->setObjectName(QStringLiteral("dialogMessage"));
    messageLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(messageLabel);
    column->addSpacing(22);
    return column;
}

// A filled button in the error colour, for the confirm button of a destructive question.
void paintDestructive(AppButton* button) {
    const ColorScheme& s = AppTheme::current();
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; }")
                              .arg(s[ColorRole::error].name(), s[ColorRole::onError].name()));
}

}  // namespace detail_d_confirmation

ConfirmationDialog::ConfirmationDialog(const QString& message, const ConfirmationOptions& options, QWidget* parent)
    : DialogCard(20, false, parent) {
    setObjectName(QStringLiteral("confirmationDialog"));
    const ColorScheme& s = AppTheme::current();
    const QColor accent = options.destructive ? s[ColorRole::error] : s[ColorRole::primary];
    // A given icon wins over both defaults: a destructive question without one shows "warning",
    // but with one it keeps the caller's symbol and changes just the colour.
    const QString icon = options.icon.value_or(options.destructive ? QStringLiteral("warning") : QStringLiteral("help"));
    badge_ = new DialogBadge(icon, accent, 56, 28, this);
    QVBoxLayout* column = detail_d_confirmation::headColumn(this, badge_, options.title, message);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // "No" is an answer of its own: false goes to the frame, which dConfirmation keeps apart from
    // a dismissal.
    cancel_ = new AppButton(options.cancelLabel.value_or(tr("No")), [this] { ModalFrame::finishFrom(this, false); },
                            AppButtonVariant::secondary, {}, true);
    cancel_->setObjectName(QStringLiteral("dialogCancel"));
    confirm_ = new AppButton(options.confirmLabel.value_or(tr("Yes")), [this] { ModalFrame::finishFrom(this, true); },
                             AppButtonVariant::primary, {}, true);
    confirm_->setObjectName(QStringLiteral("dialogConfirm"));
    confirm_->setDefault(true);  // Enter confirms
    // The accent above reaches only the badge, so the button is recoloured separately, once it
    // exists.
    if (options.destructive) detail_d_confirmation::paintDestructive(confirm_);
    // The row follows the reading direction: cancel at the start edge, confirm at the end.
    buttons->addWidget(cancel_, 1);
    // Equal stretch factors share the row evenly, so a longer label on one side does not shrink
    // the other while both fit.
    buttons->addWidget(confirm_, 1);
    column->addLayout(buttons);
}

InfoDialog::InfoDialog(const QString& message, const std::optional<QString>& title, QWidget* parent) : DialogCard(20, false, parent) {
    setObjectName(QStringLiteral("infoDialog"));
    badge_ = new DialogBadge(QStringLiteral("info"), AppTheme::current()[ColorRole::primary], 56, 28, this);
    QVBoxLayout* column = detail_d_confirmation::headColumn(this, badge_, title, message);
    // What it tells may be worth copying (an address no browser opened).
    findChild<QLabel*>(QStringLiteral("dialogMessage"))->setTextInteractionFlags(Qt::TextSelectableByMouse);
    confirm_ = new AppButton(tr("Confirm"), [this] { ModalFrame::finishFrom(this, true); }, AppButtonVariant::primary, {}, true);
    confirm_->setObjectName(QStringLiteral("dialogConfirm"));
    confirm_->setDefault(true);
    column->addWidget(confirm_);
}

Task<std::optional<bool>> dConfirmation(QString message, ConfirmationOptions options) {
    ModalFrame::Options frame;
    frame.maxWidth = ConfirmationDialog::kMaxWidth;
    const std::optional<QVariant> answer = co_await ModalFrame::open(new ConfirmationDialog(message, options), frame);
    // An empty optional means dismissed and one holding false means cancelled. A bare `if
    // (result)` in a caller would therefore be true for "No" as well; the value inside has to be
    // tested.
    if (!answer) co_return std::nullopt;
    co_return answer->toBool();
}

Task<> dInfo(QString message, std::optional<QString> title) {
    ModalFrame::Options frame;
    // The information card has no width of its own, so changing this constant resizes both
    // dialogs.
    frame.maxWidth = ConfirmationDialog::kMaxWidth;
    // The outcome is dropped: the button and a dismissal both simply let the caller continue.
    co_await ModalFrame::open(new InfoDialog(message, title), frame);
}

Task<> Utils::info(QString message, std::optional<QString> title) { co_await dInfo(std::move(message), std::move(title)); }
