/*
 * Asks the cloud whether this build should be updated and holds the decision that the prompts
 * follow. initializeAndCheck prepares the installation id, restores a cached decision and forces a
 * refresh; _performRefresh parses the reply and hands it to _applyDecision, which replaces the
 * decision and signals it. Only a required decision is cached, so it survives a restart while it
 * is valid. A failed check keeps a decision that is still valid and otherwise falls back to none,
 * so an outage does not block the app. Dismissing a recommendation is stored in the preferences,
 * while continuing past a persistent prompt is remembered only in memory.
 */
#include "services/app_update_policy_service.h"

#include "services/cloud_http_client.h"
#include "platform/clock.h"
#include "l10n/app_language.h"
#include "platform/errors.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "utils/log_a.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

// The environment this build reports; a build may set another with -DIVRA_APP_ENVIRONMENT=....
#ifndef IVRA_APP_ENVIRONMENT
#define IVRA_APP_ENVIRONMENT "production"
#endif

namespace detail_app_update_policy_service {

using namespace std::chrono_literals;

// An integer, or a text holding a decimal integer; anything else (a real among it) is none.
std::optional<qint64> wholeNumber(const Json& value) {
    if (value.is_number_integer()) {
        // A number above the signed range, such as 9223372036854775808, would turn negative in the
        // conversion below, so it counts as no number.
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_string()) {
        bool ok = false;
        // " 42 " gives 42, while "4.5" and an empty text leave ok false.
        const qint64 number = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) return number;
    }
    return std::nullopt;
}

// Zero and negative numbers count as absent, so a latestBuild of 0 is treated like a missing one.
std::optional<qint64> positiveNumber(const Json& value) {
    const std::optional<qint64> number = wholeNumber(value);
    if (!number || *number < 1) return std::nullopt;
    return number;
}

// The text form of a value: a text as it is, none for null, any other value its JSON text.
std::optional<QString> textOf(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // A number in a text field is accepted this way: a title of 5 reads as "5".
    return QString::fromUtf8(printJson(value));
}

// A time from its text form; throws FormatError when it is not one.
Instant timeOf(const Json& value, const char* field) {
    // A missing or null field has no text form and throws just like a malformed time.
    const std::optional<QString> text = textOf(value);
    const std::optional<Instant> time = text ? Instant::parseIso(text->trimmed()) : std::nullopt;
    if (!time) throw FormatError(std::string("Invalid app update time: ") + field);
    return *time;
}

// Where to get the update: the address is an http or https one (anything else makes the reply no
// decision), but only an https address with a host is kept. An update link is opened in the browser,
// so a plain-text installer is never offered: the decision stands without a link.
struct UpdateLink {
    bool acceptable = false;
    std::optional<QUrl> url;
};
UpdateLink updateLinkOf(const Json& value) {
    const std::optional<QString> text = textOf(value);
    if (!text) return {};
    const QUrl url(text->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) return {};
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) return {true, std::nullopt};
    return {true, url};
}

Json timeJson(const std::optional<Instant>& time) { return time ? Json(time->toIsoUtc().toStdString()) : Json(); }

// A missing key and an explicit null look the same to callers. The result refers into map or to
// the shared null, so map must outlive it.
const Json& member(const Json& map, const char* key) {
    static const Json kNull;
    const auto it = map.find(key);
    return it == map.end() ? kNull : *it;
}

}  // namespace detail_app_update_policy_service

QString appUpdateModeName(AppUpdateMode mode) {
    switch (mode) {
    case AppUpdateMode::none: return QStringLiteral("none");
    case AppUpdateMode::recommended: return QStringLiteral("recommended");
    case AppUpdateMode::persistent: return QStringLiteral("persistent");
    case AppUpdateMode::required: return QStringLiteral("required");
    }
    // Reached only by a value outside the enum, which is treated as no update.
    return QStringLiteral("none");
}

// Searches by appUpdateModeName, so both directions share one set of words. The match is
// case-sensitive, and a new mode must be added to this list to be recognised.
std::optional<AppUpdateMode> appUpdateModeFromName(const QString& name) {
    for (AppUpdateMode mode :
         {AppUpdateMode::none, AppUpdateMode::recommended, AppUpdateMode::persistent, AppUpdateMode::required})
        if (appUpdateModeName(mode) == name) return mode;
    return std::nullopt;
}

