/*
 * Shows the codes of one library model, tries them on the module and stores the ticked ones. The
 * constructor starts load(), which fetches the codes and has build() lay out the screen again for
 * loading, error or codes. From then on the state lives in selected_, trying_, saving_ and
 * savedCount_: toggle(), tryCode() and save() change it and call updateControls(), which copies it
 * into the widgets. Requests go through irRpc(), whose result code decides between retry, next
 * code and stop. load(), tryCode() and save() hold a PageGuard and test it after waiting, because
 * the page may close meanwhile.
 */
#include "views/ir/ir_preset_model_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "platform/clock.h"
#include "services/communication_service.h"
#include "services/ir_catalog_service.h"
#include "services/jrpc.h"
#include "services/rpc_reply.h"
#include "utils/app_notice.h"
#include "views/ir/ir_preset_parts.h"
#include "views/ir/ir_remote_layout.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/vertical_scroll.h"
#include "wids/text_bounds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

// An error the router reported takes precedence over the reply. With neither there was no answer
// at all, and the default result of -1 stands.
IrRpcResult irRpcResultOf(const std::optional<Json>& reply, const std::optional<Json>& reported) {
    if (!reply && !reported) return {};
    const std::optional<DeviceErrorReply> error = reported ? DeviceErrorReply::read(*reported) : DeviceErrorReply::of(*reply);
    if (!error) return {0, std::nullopt};
    IrRpcResult result;
    // Success is 0, so an error that carries no code, a code of 0 or one too large for int must
    // become -1 or callers would take it for success. For example 507 stays 507, while 0 turns
    // into -1.
    result.code = error->code && *error->code != 0 && std::in_range<int>(*error->code) ? int(*error->code) : -1;
    result.message = error->message;
    return result;
}

Task<IrRpcResult> irRpc(ModuleVM vm, Json request) {
    // Shared with the error callback, which keeps its own reference, so the callback does not
    // depend on this coroutine's frame.
    auto reported = std::make_shared<std::optional<Json>>();
    SendOptions options;
    options.mid = vm.mid;
    // Both prompts are off because the callers show their own notices, and tryCode() must be able
    // to retry on 409 without one.
    options.prompt_connection_errors = false;
    options.prompt_device_errors = false;
    options.on_device_error = [reported](const Json& error) { *reported = error; };
    const std::optional<Json> reply = co_await CommunicationService::send_v2(
        std::move(request), vm.localStatus == WSReconnectStatus::connected, vm.isCloudAccessEnabled(), vm.localIp.value_or(QString()), options);
    co_return irRpcResultOf(reply, *reported);
}

IrPresetModelV::IrPresetModelV(IrPresetInputs inputs, IrCatalogModelM model, QString linkKey, QWidget* parent)
    : IrPresetPage(std::move(inputs), std::move(linkKey), parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("IrPresetModelV"));
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(title()));
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    content_ = new QVBoxLayout(body);
    content_->setContentsMargins(16, 12, 16, 12);
    content_->setSpacing(10);
    QScrollArea* scroll = verticalScroll(body);
    scroll->setObjectName(QStringLiteral("irPresetScroll"));
    scaffold_->setBody(scroll);
    deviceName_ = new QLineEdit(body);  // kept across rebuilds
    boundTextField(deviceName_, TextBounds::name);
    deviceName_->setObjectName(QStringLiteral("irPresetDeviceName"));
    deviceName_->setMinimumHeight(40);
    // Gives the page its loading layout at once; load() then runs detached and builds again when
    // it has an answer.
    build();
    detach(load(), "IrPresetModelV::load");
}

QString IrPresetModelV::title() const {
    // A model without names is titled with its id after the brand.
    return model_.brand + QLatin1Char(' ') + (model_.modelNames.isEmpty() ? model_.id : model_.modelNames.first());
}

