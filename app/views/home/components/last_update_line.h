#pragma once

// The line "Updated 5 minutes ago" of a module's page: how long ago the module last reported its
// state, and " - Update failed" when its last update timed out. Empty when it never reported. The
// age is redrawn every 30 s while the line is shown.

#include "models/module_vm.h"
#include "theme/color_scheme.h"

#include <QLabel>

class WLastUpdate : public QLabel {
    Q_OBJECT
public:
    // `pixelSize` and `colour`: the text style the page gives.
    WLastUpdate(const ModuleVM& module, int pixelSize, ColorRole colour, QWidget* parent = nullptr);
    void setModule(const ModuleVM& module);

    // The line for a module at `now`.
    static QString lineFor(const ModuleVM& module, Instant now);

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();
    std::optional<Instant> uat_;
    bool timedOut_ = false;
};
