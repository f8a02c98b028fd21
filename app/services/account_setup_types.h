#pragma once

// The words of the account-setup check of one module: what the status line shows, the phases of a
// run, their outcomes and failure classes, and the observation that each phase hands to the
// diagnostic journal.

#include <QString>

#include <optional>

enum class AccountSetupViewState {
    checking, upgrading, retrying, owned, shared, unclaimed, otherOwner, ownerRequired, supportRequired,
    localRequired, locked, unavailable, pending
};

enum class SetupPhase { localIdentity, accountLookup, cloudUpgrade, claimRequest, viewState };

// started, succeeded, failed, then one member per view state, in the view states' order.
enum class SetupOutcome {
    started, succeeded, failed, checking, upgrading, retrying, owned, shared, unclaimed, otherOwner, ownerRequired,
    supportRequired, localRequired, locked, unavailable, pending
};

enum class SetupFailure { timeout, network, http, rpc, invalidResponse, unknown };

// The member's name ("owned", "otherOwner", ...).
QString name(AccountSetupViewState state);
QString name(SetupPhase phase);
QString name(SetupOutcome outcome);
QString name(SetupFailure failure);

// "AccountSetupViewState.checking", "SetupPhase.localIdentity", ...
QString toString(AccountSetupViewState state);
QString toString(SetupPhase phase);
QString toString(SetupOutcome outcome);
QString toString(SetupFailure failure);

// The journal's words: "local_identity", "account_lookup", ...; "invalid_response" for
// invalidResponse, every other failure its name.
QString wireName(SetupPhase phase);
QString wireName(SetupFailure failure);

// The outcome that shows a view state.
SetupOutcome outcomeFor(AccountSetupViewState state);

struct AccountSetupObservation {
    SetupPhase phase = SetupPhase::localIdentity;
    SetupOutcome outcome = SetupOutcome::started;
    std::optional<int> code;  // an HTTP status or a cloud error code
    std::optional<SetupFailure> failure;
    bool operator==(const AccountSetupObservation&) const = default;
};
