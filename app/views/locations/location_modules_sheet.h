#pragma once

// The manager's sheet that chooses the modules of one location: a search over the modules, one
// ticked row per module that belongs to the location, "Cancel" and "Save".

#include "models/home_locations_prefs.h"
#include "platform/task.h"
#include "views/locations/location_sheet_parts.h"
#include "views/workspace/workspace_components.h"
#include "views/workspace/workspace_state.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QLineEdit;
class QVBoxLayout;

class _LocationModulesSheet : public LocationSheetCard {
    Q_OBJECT
public:
    _LocationModulesSheet(HomeLocationsPrefs prefs, HomeLocation location, QList<WorkspacePickerEntry> entries,
                          QSet<QString> selection, QWidget* parent = nullptr);
    QLineEdit* search() const { return search_; }
    const QSet<QString>& selection() const { return selection_; }

private:
    void drawRows();

    HomeLocationsPrefs prefs_;
    HomeLocation location_;
    QList<WorkspacePickerEntry> entries_;
    QSet<QString> selection_;
    QString query_;
    QLineEdit* search_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
};

// The chosen module ids (trimmed, without "ivra-") on "Save"; none otherwise.
Task<std::optional<QSet<QString>>> showLocationModulesSheet(HomeLocationsPrefs prefs, HomeLocation location,
                                                            QList<WorkspacePickerEntry> entries, QSet<QString> selection);
