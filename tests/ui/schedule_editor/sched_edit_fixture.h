#pragma once

// The schedule editor as the list opens it: a PageHost as the root navigator (dialogs open over it,
// screens opened by name are recorded), a FakeClock, and a module in the app-wide list.

#include "fake_clock.h"
#include "kept_notices.h"
#include "page_host.h"
#include "wait_until.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_hour_minute.h"
#include "dialogs/d_picker.h"
#include "dialogs/modal_frame.h"
#include "l10n/app_localizations.h"
#include "platform/registry.h"
#include "schedule/sched_edit_link.h"
#include "schedule/views/sched_edit_v.h"
#include "schedule/views/sched_output_edit_v.h"
#include "services/home_modules.h"
#include "services/ws/ws_hub.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "views/screen_routes.h"
#include "wids/app_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

class SchedEditFixture : public testing::Test {
protected:
    void SetUp() override {
        Registry::put(std::make_unique<WsHub>());
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        host_.reset();
        settle(10ms);
        HomeModules::setModules({});
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        installAppLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        Registry::reset();
    }

    // A module with outputs 0..2 (output 1 hidden), and, when current, two sensor values on sensor 4.
    ModuleVM moduleOf(int schema) {
        ModuleVM vm;
        vm.mid = QStringLiteral("SE-1");
        vm.schema = schema;
        vm.v = QStringLiteral("4.105+600");
        ModuleDOut pump{0, QStringLiteral("Pump")};
        ModuleDOut hidden{1, QStringLiteral("Hidden valve")};
        hidden.hidden = 1;
        ModuleDOut valve{2, QStringLiteral("Valve")};
        vm.douts = QList<ModuleDOut>{pump, hidden, valve};
        if (schema == 1) {
            SensorVM1 sensor;
            sensor.id = 4;
            sensor.name = QStringLiteral("Garden");
            SensorValue temperature;
            temperature.t = SensorType_t::ofNumber(2);
            SensorValue humidity;
            humidity.t = SensorType_t::ofNumber(3);
            sensor.values = {temperature, humidity};
            vm.sensors_v1 = QList<SensorVM1>{sensor};
        }
        return vm;
    }

    // `base` made periodic as the pictures show it: every 90 minutes since an hour ago, with two ranges.
    ScheduleM periodicForm(ScheduleM base) const {
        base.type = SchedIntervalType::Periodic;
        base.period = 5400;
        base.firstEpoch = clock_.now().secs() - 3600;
        base.starts = {300, 720};
        base.ends = {480, 780};
        return base;
    }

    // Opens the editor as the list does; what it hands back lands in `handed_`.
    SchedEditV* open(const ScheduleM& schedule, const ModuleVM& module) {
        HomeModules::setModules({module});
        host_.reset();
        host_ = std::make_unique<PageHost>(700, 1000);
        handed_.reset();
        SchedEditLink::open(module, schedule, host_.get(), [this](ScheduleM s) { handed_ = s; });
        EXPECT_FALSE(host_->opened.isEmpty());
        page_ = qobject_cast<SchedEditV*>(host_->hold(ScreenRoutes::build(host_->opened.last().name, host_->opened.last().args)));
        EXPECT_TRUE(page_);
        host_->opened.clear();
        return page_;
    }

    // The newest open dialog card of type Card, waited for.
    template <typename Card>
    Card* dialog() {
        Card* card = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (card = host_->dialog<Card>()) != nullptr; }));
        return card;
    }
    // Reads and closes the open information dialog.
    QString takeInfo() {
        InfoDialog* info = dialog<InfoDialog>();
        if (!info) return {};
        const QString text = info->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text();
        info->confirmButton()->click();
        settle(5ms);
        return text;
    }
    void dismissTop() {
        ModalFrame::dismissTop(host_.get());
        settle(5ms);
    }
    // Answers the open time picker.
    void answerTime(std::optional<int> minute) {
        HourMinuteDialog* picker = dialog<HourMinuteDialog>();
        ASSERT_TRUE(picker);
        if (!minute) return dismissTop();
        picker->setMinuteOfDay(*minute);
        picker->confirmButton()->click();
        settle(5ms);
    }
    static QString rowLabel(PickerRow* row) { return row->findChild<QLabel*>(QStringLiteral("pickerLabel"))->toolTip(); }
    // Picks the row labelled `label` in the open picker.
    void pick(const QString& label) {
        PickerDialog* picker = dialog<PickerDialog>();
        ASSERT_TRUE(picker);
        for (PickerRow* row : picker->rows())
            if (rowLabel(row) == label) {
                row->click();
                settle(5ms);
                return;
            }
        QStringList labels;
        for (PickerRow* row : picker->rows()) labels.append(rowLabel(row));
        FAIL() << "no row " << label.toStdString() << " in " << labels.join(", ").toStdString();
    }
    QStringList pickerLabels() {
        PickerDialog* picker = dialog<PickerDialog>();
        QStringList labels;
        if (picker)
            for (PickerRow* row : picker->rows()) labels.append(rowLabel(row));
        return labels;
    }
    // The step editor the editor opened last, built as the navigator would build it.
    std::unique_ptr<SchedOutputEditV> stepEditor() {
        EXPECT_FALSE(host_->opened.isEmpty());
        if (host_->opened.isEmpty()) return nullptr;
        const PageHost::Opened o = host_->opened.takeLast();
        EXPECT_EQ(o.name, SchedOutputEditV::kName);
        return std::unique_ptr<SchedOutputEditV>(qobject_cast<SchedOutputEditV*>(ScreenRoutes::build(o.name, o.args)));
    }

    FakeClock clock_{Instant::fromSecs(1760000000)};
    ScopedClock installed_{clock_};
    std::unique_ptr<PageHost> host_;
    SchedEditV* page_ = nullptr;
    std::optional<ScheduleM> handed_;
    KeptNotices notices_;
};
