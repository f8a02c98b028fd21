/*
 * Runs the IR remotes page of one module: it fetches the stored codes, shows them as one card per
 * remote, and sends, learns, renames, deletes and reassigns them. Requests from a live page go
 * through sender_, and most changes go through runMutation, which shows the outcome and reloads
 * the list where asked. The page's fields are the source of truth and redraw() rebuilds the cards
 * from them, so edit state and AC selections are kept here and not in the cards. Codes pushed by
 * the module arrive in handleWsData, which also ends a running learn. Since the page can be closed
 * during any wait, coroutines hold a PageGuard and test it before touching the page again.
 */
#include "views/ir/ir_remotes_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/modal_frame.h"
#include "platform/navigator.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/code_list_reply.h"
#include "services/communication_service.h"
#include "services/config_edit.h"
#include "services/jrpc.h"
#include "services/ws/ws_data.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/ir/ir_name_dialog.h"
#include "views/ir/ir_preset_link.h"
#include "views/ir/ir_remote_cards.h"
#include "views/route_args.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/pull_to_refresh.h"
#include "wids/vertical_scroll.h"

#include <QEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace detail_ir_remotes_v {

QString connectionError() { return CommunicationService::tr("Connection error"); }

// Rethrows the stored exception to get at its type, so it can be used from a catch-all handler.
// Anything not derived from std::exception gets a general text.
QString failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return CodeListReply::cleanError(QString::fromUtf8(e.what()));
    } catch (...) {
        return CommunicationService::tr("Error sending data");
    }
}


QToolButton* barAction(const QString& icon, const QString& tip, const QString& name) {
    auto* action = new QToolButton;
    action->setObjectName(name);
    action->setAutoRaise(true);
    action->setIconSize({24, 24});
    action->setFixedSize(44, 44);
    action->setIcon(AppIcons::icon(icon, AppTheme::current()[ColorRole::onSurface]));
    // Qt tooltips can interpret text as rich text, so the tip is escaped; the accessible name is
    // plain text and is passed as it is.
    action->setToolTip(tip.toHtmlEscaped());
    action->setAccessibleName(tip);
    return action;
}

}  // namespace detail_ir_remotes_v

using namespace detail_ir_remotes_v;

// Gives the smaller of two limits: places left out of 48, and places the reported memory allows.
// Missing or malformed figures leave the first limit alone. With 10 codes, "ft" 100000 and "fu"
// 60000, the count gives 38, the spare figure is 100000 - 60000 - 20480 - 5120 = 14400, and 14400
// / 512 gives 28, so the result is 28.
int irFreeLibrarySlots(int storedCodes, bool memoryFigures, const std::optional<Json>& diag) {
    const int count = std::clamp(48 - storedCodes, 0, 48);
    if (!memoryFigures || !diag || !diag->is_object()) return count;
    const Json mem = diag->value("mem", Json());
    if (!mem.is_object() || !mem.contains("fu") || !mem.contains("ft") || !mem["fu"].is_number() || !mem["ft"].is_number()) return count;
    const double used = std::trunc(mem["fu"].get<double>());
    const double total = std::trunc(mem["ft"].get<double>());
    const double spare = total - used - 20480 - 512.0 * storedCodes;
    // The cap at a million comes before the conversion, because converting a double beyond the
    // range of int is undefined.
    const int memory = spare > 0 ? int(std::min(spare / 512, 1e6)) : 0;
    return std::min(count, memory);
}

bool irPushIsFromModule(const WSData& packet, const ModuleVM& module) {
    return packet.isFrom(module.mid, module.localIp.value_or(QString()));
}

