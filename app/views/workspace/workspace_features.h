#pragma once

// What the workspace and the module screens tell about a module at a glance: which kinds of pages it
// offers and the label of its type.

#include <QList>
#include <QString>

#include <optional>

// Pages a module offers, in the order they are listed.
enum class WorkspaceFeature { schedules, rules, scenes, controllers, history };

// A module whose API version is not 1 is legacy: it always has schedules and rules, never scenes or
// controllers; history is always there. Controllers need at least one sensor and one visible output.
QList<WorkspaceFeature> workspaceFeatures(int apiVersion, bool hasAcs, bool hasVisibleOutputs, bool hasSensors, bool hasIftt,
                                          bool hasScenes, bool hasSched);

// The trimmed product name; the type name when it is absent, empty, or only the module id again
// (compared in lower case, with the first "ivra-" of each removed).
QString workspaceTypeLabel(const QString& mid, const std::optional<QString>& productName, const QString& typeName);
