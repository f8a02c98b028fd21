#pragma once

// The dashboard style of the classic home: under a header, the home's top cards and then the
// sections in the user's order: important alerts, favourites, rooms, security, water level,
// watering, home control and the classic module list folded away. Sections can be hidden and
// reordered, items added to favourites and rooms; the layout is the stored dashboard record.
//
// The home keeps one dashboard while it shows it and hands it new inputs after every refresh or
// packet. Sections, cards and tiles are kept by key and handed their new data: only what a change
// touched is drawn again, and tiles and alerts follow their module's reachability by themselves.
//
// Every change is applied to the record as it is stored at the moment of the write, so what another
// part of the app wrote in between (a deleted module's references removed) is kept; a write that
// fails says so and the dashboard shows the stored record again.

#include "models/dashboard_prefs.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "views/dashboard/dashboard_items.h"
#include "views/home/lazy_home_body.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class _DashboardSection;

struct HomeDashboardInputs {
    QList<ModuleVM> modules;            // the scope's modules, in the home's order
    QList<HomeBodyPart> topCards;       // cards the home wants above everything
    QList<HomeBodyPart> classicSections;  // one classic module section per module
    bool wideLayout = false;            // the home's content area is at least 900 wide
    double tileWidth = 0;               // the width of each top card and classic section then
    std::function<void()> onRefresh;   // the home's refresh, after every save
};

class HomeDashboardV : public QWidget {
    Q_OBJECT
public:
    explicit HomeDashboardV(HomeDashboardInputs inputs, QWidget* parent = nullptr);
    ~HomeDashboardV() override;

    // New inputs from the home: only what changed is drawn again.
    void setInputs(HomeDashboardInputs inputs);
    // New data of the modules `mids` alone, the home's modules the same and in the same order
    // (`modules`, and `sections` the classic sections of those modules): only what shows one of them
    // takes it; the items of every other module are not resolved again.
    void updateModules(QList<ModuleVM> modules, const QStringList& mids, QList<HomeBodyPart> sections);
    // While the sections take new data from updateModules: the modules whose data changed; null when
    // anything may have.
    const QSet<QString>* changedModules() const { return changed_ ? &*changed_ : nullptr; }
    // The modules with a purpose, in the home's order, and the home-control references: worked out
    // from each module once per change of its data (a module's purposes take some reading). The
    // modules are the dashboard's own, valid until its inputs change.
    QList<const ModuleVM*> modulesWith(DashboardItems::Purpose purpose) const;
    QList<DashboardItemRef> controlRefs(bool wide) const;
    // How many times every section took all of the dashboard's data again (new inputs, a new record,
    // a new width); updateModules does not count.
    int fullBuilds() const { return fullBuilds_; }
    // True while some section still waits for a later turn to take its data.
    bool sectionsWaiting() const;

    const DashboardPrefs& prefs() const { return prefs_; }
    bool loading() const { return loading_; }
    const QList<ModuleVM>& modules() const { return inputs_.modules; }
    // The current data of the module `mid` among the dashboard's modules; null when it has none. Valid
    // until the inputs change: a card part resolves its module through it when it builds or updates
    // its card, so that no part holds a copy of a module.
    const ModuleVM* moduleOf(const QString& mid) const;
    const HomeDashboardInputs& inputs() const { return inputs_; }
    // True when the window is at least 720 wide.
    bool wide() const { return wide_; }
    // The keys of the sections on the page, in order.
    QStringList shownSectionKeys() const { return placed_; }
    // The widget of a section (built even while it is not placed); null for an unknown key.
    QWidget* sectionWidget(const QString& key) const { return boxes_.value(key); }
    QWidget* header() const { return header_; }
    QWidget* noDeviceCard() const { return noDevice_; }

    // The label of a section key; any other key as it is.
    static QString _sectionLabel(const QString& key);

    // The items and references over the current modules.
    std::optional<_ResolvedDashboardItem> _resolveRef(const DashboardItemRef& ref) const;
    QList<DashboardItemRef> _availableRefs() const;

    using Change = std::function<DashboardPrefs(const DashboardPrefs&)>;
    // Applies `change` to the stored record, shows the result at once, writes it, then refreshes the
    // home. A write that fails shows "Error saving changes" and the stored record.
    Task<> _savePrefs(Change change);
    Task<> _toggleFavorite(DashboardItemRef ref);
    Task<> _addRoom();
    Task<> _renameRoom(DashboardRoom room);
    Task<> _deleteRoom(DashboardRoom room);
    Task<> _pickRoomForItem(DashboardItemRef ref);
    Task<> _addItemToRoom(QString roomId, DashboardItemRef ref);
    Task<> _removeItemFromRoom(QString roomId, DashboardItemRef ref);
    Task<std::optional<QString>> _promptRoomName(std::optional<QString> initialValue = std::nullopt);

    Task<> _showSectionsSheet();
    Task<> _showAddItemSheet();
    Task<> _showItemMenu(DashboardItemRef ref, std::optional<QString> roomId = std::nullopt);

    // Where new room ids come from: milliseconds since the epoch by default.
    static void setRoomIdSource(std::function<QString()> source);
    // The time the sections take their data in one turn of the event loop (25 ms by default; one
    // section a turn at 0).
    static void setSectionSlice(qint64 ms);

signals:
    // The record shown changed (after a load or a save, also a failed one).
    void prefsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Sections;
    void _loadPrefs();
    void showPrefs(DashboardPrefs prefs);
    void redraw();
    // Hands the sections waiting for data theirs for a slice of this turn, places those with content,
    // and leaves the rest for the next turn.
    void refreshSections();
    void placeSections(const QStringList& keys);
    void drawTopCards();
    void startAction(Task<> task, const char* where);

    void indexModules();
    // Works out the purposes of the modules not yet worked out: until `sliceMs` of this turn of the
    // event loop are spent (some modules at least), or all of them. True when all are.
    bool deriveSome(qint64 sliceMs);
    void deriveAll() const;

    HomeDashboardInputs inputs_;
    QHash<QString, qsizetype> moduleAt_;  // where each module id first stands in inputs_.modules
    // Per module of inputs_.modules: its purposes and its home-control references, narrow and wide.
    struct Derived {
        bool security = false, water = false, watering = false;
        QList<DashboardItemRef> controls[2];
    };
    static Derived derive(const ModuleVM& module);
    mutable QList<Derived> derived_;  // of the first modules, in order
    std::optional<QSet<QString>> changed_;
    int fullBuilds_ = 0;
    DashboardPrefs prefs_;
    bool loading_ = true;
    bool wide_ = false;

    QVBoxLayout* root_;
    QWidget* spinner_;
    QWidget* noDevice_ = nullptr;
    QWidget* page_;
    QWidget* header_ = nullptr;
    QWidget* topCards_;
    QVBoxLayout* sectionsLayout_;
    std::unique_ptr<Sections> sections_;
    bool sectionsScheduled_ = false;
    // Since the dashboard began the work of this turn (new inputs or data, or the sections' next
    // slice); invalid between.
    QElapsedTimer work_;
    QHash<QString, QWidget*> boxes_;
    QStringList placed_;
};
