/*
 * Shows the installed and the latest firmware version of one module and installs the newer one in
 * two stages: from the cloud into memory, then to the module over its direct link. _init() asks
 * for the latest version and re-reads the module, at opening and again on refresh notices.
 * _onUpdate() runs the stages and keeps the image in firmware_, so a later attempt can go straight
 * to the upload. The state lives in members and redraw() copies it to the widgets, so a change
 * shows only after that call. The coroutines hold a PageGuard and test it after a wait before they
 * touch the page, which may be gone by then.
 */
#include "views/device_details/module_update_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "platform/registry.h"
#include "services/cloud_http_client.h"
#include "services/firmware_transfer.h"
#include "services/rpc_remote_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/home/home_view.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"

#include <QCryptographicHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace detail_module_update_v {

// Text of the StateError thrown by the steps that need a supported module. Unlike the texts on the
// page it does not pass through tr().
const char* const kUnsupported = "Customer firmware updates are not supported for this device";

// A row with the label at the start and the value (or an icon) at the end.
QLabel* infoRow(QVBoxLayout* column, const QString& label, const QString& objectName, bool icon) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 10, 0, 10);
    row->addWidget(plainLabel(label, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, false));
    row->addStretch(1);
    // An icon row gets a bare label whose pixmap redraw() sets; a text row gets a styled label
    // that starts empty. The caller keeps the returned pointer, while the row's box owns the
    // label.
    QLabel* value = icon ? new QLabel : plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    value->setObjectName(objectName);
    // Keeps a version reading from left to right when the rest of the page is laid out from right
    // to left.
    value->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(value);
    column->addWidget(box);
    return value;
}

QWidget* divider() {
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(withOpacity(AppTheme::current()[ColorRole::outline], 0.3).name(QColor::HexArgb)));
    return rule;
}

// Maps a fraction to the bar's range of 0 to 1000, so 0.4567 becomes 457. The clamp keeps a count
// that overshoots its total at 1000.
void showFraction(QProgressBar* bar, double fraction) { bar->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * 1000))); }

}  // namespace detail_module_update_v

using namespace detail_module_update_v;

ModuleUpdateV::ModuleUpdateV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), scaffold_(new CScaffold(this)) {
    // Kept apart from module_ so that _init() can find the same module again in a fresh list.
    mid_ = module_->mid;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("Update")));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(0);
    auto* rows = new QWidget;
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(0);
    current_ = infoRow(rowColumn, tr("Current version"), QStringLiteral("updateCurrent"), false);
    rowColumn->addWidget(divider());
    latest_ = infoRow(rowColumn, tr("Latest version"), QStringLiteral("updateLatest"), false);
    rowColumn->addWidget(divider());
    direct_ = infoRow(rowColumn, tr("Direct connection"), QStringLiteral("updateDirect"), true);
    column->addWidget(new AppCard(rows, {}, QMargins(16, 6, 16, 6)));
    column->addSpacing(24);
    update_ = new AppButton(tr("Update"), [this] { detach(_onUpdate(), "ModuleUpdateV::update"); }, AppButtonVariant::primary,
                            QStringLiteral("system_update_alt"), true);
    update_->setObjectName(QStringLiteral("updateButton"));
    column->addWidget(update_);
    downloadSection_ = progressSection(tr("Downloading latest firmware"), &downloadBar_, &downloadSpinner_, &downloadDone_);
    downloadSection_->setObjectName(QStringLiteral("updateDownloadSection"));
    column->addSpacing(24);
    column->addWidget(downloadSection_);
    uploadSection_ = progressSection(tr("Updating"), &uploadBar_, &uploadSpinner_, &uploadDoneMark_);
    uploadSection_->setObjectName(QStringLiteral("updateUploadSection"));
    column->addSpacing(16);
    column->addWidget(uploadSection_);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Centred and at most 640 wide, with the gutters of a page.
    auto* page = new QWidget;
    // The large stretch gives the content nearly all the width until it reaches its maximum, and
    // the side stretches share the rest. In a page 1000 wide, 968 remain inside the margins: 640
    // for the content and 164 on either side.
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 0, 16, 0);
    content->setMaximumWidth(640);
    centre->addStretch(1);
    centre->addWidget(content, 1000);
    centre->addStretch(1);
    scroll->setWidget(page);
    scaffold_->setBody(scroll);

    // Drawn once before the first check, so the page shows the installed version and hides the
    // empty progress sections while _init() waits for the network.
    redraw();
    detach(_init(), "ModuleUpdateV::init");
    // The page named in the notice is ignored, so any refresh starts _init() again. The
    // subscription is kept because the destructor has to cancel it.
    rnsub_ = RefreshNotifier::listen([this](PageToRefresh) { detach(_init(), "ModuleUpdateV::init"); }, this);
}

