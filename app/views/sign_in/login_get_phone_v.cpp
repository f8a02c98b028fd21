/*
 * Shows the sign-in page, which leads on in three ways: a valid number requests an SMS code and
 * opens the PIN page, a demo number signs in directly, and offline mode signs in after a
 * confirmation dialog. Signals of the phone input update the last reported number and its
 * validity, from which the error text and the number to send are derived. A start-up guess or a
 * typed international prefix may change the country. Long work runs in coroutines that hold a
 * PageGuard and test it after waiting, since the page may close meanwhile.
 */
#include "views/sign_in/login_get_phone_v.h"
#include "services/cloud_http_client.h"
#include "platform/page_guard.h"

#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "platform/errors.h"
#include "platform/with_timeout.h"
#include "services/auth.h"
#include "services/country_detector_service.h"
#include "services/demo_mode_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/sign_in/login_legal_links.h"
#include "views/sign_in/phone_input.h"
#include "views/sign_in/pin_code_verification_v.h"
#include "views/sign_in/sign_in_parts.h"
#include "platform/navigator.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/value_text.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace detail_login_get_phone_v {

QPixmap logo(int size, qreal ratio) {
    // The pixmap is sized in device pixels but painted in logical ones: size 72 at ratio 2 gives
    // 144 x 144 pixels, while the drawing still covers 0 to 72. This keeps the logo sharp on
    // scaled displays.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/assets/icon/201_ivra_logo.svg")).render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

// A circle in the primary container colour holding a symbol.
QPixmap circleIcon(const QString& symbol, int size, qreal ratio) {
    const ColorScheme& s = AppTheme::current();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s[ColorRole::primaryContainer]);
    painter.drawEllipse(QRectF(0, 0, size, size));
    // The symbol takes 55 percent of the circle, rounded down: size 52 gives 28 with a margin of
    // 12 on each side, size 44 gives 24 with a margin of 10.
    const int inner = size * 11 / 20;
    painter.drawPixmap((size - inner) / 2, (size - inner) / 2,
                       AppIcons::pixmap(symbol, s[ColorRole::onPrimaryContainer], inner, ratio));
    return pixmap;
}

// The line gets no colour here. restyle finds it by its object name and sets the background
// through a style sheet, so a renamed line would stay unpainted after a theme change.
QWidget* thinLine() {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("signInDivider"));
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    return line;
}

// Call it only inside a catch block: elsewhere std::current_exception() is null and there is no
// error to describe.
QString errorText() { return Utils::generateErrorMessage(std::current_exception()); }

}  // namespace detail_login_get_phone_v

