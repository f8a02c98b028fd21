#pragma once

// Everything of the workspace around the shown module's page: the page frame and its app bar, the
// page (dimmed while the module is unreachable), horizontal touch swiping between the scope's
// modules, the pending-device banner, the device bar (card, previous and next, position dots, swipe
// up to open the picker), the empty-location body and the opening of the picker. Which module to
// show is always the screen's decision, reached through its callbacks.

#include "models/home_locations_prefs.h"
#include "platform/page_guard.h"
#include "models/module_vm.h"
#include "platform/instant.h"
#include "platform/task.h"
#include "views/workspace/workspace_components.h"
#include "views/workspace/workspace_state.h"
#include "wids/in_place_setters.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CAppBar2;
class CScaffold;
class VeilOverlay;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
struct WorkspacePickerSheet;

// "Last seen just now", "Last seen 5 min ago", "Last seen 1 h ago", "Last seen 2 days ago"; none
// without a time.
std::optional<QString> workspaceLastSeen(std::optional<Instant> lastContact, Instant now);

// Follows touch drags across its child and turns a long or fast one into a page change; the mouse
// never swipes, and a touch that starts within 24 px of a window edge is refused.
class WorkspaceDeviceSwipe : public QWidget {
    Q_OBJECT
public:
    WorkspaceDeviceSwipe(bool enabled, std::function<void(int offset)> onSwipe, QWidget* child, QWidget* parent = nullptr);

    // Whether a pointer may start a swipe: touch only, not within 24 px of either window edge.
    static bool accepts(bool touch, double startX, double windowWidth);
    // The page change a finished drag asks for: +1 next, -1 previous, 0 none. `offset` and
    // `velocity` are signed (negative: leftward).
    static int decide(double offset, double width, double velocity, bool rightToLeft);

