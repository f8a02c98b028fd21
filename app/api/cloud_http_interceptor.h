#pragma once

#include "services/cloud_http_client.h"

#include <QUrl>

#include <functional>
#include <memory>

struct UserModel;

// Whether `url` belongs to the cloud at `base`: same scheme, host and port, and a path inside the
// base path (whole path segments, not a text prefix).
bool isCloudOrigin(const QUrl& url, const QUrl& base);

// The interceptor of the shared cloud client: ties each request to the login session current when it
// leaves (refusing calls made for an earlier one) and each cloud call to the account generation (its
// answer under a later one ends the call quietly), sends the bearer token to the cloud and nowhere
// else, takes a renewed token from a cloud reply's "newToken" for the same session only, keeps demo
// and offline mode off the network, and logs one line per request, response and error (never bodies).
class CloudHttpInterceptor : public HttpInterceptor {
public:
    using CurrentUser = std::function<std::shared_ptr<const UserModel>()>;
    using TokenUpdate = std::function<void(QString token)>;
    using SpecialMode = std::function<bool()>;

    // Without arguments it asks Auth and DemoModeService in the registry.
    CloudHttpInterceptor();
    CloudHttpInterceptor(CurrentUser currentUser, TokenUpdate updateToken, SpecialMode specialMode);

    Task<> onRequest(HttpRequest& request) override;
    void onResponse(HttpResponse& response) override;
    void onError(HttpError& error) override;

private:
    CurrentUser currentUser_;
    TokenUpdate updateToken_;
    SpecialMode specialMode_;
};
