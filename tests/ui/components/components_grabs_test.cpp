// Pictures of every device component for people to look at: a gallery of tiles, scene tiles, the
// last-update line, transport rows, sensor cards and the legacy tank card, and the connectivity
// sheet, in English and Persian, light and dark. Also the direction the gallery lays out in.

#include "../dialogs/dialog_fixture.h"

#include "services/ws/ws_hub.h"
#include "views/home/components/connectivity_sheet.h"
#include "views/home/components/device_card.h"
#include "views/home/components/device_link_status.h"
#include "views/home/components/last_update_line.h"
#include "views/home/components/legacy_sensor_card.h"
#include "views/home/components/module_title_badges.h"
#include "views/home/components/scene_card.h"
#include "views/home/components/sensor_card.h"
#include "wids/io_state_unknown.h"
#include "wids/plain_label.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace detail_components_grabs_test {

using namespace std::chrono_literals;

// Fills a gallery page with device components built from one sample module, shows it in the app's
// shell and saves pictures of it and of the connectivity sheet. Each round of language and theme
// starts its own shell, builds the page from that language's names, then opens the sheet twice,
// first for an unreachable module and then for one linked through the cloud. That makes four
// rounds of three pictures. The tests check the layout direction and that each sheet closes; how
// the components look is left to the person viewing the pictures.
struct Names {
    QString module, pump, lamp, siren, gate, door, evening, night, tank, climate, flow, virt, soil;
};

// Any code other than "fa" gets the English names. The 13 strings are matched to the members by
// position, and all have the same type, so a new or moved member must change both lists in the
// same place; a swap would still compile and mislabel the tiles.
Names namesFor(const QString& language) {
    if (language == QLatin1String("fa"))
        return {QStringLiteral("گلخانه"), QStringLiteral("پمپ آب"), QStringLiteral("چراغ حیاط"), QStringLiteral("آژیر"), QStringLiteral("درب"),
                QStringLiteral("در ورودی"), QStringLiteral("عصر"), QStringLiteral("شب"), QStringLiteral("مخزن"), QStringLiteral("هوا"),
                QStringLiteral("کنتور آب"), QStringLiteral("حسگر مجازی"), QStringLiteral("خاک")};
    return {QStringLiteral("Greenhouse"), QStringLiteral("Water pump"), QStringLiteral("Yard light"), QStringLiteral("Siren"),
            QStringLiteral("Gate"), QStringLiteral("Front door"), QStringLiteral("Evening"), QStringLiteral("Night"), QStringLiteral("Tank"),
            QStringLiteral("Climate"), QStringLiteral("Water meter"), QStringLiteral("Virtual sensor"), QStringLiteral("Soil")};
}

class ComponentsGrabs : public DialogTest {
protected:
    // One module rich enough to feed all the components: outputs, an input, link flags and SIM
    // bits. Callers copy it and change single fields for their own case, so a change here shows in
    // the gallery and in both sheets.
    ModuleVM sample(const Names& n) const {
        ModuleVM vm;
        vm.mid = QStringLiteral("ivra-G7");
        vm.name = n.module;
        vm.schema = 1;
        vm.v = QStringLiteral("4.110+500");
        vm.network = NetworkConnection_t::Local_Remote;
        vm.status = StatusFlags(StatusFlags::WIRED | StatusFlags::WIFI_STA_CONNECTED | StatusFlags::SIM_PRESENT | StatusFlags::REMOTE_ENABLED);
        vm.rssi = -58;
        vm.sim_status = SimStatusFlags(16 | 32 | 64 | 128 | 4096 | 2048 | 11);
        vm.presence = CloudPresence::connected;
        // Times are offsets from the fixture's clock, so ages stay the same from run to run: 5 s
        // for the cloud status and 7 min for the last update.
        vm.observedAt = clock_.now() - 5s;
        vm.receivedAt = clock_.now() - 5s;
        vm.uat = clock_.now() - 7min;
        const auto out = [](qint64 id, const QString& name, int state, int icon) {
            ModuleDOut o;
            o.id = id;
            o.name = name;
            o.state = state;
            o.icon = CIcon::fromInt(icon);
            return o;
        };
        // Siren and gate are built apart from the list because they need an extra field: the siren
        // is on and locked, the gate has an unknown state, which its 0 must not be read as off.
        ModuleDOut siren = out(2, n.siren, 1, 30);
        siren.locked = 1;
        ModuleDOut gate = out(3, n.gate, 0, 30);
        gate.stateUnknown = true;
        // The order gives the tile positions, and the gallery reads exactly indexes 0 to 3, so
        // this list must keep at least four entries.
        vm.douts = QList<ModuleDOut>{out(0, n.pump, 1, 30), out(1, n.lamp, 0, 30), siren, gate};
        ModuleDIn door;
        door.id = 0;
        door.name = n.door;
        door.state = 1;
        door.output = 1;
        vm.dins = {door};
        return vm;
    }

