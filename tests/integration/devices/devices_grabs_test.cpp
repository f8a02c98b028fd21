// Pictures for people to look at: the device list with approved, discovered and hidden modules, one
// card expanded, in English and Persian, light and dark, at phone and desktop width. They are
// written beside the test program, in "devices_grabs".

#include "picture_dir.h"
#include "devices_world.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"

#include <QDir>

namespace detail_devices_grabs_test {

using namespace devices_world;

using DevicesGrabs = DevicesList;

TEST_F(DevicesGrabs, TheDeviceList) {
    threeModules();
    drive(clock_, hub().setShowAndReconcile(QStringLiteral("AB12"), true));
    drive(clock_, hub().setShowAndReconcile(QStringLiteral("EF56"), false));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        installAppLanguage(language);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            for (const int width : {400, 1280}) {
                host_ = std::make_unique<PageHost>(width, 820);
                open();
                EXPECT_EQ(page_->layoutDirection(), language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
                page_->_toggleExpanded(QStringLiteral("CD34"));
                settle();
                const QString name = QStringLiteral("devices_grabs/devices_%1_%2_%3")
                                         .arg(language, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                         .arg(width);
                EXPECT_TRUE(savePicture(*host_, name, {page_}));
                host_.reset();
            }
        }
    }
    installAppLanguage(QStringLiteral("en"));
    AppTheme::apply(ThemeMode::light);
}

}  // namespace detail_devices_grabs_test
