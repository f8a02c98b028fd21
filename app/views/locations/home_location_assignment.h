#pragma once

// The sheet that chooses the locations of one module, opened from its home section's menu: a ticked
// row per location, "Add location" (stored at once), "Cancel" and "Save".

#include "models/home_locations_prefs.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "views/locations/location_sheet_parts.h"

#include <QSet>
#include <QString>

class QVBoxLayout;

class _HomeLocationAssignmentSheet : public LocationSheetCard {
    Q_OBJECT
public:
    _HomeLocationAssignmentSheet(ModuleVM module, HomeLocationsPrefs prefs, QWidget* parent = nullptr);
    const HomeLocationsPrefs& preferences() const { return prefs_; }
    const QSet<QString>& chosen() const { return chosen_; }

private:
    void drawRows();
    Task<> _add();
    Task<> _saveAndClose();

    ModuleVM module_;
    HomeLocationsPrefs prefs_;
    QSet<QString> chosen_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    bool busy_ = false;
};

namespace HomeLocationAssignment {
// Completes once the sheet has closed.
Task<> show(QWidget* context, ModuleVM module);
}