// Runs at construction and again on Retry. A successful load replaces the selection and the device
// name, so earlier ticks and typed text are lost; a failed one leaves device_ as it was and only
// sets error_.
Task<> IrPresetModelV::load() {
    const PageGuard self(this);
    error_.reset();
    // The error is already cleared here, so this build removes the error row and shows the loading
    // state while no codes are held.
    build();
    std::optional<IrCatalogDeviceM> file;
    // An exception is swallowed on purpose: file stays empty, and that one case below covers both
    // a thrown failure and an empty answer.
    try {
        file = co_await IrCatalogService::I().device(self->model_);
    } catch (const std::exception&) {
    }
    if (!self) co_return;
    if (file) {
        self->device_ = std::move(file);
        self->selected_ = defaultIrPresetSelection(*self->device_, inputs_.freeSlots);
        self->deviceName_->setText(truncateUtf8(self->model_.brand + QLatin1Char(' ') + self->model_.type.label()));
    } else {
        self->error_ = tr("Connection error");
    }
    self->build();
    emit self->loaded();
}

// Rebuilds the whole body from device_ and error_. Without codes it stops early, with saveButton_
// null, which is how updateControls() knows there is nothing to update. An error and codes can
// both be present, and then the error row stands above the codes.
void IrPresetModelV::build() {
    scaffold_->setLoading(!device_ && !error_);
    content_->removeWidget(deviceName_);  // kept: it stays a child of the body
    deviceName_->hide();
    // The name field had to leave the layout first so that clearing does not take it along with
    // the user's text. The other widgets are made anew, which is why the pointers to them are
    // reset below.
    clearLayout(content_);
    rows_.clear();
    blasterBox_ = nullptr;
    room_ = nullptr;
    progress_ = nullptr;
    progressLine_ = nullptr;
    sourceLine_ = nullptr;
    saveButton_ = nullptr;
    scaffold_->setBottomBar(nullptr);
    if (error_) {
        const PageGuard self(this);
        // The callback holds its own copy of the guard, so a press after the page has gone does
        // nothing.
        content_->addWidget(irPresetErrorRow(*error_, [self] {
            if (self) detach(self->load(), "IrPresetModelV::load");
        }));
    }
    if (!device_) {
        content_->addStretch(1);
        return;
    }
    content_->addWidget(plainLabel(tr("Device name"), 13, QFont::Medium, ColorRole::onSurfaceVariant));
    content_->addWidget(deviceName_);
    deviceName_->show();
    if (!inputs_.sendingBlasters.isEmpty()) {
        content_->addWidget(plainLabel(tr("Blaster"), 13, QFont::Medium, ColorRole::onSurfaceVariant));
        blasterBox_ = new QComboBox;
        blasterBox_->setObjectName(QStringLiteral("irPresetBlaster"));
        for (const IrBlasterM& blaster : inputs_.sendingBlasters) blasterBox_->addItem(blaster.label, blaster.id);
        // findData gives -1 for an id that is not in the list, and the box then shows its first
        // entry.
        blasterBox_->setCurrentIndex(std::max(0, blasterBox_->findData(blaster_)));
        // Connected only after the entries and the index are set, so filling the box does not
        // overwrite blaster_.
        connect(blasterBox_, &QComboBox::currentIndexChanged, this, [this](int place) {
            if (place >= 0) blaster_ = blasterBox_->itemData(place).toInt();
        });
        content_->addWidget(blasterBox_);
    }
    room_ = plainLabel(tr("Room for about %1 more codes (at most %2 in all)").arg(localNumber(inputs_.freeSlots), localNumber(kLibraryLimit)), 13, QFont::Normal,
                       ColorRole::onSurfaceVariant);
    content_->addWidget(room_);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("irPresetProgress"));
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(6);
    content_->addWidget(progress_);
    progressLine_ = plainLabel(QString(), 13);
    content_->addWidget(progressLine_);
    for (const IrCatalogCodeM& code : device_->codes) {
        if (std::any_of(rows_.cbegin(), rows_.cend(), [&code](const auto& row) { return row.first == code.key; })) {
            continue;  // a key listed twice is one choice
        }
        CodeRow row;
        auto* line = new QWidget;
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 0, 0, 0);
        row.box = new QCheckBox(irPresetLabel(code.key));
        row.box->setObjectName(QStringLiteral("irPresetCode"));
        row.box->setMinimumHeight(36);
        const QString key = code.key;
        // clicked comes only from the user, whereas toggled would also fire when updateControls()
        // sets the tick and so call toggle() again.
        connect(row.box, &QCheckBox::clicked, this, [this, key](bool ticked) { toggle(key, ticked); });
        cells->addWidget(row.box, 1);
        row.tryButton = new AppButton(tr("Try"), [this, code] { detach(tryCode(code), "IrPresetModelV::tryCode"); }, AppButtonVariant::secondary);
        row.tryButton->setObjectName(QStringLiteral("irPresetTry"));
        cells->addWidget(row.tryButton);
        auto* spinner = new QProgressBar;
        // A range of 0 to 0 makes Qt draw a busy indicator without a value.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(36, 6);
        row.spinner = spinner;
        cells->addWidget(spinner);
        content_->addWidget(line);
        rows_.append({key, row});
    }
    if (device_->model.source == QLatin1String("smartir")) {
        sourceLine_ = plainLabel(tr("Codes from SmartIR (MIT licence)"), 12, QFont::Normal, ColorRole::onSurfaceVariant);
        content_->addWidget(sourceLine_);
    }
    content_->addStretch(1);
    saveButton_ = new AppButton(QString(), [this] { detach(save(), "IrPresetModelV::save"); }, AppButtonVariant::primary, QString(), true);
    saveButton_->setObjectName(QStringLiteral("irPresetSave"));
    auto* bar = new QWidget;
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 16, 12);
    barLayout->addWidget(saveButton_);
    scaffold_->setBottomBar(bar);
    // The new rows have no ticks yet, the spinners are not hidden and Save has no text; this call
    // brings them in line with the state.
    updateControls();
}

