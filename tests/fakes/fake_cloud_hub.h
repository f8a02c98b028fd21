#pragma once

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FakeCloud;

// What the cloud answers the connection hub: the local-actor assertion request
// "auth.local_actor_token_get" on the user socket (per module: issued, refused, malformed or left
// unanswered), every other request envelope through `otherRequests`, and the account's module list
// ("module.list_for_user").
class FakeCloudHub {
public:
    enum class Assertion { issue, refuse, refuseOtherwise, malformed, silent };

    void install(FakeCloud& cloud);

    // The account's modules, as the cloud's JSON-RPC list gives them.
    void setAccountModules(const QStringList& mids);
    // How the assertion request for `mid` is answered; issued ones expire `validSeconds` after
    // `nowSeconds()`.
    void setAssertion(const QString& mid, Assertion mode) { modes_.insert(mid, mode); }
    void setValidity(qint64 seconds) { validSeconds_ = seconds; }
    std::function<qint64()> nowSeconds;
    // The platform name an issued assertion carries.
    QString platform = QStringLiteral("linux");
    // Answers the request envelopes that are not assertion requests (none: no reply).
    std::function<std::optional<Json>(const Json& envelope)> otherRequests;

    // Assertion requests received, by module.
    int assertionRequests(const QString& mid) const { return requests_.value(mid); }
    // The assertion last issued for `mid` ("ar").
    QString lastIssued(const QString& mid) const { return issued_.value(mid); }

private:
    std::optional<Json> answer(const Json& envelope);

    FakeCloud* cloud_ = nullptr;
    QHash<QString, Assertion> modes_;
    QHash<QString, int> requests_;
    QHash<QString, QString> issued_;
    qint64 validSeconds_ = 7 * 86400;
    int serial_ = 0;
};
