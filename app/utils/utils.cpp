#include "utils/utils.h"

#include "l10n/app_localizations.h"
#include "l10n/local_number.h"
#include "platform/channel_client.h"
#include "platform/json.h"
#include "platform/navigator.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocale>
#include <QSysInfo>

#include <nlohmann/json.hpp>

#include <chrono>

namespace detail_utils {

// Mixed into the machine id before hashing, so the identifier is of this app alone: another program
// hashing the same machine id gets another value, and the id cannot be looked up from ours.
constexpr char kDeviceIdLabel[] = "ivra-desktop/device-id/v1:";

QString connectionError() { return QCoreApplication::translate("Utils", "Connection error"); }

// Where nothing on this computer opened an address: say so, and give the address to copy (the
// information dialog's text can be selected).
Task<> tellNotOpened(QUrl url) {
    InfoRequest dialog;
    dialog.title = QCoreApplication::translate("Utils", "The link did not open");
    dialog.message = QCoreApplication::translate("Utils", "No browser opened this address. Copy it and open it in a browser:") +
                     QLatin1Char('\n') + url.toString(QUrl::FullyEncoded);
    co_await Navigator::info(std::move(dialog));
}

// What a launch log may say of an address: never its query or fragment (they may carry tokens).
QString loggable(const QUrl& url) {
    return url.scheme() + QStringLiteral("://") + url.host() + url.path();
}

Task<bool> open(QUrl url, const char* mode) {
    Json arguments = Json::object();
    arguments["url"] = url.toString(QUrl::FullyEncoded).toStdString();
    arguments["mode"] = mode;
    const Json reply = co_await Channels::call(QStringLiteral("ivra/url_launcher"), QStringLiteral("open"), std::move(arguments));
    co_return reply.is_boolean() && reply.get<bool>();
}

}  // namespace detail_utils

QString Utils::generateErrorMessage(std::exception_ptr error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const QuietCancel&) {
        return {};  // nothing to say to anyone
    } catch (const AppError& app) {
        text = app.userMessage();
    } catch (...) {
    }
    return text.isEmpty() ? describeError(error).text : text;
}

bool Utils::isLaunchable(const QUrl& url) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    if (scheme == QLatin1String("https")) return !url.host().isEmpty() && url.userInfo().isEmpty();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel")) return !url.path().isEmpty();
    return false;
}

Task<bool> Utils::launchExternalUrl(QUrl url, bool showError) {
    try {
        if (!isLaunchable(url)) throw AppError("addresses with the scheme \"" + url.scheme().toStdString() + "\" are not opened");
        // Awaited into a variable first: g++ 12 can resume a dead frame for `if (co_await …)`.
        const bool openedExternally = co_await detail_utils::open(url, "external");
        if (openedExternally) co_return true;
        const bool opened = co_await detail_utils::open(url, "default");
        if (!opened && showError) detach(detail_utils::tellNotOpened(url), "Utils::launchExternalUrl");
        co_return opened;
    } catch (...) {
        const ErrorDescription error = describeError(std::current_exception());
        LogA::w(QStringLiteral("Failed to launch url: ") + detail_utils::loggable(url), error.text, error.typeName);
    }
    // An address the launcher could not take is still one the user may open by hand.
    if (showError && isLaunchable(url)) detach(detail_utils::tellNotOpened(url), "Utils::launchExternalUrl");
    else if (showError) toast(detail_utils::connectionError());
    co_return false;
}

QString Utils::formatPhoneNumber(const QString& phone) {
    const QString trimmed = phone.trimmed();
    if (trimmed.isEmpty()) return trimmed;
    QString digits;
    for (const QChar c : trimmed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    }
    if (digits.isEmpty()) return trimmed;
    // As one whole number: leading zeros go. Written digit by digit, so a run longer than a 64-bit
    // number still comes out whole.
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == QLatin1Char('0')) ++first;
    QString shown;
    for (qsizetype i = first; i < digits.size(); ++i) shown += localNumber(digits[i].digitValue());
    return trimmed.startsWith(QLatin1Char('+')) ? QLatin1Char('+') + shown : shown;
}

QString Utils::deviceIdFrom(const QString& machineId, const QString& computerName) {
    QString source = machineId.trimmed();
    if (source.isEmpty()) source = computerName.trimmed();
    if (source.isEmpty()) return QStringLiteral("wunknown");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(detail_utils::kDeviceIdLabel));
    hash.addData(source.toUtf8());
    return QLatin1Char('w') + QString::fromLatin1(hash.result().toHex());
}

Task<QString> Utils::deviceId() {
    co_return deviceIdFrom(QString::fromUtf8(QSysInfo::machineUniqueId()), QSysInfo::machineHostName());
}

void Utils::toast(const QString& message, bool isLong) {
    using namespace std::chrono_literals;
    AppNotice::info(message, isLong ? 4000ms : 2000ms);
}

void Utils::snackbarError(const QString& message) {
    using namespace std::chrono_literals;
    AppNotice::error(message, 3000ms);
}
