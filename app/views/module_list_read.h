#pragma once

// The first read of a module's list by the screen that shows it. Until the list is in the app the
// screen shows "Loading…" or, after a read that left it without its list, why adding waits and a
// retry. One read runs at a time; the screen redraws when a read starts and again when it ends, after
// it has followed its module in the app-wide list (the stored answer is there at once; the refresh
// signal comes later).

#include "models/module_vm.h"
#include "platform/task.h"
#include "services/handlers.h"

#include <QObject>

#include <functional>

class ModuleListRead : public QObject {
    Q_OBJECT
public:
    // `followList` brings the screen's module up to date from the app-wide list and tells whether it
    // now holds the list; `redraw` redraws the screen. Both belong to `screen`, whose child this is.
    ModuleListRead(QObject* screen, ModuleListKind kind, std::function<bool()> followList, std::function<void()> redraw);

    bool reading() const { return reading_; }
    // The last read ended without the list.
    bool failed() const { return failed_; }

    // Reads `module`'s list unless a read is running.
    void start(const ModuleVM& module);

private:
    Task<> read(ModuleVM module);

    ModuleListKind kind_;
    std::function<bool()> followList_;
    std::function<void()> redraw_;
    bool reading_ = false;
    bool failed_ = false;
};