// Labels and buttons start without text and colours. The layout is built first, then the signals
// are connected, and the closing calls to retranslate, restyle and applyWidth fill in the rest;
// restyle needs the dividers to be in the widget tree by then.
LoginGetPhoneV::LoginGetPhoneV(QWidget* parent)
    : QWidget(parent),
      scaffold_(new CScaffold(this)),
      column_(new QWidget),
      columnLayout_(new QVBoxLayout(column_)),
      logo_(new QLabel),
      phoneIcon_(new QLabel),
      welcome_(new QLabel),
      intro_(new QLabel),
      fieldLabel_(new QLabel),
      input_(new PhoneInput),
      confirm_(new AppButton({}, [this] { _onDone(); }, AppButtonVariant::primary, {}, true)),
      legal_(new LoginLegalLinks(&Utils::launchExternalUrl)),
      or_(new QLabel),
      offline_(new AppButton({}, [this] { _onOfflineModeTap(); }, AppButtonVariant::secondary, QStringLiteral("wifi_off"), true)),
      offlineHint_(new QLabel),
      support_(new AppButton({}, [] { detach(Utils::launchExternalUrl(signInSupportUrl()), "LoginGetPhoneV::support"); },
                             AppButtonVariant::text, QStringLiteral("help"))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    scaffold_->setGradient(true);

    // The starting country until a guess, a typed prefix or the user changes it. The input's
    // signals are not connected yet, so this does not run _handlePhoneChanged.
    _phoneNumber.isoCode = QStringLiteral("US");
    input_->setCountry(_phoneNumber.isoCode);

    for (QLabel* label : {welcome_, intro_, fieldLabel_, or_, offlineHint_}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setAccessibleName(QStringLiteral("IVRA"));
    alignToStart(welcome_);
    alignToStart(intro_);
    alignToStart(fieldLabel_);
    welcome_->setObjectName(QStringLiteral("signInWelcome"));
    intro_->setObjectName(QStringLiteral("signInIntro"));
    or_->setAlignment(Qt::AlignCenter);
    offlineHint_->setAlignment(Qt::AlignCenter);
    confirm_->setObjectName(QStringLiteral("phoneConfirm"));
    confirm_->setFixedHeight(52);
    offline_->setObjectName(QStringLiteral("offlineMode"));
    support_->setObjectName(QStringLiteral("signInSupport"));

    columnLayout_->setContentsMargins(0, 16, 0, 24);
    columnLayout_->addWidget(logo_);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(14);
    heading->addWidget(phoneIcon_, 0, Qt::AlignTop);
    auto* headingText = new QVBoxLayout;
    headingText->setSpacing(4);
    headingText->addWidget(welcome_);
    headingText->addWidget(intro_);
    heading->addLayout(headingText, 1);
    columnLayout_->addLayout(heading);

    columnLayout_->addWidget(new AppCard(signInStack({fieldLabel_, input_, confirm_, legal_}, 12), {}, {20, 20, 20, 16}));

    auto* orRow = new QHBoxLayout;
    orRow->addWidget(detail_login_get_phone_v::thinLine(), 1, Qt::AlignVCenter);
    orRow->addWidget(or_);
    orRow->addWidget(detail_login_get_phone_v::thinLine(), 1, Qt::AlignVCenter);
    columnLayout_->addLayout(orRow);

    columnLayout_->addWidget(new AppCard(signInStack({offline_, offlineHint_}, 8), {}, {20, 16, 20, 16}));
    columnLayout_->addWidget(detail_login_get_phone_v::thinLine());
    columnLayout_->addWidget(support_, 0, Qt::AlignHCenter);
    columnLayout_->addStretch(1);

    scaffold_->setBody(signInScrollingColumn(column_));

    connect(input_, &PhoneInput::changed, this, &LoginGetPhoneV::_handlePhoneChanged);
    // The input judges the number; the page only remembers the verdict for validatePhone, which
    // can still accept a demo number the input calls invalid.
    connect(input_, &PhoneInput::validityChanged, this, [this](bool valid) {
        inputValid_ = valid;
        revalidate();
    });
    // No error is shown before the first edit or confirm, so an untouched empty field does not
    // greet the user with a complaint.
    connect(input_, &PhoneInput::edited, this, [this] {
        interacted_ = true;
        revalidate();
    });
    // On the desktop Enter in the field submits, as "Confirm" does.
    connect(input_->field(), &QLineEdit::returnPressed, this, &LoginGetPhoneV::_onDone);
    // Focusing the field ends the start-up guess of the country for good.
    input_->field()->installEventFilter(this);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &LoginGetPhoneV::restyle);
    retranslate();
    restyle();
    applyWidth();
}

// Stops a country lookup that is still waiting, as its callback works on members of this page.
LoginGetPhoneV::~LoginGetPhoneV() { detectionTimer_.cancel(); }

// Joins the digits of the dial code and of the typed number behind a plus: dial digits 1 and
// national digits 5550100 give +15550100. Returns none when either part has no digits, so a bare
// dial code never passes for a number.
std::optional<QString> LoginGetPhoneV::_composeE164Candidate(const QString& nationalText, const std::optional<QString>& dialCode) {
    if (nationalText.trimmed().isEmpty()) return std::nullopt;
    const QString dial = PhoneNumbers::asciiDigits(dialCode.value_or(QString()));
    const QString national = PhoneNumbers::asciiDigits(nationalText);
    if (dial.isEmpty() || national.isEmpty()) return std::nullopt;
    return QLatin1Char('+') + dial + national;
}

