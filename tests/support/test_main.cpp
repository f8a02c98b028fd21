// The main of every test executable. Tests run only inside their own world (see own-world): with any
// network interface but loopback present, the process stops before a test can send a packet.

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
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
