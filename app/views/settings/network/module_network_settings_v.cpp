/*
 * Builds the form once in the constructor, then keeps the page in step with a few state members:
 * the mode, the current name, the selected network, the scan outcome and the advanced toggle. The
 * handlers for mode, name and network choice change those members first and call updateView()
 * last, which repaints the page and lets updateAdvancedBox() create or delete the address fields.
 * save() takes the name, password and addresses from the form and the mode from the state. Both
 * coroutines hold a PageGuard across their co_await, because the page may be gone when the answer
 * arrives.
 */
#include "views/settings/network/module_network_settings_v.h"
#include "services/cloud_http_client.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "platform/with_timeout.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/network_validators.h"
#include "views/settings/network/network_form_parts.h"
#include "views/settings/network/network_scan_panel.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/app_form.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/w_custom_text_form_field.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace detail_module_network_settings_v {

namespace NV = NetworkValidators;

// The colour is read from the theme at the time of the call and drawn into the pixmap, so a later
// theme change does not recolour an existing symbol. The fixed square keeps the layout steady
// whatever pixel size the pixmap has.
QLabel* modeSymbol(const QString& name, ColorRole colour, int size) {
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(name, AppTheme::current()[colour], size, 2.0));
    icon->setFixedSize(size, size);
    icon->setScaledContents(true);
    return icon;
}

// The scan in a frame that holds what it calls: the 12 s limit may end the waiter first.
Task<QList<WifiNetworkM>> runScan(ModuleNetworkSettingsV::Scanner scanner, RestService rest) {
    // An empty std::function tests false, which selects the module's own scan; with a scanner
    // given, `rest` is not used.
    if (scanner) co_return co_await scanner();
    co_return co_await rest.jrpc_wifi_scan_sync();
}

// One mode card: icon, title, subtitle; the chosen one in its accent with a thicker border and a tick.
AppCard* modeCard(const QString& objectName, const QString& icon, ColorRole accent, const QString& title, const QString& subtitle,
                  std::function<void()> onTap) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(modeSymbol(icon, accent, 28), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = plainLabel(title, TextStyles::titleMedium, QFont::DemiBold, ColorRole::onSurface, true);
    // markCard() finds this label by its object name, as it does the tick below, so both names
    // must stay the same in the two functions.
    titleLabel->setObjectName(QStringLiteral("modeTitle"));
    alignToStart(titleLabel);
    texts->addWidget(titleLabel);
    QLabel* subtitleLabel = plainLabel(subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true);
    alignToStart(subtitleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    // The tick is created for both cards and only shown or hidden later.
    QLabel* tick = modeSymbol(QStringLiteral("check_circle"), accent, 22);
    tick->setObjectName(QStringLiteral("modeChosen"));
    row->addWidget(tick, 0, Qt::AlignTop);
    AppCard::Handlers handlers;
    handlers.onTap = std::move(onTap);
    auto* card = new AppCard(body, handlers, QMargins(14, 14, 14, 14));
    card->setObjectName(objectName);
    card->setAccessibleName(title);
    return card;
}

// Sets every visual trait for both outcomes, so it can be called again in either direction: a card
// that is no longer chosen gets the thin outline, no fill, no tick and an empty style sheet, which
// gives the title its normal colour back.
void markCard(AppCard* card, bool chosen, ColorRole accent) {
    const ColorScheme& s = AppTheme::current();
    card->setBorder(chosen ? QPen(s[accent], 2.5) : QPen(s[ColorRole::outlineVariant], 1));
    QColor fill = s[accent];
    fill.setAlphaF(0.08);
    card->setFillColor(chosen ? std::optional<QColor>(fill) : std::nullopt);
    if (QLabel* tick = card->findChild<QLabel*>(QStringLiteral("modeChosen"))) tick->setVisible(chosen);
    if (QLabel* title = card->findChild<QLabel*>(QStringLiteral("modeTitle")))
        title->setStyleSheet(chosen ? QStringLiteral("color: %1;").arg(s[accent].name()) : QString());
    card->update();
}

// Null gives an empty string. The address fields are held in QPointers that turn null when their
// box is deleted, and this lets callers read them without a check of their own.
QString lineText(WCustomTextFormField* field) { return field ? field->lineEdit()->text() : QString(); }

}  // namespace detail_module_network_settings_v

