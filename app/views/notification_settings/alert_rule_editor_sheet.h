#pragma once

// The rule editor of one event type: a sheet from the bottom edge with one section per channel the
// event type allows (a switch, usable only when its source can be edited; SIM-user chips under a
// direct channel that is on; the call duration under the direct call), and Cancel and Save. Save
// checks the choices, hands them to the screen's save flow and closes when that says so. Enter
// saves, Escape closes; switches and chips are reached with Tab and work with Space.

#include "dialogs/dialog_card.h"
#include "platform/task.h"
#include "services/notification_settings_state.h"

#include <QMap>
#include <QPointer>
#include <QSet>

#include <functional>

class AppButton;
class QAbstractButton;
class QLabel;
#include <QLineEdit>
class QVBoxLayout;
class WSwitch;

class AlertRuleEditorSheet : public DialogCard {
    Q_OBJECT
public:
    using SaveCallback = std::function<Task<bool>(_RuleEditorResult)>;

    AlertRuleEditorSheet(_DirectRuleEditorSheet config, SaveCallback onSave, QWidget* parent = nullptr);

    // A new configuration from the screen's state; the user's choices stay.
    void setConfig(_DirectRuleEditorSheet config);
    const _DirectRuleEditorSheet& config() const { return config_; }

    WSwitch* channelSwitch(const QString& channelId) const { return switches_.value(channelId); }
    QList<QAbstractButton*> chips(const QString& channelId) const { return chips_.value(channelId); }
    QLineEdit* durationField() const { return duration_; }
    AppButton* saveButton() const { return save_; }
    AppButton* cancelButton() const { return cancel_; }
    // The text shown under the channel's title.
    QString descriptionText(const QString& channelId) const { return descriptions_.value(channelId); }
    bool saving() const { return saving_; }
    const QMap<QString, bool>& enabledChannels() const { return enabled_; }

    void _handleSave();
    static QString _userLabel(const SimUserM& user);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Builds the rows for the configuration and choices; refresh() builds them only when rowsKey()
    // changed and otherwise updates the texts and states of the rows there are.
    void rebuild();
    void refresh();
    QString rowsKey() const;
    QString descriptionFor(const NotificationChannel& channel) const;
    void setChannel(const QString& channelId, bool on);
    Task<> runSave(_RuleEditorResult result);

    _DirectRuleEditorSheet config_;
    SaveCallback onSave_;
    QMap<QString, bool> enabled_;
    QMap<QString, QSet<QString>> selected_;
    QString durationText_;
    bool saving_ = false;
    QVBoxLayout* sections_;
    QMap<QString, WSwitch*> switches_;
    QMap<QString, QList<QAbstractButton*>> chips_;
    QMap<QString, QString> descriptions_;
    QMap<QString, QLabel*> titles_;
    QMap<QString, QLabel*> descriptionLabels_;
    QString shownRows_;
    QPointer<QLineEdit> duration_;
    AppButton* save_;
    AppButton* cancel_;
};

// Opens the sheet over the root navigator; `config` is asked again whenever the state changes.
// Completes when the sheet closes.
Task<> showAlertRuleEditor(std::function<_DirectRuleEditorSheet()> config, NotificationSettingsV2State* state,
                           AlertRuleEditorSheet::SaveCallback onSave);
