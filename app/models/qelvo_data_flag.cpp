/*
 * Converts a flag number into a checked flag, and a flag into its code text.
 */
#include "models/qelvo_data_flag.h"

namespace detail_qelvo_data_flag {

// Indexed by the flag's number, so the order must follow the enum: entry 5 is "OK_normal".
constexpr const char* kCodes[] = {"Init",        "Board_Err0", "Not_Connected", "Bad_Sensor", "Bad_Sensor2",
                                  "OK_normal",   "OK_near",    "Board_Err1",    "Modbus_err"};

}  // namespace detail_qelvo_data_flag

std::optional<QELvoDataFlag_t> QELvoDataFlag_t::fromInt(qint64 number) {
    if (number < Init || number > Modbus_err) return std::nullopt;
    return QELvoDataFlag_t(static_cast<Value>(number));
}

QString QELvoDataFlag_t::code() const { return QString::fromLatin1(detail_qelvo_data_flag::kCodes[value_]); }