using namespace detail_module_network_settings_v;

// `isAp_` is read from `config_` and not from the parameter, which has been moved from by then;
// this relies on `config_` being declared earlier in the class. Any value other than 1 starts the
// page in station mode.
ModuleNetworkSettingsV::ModuleNetworkSettingsV(QString localIp, LConfigM config, bool scanSupported, Scanner scanner, QString mid,
                                               QString authLabel, QWidget* parent)
    : QWidget(parent),
      ip_(std::move(localIp)),
      config_(std::move(config)),
      scanSupported_(scanSupported),
      scanner_(std::move(scanner)),
      mid_(std::move(mid)),
      authLabel_(std::move(authLabel)),
      isAp_(config_.isAp == 1),
      advancedOpen_(false) {
    setObjectName(QStringLiteral("ModuleNetworkSettingsV"));
    advancedOpen_ = _hasInitialAdvancedNetwork();
    currentName_ = config_.ssid.value_or(QString());
    // A stored static address without a gateway gets a derived one. Remembering it in
    // `autoGateway_` marks it as automatic, so it follows later edits of the address;
    // _initialGatewayIp() puts the same value in the field.
    const bool gatewayBlank = config_.ipg.value_or(QString()).trimmed().isEmpty();
    const QString staticIp = config_.ips.value_or(QString()).trimmed();
    if (gatewayBlank && NV::parseIpv4Host(staticIp)) autoGateway_ = NV::defaultGatewayFor(staticIp);

    save_ = new AppButton(tr("Save"), [this] { _onDone(); }, AppButtonVariant::text, QStringLiteral("check"));
    save_->setObjectName(QStringLiteral("networkSave"));
    const PageFrame::Built frame = NetworkForms::pageFrame(this, tr("Network Setup"), {save_});
    scaffold_ = frame.scaffold;
    QVBoxLayout* column = frame.column;

    form_ = new AppForm;
    auto* formColumn = new QVBoxLayout(form_);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(14);
    QLabel* heading = plainLabel(tr("How would you communicate with the device?"), TextStyles::titleMedium + 2, QFont::DemiBold);
    alignToStart(heading);
    formColumn->addWidget(heading);
    QLabel* sub = plainLabel(tr("Choose one of the options below"), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    alignToStart(sub);
    formColumn->addWidget(sub);
    formColumn->addWidget(modeCards());
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    formColumn->addWidget(divider);

    // The panel keeps no scan logic of its own here: it reports a scan request or a tapped
    // network, and the page holds the results and hands them back through setState().
    scanPanel_ = new NetworkScanPanel([this] { detach(_scanForNetworks(), "network scan"); },
                                      [this](const WifiNetworkM& network) { _selectNetwork(network); });
    formColumn->addWidget(scanPanel_);

    WCustomTextFormField::Params ssid;
    ssid.name = QStringLiteral("ssid");
    // The stored name goes through the same cleaning that save() and the name comparisons use, so
    // an untouched field matches currentNameCleaned().
    ssid.initialValue = NV::sanitizeWifiText(config_.ssid);
    ssid.decoration = InputDecoration{tr("WiFi Name"), tr("e.g. MyHomeWiFi")};
    ssid.textDirection = Qt::LeftToRight;
    ssid.validator = [](const QString& value) {
        return NV::wifiSsid(value, tr("Too long for the device: use at most 31 English or 15 Persian letters"), tr("Field cannot be empty"));
    };
    ssid.onChanged = [this](const QString& text) { _onSsidChanged(text); };
    ssid_ = new WCustomTextFormField(ssid);
    ssid_->setObjectName(QStringLiteral("network-ssid-field"));
    formColumn->addWidget(ssid_);
    formColumn->addWidget(passwordRow());

    auto* infoBody = new QWidget;
    auto* infoRow = new QHBoxLayout(infoBody);
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->setSpacing(10);
    infoRow->addWidget(modeSymbol(QStringLiteral("info"), ColorRole::onSurfaceVariant, 20), 0, Qt::AlignTop);
    info_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurface, true);
    info_->setObjectName(QStringLiteral("networkInfoText"));
    alignToStart(info_);
    infoRow->addWidget(info_, 1);
    infoCard_ = new AppCard(infoBody, {}, QMargins(14, 12, 14, 12));
    infoCard_->setObjectName(QStringLiteral("networkInfoBox"));
    formColumn->addWidget(infoCard_);

    advancedRow_ = new QWidget;
    auto* advancedLine = new QHBoxLayout(advancedRow_);
    advancedLine->setContentsMargins(0, 0, 0, 0);
    advancedLine->setSpacing(4);
    advanced_ = new AppButton(tr("Advanced Settings"), [this] {
        advancedOpen_ = !advancedOpen_;
        updateView();
    }, AppButtonVariant::text);
    advanced_->setObjectName(QStringLiteral("networkAdvanced"));
    advancedLine->addWidget(advanced_);
    advancedArrow_ = new QLabel;
    advancedArrow_->setFixedSize(20, 20);
    advancedArrow_->setScaledContents(true);
    advancedLine->addWidget(advancedArrow_);
    advancedLine->addStretch(1);
    formColumn->addWidget(advancedRow_);
    // An empty layout that reserves the place under the toggle, so the box can come and go without
    // disturbing the rest of the form.
    advancedHolder_ = new QVBoxLayout;
    advancedHolder_->setContentsMargins(0, 0, 0, 0);
    formColumn->addLayout(advancedHolder_);
    column->addWidget(form_);
    column->addStretch(1);

    // Enter moves on to the next field, and saves in the last one.
    connect(ssid_->lineEdit(), &QLineEdit::returnPressed, this, [this] { password_->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(password_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // `ips_` is null both before the box is first built and after it is deleted; the password
        // is then the last field and Enter saves.
        if (ips_) ips_->lineEdit()->setFocus(Qt::TabFocusReason);
        else _onDone();
    });
    // Needs every widget above to exist. Until it runs, no card is marked, the info text is empty
    // and the address box is not built, even when the toggle starts open.
    updateView();
}

// This body runs before QWidget deletes the children, so the password field is still alive and can
// be cleared. The optional values of the configuration copy are dropped as well, not just the
// typed text.
ModuleNetworkSettingsV::~ModuleNetworkSettingsV() {
    if (password_) password_->lineEdit()->clear();
    config_.password.reset();
    config_.mqp.reset();
    config_.wp.reset();
    config_.token.reset();
    config_.tokenm.reset();
}

// Only creates the cards; markCard() shows which one is chosen. The equal stretch of 1 shares the
// width evenly.
QWidget* ModuleNetworkSettingsV::modeCards() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    stationCard_ = modeCard(QStringLiteral("networkModeStation"), QStringLiteral("wifi"), ColorRole::primary, tr("Connect to WiFi"),
                            tr("Device will connect to your home or office WiFi"), [this] { _setApMode(false); });
    hotspotCard_ = modeCard(QStringLiteral("networkModeHotspot"), QStringLiteral("wifi_tethering"), ColorRole::secondary,
                            tr("Create Hotspot"), tr("Device creates its own network"), [this] { _setApMode(true); });
    row->addWidget(stationCard_, 1);
    row->addWidget(hotspotCard_, 1);
    return box;
}

