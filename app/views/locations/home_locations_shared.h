#pragma once

// What the locations screens share: the picker entries of a module list, the detail line of an entry,
// the location-name prompt, a new location, and the one way every screen stores an edit.

#include "daos/home_locations_prefs_dao.h"
#include "dialogs/dialog_card.h"
#include "models/home_locations_prefs.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "views/workspace/workspace_components.h"
#include "views/workspace/workspace_state.h"

#include <QList>
#include <QString>

#include <optional>

class QLineEdit;

// One entry per module, in the given order: labels from the user names (the type label when a module
// has none of its own), type labels from the product names, reachability as the home list sees it.
QList<WorkspacePickerEntry> homeLocationEntries(const QList<ModuleVM>& modules);

// The entry's type label (left out when its label begins with it) and the names of the module's
// locations other than `excludedScope`, joined with " · "; may be empty.
QString homeLocationEntryDetails(const HomeLocationsPrefs& prefs, const WorkspacePickerEntry& entry, const QString& excludedScope);

// The name dialog: "Create location" without an initial value, "Rename location" with one; its
// "Save" (and Enter) close it with the trimmed text unless that is blank.
class _LocationNameDialog : public DialogCard {
    Q_OBJECT
public:
    explicit _LocationNameDialog(std::optional<QString> initialValue, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    void _submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* field_;
};

// The trimmed name, or none when the dialog was cancelled or dismissed.
Task<std::optional<QString>> promptHomeLocationName(std::optional<QString> initialValue = std::nullopt);

// A location made now: id "loc-" and the milliseconds since the epoch, the name, last in order.
HomeLocation newHomeLocation(const HomeLocationsPrefs& prefs, const QString& name, qint64 nowMs);

// What a screen shows after storing an edit.
struct HomeLocationsSaved {
    HomeLocationsPrefs prefs;
    bool saved = false;
};

// Stores `change` as applied to the record stored at that moment (HomeLocationsPrefsDao::update) and
// fires the refresh signal: gives the stored record. Without a user nothing is stored and the change
// applies to `shown`, the screen's own copy. A failed write shows "Error saving changes" and gives the
// record as it is stored, so the screen never shows an edit as kept that was not.
Task<HomeLocationsSaved> saveHomeLocations(HomeLocationsPrefs shown, HomeLocationsPrefsDao::Change change);
