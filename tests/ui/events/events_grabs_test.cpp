// Pictures for people to look at: the event history with a multi-page history (pills with "+",
// day groups, rows of each tone, the footer), in English and Persian, light and dark, at phone and
// desktop width; and the filter sheet.

#include "l10n/app_localizations.h"
#include "picture_dir.h"
#include "page_host.h"
#include "test_clock.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "views/events/events_filter_sheet.h"
#include "views/events/events_v.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace detail_events_grabs_test {

using namespace std::chrono_literals;

// Builds 160 records, newest first and 47 minutes apart, so they reach back a little over five
// days and fill several day groups. With pages of 100 that makes two pages, which is what gives
// the pills their "+" at first. The list is shared and constant, so the pages of every screen can
// be cut from one copy.
std::shared_ptr<const QList<Json>> sampleHistory() {
    static const char* types[] = {"SS_TRG", "DO_CHG", "ESP_OFL", "SCH_RUN", "SS_ARM", "DI_CHG", "ESP_ONL", "IFT_RUN", "OBJ_CHG", "SS_DSM"};
    auto events = std::make_shared<QList<Json>>();
    const qint64 now = testInstant().millis();
    for (int i = 0; i < 160; ++i) {
        Json raw = Json::object();
        raw["eid"] = "g" + std::to_string(i);
        raw["type"] = types[i % 10];
        raw["v1"] = i % 3;
        raw["v2"] = i % 2;
        raw["ts_server"] = now - qint64(i) * 47 * 60000;
        // The comma operator puts all the assignments under the one condition.
        if (i % 10 == 1) raw["msg2"] = "Pump", raw["n"] = 3, raw["sec"] = 20;
        if (i % 10 == 0) raw["msg2"] = "Front door";
        if (i % 3 == 0) raw["a"] = "app", raw["an"] = "Sara", raw["ap4"] = "+989121234567", raw["p"] = "windows", raw["r"] = "remote";
        // Has to come after the line for every third record: record 3 meets both conditions, gets
        // "app" first and ends as "schedule", keeping the other fields set there.
        if (i % 10 == 3) raw["msg2"] = "Lawn", raw["a"] = "schedule";
        events->append(std::move(raw));
    }
    return events;
}

// The page token is a list index written as text, and no token means the newest page. The first
// call covers 0 to 99 and returns "100" as next; the second covers 100 to 159 and returns no next,
// which ends the history. Parameters are taken by value so that the coroutine holds its own
// copies.
Task<EventHistoryPage> pageOf(std::shared_ptr<const QList<Json>> all, std::optional<QString> before) {
    const int offset = before ? before->toInt() : 0;
    EventHistoryPage page;
    const int end = std::min<int>(int(all->size()), offset + 100);
    // Runs backwards, so a page lists its oldest record first although the sample is newest first.
    for (int i = end - 1; i >= offset; --i) page.items.append(all->at(i));
    if (end < all->size()) page.next = QString::number(end);
    co_return page;
}

// Puts language and theme back after the loops, since both are set for the whole application.
class EventsGrabs : public testing::Test {
protected:
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
    }
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(50ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
};

}  // namespace detail_events_grabs_test

using namespace detail_events_grabs_test;

// Each of the four pairs of language and theme gives one picture at phone width and three at
// desktop width, 16 in all.
TEST_F(EventsGrabs, HistoryInEnglishAndPersianLightAndDarkPhoneAndDesktop) {
    const auto all = sampleHistory();
    // The filter types are ignored, so the source returns the same pages whatever pill is active.
    // The shared pointer is captured by value and lives as long as the source does.
    const EventsVState::PageSource source = [all](std::optional<QString> before, std::optional<QList<QString>>) {
        return pageOf(all, std::move(before));
    };
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            for (const int width : {400, 1200}) {
                // A new host for each width; it is destroyed at the end of the round, also when
                // the phone round leaves early.
                PageHost host(width, 900);
                host.setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
                auto* page = host.hold(new EventsV(QStringLiteral("G-7"), source));
                ASSERT_TRUE(waitUntil([page] { return !page->state()->loading(); }));
                // Gives names such as "events-fa-dark-phone".
                const QString tag = QStringLiteral("%1-%2-%3").arg(language, mode == ThemeMode::dark ? "dark" : "light",
                                                                    width < 720 ? "phone" : "desktop");
                save(&host, QStringLiteral("events-") + tag, {page, pageTitle(page)});
                if (width < 720) continue;
                // The end of the list: the rest loads on the way, and the footer marks the start of history.
                QScrollBar* bar = page->list()->verticalScrollBar();
                // Reaching the end loads the older page, which moves the end further down, so the
                // bar is set again each time. The 40 steps bound the loop if the start is never
                // reached.
                for (int i = 0; i < 40 && page->shownFooter() != _HistoryFooter::start; ++i) {
                    bar->setValue(bar->maximum());
                    settle(10ms);
                }
                // The last rows can still be added after the footer has changed, and each addition
                // raises the maximum; a few more jumps bring the footer itself into view.
                for (int i = 0; i < 3; ++i) {
                    settle(20ms);
                    bar->setValue(bar->maximum());
                }
                save(&host, QStringLiteral("events-end-") + tag, {page, pageTitle(page)});
                page->filterButton()->click();
                ASSERT_TRUE(waitUntil([&host] { return host.dialog<EventsFilterSheet>() != nullptr; }));
                save(&host, QStringLiteral("events-sheet-") + tag, {openDialogCard(host)});
                // Closed before the host goes out of scope with the page below it.
                ModalFrame::dismissTop(&host);
                settle(20ms);
            }
        }
    }
}
