// Parts of the widget kit that every area takes: what a mouse release counts as a tap, and the drag
// handle a bottom sheet opens with.

#include "dialog_fixture.h"
#include "dialogs/d_edit_duration.h"
#include "dialogs/update_notice_sheet.h"
#include "models/lora_m.h"
#include "models/schedule.h"
#include "schedule/views/schedule_timeline.h"
#include "views/dashboard/dashboard_sheets.h"
#include "views/locations/location_sheet_parts.h"
#include "views/lora/lora_parts.h"
#include "views/settings/settings_tiles.h"
#include "wids/sheet_drag_handle.h"

#include <QLayout>

#include <chrono>
#include <functional>
#include <memory>

namespace detail_kit_parts_test {

using KitParts = DialogTest;

// A row that runs a tap, made with the counter its tap adds to.
struct TapCase {
    const char* what;
    // Takes the callback to run on a tap and returns a new widget, which the test then owns.
    std::function<QWidget*(std::function<void()>)> make;
};

// Each kind of row gets the same clicks in the same order, and the counter is read after each
// group, so a failure shows which gesture was wrongly counted or missed.
TEST_F(KitParts, OnlyALeftButtonLetGoInsideTheWidgetTaps) {
    const TapCase cases[] = {
        {"LoRa link row", [](std::function<void()> tap) {
             LoRaLinkM link;
             link.nodeNumber = 1;
             link.enabled = true;
             link.connected = true;
             return new LoRaLinkRow(link, 50, 0, std::move(tap), true);
         }},
        {"schedule timeline lane", [](std::function<void()> tap) {
             ZoneM step;
             step.subNodeId = 1;
             step.duration = 60;
             return new ScheduleTimelineLane(step, QStringLiteral("Zone"), 0, 100, {QStringLiteral("06:00")}, Qt::blue, std::move(tap));
         }},
        {"settings tile", [](std::function<void()> tap) {
             return new SettingsTile(QStringLiteral("settings"), QStringLiteral("Title"), QString(), nullptr, std::move(tap));
         }},
    };
    for (const TapCase& c : cases) {
        int taps = 0;
        // taps is declared before row, so it is destroyed after it and the reference held by the
        // callback stays valid for the row's whole life.
        std::unique_ptr<QWidget> row(c.make([&taps] { ++taps; }));
        row->resize(300, 60);
        row->show();
        const QPoint inside = row->rect().center();
        QTest::mouseClick(row.get(), Qt::RightButton, {}, inside);
        QTest::mouseClick(row.get(), Qt::MiddleButton, {}, inside);
        EXPECT_EQ(taps, 0) << c.what << ": a right or middle click is no tap";
        QTest::mousePress(row.get(), Qt::LeftButton, {}, inside);
        // The press lands inside and the release 20 pixels beyond the right edge, at x = 320 for a
        // row 300 wide. The height stays the same, so only the horizontal distance can rule the
        // tap out.
        QTest::mouseRelease(row.get(), Qt::LeftButton, {}, QPoint(row->width() + 20, inside.y()));
        EXPECT_EQ(taps, 0) << c.what << ": let go outside";
        // Exactly one tap is expected after the abandoned press, which also shows that the press
        // left nothing behind to be counted late.
        QTest::mouseClick(row.get(), Qt::LeftButton, {}, inside);
        EXPECT_EQ(taps, 1) << c.what;
    }
}

// The sheets drew handles of their own (36 or 32 wide, three colours); each now opens with the one
// drag handle above the rest of its content.
TEST_F(KitParts, EverySheetOpensWithTheOneDragHandle) {
    using namespace std::chrono_literals;
    // Each entry is a function rather than a finished widget, so a sheet is built in its own turn
    // of the loop and deleted before the next one.
    const std::pair<const char*, std::function<QWidget*()>> sheets[] = {
        {"duration", [] { return new DurationSheet(90s, std::nullopt); }},
        {"update notice", [] {
             return new UpdateNoticeSheet({UpdateNoticePage{QStringLiteral("New"), QStringLiteral("What is new"), QString()}}, std::nullopt);
         }},
        {"location", [] { return new LocationSheetCard; }},
        {"dashboard", [] { return new _DashboardSheet(0.65); }},
    };
    for (const auto& [what, make] : sheets) {
        std::unique_ptr<QWidget> sheet(make());
        sheet->resize(480, 600);
        sheet->show();
        // Lets pending show and layout events run, since the sizes read below are not settled
        // before that.
        QCoreApplication::processEvents();
        const QList<SheetDragHandle*> handles = sheet->findChildren<SheetDragHandle*>();
        // Searches all levels below the sheet, so a second handle nested deeper also fails. It is
        // an ASSERT because handles[0] is read right after.
        ASSERT_EQ(handles.size(), 1) << what;
        // The handle has to be the first layout item itself. Inside a nested layout, widget()
        // would give null here, and inside a wrapper it would give the wrapper.
        EXPECT_EQ(sheet->layout()->itemAt(0)->widget(), handles[0]) << what;
        EXPECT_EQ(handles[0]->height(), SheetDragHandle::kHeight) << what;
        EXPECT_GT(handles[0]->width(), SheetDragHandle::kBarWidth) << what;
    }
}

}  // namespace detail_kit_parts_test
