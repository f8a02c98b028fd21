/*
 * Provides the folder for the app's files, the server address in use and the parts of the app
 * version. server_url takes a stored preference over the built-in address only when
 * isAcceptableServerUrl agrees. The version is one process-wide string that setAppVersion fills
 * and the other version functions read.
 */
#include "globals.h"

#include "platform/preference_store.h"
#include "utils/log_a.h"

#include <QHostAddress>
#include <QStandardPaths>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace detail_globals {

QString& version() {
    static QString text;
    return text;
}

}  // namespace detail_globals

QString appSupportFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

bool isAcceptableServerUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QString server_url() {
    const QString builtIn = QStringLiteral(IVRA_CLOUD_BASE_URL);
    const PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
    if (!dev) return builtIn;
    const std::optional<Json> stored = dev->read(QStringLiteral("state.server_url"));
    if (!stored || !stored->is_string() || stored->get_ref<const std::string&>().empty()) return builtIn;
    const QString url = QString::fromStdString(stored->get_ref<const std::string&>());
    if (isAcceptableServerUrl(url)) return url;
    static QString warnedFor;  // once per stored value, not on every request
    if (warnedFor != url) {
        warnedFor = url;
        LogA::w(QStringLiteral("Ignoring the stored server address \"%1\": only https, or http on this computer, is used")
                    .arg(url));
    }
    return builtIn;
}

const QString& appVersion() { return detail_globals::version(); }

void setAppVersion(QString version) { detail_globals::version() = std::move(version); }

QString appVersionName() { return appVersion().section(QLatin1Char('+'), 0, 0); }

std::optional<QString> appBuildNumber() {
    const QString& version = appVersion();
    const qsizetype plus = version.indexOf(QLatin1Char('+'));
    // "1.4+57" gives "57", while "1.4+" and "1.4" give none.
    if (plus < 0 || plus + 1 >= version.size()) return std::nullopt;
    return version.mid(plus + 1);
}
