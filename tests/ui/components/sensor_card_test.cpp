// The sensor card: the renderer each sensor kind gets, the fault chip, the value lists and labels,
// the flow meter's firmware gate, the temperature and humidity tiles, and the legacy tank card.

#include "components_fixture.h"

#include "views/qelvo/module_qelvo.h"
#include "views/qelvo/water_level_gauge.h"
#include "views/home/components/legacy_sensor_card.h"
#include "views/home/components/sensor_card.h"
#include "views/home/components/sensor_renderers.h"
#include "wids/elided_label.h"

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace detail_sensor_card_test {

using namespace components_fixture;

// Type, reading and name can each be missing. A missing name and an empty one are different inputs
// here, and both must lead to a label taken from the type.
SensorValue value(std::optional<SensorType_t> type, std::optional<double> v, std::optional<QString> name = std::nullopt) {
    SensorValue s;
    s.t = type;
    s.v = v;
    s.n = std::move(name);
    return s;
}

// With ok set to false the state is left out altogether, which is not the same as a state that
// reports a fault; the fault chip test needs both.
SensorVM1 sensor(std::optional<qint64> kind, QList<SensorValue> values, bool ok = true) {
    SensorVM1 s;
    s.id = 4;
    s.name = QStringLiteral("Tank");
    s.p = kind;
    s.values = std::move(values);
    if (ok) {
        SensorState2 state;
        state.status = SensorState_Status::sensorStateStatusOK;
        s.state = state;
    }
    return s;
}

// Collects the texts in the order findChildren walks the object tree, not by position on the
// screen. Expected lists therefore depend on the order in which a card adds its labels, and
// reordering them in a body changes the result.
QStringList texts(QWidget* card, const char* name) {
    QStringList found;
    for (ElidedLabel* label : card->findChildren<ElidedLabel*>(QString::fromLatin1(name))) found.append(label->text());
    return found;
}

using SensorCardTest = ComponentsTest;

TEST_F(SensorCardTest, EachKindGetsItsRenderer) {
    const SensorValue percent = value(SensorType_t::WaterLevel_percent, 40);
    const SensorValue humidity = value(SensorType_t::Humidity, 50);
    struct Case {
        const char* what;
        SensorVM1 s;
        const char* renderer;
    };
    // Kind 50 wins over the values: the first row carries a percentage and a humidity and still
    // gets the virtual renderer. For kinds 1 and 2 the values decide, and the percentage is found
    // even behind a raw distance. A lone temperature is not enough for the climate tiles, so kind
    // 2 can also end in the generic list.
    const Case cases[] = {
        {"virtual, even with water-level values", sensor(50, {percent, humidity}), "VirtualSensorRenderer"},
        {"flow meter", sensor(40, {value(SensorType_t::FlowMeter, 3)}), "FlowMeterRenderer"},
        {"a water-level percentage", sensor(1, {value(SensorType_t::WaterLevel_raw, 1.2), percent}), "WaterLevelRenderer"},
        {"humidity", sensor(2, {humidity}), "TempHumidityRenderer"},
        {"temperature and humidity", sensor(2, {value(SensorType_t::TemperatureHumidity, 21)}), "TempHumidityRenderer"},
        {"temperature only falls to the generic list", sensor(2, {value(SensorType_t::Temperature, 21)}), "GenericSensorRenderer"},
        {"no kind, no values", sensor(std::nullopt, {}), "GenericSensorRenderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SensorRendererRegistry::getRenderer(c.s).name(), QString::fromLatin1(c.renderer));
        // Compares addresses, not contents: asking twice must return the same object. Anything a
        // renderer stored in itself would therefore be shared between cards.
        EXPECT_EQ(&SensorRendererRegistry::getRenderer(c.s), &SensorRendererRegistry::getRenderer(c.s)) << "created once";
    }
}

TEST_F(SensorCardTest, FaultChipOnlyForAnUnhealthySensor) {
    SensorVM1 healthy = sensor(2, {value(SensorType_t::Temperature, 21)});
    healthy.state->conRemote = SensorState_ConnectionQuality::sensorStateConnectionQuality0;  // qualities do not matter when OK
    // There are two ways to the chip: no state at all, which reads "Unknown", and a state whose
    // status is not OK, which shows that state's own text.
    SensorVM1 missing = sensor(2, {value(SensorType_t::Temperature, 21)}, false);
    SensorVM1 failed = sensor(2, {value(SensorType_t::Temperature, 21)});
    failed.state->status = SensorState_Status::sensorStateStatusNotConnected;
    EXPECT_FALSE(place(new DeviceCard3(module(), healthy, QMargins(4, 4, 4, 4)))->findChild<QWidget*>(QStringLiteral("sensor-card-fault")));
    QWidget* chip = place(new DeviceCard3(module(), missing, QMargins()))->findChild<QWidget*>(QStringLiteral("sensor-card-fault"));
    // Stops the test here when the chip is missing, since the next line goes through the pointer.
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->findChild<QLabel*>(QStringLiteral("faultText"))->text(), QStringLiteral("Unknown"));
    QWidget* down = place(new DeviceCard3(module(), failed, QMargins()))->findChild<QWidget*>(QStringLiteral("sensor-card-fault"));
    ASSERT_TRUE(down);
    // Compared with the state's own text instead of a fixed string, so the wording can change
    // without touching this test.
    EXPECT_EQ(down->findChild<QLabel*>(QStringLiteral("faultText"))->text(), failed.state->toStringFa());
}

TEST_F(SensorCardTest, BodiesListTheirValues) {
    // Each value has its own name, and a name wins over the type label. The label texts therefore
    // tell which values were shown and in which order, though the first three share a type.
    const SensorValue a = value(SensorType_t::Temperature, 21.25, QStringLiteral("Air"));
    const SensorValue b = value(SensorType_t::Temperature, 19, QStringLiteral("Soil"));
    const SensorValue c = value(SensorType_t::Temperature, 17, QStringLiteral("Pipe"));
    const SensorValue reading = value(SensorType_t::FlowMeter, 120.5, QStringLiteral("Reading"));
    const SensorValue rate = value(SensorType_t::FlowRate, 4, QStringLiteral("Rate"));
    const SensorValue volume = value(SensorType_t::FlowVolume, 30, QStringLiteral("Volume"));
    struct Case {
        const char* what;
        SensorVM1 s;
        QStringList labels;
        bool noData;
    };
    // The generic body leaves out the second value: Air and Soil give Air, and with Pipe added
    // they give Air and Pipe. The virtual body keeps them all in order. The flow meter puts the
    // third value before the second, so Reading, Rate, Volume becomes Reading, Volume, Rate; with
    // only two values the second simply follows the first.
    const Case cases[] = {
        {"generic, two values: only the first", sensor(1, {a, b}), {QStringLiteral("Air")}, false},
        {"generic, three: the first and the third", sensor(1, {a, b, c}), {QStringLiteral("Air"), QStringLiteral("Pipe")}, false},
        {"generic without values", sensor(1, {}), {}, true},
        {"virtual: every value", sensor(50, {a, b, c}), {QStringLiteral("Air"), QStringLiteral("Soil"), QStringLiteral("Pipe")}, false},
        {"virtual without values", sensor(50, {}), {}, true},
        {"flow meter: 1, 3, 2", sensor(40, {reading, rate, volume}), {QStringLiteral("Reading"), QStringLiteral("Volume"), QStringLiteral("Rate")}, false},
        {"flow meter with two values", sensor(40, {reading, rate}), {QStringLiteral("Reading"), QStringLiteral("Rate")}, false},
        {"flow meter without values", sensor(40, {}), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceCard3* card = place(new DeviceCard3(module(), c.s, QMargins()));
        EXPECT_EQ(texts(card, "valueLabel"), c.labels);
        // Checked in both directions: the "no data" widget must be there for an empty list and
        // must be absent as soon as there is a value to show.
        EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("sensorNoData")) != nullptr, c.noData);
        delete card;
    }
}