IRRemotesV::IRRemotesV(ModuleVM module, QWidget* parent) : QWidget(parent), vm_(std::move(module)), sender_(vm_) {
    setObjectName(QStringLiteral("IRRemotesV"));
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("IR remotes")));
    QList<QWidget*> actions;
    if (vm_.supportsIrPresets()) {
        library_ = barAction(QStringLiteral("library_add"), tr("Add from library"), QStringLiteral("irLibrary"));
        connect(library_, &QToolButton::clicked, this, [this] { detach(openPresets(), "IRRemotesV::openPresets"); });
        actions.append(library_);
    }

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("irBody"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 88);
    column->setSpacing(12);
    banners_ = new QVBoxLayout;
    banners_->setSpacing(8);
    lastBox_ = new QVBoxLayout;
    cardsBox_ = new QVBoxLayout;
    cardsBox_->setSpacing(12);
    column->addLayout(banners_);
    column->addLayout(lastBox_);
    column->addLayout(cardsBox_);
    column->addStretch(1);
    QScrollArea* scroll = verticalScroll(content);
    scroll->setObjectName(QStringLiteral("irScroll"));
    // The pull handler is handed to another object, so it holds a guard and does nothing once the
    // page is gone.
    pull_ = new PullToRefresh(scroll, this, [self = PageGuard(this)]() -> Task<> {
        if (self) co_await self->load();
    });
    scaffold_->setBody(scroll);
    refresh_ = pull_->refreshButton();
    refresh_->setObjectName(QStringLiteral("irRefresh"));
    actions.append(refresh_);
    scaffold_->appBar()->setActions(actions);

    if (Registry::isRegistered<WsHub>())
        wsSub_ = connect(WsHub::I().wsStream(), &WsDataStream::received, this, [this](const WSData& packet) { handleWsData(packet); });
    // Draws from the still empty state first; openPrefs and the first load each redraw when their
    // data arrives, in whichever order they finish.
    redraw();
    detach(openPrefs(), "IRRemotesV::openPrefs");
    // The first load runs once the page is placed.
    const PageGuard self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self) detach(self->load(), "IRRemotesV::load");
    }, Qt::QueuedConnection);
}

IRRemotesV::~IRRemotesV() {
    // Timers and the hold are stopped before the members they use go away.
    learnTimer_.cancel();
    flashTimer_.cancel();
    sender_.stopHold();
    disconnect(wsSub_);
    // A learn still running on the module would catch the next code it hears: end it, without waiting.
    if (learning_) {
        // This request must outlive the page, so it does not use sender_, which is destroyed with
        // it. Both prompts are switched off because nobody is left on the page to answer them.
        const ModuleVM vm = vm_;
        SendOptions options;
        options.mid = vm.mid;
        options.prompt_connection_errors = false;
        options.prompt_device_errors = false;
        detach(CommunicationService::send_v2(JRPC::ir_learn_cancel(), vm.localStatus == WSReconnectStatus::connected, vm.isCloudAccessEnabled(),
                                             vm.localIp.value_or(QString()), options),
               "IRRemotesV::cancelLearnOnClose");
    }
}

// The page works without preferences: until they are open, or if opening fails, acLastRole simply
// finds nothing. The redraw on success is what brings the remembered roles into the AC panels.
Task<> IRRemotesV::openPrefs() {
    const PageGuard self(this);
    try {
        PreferenceContainer* prefs = co_await PreferenceStore::I().open(PreferenceStore::kDefault);
        if (!self) co_return;
        self->prefs_ = prefs;
        self->redraw();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("IR remotes: preferences unavailable: ") + QString::fromUtf8(e.what()));
    }
}

bool IRRemotesV::isLocal() const { return vm_.localStatus == WSReconnectStatus::connected && vm_.hasLocalIp(); }
bool IRRemotesV::multiBlaster() const { return vm_.irBlasterChoices().size() >= 2; }

// Builds each blaster's label from the device names of the codes that use it, so the list depends
// on codes_ and is built anew for every dialog and redraw.
QList<IrBlasterM> IRRemotesV::sendingBlasters() const {
    QList<IrBlasterM> blasters;
    for (int id : vm_.irBlasterChoices()) {
        QStringList names;
        for (const IRCodeM& code : codes_)
            if (code.bl == id) names.append(code.dev.value_or(QString()));
        blasters.append({id, irBlasterLabel(id, names)});
    }
    return blasters;
}