    // Returns a page without a parent, so the caller has to hand it to an owner. The cards become
    // children of the page when the layout takes them.
    QWidget* gallery(const Names& n) {
        const ModuleVM vm = sample(n);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("componentsGallery"));
        // A plain child widget paints no background of its own; without this the parent's would
        // show through instead of the page's theme colour.
        page->setAutoFillBackground(true);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(10);
        // Always the next free grid row: the left cell uses it as it is, and the right or
        // full-width cell moves it on with row++.
        int row = 0;
        // Title row with its badges and the transport row.
        auto* title = new QWidget;
        auto* titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->addWidget(plainLabel(n.module, TextStyles::titleLarge, QFont::Bold), 1);
        titleRow->addWidget(new DevCrashBadge);
        titleRow->addWidget(new FactoryNetworkBadge);
        titleRow->addWidget(new DeviceLinkStatus(vm, false));
        grid->addWidget(title, row, 0);
        grid->addWidget(new WLastUpdate(vm, TextStyles::bodySmall, ColorRole::onSurfaceVariant), row++, 1);
        // Four tiles in two columns: with row at 1, indexes 0 and 1 go to row 1 and indexes 2 and
        // 3 to row 2. The loop leaves row alone, so it is moved on by 2 afterwards.
        for (int i = 0; i < 4; ++i) grid->addWidget(DeviceCard::output(vm, vm.douts->at(i), i, true), row + i / 2, i % 2);
        row += 2;
        grid->addWidget(DeviceCard::input(vm, vm.dins[0], true), row, 0);
        SensorValueVM reading;
        reading.id = 1;
        reading.value = 23.4;
        reading.type = SensorType_t::Temperature;
        grid->addWidget(DeviceCard::sensor(reading), row++, 1);
        SceneM evening;
        evening.i = 1;
        evening.n = n.evening;
        evening.o = {SceneOutputM{0, std::nullopt, 1}};
        SceneM night;
        night.i = 2;
        night.n = n.night;
        night.o = {SceneOutputM{1, std::nullopt, 1}};
        grid->addWidget(new WSceneCard(evening, vm), row, 0);
        grid->addWidget(new WSceneCard(night, vm), row++, 1);

        // Transport rows: unreachable (full and compact), cloud only, direct.
        ModuleVM lost = vm;
        // Changed on a copy, so the cards added after this still get the connected module.
        lost.presence = CloudPresence::unknown;
        auto* rows = new QWidget;
        auto* rowsLayout = new QHBoxLayout(rows);
        rowsLayout->addWidget(new DeviceLinkStatus(lost, false));
        rowsLayout->addWidget(new DeviceLinkStatus(lost, true));
        rowsLayout->addStretch(1);
        grid->addWidget(rows, row++, 0, 1, 2);

