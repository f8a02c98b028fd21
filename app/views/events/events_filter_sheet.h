#pragma once

// The event history's filter sheet: drop-downs "User", "Entity" and "Action" over the options the
// history held when it opened, "Clear" (keeps the sheet open) and "Confirm". It works on copies:
// only Confirm hands the three selections back.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

#include <optional>

class QComboBox;

struct EventSheetSelections {
    std::optional<QString> user, entity, action;
};

class EventsFilterSheet : public DialogCard {
    Q_OBJECT
public:
    EventsFilterSheet(const QStringList& actors, const QMap<QString, QString>& actorLabels, const QStringList& entities,
                      const QStringList& actions, EventSheetSelections current, QWidget* parent = nullptr);

    QComboBox* userBox() const { return user_; }
    QComboBox* entityBox() const { return entity_; }
    QComboBox* actionBox() const { return action_; }
    EventSheetSelections selections() const;
    void clear();
    void confirm();

private:
    QComboBox* user_;
    QComboBox* entity_;
    QComboBox* action_;
};

// Opens the sheet over the root navigator; the selections on Confirm, none when closed otherwise.
Task<std::optional<EventSheetSelections>> showEventsFilterSheet(QStringList actors, QMap<QString, QString> actorLabels,
                                                                QStringList entities, QStringList actions,
                                                                EventSheetSelections current);