AppUpdateMessage AppUpdateMessage::fromJson(const Json& map) {
    using namespace detail_app_update_policy_service;
    if (!map.is_object()) return {};
    // A title or body of spaces only becomes empty, which tryParse refuses for every mode but
    // none.
    return {textOf(member(map, "title")).value_or(QString()).trimmed(), textOf(member(map, "body")).value_or(QString()).trimmed()};
}

Json AppUpdateMessage::toJson() const {
    Json map = Json::object();
    map["title"] = title.toStdString();
    map["body"] = body.toStdString();
    return map;
}

AppUpdateDecision AppUpdateDecision::none(QString reason, std::optional<Instant> now) {
    AppUpdateDecision decision;
    decision.reason = std::move(reason);
    decision.checkedAt = now.value_or(Clock::I().now());
    // Valid for 300 seconds from checkedAt: a fallback for a check begun at 10:00:00 ends at
    // 10:05:00.
    decision.validUntil = decision.checkedAt + std::chrono::seconds(300);
    return decision;
}

// Reads both the cloud's reply and the cached copy of one. Required fields that are missing or
// malformed refuse the whole decision; latestVersion, remindAfterHours and reason may be absent.
std::optional<AppUpdateDecision> AppUpdateDecision::tryParse(const Json& value) {
    using namespace detail_app_update_policy_service;
    if (!value.is_object()) return std::nullopt;
    try {
        const std::optional<QString> modeText = textOf(member(value, "mode"));
        const std::optional<AppUpdateMode> mode = modeText ? appUpdateModeFromName(*modeText) : std::nullopt;
        if (!mode) return std::nullopt;
        const std::optional<qint64> revision = wholeNumber(member(value, "policyRevision"));
        if (!revision || *revision < 0) return std::nullopt;

        AppUpdateDecision decision;
        decision.mode = *mode;
        decision.policyRevision = *revision;
        decision.checkedAt = timeOf(member(value, "checkedAt"), "checkedAt");
        decision.validUntil = timeOf(member(value, "validUntil"), "validUntil");
        decision.latestBuild = positiveNumber(member(value, "latestBuild"));
        const UpdateLink link = updateLinkOf(member(value, "updateUrl"));
        decision.updateUrl = link.url;
        if (member(value, "message").is_object()) decision.message = AppUpdateMessage::fromJson(member(value, "message"));
        // A mode that prompts the user must have something to show: a build, an acceptable
        // address, a title and a body. An http address passes here although updateUrl stays empty.
        if (*mode != AppUpdateMode::none) {
            if (!decision.latestBuild || !link.acceptable) return std::nullopt;
            if (!decision.message || decision.message->title.isEmpty() || decision.message->body.isEmpty())
                return std::nullopt;
        }
        decision.reason = textOf(member(value, "reason")).value_or(QStringLiteral("unknown"));
        const QString latestVersion = textOf(member(value, "latestVersion")).value_or(QString()).trimmed();
        if (!latestVersion.isEmpty()) decision.latestVersion = latestVersion;
        decision.remindAfterHours = positiveNumber(member(value, "remindAfterHours"));
        // The time may be absent, but a malformed one throws and refuses the decision instead of
        // being ignored.
        if (!member(value, "enforcementStartsAt").is_null())
            decision.enforcementStartsAt = timeOf(member(value, "enforcementStartsAt"), "enforcementStartsAt");
        // With nothing to install, a link or message that came along is dropped, so it cannot be
        // shown.
        if (*mode == AppUpdateMode::none) {
            decision.updateUrl.reset();
            decision.message.reset();
        }
        return decision;
    } catch (const FormatError&) {
        // Only the FormatError of timeOf ends here; other exceptions reach the caller.
        return std::nullopt;
    }
}

