#pragma once

// Before updated diagnostics are captured for a ticket, the user says which device the update is
// about (optional), how the problem behaves now, and agrees to share them. The dialog only asks.

#include "dialogs/dialog_card.h"
#include "platform/task.h"
#include "services/support_records.h"

#include <QList>
#include <QString>

#include <optional>

class AppButton;
class QComboBox;
class SupportDiagnosticsConsentTile;

struct SupportSnapshotSelection {
    std::optional<QString> moduleId;
    QString customerReportedStatus;  // "still_happening", "working_now" or "not_retested"
    bool operator==(const SupportSnapshotSelection&) const = default;
};

class SupportSnapshotDialog : public DialogCard {
    Q_OBJECT
public:
    SupportSnapshotDialog(QList<SupportDeviceOption> options, std::optional<QString> initialMid, bool deviceChoiceEnabled,
                          QWidget* parent = nullptr);

    QComboBox* deviceList() const { return devices_; }
    QComboBox* statusList() const { return statuses_; }
    SupportDiagnosticsConsentTile* consentTile() const { return consent_; }
    AppButton* sendButton() const { return send_; }
    AppButton* cancelButton() const { return cancel_; }
    const std::optional<QString>& chosenMid() const { return mid_; }
    SupportSnapshotSelection selection() const { return {mid_, status_}; }

    static constexpr int kContentWidth = 440;

private:
    void fillDevices();

    QList<SupportDeviceOption> options_;
    std::optional<QString> mid_;
    QString status_ = QStringLiteral("not_retested");
    bool consentGiven_ = false;
    QComboBox* devices_;
    QComboBox* statuses_;
    SupportDiagnosticsConsentTile* consent_;
    AppButton* send_;
    AppButton* cancel_;
};

// Opens the dialog over the app's window; none when it was cancelled or closed by a tap outside.
Task<std::optional<SupportSnapshotSelection>> showSupportSnapshotDialog(QList<SupportDeviceOption> options,
                                                                       std::optional<QString> initialMid, bool deviceChoiceEnabled);