    double offset() const { return offset_; }
    // Whether drags change the module (the scope holds two modules or more); else the child is shown
    // as it is.
    bool swipes() const { return enabled_; }
    QWidget* child() const { return child_; }
    // A new module's page comes in: it fades in and slides from 8 % of the width on the side of
    // `direction` (+1 next, -1 previous; mirrored right to left), over 220 ms; 0 only fades.
    void enter(int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void reset();
    bool enabled_;
    std::function<void(int)> onSwipe_;
    QWidget* child_;
    VeilOverlay* fade_ = nullptr;
    bool tracking_ = false;
    double offset_ = 0;
    double lastX_ = 0;
    WorkspaceDragSpeed speed_;
    double enterOffset_ = 0;
    double enterOpacity_ = 1;
};

// A vertically scrolling page whose content sits at the top centre, no wider than the page maximum
// for the width (960 tablet, 1120 desktop, 1280 large desktop), with the gutter at the sides, 8 above
// and the bottom inset plus 12 below; the mouse drags it like touch.
class WorkspaceScrollPage : public QWidget {
    Q_OBJECT
public:
    explicit WorkspaceScrollPage(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }
    void setBottomInset(int inset);
    QScrollArea* area() const { return area_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QScrollArea* area_;
    QWidget* inner_;
    QWidget* content_;
    int bottomInset_ = 0;
};

// What the screen hands the shell on every build.
struct WorkspaceShellData {
    WorkspaceRoot root = WorkspaceSetup{};
    std::optional<ModuleVM> module;
    HomeLocationsPrefs prefs;
    QStringList scopeOrder;
    QList<WorkspacePickerEntry> entries;
    QStringList recents;
    int pendingCount = 0;
    bool wideWindow = false;
};

struct WorkspaceShellCallbacks {
    std::function<void(QString mid, QString scopeId)> select;
    std::function<QWidget*(const ModuleVM& module, QWidget* reuse)> page;
    std::function<QList<WorkspaceMenuItem>(const ModuleVM& module)> menu;
    std::function<std::function<void()>(const ModuleVM& module)> settings;
    std::function<void()> openDevices;
    std::function<void()> openLocations;
    std::function<void()> reviewPending;
    std::function<QWidget*()> setupBody;
};

class WorkspaceDeviceBar : public QWidget {
    Q_OBJECT
public:
    struct Values {
        QString name;
        QString details;
        bool reachable = true;
        std::function<void()> openPicker;
        std::function<void()> settings;
        QWidget* status = nullptr;
        std::function<void()> previous;
        std::function<void()> next;
        bool showArrows = false;
        int position = -1;
        int count = 0;
    };
    explicit WorkspaceDeviceBar(Values values, QWidget* parent = nullptr);
    WorkspaceDeviceCard* card() const { return card_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QWidget* dots() const { return dots_; }
    // Whether a finished drag over the card opens the picker: released faster than 300 px/s upward,
    // or more than 16 px up in all (`sum` and `velocity` negative upward).
    static bool opensPicker(double sum, double velocity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new language or reading direction: the arrows take their tips and chevrons in place.
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    Values values_;
    WorkspaceDeviceCard* card_;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QWidget* dots_ = nullptr;
    double dragStartY_ = 0;
    double dragSum_ = 0;
    WorkspaceDragSpeed speed_;
    bool dragging_ = false;
};

class DeviceLinkStatus;

class DeviceWorkspaceShell : public QWidget {
    Q_OBJECT
public:
    // `navigationPanel` builds the panel inside the host it is given.
    DeviceWorkspaceShell(WorkspaceShellCallbacks callbacks, std::function<QWidget*(QWidget* host)> navigationPanel, QList<QWidget*> actions,
                         QWidget* parent = nullptr);

    // Shows `data`; data equal to what is shown changes nothing, unless `redraw` (a new theme).
    void setData(WorkspaceShellData data, bool redraw = false);
    const WorkspaceShellData& data() const { return data_; }

    QString _scopeId() const;
    QString _title() const;
    QString _cardName() const;
    QString _cardDetails() const;
    bool deviceMode() const;
    // The module's picker entry says it is reachable (no entry: reachable).
    bool shownReachable() const;

    // The pending banner's text for `count` new modules, the count in the language's digits.
    static QString pendingText(int count);

    // A page change by `offset` (+1 next, -1 previous) within the scope's order.
    void _swipe(int offset);
    void _openPicker();
    int direction() const { return direction_; }

    CScaffold* scaffold() const { return scaffold_; }
    WorkspaceDeviceBar* deviceBar() const { return bar_; }
    WorkspaceDeviceSwipe* swipe() const { return swipe_; }
    QWidget* page() const { return page_; }
    double pageOpacity() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static Task<> pick(PageGuard<DeviceWorkspaceShell> self, WorkspacePickerSheet sheet);
    void rebuild();
    // The texts the shell sets itself (the title, the card's lines, the banner, the empty location) in
    // the current language and direction, in the widgets it has: the page, the bar and the focus stay.
    void retranslate();
    // New data of the module shown, in the frame shown (the same module, order, scope, banner and
    // window): its page, device bar and title take it in place, keeping every widget, the focus and
    // a press. False when the frame differs and the body must be built again.
    bool updateInPlace(WorkspaceShellData& data);
    QWidget* deviceBody();
    QWidget* locationEmpty();
    QWidget* pendingBanner();
    void placeBar();

    WorkspaceShellCallbacks callbacks_;
    WorkspaceShellData data_;
    CScaffold* scaffold_;
    CAppBar2* appBar_;
    QToolButton* menu_;
    QPointer<QWidget> body_;
    QPointer<QWidget> page_;
    QString pageMid_;
    QPointer<WorkspaceDeviceBar> bar_;
    QPointer<DeviceLinkStatus> linkStatus_;  // the bar's link chips
    QPointer<WorkspaceDeviceSwipe> swipe_;
    QPointer<VeilOverlay> dim_;
    int direction_ = 0;
    int barHeight_ = 80;
    InPlaceSetters texts_;  // what the body built last sets in code that depends on the language
};