// Uses the keys that tryParse reads and writes absent values as null, which tryParse takes as
// absent.
Json AppUpdateDecision::toJson() const {
    using namespace detail_app_update_policy_service;
    Json map = Json::object();
    map["mode"] = appUpdateModeName(mode).toStdString();
    map["reason"] = reason.toStdString();
    map["policyRevision"] = policyRevision;
    map["latestVersion"] = latestVersion ? Json(latestVersion->toStdString()) : Json();
    map["latestBuild"] = latestBuild ? Json(*latestBuild) : Json();
    map["updateUrl"] = updateUrl ? Json(updateUrl->toString().toStdString()) : Json();
    map["message"] = message ? message->toJson() : Json();
    map["remindAfterHours"] = remindAfterHours ? Json(*remindAfterHours) : Json();
    map["checkedAt"] = timeJson(checkedAt);
    map["validUntil"] = timeJson(validUntil);
    map["enforcementStartsAt"] = timeJson(enforcementStartsAt);
    return map;
}

AppUpdatePolicyService::AppUpdatePolicyService(CheckFunction check, PackageInfo package, QObject* parent)
    : QObject(parent), check_(std::move(check)), package_(std::move(package)), decision_(AppUpdateDecision::none()) {}

AppUpdatePolicyService& AppUpdatePolicyService::I() { return Registry::find<AppUpdatePolicyService>(); }

// May be null when the container is not open, so callers check it before use.
PreferenceContainer* AppUpdatePolicyService::prefs() const { return PreferenceStore::I().opened(PreferenceStore::kDefault); }

QString AppUpdatePolicyService::environment() const {
    QString configured = QStringLiteral(IVRA_APP_ENVIRONMENT).trimmed();
    if (configured.isEmpty()) configured = QStringLiteral("prod");
    // Anything but exactly "dev" is "prod": the default "production" becomes "prod", and so would
    // "Dev".
    return configured == QLatin1String("dev") ? QStringLiteral("dev") : QStringLiteral("prod");
}

QString AppUpdatePolicyService::_cacheScope() const {
    // Ties a cached decision to the build that asked for it. After an update the build number
    // differs, so the old requirement no longer applies. Package "App", build 42, dev and channel
    // "Beta" give "app::42::windows::dev::beta".
    return QStringList{package_.packageName.trimmed().toLower(), package_.buildNumber.trimmed(), QStringLiteral("windows"),
                       environment(), channel_.toLower()}
        .join(QStringLiteral("::"));
}

QString AppUpdatePolicyService::_defaultLocale() {
    if (const AppLanguage* theme = AppLanguage::tryFind())
        if (theme->locale() && !theme->locale()->isEmpty()) return *theme->locale();
    return QStringLiteral("en");
}

QString AppUpdatePolicyService::_loadOrCreateInstallationId() {
    PreferenceContainer* container = prefs();
    if (container) {
        const std::optional<Json> stored = container->read(kInstallationIdKey);
        if (stored && stored->is_string()) {
            const QString id = QString::fromStdString(stored->get<std::string>()).trimmed();
            static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{20,80}\\z"));
            // A stored id that does not fit the pattern is not repaired; a new one is made and
            // written over it.
            if (pattern.match(id).hasMatch()) return id;
        }
    }
    std::array<quint32, 5> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    // Five words give 20 bytes, of which 18 are used. They encode to 24 characters without
    // padding, and with the 8 of "install_" the id has 32, within the 20 to 80 that the pattern
    // asks for.
    const QByteArray random = QByteArray(reinterpret_cast<const char*>(words.data()), 18);
    const QString id = QStringLiteral("install_") +
                       QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // The write is not awaited, so start-up does not wait for it. Without a container the new id
    // lasts only for this run.
    if (container) detach(container->write(kInstallationIdKey, Json(id.toStdString())), "AppUpdatePolicyService: installation id");
    return id;
}

void AppUpdatePolicyService::_loadCachedDecision() {
    PreferenceContainer* container = prefs();
    if (!container) return;
    const std::optional<Json> stored = container->read(kCachedDecisionKey);
    if (stored && stored->is_object()) {
        const Json& scope = detail_app_update_policy_service::member(*stored, "scope");
        const std::optional<AppUpdateDecision> cached =
            AppUpdateDecision::tryParse(detail_app_update_policy_service::member(*stored, "decision"));
        // The cached decision counts only for the same scope, with mode required and while still
        // valid.
        if (scope.is_string() && QString::fromStdString(scope.get<std::string>()) == _cacheScope() && cached &&
            cached->mode == AppUpdateMode::required && cached->isValidAt(Clock::I().now())) {
            _applyDecision(*cached);
            return;
        }
    }
    // Whatever was not applied above, be it expired, malformed or from another build, is removed
    // so that it is not examined again at the next start.
    if (container->contains(kCachedDecisionKey))
        detach(container->remove(kCachedDecisionKey), "AppUpdatePolicyService: cached decision");
}

