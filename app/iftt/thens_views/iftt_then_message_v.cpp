/*
 * Builds one page for three kinds of action, a notification, an SMS and a cloud SMS, and hands
 * back a newly made action on save. The type held at construction sets cloud_ and sms_, which
 * decide the texts and which widgets exist; later code tests the pointers of those a page may
 * lack. dyn_ tells whether the device writes the message, and setAutoMessage() keeps it in step
 * with the switch, the message box and the preview. _onSave() checks the phone number, then the
 * message, and replaces action_ only when both pass.
 */
#include "iftt/thens_views/iftt_then_message_v.h"

#include "iftt/ift_page_link.h"
#include "iftt/ift_page_frame.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "wids/plain_label.h"
#include "wids/w_toggle.h"
#include "wids/text_bounds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace detail_iftt_then_message_v {

// Compares with '0' to '9' instead of using QChar::isDigit(), which also accepts the digits of
// other scripts.
bool hasDigit(const QString& text) {
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
    return false;
}

}  // namespace detail_iftt_then_message_v

using namespace detail_iftt_then_message_v;

// Works in two passes: the first refuses any character outside digits, "+", spaces, brackets and
// hyphens, the second drops the separators and matches what is left against two forms. "(0912)
// 345-6789" becomes "09123456789" and passes as national; "9123456789" fits neither form.
bool isValidIfttCloudSmsPhone(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        const bool ok = c == QLatin1Char('+') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c.isSpace() || c == QLatin1Char('(') ||
                        c == QLatin1Char(')') || c == QLatin1Char('-');
        if (!ok) return false;
    }
    QString bare;
    for (QChar c : text.trimmed())
        if (!c.isSpace() && c != QLatin1Char('(') && c != QLatin1Char(')') && c != QLatin1Char('-')) bare.append(c);
    // A plus, a first digit from 1 to 9, then 1 to 14 more, so 2 to 15 digits in all: "+12" passes
    // and "+012" does not. The patterns are static so that they are compiled only once.
    static const QRegularExpression e164(QStringLiteral("^\\+[1-9][0-9]{1,14}\\z"));
    static const QRegularExpression national(QStringLiteral("^09[0-9]{9}\\z"));
    return e164.match(bare).hasMatch() || national.match(bare).hasMatch();
}

IFTT_thenMessageV::IFTT_thenMessageV(ThenBase action, bool autoMessageOffered, QString linkKey, QWidget* parent)
    : QWidget(parent), action_(std::move(action)), offered_(autoMessageOffered), linkKey_(std::move(linkKey)) {
    // With neither flag set the page is the notification one, and saving it makes a ThenNotify.
    cloud_ = action_.as<ThenCloudSms>() != nullptr;
    sms_ = action_.as<ThenSms>() != nullptr;
    // Brings the three types to one set of values. A cloud SMS gives no message text, so it counts
    // as written by the device.
    std::optional<QString> phone, message;
    bool flag = false;
    if (const auto* notify = action_.as<ThenNotify>()) {
        message = notify->message;
        flag = notify->dyn;
    } else if (const auto* sms = action_.as<ThenSms>()) {
        phone = sms->ph;
        message = sms->message;
        flag = sms->dyn;
    } else if (const auto* cloud = action_.as<ThenCloudSms>()) {
        phone = cloud->ph;
        flag = true;
    }
    // A stored automatic message opens as a typed one where automatic messages are not offered.
    // For a cloud SMS this may be false for now; the setAutoMessage() call at the end makes it
    // true again.
    dyn_ = flag && offered_;

    const QString title = cloud_ ? tr("Cloud SMS") : sms_ ? tr("Send SMS") : tr("Then Message");
    IftPageFrame frame = IftPageFrame::build(this, title, [this] { _onSave(); });
    QVBoxLayout* preview = nullptr;
    const QString icon = cloud_ ? QStringLiteral("cloud") : sms_ ? QStringLiteral("sms") : QStringLiteral("notifications");
    frame.column->addWidget(IftPageFrame::previewCard(icon, isSmsPage() ? tr("Will SMS to") : tr("Will push notification"), &preview));
    if (isSmsPage()) {
        number_ = IftPageFrame::previewNumber(QStringLiteral("messagePreviewNumber"), TextStyles::titleMedium);
        preview->addWidget(number_);
    }
    text_ = plainLabel(QString(), TextStyles::bodyMedium);
    text_->setObjectName(QStringLiteral("messagePreviewText"));
    preview->addWidget(text_);

    if (isSmsPage()) {
        frame.column->addWidget(IftPageFrame::sectionLabel(tr("Phone number")));
        phone_ = IftPageFrame::phoneField(QStringLiteral("messagePhone"), phone.value_or(QString()));
        frame.column->addWidget(phone_);
        phoneError_ = IftPageFrame::errorLabel(QStringLiteral("messagePhoneError"));
        frame.column->addWidget(phoneError_);
        connect(phone_, &QLineEdit::textChanged, this, [this] {
            IftPageFrame::setError(phoneError_, {});
            updatePreview();
        });
    }
    if (!cloud_) {
        frame.column->addWidget(IftPageFrame::sectionLabel(tr("Message")));
        if (offered_) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("messageAutoRow"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* glyph = new QLabel;
            glyph->setPixmap(AppIcons::pixmap(QStringLiteral("star_shine"), AppTheme::current()[ColorRole::primary], 22));
            line->addWidget(glyph);
            auto* texts = new QVBoxLayout;
            texts->addWidget(plainLabel(tr("Auto message"), TextStyles::bodyMedium, QFont::Bold));
            texts->addWidget(plainLabel(tr("Device generates the message based on the trigger"), TextStyles::bodySmall, QFont::Normal,
                                        ColorRole::onSurfaceVariant));
            line->addLayout(texts, 1);
            auto* toggle = new WSwitch;
            toggle->setObjectName(QStringLiteral("messageAuto"));
            toggle->setChecked(dyn_);
            // Uses clicked, not toggled, so the setChecked() in setAutoMessage() does not come
            // back here.
            connect(toggle, &QAbstractButton::clicked, this, [this](bool on) { setAutoMessage(on); });
            auto_ = toggle;
            line->addWidget(toggle);
            frame.column->addWidget(row);
        }
        // Holds the editor and its error line, so both hide together. Text typed before the switch
        // is turned on stays in the hidden editor and is there again when it is turned off.
        messageBox_ = new QWidget;
        auto* box = new QVBoxLayout(messageBox_);
        box->setContentsMargins(0, 0, 0, 0);
        // A message of a rule: far more than a text message or a notification shows; a longer stored
        // one is kept whole.
        auto* editor = new BoundedPlainTextEdit(kMaxMessage);
        message_ = editor;
        message_->setObjectName(QStringLiteral("messageText"));
        message_->setPlaceholderText(sms_ ? tr("Type the SMS message...") : tr("Type the notification message..."));
        // Room for four lines of the editor's font plus 16 pixels.
        message_->setFixedHeight(message_->fontMetrics().lineSpacing() * 4 + 16);
        // Called on the derived pointer because setPlainText() is not virtual in Qt. It also has
        // to run before the connect below, whose handler uses messageError_, not yet created here.
        editor->setPlainText(message.value_or(QString()));
        box->addWidget(message_);
        messageError_ = IftPageFrame::errorLabel(QStringLiteral("messageTextError"));
        box->addWidget(messageError_);
        connect(message_, &QPlainTextEdit::textChanged, this, [this] {
            IftPageFrame::setError(messageError_, {});
            updatePreview();
        });
        frame.column->addWidget(messageBox_);
    }
    frame.column->addStretch(1);
    // Comes last because it updates the switch, the message box and the preview, which must exist
    // by now where the page has them.
    setAutoMessage(dyn_);
}

