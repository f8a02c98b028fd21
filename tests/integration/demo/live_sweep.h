#pragma once

// The live-update sweep over the screens the walk's openers reach (see live_sweep_test.cpp): the kinds
// of control, the kinds of live update, and the world that opens each screen of a shard and sweeps it.

#include "screen_openers.h"

#include <QMap>
#include <QPointer>

namespace live_sweep {

using namespace screen_openers;

inline constexpr int kShards = 4;

enum class ControlKind { tile, button, field, row };
QString kindName(ControlKind kind);

// One live update, as it reaches a screen.
struct Update {
    QString name;
    std::function<void()> deliver;
};

// What one control went through under one update: empty when it kept its widget, focus and press.
struct ControlOutcome {
    ControlKind kind;
    QString control;  // its object name or class
    QString fault;
};

class SweepWorld : public WalkWorld {
protected:
    void sweepShard(int shard, int shards);

private:
    // The seven updates, in the order they are delivered.
    QList<Update> updates();
    // The first shown, enabled control of each kind that takes the focus on `page` (controls in the app
    // bar only when the page has no other of that kind).
    static QMap<ControlKind, QPointer<QWidget>> controlsOf(QWidget* page);
    // Focuses `control`, begins a press on it, delivers `update`, and checks what is left.
    ControlOutcome sweepControl(ControlKind kind, QWidget* control, const Update& update);
    // A tile tapped once and again at once: the second tap sends nothing more (the first is in flight).
    QString busyFault(QWidget* tile);
    // Lets what the update started arrive (queued rebuilds, deferred deletions).
    void settleUpdate();
    // Back to English, the light theme and the full module list, with no menu or dialog left open.
    void restore();
    // The shell's window active again.
    void activate();

    MyApp* app_ = nullptr;
    QPointer<QWidget> window_;
    ModuleVM module_;
    QList<ModuleVM> modules_;
    bool dark_ = false;
    bool german_ = false;
    bool listShort_ = false;
    int pushes_ = 0;
};

}  // namespace live_sweep
