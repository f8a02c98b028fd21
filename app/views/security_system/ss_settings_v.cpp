/*
 * Shows and saves a module's alarm settings, two durations in seconds and the siren switch. The
 * constructor fills the form from the configuration given, or shows an error and a Back button
 * when there is none. Saving checks the fields, reads the stored configuration, combines it with
 * the form's values, sends one config.set and, once accepted, stores the result before the page
 * closes. The save is a coroutine that may outlive the page, so it works on copies and asks a
 * PageGuard before it touches the page again.
 */
#include "views/security_system/ss_settings_v.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "services/accepted_config.h"
#include "services/communication_service.h"
#include "services/config_edit.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/vertical_scroll.h"
#include "wids/w_custom_text_form_field.h"
#include "wids/w_section.h"
#include "wids/w_toggle.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

SSSettingsV::SSSettingsV(std::optional<ConfigM> config, ModuleVM module, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), module_(std::move(module)) {
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    scaffold_->appBar()->setTitle(tr("Security settings"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // This branch returns before the fields and the Save button are made, so code that uses them
    // has to check `config_` first, as _onDone does.
    if (!config_) {
        LogA::e(QStringLiteral("error: security settings opened without a stored configuration"));
        AppNotice::error(tr("Error getting information"));
        auto* text = plainLabel(tr("Error getting information"), TextStyles::bodyMedium, QFont::Normal, ColorRole::error);
        text->setObjectName(QStringLiteral("settingsError"));
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        auto* back = new AppButton(tr("Back"), [this] { Navigator::closePage(this); }, AppButtonVariant::secondary);
        back->setObjectName(QStringLiteral("settingsBack"));
        column->addWidget(back, 0, Qt::AlignHCenter);
        column->addStretch(1);
        scaffold_->setBody(content);
        return;
    }
    LogA::i(QStringLiteral("Security system settings loaded"));
    const std::optional<SecuritySystemConfig> ssc = config_->ssc;
    // Makes a validator in which an empty text stands for `empty`. It calls the same readSeconds
    // as the save, so both accept the same texts; none means no error.
    const auto seconds = [](qint64 empty) {
        return [empty](const QString& text) -> std::optional<QString> {
            if (readSeconds(text, empty)) return std::nullopt;
            return tr("Enter a whole number from 0 to 65535");
        };
    };
    WCustomTextFormField::Params ad;
    ad.name = QStringLiteral("ad");
    ad.initialValue = ssc ? QString::number(ssc->ad) : QString();
    ad.label = tr("Alarm Duration (Seconds)");
    ad.keyboardType = KeyboardType::number;
    ad.textDirection = Qt::LeftToRight;
    ad.validator = seconds(0);
    ad_ = new WCustomTextFormField(ad);
    WCustomTextFormField::Params tc;
    tc.name = QStringLiteral("tc");
    tc.initialValue = ssc ? QString::number(ssc->tc) : QStringLiteral("120");
    tc.label = tr("Same sensor notification timeout (Seconds)");
    tc.keyboardType = KeyboardType::number;
    tc.textDirection = Qt::LeftToRight;
    tc.validator = seconds(120);
    tc_ = new WCustomTextFormField(tc);
    ae_ = new WToggle(ssc && ssc->ae == 1, QStringLiteral("ae"), tr("Sound the siren on a trigger"));
    column->addWidget(new WSection(tr("Alarm Settings"), {ad_, tc_, ae_}));
    auto* save = new AppButton(tr("Save"), [this] { detach(_onDone(), "SSSettingsV::save"); }, AppButtonVariant::primary, QStringLiteral("save"), true);
    save->setObjectName(QStringLiteral("settingsSave"));
    save_ = save;
    column->addWidget(save);
    column->addStretch(1);
    for (QLineEdit* edit : {ad_->lineEdit(), tc_->lineEdit()})
        connect(edit, &QLineEdit::returnPressed, this, [this] { detach(_onDone(), "SSSettingsV::save"); });
    scaffold_->setBody(verticalScroll(content));
}

// Trims the text and takes ASCII digits only, so "-5", "+5" and "1.5" give none, as does "65536";
// "007" gives 7 and a blank text gives `empty`. A run of digits too long for 64 bits fails in
// toLongLong.
std::optional<qint64> SSSettingsV::readSeconds(const QString& text, qint64 empty) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return empty;
    for (const QChar ch : trimmed)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok || value > 65535) return std::nullopt;
    return value;
}

