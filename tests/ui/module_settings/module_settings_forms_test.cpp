// The general settings form, the input editor and the output editor on widget state: what each shows
// for a record or configuration, which typed values the checks refuse, and what Save hands on.

#include "combo_text_fits.h"
#include "page_host.h"
#include "run_task.h"
#include "wait_until.h"

#include "dialogs/d_edit_icon.h"
#include "fake_clock.h"
#include "views/route_args.h"
#include "views/device_details/device_details_routes.h"
#include "views/device_details/module_routes.h"
#include "views/screen_routes.h"
#include "l10n/app_localizations.h"
#include "models/event_name_budget.h"
#include "platform/awaitables.h"
#include "platform/registry.h"
#include "theme/app_theme.h"
#include "services/home_modules.h"
#include "utils/refresh_notifier.h"
#include "wids/c_scaffold.h"
#include "views/device_details/device_settings_v.h"
#include "views/device_details/form_drop_down.h"
#include "views/device_details/io_editor_parts.h"
#include "views/device_details/module_dins_ev.h"
#include "views/device_details/module_dins_v.h"
#include "views/device_details/module_douts_ev.h"
#include "wids/app_button.h"
#include "wids/app_form.h"
#include "wids/w_custom_text_form_field.h"
#include "wids/w_toggle.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QToolButton>

namespace detail_module_settings_forms_test {

using namespace std::chrono_literals;

WCustomTextFormField* textField(AppForm* form, const QString& name) { return qobject_cast<WCustomTextFormField*>(form->field(name)); }

// Types `text` into the field as the user does (the field's change callback runs).
void type(WCustomTextFormField* field, const QString& text) {
    field->lineEdit()->setText(text);
    emit field->lineEdit()->textEdited(text);
}

// The message under the field after Save's check; empty when it passed.
QString errorAfterCheck(AppForm* form, const QString& name) {
    form->validate();
    if (auto* text = textField(form, name)) return text->errorLabel()->isHidden() ? QString() : text->errorLabel()->text();
    auto* drop = qobject_cast<FormDropDown*>(form->field(name));
    return drop && !drop->errorLabel()->isHidden() ? drop->errorLabel()->text() : QString();
}

ModuleDOut output(qint64 id, std::optional<QString> name = std::nullopt) {
    ModuleDOut o;
    o.id = id;
    o.name = std::move(name);
    return o;
}

ModuleVM legacyModule(ModuleType type, bool temperature, bool humidity) {
    ModuleVM vm;
    vm.mid = QStringLiteral("L-1");
    vm.name = QStringLiteral("Barn");
    vm.schema = 0;
    vm.type = type;
    if (temperature) vm.tmpr = 21.5;
    if (humidity) vm.hmdt = 40;
    vm.douts = QList<ModuleDOut>{output(0, QStringLiteral("Pump")), output(1, QStringLiteral(" "))};
    return vm;
}

ConfigM legacyConfig(ModuleType type, QList<RelayM> relays) {
    ConfigM config;
    config.mid = QStringLiteral("L-1");
    config.type = type;
    config.nodeName = QStringLiteral("Barn");
    config.relayCount = relays.size();
    config.relays = relays;
    return config;
}

RelayM relay(AutoCont_t mode, std::optional<double> thr = std::nullopt, std::optional<double> hys = std::nullopt) {
    RelayM r;
    r.ac = mode;
    r.thr = thr;
    r.hys = hys;
    return r;
}

Task<bool> answer(bool accepted) { co_return accepted; }

// Answers once `gate` is renamed.
Task<bool> afterGate(QObject* gate) {
    co_await nextSignal(gate, &QObject::objectNameChanged);
    co_return false;
}

class ModuleSettingsForms : public testing::Test {
protected:
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        HomeModules::setModules({});
        Registry::reset();
    }
    DeviceSettingsV* settings(ConfigM config, ModuleVM vm) { return host_.hold(new DeviceSettingsV(std::move(config), std::move(vm))); }

    FakeClock clock_;
    ScopedClock installed_{clock_};
    PageHost host_{480, 900};
};

