/*
 * Formats phone numbers, opens links through a platform channel and shows short notices for the
 * sign-in screens. launchExternalUrl tries two launch modes in turn and turns failure into a false
 * result, with a notice if asked. The notices go through AppNotice, and error texts come from the
 * shared Utils.
 */
#include "views/sign_in/sign_in_utils.h"

#include "platform/channel_client.h"
#include "services/stand_ins/account_utils_stand_ins.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"

#include <QCoreApplication>
#include <QLocale>

#include <nlohmann/json.hpp>

#include <chrono>

using namespace std::chrono_literals;

namespace detail_sign_in_utils {

Task<bool> open(const QUrl& url, const char* mode) {
    Json arguments = Json::object();
    // The fully encoded form sends spaces and non-ASCII characters percent-encoded.
    arguments["url"] = url.toString(QUrl::FullyEncoded);
    arguments["mode"] = mode;
    const Json opened = co_await Channels::call(QStringLiteral("ivra/url_launcher"), QStringLiteral("open"), std::move(arguments));
    // Only the JSON value true counts as opened; null or any other type gives false.
    co_return opened == true;
}

QString connectionError() { return QCoreApplication::translate("Utils", "Connection error"); }

}  // namespace detail_sign_in_utils

QString SignInUtils::formatPhoneNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return trimmed;
    // Digits of any script are first reduced to 0-9 and everything else is dropped: "+49 (0)30"
    // becomes "49030", shown as "+49030" in English. Text without a single digit comes back
    // trimmed but otherwise unchanged.
    QString digits;
    for (const QChar c : trimmed)
        if (c.isDigit()) digits.append(QChar(u'0' + c.digitValue()));
    if (digits.isEmpty()) return trimmed;
    // The digits of the current language, one whole number without grouping (leading zeros kept).
    const QLocale locale;
    QString shown;
    // Going digit by digit also means that a long number never has to fit an integer type.
    for (const QChar digit : digits) shown += locale.toString(digit.digitValue());
    return trimmed.startsWith(QLatin1Char('+')) ? QLatin1Char('+') + shown : shown;
}

Task<bool> SignInUtils::launchExternalUrl(QUrl url, bool showError) {
    try {
        if (co_await detail_sign_in_utils::open(url, "external")) co_return true;
        if (co_await detail_sign_in_utils::open(url, "default")) co_return true;
    } catch (const std::exception&) {
        // The log line is put together from scheme, host and path, which leaves out the query and
        // fragment and whatever parameters they carry.
        LogA::w(QStringLiteral("Failed to launch url: ") + url.scheme() + QStringLiteral("://") + url.host() + url.path());
    }
    if (showError) AppNotice::info(detail_sign_in_utils::connectionError(), 2s);
    co_return false;
}

void SignInUtils::toast(const QString& text) { AppNotice::info(text, 2s); }

void SignInUtils::snackbarError(const QString& text) { AppNotice::error(text, 3s); }

QString SignInUtils::generateErrorMessage(std::exception_ptr error) { return Utils::generateErrorMessage(std::move(error)); }

QUrl SignInUtils::supportUrl() {
    QUrl url(QStringLiteral(IVRA_SUPPORT_BASE_URL));
    url.setPath(QStringLiteral("/support"));
    return url;
}
