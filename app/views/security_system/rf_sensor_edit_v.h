#pragma once

// The page on which the user names one security entry and sets what it does: the zone, siren and
// chime of a sensor, or the command of a remote's button. It sends nothing: Save hands the edited
// entry to `onSaved` and closes the page; leaving it any other way hands over nothing.

#include "models/module_vm.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CScaffold;
class QAbstractButton;
class QLabel;
class QLineEdit;
class WSwitch;

class RFSensorEditV : public QWidget {
    Q_OBJECT
public:
    RFSensorEditV(SSSensor entry, ModuleVM module, std::function<void(SSSensor)> onSaved, QWidget* parent = nullptr);

    SSSensorType type() const { return entry_.type; }
    QString _getPageTitle() const;
    // The name's error text, or none when it is valid.
    std::optional<QString> nameError() const;

    QLineEdit* nameField() const { return name_; }
    QLabel* nameErrorLabel() const { return nameError_; }
    // The zone cards in the order offered, and the command cards.
    QList<QAbstractButton*> zoneCards() const { return zoneCards_; }
    QList<QAbstractButton*> actionCards() const { return actionCards_; }
    WSwitch* sirenSwitch() const { return siren_; }
    WSwitch* chimeSwitch() const { return chime_; }
    QAbstractButton* saveButton() const { return save_; }
    std::optional<SSSensorZone> selectedZone() const { return zone_; }
    std::optional<SSRemoteAction> selectedAction() const { return action_; }

    void _onSave();

private:
    QWidget* buildBody();
    QWidget* selectionCard(const QString& icon, const QString& title, const QString& subtitle, std::function<void()> onTap);
    void restyleCards();

    SSSensor entry_;
    ModuleVM module_;
    std::function<void(SSSensor)> onSaved_;
    std::optional<SSSensorZone> zone_;
    std::optional<SSRemoteAction> action_;
    QList<SSSensorZone> zones_;
    QList<SSRemoteAction> actions_;
    CScaffold* scaffold_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* nameError_ = nullptr;
    QLabel* counter_ = nullptr;
    QList<QAbstractButton*> zoneCards_;
    QList<QAbstractButton*> actionCards_;
    WSwitch* siren_ = nullptr;
    WSwitch* chime_ = nullptr;
    QAbstractButton* save_ = nullptr;
    bool saved_ = false;
};
