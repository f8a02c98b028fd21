#pragma once

// How well a water-level sensor hears its echo, in one row: "Signal quality" with a percent and a bar
// under it (sensors of the six-step scale), a word "Low", "Fair" or "Good" (older three-step sensors),
// or "—" when no trustworthy value is at hand.

#include "models/module_vm_items.h"

#include <QCoreApplication>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;

class QelvoSignalQuality : public QWidget {
    Q_OBJECT
public:
    // What the row shows: the percent (with the bar) or none, and the value text.
    struct Shown {
        std::optional<int> percent;
        QString text;
    };
    // `live`: the module can be reached now (its local link or its cloud presence is connected).
    static Shown shownFor(const std::optional<SensorVM1>& sensor, bool live);

    explicit QelvoSignalQuality(QWidget* parent = nullptr);
    void setSensor(const std::optional<SensorVM1>& sensor, bool live);

    QLabel* titleLabel() const { return title_; }
    QLabel* valueLabel() const { return value_; }
    QProgressBar* bar() const { return bar_; }
    // The bar's fill, 0 to 1.
    double barFraction() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();

    std::optional<SensorVM1> sensor_;
    bool live_ = false;
    QLabel* title_;
    QLabel* value_;
    QProgressBar* bar_;
};