// The order matters: requestBody sends the installation id, and the cached decision must be in
// place first so that a required update holds during the check and after a failed one.
Task<> AppUpdatePolicyService::initializeAndCheck() {
    installationId_ = _loadOrCreateInstallationId();
    _loadCachedDecision();
    co_await refresh(true);
}

Task<> AppUpdatePolicyService::refresh(bool force) {
    // Skips the check only when none is running, the last attempt is recent and the decision is
    // still valid. An expired decision is checked again even within the interval. Failed attempts
    // count as well, because lastAttempt_ is set when a check begins.
    if (!inFlight_.inFlight() && !force && lastAttempt_ &&
        Clock::I().now() - *lastAttempt_ < std::chrono::microseconds(kRecheckInterval) &&
        decision_.isValidAt(Clock::I().now()))
        co_return;
    Task<> refreshing = inFlight_.run([this] { return _performRefresh(); });
    co_await std::move(refreshing);
}

Json AppUpdatePolicyService::requestBody() const {
    Json body = Json::object();
    body["installationId"] = installationId_.toStdString();
    body["appId"] = package_.packageName.toStdString();
    body["platform"] = "windows";
    body["environment"] = environment().toStdString();
    body["channel"] = channel_.toStdString();
    body["version"] = package_.version.toStdString();
    bool ok = false;
    const qint64 build = package_.buildNumber.trimmed().toLongLong(&ok);
    // A build number that is not a whole number is sent as null rather than as 0, which would look
    // like a real build.
    body["build"] = ok ? Json(build) : Json();
    body["locale"] = _defaultLocale().toStdString();
    body["capabilities"] = Json::array({"app-update-policy-v1", "app-update-canonical-build-v1"});
    return body;
}

