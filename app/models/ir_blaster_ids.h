#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

// The IR blasters of a module from its blaster bit set ("ib"): none when absent or at most 1;
// otherwise 0 (the built-in blaster) followed by every n from 1 to 15 whose bit n is set, rising.
QList<int> irBlasterIds(std::optional<qint64> bits);