QWidget* ModuleNetworkSettingsV::passwordRow() {
    WCustomTextFormField::Params password;
    password.name = QStringLiteral("password");
    password.initialValue = NV::sanitizeWifiText(config_.password);
    password.decoration = InputDecoration{tr("Password"), QString()};
    password.textDirection = Qt::LeftToRight;
    password.obscureText = true;
    password.validator = [this](const QString& value) -> std::optional<QString> {
        // An empty password is accepted for a selected open network before the general rule, which
        // has a message for empty input, is asked. The state is read when validation runs, so a
        // mode or network changed after the field was built counts.
        if (_selectedNetworkIsOpen() && NV::sanitizeWifiText(value).isEmpty()) return std::nullopt;
        return NV::wifiPassword(value, isAp_, tr("Too long for the device: use at most 31 English or 15 Persian letters"),
                                tr("Password must be at least 8 characters"), tr("Field cannot be empty"));
    };
    password_ = new WCustomTextFormField(password);
    password_->setObjectName(QStringLiteral("network-password-field"));
    // Kept as a member because _selectNetwork() needs the button to mask the text again.
    eye_ = NetworkForms::eyeButton(password_->lineEdit(), QStringLiteral("wifi-password-visibility"));
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(password_, 1);
    row->addWidget(eye_, 0, Qt::AlignVCenter);
    return box;
}