// Returns the error to show, or none when the number may be submitted. It changes nothing, so it
// can run on every edit and again in confirm.
std::optional<QString> LoginGetPhoneV::validatePhone() const {
    const QString text = input_->field()->text().trimmed();
    if (text.isEmpty()) return tr("Please enter your phone number");
    std::optional<QString> candidate;
    // The international form reported by the input wins; joining dial code and text is the
    // fallback while the input reports none.
    if (lastInternational_ && !lastInternational_->trimmed().isEmpty()) candidate = lastInternational_->trimmed();
    else candidate = _composeE164Candidate(text, lastDialCode_);
    // Demo numbers are accepted even if the input finds them invalid. Without any candidate the
    // raw text is checked.
    if (inputValid_ || DemoModeService::isDemoPhone(candidate.value_or(text))) return std::nullopt;
    return tr("Invalid phone number");
}

void LoginGetPhoneV::revalidate() {
    // No error becomes an empty string, which clears a message left from an earlier check.
    if (interacted_) input_->setErrorText(validatePhone().value_or(QString()));
}

// Takes over each report of the input. The number and dial code are stored first, because
// selecting a country makes the input report again and the later steps read these fields.
void LoginGetPhoneV::_handlePhoneChanged(const PhoneNumberValue& value) {
    lastInternational_ = value.international;
    lastDialCode_ = value.dialCode;
    const QString text = input_->field()->text();
    // Once something is typed, the start-up guess must not switch the country under the user.
    if (autoCountry_ && !text.trimmed().isEmpty()) autoCountry_ = false;
    if (!value.isoCode.isEmpty() && value.isoCode != _phoneNumber.isoCode) selectCountry(value.isoCode);
    _scheduleCountryDetection(text);
    revalidate();
}

// Waits for a pause in typing before looking up the country of an international number. Each call
// drops the waiting lookup first, so only the latest text counts, and changing to a national
// number or an empty field cancels it altogether.
void LoginGetPhoneV::_scheduleCountryDetection(const QString& text) {
    detectionTimer_.cancel();
    QString number;
    // Keeps plus signs and digits and drops spaces, brackets and dashes. Digits of other scripts
    // become ASCII through their numeric value, so an Arabic-Indic five is added as 5.
    for (const QChar c : text) {
        if (c == QLatin1Char('+')) number.append(c);
        else if (c.isDigit()) number.append(QChar(u'0' + c.digitValue()));
    }
    if (number.isEmpty()) return;
    // A leading 00 is treated as the international prefix: 0044 20 has become 004420 by now and
    // turns into +4420.
    if (number.startsWith(QLatin1String("00"))) number = QLatin1Char('+') + number.mid(2);
    if (!number.startsWith(QLatin1Char('+'))) return;  // a national number never changes the country
    // The timer goes with the page, so a detection never reaches a closed screen.
    detectionTimer_ = Clock::I().after(kCountryDetectionDelay, this, [this, number] {
        try {
            // The current country is read when the timer fires, not when it was set, so a choice
            // made during the delay is respected.
            const std::optional<QString> region = PhoneNumbers::regionOf(number, _phoneNumber.isoCode);
            if (region && !region->isEmpty() && *region != _phoneNumber.isoCode) selectCountry(*region);
        } catch (const std::exception&) {
            // The guess is a convenience: a failed lookup changes nothing.
        }
    });
}

void LoginGetPhoneV::selectCountry(const QString& isoCode) {
    PhoneNumberValue selected;
    selected.isoCode = isoCode;
    // Stored before setCountry, so that the report that follows finds the same code in
    // _handlePhoneChanged and does not select the country again.
    _phoneNumber = selected;
    input_->setCountry(isoCode);  // the input's picker follows and reports the number again
}

void LoginGetPhoneV::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times; the flag lets the country guess start only on the first.
    if (initialCountryScheduled_) return;
    initialCountryScheduled_ = true;
    // After the first frame.
    QMetaObject::invokeMethod(this, [this] { detach(_setInitialCountry(), "LoginGetPhoneV::_setInitialCountry"); }, Qt::QueuedConnection);
}