        const auto value = [](SensorType_t type, double v, std::optional<QString> name = std::nullopt) {
            SensorValue s;
            s.t = type;
            s.v = v;
            s.n = name;
            return s;
        };
        // With ok false the sensor reports itself as not connected; the virtual sensor below
        // combines that with an empty value list, the case of a card with no reading to show.
        const auto sensor = [](qint64 id, const QString& name, std::optional<qint64> kind, QList<SensorValue> values, bool ok = true) {
            SensorVM1 s;
            s.id = id;
            s.name = name;
            s.p = kind;
            s.values = values;
            SensorState2 state;
            state.status = ok ? SensorState_Status::sensorStateStatusOK : SensorState_Status::sensorStateStatusNotConnected;
            s.state = state;
            return s;
        };
        grid->addWidget(new DeviceCard3(vm, sensor(1, n.tank, 1, {value(SensorType_t::WaterLevel_percent, 64), value(SensorType_t::WaterLevel_raw, 0.42),
                                                                  value(SensorType_t::WaterLevel_liter, 960)}),
                                        QMargins(4, 4, 4, 4)),
                        row, 0);
        grid->addWidget(new DeviceCard3(vm, sensor(2, n.climate, 2, {value(SensorType_t::Temperature, 24.5), value(SensorType_t::Humidity, 58)}),
                                        QMargins(4, 4, 4, 4)),
                        row++, 1);
        grid->addWidget(new DeviceCard3(vm, sensor(3, n.flow, 40, {value(SensorType_t::FlowMeter, 1250.5), value(SensorType_t::FlowRate, 12),
                                                                   value(SensorType_t::FlowVolume, 88)}),
                                        QMargins(4, 4, 4, 4)),
                        row, 0);
        grid->addWidget(new DeviceCard3(vm, sensor(4, n.virt, 50, {}, false), QMargins(4, 4, 4, 4)), row++, 1);
        // Same kind as the tank, 1, but with a single power reading in place of percent, raw and
        // litres, so the two cards cover different value sets of one kind.
        grid->addWidget(new DeviceCard3(vm, sensor(5, n.soil, 1, {value(SensorType_t::WaterLevel_power, 3.5)}), QMargins(4, 4, 4, 4)), row, 0);
        ModuleSensorV0 legacy;
        legacy.value = 74.2;
        legacy.min = 20;
        legacy.max = 200;
        legacy.volume = 2000;
        legacy.shape = QELvoType::CYL_VER;
        grid->addWidget(new LegacySensorCard(legacy, [] {}, {n.module}), row++, 1);
        // By now row is 9, one past the last cards in row 8. The empty row takes the spare height,
        // so the cards are not stretched apart.
        grid->setRowStretch(row, 1);
        return page;
    }

    // The picture shows the open sheet (when one is open) and each of `shows`.
    void save(const QString& name, const QList<const QWidget*>& shows = {}) { grab(name, shows); }
};

TEST_F(ComponentsGrabs, EveryComponentInEnglishAndPersianLightAndDark) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            // Set before the shell and the gallery are built, so that their texts and layout
            // direction come from this language.
            installAppLanguage(language);
            startShell(1100, 1300);
            AppTheme::apply(mode);  // after the shell, which applies the stored look as it starts
            const Names n = namesFor(language);
            QWidget* page = gallery(n);
            app_->push(page);
            // Lets the pushed page be laid out before its direction is read and its picture taken.
            QCoreApplication::processEvents();
            EXPECT_EQ(page->layoutDirection(), language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
            const QString suffix = language + QLatin1Char('_') + (mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
            save(QStringLiteral("components_gallery_") + suffix, {page, page->findChild<LegacySensorCard*>()});

            ModuleVM lost = sample(n);
            lost.presence = CloudPresence::unknown;
            lost.sim_status = SimStatusFlags(16 | 32);
            // The sheet's task ends when the sheet closes, so it is started without waiting and
            // the picture is taken while it is open. The flag behind the pointer turns true once
            // Escape has closed it; going on earlier could leave this sheet in the next picture.
            auto unreachable = askVoid(showDeviceConnectivitySheet(lost));
            save(QStringLiteral("components_sheet_unreachable_") + suffix);
            pressEscape();
            ASSERT_TRUE(QTest::qWaitFor([&unreachable] { return *unreachable; }, 3000));
            // The hub's status is set by hand, so the sheet finds a connected cloud link without
            // any server. It has to be registered before the sheet is opened.
            Registry::put(std::make_unique<WsHub>()).testing_setStatus(WSReconnectStatus::connected);
            ModuleVM online = sample(n);
            online.receivedAt = clock_.now();
            auto cloud = askVoid(showDeviceConnectivitySheet(online));
            save(QStringLiteral("components_sheet_cloud_") + suffix);
            pressEscape();
            ASSERT_TRUE(QTest::qWaitFor([&cloud] { return *cloud; }, 3000));
            // Drops the connected hub, so the next round's unreachable sheet does not find it
            // still registered.
            Registry::reset();
        }
    }
}

}  // namespace detail_components_grabs_test
