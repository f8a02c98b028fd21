/*
 * Asks a signed-in user without a name for one, once Auth has requested it. The UI installs the
 * dialog first; the prompt then hands it two actions, and both lead back to Auth, one storing the
 * name and one recording the refusal.
 */
#include "services/user_name_prompt.h"

#include "platform/registry.h"
#include "services/auth.h"
#include "services/demo_mode_service.h"
#include "utils/utils.h"
#include "services/user_model.h"

#include <QCoreApplication>

namespace detail_user_name_prompt {

UserNamePrompt::Dialog& dialog() {
    static UserNamePrompt::Dialog installed;
    return installed;
}

Task<> notNow() { return Auth::I().dismissNamePrompt(); }

}  // namespace detail_user_name_prompt

bool shouldPromptForMissingUserName(const std::optional<QString>& displayName, bool freshLogin, bool specialMode,
                                    const std::optional<QString>& dismissedVersion) {
    if (specialMode) return false;
    if (displayName && !displayName->trimmed().isEmpty()) return false;
    // Stands before the dismissal test, so a new sign-in asks again even when "1" is stored.
    // Otherwise an absent dismissal differs from "1" and also asks.
    if (freshLogin) return true;
    return dismissedVersion != QStringLiteral("1");
}

QString userNamePromptDismissalKey(const QString& userId) {
    // The id "ab" gives "user_name_prompt_v1-YWI", and " ab " gives the same key. The URL alphabet
    // keeps "+" and "/" out of it.
    const QByteArray encoded = userId.trimmed().toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("user_name_prompt_v1-") + QString::fromLatin1(encoded).remove(QLatin1Char('='));
}

void UserNamePrompt::setDialog(Dialog dialog) { detail_user_name_prompt::dialog() = std::move(dialog); }

Task<> UserNamePrompt::promptForMissingUserName() {
    Auth& auth = Auth::I();
    // Taking the request clears it, so each early return below uses it up, including the one for a
    // missing dialog.
    const bool requested = auth.takeNamePromptRequest();
    if (!requested) co_return;
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();
    if (demo && demo->mode() != AppMode::normal) co_return;
    const std::shared_ptr<const UserModel> user = auth.currentUser();
    if (!user || (user->displayName && !user->displayName->trimmed().isEmpty())) co_return;
    const Dialog& show = detail_user_name_prompt::dialog();
    if (!show) co_return;
    Actions actions;
    actions.save = &UserNamePrompt::save;
    actions.notNow = &detail_user_name_prompt::notNow;
    co_await show(std::move(actions));
}

Task<std::optional<QString>> UserNamePrompt::save(QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        co_return QCoreApplication::translate("UserNamePrompt", "Enter a name or choose Not now.");
    try {
        co_await Auth::I().updateDisplayName(trimmed);
    } catch (const std::exception&) {
        // The text is made inside the handler because current_exception is null once it ends. An
        // exception not derived from std::exception passes on to the dialog.
        co_return Utils::generateErrorMessage(std::current_exception());
    }
    co_return std::nullopt;
}