// `held` is the stored settings object and `shown` what the form started from; with a held object,
// fieldsChangedOver builds the settings to send from both and the new values. Otherwise the form's
// values go out alone.
Json SSSettingsV::request(qint64 ad, bool ae, qint64 tc, std::optional<Json> held, Json shown) {
    SecuritySystemConfig ssc;
    ssc.ad = ad;
    ssc.ae = ae ? 1 : 0;
    ssc.tc = tc;
    const Json settings = held && held->is_object() ? fieldsChangedOver(*held, shown, ssc.toMap()) : ssc.toMap();
    return Json::object({{"method", "config.set"}, {"params", Json::object({{"ssc", settings}, {"reset", false}})}});
}

Task<> SSSettingsV::_onDone() {
    if (saving_ || !config_) co_return;
    // Both fields are checked before the test, so that one bad field does not keep the other from
    // showing its own error.
    const bool adOk = ad_->validate();
    const bool tcOk = tc_->validate();
    if (!adOk || !tcOk) co_return;
    // The optionals are read without a check because the validators have just passed the same
    // texts; the 0 and 120 have to stay those given to the validators.
    const qint64 ad = *readSeconds(ad_->lineEdit()->text(), 0);
    const qint64 tc = *readSeconds(tc_->lineEdit()->text(), 120);
    const bool ae = ae_->switchButton()->isChecked();
    const Json shown = config_->ssc ? config_->ssc->toMap() : Json::object();
    const PageGuard self(this);
    // Set before the first co_await: Enter in a field also starts a save, which the disabled
    // button would not stop.
    saving_ = true;
    save_->setEnabled(false);
    try {
        LogA::i(QStringLiteral("Updating security system settings"));
        SendOptions options;
        options.mid = module_.mid;
        const ModuleVM module = module_;
        // The module's settings as stored: what the form does not edit goes back as the module gave it.
        const std::optional<Json> stored = co_await storedModuleConfig(module.mid);
        std::optional<Json> held;
        if (stored && stored->contains("ssc") && (*stored)["ssc"].is_object()) held = (*stored)["ssc"];
        const Json request = SSSettingsV::request(ad, ae, tc, held, shown);
        // Decided once and used for both the sending and the storing, so the two cannot disagree
        // about the road taken.
        const bool viaLocal = module.localStatus == WSReconnectStatus::connected;
        const std::optional<Json> reply =
            co_await CommunicationService::send_v2(request, viaLocal, module.isCloudAccessEnabled(), module.localIp.value_or(QString()), options);
        if (CommunicationService::rpcResultOk(reply)) {
            // The module has the new values: the store keeps them too, so the screen reopens with them.
            co_await storeAcceptedConfig(module.mid, *reply, request["params"], viaLocal);
            Utils::toast(tr("Saved"));
            if (self) Navigator::closePage(self);
        } else if (const std::optional<QString> text = CommunicationService::rpcFailureMessage(reply)) {
            Snackbars::error(*text);
        }
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("error ") + QString::fromUtf8(e.what()));
        AppNotice::error(tr("Error setting module"));
    }
    // Reached after success, refusal and exception alike, so the form can be used again; when the
    // page went away during a wait, there is nothing to reset.
    if (!self) co_return;
    self->saving_ = false;
    self->save_->setEnabled(true);
}
