/*
 * Builds the card that asks for a module's local password and hands the answer back through the
 * modal frame. dLocalPassword() opens the card and waits; save() or the Cancel button finishes the
 * frame with a value, and the type of that value tells the two apart. The field holds the text:
 * the counter follows its changes, the eye switches how it is drawn, and save() reads it at the
 * end.
 */
#include "views/device_details/local_password_dialog.h"

#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LocalPasswordDialog::LocalPasswordDialog(const QString& targetLabel, const QString& mid, const QString& ip, QWidget* parent)
    : DialogCard(20, false, parent) {
    setObjectName(QStringLiteral("localPasswordDialog"));
    const ColorScheme& s = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new DialogBadge(QStringLiteral("lock"), s[ColorRole::primary], 32, 18, this));
    QLabel* title = dialogTitleLabel(tr("Local password"), TextStyles::titleMedium + 1);
    alignToStart(title);
    header->addWidget(title, 1);
    column->addLayout(header);
    QLabel* text = plainLabel(tr("Set local password for %1.").arg(targetLabel), TextStyles::bodyMedium, QFont::Normal, std::nullopt, true, this);
    text->setObjectName(QStringLiteral("localPasswordText"));
    column->addWidget(text);
    // Ids and addresses read left to right in every language.
    QLabel* details = plainLabel(QStringLiteral("\u2066ID: %1 | IP: %2\u2069").arg(mid, ip), TextStyles::bodySmall, QFont::Normal,
                                 ColorRole::onSurfaceVariant, true, this);
    details->setObjectName(QStringLiteral("localPasswordDetails"));
    column->addWidget(details);
    column->addSpacing(6);
    column->addWidget(plainLabel(tr("New password"), TextStyles::bodySmall, QFont::DemiBold, std::nullopt, false, this));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("localPasswordField"));
    // The field itself cuts typed or pasted text at the limit, so save() does not check the
    // length.
    field_->setMaxLength(kMaxLength);
    field_->setEchoMode(QLineEdit::Password);
    field_->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    field_->setLayoutDirection(Qt::LeftToRight);
    // The first icon and tooltip must match the Password echo mode set above, because
    // toggleShown() changes all three together.
    eye_ = field_->addAction(AppIcons::icon(QStringLiteral("visibility"), s[ColorRole::onSurfaceVariant], 20), QLineEdit::TrailingPosition);
    eye_->setObjectName(QStringLiteral("localPasswordEye"));
    eye_->setToolTip(tr("Show password"));
    connect(eye_, &QAction::triggered, this, &LocalPasswordDialog::toggleShown);
    column->addWidget(field_);
    auto* below = new QHBoxLayout;
    QLabel* note = plainLabel(tr("Leave empty to disable"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, this);
    below->addWidget(note, 1);
    counter_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false, this);
    counter_->setObjectName(QStringLiteral("localPasswordCounter"));
    below->addWidget(counter_);
    column->addLayout(below);
    // Counts UTF-16 units, the measure setMaxLength() also uses: five Latin letters show 5/31. The
    // isolate marks keep the two numbers in this order in a right-to-left layout.
    const auto count = [this] { counter_->setText(QStringLiteral("\u2066%1/%2\u2069").arg(field_->text().size()).arg(kMaxLength)); };
    connect(field_, &QLineEdit::textChanged, this, count);
    // textChanged has not fired yet, so the first 0/31 is written by hand.
    count();
    connect(field_, &QLineEdit::returnPressed, this, &LocalPasswordDialog::save);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Finishing with an invalid QVariant marks the cancel; dLocalPassword() turns it into no
    // answer.
    cancel_ = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel_->setObjectName(QStringLiteral("dialogCancel"));
    save_ = new AppButton(tr("Save"), [this] { save(); }, AppButtonVariant::primary);
    save_->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    setFocusProxy(field_);
}

// The text is a QString variant even when it is empty, so clearing the password stays distinct
// from cancelling.
void LocalPasswordDialog::save() { ModalFrame::finishFrom(this, QVariant(field_->text())); }

void LocalPasswordDialog::toggleShown() {
    // Read before the switch, so true means that the text was masked and is now to be shown.
    const bool hidden = field_->echoMode() == QLineEdit::Password;
    field_->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
    // The open eye while the text is hidden, the crossed-out eye while it is shown.
    eye_->setIcon(AppIcons::icon(hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                 AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    eye_->setToolTip(hidden ? tr("Hide password") : tr("Show password"));
}

void LocalPasswordDialog::showEvent(QShowEvent* event) {
    DialogCard::showEvent(event);
    // Queued so that the focus is set after this show event is done. With the field as context
    // object, the call is dropped if the field is destroyed first.
    QMetaObject::invokeMethod(field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// The arguments are taken by value, so they live in the coroutine's own frame while it is
// suspended.
Task<std::optional<QString>> dLocalPassword(QString targetLabel, QString mid, QString ip) {
    ModalFrame::Options frame;
    frame.maxWidth = 420;
    auto* dialog = new LocalPasswordDialog(targetLabel, mid, ip);
    const std::optional<QVariant> text = co_await ModalFrame::open(dialog, frame);
    // A dismissed frame gives none; "Cancel" gives an empty value that is not a text.
    if (!text || text->typeId() != QMetaType::QString) co_return std::nullopt;
    co_return text->toString();
}