WCustomTextFormField* ModuleNetworkSettingsV::field(const QString& name) const {
    if (name == QLatin1String("ssid")) return ssid_;
    if (name == QLatin1String("password")) return password_;
    if (name == QLatin1String("ips")) return ips_;
    if (name == QLatin1String("ipg")) return ipg_;
    return nullptr;
}

QString ModuleNetworkSettingsV::currentNameCleaned() const { return NV::sanitizeWifiText(currentName_); }

// Reads the configuration and not the field, so the answer stays the same while the user types.
// Text made only of spaces counts as no address.
std::optional<QString> ModuleNetworkSettingsV::_initialStaticIp() const {
    const QString ip = config_.ips.value_or(QString()).trimmed();
    return ip.isEmpty() ? std::nullopt : std::optional<QString>(ip);
}

// A stored gateway wins, then one derived from a stored address that parses as an IPv4 host, and
// otherwise there is none.
std::optional<QString> ModuleNetworkSettingsV::_initialGatewayIp() const {
    const QString gateway = config_.ipg.value_or(QString()).trimmed();
    if (!gateway.isEmpty()) return gateway;
    const std::optional<QString> ip = _initialStaticIp();
    if (ip && NV::parseIpv4Host(*ip)) return NV::defaultGatewayFor(*ip);
    return std::nullopt;
}

// One of the two values is enough: a blank address with a stored gateway gives true, while two
// blank values give false and the advanced section is then never offered.
bool ModuleNetworkSettingsV::_hasInitialAdvancedNetwork() const {
    return !config_.ips.value_or(QString()).trimmed().isEmpty() || !config_.ipg.value_or(QString()).trimmed().isEmpty();
}

bool ModuleNetworkSettingsV::_canShowAdvancedNetwork() const { return !isAp_ && _hasInitialAdvancedNetwork(); }

// `advancedOpen_` may stay true in hotspot mode, so the toggle alone does not tell whether the
// address fields are in use.
bool ModuleNetworkSettingsV::_advancedNetworkActive() const { return _canShowAdvancedNetwork() && advancedOpen_; }

// The name must still match the selected network. With an open "Cafe" selected, typing "Cafe2"
// ends the match and the usual password rule applies again.
bool ModuleNetworkSettingsV::_selectedNetworkIsOpen() const {
    return !isAp_ && selected_ && selected_->encryption == 0 && currentNameCleaned() == selected_->ssid;
}

// Going to station mode opens the address box again, even if the user had closed it. Going to
// hotspot mode leaves the toggle alone; the box goes because _canShowAdvancedNetwork() turns
// false.
void ModuleNetworkSettingsV::_setApMode(bool ap) {
    isAp_ = ap;
    if (!ap && _hasInitialAdvancedNetwork()) advancedOpen_ = true;
    updateView();
}

// A selection lasts only while the name equals its SSID. After "Home" is edited to "Home1" it is
// dropped, and typing "Home" again does not restore it; that takes a tap or a new scan.
void ModuleNetworkSettingsV::_onSsidChanged(const QString& text) {
    currentName_ = NV::sanitizeWifiText(text);
    if (selected_ && selected_->ssid != currentName_) selected_.reset();
    updateView();
}