// The name: 32 bytes at most, and on older firmware no name that would silence a report which the
// current name still lets through; an empty name goes out as "".
TEST_F(ModuleSettingsForms, NameRules) {
    ModuleVM vm;
    vm.mid = QStringLiteral("C-1");
    vm.name = QStringLiteral("Barn");
    vm.schema = 1;
    vm.type = ModuleType::TZ5;
    vm.v = QStringLiteral("4.56+140");
    ScheduleM night;
    night.id = 3;
    // A schedule name that just fits the report beside the current name.
    const std::optional<qint64> room = legacyEventNameBudget(vm, LegacyEventKind::schedule, 3);
    ASSERT_TRUE(room && *room > 8);
    night.name = QStringLiteral("Night").leftJustified(int(*room), QLatin1Char('x'));
    vm.scheds = QList<ScheduleM>{night};
    ConfigM config;
    config.mid = vm.mid;
    config.nodeName = vm.name;
    DeviceSettingsV* page = settings(config, vm);
    const QString longer = QStringLiteral("Barn by the river");
    const QString reportMessage = QStringLiteral("With this device name, this firmware would stop reporting «%1». Use a shorter device name, "
                                                 "or shorten «%1» first.").arg(*night.name);

    struct Case {
        QString name;
        QString error;
    };
    for (const Case& c : {Case{longer, reportMessage}, Case{QStringLiteral("Bar"), QString()}}) {
        type(textField(page->form(), QStringLiteral("nodeName")), c.name);
        EXPECT_EQ(errorAfterCheck(page->form(), QStringLiteral("nodeName")), c.error) << c.name.toStdString();
    }

    // From 4.61+145 the report has room for any name: only the byte limit is left.
    vm.v = QStringLiteral("4.61+145");
    DeviceSettingsV* newer = settings(config, vm);
    for (const Case& c : {Case{longer, QString()}, Case{QString(32, QLatin1Char('a')), QString()},
                          Case{QString(17, QChar(0x0645)), QStringLiteral("Use a shorter name (32 UTF-8 bytes maximum).")}}) {
        type(textField(newer->form(), QStringLiteral("nodeName")), c.name);
        EXPECT_EQ(errorAfterCheck(newer->form(), QStringLiteral("nodeName")), c.error) << c.name.toStdString();
    }

    type(textField(newer->form(), QStringLiteral("nodeName")), QString());
    const std::optional<QVariantMap> values = newer->form()->saveAndValidate();
    ASSERT_TRUE(values);
    EXPECT_EQ(newer->configFromForm(*values).toMap()["nodeName"], Json(""));
    // A current module has neither tank nor automatic-control cards.
    EXPECT_FALSE(newer->hasAutoCards());
    EXPECT_EQ(newer->form()->field(QStringLiteral("qelvo_type")), nullptr);
}

