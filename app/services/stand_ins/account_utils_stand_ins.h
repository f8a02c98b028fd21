#pragma once

// STAND-INS until the shared utilities land: the device id sent with a sign-in and the error text of
// a failed cloud call. Each is replaced by the real Utils function.

#include "platform/task.h"

#include <QString>

#include <exception>

namespace Utils {

// "w" and this computer's id (its name when the id is blank), trimmed, every character other than
// A-Z, a-z, 0-9, ".", "_" and "-" replaced by "_"; "wunknown" when nothing remains.
Task<QString> deviceId();

// The text a user sees for a failed call: the reply body's "errorFa", "message" or "error"; without a
// body the status, or "Connection error" without a status; else the error's own text.
QString generateErrorMessage(std::exception_ptr error);

}  // namespace Utils