ModuleUpdateV::~ModuleUpdateV() {
    // The listener holds a bare `this`, so it is cancelled before anything else is taken down.
    rnsub_.cancel();
    // A running check or transfer ends now, and says nothing once the screen is gone.
    if (checkCancelToken_) checkCancelToken_->cancel();
    if (transferCancelToken_) transferCancelToken_->cancel();
    // The screen's own notice goes with it.
    serverErrorNotice_.close();
}

// Hands the bar, the spinner and the check mark back through the pointers, all of them owned by
// the returned section. Spinner and mark sit side by side in the heading, and redraw() shows one
// of the two.
QWidget* ModuleUpdateV::progressSection(const QString& title, QProgressBar** bar, QWidget** spinner, QWidget** done) {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(plainLabel(title, TextStyles::bodyMedium, QFont::DemiBold, std::nullopt, false));
    *spinner = Utils::circularProgress();
    (*spinner)->setFixedSize(16, 16);
    head->addWidget(*spinner);
    auto* check = new QLabel;
    check->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), AppTheme::current()[ColorRole::primary], 18, devicePixelRatioF()));
    *done = check;
    head->addWidget(check);
    head->addStretch(1);
    column->addLayout(head);
    *bar = new QProgressBar;
    (*bar)->setRange(0, 1000);
    (*bar)->setTextVisible(false);
    (*bar)->setFixedHeight(6);
    column->addWidget(*bar);
    return section;
}

QString ModuleUpdateV::currentText() const { return module_ ? module_->v.value_or(QString()) : QString(); }

QString ModuleUpdateV::latestText() const {
    if (checkingLatest_) return QStringLiteral("...");
    return latestVersion_.value_or(QStringLiteral("N/A"));
}

// Only a negative comparison of installed against latest enables the button; zero, a positive
// result or a missing latest version leaves it off. module_ is read with no test of its own, so
// supports() has to be false when there is no module.
bool ModuleUpdateV::_canUpdate() const {
    return supports() && latestVersion_ && ModuleVM::compareFirmwareVersions(module_->v, latestVersion_) < 0;
}

void ModuleUpdateV::redraw() {
    current_->setText(currentText());
    latest_->setText(latestText());
    const bool direct = module_ && module_->localStatus == WSReconnectStatus::connected;
    direct_->setPixmap(AppIcons::pixmap(direct ? QStringLiteral("check_circle") : QStringLiteral("cancel"),
                                        AppTheme::current()[direct ? ColorRole::primary : ColorRole::error], 22, devicePixelRatioF()));
    direct_->setAccessibleName(direct ? tr("connected") : tr("disconnected"));
    update_->setEnabled(_canUpdate());
    // A section appears with its first progress value and stays hidden until then. For the
    // download, firmware_ decides between spinner and check mark, so a kept image shows as
    // finished during a later attempt.
    downloadSection_->setVisible(downloadProgress_.has_value());
    if (downloadProgress_) showFraction(downloadBar_, *downloadProgress_);
    downloadSpinner_->setVisible(!firmware_);
    downloadDone_->setVisible(firmware_.has_value());
    uploadSection_->setVisible(uploadProgress_.has_value());
    if (uploadProgress_) showFraction(uploadBar_, *uploadProgress_);
    uploadSpinner_->setVisible(!uploadDone_);
    uploadDoneMark_->setVisible(uploadDone_);
    scaffold_->setLoading(busy_);
}

// Prefers the registered service, and otherwise builds one on first need and reuses it for later
// calls.
UploadService& ModuleUpdateV::transfers() {
    if (UploadService* shared = Registry::tryFind<UploadService>()) return *shared;
    // Outlives every screen: a transfer cancelled by a closing screen still ends inside it.
    static UploadService fallback;
    return fallback;
}

