#pragma once

// The part of the live-update sweeps that knows only widgets: the kinds of control a page holds, the
// first of each kind that takes the focus, and one control focused, pressed (or typed into) across
// one live update and checked afterwards. The sweeps over the demo walk and over the local walk build
// their worlds and their updates; both sweep controls through this.

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/json.h"

#include <functional>
#include <optional>

class DeviceCard;
class FakeClock;
struct ModuleVM;

namespace control_sweep {

enum class ControlKind { tile, button, field, row };
QString kindName(ControlKind kind);

// The updates under which a screen's cells are known to fail, and why.
struct KnownCells {
    QStringList updates;
    QString cause;
};

// One live update, as it reaches a screen: `prepare` (when set) puts the app where the update starts
// from before a control is focused (Persian before the switch to Arabic), `deliver` is the update.
struct Update {
    QString name;
    std::function<void()> deliver;
    std::function<void()> prepare = {};
    // The window's layout changes with it: a control whose region the new layout hides (a side
    // drawer folded away) may be hidden, but not deleted or replaced.
    bool layoutChange = false;
    // What the screen must show after the update, checked once per cell on the screens that meet it
    // (SweepHost::meetsLanguageSwitch): the fault, or empty (none: nothing beyond focus and press).
    std::function<QString(QWidget* page)> check = {};
};

// The texts of language `from` that language `to` writes otherwise, as the translations give them
// (English: the source texts): a screen that still shows one after switching from `from` to `to`
// kept the old language. Texts with a placeholder, and texts that `to` writes the same somewhere, are
// left out.
QSet<QString> staleLanguageTexts(const QString& from, const QString& to);

// What one control went through under one update: empty when it kept its widget, focus and press.
struct ControlOutcome {
    ControlKind kind;
    QString control;  // its object name or class
    QString fault;
};

// A control's name for the table: its object name, or its class when it has none.
QString controlName(const QWidget* w);
// The tile `w` is part of, or null.
DeviceCard* tileOf(QWidget* w);
std::optional<ControlKind> kindOf(QWidget* w);

// The first shown, enabled control of each kind that takes the focus on `page` (controls in the app
// bar only when the page has no other of that kind).
QMap<ControlKind, QPointer<QWidget>> controlsOf(QWidget* page);

// Where the sweep runs: the window to keep active, the page on top now, and how to let what an update
// started arrive (queued rebuilds, deferred deletions).
struct SweepHost {
    QPointer<QWidget> window;
    std::function<QWidget*()> currentPage;
    std::function<void()> settleUpdate;
    // Whether the screen on top is one an update's check reads (none: none is): a language is switched
    // from the settings' language picker, so only the pages beneath it then (the home, the settings)
    // and the picker itself meet a switch while open.
    std::function<bool()> meetsLanguageSwitch = {};
};

// The window active again: a menu, sheet or dialog that took the activation gives it back, as the
// user's next click would.
void activate(QWidget* window);

// Focuses `control`, begins a press on it (a field is typed into instead), delivers `update`, and
// checks that the same widget is there, on the same page, holds the focus and the press (or what was
// typed), and takes the release that ends the press.
ControlOutcome sweepControl(const SweepHost& host, ControlKind kind, QWidget* control, const Update& update);

// Every kind of control of the page on top swept through `update`: the table's cell for it. `known`,
// when not empty, is why the cell is known to fail: its faults are shown with the cause, not asserted.
QString sweepCell(const SweepHost& host, const Update& update, const QString& known);

// A shard's summary line and table of screens by updates, printed and recorded with the test's
// result (its "swept" count and "table").
void reportShard(const QString& summary, const QStringList& table, int swept);

// The window widths at which a screen changes its layout, each with the width the sweep's window
// takes to cross it from its own 1280: the size classes, the scaffold's wide form, the support pages'
// and the sign-in's two forms, and the tile grids' and module page's column counts.
struct LayoutWidth {
    int at;      // where the layout changes
    int window;  // the window's width that crosses it
};
QList<LayoutWidth> layoutWidths();

// The live updates, as both sweeps deliver them, and what they change put back.
class SweepUpdates {
public:
    explicit SweepUpdates(FakeClock& clock) : clock_(clock) {}
    // The window the width updates resize (none: those updates do nothing).
    void setWindow(QWidget* window) { window_ = window; }
    // In the order they are delivered, as they reach a screen of module `shown`: a state push of it
    // and of `other`; live data of `shown` that changes what a screen shows (its readings, its
    // findings: sensor and level flags, its counts: outputs and inputs on); `sighting` (a multicast
    // DNS sighting); the module list without `other` and back (`all` gives the whole list); a theme
    // switch; language switches that keep the direction (English to German, Persian to Arabic) and
    // one that turns it (English to Persian); the cloud link dropping and coming back; the window
    // crossing each layout width; and 10 s of the app clock.
    QList<Update> updates(QString shown, QString other, std::function<void()> sighting, std::function<QList<ModuleVM>()> all);
    // Back to English, the light theme, the whole module list, the cloud link and the window's size.
    void restore(const std::function<QList<ModuleVM>()>& all);
    // A state push of `mid` as the router stores it (a newer reading of a module that runs on), then
    // what runs after every packet; `change` edits the state before it is stored.
    void push(const QString& mid, const std::function<void(Json&)>& change = {});
    // Pushes so far: a count that also makes each push's time and record newer than the last.
    int pushes = 0;

private:
    void setLanguage(const QString& language);

    FakeClock& clock_;
    QPointer<QWidget> window_;
    QSize windowSize_;
    bool dark_ = false;
    QString language_ = QStringLiteral("en");
    bool listShort_ = false;
    bool resized_ = false;
};

}  // namespace control_sweep
