#pragma once

// The card of the single water-level sensor of a legacy module: the tank gauge beside the distance,
// the litres (when the tank's volume is known) or a hint to enter the tank's limits, and the notes
// the page adds.

#include "models/module_vm_items.h"
#include "wids/in_place_setters.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ElidedLabel;

class _LegacySensorMetric : public QWidget {
    Q_OBJECT
public:
    _LegacySensorMetric(const QString& label, const QString& valueText, QWidget* parent = nullptr);
    ElidedLabel* label() const { return label_; }
    ElidedLabel* value() const { return value_; }

private:
    ElidedLabel* label_;
    ElidedLabel* value_;
};

class LegacySensorCard : public QWidget {
    Q_OBJECT
public:
    // `settings` none: no settings button.
    LegacySensorCard(const ModuleSensorV0& sensor, std::function<void()> settings = {}, QStringList notes = {}, QWidget* parent = nullptr);

    // The fill in percent, within 0..100; none without tank limits.
    static std::optional<double> percentOf(const ModuleSensorV0& sensor);
    // The litres in the tank; none without a percentage or without a volume above 0.
    static std::optional<double> litresOf(const ModuleSensorV0& sensor);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Its own texts, set again in place on a change of language (a focused settings button stays).
    InPlaceSetters texts_;
};
