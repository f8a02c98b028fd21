/*
 * Shows and changes a module's Modbus slave ID and baud rate. The constructor starts load(), and
 * the page then moves from the spinner to either the form or an error with "Retry", which starts
 * load() again. save() validates the form, sends both numbers to the module and closes the page
 * when the module accepts them. The three show functions rebuild the same column_, while busy_ and
 * form_ decide whether saving is possible. Both coroutines hold a guard, because the page can
 * disappear while the module is answering.
 */
#include "views/settings/network/modbus_settings_v.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/module_page_parts.h"
#include "views/settings/network/network_form_parts.h"
#include "wids/app_button.h"
#include "wids/app_form.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/w_custom_text_form_field.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_modbus_settings_v {

// Plain decimal digits with an optional sign; none for anything else, also for a number too long
// to hold.
std::optional<qint64> wholeNumber(const QString& text) {
    // The pattern limits input to ASCII digits and a sign, and toLongLong then checks the range.
    // "+9600" gives 9600, "12a" fails the pattern, and "9223372036854775808" passes it but is one
    // too large for 64 bits, so it gives none.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+\\z"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

WCustomTextFormField* numberField(const QString& key, const QString& label, const std::optional<qint64>& value, TextValidator validator) {
    WCustomTextFormField::Params params;
    // The name is also the key under which save() finds the value in the validated map.
    params.name = key;
    // A setting the module did not report leaves the field empty instead of showing 0, which would
    // look like a real value.
    params.initialValue = value ? QString::number(*value) : QString();
    params.decoration = InputDecoration{label, QString()};
    params.textDirection = Qt::LeftToRight;
    params.keyboardType = KeyboardType::number;
    params.validator = std::move(validator);
    // The form delivers a number rather than text. Text that is not a whole number becomes an
    // invalid QVariant, not 0.
    params.valueTransformer = [](const QString& text) -> QVariant {
        const std::optional<qint64> number = wholeNumber(text.trimmed());
        return number ? QVariant(*number) : QVariant();
    };
    auto* field = new WCustomTextFormField(params);
    field->setObjectName(QStringLiteral("modbus-") + key + QStringLiteral("-field"));
    return field;
}

}  // namespace detail_modbus_settings_v

using namespace detail_modbus_settings_v;

ModbusSettingsV::ModbusSettingsV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)) {
    setObjectName(QStringLiteral("ModbusSettingsV"));
    // The button has to exist before pageFrame() takes it for the page's frame, and before
    // showSpinner() disables it.
    save_ = new QToolButton;
    save_->setObjectName(QStringLiteral("modbusSave"));
    save_->setIcon(AppIcons::icon(QStringLiteral("save"), AppTheme::current()[ColorRole::primary], 24));
    save_->setIconSize(QSize(24, 24));
    save_->setAutoRaise(true);
    save_->setCursor(Qt::PointingHandCursor);
    save_->setToolTip(tr("Save"));
    save_->setAccessibleName(tr("Save"));
    connect(save_, &QToolButton::clicked, this, [this] { _onDone(); });
    const PageFrame::Built frame = NetworkForms::pageFrame(this, tr("Modbus settings"), {save_});
    scaffold_ = frame.scaffold;
    column_ = frame.column;
    // Needs column_ and save_, so it comes after the frame is built; load() then replaces the
    // spinner with its outcome.
    showSpinner();
    detach(load(), "Modbus settings load");
}

WCustomTextFormField* ModbusSettingsV::field(const QString& key) const {
    if (key == QLatin1String("msi")) return msi_;
    if (key == QLatin1String("msb")) return msb_;
    return nullptr;
}

std::optional<QString> ModbusSettingsV::slaveIdError(const QString& text) {
    const QString value = text.trimmed();
    if (value.isEmpty()) return tr("Enter slave ID");
    const std::optional<qint64> number = wholeNumber(value);
    // A number too long for 64 bits also ends here, since wholeNumber() gives none for it. "0" and
    // "-3" are numbers and get the next message instead.
    if (!number) return tr("Slave ID must be numeric");
    if (*number < 1) return tr("Slave ID must be positive");
    return std::nullopt;
}

std::optional<QString> ModbusSettingsV::baudRateError(const QString& text) {
    const QString value = text.trimmed();
    if (value.isEmpty()) return tr("Enter baud rate");
    const std::optional<qint64> number = wholeNumber(value);
    if (!number) return tr("Baud rate must be numeric");
    // The limit is inclusive: 9600 is accepted and 9599 is not.
    if (*number < 9600) return tr("Baud rate must be at least 9600");
    return std::nullopt;
}

void ModbusSettingsV::showSpinner() {
    clearLayout(column_);
    // The old "Retry" button stood in the column that was just cleared, so the pointer must not
    // outlive it.
    retry_ = nullptr;
    // Nothing can be saved until showForm() has built the fields.
    save_->setEnabled(false);
    column_->addStretch(1);
    column_->addWidget(Utils::circularProgress(), 0, Qt::AlignHCenter);
    column_->addStretch(1);
}