std::optional<int> IRRemotesV::deviceBlaster(const std::optional<QString>& device) const { return irDeviceBlaster(codes_, device); }

// The unnamed remote gets a key that ends in the dot. No named remote can share it, since grouping
// never yields an empty name.
QString IRRemotesV::acKey(const std::optional<QString>& device) const {
    return QStringLiteral("ir_remote_last.") + vm_.mid + QLatin1Char('.') + device.value_or(QString());
}

std::optional<QString> IRRemotesV::acLastRole(const std::optional<QString>& device) const {
    if (!prefs_) return std::nullopt;
    try {
        const std::optional<Json> value = prefs_->read(acKey(device));
        if (value && value->is_string()) return QString::fromStdString(value->get<std::string>());
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("IR remotes: last AC role unreadable: ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

// Both arguments are taken by value because the coroutine still needs them after its caller has
// returned. The redraw follows even if nothing could be written.
Task<> IRRemotesV::rememberAcRole(std::optional<QString> device, QString role) {
    const PageGuard self(this);
    if (prefs_) {
        try {
            co_await self->prefs_->write(self->acKey(device), Json(role.toStdString()));
        } catch (const std::exception& e) {
            LogA::w(QStringLiteral("IR remotes: last AC role not kept: ") + QString::fromUtf8(e.what()));
        }
    }
    if (self) self->redraw();
}

Task<Json> IRRemotesV::send(Json request) { return sender_.send(std::move(request), connectionError()); }

// Busy is a plain flag, not a counter: the first operation to finish clears it even if another is
// still waiting.
void IRRemotesV::setBusy(bool busy) {
    busy_ = busy;
    scaffold_->setLoading(busy);
    updateControls();
}

// Without an IR function, or with neither a local nor a cloud way to the module, it stops at an
// error text and sends nothing. Otherwise it clears the old error, fetches all codes and, on a
// local connection to a module that can receive, the last heard code too.
Task<> IRRemotesV::load() {
    const PageGuard self(this);
    if (!vm_.hasIrCapability()) {
        error_ = tr("IR receiver is not configured on this module.");
        redraw();
        co_return;
    }
    if (!isLocal() && !vm_.isCloudAccessEnabled()) {
        error_ = connectionError();
        redraw();
        co_return;
    }
    error_.reset();
    redrawBanners();
    setBusy(true);
    try {
        const Json result = co_await self->send(JRPC::ir_codes_get_all());
        QList<IRCodeM> fresh;
        // A reply that is not an array counts as an empty list, and entries that are not objects
        // are skipped.
        if (result.is_array())
            for (const Json& item : result)
                if (item.is_object()) fresh.append(IRCodeM::fromMap(item));
        if (!self) co_return;
        // The list is replaced only after the whole reply has been read, so a failed request
        // leaves the earlier codes on the page beside the error banner.
        self->codes_ = fresh;
        if (self->vm_.hasIrReceiveCapability() && self->isLocal()) co_await self->loadLast();
    } catch (...) {
        if (self) self->error_ = failureText(std::current_exception());
    }
    if (!self) co_return;
    self->setBusy(false);
    self->redraw();
}

// Handles its own standard exceptions, so failing to get the last code does not turn a successful
// load into an error.
Task<> IRRemotesV::loadLast() {
    const PageGuard self(this);
    try {
        const Json result = co_await self->send(JRPC::ir_last_get());
        if (self && result.is_object()) self->last_ = IRCodeM::fromMap(result);
    } catch (const std::exception&) {
        // The last code stays as it was.
    }
}

// Pushes from other modules and those without an object as parameters are dropped. A valid one
// becomes the last code and its hash is handed to the cards to flash; the hash is also kept in
// flashHash_, so cards rebuilt during the flash still receive it.
void IRRemotesV::handleWsData(const WSData& packet) {
    if (packet.method != QStringLiteral("NotifyIRCode") || !irPushIsFromModule(packet, vm_) || !packet.params || !packet.params->is_object()) return;
    const IRCodeM code = IRCodeM::fromMap(*packet.params);
    last_ = code;
    flashHash_ = code.hash;
    // A second push within the flash time restarts it; without the cancel, the first timer would
    // end the second flash early.
    flashTimer_.cancel();
    flashTimer_ = Clock::I().after(kPushFlash, this, [this] {
        flashHash_.reset();
        for (IrRemoteCard* card : cards()) card->setFlashHash(std::nullopt);
    });
    redrawLast();
    for (IrRemoteCard* card : cards()) card->setFlashHash(flashHash_);
    // While learning, any code pushed by this module counts as the learned one. The timer is
    // cancelled first so that it cannot cancel a finished learn, and the reload fetches the list
    // with the new code.
    if (learning_) {
        learnTimer_.cancel();
        learning_ = false;
        Snackbars::info(tr("IR code learned"));
        redrawBanners();
        detach(load(), "IRRemotesV::load");
    }
}

// Asks for the labels first and only then starts the learn on the module. The learn ends in one of
// three ways: a pushed code, cancelLearn by button or time limit, or a failure of the start
// request.
Task<> IRRemotesV::onLearn() {
    const PageGuard self(this);
    if (!vm_.hasIrReceiveCapability()) {
        Snackbars::error(tr("IR receiver is not configured on this module."));
        co_return;
    }
    IrNameDialogOptions options{tr("Learn IR code"), tr("Learn IR code"), codes_, vm_.supportsIrRoles(), multiBlaster() ? sendingBlasters() : QList<IrBlasterM>()};
    const std::optional<IrNameResult> named = co_await dIrName(options);
    if (!named || !self) co_return;
    // Set before the request goes out, so a code pushed while the reply is still awaited already
    // ends the learn.
    self->learning_ = true;
    self->redrawBanners();
    self->setBusy(true);
    try {
        const IrLabels labels{named->name, named->device, named->role, named->blaster};
        co_await self->send(JRPC::ir_learn_start(labels));
        if (self) {
            self->learnTimer_.cancel();
            self->learnTimer_ = Clock::I().after(kLearnLimit, self.get(), [page = self.get()] {
                // The flag is tested again because the timer is also set when a push ended the
                // learn before the start request returned.
                if (page->learning_) page->cancelLearn();
            });
        }
    } catch (...) {
        if (self) {
            self->learning_ = false;
            self->redrawBanners();
            Snackbars::error(failureText(std::current_exception()));
        }
    }
    if (self) self->setBusy(false);
}

// The page leaves the learning state at once and does not wait for the module to confirm; a failed
// cancel request is ignored.
void IRRemotesV::cancelLearn() {
    learnTimer_.cancel();
    learning_ = false;
    redrawBanners();
    // The task is passed as a parameter and not captured: the lambda object dies at the end of
    // this statement, while parameters live on in the coroutine's own frame.
    detach([](Task<Json> sent) -> Task<> {
        try {
            co_await std::move(sent);
        } catch (const std::exception&) {
            // The module ends a learn by itself too.
        }
    }(send(JRPC::ir_learn_cancel())),
           "IRRemotesV::cancelLearn");
}

// The result tells whether all requests were accepted. A reload that fails does not change it,
// because load() catches its own errors and shows them in the banner.
Task<bool> IRRemotesV::runMutation(QList<Json> requests, QString successText, bool reload) {
    const PageGuard self(this);
    setBusy(true);
    bool ok = false;
    try {
        // One after another; the first failure ends the rest, and those before it stay done.
        for (Json& request : requests) {
            // If the page closes between two requests, the remaining ones are not sent.
            if (!self) co_return false;
            co_await self->send(std::move(request));
        }
        Snackbars::info(successText);
        if (reload && self) co_await self->load();
        ok = true;
    } catch (...) {
        Snackbars::error(failureText(std::current_exception()));
    }
    if (self) self->setBusy(false);
    co_return ok;
}

// Returns true only if the module accepted the request; a code without an id, or with id 0, gives
// false without a notice.
Task<bool> IRRemotesV::onSend(IRCodeM code) {
    const PageGuard self(this);
    if (!code.id || *code.id == 0) co_return false;
    if (!vm_.hasIrTransmitCapability()) {
        Snackbars::error(tr("IR transmitter is not configured on this module."));
        co_return false;
    }
    // Sending leaves the stored codes as they are, hence no reload.
    QList<Json> requests{JRPC::ir_code_send(*code.id)};
    co_return co_await self->runMutation(std::move(requests), tr("IR code sent"), false);
}

Task<> IRRemotesV::onSendLast() {
    const PageGuard self(this);
    if (!last_) co_return;
    if (!vm_.hasIrTransmitCapability()) {
        Snackbars::error(tr("IR transmitter is not configured on this module."));
        co_return;
    }
    QList<Json> requests{JRPC::ir_last_send(1)};
    co_await self->runMutation(std::move(requests), tr("IR code sent"), false);
}

// Takes a function that builds the request, so a fresh one can be made whenever it is called, and
// hands over a check that turns false once the page is gone.
void IRRemotesV::startHold(std::function<Json()> build) {
    const PageGuard self(this);
    detach(sender_.startHold(std::move(build), [self] { return self.alive(); }, connectionError()), "IRRemotesV::hold");
}

void IRRemotesV::stopHold() { sender_.stopHold(); }

Task<> IRRemotesV::onSaveLast() {
    const PageGuard self(this);
    if (!last_) co_return;
    // The copy fixes which code is being saved: a push may replace last_ while the dialog is open,
    // and the hash sent below still belongs to the code the dialog was opened for.
    const IRCodeM last = *last_;
    IrNameDialogOptions options{tr("Save last IR code"), tr("Save"), codes_, vm_.supportsIrRoles(), multiBlaster() ? sendingBlasters() : QList<IrBlasterM>(),
                          last.n, last.dev, last.ky, deviceBlaster(last.dev)};
    const std::optional<IrNameResult> named = co_await dIrName(options);
    if (!named || !self) co_return;
    const IrLabels labels{named->name, named->device, named->role, named->blaster};
    QList<Json> requests{JRPC::ir_code_save_last(labels, last.hash)};
    co_await self->runMutation(std::move(requests), tr("Saved"));
}

// Sends only what changed, apart from the name and device texts, which always go along. Delete and
// details can be started from the same dialog and run as tasks of their own.
Task<> IRRemotesV::onRename(IRCodeM code) {
    const PageGuard self(this);
    // A blaster id past what the picker holds is shown as none chosen, and goes back untouched.
    const int heldBlaster = std::in_range<int>(code.bl) ? int(code.bl) : -1;
    IrNameDialogOptions options{tr("Edit"), tr("Save"), codes_, vm_.supportsIrRoles(), multiBlaster() ? sendingBlasters() : QList<IrBlasterM>(),
                          code.n, code.dev, code.ky, heldBlaster};
    // These callbacks run while this coroutine waits in the dialog, so they hold the guard and
    // their own copy of the code.
    options.onDelete = [self, code] {
        if (self) detach(self->onDelete(code), "IRRemotesV::onDelete");
    };
    options.onDetails = [self, code] {
        if (self) detach(self->onDetails(code), "IRRemotesV::onDetails");
    };
    const std::optional<IrNameResult> named = co_await dIrName(options);
    if (!named || !self || !code.id || *code.id == 0) co_return;
    // The module replaces only the labels sent. A name or device text the user left as it was goes
    // back as held, and a role or blaster left as it was is not sent, so one this app does not read
    // stays as the module has it.
    IrLabels labels{heldLabel(named->name, code.n), heldLabel(named->device, code.dev), std::nullopt, std::nullopt};
    // With a held blaster of 1, choosing 1 again sends nothing and choosing 2 sends 2. An id too
    // large for the picker is held as -1, so it is sent only if the user picks another.
    if (named->blaster && *named->blaster != heldBlaster) labels.blaster = named->blaster;
    // With roles, an emptied role is sent as "" so that the module drops it.
    if (self->vm_.supportsIrRoles() && named->role.value_or(QString()) != code.ky.value_or(QString()))
        labels.role = named->role.value_or(QString());
    QList<Json> requests{JRPC::ir_code_rename(*code.id, labels)};
    co_await self->runMutation(std::move(requests), tr("Saved"));
}

Task<> IRRemotesV::onDelete(IRCodeM code) {
    const PageGuard self(this);
    // Tested before the question, so the user is not asked about a code that the module could not
    // be told to delete.
    if (!code.id || *code.id == 0) co_return;
    ConfirmationOptions options;
    options.destructive = true;
    const std::optional<bool> yes = co_await dConfirmation(tr("Delete IR code?"), options);
    if (!yes || !*yes || !self) co_return;
    QList<Json> requests{JRPC::ir_code_delete(*code.id)};
    co_await self->runMutation(std::move(requests), tr("IR code deleted"));
}

Task<> IRRemotesV::onDetails(IRCodeM code) {
    const PageGuard self(this);
    setBusy(true);
    bool show = true;
    IRCodeM shown = code;
    try {
        // A code without an id cannot be looked up on the module and is shown from what the page
        // already holds.
        Json full = code.toMap();
        if (code.id && *code.id != 0) full = co_await self->send(JRPC::ir_code_get(*code.id));
        if (full.is_object()) shown = IRCodeM::fromMap(full);
    } catch (...) {
        show = false;
        Snackbars::error(failureText(std::current_exception()));
    }
    if (show && self) {
        QWidget* sheet = irDetailsSheet(shown);
        QPointer<ModalFrame> frame = ModalFrame::openOnRoot(sheet, {640, 0, ModalFrame::Placement::bottomSheet});
        // The signal carries a null pointer when no frame was opened, so receivers have to test
        // it.
        emit self->detailsShown(frame ? sheet : nullptr);
        // Waits until the sheet is closed, which keeps the page busy and its controls disabled for
        // as long as it is open.
        co_await ModalFrame::result(frame);
    }
    if (self) self->setBusy(false);
}

// One request per code, leaving out those already on the chosen blaster: for codes on 1, 1 and 2
// and a choice of 2, two requests are sent. If nothing differs, nothing is sent and no notice
// appears.
Task<> IRRemotesV::setGroupBlaster(IrRemoteGroup remote, int blaster) {
    const PageGuard self(this);
    QList<Json> requests;
    for (const IRCodeM& code : remote.codes) {
        if (!code.id || *code.id == 0 || code.bl == blaster) continue;
        Json params = Json::object();
        params["id"] = *code.id;
        params["bl"] = blaster;
        requests.append(Json::object({{"method", "ir.set"}, {"params", params}}));
    }
    if (requests.isEmpty()) co_return;
    co_await self->runMutation(std::move(requests), tr("Saved"));
}

Task<> IRRemotesV::openPresets() {
    const PageGuard self(this);
    const int count = int(codes_.size());
    const bool memory = vm_.firmwareAtLeast(QStringLiteral("4.105+485"));
    // Stays empty when the firmware is too old or the request fails; irFreeLibrarySlots then goes
    // by the number of codes alone.
    std::optional<Json> diag;
    if (memory) {
        try {
            diag = co_await self->send(JRPC::diag_get());
        } catch (const std::exception&) {
            // The count figure stands alone; the router may have told the user.
        }
    }
    if (!self) co_return;
    const int freeSlots = irFreeLibrarySlots(count, memory, diag);
    QList<IrBlasterM> blasters;
    if (self->multiBlaster()) blasters = self->sendingBlasters();
    const bool stored = co_await openIrPresetCatalog(self->vm_, freeSlots, std::move(blasters));
    // The list is fetched again only if the catalog reports that something was stored.
    if (stored && self) co_await self->load();
}

// Edit mode belongs to the device name and not to the card, so it survives the rebuild that
// follows. The unnamed remote is held as an empty optional.
void IRRemotesV::toggleEdit(const std::optional<QString>& device) {
    if (editing_.contains(device)) editing_.removeAll(device);
    else editing_.append(device);
    redraw();
}

bool IRRemotesV::isEditing(const std::optional<QString>& device) const { return editing_.contains(device); }

// Reads the cards from the layout, so there is no second list to keep in step with redraws. The
// cast also filters out the empty-state widget.
QList<IrRemoteCard*> IRRemotesV::cards() const {
    QList<IrRemoteCard*> list;
    for (int i = 0; i < cardsBox_->count(); ++i)
        if (auto* card = qobject_cast<IrRemoteCard*>(cardsBox_->itemAt(i)->widget())) list.append(card);
    return list;
}

IrRemoteCard* IRRemotesV::card(const std::optional<QString>& device) const {
    for (IrRemoteCard* card : cards())
        if (card->values().remote.device == device) return card;
    return nullptr;
}

IrLastCodeCard* IRRemotesV::lastCard() const {
    return lastBox_->count() > 0 ? qobject_cast<IrLastCodeCard*>(lastBox_->itemAt(0)->widget()) : nullptr;
}

QAbstractButton* IRRemotesV::learnButton() const { return qobject_cast<QAbstractButton*>(fab_); }
QWidget* IRRemotesV::body() const { return scaffold_; }

// A card already shown is updated in place, because a rebuild would replace its send button while
// the user may be holding it. Without a last code or a local connection the card is removed.
void IRRemotesV::redrawLast() {
    if (IrLastCodeCard* shown = lastCard(); shown && last_ && isLocal()) {
        shown->setCode(*last_);
        return;
    }
    clearLayout(lastBox_);
    if (!last_ || !isLocal()) return;
    const PageGuard self(this);
    IrLastCodeCard::Actions actions;
    actions.send = [self] {
        if (self) detach(self->onSendLast(), "IRRemotesV::onSendLast");
    };
    actions.holdStart = [self] {
        if (self) self->startHold([] { return JRPC::ir_last_send(1); });
    };
    actions.holdEnd = [self] {
        if (self) self->stopHold();
    };
    actions.save = [self] {
        if (self) detach(self->onSaveLast(), "IRRemotesV::onSaveLast");
    };
    lastBox_->addWidget(new IrLastCodeCard(*last_, vm_.hasIrTransmitCapability(), actions));
}

// Works out every control from the current flags, so it has to run after a change of busy_, error_
// or learning_; setBusy and redrawBanners both call it.
void IRRemotesV::updateControls() {
    const bool showLearn = !learning_ && isLocal();
    if (showLearn && !fab_) {
        auto* learn = new AppButton(tr("Learn IR code"), [this] { detach(onLearn(), "IRRemotesV::onLearn"); }, AppButtonVariant::primary,
                                    QStringLiteral("add"));
        learn->setObjectName(QStringLiteral("irLearn"));
        fab_ = learn;
        scaffold_->setFloatingActionButton(learn);
    } else if (!showLearn && fab_) {
        // The scaffold lets go of the button before the page forgets it. The learn button exists
        // only on a local connection with no learn running; other obstacles merely disable it.
        scaffold_->setFloatingActionButton(nullptr);
        fab_ = nullptr;
    }
    if (fab_) fab_->setEnabled(!busy_ && !error_ && vm_.hasIrReceiveCapability());
    if (library_) library_->setEnabled(!busy_ && !error_);
    refresh_->setEnabled(!busy_);
}

void IRRemotesV::redrawBanners() {
    updateControls();
    clearLayout(banners_);
    if (learning_) banners_->addWidget(irLearningBanner([this] { cancelLearn(); }));
    if (error_) banners_->addWidget(irErrorBanner(*error_, [this] { detach(load(), "IRRemotesV::load"); }));
}

// Rebuilds all cards, so pointers to earlier cards must not be kept across it. With no codes, the
// empty state shows the error text if there is one, otherwise the hint to learn codes.
void IRRemotesV::redraw() {
    redrawBanners();
    redrawLast();

    clearLayout(cardsBox_);
    if (codes_.isEmpty()) {
        cardsBox_->addWidget(irEmptyState(error_.value_or(tr("No IR codes stored. Learn codes from IR remotes first."))));
    } else {
        const PageGuard self(this);
        const bool multi = multiBlaster();
        const QList<IrBlasterM> choices = multi ? sendingBlasters() : QList<IrBlasterM>();
        for (const IrRemoteGroup& remote : groupIrCodesByDevice(codes_)) {
            IrRemoteCard::Values values;
            values.remote = remote;
            values.editMode = isEditing(remote.device);
            values.canSend = vm_.hasIrTransmitCapability();
            values.flashHash = flashHash_;
            values.acLastRole = acLastRole(remote.device);
            if (multi) {
                QList<int> ids;
                for (const IRCodeM& code : remote.codes) ids.append(int(code.bl));
                QStringList names;
                for (int id : irBlasterIdsOf(ids)) names.append(irBlasterName(id));
                values.blasterSummary = names.join(QStringLiteral(", "));
            }
            values.blasterChoices = choices;
            values.blaster = deviceBlaster(remote.device);
            // When the device has no blaster of its own to report, the first code in display order
            // decides what is shown as chosen.
            if (!values.blaster && !remote.codes.isEmpty()) values.blaster = int(remote.codes.first().bl);
            // The empty string stands for the unnamed remote and cannot clash with a named one,
            // whose trimmed name is never empty.
            const QString key = remote.device.value_or(QString());
            if (acSelections_.contains(key)) values.acSelection = acSelections_.value(key);
            IrRemoteCard::Actions actions;
            const std::optional<QString> device = remote.device;
            actions.toggleEdit = [self, device] {
                if (self) self->toggleEdit(device);
            };
            actions.send = [self](IRCodeM code) -> Task<bool> {
                if (!self) co_return false;
                co_return co_await self->onSend(std::move(code));
            };
            actions.holdStart = [self](IRCodeM code) {
                if (!self || !code.id) return;
                // Only the id is captured, so the hold goes on with the same code even if the
                // cards are rebuilt meanwhile.
                const qint64 id = *code.id;
                self->startHold([id] { return JRPC::ir_code_send(id); });
            };
            actions.holdEnd = [self] {
                if (self) self->stopHold();
            };
            actions.edit = [self](IRCodeM code) {
                if (self) detach(self->onRename(std::move(code)), "IRRemotesV::onRename");
            };
            // Captures a copy of the group, since the loop variable is gone by the time the choice
            // is made.
            actions.changeBlaster = [self, remote](int id) {
                if (self) detach(self->setGroupBlaster(remote, id), "IRRemotesV::setGroupBlaster");
            };
            actions.rememberAcRole = [self, device](QString role) {
                if (self) detach(self->rememberAcRole(device, std::move(role)), "IRRemotesV::rememberAcRole");
            };
            actions.acSelectionChanged = [self, key](IrAcSelection selection) {
                // Stored without a redraw, as the panel that reports the change already shows it;
                // the next rebuild hands the selection back.
                if (self) self->acSelections_.insert(key, selection);
            };
            cardsBox_->addWidget(new IrRemoteCard(values, actions));
        }
    }
    // Comes last, when the new cards are already in the layout and cards() returns them.
    emit redrawn();
}

