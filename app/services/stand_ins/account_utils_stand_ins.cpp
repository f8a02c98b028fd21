/*
 * Builds a device identifier from what the system reports about the machine, and turns a caught
 * exception into text that can be shown to a user. The two functions share no state.
 */
#include "services/stand_ins/account_utils_stand_ins.h"

#include "services/cloud_http_client.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>

#include <nlohmann/json.hpp>

Task<QString> Utils::deviceId() {
    QString id = QString::fromUtf8(QSysInfo::machineUniqueId()).trimmed();
    // The host name stands in when the system has no machine id; with neither, the result is
    // "wunknown".
    if (id.isEmpty()) id = QSysInfo::machineHostName().trimmed();
    // Other characters become underscores one for one, so a host called "my host" yields
    // "wmy_host".
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    co_return QLatin1Char('w') + (id.isEmpty() ? QStringLiteral("unknown") : id);
}

QString Utils::generateErrorMessage(std::exception_ptr error) {
    QString text;
    QString own;
    try {
        // Rethrowing is how the concrete type is recovered. The pointer must not be null, since
        // std::rethrow_exception requires a real exception.
        std::rethrow_exception(error);
    } catch (const HttpError& http) {
        own = QString::fromUtf8(http.what());
        if (http.response && http.response->data.is_object()) {
            const Json& body = http.response->data;
            // The first key holding a string wins, even an empty one; the exception's own text is
            // then used at the end.
            for (const char* key : {"errorFa", "message", "error"}) {
                const auto it = body.find(key);
                if (it != body.end() && it->is_string()) {
                    text = QString::fromStdString(it->get<std::string>());
                    break;
                }
            }
        } else if (!http.response || http.response->bytes.isEmpty()) {
            text = http.response && http.response->status != 0
                       ? QLatin1Char(' ') + QString::number(http.response->status)
                       : QCoreApplication::translate("Utils", "Connection error");
        }
    } catch (const std::exception& other) {
        own = QString::fromUtf8(other.what());
    } catch (...) {
    }
    return text.isEmpty() ? own : text;
}
