#include "services/account_deletion.h"

#include "services/account_module_cache.h"
#include "services/auth.h"
#include "services/rpc_remote_service.h"
#include "utils/log_a.h"
#include "utils/utils.h"

#include <optional>

namespace detail_account_deletion {

void logCleanupFailure(std::exception_ptr failure) {
    LogA::w(QStringLiteral("delete account: local cleanup failed (") + describeError(failure).typeName + QLatin1Char(')'));
}

}  // namespace detail_account_deletion

Task<bool> AccountDeletion::deleteAccount(DeleteAccountProof proof) {
    const bool sms = proof.kind == DeleteAccountProofKind::sms;
    std::optional<QString> code = sms ? std::optional<QString>(proof.value) : std::nullopt;
    std::optional<QString> password = sms ? std::nullopt : std::optional<QString>(proof.value);
    proof.value.clear();
    const bool deleted = co_await RPC_Remote_Service::I().v1_user_delete_account(std::move(code), std::move(password));
    if (!deleted) co_return false;
    co_await cleanUpAfterDeletion();
    co_return true;
}

Task<> AccountDeletion::cleanUpAfterDeletion() {
    // The account is gone in the cloud: its sign-in and its modules leave this computer even when a
    // step of the sign-out fails (the sign-out drops the stored sign-in in every case).
    try {
        co_await Auth::I().signOut();
    } catch (...) {
        detail_account_deletion::logCleanupFailure(std::current_exception());
    }
    try {
        co_await clearAccountModuleCache();
    } catch (...) {
        detail_account_deletion::logCleanupFailure(std::current_exception());
    }
    Utils::toast(tr("Your account has been successfully deleted"));
}