TEST_F(SensorCardTest, ValueTextsAndLabels) {
    struct Case {
        const char* what;
        SensorValue v;
        QString label, text;
    };
    // NaN and infinity are values that are present but cannot be shown as a number. They must end
    // in the same dash as a missing reading, not in "nan" or "inf".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Most readings get one decimal and a distance gets two, so 1.234 becomes 1.23m. The value
    // 21.25 lies exactly between two results and must go up to 21.3. A type without a unit of its
    // own, or no type at all, leaves the bare number.
    const Case cases[] = {
        {"own name wins", value(SensorType_t::Temperature, 21.25, QStringLiteral("Air")), QStringLiteral("Air"), QStringLiteral("21.3°")},
        {"empty name: by type", value(SensorType_t::WaterLevel_liter, 812, QString()), QStringLiteral("Liters"), QStringLiteral("812.0L")},
        {"percent", value(SensorType_t::WaterLevel_percent, 40), QStringLiteral("Water level"), QStringLiteral("40.0%")},
        {"distance with two decimals", value(SensorType_t::WaterLevel_raw, 1.234), QStringLiteral("Distance"), QStringLiteral("1.23m")},
        {"power: the humanised name", value(SensorType_t::WaterLevel_power, 3), QStringLiteral("WaterLevel power"), QStringLiteral("3.0")},
        {"temperature", value(SensorType_t::Temperature, 3), QStringLiteral("Temperature"), QStringLiteral("3.0°")},
        {"no type", value(std::nullopt, 3), QStringLiteral("Unknown"), QStringLiteral("3.0")},
        {"NaN", value(SensorType_t::Humidity, nan), QStringLiteral("Humidity"), QStringLiteral("—")},
        {"infinite", value(SensorType_t::Humidity, inf), QStringLiteral("Humidity"), QStringLiteral("—")},
        {"no reading", value(SensorType_t::FlowRate, std::nullopt), SensorType_t(SensorType_t::FlowRate).toStringFa(), QStringLiteral("—")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SensorCardUtils::typeLabel(false, c.v), c.label);
        // Label and text come from separate functions, so a row can have a proper label and still
        // show a dash as its value.
        EXPECT_EQ(DeviceCard3::_formatSensorValue(4, c.v), c.text);
    }
    // Right to left: the localised type name.
    EXPECT_EQ(SensorCardUtils::typeLabel(true, value(SensorType_t::WaterLevel_power, 3)), SensorType_t(SensorType_t::WaterLevel_power).toStringFa());
    // The name is taken from the part after "n:", the sensor type prefix is dropped and
    // underscores become spaces, which leaves "Soil moisture".
    EXPECT_EQ(SensorCardUtils::_humanizeEnumName(QStringLiteral("{v:3, n:Sensor_Type_Soil_moisture}")), QStringLiteral("Soil moisture"));
    // Without braces, what follows the last dot counts: "SensorType_x" loses its prefix and the
    // remaining "x" gets a capital.
    EXPECT_EQ(SensorCardUtils::_humanizeEnumName(QStringLiteral("a.b.SensorType_x")), QStringLiteral("X"));
    // Once the underscore is gone no letters are left. The result is then no name at all instead
    // of an empty one, so a caller can tell that it needs another label.
    EXPECT_EQ(SensorCardUtils::_humanizeEnumName(QStringLiteral("{v:0, n:_}")), std::nullopt);
}