// Which automatic-control cards a legacy module gets, and the modes each offers.
TEST_F(ModuleSettingsForms, AutomaticControlCardsFollowTheSources) {
    struct Case {
        const char* what;
        ModuleVM vm;
        ConfigM config;
        QList<QStringList> offered;  // per card; empty: no card
    };
    const QList<Case> cases = {
        {"temperature only", legacyModule(ModuleType::RN3, true, false), legacyConfig(ModuleType::RN3, {relay(AutoCont_t::OFF), relay(AutoCont_t::TEMP)}),
         {{"Off", "Temperature"}, {"Off", "Temperature"}}},
        {"a stored humidity mode stays", legacyModule(ModuleType::RN3, true, false),
         legacyConfig(ModuleType::RN3, {relay(AutoCont_t::HUMID), relay(AutoCont_t::OFF)}),
         {{"Off", "Temperature", "Humidity"}, {"Off", "Temperature"}}},
        {"level sensor", legacyModule(ModuleType::QELVO, false, false), legacyConfig(ModuleType::QELVO, {relay(AutoCont_t::WLM)}),
         {{"Off", "Water level"}}},
        {"no source", legacyModule(ModuleType::RN3, false, false), legacyConfig(ModuleType::RN3, {relay(AutoCont_t::OFF), relay(AutoCont_t::OFF)}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceSettingsV* page = settings(c.config, c.vm);
        QList<QStringList> offered;
        for (qsizetype k = 0; k < c.config.relayCountOrZero(); ++k)
            if (auto* mode = qobject_cast<FormDropDown*>(page->form()->field(QStringLiteral("rc:ac%1").arg(k)))) offered.append(mode->labels());
        EXPECT_EQ(offered, c.offered);
    }
    // The card's title: the output's name, else its number.
    DeviceSettingsV* page = settings(cases[0].config, cases[0].vm);
    QStringList titles;
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("settingsCardTitle"))) titles.append(label->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Pump · Automatic control"), QStringLiteral("Output 2 · Automatic control")}));
    // Choosing a mode shows its numbers; Off hides them from the form.
    auto* mode = qobject_cast<FormDropDown*>(page->form()->field(QStringLiteral("rc:ac0")));
    EXPECT_EQ(page->form()->field(QStringLiteral("rc:thr0")), nullptr);
    mode->choose(int(AutoCont_t::TEMP));
    ASSERT_NE(textField(page->form(), QStringLiteral("rc:thr0")), nullptr);
    EXPECT_EQ(textField(page->form(), QStringLiteral("rc:thr0"))->labelAbove()->text(), QStringLiteral("Threshold (°C)"));
    mode->choose(int(AutoCont_t::OFF));
    EXPECT_EQ(page->form()->field(QStringLiteral("rc:thr0")), nullptr);
}

// A relay count from the store sizes the cards only up to the 64 outputs a module can have: the page
// opens at once however large the count, and a save keeps the count and rebuilds that many relays.
TEST_F(ModuleSettingsForms, AStoredRelayCountLaysOutAtMost64Cards) {
    const QList<std::pair<qint64, qsizetype>> cases = {{2, 2}, {65, 64}, {qint64(1) << 31, 64}, {std::numeric_limits<qint64>::max(), 64}, {-3, 0}};
    for (const auto& [count, cards] : cases) {
        SCOPED_TRACE(count);
        ConfigM config = legacyConfig(ModuleType::RN3, {relay(AutoCont_t::TEMP, 25, 1)});
        config.relayCount = count;
        DeviceSettingsV* page = settings(config, legacyModule(ModuleType::RN3, true, false));
        EXPECT_EQ(page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^autoControlCard"))).size(), cards);
        const ConfigM next = page->configFromForm(*page->form()->saveAndValidate());
        EXPECT_EQ(next.relayCount, count);
        EXPECT_EQ(next.relays.value_or(QList<RelayM>()).size(), cards ? cards : 1);
    }
}

// The checks of the numbers, one typed value at a time over otherwise valid fields.
TEST_F(ModuleSettingsForms, NumberRules) {
    struct Case {
        ModuleType type;
        AutoCont_t mode;
        QString field;
        QString value;
        QString error;
    };
    const QString wlm = QStringLiteral("Threshold minus hysteresis must be above 0 cm, or the output never turns off.");
    const QString zeroOrMore = QStringLiteral("Enter 0 or more");
    const QList<Case> cases = {
        {ModuleType::QELVO, AutoCont_t::WLM, "rc:hys0", "10", wlm},
        {ModuleType::QELVO, AutoCont_t::WLM, "rc:hys0", "9.5", ""},
        {ModuleType::RN3, AutoCont_t::TEMP, "rc:thr0", "-5", ""},
        {ModuleType::RN3, AutoCont_t::TEMP, "rc:thr0", "warm", "Enter a number"},
        {ModuleType::RN3, AutoCont_t::TEMP, "rc:hys0", "-1", zeroOrMore},
        {ModuleType::RN3, AutoCont_t::TEMP, "rc:d0", "2.5", zeroOrMore},
        {ModuleType::RN3, AutoCont_t::TEMP, "rc:d0", QStringLiteral("۵"), ""},
        {ModuleType::QELVO, AutoCont_t::WLM, "qelvo_min", "20", "The distance when full must be smaller than the distance when empty."},
        {ModuleType::QELVO, AutoCont_t::WLM, "qelvo_min", QStringLiteral("١٩"), ""},
        {ModuleType::QELVO, AutoCont_t::WLM, "qelvo_max", "0", "Enter a whole number"},
        {ModuleType::QELVO, AutoCont_t::WLM, "qelvo_vol", "0", ""},
        {ModuleType::QELVO, AutoCont_t::WLM, "qelvo_vol", "1.5", "Enter a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.field + QLatin1Char('=') + c.value).toStdString());
        ConfigM config = legacyConfig(c.type, {relay(c.mode, 10, 1)});
        config.qelvo_min = 5;
        config.qelvo_max = 20;
        config.qelvo_vol = 1000;
        DeviceSettingsV* page = settings(config, legacyModule(c.type, true, false));
        ASSERT_NE(textField(page->form(), c.field), nullptr);
        type(textField(page->form(), c.field), c.value);
        EXPECT_EQ(errorAfterCheck(page->form(), c.field), c.error);
    }
}

// The band under the numbers follows what is typed; a Persian digit is saved as its number.
TEST_F(ModuleSettingsForms, BandHelpAndPersianDigits) {
    DeviceSettingsV* page = settings(legacyConfig(ModuleType::RN3, {relay(AutoCont_t::TEMP, 20, 1)}), legacyModule(ModuleType::RN3, true, false));
    EXPECT_EQ(page->bandHelpLabel(0)->text(), QStringLiteral("On above 21°C, off below 19°C."));
    type(textField(page->form(), QStringLiteral("rc:thr0")), QStringLiteral("25"));
    type(textField(page->form(), QStringLiteral("rc:hys0")), QStringLiteral("2"));
    EXPECT_EQ(page->bandHelpLabel(0)->text(), QStringLiteral("On above 27°C, off below 23°C."));
    type(textField(page->form(), QStringLiteral("rc:thr0")), QStringLiteral("25.5"));
    type(textField(page->form(), QStringLiteral("rc:hys0")), QStringLiteral("0"));
    EXPECT_EQ(page->bandHelpLabel(0)->text(), QStringLiteral("On above 25.5°C, off below 25.5°C."));

    type(textField(page->form(), QStringLiteral("rc:d0")), QStringLiteral("۵"));
    const std::optional<QVariantMap> values = page->form()->saveAndValidate();
    ASSERT_TRUE(values);
    const ConfigM next = page->configFromForm(*values);
    ASSERT_EQ(next.relays->size(), 1);
    EXPECT_EQ(next.relays->at(0).d, 5);
    EXPECT_EQ(next.relays->at(0).thr, 25.5);
    EXPECT_EQ(next.relays->at(0).ac, AutoCont_t::TEMP);
    EXPECT_EQ(next.relayCount, 1);

    DeviceSettingsV* tank = settings(legacyConfig(ModuleType::QELVO, {relay(AutoCont_t::WLM, 30, 5)}), legacyModule(ModuleType::QELVO, false, false));
    EXPECT_EQ(tank->bandHelpLabel(0)->text(),
              QStringLiteral("Fills the tank: on while the water is more than 35 cm from the sensor, off once it is closer than 25 cm."));
    // The shape: "Not specified" only for a stored NA; Cubic without a stored shape.
    auto* shape = qobject_cast<FormDropDown*>(tank->form()->field(QStringLiteral("qelvo_type")));
    EXPECT_EQ(shape->labels(), (QStringList{"Cubic", "Vertical cylinder", "Horizontal cylinder"}));
    EXPECT_EQ(shape->currentLabel(), QStringLiteral("Cubic"));
}

// What the input editor shows and sends, as a table of records and output lists.
TEST_F(ModuleSettingsForms, InputForm) {
    const QList<ModuleDOut> four = {output(0, QStringLiteral("Pump")), output(1), output(2, QStringLiteral("Lamp")), output(3)};
    struct Case {
        const char* what;
        std::optional<qint64> o;
        QList<ModuleDOut> outputs;
        QString shown;  // empty: the row without outputs
        std::optional<qint64> sent;
    };
    const QList<Case> cases = {
        {"own id, untouched", std::nullopt, four, "Lamp", std::nullopt},
        {"first output, untouched", std::nullopt, {output(0, QStringLiteral("Pump")), output(1)}, "Pump", std::nullopt},
        {"a missing output", 7, four, "Pump", 0},
        {"no outputs", 1, {}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DinM1 input;
        input.i = 2;
        input.o = c.o;
        QList<DinM1> sent;
        auto* editor = host_.hold(new ModuleDinsEV(input, c.outputs, [&sent](DinM1 edited) {
            sent.append(edited);
            return answer(false);
        }));
        if (c.shown.isEmpty()) {
            EXPECT_EQ(editor->outputField(), nullptr);
            ASSERT_NE(editor->noOutputsRow(), nullptr);
            EXPECT_TRUE(editor->noOutputsRow()->findChild<QLabel*>() != nullptr);
            QStringList texts;
            for (QLabel* label : editor->noOutputsRow()->findChildren<QLabel*>()) texts.append(label->text());
            EXPECT_EQ(texts, (QStringList{"Output", "No outputs added yet"}));
        } else {
            EXPECT_EQ(editor->outputField()->currentLabel(), c.shown);
        }
        runTask(editor->submit(), 5s);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].o, c.sent);
        EXPECT_EQ(sent[0].toMap().contains("o"), c.sent.has_value());
    }

    // A chosen output is sent even when it is the one shown.
    DinM1 door;
    door.i = 0;
    door.n = QStringLiteral("Door");
    door.inv = 1;
    QList<DinM1> sent;
    auto* editor = host_.hold(new ModuleDinsEV(door, four, [&sent](DinM1 edited) {
        sent.append(edited);
        return answer(false);
    }));
    EXPECT_EQ(editor->typeField()->labelAbove()->text(), QStringLiteral("Input 1 type"));
    EXPECT_EQ(editor->typeField()->labels(), (QStringList{"Detached", "Edge", "Momentary", "Toggle"}));
    EXPECT_TRUE(editor->invertedToggle()->value()->toBool());
    editor->outputField()->choose(qint64(0));
    editor->typeField()->choose(int(ISwitchType::TOGGLE));
    editor->invertedToggle()->switchButton()->click();
    type(editor->nameField(), QString());
    struct Inching {
        QString typed;
        std::optional<qint64> it;
    };
    for (const Inching& i : {Inching{" 15 ", 15}, Inching{"", std::nullopt}, Inching{"1.5", std::nullopt}, Inching{"abc", std::nullopt},
                             Inching{QStringLiteral("۱۲"), 12}}) {
        type(editor->inchingField(), i.typed);
        runTask(editor->submit(), 5s);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last().it, i.it) << i.typed.toStdString();
    }
    EXPECT_EQ(printJson(sent.last().toMap()), R"({"i":0,"n":"","t":3,"o":0,"inv":0,"it":12})");
    // Refused: the editor stays with what was entered, ready for another Save.
    EXPECT_FALSE(editor->isBusy());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->inchingField()->lineEdit()->text(), QStringLiteral("۱۲"));
}

