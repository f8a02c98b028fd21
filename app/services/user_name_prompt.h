#pragma once

#include "platform/task.h"

#include <QString>

#include <functional>
#include <optional>

// Whether to ask a signed-in user for a display name: never in demo or offline mode or when a name
// exists; always right after a sign-in; otherwise unless the user declined ("1" stored).
bool shouldPromptForMissingUserName(const std::optional<QString>& displayName, bool freshLogin, bool specialMode,
                                    const std::optional<QString>& dismissedVersion = std::nullopt);

// The secure-storage key of an account's declined prompt: "user_name_prompt_v1-" and the base64url
// form of the trimmed user id, without "=".
QString userNamePromptDismissalKey(const QString& userId);

// What the name dialog does when the user presses a button. The dialog itself belongs to the UI,
// which installs it with setDialog; the service side decides whether it is shown and saves its answer.
class UserNamePrompt {
public:
    // Save: the name as typed; the answer is none when saved, else the error text to show under the
    // field (the dialog stays). Not now: records the dismissal.
    struct Actions {
        std::function<Task<std::optional<QString>>(QString name)> save;
        std::function<Task<>()> notNow;
    };
    // Shows the modal name dialog and completes when it has closed (at once when no screen is shown).
    using Dialog = std::function<Task<>(Actions actions)>;

    static void setDialog(Dialog dialog);

    // Takes Auth's prompt request (clearing it whatever follows) and shows the dialog when it was set,
    // the app is in normal mode, a user is signed in and that user's name is blank.
    static Task<> promptForMissingUserName();

    // The dialog's "Save": a blank name gives "Enter a name or choose Not now."; a failed update gives
    // the error's text; none when the name was saved.
    static Task<std::optional<QString>> save(QString name);
};