void ModuleUpdateV::_showServerError() {
    // Once a notice has been shown, further failures on this screen add no second one. The handle
    // is kept so that the destructor can close it.
    if (serverErrorShown_) return;
    serverErrorShown_ = true;
    serverErrorNotice_ = AppNoticeHandle::error(tr("Server connection error"));
}

// Has two parts: the check for the latest version, then a re-read of the module for its installed
// version and direct link. A failed check does not stop the second part.
Task<> ModuleUpdateV::_init() {
    const PageGuard self(this);
    if (initRunning_) co_return;  // dropped, not queued
    initRunning_ = true;
    if (!versionRequested_ && supports()) {
        // Set before the wait, so calls caused by later refreshes skip the check and only re-read
        // the module.
        versionRequested_ = true;
        checkingLatest_ = true;
        redraw();
        // Shared between this coroutine and the member, so the destructor can cancel the check
        // while the coroutine still holds a valid token.
        auto token = std::make_shared<CancelToken>();
        checkCancelToken_ = token;
        try {
            const QString latest = co_await self->_getLatestVersion(token);
            if (self) self->latestVersion_ = latest;
        } catch (const HttpError& e) {
            // A 404 clears the latest version, which then reads "N/A" and keeps the button off. A
            // cancelled check stays silent, and other HTTP errors raise the notice.
            if (self && e.response && e.response->status == 404) self->latestVersion_.reset();  // nothing offered
            else if (self && e.kind != HttpErrorKind::cancel) self->_showServerError();
        } catch (const std::exception& e) {
            LogA::w(QStringLiteral("Could not load latest firmware version."), QString::fromUtf8(e.what()));
            if (self) self->_showServerError();
        }
        if (!self) co_return;
        self->checkingLatest_ = false;
        // Cleared only if it is still the token of this check, so a newer one would not be lost.
        if (self->checkCancelToken_ == token) self->checkCancelToken_.reset();
        self->redraw();
    }
    // Stays empty when the read throws, which tells a failed read apart from a list that has no
    // modules.
    std::optional<QList<ModuleVM>> fresh;
    try {
        fresh = co_await HomeView::calc_modulevms_v0();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("update page re-read failed: ") + QString::fromUtf8(e.what()));
    }
    if (!self) co_return;
    // Released only after the read has ended, whether it succeeded or failed, so the next refresh
    // can run again.
    initRunning_ = false;
    if (!fresh) {
        self->redraw();
        co_return;
    }
    bool found = false;
    for (const ModuleVM& vm : *fresh) {
        // The first entry with the same id replaces module_. When none matches, the former module
        // stays and only a log line is written.
        if (vm.mid != self->mid_) continue;
        self->module_ = vm;
        found = true;
        break;
    }
    if (!found) LogA::w(QStringLiteral("Module ") + self->mid_ + QStringLiteral(" was not found while refreshing update page."));
    self->redraw();
}

Task<QString> ModuleUpdateV::_getLatestVersion(std::shared_ptr<CancelToken> token) {
    const PageGuard self(this);
    if (!supports()) throw StateError(kUnsupported);
    const std::optional<QString> latest = co_await transfers().checkLatest(self->module_->v, std::move(token), kCheckLimit);
    LogA::i(QStringLiteral("latest version = ") + latest.value_or(QString()));
    // A missing and an empty answer both count as errors, so the caller never receives an empty
    // version.
    if (!latest || latest->isEmpty()) throw FormatError("Invalid latest firmware response");
    co_return *latest;
}