// Switch untouched: the record's "inv" goes back as it came.
TEST_F(ModuleSettingsForms, InputInvertedUntouchedKeepsTheRecord) {
    for (const std::optional<qint64> inv : {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(1)}) {
        DinM1 input;
        input.i = 1;
        input.inv = inv;
        QList<DinM1> sent;
        auto* editor = host_.hold(new ModuleDinsEV(input, {}, [&sent](DinM1 edited) {
            sent.append(edited);
            return answer(false);
        }));
        EXPECT_EQ(editor->invertedToggle()->value()->toBool(), inv == 1);
        runTask(editor->submit(), 5s);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].inv, inv);
    }
}

// What the output editor shows and sends.
TEST_F(ModuleSettingsForms, OutputForm) {
    struct Case {
        std::optional<qint64> ss;
        QString shown;
    };
    for (const Case& c : {Case{3, "Keep last state"}, Case{9, "Turn Off"}, Case{std::nullopt, "Turn Off"}, Case{0, "No action"}}) {
        DoutM1 lamp;
        lamp.i = 4;
        lamp.ss = c.ss;
        lamp.hd = 1;
        lamp.ul = 0;
        QList<DoutM1> sent;
        auto* editor = host_.hold(new ModuleDoutsEV(lamp, [&sent](DoutM1 edited) {
            sent.append(edited);
            return answer(false);
        }));
        EXPECT_EQ(editor->startupField()->currentLabel(), c.shown);
        runTask(editor->submit(), 5s);
        ASSERT_EQ(sent.size(), 1);
        // Untouched: "ss" as it came; "hd" and "ul" always as they came; no name and no inversion, as
        // they came (an empty name field and an unset switch change nothing).
        EXPECT_EQ(sent[0].ss, c.ss);
        EXPECT_EQ(sent[0].hd, 1);
        EXPECT_EQ(sent[0].ul, 0);
        EXPECT_EQ(sent[0].inv, std::nullopt);
        EXPECT_EQ(sent[0].n, std::nullopt);
    }

    DoutM1 pump;
    pump.i = 0;
    pump.n = QStringLiteral("Pump");
    pump.inv = 1;
    QList<DoutM1> sent;
    auto* editor = host_.hold(new ModuleDoutsEV(pump, [&sent](DoutM1 edited) {
        sent.append(edited);
        return answer(true);
    }));
    EXPECT_EQ(editor->startupField()->labels(), (QStringList{"No action", "Turn Off", "Turn On", "Keep last state"}));
    EXPECT_EQ(editor->iconRow()->icon().id, 30);  // the lamp when the record has no icon
    EXPECT_TRUE(editor->invertedToggle()->value()->toBool());
    editor->startupField()->choose(int(RelayStartupState::ON));
    type(editor->nameField(), QStringLiteral("Well pump"));
    emit editor->nameField()->lineEdit()->returnPressed();  // Enter saves
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); }));
    EXPECT_EQ(printJson(sent[0].toMap()), R"({"i":0,"n":"Well pump","ss":2,"inv":1})");

    // The icon row opens the icon chooser over the output icons; a choice goes into the record.
    const CIcon fan = CIcon::douts().last();
    editor->iconRow()->button()->click();
    ASSERT_TRUE(waitUntil([this] { return host_.dialog<EditCardDialog>() != nullptr; }));
    EditCardDialog* chooser = host_.dialog<EditCardDialog>();
    chooser->select(fan);
    chooser->onConfirm(chooser->result());
    ASSERT_TRUE(waitUntil([&] { return editor->record().ic && editor->record().ic->id == fan.id; }));
    EXPECT_EQ(editor->iconRow()->icon().id, fan.id);

    // One save at a time: while the first is under way Save is off and another press does nothing.
    QObject gate;
    int calls = 0;
    auto* busy = host_.hold(new ModuleDoutsEV(pump, [&gate, &calls](DoutM1) {
        ++calls;
        return afterGate(&gate);
    }));
    busy->_onSubmit();
    EXPECT_TRUE(busy->isBusy());
    EXPECT_FALSE(busy->saveButton()->isEnabled());
    EXPECT_TRUE(busy->scaffold()->isLoading());
    busy->_onSubmit();
    emit busy->nameField()->lineEdit()->returnPressed();
    EXPECT_EQ(calls, 1);
    gate.setObjectName(QStringLiteral("open"));
    ASSERT_TRUE(waitUntil([busy] { return !busy->isBusy(); }));
    EXPECT_TRUE(busy->saveButton()->isEnabled());
}

