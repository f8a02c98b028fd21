#pragma once

// The editor of one automatic controller: name, watched sensor value, switched output, the two
// thresholds, the switching direction, the stable time and, on firmware that knows them, the
// fail-safe action and the maximum on time. It works on its own copy; Save validates it, sends it
// through the command handler and closes this page once the module accepted it. Save stays disabled
// while its request runs.

#include "models/automatic_control.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "wids/in_place_setters.h"

#include <QStringList>
#include <QWidget>

class AcDirectionCard;
class CScaffold;
class QAbstractButton;
class QGridLayout;
class QVBoxLayout;

class ACEditV : public QWidget {
    Q_OBJECT
public:
    ACEditV(AutomaticControlM controller, ModuleVM module, QWidget* parent = nullptr);

    const AutomaticControlM& controller() const { return copy_; }
    QStringList messages() const { return messages_; }
    QString title() const;
    QAbstractButton* saveButton() const { return save_; }
    // The row `key` ("name", "type", "sensor", "output", "lower", "upper", "stable", "failsafe",
    // "maxon"), or null when it is not shown; its title, subtitle and value texts.
    QWidget* row(const QString& key) const;
    QStringList rowTexts(const QString& key) const;
    // The direction cards: whether they stand side by side, and which is active.
    bool directionsSideBySide() const;
    QWidget* directionCard(bool onBelow) const;
    QString outputSectionTitle() const;

    // What the rows open; each changes the copy only when the dialog gives a value.
    Task<> editName();
    Task<> pickSensor();
    Task<> pickOutput();
    Task<> editThreshold(bool upper);
    Task<> editStableTime();
    Task<> pickFailsafe();
    Task<> editMaxOn();
    // A threshold text as the dialog gave it; a text that is not a finite number changes nothing.
    void applyThreshold(bool upper, const QString& text);
    void setDirection(bool onBelow);
    // Validates, and when nothing is wrong saves; the page closes once the module accepted it.
    Task<> save();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void placeDirections();
    QStringList validate() const;
    std::optional<SensorValueVM> watched() const;
    std::optional<ModuleDOut> output() const;
    bool hasFailsafe() const;

    AutomaticControlM copy_;
    ModuleVM module_;
    CScaffold* scaffold_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QAbstractButton* save_ = nullptr;
    QStringList messages_;
    QGridLayout* directions_ = nullptr;
    QList<AcDirectionCard*> cards_;
    // The texts of the rows drawn, set again on a language switch.
    InPlaceSetters texts_;
    bool saving_ = false;
};