// Guesses the country once at start-up. The conditions are tested before the lookup to spare it,
// and again after it because the page kept running while the coroutine waited.
Task<> LoginGetPhoneV::_setInitialCountry() {
    if (!autoCountry_ || !input_->field()->text().trimmed().isEmpty()) co_return;
    const PageGuard self(this);
    const std::optional<QString> code = co_await CountryDetectorService::detectCountryCode();
    // The user may have focused or filled the field, or left the screen, meanwhile.
    if (!code || !self || !self->autoCountry_ || !self->input_->field()->text().trimmed().isEmpty()) co_return;
    // The guard was tested above, before any member was read; keep that order, since the page may
    // have been destroyed during the wait. No detected code leaves the starting country in place.
    if (*code != _phoneNumber.isoCode) self->selectCountry(*code);
}

bool LoginGetPhoneV::eventFilter(QObject* watched, QEvent* event) {
    // Only notes the focus and passes the event on, so the field still receives it.
    if (watched == input_->field() && event->type() == QEvent::FocusIn) autoCountry_ = false;
    return QWidget::eventFilter(watched, event);
}

// busy_ makes _onDone and _onOfflineModeTap ignore further presses, while the scaffold shows the
// loading state. Change both through this method to keep them in step.
void LoginGetPhoneV::setBusy(bool busy) {
    busy_ = busy;
    scaffold_->setLoading(busy);
}

// Reached from the Confirm button and from Enter in the field, so the busy check has to sit here
// and not in the button alone.
void LoginGetPhoneV::_onDone() {
    if (busy_) return;
    detach(confirm(), "LoginGetPhoneV::_onDone");
}

// Validates, then either signs in with a demo number or requests an SMS code and opens the PIN
// page. Failures end in a notice and a log entry and are not passed to the caller.
Task<> LoginGetPhoneV::confirm() {
    input_->field()->clearFocus();
    // From now on the error follows every change, even if Confirm was pressed on an untouched
    // field.
    interacted_ = true;
    if (const std::optional<QString> invalid = validatePhone()) {
        input_->setErrorText(*invalid);
        co_return;
    }
    input_->setErrorText({});
    const QString national = input_->field()->text().trimmed();
    const std::optional<QString> reported =
        lastInternational_ && !lastInternational_->trimmed().isEmpty() ? std::optional(lastInternational_->trimmed()) : std::nullopt;
    // The joined form serves only to recognise a demo number. A real request uses just the number
    // reported by the input.
    const std::optional<QString> international = reported ? reported : _composeE164Candidate(national, lastDialCode_);
    const std::optional<QString> demo = DemoModeService::resolveDemoPhone(international.value_or(national));
    const std::optional<QString> phone = demo ? demo : reported;
    // Validation can pass without a reported international number, so this stops the request when
    // there is neither that nor a demo number.
    if (!phone || phone->isEmpty()) {
        Snackbars::error(tr("Invalid phone number"));
        co_return;
    }

    const PageGuard self(this);
    if (demo) {
        setBusy(true);
        Snackbars::info(tr("Entering Demo Mode..."));
        try {
            // A demo number signs in with code 0 straight away: no SMS is requested and the PIN
            // page is not opened.
            co_await Auth::I().signinWithSmsCode(*demo, 0);
            // Busy stays: the shell replaces this screen.
            if (self && self->isVisible() && Navigator::canPop()) Navigator::pop();
        } catch (const std::exception& e) {
            // The notice does not depend on the page, so it appears even if the page has closed;
            // only the busy state needs the guard.
            AppNotice::error(detail_login_get_phone_v::errorText(), 15s);
            LogA::e(QStringLiteral("Demo sign-in failed: ") + QString::fromUtf8(e.what()));
            if (self) self->setBusy(false);
        }
        // Ends the demo path on success and failure alike, so a demo number never goes on to the
        // SMS request.
        co_return;
    }

    self->setBusy(true);
    Snackbars::info(tr("Requesting login code"));
    try {
        // The token is shared by the request and the timeout, so that running past
        // kCodeRequestLimit can cancel the request itself and not just the wait for it.
        auto abort = std::make_shared<CancelToken>();
        co_await withTimeout(Auth::I().reqSmsCode(*phone, abort), kCodeRequestLimit, QStringLiteral("The code request"),
                             cancelling(abort));
        if (self) PinCodeVerificationV::open(*phone);
    } catch (const std::exception& e) {
        AppNotice::error(detail_login_get_phone_v::errorText(), 15s);
        LogA::e(QStringLiteral("SMS code request failed: ") + QString::fromUtf8(e.what()));
    }
    // Runs after success and failure, unlike the demo and offline paths, which stay busy once
    // signed in. Here the user is not signed in yet and may need this screen again, for example
    // for another number.
    if (self) self->setBusy(false);
}

