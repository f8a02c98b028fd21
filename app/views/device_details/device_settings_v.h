#pragma once

// The general settings of one module ("Module settings"): its name for every module and, for a
// legacy module, the tank of a level sensor and the automatic control of each output by a reading.
// Save writes the whole configuration back: a current module gets "config.set" through the command
// router (the configuration as stored, with only what the form changed put in), a legacy one over its
// verified local websocket. The screen returns no result and closes
// itself once the module took the change.

#include "models/module_config.h"
#include "models/module_vm.h"
#include "platform/task.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class AppButton;
class AppForm;
class CScaffold;
class QLabel;
class QVBoxLayout;

// What the page is opened with by name (ModuleRoutes::kDeviceSettingsV), handed over through the page
// link: the stored configuration it edits and its module.
struct DeviceSettingsArgs {
    ConfigM config;
    ModuleVM module;
};

class DeviceSettingsV : public QWidget {
    Q_OBJECT
public:
    DeviceSettingsV(ConfigM config, ModuleVM module, QWidget* parent = nullptr);

    CScaffold* scaffold() const { return scaffold_; }
    AppForm* form() const { return form_; }
    AppButton* saveButton() const { return save_; }
    // The band help under output k's numbers; null while its mode is Off or it has no card.
    QLabel* bandHelpLabel(qsizetype k) const;
    bool isBusy() const { return busy_; }

    bool _legacy() const { return module_.schema == 0; }
    // The configuration's type (the module's when it has none) is a level sensor.
    bool _levelMeter() const;
    // Off, then Water level for a level sensor, Temperature and Humidity for the readings present.
    QList<AutoCont_t> _autoModes() const;
    // The modes offered to output k: _autoModes and the output's stored mode when not among them.
    QList<AutoCont_t> _modesFor(qsizetype k) const;
    // The outputs the page lays out: the stored relay count, held to the 64 a module can have.
    qsizetype outputCount() const;
    // Whether the automatic-control cards are shown.
    bool hasAutoCards() const;
    AutoCont_t modeOf(qsizetype k) const { return modes_.value(k, AutoCont_t::OFF); }

    // The first schedule, rule or security entry whose report fits with the current name but not
    // with `name`; none when the name loses no report.
    std::optional<QString> _nameLosingReports(const QString& name) const;
    // The name rules: at most 32 UTF-8 bytes, then the report check.
    std::optional<QString> nameError(const QString& name) const;
    std::optional<QString> _hysteresisError(qsizetype k, const QString& text) const;
    QString _bandHelp(qsizetype k) const;

    // The configuration Save would send for these form values.
    ConfigM configFromForm(const QVariantMap& values) const;

    // Save: validates, sends and, once accepted, stores, refreshes and closes. One at a time.
    void _onDone();
    Task<> save();

private:
    void _getSettings();
    QWidget* nameCard();
    QWidget* tankCard();
    QWidget* autoCard(qsizetype k);
    // (Re)builds output k's number fields for its mode.
    void drawAutoNumbers(qsizetype k);
    QString outputName(qsizetype k) const;
    QString fieldText(const QString& name) const;
    void setBusy(bool busy);

    ConfigM config_;
    std::optional<ConfigM> configNow_;
    std::optional<ConfigM> opened_;  // what Save would send for the form as it opened
    ModuleVM module_;
    QHash<qsizetype, AutoCont_t> modes_;
    CScaffold* scaffold_;
    AppForm* form_ = nullptr;
    AppButton* save_ = nullptr;
    QHash<qsizetype, QPointer<QVBoxLayout>> autoBoxes_;
    QHash<qsizetype, QPointer<QWidget>> autoNumbers_;
    QHash<qsizetype, QPointer<QLabel>> bandHelp_;
    bool busy_ = false;
};
