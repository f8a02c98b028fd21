#pragma once

// The country picker of the phone input: the countries of the phone-number library with their dial
// codes, searchable by name, code and dial code.

#include "platform/task.h"

#include <QString>
#include <QWidget>

#include <optional>

// The chosen ISO country code, or none when the picker was closed without a choice.
Task<std::optional<QString>> pickCountry(QWidget* context, QString selectedIso);