void LoginGetPhoneV::_onOfflineModeTap() {
    if (busy_) return;
    detach(enterOfflineMode(), "LoginGetPhoneV::_onOfflineModeTap");
}

// Asks first and turns busy only after a yes, so cancelling leaves the page as it was. A page
// closed while the dialog was open ends the attempt without signing in.
Task<> LoginGetPhoneV::enterOfflineMode() {
    const PageGuard self(this);
    const bool confirmed = co_await self->_showOfflineModeConfirmation();
    if (!confirmed || !self) co_return;
    self->setBusy(true);
    Snackbars::info(tr("Entering Offline Mode..."));
    try {
        co_await Auth::I().signinOfflineMode();
        // pop() names no page, so the checks keep it from closing another one when this page is
        // gone or hidden, or when nothing can be popped. The busy state stays on after success.
        if (self && self->isVisible() && Navigator::canPop()) Navigator::pop();
    } catch (const std::exception& e) {
        AppNotice::error(detail_login_get_phone_v::errorText(), 15s);
        LogA::e(QStringLiteral("Offline mode failed: ") + QString::fromUtf8(e.what()));
        if (self) self->setBusy(false);
    }
}

// One line of the offline dialog: a fixed 20 x 20 icon and the text, which takes the remaining
// width. The icon is aligned to the top so that it stays beside the first line when the text
// wraps.
QWidget* LoginGetPhoneV::_buildInfoRow(const QString& icon, const QColor& colour, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(icon, colour, 20, row->devicePixelRatioF()));
    glyph->setFixedSize(20, 20);
    layout->addWidget(glyph, 0, Qt::AlignTop);
    layout->addWidget(signInLabel(text), 1);
    return row;
}

// Builds the dialog card, waits for it to close and returns true only for "Continue Offline". The
// green rows list what works offline, the red ones what does not.
Task<bool> LoginGetPhoneV::_showOfflineModeConfirmation() {
    const ColorScheme& s = AppTheme::current();
    const QColor green(0x2E, 0x7D, 0x32), red = s[ColorRole::error];
    auto* card = new DialogCard(16);
    card->setObjectName(QStringLiteral("offlineModeDialog"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(8);
    auto* title = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("wifi_off"), s[ColorRole::primary], 24, devicePixelRatioF()));
    title->addWidget(icon);
    title->addWidget(signInLabel(tr("Offline Mode"), TextStyles::titleLarge, true), 1);
    column->addLayout(title);
    column->addWidget(signInLabel(tr("In Offline Mode:"), 0, true));
    column->addWidget(_buildInfoRow(QStringLiteral("check_circle"), green, tr("Control devices on your local WiFi network")));
    column->addWidget(_buildInfoRow(QStringLiteral("check_circle"), green, tr("Discover devices automatically")));
    column->addWidget(_buildInfoRow(QStringLiteral("cancel"), red, tr("No remote access from outside your network, LAN access only")));
    column->addWidget(_buildInfoRow(QStringLiteral("cancel"), red, tr("No cloud features (Events, etc.)")));
    column->addWidget(_buildInfoRow(QStringLiteral("cancel"), red, tr("No push notifications")));
    QLabel* later = signInLabel(tr("You can sign in with your phone number later to enable all features."));
    QFont italic = later->font();
    italic.setItalic(true);
    later->setFont(italic);
    column->addWidget(later);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), {}, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("offlineCancel"));
    auto* proceed = new AppButton(tr("Continue Offline"), {});
    proceed->setObjectName(QStringLiteral("offlineContinue"));
    // The handlers are set after construction because each needs the pointer of its own button,
    // from which finishFrom finds the dialog to close. The value given there is the answer awaited
    // below.
    cancel->setOnPressed([cancel] { ModalFrame::finishFrom(cancel, false); });
    proceed->setOnPressed([proceed] { ModalFrame::finishFrom(proceed, true); });
    actions->addWidget(cancel);
    actions->addWidget(proceed);
    column->addLayout(actions);
    // A dismissal counts as cancel.
    const std::optional<QVariant> answer = co_await openSignInDialog(card);
    co_return answer && answer->toBool();
}

