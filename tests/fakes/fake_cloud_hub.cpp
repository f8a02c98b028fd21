/*
 * Answers request envelopes from the fake cloud's user socket and scripts the module list on its
 * JSON-RPC side. install() has to run before setAccountModules(), which goes through the stored
 * cloud pointer. An assertion request is counted first, whatever its outcome; then the module's
 * mode picks the reply, and only an issued assertion advances the serial and is kept for
 * lastIssued().
 */
#include "fake_cloud_hub.h"

#include "fake_cloud.h"

void FakeCloudHub::install(FakeCloud& cloud) {
    cloud_ = &cloud;
    cloud.userSocket().setModuleResponder([this](const Json& envelope) { return answer(envelope); });
}

void FakeCloudHub::setAccountModules(const QStringList& mids) {
    Json items = Json::array();
    for (const QString& mid : mids) items.push_back(Json::object({{"module", Json::object({{"mid", mid.toStdString()}})}}));
    cloud_->rpcMethods().setReply(QStringLiteral("module.list_for_user"), Json::object({{"params", items}}));
}

std::optional<Json> FakeCloudHub::answer(const Json& envelope) {
    const Json payload = envelope.value("payload", Json::object());
    const Json header = envelope.value("header", Json::object());
    if (payload.value("method", Json()) != Json("auth.local_actor_token_get")) {
        if (otherRequests) return otherRequests(envelope);
        return std::nullopt;
    }
    const QString mid = QString::fromStdString(header.value("dst", std::string()));
    ++requests_[mid];
    switch (modes_.value(mid, Assertion::issue)) {
    case Assertion::silent: return std::nullopt;
    case Assertion::refuse:
        return Json::object({{"error", Json::object({{"code", 403}, {"reason", "permission_denied"}, {"msg", "no"}})}});
    case Assertion::refuseOtherwise:
        return Json::object({{"error", Json::object({{"code", 403}, {"reason", "rate_limited"}, {"msg", "later"}})}});
    case Assertion::malformed: return Json::object({{"params", Json::object({{"a", "app"}})}});
    case Assertion::issue: break;
    }
    // The serial is shared by all modules: a first request for "M-1" gives "ar-M-1-1", a following
    // one for "M-2" gives "ar-M-2-2".
    const QString ar = QStringLiteral("ar-%1-%2").arg(mid).arg(++serial_);
    issued_.insert(mid, ar);
    Json params = Json::object();
    params["a"] = "app";
    params["p"] = platform.toStdString();
    params["ar"] = ar.toStdString();
    // Without a clock function the expiry counts from 0, so the default validity gives 604800.
    params["exp"] = (nowSeconds ? nowSeconds() : 0) + validSeconds_;
    params["sig"] = ("sig-" + ar).toStdString();
    return Json::object({{"params", params}});
}
