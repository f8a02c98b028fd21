// The main of every test executable. Tests run only inside their own world (see own-world): with any
// network interface but loopback present, the process stops before a test can send a packet.

#include "runner/plugins/share_plugin.h"
#include "runner/plugins/url_launcher_plugin.h"
#include "test_world.h"
#include "theme/app_fonts.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!onlyLoopback()) {
        std::fprintf(stderr, "tests run only in a network namespace with loopback alone: use scripts/test\n");
        std::abort();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerBundledFonts();
    // No test opens a real browser or a real save dialog: addresses are recorded as opened, and the
    // save dialog is declined unless a test installs its own answer.
    UrlLauncherPlugin::setOpener([](const QUrl& url) {
        openedUrls().append(url);
        return true;
    });
    SharePlugin::setSaveLocationChooser([](const QString&, const QString&, std::function<void(QString)> done) { done({}); });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