void ModbusSettingsV::showFailed() {
    clearLayout(column_);
    save_->setEnabled(false);
    column_->addStretch(1);
    QLabel* text = plainLabel(tr("Connection error"), TextStyles::bodyMedium, QFont::Normal, ColorRole::error, true);
    text->setObjectName(QStringLiteral("modbusLoadFailed"));
    text->setAlignment(Qt::AlignCenter);
    column_->addWidget(text);
    // "Retry" takes the same two steps as the constructor: the spinner first, then a fresh read.
    retry_ = new AppButton(tr("Retry"), [this] {
        showSpinner();
        detach(load(), "Modbus settings load");
    }, AppButtonVariant::secondary, QStringLiteral("refresh"));
    retry_->setObjectName(QStringLiteral("modbusRetry"));
    column_->addWidget(retry_, 0, Qt::AlignHCenter);
    column_->addStretch(1);
}

void ModbusSettingsV::showForm() {
    clearLayout(column_);
    retry_ = nullptr;
    form_ = new AppForm;
    auto* fields = new QVBoxLayout(form_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(14);
    QLabel* section = plainLabel(tr("Modbus slave (server) settings"), TextStyles::titleMedium, QFont::DemiBold);
    alignToStart(section);
    fields->addWidget(section);
    // Reads config_, so load() has to store the configuration before it calls showForm().
    msi_ = numberField(QStringLiteral("msi"), tr("Slave ID"), config_->msi, &ModbusSettingsV::slaveIdError);
    msb_ = numberField(QStringLiteral("msb"), tr("Baud rate"), config_->msb, &ModbusSettingsV::baudRateError);
    fields->addWidget(msi_);
    fields->addWidget(msb_);
    // Return moves from the slave ID to the baud rate, and from there it saves.
    connect(msi_->lineEdit(), &QLineEdit::returnPressed, this, [this] { msb_->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(msb_->lineEdit(), &QLineEdit::returnPressed, this, [this] { _onDone(); });
    column_->addWidget(form_);
    column_->addStretch(1);
    save_->setEnabled(!busy_);
}

Task<> ModbusSettingsV::load() {
    const PageGuard self(this);
    // A local copy, so the request does not depend on a member of a page that may be destroyed
    // during the wait.
    const ModuleVM module = module_;
    try {
        // Inside the try, so an exception raised while the address is obtained leads to the same
        // error view as a failed read.
        RestService rest(ModulePageParts::requireVerifiedIp(module.mid), module.mid, module.name);
        const LConfigM config = co_await NetworkForms::readLconfig(std::move(rest));
        if (!self) co_return;
        self->config_ = config;
        self->showForm();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("Modbus settings not read: ") + QString::fromUtf8(e.what()));
        // Logging needs nothing from the page and comes first; the toast and the error view are
        // skipped if the page has gone.
        if (!self) co_return;
        Utils::toast(tr("Connection error"));
        self->showFailed();
    }
}

void ModbusSettingsV::setBusy(bool busy) {
    busy_ = busy;
    scaffold_->setLoading(busy);
    // The end of a save enables the button only if there is a form to save.
    save_->setEnabled(!busy && form_);
}

void ModbusSettingsV::_onDone() { detach(save(), "Modbus settings save"); }

Task<> ModbusSettingsV::save() {
    // Return in the baud rate field arrives here even while the button is disabled, so the state
    // is checked again to prevent a second request.
    if (!form_ || busy_) co_return;
    const std::optional<QVariantMap> values = form_->saveAndValidate();
    if (!values) co_return;
    // Validation has passed, and the validators and the value transformer read the text through
    // the same wholeNumber(), so both entries hold numbers here.
    const qint64 slaveId = values->value(QStringLiteral("msi")).toLongLong();
    const qint64 baudRate = values->value(QStringLiteral("msb")).toLongLong();
    // Set before the wait, so another call made in the meantime returns at the busy_ test.
    setBusy(true);
    const PageGuard self(this);
    const ModuleVM module = module_;
    // Carries a refusal out of the try block. A refusal is a normal reply with a reason, while a
    // failed connection arrives as an exception and is handled in the catch.
    std::optional<QString> refusal;
    try {
        RestService rest(ModulePageParts::requireVerifiedIp(module.mid), module.mid, module.name);
        const Json reply = co_await NetworkForms::postRedacted(std::move(rest), JRPC::lconfig_set_modbus(slaveId, baudRate));
        if (!CommunicationService::rpcResultOk(reply))
            refusal = CommunicationService::rpcFailureMessage(reply).value_or(tr("Connection error"));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Failed to save Modbus settings: ") + QString::fromUtf8(e.what()));
        if (!self) co_return;
        Utils::toast(tr("Connection error"));
        self->setBusy(false);
        co_return;
    }
    if (!self) co_return;
    // The page is unlocked before the outcome is examined, so after a refusal the user can correct
    // the values and save again.
    self->setBusy(false);
    if (refusal) {
        // The module said no: its reason, and the form as it was entered.
        LogA::w(QStringLiteral("Modbus settings refused by the module"));
        AppNotice::error(*refusal);
        co_return;
    }
    // The page closes only after the module has accepted the values. The toast that follows uses
    // nothing of the page, so it can come after the closing.
    Navigator::closePage(self.get());
    Utils::toast(tr("Success"));
}
