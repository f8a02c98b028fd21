/*
 * Supplies the words for the account-setup enums by using an enumerator's value as the index into
 * a table. Each table must therefore keep the order of its enum in the header, as a member
 * inserted on one side only would shift the words behind it. outcomeFor relies on the same order
 * to turn a view state into an outcome by addition.
 */
#include "services/account_setup_types.h"

#include <QLatin1String>

namespace {

template <std::size_t N>
QString nameAt(const char* const (&names)[N], int index) {
    // A value outside the enum gives an empty text instead of a read past the table.
    return index >= 0 && static_cast<std::size_t>(index) < N ? QString(QLatin1String(names[index])) : QString();
}

const char* const kViewStates[] = {"checking", "upgrading", "retrying", "owned", "shared", "unclaimed", "otherOwner",
                                   "ownerRequired", "supportRequired", "localRequired", "locked", "unavailable", "pending"};
const char* const kPhases[] = {"localIdentity", "accountLookup", "cloudUpgrade", "claimRequest", "viewState"};
// These words are stored in journal files and checked on reading, so changing one makes existing
// records invalid.
const char* const kPhaseWires[] = {"local_identity", "account_lookup", "cloud_upgrade", "claim_request", "view_state"};
const char* const kOutcomes[] = {"started", "succeeded", "failed", "checking", "upgrading", "retrying", "owned",
                                 "shared", "unclaimed", "otherOwner", "ownerRequired", "supportRequired",
                                 "localRequired", "locked", "unavailable", "pending"};
const char* const kFailures[] = {"timeout", "network", "http", "rpc", "invalidResponse", "unknown"};

}  // namespace

QString name(AccountSetupViewState state) { return nameAt(kViewStates, static_cast<int>(state)); }
QString name(SetupPhase phase) { return nameAt(kPhases, static_cast<int>(phase)); }
QString name(SetupOutcome outcome) { return nameAt(kOutcomes, static_cast<int>(outcome)); }
QString name(SetupFailure failure) { return nameAt(kFailures, static_cast<int>(failure)); }

QString toString(AccountSetupViewState state) { return QStringLiteral("AccountSetupViewState.") + name(state); }
QString toString(SetupPhase phase) { return QStringLiteral("SetupPhase.") + name(phase); }
QString toString(SetupOutcome outcome) { return QStringLiteral("SetupOutcome.") + name(outcome); }
QString toString(SetupFailure failure) { return QStringLiteral("SetupFailure.") + name(failure); }

QString wireName(SetupPhase phase) { return nameAt(kPhaseWires, static_cast<int>(phase)); }
QString wireName(SetupFailure failure) {
    return failure == SetupFailure::invalidResponse ? QStringLiteral("invalid_response") : name(failure);
}

// For example, owned is 3 among the view states and checking is 3 among the outcomes; 3 + 3 = 6 is
// SetupOutcome::owned.
SetupOutcome outcomeFor(AccountSetupViewState state) {
    // The view-state outcomes follow started, succeeded and failed in the view states' order.
    return static_cast<SetupOutcome>(static_cast<int>(SetupOutcome::checking) + static_cast<int>(state));
}