TEST_F(SensorCardTest, TemperatureAndHumidityTiles) {
    // Reduces a card to "label=value" strings in tile order. The strings are copies, so the card
    // can be deleted before they are compared, and each call starts with a card of its own.
    const auto metrics = [this](SensorVM1 s) {
        DeviceCard3* card = place(new DeviceCard3(module(), s, QMargins()));
        QStringList shown;
        for (QWidget* tile : card->findChildren<QWidget*>(QStringLiteral("metricTile")))
            shown.append(tile->findChild<ElidedLabel*>(QStringLiteral("metricLabel"))->text() + QLatin1Char('=') +
                         tile->findChild<ElidedLabel*>(QStringLiteral("metricValue"))->text());
        delete card;
        return shown;
    };
    // A combined reading is one number for both quantities, so it gets a single tile with both
    // units instead of being split in two.
    EXPECT_EQ(metrics(sensor(2, {value(SensorType_t::TemperatureHumidity, 22)})), QStringList{QStringLiteral("Temperature & Humidity=22.0°C/%")});
    // The humidity comes first in the input, yet the temperature tile is shown first: the order
    // belongs to the card, not to the list.
    EXPECT_EQ(metrics(sensor(2, {value(SensorType_t::Humidity, 61), value(SensorType_t::Temperature, 19.5)})),
              (QStringList{QStringLiteral("Temperature=19.5°"), QStringLiteral("Humidity=61.0%")}));
    // The temperature keeps its tile when it has no reading and shows a dash, so the pair of tiles
    // stays complete.
    EXPECT_EQ(metrics(sensor(2, {value(SensorType_t::Humidity, 61)})),
              (QStringList{QStringLiteral("Temperature=—"), QStringLiteral("Humidity=61.0%")}));
}