// "No action" reads the same in every language.
TEST_F(ModuleSettingsForms, NoActionInEveryLanguage) {
    for (const char* language : {"en", "fa", "de", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        DoutM1 lamp;
        lamp.i = 0;
        auto* editor = host_.hold(new ModuleDoutsEV(lamp, [](DoutM1) { return answer(false); }));
        EXPECT_EQ(editor->startupField()->labels().first(), QStringLiteral("No action")) << language;
        if (QLatin1String(language) != QLatin1String("en")) {
            EXPECT_NE(editor->startupField()->labels().last(), QStringLiteral("Keep last state")) << language;
        }
    }
}

// The inputs list: one tile per input, the empty text, and the module followed on every refresh.
TEST_F(ModuleSettingsForms, InputsList) {
    ModuleVM vm;
    vm.mid = QStringLiteral("C-9");
    vm.schema = 1;
    vm.type = ModuleType::TZ5;
    auto* empty = host_.hold(new ModuleDinsV(vm));
    EXPECT_TRUE(empty->tiles().isEmpty());
    ASSERT_NE(empty->emptyLabel(), nullptr);
    EXPECT_EQ(empty->emptyLabel()->text(), QStringLiteral("No inputs available"));

    ModuleVM withInputs = vm;
    for (qint64 id : {0, 1, 2}) {
        ModuleDIn input;
        input.id = id;
        withInputs.dins.append(input);
    }
    HomeModules::setModules({withInputs});
    RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([empty] { return empty->tiles().size() == 3; }));
    EXPECT_EQ(empty->emptyLabel(), nullptr);
    // The module gone from the list: the page keeps what it shows.
    HomeModules::setModules({});
    RefreshNotifier::notify();
    settle(20ms);
    EXPECT_EQ(empty->tiles().size(), 3);

    // The hub opens it by name with the module.
    DeviceDetailsRoutes::registerScreens();
    std::unique_ptr<QWidget> byName(ScreenRoutes::build(ModuleRoutes::kModuleDinsV, RouteArgs{withInputs, QString(), Json()}));
    auto* list = qobject_cast<ModuleDinsV*>(byName.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tiles().size(), 3);
}

