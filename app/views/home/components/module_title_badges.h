#pragma once

// The badges after a module's name in a title row: a crash-dump warning, and the factory-network
// badge. Neither has anything to show yet, so both take no space (the title row looks as if they
// were not there).

#include "services/ws/coredump_warning.h"

#include <QWidget>

#include <optional>

class DevCrashBadge : public QWidget {
    Q_OBJECT
public:
    // The crash-dump warning the hub keeps for the module, or none.
    explicit DevCrashBadge(std::optional<CoredumpWarning> warning = std::nullopt, QWidget* parent = nullptr);
    const std::optional<CoredumpWarning>& warning() const { return warning_; }
    QSize sizeHint() const override { return {0, 0}; }

private:
    std::optional<CoredumpWarning> warning_;
};

class FactoryNetworkBadge : public QWidget {
    Q_OBJECT
public:
    explicit FactoryNetworkBadge(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 0}; }
};