TEST_F(SensorCardTest, SettingsButtonsAndLongPressFollowTheFirmware) {
    ModuleVM old = module();
    // The two versions differ only in the number after the plus sign, 465 against 466, so the
    // limit is pinned to exactly that step. Comparing only the part before the plus would treat
    // both alike.
    old.v = QStringLiteral("4.105+465");
    ModuleVM current = module();
    current.v = QStringLiteral("4.105+466");
    const SensorVM1 flow = sensor(40, {value(SensorType_t::FlowMeter, 1)});
    DeviceCard3* before = place(new DeviceCard3(old, flow, QMargins()));
    EXPECT_FALSE(before->findChild<QToolButton*>(QStringLiteral("sensorSettingsButton")));
    // Button and long press must appear together. A change that moves the limit for one of them
    // has to move it for the other.
    EXPECT_FALSE(before->hasLongPress());
    DeviceCard3* after = place(new DeviceCard3(current, flow, QMargins()));
    ASSERT_TRUE(after->findChild<QToolButton*>(QStringLiteral("sensorSettingsButton")));
    EXPECT_EQ(after->findChild<QToolButton*>(QStringLiteral("sensorSettingsButton"))->accessibleName(), QStringLiteral("Settings"));
    EXPECT_TRUE(after->hasLongPress());

    // The card is not deleted here, because the returned button is a child of it and would be
    // destroyed along with it.
    const auto button = [this](SensorVM1 s) {
        return place(new DeviceCard3(module(), s, QMargins()))->findChild<QToolButton*>(QStringLiteral("sensorSettingsButton"));
    };
    // A virtual sensor can be set up before it has delivered a value, so its button does not
    // depend on the list being filled.
    ASSERT_TRUE(button(sensor(50, {})));
    EXPECT_EQ(button(sensor(50, {}))->accessibleName(), QStringLiteral("Virtual sensor settings"));
    EXPECT_TRUE(button(sensor(1, {value(SensorType_t::WaterLevel_percent, 5)})));
    // A climate sensor has no settings, so it gets neither the button nor, as the next check
    // shows, the long press.
    EXPECT_FALSE(button(sensor(2, {value(SensorType_t::Humidity, 5)})));
    EXPECT_FALSE(place(new DeviceCard3(module(), sensor(2, {value(SensorType_t::Humidity, 5)}), QMargins()))->hasLongPress());
}

