#pragma once

// STAND-IN until the module's general settings land: the page frame with its title and a short note,
// so that opening the settings and coming back already work. It is replaced by its real page.

#include "models/module_config.h"
#include "models/module_vm.h"

#include <QWidget>

class CScaffold;
class QLabel;
class QVBoxLayout;

// The frame every stand-in shares: the page title and the note that the page is on its way.
class ModulePageStandIn : public QWidget {
    Q_OBJECT
public:
    ModulePageStandIn(QString title, QWidget* parent = nullptr);
    CScaffold* scaffold() const { return scaffold_; }
    QLabel* note() const { return note_; }
    // The page's column below the note.
    QVBoxLayout* column() const { return column_; }

protected:
    void changeEvent(QEvent* event) override;
    // Sets the texts in the current language.
    virtual void retranslate();
    QString title_;

private:
    CScaffold* scaffold_;
    QLabel* note_;
    QVBoxLayout* column_;
};

// STAND-IN general settings page of a module, built with its stored configuration.
class DeviceSettingsV : public ModulePageStandIn {
    Q_OBJECT
public:
    DeviceSettingsV(ConfigM config, bool flag, ModuleVM module, QWidget* parent = nullptr);

protected:
    void retranslate() override;
};