// The one place where state becomes visible. Saving locks the name, the blaster, the ticks and the
// Try buttons; a running try locks the Try buttons only and swaps its own button for the spinner.
void IrPresetModelV::updateControls() {
    if (!device_ || !saveButton_) return;
    deviceName_->setEnabled(!saving_);
    if (blasterBox_) blasterBox_->setEnabled(!saving_);
    for (const auto& [key, row] : rows_) {
        row.box->setChecked(selected_.contains(key));
        row.box->setEnabled(!saving_);
        const bool tryingThis = trying_ == key;
        row.tryButton->setVisible(!tryingThis);
        row.tryButton->setEnabled(!saving_ && !trying_);
        row.spinner->setVisible(tryingThis);
    }
    const int chosen = int(selected_.size());
    progress_->setVisible(saving_);
    progressLine_->setVisible(saving_);
    // At least 1, because a maximum of 0 would turn the bar into a busy indicator. With 3 codes
    // chosen and 2 stored it stands at 2 of 3.
    progress_->setRange(0, std::max(1, chosen));
    progress_->setValue(std::min(savedCount_, std::max(1, chosen)));
    progressLine_->setText(tr("Saving %1 of %2…").arg(localNumber(savedCount_), localNumber(chosen)));
    saveButton_->setText(tr("Save %n codes", nullptr, chosen));
    saveButton_->setEnabled(!saving_ && chosen > 0 && inputs_.freeSlots >= 1);
}

// Null for an unknown key and as long as no codes are laid out. A rebuild replaces the boxes, so
// the pointer should not be kept.
QCheckBox* IrPresetModelV::checkBox(const QString& key) const {
    for (const auto& [rowKey, row] : rows_)
        if (rowKey == key) return row.box;
    return nullptr;
}

QPushButton* IrPresetModelV::tryButton(const QString& key) const {
    for (const auto& [rowKey, row] : rows_)
        if (rowKey == key) return row.tryButton;
    return nullptr;
}

QStringList IrPresetModelV::lines() const {
    QStringList texts;
    // The progress line exists even when hidden, so it is listed only during a save; a label that
    // was not built is null and skipped.
    for (QLabel* label : {room_, saving_ ? progressLine_ : nullptr, sourceLine_})
        if (label) texts.append(label->text());
    return texts;
}

void IrPresetModelV::setBlaster(int blaster) {
    // Stored even when there is no box yet; build() selects it once the codes are there.
    blaster_ = blaster;
    if (blasterBox_) blasterBox_->setCurrentIndex(std::max(0, blasterBox_->findData(blaster)));
}

