// Qt's own messages reach LogA with their level.

#include "platform/qt_messages.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

namespace detail_qt_messages_test {

// Sends one plain warning and one message with a category through the handler from
// installQtMessageHandler, then reads both back from LogA to check their level and text.
Q_LOGGING_CATEGORY(kSocketCategory, "qt.network.socket")

TEST(QtMessages, GoIntoTheLogWithTheirLevel) {
    const QtMessageHandler previous = installQtMessageHandler();
    qWarning("a warning from Qt %d", 1);
    qCCritical(kSocketCategory) << "socket trouble";
    // Put back before the first assertion, since a failing ASSERT leaves the test at once and
    // would keep the handler installed.
    qInstallMessageHandler(previous);

    // Other entries may come first, so the two are looked up from the end of the list.
    const QList<LogM> logs = LogA::getLogs();
    ASSERT_GE(logs.size(), 2);
    EXPECT_EQ(logs[logs.size() - 2].level, int(Level::warning));
    EXPECT_EQ(logs[logs.size() - 2].msg, "[Qt] a warning from Qt 1");
    EXPECT_EQ(logs.back().level, int(Level::error));
    EXPECT_EQ(logs.back().msg, "[Qt] qt.network.socket: socket trouble");
}

}  // namespace detail_qt_messages_test