TEST_F(SensorCardTest, WaterLevelBodyFeedsTheGaugeWithTheFirstPercentage) {
    // The list holds a distance, then 62 %, then 10 %. The gauge must skip the distance, which is
    // no percentage, and stop at 62 without letting the later 10 replace it.
    DeviceCard3* card = place(new DeviceCard3(module(), sensor(1, {value(SensorType_t::WaterLevel_raw, 1.1), value(SensorType_t::WaterLevel_percent, 62),
                                                                   value(SensorType_t::WaterLevel_percent, 10)}),
                                              QMargins()));
    auto* gauge = card->findChild<WaterLevelGauge*>();
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->percent(), 62.0);
    // The size is fixed, so the gauge must not be stretched by the layout of the card around it.
    EXPECT_EQ(gauge->size(), QSize(64, 140));
    // Right to left, the gauge stays on the left.
    installAppLanguage(QStringLiteral("fa"));
    DeviceCard3* rtl = place(new DeviceCard3(module(), sensor(1, {value(SensorType_t::WaterLevel_percent, 62)}), QMargins()));
    // Lets the pending language and layout events run, so that the positions read below are the
    // final ones.
    QCoreApplication::processEvents();
    auto* rtlGauge = rtl->findChild<WaterLevelGauge*>();
    QWidget* values = rtl->findChild<QWidget*>(QStringLiteral("sensorValues"));
    ASSERT_TRUE(rtlGauge && values);
    // Both positions are converted to the card's coordinates first. A plain x() is relative to
    // each widget's own parent, and the two need not share one.
    EXPECT_LT(rtlGauge->mapTo(rtl, QPoint()).x(), values->mapTo(rtl, QPoint()).x());
}

// A theme switch repaints the header badges of the tank and climate cards at once: the badge's disc
// takes the new theme's colour, and its symbol is drawn on it in the colour that reads on it.
TEST_F(SensorCardTest, AThemeSwitchDrawsTheHeaderBadgeInTheNewThemeAtOnce) {
    // One sensor for each card with a header badge: the percentage leads to the tank card, the
    // humidity to the climate card.
    const SensorVM1 kinds[] = {sensor(1, {value(SensorType_t::WaterLevel_percent, 62)}),
                               sensor(2, {value(SensorType_t::Temperature, 21), value(SensorType_t::Humidity, 50)})};
    for (const SensorVM1& kind : kinds) {
        // Sets the starting theme for each round, since the round before has left the dark one on.
        // The card has to be built before the switch: one built in the dark theme would show the
        // right colours without ever reacting to a change.
        AppTheme::apply(ThemeMode::light);
        DeviceCard3* card = place(new DeviceCard3(module(), kind, QMargins()));
        QWidget* badge = card->findChild<QWidget*>(QStringLiteral("sensorBadge"));
        ASSERT_TRUE(badge);
        AppTheme::apply(ThemeMode::dark);
        QCoreApplication::processEvents();
        const QImage shot = badge->grab().toImage();
        // Read after the switch, so these are the dark theme's colours and a badge still painted
        // in the light ones does not match.
        const QColor disc = AppTheme::current()[ColorRole::primaryContainer];
        const QColor symbol = AppTheme::current()[ColorRole::onPrimaryContainer];
        // The disc just inside its edge, and somewhere on it the symbol's colour.
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, 3).rgb(), disc.rgb());
        // One pixel of exactly the symbol's colour is enough. The shape's smoothed edges have
        // mixed colours, so the search covers the inner area and leaves out 8 pixels on every
        // side, which keeps the rim out of it.
        bool drawn = false;
        for (int y = 8; y < shot.height() - 8 && !drawn; ++y)
            for (int x = 8; x < shot.width() - 8 && !drawn; ++x) drawn = shot.pixelColor(x, y).rgb() == symbol.rgb();
        EXPECT_TRUE(drawn) << "no symbol on the badge";
    }
    // The theme belongs to the whole application and not to the card, so it is put back for the
    // tests that follow.
    AppTheme::apply(ThemeMode::light);
}

