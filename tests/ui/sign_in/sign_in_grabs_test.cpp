// Grabs of the phone screen and the SMS code page for people to look at: English and Persian, light
// and dark, at phone and desktop width. Also the screens' direction in Persian.

#include "picture_dir.h"
#include "sign_in_world.h"

#include "theme/app_theme.h"

namespace detail_sign_in_grabs_test {

using namespace sign_in_world;

class SignInGrabs : public SignInWorld {
protected:
    void TearDown() override {
        SignInWorld::TearDown();
        AppTheme::apply(ThemeMode::light);
    }
    void save(const QString& name, const QList<const QWidget*>& shows) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(savePicture(*window_, name, shows));
    }
};

TEST_F(SignInGrabs, BothScreensInEnglishAndPersianLightAndDark) {
    for (const char* language : {"en", "fa"}) {
        runTask(ThemeController::to().setLocale(QString::fromLatin1(language)), 5s);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            runTask(ThemeController::to().setThemeMode(mode), 5s);
            for (const int width : {390, 1280}) {
                LoginGetPhoneV* screen = startShell(width, width < 720 ? 844 : 720);
                ASSERT_TRUE(screen);
                const QString suffix = QStringLiteral("%1_%2_%3")
                                           .arg(QString::fromLatin1(language), mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                           .arg(width);
                // Right to left in Persian; the number itself stays left to right.
                EXPECT_EQ(screen->layoutDirection(), QString::fromLatin1(language) == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
                EXPECT_EQ(screen->phoneInput()->layoutDirection(), Qt::LeftToRight);
                save(QStringLiteral("sign_in_phone_") + suffix, {screen, screen->phoneInput()});
                typePhone(screen, QStringLiteral("+98 912"));
                click(screen, "phoneConfirm");  // touched: the validator's message under the field
                save(QStringLiteral("sign_in_phone_invalid_") + suffix, {screen, screen->phoneInput()});
                typePhone(screen, QStringLiteral("3456789"));
                click(screen, "phoneConfirm");
                ASSERT_TRUE(waitFor([this] { return codePage() != nullptr; }));
                AppNotice::resetDuplicateGuard();
                typeCode(codePage(), QStringLiteral("2468"));
                clock_.advance(7s);
                save(QStringLiteral("sign_in_code_") + suffix, {codePage(), codePage()->codeField()});
                click(codePage(), "codeConfirm");  // too short: the hint under the field
                save(QStringLiteral("sign_in_code_short_") + suffix, {codePage(), codePage()->codeField()});
            }
        }
    }
}

}  // namespace detail_sign_in_grabs_test