// At 1280x720 the inputs stand two in a row, twice as wide as high at the most and never higher than
// a control tile of a wide module page (they were stretched to 256 px).
TEST_F(ModuleSettingsForms, At1280x720InputTilesKeepASaneHeight) {
    ModuleVM vm;
    vm.mid = QStringLiteral("C-9");
    vm.schema = 1;
    vm.type = ModuleType::TZ5;
    for (qint64 id : {0, 1, 2}) {
        ModuleDIn input;
        input.id = id;
        vm.dins.append(input);
    }
    HomeModules::setModules({vm});
    PageHost host(1280, 720);
    auto* list = host.hold(new ModuleDinsV(vm));
    settle(50ms);
    ASSERT_EQ(list->tiles().size(), 3);
    for (QWidget* tile : list->tiles()) {
        EXPECT_GE(tile->height(), 64);
        EXPECT_LE(tile->height(), 96);
        EXPECT_GE(tile->width(), 2 * tile->height());
    }
    EXPECT_EQ(list->tiles()[0]->mapToGlobal(QPoint()).y(), list->tiles()[1]->mapToGlobal(QPoint()).y()) << "two in a row";
}

// Under the app's style sheet, in English and Persian at 480 and 1280 px, every choice of the output
// and input editors' combo boxes reads whole in the box's field, the arrow on the trailing side.
TEST_F(ModuleSettingsForms, EditorCombosShowEveryChoiceWholeUnderTheAppStyle) {
    AppTheme::apply(ThemeMode::light);
    const QList<ModuleDOut> outputs = {output(0, QStringLiteral("Water pump")), output(1, QStringLiteral("Yard light"))};
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        for (const int width : {480, 1280}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(language).arg(width).toStdString());
            DoutM1 pump;
            pump.i = 0;
            pump.n = QStringLiteral("Water pump");
            pump.ss = 3;
            DinM1 door;
            door.i = 1;
            door.n = QStringLiteral("Front door");
            door.t = ISwitchType::TOGGLE;
            door.it = 0;
            for (const bool input : {false, true}) {
                PageHost host(width, 900);
                host.setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
                QWidget* editor = input ? static_cast<QWidget*>(host.hold(new ModuleDinsEV(door, outputs, [](DinM1) { return answer(false); })))
                                        : host.hold(new ModuleDoutsEV(pump, [](DoutM1) { return answer(false); }));
                settle(20ms);
                EXPECT_GE(shownCombos(editor), input ? 2 : 1);
                const QStringList faults = comboFaults(editor);
                EXPECT_TRUE(faults.isEmpty()) << (input ? "input editor: " : "output editor: ") << faults.join(QStringLiteral("; ")).toStdString();
            }
            // The tank type of a legacy level module's general settings.
            PageHost host(width, 900);
            host.setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
            auto* tank = host.hold(new DeviceSettingsV(legacyConfig(ModuleType::QELVO, {}), legacyModule(ModuleType::QELVO, false, false)));
            settle(20ms);
            EXPECT_GE(shownCombos(tank), 1);
            EXPECT_TRUE(comboFaults(tank).isEmpty()) << "tank card: " << comboFaults(tank).join(QStringLiteral("; ")).toStdString();
        }
    }
}

}  // namespace detail_module_settings_forms_test
