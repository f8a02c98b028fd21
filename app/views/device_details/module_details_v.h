#pragma once

// The classic page of one legacy module (API version 0): its link state and last update, its
// water-level sensor card, its outputs, inputs and climate readings as tiles, the automatic-control
// rules of its outputs in words, and the cards "Automation" and "Settings". Most settings work only
// while this computer has a local connection to the module; their rows say so and refuse otherwise.
// The page reads its module again after every refresh signal and closes back to the first route when
// the module is no longer a legacy module of the account. The workspace embeds it for legacy modules.

#include "models/module_vm.h"
#include "models/relay.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"
#include "wids/in_place_setters.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CScaffold;
class QVBoxLayout;
class SettingsRow;

// What the page is opened with by name (ModuleRoutes::kModuleDetailsV), handed over through the page
// link: the module and what opens its general settings.
struct ModuleDetailsArgs {
    ModuleVM module;
    std::function<void()> openSettings;
};

class ModuleDetailsV : public QWidget {
    Q_OBJECT
public:
    ModuleDetailsV(ModuleVM module, std::function<void()> openSettings, QWidget* parent = nullptr);

    const ModuleVM& module() const { return module_; }
    CScaffold* scaffold() const { return scaffold_; }

    // The notes of automatic control: water-level mode for the tank card, temperature and humidity
    // modes for the outputs.
    struct AutoNotes {
        QStringList waterLevel;
        QStringList climate;
    };
    static AutoNotes _autoNotes(const ModuleVM& module, const QList<RelayM>& relays);
    // A reading's value text: the number with at most `decimals` decimals, a space and the unit; "—"
    // below −100.
    static QString _reading(double value, int decimals, const QString& unit);

    // What is drawn now.
    QStringList sectionTitles() const { return titles_; }
    QStringList notes() const { return notes_; }
    QStringList readings() const { return readings_; }
    SettingsRow* row(const QString& key) const;
    QStringList rowKeys() const { return rowKeys_; }
    int cardColumns() const;
    // Reloads run (for tests and benchmarks): how many started and how many were applied.
    int reloadsStarted() const { return started_; }
    int reloadsApplied() const { return applied_; }
    bool reloadIdle() const { return !running_ && !waiting_; }

    // The row actions.
    bool _has_local_connection();
    Task<> _onNetworkSettings();
    Task<> _onSetTime();
    Task<> _onSecuritySettings();
    void _onSharing();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One reload at a time, at most one more waiting; a result is applied only when no reload that
    // started later has applied one already.
    void requestReload();
    Task<> _init();
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildCards();
    // The module with the values the page shows in place (output and input states and titles, the
    // readings, the link and last update) set aside: a reload that leaves it as drawn updates the
    // widgets the page has instead of building them again.
    static ModuleVM rowsOf(const ModuleVM& module);
    void updateInPlace();
    // The page's texts and every tile's in the language in force, in the widgets the page has.
    void retranslate();
    // A section title (the last of titles_) that takes its text again on a change of language.
    void retitled(QWidget* title, std::function<QString()> text);

    ModuleVM module_;
    std::function<void()> openSettings_;
    std::optional<QList<RelayM>> relays_;
    CScaffold* scaffold_;
    QWidget* content_;
    QVBoxLayout* column_;
    RefreshSubscription _rnsub;
    bool running_ = false;
    bool waiting_ = false;
    int started_ = 0;
    int applied_ = 0;
    int appliedSeq_ = 0;
    QStringList titles_;
    QStringList notes_;
    QStringList readings_;
    QHash<QString, QPointer<SettingsRow>> rows_;
    QStringList rowKeys_;
    QPointer<QWidget> cardsGrid_;
    std::optional<bool> drawnWideGrid_;
    std::optional<ModuleVM> drawnRows_;
    // What a reload with the same rows runs to show the new values.
    QList<std::function<void()>> inPlace_;
    // The texts the page sets itself (section titles, notes, reading labels, rows and cards).
    InPlaceSetters texts_;
};
