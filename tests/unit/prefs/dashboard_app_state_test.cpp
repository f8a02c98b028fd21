// Dashboard layout and the app-state switches: reading, writing and the defaults that malformed
// stored values fall back to.

#include "../models/record_test_support.h"
#include "models/app_state.h"
#include "models/dashboard_prefs.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

namespace detail_dashboard_app_state_test {

using namespace detail_record_test_support;

// Reads JSON texts into DashboardPrefs and AppState, writes them back and compares the whole
// printed result, so a changed default, key order or dropped field shows at once. The two treat
// malformed input differently. DashboardPrefs drops the bad item or takes the default for the
// section list, with a warning in the log that this helper looks for. AppState refuses a field of
// the wrong type with an error that names it, except for home_ui_mode, which falls back to
// "classic".
bool loggedWarningAbout(const QString& text) {
    for (const LogM& entry : LogA::getLogs()) {
        if (entry.level == static_cast<int>(Level::warning) && entry.msg.contains(text)) return true;
    }
    return false;
}

TEST(DashboardPrefs, ReadAndWrite) {
    struct Case {
        const char* stored;
        const char* written;
    };
    // In the second case "bogus" leaves the order but the repeated "water" stays: water, alerts,
    // water, then the six missing keys, so nine entries where the default has eight. The version
    // "3" is read as the number 3. In the third case the unreadable id2 is dropped without costing
    // the sensor its place, and in the last one items that are not a list read as an empty list.
    const Case cases[] = {
        {"{}",
         R"({"version":1,"favorites":[],"rooms":[],"sectionOrder":["alerts","favorites","rooms","security","water","watering","controls","allModules"],"hiddenSections":[]})"},
        // unknown section keys go, missing ones follow in default order; hidden sections are kept as they are
        {R"({"version":"3","sectionOrder":["water","alerts","bogus","water"],"hiddenSections":["rooms","bogus"]})",
         R"({"version":3,"favorites":[],"rooms":[],"sectionOrder":["water","alerts","water","favorites","rooms","security","watering","controls","allModules"],"hiddenSections":["rooms","bogus"]})"},
        // the same output twice keeps one; an input with the same numbers is another item; ids as digits
        // read as numbers; references without type or mid go
        {R"({"favorites":[{"type":"output","mid":"M1","id":"3"},{"type":"output","mid":"M1","id":3},
            {"type":"input","mid":"M1","id":3},{"type":"sensor","mid":"M1","id":1,"id2":"x"},{"type":"","mid":"M1"},{"mid":"M1"},7]})",
         R"({"version":1,"favorites":[{"type":"output","mid":"M1","id":3},{"type":"input","mid":"M1","id":3},{"type":"sensor","mid":"M1","id":1}],"rooms":[],"sectionOrder":["alerts","favorites","rooms","security","water","watering","controls","allModules"],"hiddenSections":[]})"},
        // a room without a name or with an empty id is dropped with its items; rooms of one id all stay
        {R"({"rooms":[{"id":"r1","name":" Hall ","items":[{"type":"module","mid":"M1"}]},{"id":"","name":"x"},{"id":"r2"},
            {"id":"r1","name":"Again","items":"none"}]})",
         R"({"version":1,"favorites":[],"rooms":[{"id":"r1","name":" Hall ","items":[{"type":"module","mid":"M1"}]},{"id":"r1","name":"Again","items":[]}],"sectionOrder":["alerts","favorites","rooms","security","water","watering","controls","allModules"],"hiddenSections":[]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(DashboardPrefs::fromMap(json(c.stored)).toMap()), c.written) << c.stored;

    const DashboardItemRef module{"module", "M1", std::nullopt, std::nullopt};
    // An absent id or id2 leaves its field empty but keeps the bar, so the key has the same number
    // of parts for each reference.
    EXPECT_EQ(module.key(), "module|M1||");
    EXPECT_EQ(module, (DashboardItemRef{"module", "M1", std::nullopt, std::nullopt}));
    // An id of 0 is a real id and not the same as none.
    EXPECT_NE(module, (DashboardItemRef{"module", "M1", 0, std::nullopt}));
    // Equal references must have equal hashes, or a lookup in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(module), qHash(DashboardItemRef{"module", "M1", std::nullopt, std::nullopt}));
}

