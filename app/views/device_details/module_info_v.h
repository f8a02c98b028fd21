#pragma once

// The device information screen of one module: its identity and reachability, the alerts its status
// word raises, the state of its links and addresses, its cellular status when it has a SIM, and its
// system data. The module's state is read again on request or live once a second; single values go
// to the clipboard, a text summary to the share sheet; holding the "Last reset" row for 3 s offers a
// reboot of the module.
//
// Live reads keep one "status.get" in flight: a tick while one is waiting is skipped, so a slow
// module never piles up requests. Re-reads of the module list may overlap; only the latest started
// one is applied.

#include "models/module_vm.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "services/ws/local_link_records.h"
#include "theme/color_scheme.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/module_settings_v.h"
#include "wids/in_place_setters.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CScaffold;
class QLabel;
class QToolButton;
class QVBoxLayout;

class ModuleInfoV : public QWidget {
    Q_OBJECT
public:
    explicit ModuleInfoV(ModuleVM module, QWidget* parent = nullptr);
    ~ModuleInfoV() override;

    const ModuleVM& module() const { return module_; }
    CScaffold* scaffold() const { return scaffold_; }

    // The reachability badge, as the settings hub shows it but muted when unreachable.
    ModuleSettingsV::Badge _connectionBadge() const;
    CloudPresence _remotePresence() const;
    PhoneDirectConnectionState _directState() const;
    QString _directStateText() const;

    // One status pill as drawn.
    struct Pill {
        QString key;
        QString label;
        QString subtitle;
        bool active = false;
        ColorRole colour = ColorRole::primary;
        QString icon;
        bool operator==(const Pill&) const = default;
    };
    QList<Pill> _connectivityPills() const;
    QList<Pill> _cellularPills() const;

    // The shown rows as label and value, in drawn order; the tooltip of the refresh control; whether
    // the "LIVE" badge shows.
    QList<QPair<QString, QString>> rows() const;
    QWidget* rowWidget(const QString& label) const;
    QString refreshTooltip() const;
    bool liveBadgeShown() const;
    bool isLive() const { return liveTimer_.isActive(); }
    QString shareText() const;

    void _refresh();
    void _toggleLive();
    void _copy(const QString& label, const QString& value);
    void _shareInfo();
    // The "Last reset" row held down (for `heldFor` already), paused, let go: held 3 s in all, it asks
    // to reboot.
    void _startRebootHold(std::chrono::milliseconds heldFor = std::chrono::milliseconds(0));
    void _pauseRebootHold();
    void _cancelRebootHold();
    Task<> _confirmReboot();

protected:
    void changeEvent(QEvent* event) override;

private:
    Task<> _init();
    Task<> _liveTick();
    void rebuild();
    QWidget* _buildIdentityCard();
    QWidget* _buildAlertsBanner();
    QWidget* _buildConnectivityCard();
    QWidget* _buildCellularCard();
    QWidget* _buildSystemCard();
    void retranslate();
    QWidget* card(const QString& icon, std::function<QString()> title, QWidget* content);
    // A row: its label and value are worded again on a language switch.
    QWidget* addRow(QVBoxLayout* column, std::function<QString()> label, std::function<QString()> value, bool copyable,
                    std::optional<ColorRole> colour = std::nullopt, QWidget* glyph = nullptr, bool hold = false);
    // `flow`'s pills worded again from `pills` on a language switch.
    QWidget* pillTexts(QWidget* flow, std::function<QList<Pill>()> pills);
    void updateAppBar();

    ModuleVM module_;
    CScaffold* scaffold_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* liveBadge_ = nullptr;
    QToolButton* refresh_ = nullptr;
    QToolButton* share_ = nullptr;
    QList<QPair<QString, QString>> rows_;
    QHash<QString, QPointer<QWidget>> rowWidgets_;
    struct RowWords {
        std::function<QString()> label;
        std::function<QString()> value;
        QPointer<QWidget> row;
    };
    QList<RowWords> rowLabels_;
    // The texts of the rows drawn, set again on a language switch.
    InPlaceSetters texts_;
    RefreshSubscription rnsub_;
    ClockTimer liveTimer_;
    ClockTimer holdTimer_;
    bool liveInFlight_ = false;
    bool rebuildPending_ = false;
    bool holding_ = false;  // the row is held: the page is not drawn again under it
    quint64 readGeneration_ = 0;
};
