// What every command handler shares: the road of a current-form request, the judgement of its reply,
// the notices and the rebuild after a stored change.

#include "services/handlers.h"

#include "services/cloud_http_client.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/refresh_notifier.h"
#include "utils/utils.h"

#include <nlohmann/json.hpp>

// Only the exact connected state counts; any other link status makes _send tell the router there
// is no local link.
bool Handlers::isLocallyConnected(const ModuleVM& vm) { return vm.localStatus == WSReconnectStatus::connected; }

Task<std::optional<Json>> Handlers::_send(ModuleVM vm, Json request, SendOptions options) {
    // Overwrites any id the caller set, so the id, the road flags and the IP all come from the
    // same vm.
    options.mid = vm.mid;
    co_return co_await CommunicationService::send_v2(std::move(request), isLocallyConnected(vm), vm.isCloudAccessEnabled(),
                                                     vm.localIp.value_or(QString()), std::move(options));
}

bool Handlers::_rpc_accepted(const std::optional<Json>& reply) {
    // No reply ends here, before the failure text is looked up.
    if (!reply) return false;
    if (CommunicationService::rpcResultOk(reply)) return true;
    const std::optional<QString> text = CommunicationService::rpcFailureMessage(reply);
    // A refusal without text still gives false, but shows nothing.
    if (text && !text->isEmpty()) Utils::toast(*text, true);
    return false;
}

Task<> Handlers::_rebuildAndRefresh() {
    // Awaited before the signal, so listeners find the rebuilt list; if the rebuild throws, no
    // signal fires.
    co_await HomeModules::rebuild();
    RefreshNotifier::notify();
}

void Handlers::_errorNotice(const QString& text, std::chrono::milliseconds duration) {
    if (!text.isEmpty()) AppNotice::error(text, duration);
}

QString Handlers::_failureText(std::exception_ptr failure) {
    // Rethrowing lets the catch clauses sort the failure by type; the first match wins, so
    // HttpError stands before the general clause. The pointer must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError&) {
        return Utils::generateErrorMessage(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // A thrown value outside std::exception has no what() to show.
        return tr("Error sending data");
    }
}
