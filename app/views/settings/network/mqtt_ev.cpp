/*
 * Edits a working copy of the configuration and hands the whole copy to the callback given by the
 * caller. Each field and the switch write their change into `copy_` at once, so submit() passes it
 * on without reading the widgets. While the callback runs, a progress ring replaces the save
 * button; the page closes only if the callback answers true.
 */
#include "views/settings/network/mqtt_ev.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "utils/utils.h"
#include "views/settings/network/network_form_parts.h"
#include "wids/app_button.h"
#include "wids/app_form.h"
#include "wids/c_scaffold.h"
#include "wids/w_custom_text_form_field.h"
#include "wids/w_toggle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_mqtt_ev {

// An unset value is shown as empty text but stays unset in the copy until the field reports a
// change. The key also forms the object name: "mqs" gives "mqtt-mqs-field".
WCustomTextFormField* textField(const QString& key, const QString& label, const std::optional<QString>& value,
                                std::function<void(const QString&)> onChanged, bool masked = false) {
    WCustomTextFormField::Params params;
    params.name = key;
    params.initialValue = value.value_or(QString());
    params.decoration = InputDecoration{label, QString()};
    params.textDirection = Qt::LeftToRight;
    params.obscureText = masked;
    params.onChanged = std::move(onChanged);
    auto* field = new WCustomTextFormField(params);
    field->setObjectName(QStringLiteral("mqtt-") + key + QStringLiteral("-field"));
    return field;
}

}  // namespace detail_mqtt_ev

using namespace detail_mqtt_ev;

MQTTEV::MQTTEV(LConfigM config, OnSave onSave, QWidget* parent)
    : QWidget(parent), copy_(config.copyWith()), onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("MQTTEV"));
    const PageFrame::Built frame = NetworkForms::pageFrame(this, tr("MQTT settings"));
    scaffold_ = frame.scaffold;
    QVBoxLayout* column = frame.column;
    auto* form = new AppForm;
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(14);
    // "mqe" is written only once the switch moves: a configuration without it sends none.
    enabled_ = new WToggle(copy_.mqe == 1, QStringLiteral("mqe"), tr("Enabled"), QMargins(16, 0, 12, 0), [this](bool on) {
        copy_.mqe = on ? 1 : 0;
    });
    enabled_->setObjectName(QStringLiteral("mqtt-enabled"));
    fields->addWidget(enabled_);
    server_ = textField(QStringLiteral("mqs"), tr("Server") + QLatin1Char(':'), copy_.mqs, [this](const QString& text) { copy_.mqs = text; });
    user_ = textField(QStringLiteral("mqu"), tr("User") + QLatin1Char(':'), copy_.mqu, [this](const QString& text) { copy_.mqu = text; });
    password_ = textField(QStringLiteral("mqp"), tr("Password") + QLatin1Char(':'), copy_.mqp,
                          [this](const QString& text) { copy_.mqp = text; }, true);
    eye_ = NetworkForms::eyeButton(password_->lineEdit(), QStringLiteral("mqtt-password-visibility"));
    fields->addWidget(server_);
    fields->addWidget(user_);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->setSpacing(4);
    passwordRow->addWidget(password_, 1);
    passwordRow->addWidget(eye_, 0, Qt::AlignVCenter);
    fields->addLayout(passwordRow);
    connect(server_->lineEdit(), &QLineEdit::returnPressed, this, [this] { user_->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(user_->lineEdit(), &QLineEdit::returnPressed, this, [this] { password_->lineEdit()->setFocus(Qt::TabFocusReason); });
    // Enter in the last field saves even while the button is hidden, so submit() has to check
    // `busy_` itself.
    connect(password_->lineEdit(), &QLineEdit::returnPressed, this, [this] { _onSubmit(); });

    save_ = new AppButton(tr("Save"), [this] { _onSubmit(); }, AppButtonVariant::primary, QStringLiteral("save"), true);
    save_->setObjectName(QStringLiteral("mqttSave"));
    fields->addWidget(save_);
    ring_ = Utils::circularProgress();
    ring_->setObjectName(QStringLiteral("mqttSaving"));
    ring_->hide();
    fields->addWidget(ring_, 0, Qt::AlignHCenter);
    column->addWidget(form);
    column->addStretch(1);
}

// The field is cleared before `mqp` is reset, because a change reported by the clearing would
// write into `copy_.mqp` again.
MQTTEV::~MQTTEV() {
    if (password_) password_->lineEdit()->clear();
    copy_.mqp.reset();
    copy_.password.reset();
    copy_.wp.reset();
    copy_.token.reset();
    copy_.tokenm.reset();
}

WCustomTextFormField* MQTTEV::field(const QString& key) const {
    if (key == QLatin1String("mqs")) return server_;
    if (key == QLatin1String("mqu")) return user_;
    if (key == QLatin1String("mqp")) return password_;
    return nullptr;
}

// The button and the ring are never visible together, and the flag changes with them, so all three
// must be set here and not one by one.
void MQTTEV::setBusy(bool busy) {
    busy_ = busy;
    save_->setVisible(!busy);
    ring_->setVisible(busy);
}

void MQTTEV::_onSubmit() { detach(submit(), "MQTT save"); }

Task<> MQTTEV::submit() {
    // Without a callback there is nobody to take the configuration, so nothing happens and the
    // page stays open.
    if (busy_ || !onSave_) co_return;
    const PageGuard self(this);
    setBusy(true);
    // The answer may come after the page was closed, hence the test of `self` before any member is
    // used.
    const bool taken = co_await self->onSave_(self->copy_);
    if (!self) co_return;
    self->setBusy(false);
    // On false the page stays open with the edits still in `copy_`, ready for another try.
    if (taken) Navigator::closePage(self.get());
}
