/*
 * Builds the page that edits one call action and hands the edited action back. The constructor
 * fills the widgets from the action and ends with setMode(), which settles the radio buttons, the
 * ring box and the preview together. After that, typing leads to updatePreview() and a click on a
 * mode to setMode(), while action_ stays as it was given until _onSave() has accepted the input.
 * The stored duration alone carries the mode: below 1 means keep connected, 1 or more is the ring
 * time of a missed call.
 */
#include "iftt/thens_views/iftt_then_call_v.h"

#include "iftt/ift_page_link.h"
#include "iftt/ift_page_frame.h"
#include "l10n/local_number.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "wids/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// Both arguments are moved into members, so the body must read action_ and linkKey_; the
// parameters are left without a dependable value.
IFTT_thenCallV::IFTT_thenCallV(ThenCall action, QString linkKey, QWidget* parent)
    : QWidget(parent), action_(std::move(action)), linkKey_(std::move(linkKey)) {
    mode_ = action_.dur < 1 ? CallMode::keepConnected : CallMode::missedCall;
    IftPageFrame frame = IftPageFrame::build(this, tr("Make a call"), [this] { _onSave(); });
    QVBoxLayout* preview = nullptr;
    frame.column->addWidget(IftPageFrame::previewCard(QStringLiteral("phone_in_talk"), tr("Will call"), &preview));
    number_ = IftPageFrame::previewNumber(QStringLiteral("callPreviewNumber"), TextStyles::titleLarge);
    preview->addWidget(number_);
    modeLine_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    modeLine_->setObjectName(QStringLiteral("callPreviewMode"));
    preview->addWidget(modeLine_);

    frame.column->addWidget(IftPageFrame::sectionLabel(tr("Phone number")));
    phone_ = IftPageFrame::phoneField(QStringLiteral("callPhone"), action_.ph.value_or(QString()));
    frame.column->addWidget(phone_);
    phoneError_ = IftPageFrame::errorLabel(QStringLiteral("callPhoneError"));
    frame.column->addWidget(phoneError_);

    frame.column->addWidget(IftPageFrame::sectionLabel(tr("Call mode")));
    const struct {
        CallMode mode;
        QString title;
        QString text;
        QString name;
    } options[] = {{CallMode::keepConnected, tr("Keep connected"),
                    tr("The device keeps the line open until you hang up. Use it when you want to listen in or talk back."), QStringLiteral("callKeep")},
                   {CallMode::missedCall, tr("Missed call alert"), tr("The device rings for the chosen duration, then hangs up."),
                    QStringLiteral("callMissed")}};
    // Each lambda copies its own mode, because the options array is gone by the time a button is
    // clicked. It listens to clicked, which setChecked() does not emit, so setMode() can set the
    // buttons without calling itself again.
    for (const auto& option : options) {
        auto* radio = new QRadioButton(option.title);
        radio->setObjectName(option.name);
        const CallMode mode = option.mode;
        connect(radio, &QRadioButton::clicked, this, [this, mode] { setMode(mode); });
        frame.column->addWidget(radio);
        QLabel* text = plainLabel(option.text, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        text->setContentsMargins(28, 0, 0, 0);
        frame.column->addWidget(text);
    }

    // The ring field and its error line share this box, so hiding it takes both away at once.
    ringBox_ = new QWidget;
    auto* ringRows = new QVBoxLayout(ringBox_);
    ringRows->setContentsMargins(0, 6, 0, 0);
    auto* ringLine = new QHBoxLayout;
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(QStringLiteral("timer"), AppTheme::current()[ColorRole::primary], 22));
    ringLine->addWidget(glyph);
    ringLine->addWidget(plainLabel(tr("Ring duration (seconds)"), TextStyles::bodyMedium), 1);
    ring_ = IftPageFrame::filteredField(QStringLiteral("callRing"));
    ring_->setAlignment(Qt::AlignCenter);
    ring_->setMaximumWidth(90);
    // A duration of 40 shows as "40"; 0 has no ring time to show, so the field starts at "15",
    // which counts only if the user picks the missed call.
    ring_->setText(action_.dur < 1 ? QStringLiteral("15") : QString::number(action_.dur));
    ringLine->addWidget(ring_);
    ringLine->addWidget(plainLabel(tr("seconds"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false));
    ringRows->addLayout(ringLine);
    ringError_ = IftPageFrame::errorLabel(QStringLiteral("callRingError"));
    ringRows->addWidget(ringError_);
    frame.column->addWidget(ringBox_);
    frame.column->addStretch(1);

    connect(phone_, &QLineEdit::textChanged, this, [this] {
        IftPageFrame::setError(phoneError_, {});
        updatePreview();
    });
    connect(ring_, &QLineEdit::textChanged, this, [this] {
        IftPageFrame::setError(ringError_, {});
        updatePreview();
    });
    // Must come after the widgets above are built: it looks up both radio buttons and writes to
    // the ring box and the preview labels.
    setMode(mode_);
}

// Finds the button by the object name given in the constructor. The names must match there and
// here, since setMode() uses the result without a null check.
QAbstractButton* IFTT_thenCallV::modeOption(CallMode mode) const {
    return findChild<QAbstractButton*>(mode == CallMode::keepConnected ? QStringLiteral("callKeep") : QStringLiteral("callMissed"));
}
// Asks for the hidden flag rather than isVisible(), which would be false for as long as the page
// itself is not on screen.
bool IFTT_thenCallV::ringShown() const { return !ringBox_->isHidden(); }
QString IFTT_thenCallV::phoneError() const { return phoneError_->text(); }
QString IFTT_thenCallV::ringError() const { return ringError_->text(); }
QString IFTT_thenCallV::previewNumber() const { return number_->text(); }
QString IFTT_thenCallV::previewMode() const { return modeLine_->text(); }

void IFTT_thenCallV::setMode(CallMode mode) {
    mode_ = mode;
    modeOption(CallMode::keepConnected)->setChecked(mode == CallMode::keepConnected);
    modeOption(CallMode::missedCall)->setChecked(mode == CallMode::missedCall);
    ringBox_->setVisible(mode == CallMode::missedCall);
    updatePreview();
}

// Shows the input as it stands, before the checks of _onSave(): a ring time of 5000 is previewed
// as 5000, and text that is no number as 0 seconds.
void IFTT_thenCallV::updatePreview() {
    const QString trimmed = phone_->text().trimmed();
    number_->setText(trimmed.isEmpty() ? QStringLiteral("—") : trimmed);
    if (mode_ == CallMode::missedCall) {
        bool ok = false;
        const qint64 seconds = ring_->text().trimmed().toLongLong(&ok);
        modeLine_->setText(tr("Missed call alert") + QStringLiteral(" · ") + tr("for %1 seconds").arg(localNumber(ok ? seconds : 0)));
    } else {
        modeLine_->setText(tr("Keep connected"));
    }
}

// Checks the phone number first and the ring time second, stopping at the first failure with its
// error shown, the page open and action_ unchanged. Returns true once the action is handed back.
bool IFTT_thenCallV::_onSave() {
    const QString phone = phone_->text().trimmed();
    bool digit = false;
    // One ASCII digit anywhere is enough; "+" alone or an empty field is refused.
    for (QChar c : phone) digit = digit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    if (!digit) {
        IftPageFrame::setError(phoneError_, tr("Please enter your phone number"));
        return false;
    }
    // Stays 0 for keep connected, so a stored 20 switched to that mode is saved as 0, while a
    // stored -1 left in that mode remains -1.
    qint64 ring = 0;
    if (mode_ == CallMode::missedCall) {
        bool ok = false;
        ring = ring_->text().trimmed().toLongLong(&ok);
        // The lower limit also protects the mode, since a saved 0 would be read back as keep
        // connected. 1 and 3600 pass, 3601 and an empty field do not.
        if (!ok || ring < 1 || ring > 3600) {
            IftPageFrame::setError(ringError_, tr("Enter a number"));
            return false;
        }
    }
    action_.ph = phone;
    // Keep connected as it was read (any duration below 1): the held duration stays as the module holds it.
    if (mode_ == CallMode::missedCall || action_.dur >= 1) action_.dur = ring;
    LogA::i(QStringLiteral("then = ") + ThenBase(action_).toString());
    IftPageLink::handBack(linkKey_, ThenBase(action_));
    Navigator::closePage(this);
    return true;
}
