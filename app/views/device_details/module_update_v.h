#pragma once

// The firmware update screen of one module that takes customer updates. It asks the cloud once which
// version is the latest for the module's version, shows the current and latest versions and the
// direct link, and on "Update" downloads the image (kept for a later attempt), then uploads it to the
// module over its verified local route with the image's type, version, size and SHA-256. Closing the
// screen cancels the check and the transfer, which then end without a notice.
//
// The upload names the version that the download's own reply names (the check's when it names
// none); a download naming another version than the check is refused before anything is uploaded.

#include "models/module_vm.h"
#include "platform/task.h"
#include "utils/app_notice_handle.h"
#include "utils/refresh_notifier.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class CancelToken;
class CScaffold;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class UploadService;
class AppButton;

class ModuleUpdateV : public QWidget {
    Q_OBJECT
public:
    explicit ModuleUpdateV(ModuleVM module, QWidget* parent = nullptr);
    ~ModuleUpdateV() override;

    static constexpr std::chrono::milliseconds kCheckLimit{4000};

    const std::optional<ModuleVM>& module() const { return module_; }
    CScaffold* scaffold() const { return scaffold_; }
    AppButton* updateButton() const { return update_; }

    // What the page shows.
    const std::optional<QString>& latestVersion() const { return latestVersion_; }
    bool checkingLatest() const { return checkingLatest_; }
    std::optional<double> downloadProgress() const { return downloadProgress_; }
    std::optional<double> uploadProgress() const { return uploadProgress_; }
    bool busy() const { return busy_; }
    bool uploadDone() const { return uploadDone_; }
    bool hasFirmware() const { return firmware_.has_value(); }
    QString latestText() const;
    QString currentText() const;

    bool _canUpdate() const;
    Task<> _onUpdate();

private:
    Task<> _init();
    Task<QString> _getLatestVersion(std::shared_ptr<CancelToken> token);
    Task<QByteArray> _download(std::shared_ptr<CancelToken> token);
    Task<> _upload(QByteArray image, std::shared_ptr<CancelToken> token);
    void _showServerError();
    bool supports() const { return module_ && module_->supportsCustomerFirmwareUpdate(); }
    UploadService& transfers();
    void redraw();
    QWidget* progressSection(const QString& title, QProgressBar** bar, QWidget** mark, QWidget** doneMark);

    std::optional<ModuleVM> module_;
    QString mid_;
    CScaffold* scaffold_;
    QLabel* current_ = nullptr;
    QLabel* latest_ = nullptr;
    QLabel* direct_ = nullptr;
    AppButton* update_ = nullptr;
    QWidget* downloadSection_ = nullptr;
    QProgressBar* downloadBar_ = nullptr;
    QWidget* downloadSpinner_ = nullptr;
    QWidget* downloadDone_ = nullptr;
    QWidget* uploadSection_ = nullptr;
    QProgressBar* uploadBar_ = nullptr;
    QWidget* uploadSpinner_ = nullptr;
    QWidget* uploadDoneMark_ = nullptr;

    std::optional<QString> latestVersion_;
    bool checkingLatest_ = false;
    std::optional<double> downloadProgress_;
    std::optional<double> uploadProgress_;
    bool busy_ = false;
    bool uploadDone_ = false;

    std::optional<QByteArray> firmware_;
    std::optional<QString> firmwareVersion_;  // the version the download's reply named
    std::optional<QString> firmwareSha256_;
    std::shared_ptr<CancelToken> checkCancelToken_;
    std::shared_ptr<CancelToken> transferCancelToken_;
    RefreshSubscription rnsub_;
    bool initRunning_ = false;
    bool versionRequested_ = false;
    bool serverErrorShown_ = false;
    AppNoticeHandle serverErrorNotice_;
};