QString IFTT_thenMessageV::phoneError() const { return phoneError_ ? phoneError_->text() : QString(); }
QString IFTT_thenMessageV::messageError() const { return messageError_ ? messageError_->text() : QString(); }
QString IFTT_thenMessageV::previewNumber() const { return number_ ? number_->text() : QString(); }
QString IFTT_thenMessageV::previewMessage() const { return text_->text(); }

// The argument is only a wish: a cloud SMS is automatic whatever is passed, and the other pages
// stay manual when automatic messages are not offered. The switch is then set to the outcome, not
// to the argument.
void IFTT_thenMessageV::setAutoMessage(bool on) {
    dyn_ = cloud_ || (on && offered_);
    if (auto_) auto_->setChecked(dyn_);
    if (messageBox_) messageBox_->setVisible(!dyn_);
    updatePreview();
}

// Italic marks words that are not the user's own, the automatic note and "(no message)". Each
// branch sets it explicitly, since the label keeps the font of the previous call.
void IFTT_thenMessageV::updatePreview() {
    if (number_) {
        const QString trimmed = phone_->text().trimmed();
        number_->setText(trimmed.isEmpty() ? QStringLiteral("—") : trimmed);
    }
    QFont font = text_->font();
    if (dyn_) {
        text_->setText(tr("Device generates the message based on the trigger"));
        font.setItalic(true);
    } else {
        const QString trimmed = message_ ? message_->toPlainText().trimmed() : QString();
        text_->setText(trimmed.isEmpty() ? tr("(no message)") : trimmed);
        font.setItalic(trimmed.isEmpty());
    }
    text_->setFont(font);
}

// On failure it shows one error and returns false, leaving action_ and the page as they are. On a
// cloud page an empty number gets the "enter" message, while "12" has a digit and so goes on to
// fail as invalid.
bool IFTT_thenMessageV::_onSave() {
    const QString phone = phone_ ? phone_->text().trimmed() : QString();
    if (isSmsPage() && !hasDigit(phone)) {
        IftPageFrame::setError(phoneError_, tr("Please enter your phone number"));
        return false;
    }
    if (cloud_) {
        if (!isValidIfttCloudSmsPhone(phone)) {
            IftPageFrame::setError(phoneError_, tr("Invalid phone number"));
            return false;
        }
        action_ = ThenBase(ThenCloudSms{phone});
    } else {
        // Safe to use without a null test, as the editor exists on every page but the cloud one.
        const QString message = message_->toPlainText().trimmed();
        if (!dyn_ && message.isEmpty()) {
            IftPageFrame::setError(messageError_, tr("Please fill in the required fields"));
            return false;
        }
        // Text left in the hidden editor is not saved: with "Hi" typed and the switch on, the
        // action gets no message and a true flag.
        const std::optional<QString> kept = dyn_ ? std::nullopt : std::optional<QString>(message);
        if (sms_) action_ = ThenBase(ThenSms{phone, kept, dyn_});
        else action_ = ThenBase(ThenNotify{kept, dyn_});
    }
    LogA::i(QStringLiteral("then = ") + action_.toString());
    // Handed back before the page closes, so the result does not depend on the page outliving
    // closePage().
    IftPageLink::handBack(linkKey_, action_);
    Navigator::closePage(this);
    return true;
}