Task<> AppUpdatePolicyService::_performRefresh() {
    // One time serves for the whole check: the last attempt, the test of the reply and the start
    // of a fallback decision.
    const Instant t0 = Clock::I().now();
    lastAttempt_ = t0;
    setBusy(true);
    // C++ does not allow co_await inside a catch handler, so the exception is kept and dealt with
    // after the try block, where the cache may have to be removed.
    std::exception_ptr failure;
    try {
        // The request and the timeout's cancel action share this token, so a check that takes too
        // long can be told to stop.
        auto abort = std::make_shared<CancelToken>();
        const Json reply = co_await withTimeout(check_(requestBody(), abort), kCheckTimeout, QStringLiteral("App update policy check"),
                                                cancelling(abort));
        const std::optional<AppUpdateDecision> decision = AppUpdateDecision::tryParse(reply);
        if (!decision) throw FormatError("Invalid app update policy response");
        // Judged at the start of the check, so time spent waiting for the reply does not count
        // against it.
        if (!decision->isValidAt(t0)) throw FormatError("Expired app update policy response");
        // Applied before anything is stored: if the preferences are closed or the write fails, the
        // new decision is already in force.
        _applyDecision(*decision);
        PreferenceContainer* container = prefs();
        if (!container) throw StorageError("the default preferences are not open");
        if (decision->mode == AppUpdateMode::required) {
            Json cached = Json::object();
            cached["scope"] = _cacheScope().toStdString();
            // The reply as received: a decision whose link was dropped reads back the same way.
            cached["decision"] = reply;
            co_await container->write(kCachedDecisionKey, std::move(cached));
        } else {
            // Clears an earlier requirement, so that one the cloud has withdrawn does not return
            // at the next start.
            co_await container->remove(kCachedDecisionKey);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const ErrorDescription error = describeError(failure);
        LogA::w(QStringLiteral("App update policy check failed open"), error.text);
        try {
            // Falls back only when no check has yet given a decision or the present one has
            // expired. A required decision that is still valid, even one from the cache, stays in
            // force when the cloud cannot be reached.
            if (decision_.reason == QLatin1String("not_checked") || !decision_.isValidAt(t0)) {
                _applyDecision(AppUpdateDecision::none(QStringLiteral("policy_unavailable"), t0));
                if (PreferenceContainer* container = prefs()) co_await container->remove(kCachedDecisionKey);
            }
        } catch (...) {
            failure = std::current_exception();
            // Both flags are set before the rethrow, which skips the lines at the end; otherwise
            // the service would stay busy.
            setDone(true);
            setBusy(false);
            std::rethrow_exception(failure);
        }
    }
    // Done is set before busy is cleared, so a listener to busyChanged already sees the check as
    // done.
    setDone(true);
    setBusy(false);
}

void AppUpdatePolicyService::_applyDecision(AppUpdateDecision decision) {
    // Compared before decision_ is replaced. A new revision or mode brings the persistent prompt
    // back, while a repeat of the same decision leaves the user's choice to continue alone.
    if (decision.policyRevision != decision_.policyRevision || decision.mode != decision_.mode)
        setContinuedRevision(std::nullopt);
    decision_ = std::move(decision);
    emit decisionChanged(decision_);
}

bool AppUpdatePolicyService::showRecommended() const {
    if (decision_.mode != AppUpdateMode::recommended) return false;
    PreferenceContainer* container = prefs();
    const Json dismissal = container ? container->read(kDismissalKey).value_or(Json()) : Json();
    // Without a readable dismissal the recommendation is shown.
    if (!dismissal.is_object()) return true;
    const std::optional<qint64> revision = detail_app_update_policy_service::wholeNumber(
        detail_app_update_policy_service::member(dismissal, "revision"));
    const Json& until = detail_app_update_policy_service::member(dismissal, "until");
    const std::optional<Instant> untilTime =
        until.is_string() ? Instant::parseIso(QString::fromStdString(until.get<std::string>())) : std::nullopt;
    // A dismissal hides only the revision it was made for, and only until its time: revision 7
    // dismissed until tomorrow does not hide revision 8 today.
    const bool dismissed = revision && *revision == decision_.policyRevision && untilTime && *untilTime > Clock::I().now();
    return !dismissed;
}

bool AppUpdatePolicyService::showPersistent() const {
    // An unset continuedRevision_ differs from every revision, so the prompt shows until the user
    // continues.
    return decision_.mode == AppUpdateMode::persistent && continuedRevision_ != decision_.policyRevision;
}

void AppUpdatePolicyService::continuePersistent() {
    if (decision_.mode != AppUpdateMode::persistent) return;
    setContinuedRevision(decision_.policyRevision);
    // The decision itself is unchanged; the signal tells listeners to ask showPersistent again.
    emit decisionChanged(decision_);
}

void AppUpdatePolicyService::dismissRecommended() {
    if (decision_.mode != AppUpdateMode::recommended) return;
    // The cloud's period, kept within one hour and 30 days.
    const qint64 hours = std::clamp<qint64>(decision_.remindAfterHours.value_or(72), 1, 30 * 24);
    Json dismissal = Json::object();
    dismissal["revision"] = decision_.policyRevision;
    dismissal["until"] = (Clock::I().now() + std::chrono::hours(hours)).toIsoUtc().toStdString();
    if (PreferenceContainer* container = prefs())
        detach(container->write(kDismissalKey, std::move(dismissal)), "AppUpdatePolicyService::dismissRecommended");
    emit decisionChanged(decision_);
}

Task<> AppUpdatePolicyService::handleResumed() {
    // Continuing past a persistent prompt lasts only until the app is resumed; the prompt then
    // returns before the check below has an answer.
    if (decision_.mode == AppUpdateMode::persistent) {
        setContinuedRevision(std::nullopt);
        emit decisionChanged(decision_);
    }
    co_await refresh(false);
}

// Signals only a real change, and stores the value first so that a listener reading it back gets
// the new one.
void AppUpdatePolicyService::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged(busy);
}

void AppUpdatePolicyService::setDone(bool done) {
    if (done_ == done) return;
    done_ = done;
    emit doneChanged(done);
}

void AppUpdatePolicyService::setContinuedRevision(std::optional<qint64> revision) {
    if (continuedRevision_ == revision) return;
    continuedRevision_ = revision;
    emit continuedRevisionChanged(revision);
}