// Keeps the gateway in step with the address as long as the gateway is empty or automatic. While
// an edit makes the address unparsable, an automatic gateway is emptied and forgotten; once the
// address parses again, the empty field is filled anew.
void ModuleNetworkSettingsV::_onStaticIpChanged(const QString& text) {
    const QString address = text.trimmed();
    if (!ipg_) return;
    // Without an automatic gateway the comparison value is an empty string, so any text in the
    // field counts as typed by the user.
    const QString gateway = ipg_->lineEdit()->text().trimmed();
    // A gateway the user typed stays.
    if (!gateway.isEmpty() && gateway != autoGateway_.value_or(QString())) return;
    if (NV::parseIpv4Host(address)) {
        // Stored before the text is set, so that if the field reports this change,
        // _onGatewayChanged() sees a match and keeps the automatic mark.
        autoGateway_ = NV::defaultGatewayFor(address);
        ipg_->lineEdit()->setText(*autoGateway_);
        return;
    }
    // The comparison needs the old value, so the reset has to come after it.
    if (gateway == autoGateway_.value_or(QString())) ipg_->lineEdit()->setText(QString());
    autoGateway_.reset();
}

void ModuleNetworkSettingsV::_onGatewayChanged(const QString& text) {
    const QString gateway = text.trimmed();
    if (gateway.isEmpty() || gateway == autoGateway_.value_or(QString())) return;
    autoGateway_.reset();
}

// Derives the whole view from the members and may run as often as needed, including on every
// change of the name. Callers must update the members first.
void ModuleNetworkSettingsV::updateView() {
    markCard(stationCard_, !isAp_, ColorRole::primary);
    markCard(hotspotCard_, isAp_, ColorRole::secondary);
    scanPanel_->setVisible(!isAp_ && scanSupported_);
    // Passed on even while the panel is hidden, so it is up to date when station mode shows it
    // again.
    scanPanel_->setState({results_, currentNameCleaned(), scanning_, scanned_, scanFailed_});

    if (QLabel* label = ssid_->labelAbove()) label->setText(isAp_ ? tr("Network Name") : tr("WiFi Name"));
    ssid_->lineEdit()->setPlaceholderText(isAp_ ? tr("Choose a name for your network") : tr("e.g. MyHomeWiFi"));
    // The open-network case can be tested first because _selectedNetworkIsOpen() is false in
    // hotspot mode.
    password_->lineEdit()->setPlaceholderText(_selectedNetworkIsOpen() ? tr("No password is required for this network")
                                              : isAp_                  ? tr("Choose a strong password (min 8 chars)")
                                                                       : tr("Enter the WiFi password"));

    const QString name = currentNameCleaned();
    // The name is the user's or the module's text: isolated, so it keeps its own direction.
    info_->setText(isAp_ ? tr("The Device will create a Wi‑Fi network named '%1'. Connect your phone to this network to access the device.")
                               .arg(name.isEmpty() ? tr("your device") : QStringLiteral("\u2068") + name + QStringLiteral("\u2069"))
                         : tr("Device will join '%1' network and be accessible through your router.")
                               .arg(name.isEmpty() ? tr("selected network") : QStringLiteral("\u2068") + name + QStringLiteral("\u2069")));
    QColor tint = AppTheme::current()[isAp_ ? ColorRole::secondary : ColorRole::primary];
    tint.setAlphaF(0.1);
    infoCard_->setFillColor(tint);

    // Hides only the toggle line; the box below it is handled separately by updateAdvancedBox().
    advancedRow_->setVisible(_canShowAdvancedNetwork());
    advancedArrow_->setPixmap(AppIcons::pixmap(advancedOpen_ ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"),
                                               AppTheme::current()[ColorRole::primary], 20, 2.0));
    updateAdvancedBox();
}

