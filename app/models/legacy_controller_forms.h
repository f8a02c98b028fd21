#pragma once

// The automatic-control form of legacy modules: one card per output with mode, threshold, hysteresis
// and on delay, turned back into the relays of the configuration when the form is saved. Numbers may
// be typed with Persian or Arabic digits.

#include "models/relay.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Form field names of output k (from 0).
QString legacyAutoModeField(qsizetype k);        // "rc:ac<k>"
QString legacyAutoThresholdField(qsizetype k);   // "rc:thr<k>"
QString legacyAutoHysteresisField(qsizetype k);  // "rc:hys<k>"
QString legacyAutoOnDelayField(qsizetype k);     // "rc:d<k>"

// A decimal number (sign, digits, fraction, exponent) with blanks around it; Persian and Arabic-Indic
// digits and the Arabic decimal separator are accepted. None for anything else, and for infinity or NaN.
std::optional<double> parseLegacyNumber(const std::optional<QString>& text);
// The same, but only whole numbers (25.0 gives 25; 2.5 gives none).
std::optional<qint64> parseLegacyInt(const std::optional<QString>& text);
// The shortest text that reads back as exactly x, without a trailing ".0".
QString formatLegacyNumber(double x);

// OFF, then WLM, TEMP and HUMID for the readings the module has.
QList<AutoCont_t> legacyAutoModes(bool humidity, bool waterLevel, bool temperature);

// One value of the form: nothing, a chosen mode, a number or a typed text.
using LegacyFormValue = std::variant<std::monostate, AutoCont_t, double, QString>;
using LegacyFormValues = QHash<QString, LegacyFormValue>;

// `count` relays in output order, each from the form where it says something and otherwise from the
// current relay (or a new one with mode OFF). A mode field holding anything but a mode fails with
// FormatError naming the field.
QList<RelayM> legacyRelaysFromForm(const std::optional<QList<RelayM>>& relays, qsizetype count,
                                   const LegacyFormValues& form);
