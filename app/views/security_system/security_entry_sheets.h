#pragma once

// The two sheets of adding a security entry: which kind of entry, and which wired input a wired
// sensor uses. Each draws its own panel; the entry functions open them as bottom sheets (Escape, a
// tap outside and "Cancel" give none).

#include "models/module_vm.h"
#include "platform/task.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;

class SensorTypeDialog : public QWidget {
    Q_OBJECT
public:
    explicit SensorTypeDialog(QWidget* parent = nullptr);
    // The kind rows, in the order Wired, RF, RF_Remote.
    QList<QAbstractButton*> options() const { return options_; }
    QAbstractButton* cancelButton() const { return cancel_; }

private:
    QList<QAbstractButton*> options_;
    QAbstractButton* cancel_ = nullptr;
};

class SelectWiredInputDialog : public QWidget {
    Q_OBJECT
public:
    explicit SelectWiredInputDialog(ModuleVM module, QWidget* parent = nullptr);
    QList<QAbstractButton*> rows() const { return rows_; }
    int selectedIndex() const { return _selectedIndex; }
    // Null for a module without inputs: there is nothing to select.
    QAbstractButton* selectButton() const { return select_; }
    QAbstractButton* cancelButton() const { return cancel_; }

private:
    void restyle();

    QList<QAbstractButton*> rows_;
    QAbstractButton* select_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    int _selectedIndex = 0;
};

Task<std::optional<SSSensorType>> showSensorTypeDialog();
// The 0-based position of the chosen input in the module's input list.
Task<std::optional<int>> showSelectWiredInputDialog(ModuleVM module);
