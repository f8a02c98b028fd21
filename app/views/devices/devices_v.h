#pragma once

// DevicesV: every module the connection hub lists (found on the LAN or typed by address), grouped
// into approved, newly discovered and hidden, with search, filter chips, a sort that is remembered,
// the scan and auto-scan controls, and the add-by-address dialog. A view over WsHub::devices: every
// change goes through the hub, and the list follows the hub's observable list.

#include "views/route_args.h"
#include "platform/task.h"
#include "services/ws/ws_list_entry.h"
#include "views/devices/device_state.h"
#include "views/devices/devices_list.h"

#include <QHash>
#include <QNetworkInterface>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

// What the device list is opened with (ScreenRoutes::kDevicesV): whether a module it opens goes to
// the workspace (while the workspace is the home) rather than to the module's page.
struct DevicesArgs {
    bool openInWorkspace = false;
    RouteArgs toRoute() const;
    static DevicesArgs fromRoute(const RouteArgs& args);
};

class CAppBar2;
class CScaffold;
class _DeviceCard;
struct _DeviceCardCallbacks;
class PullToRefresh;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class WSwitch;
class AppButton;
class LazyRows;
struct LazyCell;

// One network interface as the IP lookup sees it.
struct MyIpCandidate {
    QString name;
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    bool up = false;
    bool loopback = false;
    QStringList ipv4;  // in the interface's order
};

class DevicesV : public QWidget {
    Q_OBJECT
public:
    using OpenDevice = std::function<Task<>(QString mid)>;
    explicit DevicesV(OpenDevice onOpenDevice = {}, QWidget* parent = nullptr);
    ~DevicesV() override;

    // The computer's own address: wireless interfaces first (wl*), then wired ones (en*, eth*); down,
    // loopback and link-local ones and every other name (bridges, tunnels) never; none when none is left.
    static std::optional<QString> pickMyIp(const QList<MyIpCandidate>& interfaces);
    // The address check of the two IP dialogs: none when `text` is a dotted IPv4 literal.
    static std::optional<QString> ipFieldError(const QString& text);

    // For tests and the grabs.
    const DeviceListView& view() const { return view_; }
    DeviceSort sort() const { return sort_; }
    DeviceFilter filter() const { return filter_; }
    bool isScanning() const { return scanning_; }
    bool autoScan() const { return autoScan_; }
    const std::optional<QString>& myIp() const { return myIp_; }
    int columns() const { return columns_; }
    QLineEdit* searchField() const { return search_; }
    // The card of a module while its row is built (rows are built as they scroll into view).
    _DeviceCard* cardFor(const QString& mid) const;
    LazyRows* rows() const { return rows_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QScrollArea* chipStrip() const { return chipStrip_; }
    QToolButton* sortButton() const { return sortButton_; }
    WSwitch* autoScanSwitch() const { return autoScanSwitch_; }

    // The operations behind the controls.
    void setFilter(DeviceFilter filter);
    void _setSort(DeviceSort sort);
    void setSearching(bool searching);
    Task<> _runScan();
    Task<> _toggleMdns(bool enabled);
    Task<> _addByIpDialog();
    Task<> _changeIpDialog(QString mid);
    Task<> _confirmRemove(QString mid);
    Task<> _refreshConfig(QString mid);
    Task<> _openDeviceDetails(QString mid);
    // Opens the module; false when there is no module page to open yet.
    Task<bool> _openDevice(QString mid);
    void _toggleExpanded(const QString& mid);
    void _copy(const QString& value, const QString& label);

    static constexpr std::chrono::milliseconds kScanHold{350};

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildChrome();
    void retranslate();
    void scheduleRebuild();
    void rebuild();
    void rebuildList();
    void refreshHeader();
    void _getMyIp();
    Task<> _loadMdnsPreference();
    void _loadSortPreference();
    void _watchStartTimes();
    QWidget* emptyState();
    LazyCell cardCell(const WsListEntry& entry, const _DeviceState& state, bool expanded, Instant now);
    struct _DeviceCardCallbacks callbacksFor(const WsListEntry& entry);
    Task<> runAndReport(Task<> task, QString where);
    void detachOp(Task<> task, const char* where);

    OpenDevice onOpenDevice_;
    QString searchText_;
    bool searching_ = false;
    std::optional<QString> myIp_;
    bool autoScan_ = true;
    DeviceFilter filter_ = DeviceFilter::all;
    QHash<QString, bool> expanded_;
    QSet<QString> opening_;
    bool scanning_ = false;
    DeviceSort sort_ = DeviceSort::recent;
    StartTimes startTimes_;
    struct CachedCard {
        QPointer<_DeviceCard> card;
        WsListEntry entry;
        _DeviceState state;
        bool expanded = false;
    };
    QHash<QString, CachedCard> cards_;
    DeviceListView view_;
    int columns_ = 1;
    bool phoneRows_ = true;
    bool rebuildPending_ = false;

    CScaffold* scaffold_;
    CAppBar2* appBar_;
    QLabel* title_;
    QLabel* ipLine_;
    QToolButton* searchToggle_;
    QToolButton* scanButton_;
    QToolButton* addButton_;
    QToolButton* overflow_;
    AppButton* fab_;
    QWidget* header_;
    QLineEdit* search_;
    QLabel* autoScanLine_;
    QLabel* summary_;
    QLabel* autoScanIcon_;
    WSwitch* autoScanSwitch_;
    QList<QPushButton*> chips_;
    QScrollArea* chipStrip_ = nullptr;
    QToolButton* sortButton_;
    QScrollArea* scroll_;
    QVBoxLayout* listColumn_;
    QWidget* listBox_;
    LazyRows* rows_;
    QPointer<QWidget> empty_;
    PullToRefresh* pull_;
    QMetaObject::Connection stateSubscription_;
};
