#pragma once

// "Security Zones & Keyfobs": a module's security entries (wired sensors, wireless sensors and
// remotes) in three sections under a stats card. Adding asks the kind, then waits for the RF code
// the module hears on its verified local link (or asks the wired input), refuses a code already in
// use, and opens the editor; every change writes the whole list to the module and the screen draws
// what the module accepted. While open it lights up the card of any entry whose code the module
// reports.

#include "models/module_vm.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"
#include "wids/in_place_setters.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <optional>
#include <utility>

class CScaffold;
class QAbstractButton;
class QVBoxLayout;
class RFSensorCard;
struct WSData;

class RFSensorsV : public QWidget {
    Q_OBJECT
public:
    explicit RFSensorsV(ModuleVM module, QWidget* parent = nullptr);
    ~RFSensorsV() override;

    const ModuleVM& module() const { return module_; }
    bool isWaiting() const { return waiting_; }
    bool hasConnectionError() const { return connectionError_; }
    bool isBusy() const;
    QStringList recentCodes() const { return recentCodes_; }
    // The cards in screen order, and one by code.
    QList<RFSensorCard*> cards() const;
    RFSensorCard* cardFor(qint64 code) const;
    QAbstractButton* addButton() const { return fab_; }
    // The titles of the sections shown, in order.
    QStringList sectionTitles() const;

    void _init();
    void _handleWsData(const WSData& data);
    Task<> _onAddSensor();
    void _cancelWaitingForCode();
    void _onEditSensor(const SSSensor& entry);
    Task<> _onDeleteSensor(SSSensor entry);

protected:
    void changeEvent(QEvent* event) override;

private:
    QList<SSSensor> _sensors() const;
    Task<> continueAdd(SSSensorType type, qint64 code);
    void openEditor(const SSSensor& entry, bool isNew);
    Task<> _addSensor(SSSensor entry);
    // `original` as the list showed it, `entry` as the editor handed it back.
    Task<> _editSensor(SSSensor original, SSSensor entry);
    // Runs `save` with the page busy; a failure is logged and shown.
    Task<> _saving(std::function<Task<bool>()> save);
    void rebuild();
    // The page's texts and every card's in the language in force, in the widgets the page has.
    void retranslate();
    QWidget* _buildSensorList();
    QWidget* _buildStatsCard();
    void restyleHighlights();

    ModuleVM module_;
    CScaffold* scaffold_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QAbstractButton* fab_ = nullptr;
    RefreshSubscription _rnsub;
    QMetaObject::Connection _wsDataSub;
    bool waiting_ = false;
    std::optional<SSSensorType> waitingKind_;
    bool connectionError_ = false;
    // What the cards were last built from: the connection error and the entries.
    std::optional<std::pair<bool, QList<SSSensor>>> builtFor_;
    QStringList recentCodes_;
    // The texts the list sets itself (section titles and counts, the stats card).
    InPlaceSetters texts_;
};