// Sets every text that stays on the page, at construction and again on a language change. Add new
// labels here, not in the constructor, or they keep the old language.
void LoginGetPhoneV::retranslate() {
    scaffold_->appBar()->setTitle(tr("Phone Login"));
    welcome_->setText(tr("Welcome!"));
    intro_->setText(tr("Enter your phone number to sign in to the application."));
    fieldLabel_->setText(tr("Phone number"));
    confirm_->setText(tr("Confirm"));
    or_->setText(tr("OR"));
    offline_->setText(tr("Use Offline Mode"));
    offlineHint_->setText(tr("Control devices on your local network without internet"));
    support_->setText(tr("Support"));
    // An error already on display is produced anew in the current language.
    if (interacted_) revalidate();
}

// Applies everything that depends on the theme or on wide_. It runs at construction, on a theme
// change and when the width crosses the limit, so it must be safe to repeat; each step sets a
// value outright and adds nothing to the last one.
void LoginGetPhoneV::restyle() {
    const ColorScheme& s = AppTheme::current();
    const qreal ratio = devicePixelRatioF();
    logo_->setPixmap(detail_login_get_phone_v::logo(wide_ ? 96 : 72, ratio));
    phoneIcon_->setPixmap(detail_login_get_phone_v::circleIcon(QStringLiteral("call"), wide_ ? 52 : 44, ratio));
    QFont heading = welcome_->font();
    heading.setPixelSize(wide_ ? 28 : 24);
    heading.setWeight(QFont::Bold);
    welcome_->setFont(heading);
    QFont body = intro_->font();
    body.setPixelSize(wide_ ? TextStyles::titleMedium : TextStyles::bodyMedium);
    intro_->setFont(body);
    const QString muted = QStringLiteral("color: %1;").arg(s[ColorRole::onSurfaceVariant].name());
    intro_->setStyleSheet(muted);
    offlineHint_->setStyleSheet(muted + QStringLiteral(" font-size: 12px;"));
    or_->setStyleSheet(muted + QStringLiteral(" padding: 0 10px;"));
    QFont label = fieldLabel_->font();
    label.setWeight(QFont::DemiBold);
    fieldLabel_->setFont(label);
    // The dividers have no member of their own, so they are looked up by the object name given in
    // thinLine.
    for (QWidget* line : findChildren<QWidget*>(QStringLiteral("signInDivider")))
        line->setStyleSheet(QStringLiteral("background: %1;").arg(s[ColorRole::outlineVariant].name()));
    columnLayout_->setSpacing(wide_ ? 24 : 18);
}

void LoginGetPhoneV::applyWidth() {
    // 440 wide at most; 520 in a window at least 600 wide, with larger type and spacing.
    const bool wide = width() >= 600;
    column_->setMaximumWidth(wide ? 520 : 440);
    // Pixmaps and fonts are redone only when the limit is crossed: going from 599 to 600 restyles,
    // going from 700 to 800 does not.
    if (wide != wide_) {
        wide_ = wide;
        restyle();
    }
}

void LoginGetPhoneV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

void LoginGetPhoneV::changeEvent(QEvent* event) {
    // Texts set with setText do not follow a new translator by themselves, so they are set again
    // here.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}
