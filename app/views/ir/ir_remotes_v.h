#pragma once

// "IR remotes": the IR codes stored on one module as one card per remote (the codes sharing a device
// name), the last code its receiver heard, learning a new code from a physical remote, sending a code
// on a click and repeating it while it is held, editing, details, deleting, moving a remote to another
// blaster, the AC panel of AC remotes with the last AC role each remote sent, and the IR code library.
// The codes live on the module: the screen reads them again after every change.

#include "models/ir_code.h"
#include "models/module_vm.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "services/ir_sender.h"
#include "views/ir/ir_ac_options.h"
#include "views/ir/ir_remote_layout.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CScaffold;
class IrLastCodeCard;
class IrRemoteCard;
class PreferenceContainer;
class QAbstractButton;
class QToolButton;
class QVBoxLayout;
class PullToRefresh;
struct WSData;

// Free places for library codes: 48 minus the stored codes (0 to 48); from firmware 4.105+485 also
// at most (ft − fu − 20480 − 512 × stored) ÷ 512 when "diag.get" gave both figures as numbers.
int irFreeLibrarySlots(int storedCodes, bool memoryFigures, const std::optional<Json>& diag);
// Whether a "NotifyIRCode" packet counts for `module` (WSData::isFrom): one naming another module
// never does; one naming none goes by the address; a source that does not parse is refused.
bool irPushIsFromModule(const WSData& packet, const ModuleVM& module);

class IRRemotesV : public QWidget {
    Q_OBJECT
public:
    explicit IRRemotesV(ModuleVM module, QWidget* parent = nullptr);
    ~IRRemotesV() override;

    static constexpr std::chrono::milliseconds kLearnLimit{45000};
    static constexpr std::chrono::milliseconds kPushFlash{900};

    const ModuleVM& module() const { return vm_; }
    const QList<IRCodeM>& codes() const { return codes_; }
    bool isBusy() const { return busy_; }
    bool isLearning() const { return learning_; }
    std::optional<QString> errorText() const { return error_; }
    const std::optional<IRCodeM>& lastCode() const { return last_; }
    std::optional<qint64> flashHash() const { return flashHash_; }
    QList<IrRemoteCard*> cards() const;
    IrRemoteCard* card(const std::optional<QString>& device) const;
    IrLastCodeCard* lastCard() const;
    QAbstractButton* learnButton() const;
    QToolButton* libraryButton() const { return library_; }
    QToolButton* refreshButton() const { return refresh_; }
    PullToRefresh* pullToRefresh() const { return pull_; }
    QWidget* body() const;
    bool isEditing(const std::optional<QString>& device) const;
    QList<IrBlasterM> sendingBlasters() const;
    bool multiBlaster() const;
    std::optional<QString> acLastRole(const std::optional<QString>& device) const;
    QString acKey(const std::optional<QString>& device) const;

    // The screen's actions, as its controls run them.
    Task<> load();
    Task<> onLearn();
    void cancelLearn();
    Task<bool> onSend(IRCodeM code);
    Task<> onSendLast();
    void startHold(std::function<Json()> build);
    void stopHold();
    Task<> onSaveLast();
    Task<> onRename(IRCodeM code);
    Task<> onDetails(IRCodeM code);
    Task<> onDelete(IRCodeM code);
    Task<> setGroupBlaster(IrRemoteGroup remote, int blaster);
    Task<> openPresets();
    void toggleEdit(const std::optional<QString>& device);
    Task<> rememberAcRole(std::optional<QString> device, QString role);
    void handleWsData(const WSData& packet);

signals:
    // Tests wait on these.
    void redrawn();
    void detailsShown(QWidget* sheet);

private:
    bool isLocal() const;
    Task<Json> send(Json request);
    Task<> loadLast();
    Task<bool> runMutation(QList<Json> requests, QString successText, bool reload = true);
    void redraw();
    void redrawBanners();
    void redrawLast();
    void updateControls();
    void setBusy(bool busy);
    Task<> openPrefs();
    std::optional<int> deviceBlaster(const std::optional<QString>& device) const;

    ModuleVM vm_;
    IrSender sender_;
    QList<IRCodeM> codes_;
    bool busy_ = false;
    bool learning_ = false;
    std::optional<QString> error_;
    std::optional<IRCodeM> last_;
    std::optional<qint64> flashHash_;
    ClockTimer learnTimer_;
    ClockTimer flashTimer_;
    QList<std::optional<QString>> editing_;
    QHash<QString, IrAcSelection> acSelections_;
    PreferenceContainer* prefs_ = nullptr;
    QMetaObject::Connection wsSub_;

    CScaffold* scaffold_ = nullptr;
    QToolButton* library_ = nullptr;
    QToolButton* refresh_ = nullptr;
    QWidget* fab_ = nullptr;
    PullToRefresh* pull_ = nullptr;
    QVBoxLayout* banners_ = nullptr;
    QVBoxLayout* lastBox_ = nullptr;
    QVBoxLayout* cardsBox_ = nullptr;
};