TEST_F(SensorCardTest, LegacyTankCard) {
    // The reading is a distance down to the water, so the limits run backwards: min is the
    // distance when the tank is full and max the distance when it is empty. A growing reading
    // means less water.
    const auto tank = [](std::optional<double> reading, std::optional<double> full, std::optional<double> empty, std::optional<double> volume,
                         QELvoType shape = QELvoType::CUBIC) {
        ModuleSensorV0 s;
        s.value = reading;
        s.min = full;
        s.max = empty;
        s.volume = volume;
        s.shape = shape;
        return s;
    };
    struct Case {
        const char* what;
        ModuleSensorV0 s;
        std::optional<double> percent;
        QStringList metrics;
        bool hint;
    };
    // With limits 20 and 200, a reading of 110 gives (200 - 110) / (200 - 20) = 50 %, and half of
    // 1500 is 750 L. A reading of 260 would give about -33 % and is held at 0. Equal limits would
    // divide by zero, so they count as no limits: no percentage, and the hint is shown. A volume
    // of 0 removes only the litres, not the percentage.
    const Case cases[] = {
        {"no tank limits", tank(83.4, std::nullopt, std::nullopt, 1000), std::nullopt, {QStringLiteral("Distance=83.4 cm")}, true},
        {"equal limits", tank(83.4, 50, 50, 1000), std::nullopt, {QStringLiteral("Distance=83.4 cm")}, true},
        {"half full", tank(110, 20, 200, 1500), 50.0, {QStringLiteral("Distance=110.0 cm"), QStringLiteral("Liter=750 L")}, false},
        {"grouped litres", tank(20, 20, 200, 12000), 100.0, {QStringLiteral("Distance=20.0 cm"), QStringLiteral("Liter=") + QLocale().toString(qint64(12000)) + QStringLiteral(" L")}, false},
        {"volume 0: no litres line", tank(110, 20, 200, 0), 50.0, {QStringLiteral("Distance=110.0 cm")}, false},
        {"beyond empty clamps to 0", tank(260, 20, 200, 1000), 0.0, {QStringLiteral("Distance=260.0 cm"), QStringLiteral("Liter=0 L")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares optionals, so a tank without usable limits must give no value at all; 0 % would
        // wrongly mean an empty tank.
        EXPECT_EQ(LegacySensorCard::percentOf(c.s), c.percent);
        // The empty second argument means there is no settings action, which is why no button may
        // appear below. The texts in the third argument become the notes.
        auto* card = place(new LegacySensorCard(c.s, {}, {QStringLiteral("Calibrated automatically")}));
        EXPECT_EQ(card->objectName(), QStringLiteral("legacy-sensor-card-1"));
        QStringList shown;
        for (QWidget* metric : card->findChildren<QWidget*>(QStringLiteral("legacyMetric")))
            shown.append(metric->findChild<ElidedLabel*>(QStringLiteral("metricLabel"))->text() + QLatin1Char('=') +
                         metric->findChild<ElidedLabel*>(QStringLiteral("metricValue"))->text());
        EXPECT_EQ(shown, c.metrics);
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("reservoirHint")) != nullptr, c.hint);
        // The gauge has to hold the same optional as the calculation, including "no value" when
        // the limits are unusable.
        EXPECT_EQ(card->findChild<WaterLevelGauge*>()->percent(), c.percent);
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("note"))->text(), QStringLiteral("Calibrated automatically"));
        EXPECT_FALSE(card->findChild<QToolButton*>(QStringLiteral("sensorSettingsButton")));
        delete card;
    }
    // A lying cylinder half full by distance is half full by volume; a settings action adds the button.
    EXPECT_NEAR(*LegacySensorCard::percentOf(tank(110, 20, 200, 1000, QELvoType::CYL_HOR)), 50.0, 0.01);
    int opened = 0;
    // The action refers to the local counter, so the counter has to exist for as long as the
    // button can be clicked. The click runs the action before it returns, and the count can be
    // checked right away.
    auto* withSettings = place(new LegacySensorCard(tank(110, 20, 200, 1000), [&opened] { ++opened; }));
    withSettings->findChild<QToolButton*>(QStringLiteral("sensorSettingsButton"))->click();
    EXPECT_EQ(opened, 1);
}

}  // namespace detail_sensor_card_test
