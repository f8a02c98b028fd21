/*
 * Gives both badges an object name and a fixed size of zero; the crash badge also keeps its
 * warning for callers.
 */
#include "views/home/components/module_title_badges.h"

DevCrashBadge::DevCrashBadge(std::optional<CoredumpWarning> warning, QWidget* parent) : QWidget(parent), warning_(std::move(warning)) {
    setObjectName(QStringLiteral("devCrashBadge"));
    setFixedSize(0, 0);
}

FactoryNetworkBadge::FactoryNetworkBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("factoryNetworkBadge"));
    setFixedSize(0, 0);
}