void IrPresetModelV::toggle(const QString& key, bool ticked) {
    // With 3 free slots and 3 codes ticked, a fourth is refused, while unticking is possible at
    // any count.
    if (ticked && !selected_.contains(key) && qsizetype(selected_.size()) >= inputs_.freeSlots) {
        Snackbars::error(tr("Only %1 library slots are free").arg(localNumber(inputs_.freeSlots)));
    } else if (ticked) {
        selected_.insert(key);
    } else {
        selected_.remove(key);
    }
    // Needed after a refusal too: Qt has already ticked the box by then, and this sets it back to
    // what selected_ holds.
    updateControls();
}

// Sends the code once and repeats only on 409. There is no wait after the last attempt, so five
// attempts pause at most four times, 1200 ms together.
Task<> IrPresetModelV::tryCode(IrCatalogCodeM code) {
    const PageGuard self(this);
    trying_ = code.key;
    updateControls();
    try {
        for (int attempt = 1; attempt <= kTryAttempts; ++attempt) {
            // Built anew for each attempt, since the request takes the parameters over by move.
            Json params = irCatalogCleanPayload(code.payload);
            params["rep"] = 1;
            // Blaster 0 is the default and is left out of the request.
            if (blaster_ != 0) params["bl"] = blaster_;
            Json request = Json::object();
            request["method"] = "ir.send";
            request["params"] = std::move(params);
            const IrRpcResult outcome = co_await irRpc(inputs_.vm, std::move(request));
            // Checked after each wait and before any member is used; a closed page also ends the
            // retries here.
            if (!self) co_return;
            if (outcome.code == 409) {
                if (attempt < kTryAttempts) co_await Clock::I().sleep(kBusyRetry);
                if (!self) co_return;
                continue;
            }
            if (outcome.code != 0) Snackbars::error(outcome.message.value_or(tr("Connection error")));
            break;
        }
    } catch (...) {
        // The spinner must not stay behind when sending throws, but the state may be touched only
        // while the page lives. The exception then goes on to the caller.
        if (self) {
            trying_.reset();
            self->updateControls();
        }
        throw;
    }
    trying_.reset();
    self->updateControls();
}

// Stores the codes one at a time and stops at the first failure, keeping what was stored before
// it. With 5 chosen and a 507 on the third, savedCount_ is 2: the library-full notice appears,
// then the notice for 2 saved codes, and the page closes with true. If the first one fails, the
// page stays open with its selection.
Task<> IrPresetModelV::save() {
    if (!device_ || selected_.isEmpty() || saving_) co_return;
    const PageGuard self(this);
    // A copy in the order of the model's list, taken before the first wait, so the loop does not
    // depend on device_ or selected_ staying unchanged. A key listed twice is sent once, with its
    // first code.
    QList<IrCatalogCodeM> chosen;
    QSet<QString> taken;
    for (const IrCatalogCodeM& code : device_->codes)
        if (selected_.contains(code.key) && !taken.contains(code.key)) {
            chosen.append(code);
            taken.insert(code.key);
        }
    const QString device = truncateUtf8(deviceName_->text().trimmed());
    // Decided once for the whole run; when the firmware check fails, each code is sent with an
    // empty text in place of its key.
    const bool roles = inputs_.vm.firmwareAtLeast(QStringLiteral("4.105+492"));
    saving_ = true;
    savedCount_ = 0;
    updateControls();
    try {
        for (const IrCatalogCodeM& code : chosen) {
            const Json request = JRPC::ir_code_upsert(irCatalogCleanPayload(code.payload), truncateUtf8(irPresetLabel(code.key)), device,
                                                      roles ? code.key : QString(), blaster_);
            const IrRpcResult outcome = co_await irRpc(inputs_.vm, request);
            if (!self) co_return;
            if (outcome.code == 0) {
                ++self->savedCount_;
                self->updateControls();
                continue;
            }
            if (outcome.code == 507) Snackbars::error(tr("The device's IR library is full"));
            else Snackbars::error(outcome.message.value_or(tr("Connection error")));
            break;
        }
    } catch (...) {
        if (self) {
            self->saving_ = false;
            self->updateControls();
        }
        throw;
    }
    // Unlocks the controls whether the loop finished or broke off, so the user can try again if
    // nothing was stored.
    self->saving_ = false;
    self->updateControls();
    if (self->savedCount_ > 0) {
        Snackbars::info(tr("%n codes saved", nullptr, self->savedCount_));
        closeSaved();
    }
}