TEST(DashboardPrefs, MalformedSectionListsReadAsDefaultsWithAWarning) {
    // Two cases spoil the order and two the hidden sections. One element that is not a string,
    // such as 3 or null, discards its whole list, whereas an unknown key like "bogus" in the test
    // above is dropped from the order alone.
    const char* cases[] = {
        R"({"sectionOrder":"alerts","favorites":[{"type":"module","mid":"M1"}]})",
        R"({"sectionOrder":["alerts",3],"favorites":[{"type":"module","mid":"M1"}]})",
        R"({"hiddenSections":{"a":1},"favorites":[{"type":"module","mid":"M1"}]})",
        R"({"hiddenSections":[null],"favorites":[{"type":"module","mid":"M1"}]})",
    };
    for (const char* stored : cases) {
        const DashboardPrefs prefs = DashboardPrefs::fromMap(json(stored));
        // Holds for the hiddenSections cases too, because they store no order and so get the
        // default one.
        EXPECT_EQ(prefs.sectionOrder, DashboardPrefs::defaultSectionOrder()) << stored;
        EXPECT_TRUE(prefs.hiddenSections.isEmpty()) << stored;
        EXPECT_EQ(prefs.favorites.size(), 1) << stored;  // the rest of the layout survives
    }
    // Looked up once after the loop, so this shows that each kind of fault was logged, not that
    // each case logged its own warning.
    EXPECT_TRUE(loggedWarningAbout("section order"));
    EXPECT_TRUE(loggedWarningAbout("hidden sections"));
}

TEST(AppState, ReadAndWrite) {
    struct Case {
        const char* stored;
        const char* written;
    };
    // The mode is taken as the number 1 or as the exact text "dashboardPreview"; 2 or a capital D
    // gives "classic". server_url and the two disable switches are written when they were stored,
    // even as false, and left out when absent. An empty static_ip_devices is not written at all.
    const Case cases[] = {
        {"{}", R"({"home_ui_mode":"classic","module_section_redesign":false})"},
        {R"({"server_url":"https://x","disable_remote":true,"disable_local":false,"home_ui_mode":1,
            "module_section_redesign":true,"static_ip_devices":["10.0.0.2"]})",
         R"({"server_url":"https://x","disable_remote":true,"disable_local":false,"home_ui_mode":"dashboardPreview","module_section_redesign":true,"static_ip_devices":["10.0.0.2"]})"},
        {R"({"home_ui_mode":"dashboardPreview","static_ip_devices":[]})", R"({"home_ui_mode":"dashboardPreview","module_section_redesign":false})"},
        {R"({"home_ui_mode":2})", R"({"home_ui_mode":"classic","module_section_redesign":false})"},
        {R"({"home_ui_mode":"DashboardPreview"})", R"({"home_ui_mode":"classic","module_section_redesign":false})"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppState::fromMap(json(c.stored)).toJson().toStdString(), c.written) << c.stored;

    // Nothing is converted here: 1 and "true" are not booleans, and 3 is not a text. The error is
    // just the name of the field, and a null inside static_ip_devices is reported under the name
    // of the list.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"server_url":3})", "server_url"},
        {R"({"disable_remote":1})", "disable_remote"},
        {R"({"module_section_redesign":"true"})", "module_section_redesign"},
        {R"({"static_ip_devices":"10.0.0.2"})", "static_ip_devices"},
        {R"({"static_ip_devices":[null]})", "static_ip_devices"},
    };
    for (const auto& [stored, field] : refused)
        EXPECT_EQ(formatErrorOf([&] { AppState::fromMap(json(stored)); }), field) << stored;
}

}  // namespace detail_dashboard_app_state_test
