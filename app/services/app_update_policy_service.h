#pragma once

#include "platform/instant.h"
#include "platform/json.h"
#include "platform/package_info.h"
#include "platform/single_flight.h"
#include "platform/task.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CancelToken;
class PreferenceContainer;

enum class AppUpdateMode { none, recommended, persistent, required };

// The wire and storage text of a mode ("none", "recommended", "persistent", "required").
QString appUpdateModeName(AppUpdateMode mode);
std::optional<AppUpdateMode> appUpdateModeFromName(const QString& name);

// The texts of the banner, dialog or blocking page; both trimmed, empty when absent.
struct AppUpdateMessage {
    QString title;
    QString body;

    static AppUpdateMessage fromJson(const Json& map);
    Json toJson() const;
    bool operator==(const AppUpdateMessage&) const = default;
};

// What the cloud decided for this installation and build. Valid strictly before validUntil.
struct AppUpdateDecision {
    AppUpdateMode mode = AppUpdateMode::none;
    QString reason = QStringLiteral("not_checked");
    qint64 policyRevision = 0;
    std::optional<QString> latestVersion;
    std::optional<qint64> latestBuild;
    // Only an https address with a host: a reply's plain http address is dropped (the decision stays),
    // so "Update now" has nothing to open. None for mode none.
    std::optional<QUrl> updateUrl;
    std::optional<AppUpdateMessage> message;  // none for mode none
    std::optional<qint64> remindAfterHours;
    Instant checkedAt;
    Instant validUntil;
    std::optional<Instant> enforcementStartsAt;

    // A local decision: mode none, revision 0, valid for 300 s from `now` (the clock's time when none).
    static AppUpdateDecision none(QString reason = QStringLiteral("not_checked"), std::optional<Instant> now = std::nullopt);
    // A server reply checked field by field; none when it cannot be a decision.
    static std::optional<AppUpdateDecision> tryParse(const Json& value);
    bool isValidAt(Instant time) const { return validUntil > time; }
    // All eleven keys, absent values as null, times as UTC ISO-8601.
    Json toJson() const;

    bool operator==(const AppUpdateDecision&) const = default;
};

// Asks the cloud whether this copy of the app should be updated (at start-up and on returning to the
// foreground), holds the decision for the update gate, keeps a required decision across restarts and
// fails open: without a usable answer the app is never blocked unless a still-valid decision is in force.
class AppUpdatePolicyService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool done READ done NOTIFY doneChanged)

public:
    // `abort`, when cancelled, ends the check's request (its time-out).
    using CheckFunction = std::function<Task<Json>(Json request, std::shared_ptr<CancelToken> abort)>;

    static constexpr std::chrono::milliseconds kCheckTimeout{4000};
    static constexpr std::chrono::seconds kRecheckInterval{900};

    static inline const QString kInstallationIdKey = QStringLiteral("app_update.installation_id");
    static inline const QString kCachedDecisionKey = QStringLiteral("app_update.cached_decision");
    static inline const QString kDismissalKey = QStringLiteral("app_update.recommended_dismissal");

    AppUpdatePolicyService(CheckFunction check, PackageInfo package, QObject* parent = nullptr);

    // Loads or creates the installation id, restores a cached required decision, then checks (forced).
    Task<> initializeAndCheck();
    // One check at a time (callers join it); without force, skipped while the last attempt is less
    // than 900 s old and the decision is still valid.
    Task<> refresh(bool force = false);

    const AppUpdateDecision& decision() const { return decision_; }
    bool busy() const { return busy_; }
    bool done() const { return done_; }
    std::optional<qint64> continuedRevision() const { return continuedRevision_; }
    const QString& installationId() const { return installationId_; }
    // The installed program (its version is the one the required page names).
    const PackageInfo& package() const { return package_; }

    // What the update gate shows.
    bool showRecommended() const;
    bool showPersistent() const;
    bool showRequired() const { return decision_.mode == AppUpdateMode::required; }
    void continuePersistent();
    void dismissRecommended();
    // Back in the foreground: a persistent dialog shows again, then a check when one is due.
    Task<> handleResumed();

    // The request and cache settings of this build.
    QString environment() const;  // "dev" or "prod"
    QString _cacheScope() const;
    static QString _defaultLocale();

    static AppUpdatePolicyService& I();

signals:
    // Also sent without a change when an observer must look again (continue, dismiss).
    void decisionChanged(const AppUpdateDecision& decision);
    void busyChanged(bool busy);
    void doneChanged(bool done);
    void continuedRevisionChanged(std::optional<qint64> revision);

private:
    Task<> _performRefresh();
    void _applyDecision(AppUpdateDecision decision);
    void _loadCachedDecision();
    QString _loadOrCreateInstallationId();
    Json requestBody() const;
    void setBusy(bool busy);
    void setDone(bool done);
    void setContinuedRevision(std::optional<qint64> revision);
    PreferenceContainer* prefs() const;

    CheckFunction check_;
    PackageInfo package_;
    QString channel_ = QStringLiteral("default");
    AppUpdateDecision decision_;
    bool busy_ = false;
    bool done_ = false;
    std::optional<qint64> continuedRevision_;
    std::optional<Instant> lastAttempt_;
    SingleFlight<> inFlight_;
    QString installationId_;
};
