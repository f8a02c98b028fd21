#pragma once

// The line "Updated 5 minutes ago" of a module's page: how long ago the module last reported its
// state, and " - Update failed" when its last update timed out. Empty when it never reported. The
// age is redrawn every 30 s while the line can be seen (shown, its window not minimised, not scrolled
// away), and at once when it comes back into view.

#include "models/module_vm.h"
#include "platform/clock.h"
#include "theme/color_scheme.h"

#include <QLabel>

class WLastUpdate : public QLabel {
    Q_OBJECT
public:
    // `pixelSize` and `colour`: the text style the page gives.
    WLastUpdate(const ModuleVM& module, int pixelSize, ColorRole colour, QWidget* parent = nullptr);
    ~WLastUpdate() override;
    void setModule(const ModuleVM& module);
    // Whether the 30 s redraw runs.
    bool ticking() const;

    // The line for a module at `now`.
    static QString lineFor(const ModuleVM& module, Instant now);

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();
    class ShownGate* gate_ = nullptr;
    ClockTimer ticker_;
    std::optional<Instant> uat_;
    bool timedOut_ = false;
};
