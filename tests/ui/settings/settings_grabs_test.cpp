// Pictures for people to look at: the settings, the account screen, the deletion dialog in both
// variants and the first-start language page, in English and Persian, light and dark. They are
// written beside the test program, in "settings_grabs".

#include "picture_dir.h"
#include "dialog_fixture.h"
#include "views/screen_routes.h"
#include "views/settings/account_settings_v.h"
#include "views/settings/d_delete_account.h"

#include <QDir>

namespace detail_settings_grabs_test {

using namespace std::chrono_literals;

class SettingsGrabs : public DialogTest {
protected:
    // The picture shows the open dialog, else the page on top (and its title, when it has one).
    void save(const QString& name, bool titled = true) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QWidget* page = app_->currentPage();
        QList<const QWidget*> shows;
        if (!frame()) shows = titled ? QList<const QWidget*>{page, pageTitle(page)} : QList<const QWidget*>{page};
        grab(QStringLiteral("settings_grabs/") + name, shows);
    }
    void closeAll() {
        while (frame()) pressEscape();
        while (app_->canPop()) app_->pop();
        QCoreApplication::processEvents();
    }
};

TEST_F(SettingsGrabs, SettingsAccountDeletionAndLanguage) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        installAppLanguage(language);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            const QString suffix = language + (mode == ThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
            for (const int width : {600, 1280}) {
                window_->resize(width, 900);
                Navigator::pushNamed(ScreenRoutes::kSettingsV);
                save(QStringLiteral("settings_%1_%2").arg(suffix).arg(width));
                closeAll();
            }
            window_->resize(900, 800);
            Navigator::pushNamed(ScreenRoutes::kAccountSettingsV);
            QCoreApplication::processEvents();
            if (auto* page = qobject_cast<AccountSettingsV*>(app_->currentPage())) page->dangerZone()->setExpanded(true);
            save(QStringLiteral("account_") + suffix);
            for (const DeleteAccountProofKind kind : {DeleteAccountProofKind::password, DeleteAccountProofKind::sms}) {
                auto answer = ask(dDeleteAccount([]() -> Task<std::optional<QString>> { co_return std::nullopt; },
                                                 [](DeleteAccountProof) -> Task<std::optional<QString>> { co_return std::nullopt; }, kind,
                                                 QStringLiteral("+989121234567")));
                save(QStringLiteral("delete_") + (kind == DeleteAccountProofKind::sms ? QStringLiteral("sms_") : QStringLiteral("password_")) + suffix);
                pressEscape();
                ASSERT_TRUE(answered(answer));
            }
            closeAll();
            Navigator::pushNamed(ScreenRoutes::kLanguageInitV);
            save(QStringLiteral("language_") + suffix, false);
            closeAll();
        }
    }
}

}  // namespace detail_settings_grabs_test