void ModuleNetworkSettingsV::updateAdvancedBox() {
    const bool shown = _advancedNetworkActive();
    // Nothing to do when the box already is as wanted. As updateView() runs while the name is
    // typed, rebuilding here each time would throw away addresses the user has entered.
    if (shown == !advancedBox_.isNull()) return;
    // Deleting the card at once also clears `advancedBox_`, `ips_` and `ipg_`, since all three are
    // QPointers; field(), save() and the Enter handler then see no address fields.
    if (!shown) {
        // The two fields leave the form with their box; opened again they start from what was read.
        // Nothing inside the box runs this (the toggle and the mode cards stand outside it).
        delete advancedBox_.data();
        return;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    WCustomTextFormField::Params ips;
    ips.name = QStringLiteral("ips");
    ips.initialValue = _initialStaticIp().value_or(QString());
    ips.decoration = InputDecoration{tr("Static IP"), QString()};
    ips.textDirection = Qt::LeftToRight;
    ips.keyboardType = KeyboardType::decimal;
    ips.validator = [](const QString& value) { return NV::optionalIpv4Host(value); };
    ips.onChanged = [this](const QString& text) { _onStaticIpChanged(text); };
    ips_ = new WCustomTextFormField(ips);
    ips_->setObjectName(QStringLiteral("network-ips-field"));
    column->addWidget(ips_);
    WCustomTextFormField::Params ipg;
    ipg.name = QStringLiteral("ipg");
    ipg.initialValue = _initialGatewayIp().value_or(QString());
    ipg.decoration = InputDecoration{tr("Gateway IP"), QString()};
    ipg.textDirection = Qt::LeftToRight;
    ipg.keyboardType = KeyboardType::decimal;
    // Reads the address field when validation runs, so the gateway is judged against the current
    // address and not the one the box was built with.
    ipg.validator = [this](const QString& value) { return NV::gatewayIpv4Host(value, tr("Field cannot be empty"), lineText(ips_)); };
    ipg.onChanged = [this](const QString& text) { _onGatewayChanged(text); };
    ipg_ = new WCustomTextFormField(ipg);
    ipg_->setObjectName(QStringLiteral("network-ipg-field"));
    column->addWidget(ipg_);
    connect(ips_->lineEdit(), &QLineEdit::returnPressed, this, [this] { if (ipg_) ipg_->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(ipg_->lineEdit(), &QLineEdit::returnPressed, this, [this] { _onDone(); });
    auto* card = new AppCard(body, {}, QMargins(14, 14, 14, 14));
    card->setObjectName(QStringLiteral("networkAdvancedBox"));
    advancedBox_ = card;
    // Adding the card to the layout makes the form its parent, so it is deleted with the page if
    // the toggle has not removed it before.
    advancedHolder_->addWidget(card);
}

// Makes a new client for each call: a scan sets its abort token on the one it receives, while a
// save asks for its own.
RestService ModuleNetworkSettingsV::_rest() const { return RestService(ip_, mid_, authLabel_); }

void ModuleNetworkSettingsV::_onDone() { detach(save(), "network settings save"); }

Task<> ModuleNetworkSettingsV::save() {
    // Disabling the button is not enough, because Enter in the last field also leads here.
    if (saving_) co_return;
    const std::optional<QVariantMap> values = form_->saveAndValidate();
    if (!values) co_return;
    // Only what the form holds: nothing else of what was read goes back, so the module keeps its
    // cloud-access switch and everything else it has.
    LConfigM record;
    record.ssid = NV::sanitizeWifiText(values->value(QStringLiteral("ssid")).toString());
    record.password = NV::sanitizeWifiText(values->value(QStringLiteral("password")).toString());
    record.isAp = isAp_ ? 1 : 0;
    // With the box closed or in hotspot mode both address members stay unset, which is different
    // from the empty strings sent when the box is open and the address blank.
    if (_advancedNetworkActive() && ips_) {
        const QString address = lineText(ips_).trimmed();
        const QString gateway = lineText(ipg_).trimmed();
        record.ips = address;
        // A blank address blanks the gateway too, whatever its field holds. With an address
        // present, a typed gateway is used as it is and a blank one is derived from the address.
        record.ipg = address.isEmpty() ? QString() : gateway.isEmpty() ? NV::defaultGatewayFor(address) : gateway;
    }
    const Json request = JRPC::lconfig_set(record, true);
    // Logs what keysOf() returns and not the request itself, which is built from the Wi-Fi
    // password.
    LogA::d(QStringLiteral("lconfig = ") + NetworkForms::keysOf(request));
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    saving_ = true;
    save_->setEnabled(false);
    // Taken before the first suspension. After the co_await, members are reached through `self`
    // and only once it has been tested, since `this` may no longer exist.
    const PageGuard self(this);
    Json reply;
    try {
        reply = co_await NetworkForms::postRedacted(self->_rest(), request);
    } catch (const std::exception& e) {
        LogA::i(QStringLiteral("lconfig.set failed: ") + QString::fromUtf8(e.what()));
        // The exception may arrive after the page has closed. If it is still open, the save state
        // is undone and the form stays as typed for another try.
        if (self) {
            self->saving_ = false;
            self->save_->setEnabled(true);
            AppNotice::error(tr("Error configuring module"));
        }
        co_return;
    }
    if (!self) co_return;
    self->saving_ = false;
    self->save_->setEnabled(true);
    // A reply that arrived can still be a refusal. The module's own message is shown if there is
    // one, and the page stays open.
    if (!CommunicationService::rpcResultOk(reply)) {
        AppNotice::error(CommunicationService::rpcFailureMessage(reply).value_or(tr("Error configuring module")));
        co_return;
    }
    Navigator::closePage(self.get());
}

Task<> ModuleNetworkSettingsV::_scanForNetworks() {
    if (scanning_) co_return;
    const PageGuard self(this);
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    // `results_` and `scanned_` are left alone here, so earlier results stay available to the
    // panel while the new scan runs.
    scanning_ = true;
    scanFailed_ = false;
    updateView();
    try {
        // The client and the time limit share this token, which ties the 12 s limit to the request
        // as well as to the wait.
        auto abort = std::make_shared<CancelToken>();
        RestService rest = self->_rest();
        rest.setAbort(abort);
        const QList<WifiNetworkM> found =
            co_await withTimeout(runScan(self->scanner_, std::move(rest)), 12s, QStringLiteral("Wi-Fi scan"), cancelling(abort));
        if (!self) co_return;
        // Read after the wait, because the user may have changed the name while the scan ran.
        const QString name = self->currentNameCleaned();
        // The selection is rebuilt from the new results: the first network with the current name
        // wins if several share it, and without a match nothing is selected.
        self->selected_.reset();
        for (const WifiNetworkM& network : found) {
            if (network.ssid == name) {
                self->selected_ = network;
                break;
            }
        }
        self->results_ = found;
        self->scanned_ = true;
        self->scanFailed_ = false;
    } catch (const std::exception& e) {
        LogA::i(QStringLiteral("Wi-Fi scan failed: ") + QString::fromUtf8(e.what()));
        // A failure counts as a finished scan, but the earlier results and selection are kept.
        if (self) {
            self->scanned_ = true;
            self->scanFailed_ = true;
        }
    }
    if (!self) co_return;
    // Success and failure both end here. The flag must fall before updateView() so that the panel
    // stops showing a running scan; it also lets the next scan start.
    self->scanning_ = false;
    self->updateView();
}

void ModuleNetworkSettingsV::_selectNetwork(const WifiNetworkM& network) {
    // Compared before `currentName_` is overwritten below. Tapping a protected "Home" while the
    // name is already "Home" keeps the typed password; tapping another network, or one that needs
    // no password, clears it.
    const bool nameChanges = currentNameCleaned() != network.ssid;
    const bool clearPassword = nameChanges || !network.requiresPassword();
    // Name and selection are set before the field's text, so a change reported by the field finds
    // them matching and does not drop the new selection.
    currentName_ = network.ssid;
    selected_ = network;
    // For a different network the field is masked again, so a password typed next does not appear
    // in plain text because the previous one was revealed.
    if (nameChanges) NetworkForms::maskAgain(password_->lineEdit(), eye_);
    ssid_->lineEdit()->setText(network.ssid);
    if (clearPassword) password_->lineEdit()->setText(QString());
    updateView();
    if (network.requiresPassword()) {
        QPointer<QLineEdit> field = password_->lineEdit();
        // Queued so that the focus moves after the current tap has been handled. The QPointer
        // covers a field deleted in the meantime, and `this` as context drops the call if the page
        // is gone.
        QMetaObject::invokeMethod(this, [field] { if (field) field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    } else {
        password_->lineEdit()->clearFocus();
    }
}