Task<> ModuleUpdateV::_onUpdate() {
    const PageGuard self(this);
    if (!supports()) {
        LogA::w(QStringLiteral("Blocked unsupported firmware update for ") + (module_ ? module_->type.code() : QString()) + QStringLiteral("."));
        co_return;
    }
    const std::optional<bool> answer = co_await dConfirmation(tr("Update"));
    // An empty answer counts as a refusal. busy_ is tested after the dialog because another tap
    // can start an update while it is open; the second confirmation then ends here.
    if (!self || answer != std::optional<bool>(true) || self->busy_) co_return;
    self->busy_ = true;
    auto token = std::make_shared<CancelToken>();
    transferCancelToken_ = token;
    LogA::i(QStringLiteral("starting download"));
    self->redraw();
    bool failed = false;
    try {
        // An image kept from an earlier attempt skips the download, for instance after an upload
        // that failed or when the direct link was missing.
        if (!self->firmware_) {
            QByteArray image = co_await self->_download(token);
            if (!self) co_return;
            self->firmware_ = std::move(image);
        }
        if (!self->firmwareSha256_)
            self->firmwareSha256_ = QString::fromLatin1(QCryptographicHash::hash(*self->firmware_, QCryptographicHash::Sha256).toHex());
        self->redraw();
        // Read after the download, because _init() may have replaced module_ with a fresher view
        // during that wait.
        if (self->module_->localStatus == WSReconnectStatus::connected) {
            co_await self->_upload(*self->firmware_, token);
            if (!self) co_return;
            Utils::toast(tr("Update completed successfully"));
            self->uploadDone_ = true;
        } else {
            // The image stays for a later attempt over the direct link.
            detach(Utils::info(tr("Update requires WiFi connection to module")), "ModuleUpdateV::info");
        }
    } catch (const std::exception& e) {
        // Only noted here, since the message must wait until the guard has shown that the page
        // still exists.
        failed = true;
        LogA::w(QStringLiteral("firmware update failed: ") + QString::fromUtf8(e.what()));
    }
    if (!self) co_return;  // closed meanwhile: the transfer was cancelled, nothing to tell
    if (failed) Utils::snackbarError(tr("Update failed"));
    // Success, failure and the missing direct link all meet here, so the token and busy_ are
    // released on each of these paths and the button can start another attempt.
    if (transferCancelToken_ == token) transferCancelToken_.reset();
    self->busy_ = false;
    self->redraw();
}

Task<QByteArray> ModuleUpdateV::_download(std::shared_ptr<CancelToken> token) {
    const PageGuard self(this);
    if (!supports()) throw StateError(kUnsupported);
    const TransferProgress progress = [self](qint64 done, qint64 total) {
        // An unknown or zero total is skipped, which also avoids a division by zero. With 300 of
        // 1200 bytes done the fraction is 0.25 and the bar stands at 250.
        if (!self || total <= 0) return;
        self->downloadProgress_ = double(done) / double(total);
        self->redraw();
    };
    FirmwareImage image = co_await transfers().fetchLatest(self->module_->v, std::move(token), progress);
    // With the page gone there is nowhere to keep the version and digest, so the coroutine ends
    // with a cancel error instead of returning the image.
    if (!self) throw HttpError(HttpErrorKind::cancel, "Module update route disposed", std::make_shared<HttpRequest>());
    LogA::i(QStringLiteral("download finished = %1").arg(image.bytes.size()));
    // An image of another version than the one checked is not what the user agreed to install.
    if (image.version && self->latestVersion_ && *image.version != *self->latestVersion_)
        throw FirmwareImageError(QStringLiteral("The cloud sent version %1 instead of %2").arg(*image.version, *self->latestVersion_).toStdString());
    // Version and digest are set only once the version test has passed. After a mismatch the
    // exception leaves firmware_ empty in _onUpdate(), so the next attempt downloads again.
    self->firmwareVersion_ = image.version;
    self->firmwareSha256_ = QString::fromLatin1(QCryptographicHash::hash(image.bytes, QCryptographicHash::Sha256).toHex());
    co_return image.bytes;
}

Task<> ModuleUpdateV::_upload(QByteArray image, std::shared_ptr<CancelToken> token) {
    const PageGuard self(this);
    if (!supports()) throw StateError(kUnsupported);
    // The version sent along with the image wins. If the image came without one, the checked
    // version is used: no image version and a latest of "2.4.0" give "2.4.0". With neither, the
    // upload is refused before any byte is sent.
    const QString target = firmwareVersion_.value_or(latestVersion_.value_or(QString()));
    if (target.isEmpty()) throw StateError("missing firmware target version");
    const TransferProgress progress = [self](qint64 sent, qint64 total) {
        // The service may still report progress after the screen has closed, so the guard is
        // tested before the page's members are touched.
        if (!self || total <= 0) return;
        self->uploadProgress_ = double(sent) / double(total);
        self->redraw();
    };
    // The image and the token are handed over by move and must not be used after this call. A
    // failure comes out as an exception, which _onUpdate() turns into the error message.
    co_await transfers().uploadToModule(self->mid_, std::move(image), target, std::move(token), progress, self->module_->name);
}
