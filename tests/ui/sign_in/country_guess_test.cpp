// The offline guess of the user's country and the phone numbers of the international input.

#include "sign_in_world.h"

#include "services/country_detector_service.h"
#include "services/phone_numbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace detail_country_guess_test {

using namespace sign_in_world;

// Checks two pieces that work without a server: the choice of a starting country and the reading
// of typed phone numbers. Tables feed plain values straight into the detector and into
// PhoneNumbers::read, so those tests need no window. The other tests set the process's TZ variable
// through TimeZone and then ask the detector, or a complete phone screen, what it makes of it. A
// TimeZone has to live for as long as the guess may still be read. show turns an absent result
// into "none", so optionals compare and print as text.
std::string show(const std::optional<QString>& code) { return code ? code->toStdString() : "none"; }

// A listed offset beats the locales: en-US with 210 gives IR. With an unlisted one such as 180,
// the preferred locales are tried in order, then the primary one, so en followed by nl-NL gives
// NL.
TEST(CountryGuess, LocalesAndTimeZoneVote) {
    struct Case {
        QStringList preferred;
        QString primary;
        int offset;
        const char* expected;  // nullptr: none
    };
    const Case cases[] = {
        {{"en-US"}, "en_US", 210, "IR"},               // the time zone outweighs the locale
        {{"de-DE"}, "de_DE", 60, "FR"},
        {{"de-DE"}, "de_DE", 120, "GR"},               // summer time
        {{"ar-SA"}, "ar_SA", 180, "SA"},               // an offset not in the table: the locale decides
        {{"en"}, "C", 180, nullptr},                   // nobody knows
        {{"fr-ZR"}, "fr", 180, "CD"},                  // a withdrawn code, replaced
        {{"fr-zr"}, "fr", 180, "ZR"},                  // only as the platform spells it
        {{"en", "nl-NL"}, "en_US", 180, "NL"},         // the first locale with a country
        {{}, "fa_IR.UTF-8", 180, "IR"},                // else the primary locale
        {{"es-419"}, "es", 180, nullptr},              // a region that is no country
        {{"zh-Hant-TW"}, "zh", 180, "TW"},             // after a script
        {{"en-GB"}, "en_GB", 0, "GB"},                 // both agree
        {{"en-IN"}, "en_IN", 330, "IN"},
        {{"en-US"}, "en_US", 345, "NP"},
        {{"en-AU"}, "en_AU", 525, "AU"},
        {{"en-US"}, "en_US", -210, "CA"},
        {{"en-US"}, "en_US", 840, "KI"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> guess = CountryDetectorService::detectCountryCode(c.preferred, c.primary, c.offset);
        EXPECT_EQ(show(guess), c.expected ? c.expected : "none") << c.preferred.join(',').toStdString() << " " << c.offset;
    }
    // The table has 38 offsets.
    int listed = 0;
    // Tries each whole minute from -1440 to 1440. The sum notices an added or dropped offset, but
    // not one that now maps to another country.
    for (int minutes = -24 * 60; minutes <= 24 * 60; ++minutes) listed += CountryDetectorService::_detectFromTimeZone(minutes).has_value();
    EXPECT_EQ(listed, 38);
    EXPECT_EQ(show(CountryDetectorService::_normalizeCountryCode(QStringLiteral(" ir "))), "IR");
    // "Ü1" has to be decoded as UTF-8: it then has two characters, so its length alone does not
    // rule it out.
    for (const char* bad : {"", "I", "IRN", "1R", "Ü1"})
        EXPECT_FALSE(CountryDetectorService::_normalizeCountryCode(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(CountryDetectorService::_normalizeCountryCode(std::nullopt));
}

// The platform's own time zone, as the guess reads it.
class TimeZone {
public:
    // Both members are read before the body overwrites TZ. qgetenv returns an empty array for an
    // unset variable as well as an empty one, so had_ keeps the two apart.
    explicit TimeZone(const char* tz) : previous_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~TimeZone() {
        if (had_) qputenv("TZ", previous_);
        else qunsetenv("TZ");
        // The C library keeps the zone it has read, so it must be told again after the variable is
        // put back, or later tests would run in this zone.
        tzset();
    }

private:
    QByteArray previous_;
    bool had_;
};

TEST(CountryGuess, TheOffsetComesFromTheLocalTimeZone) {
    {
        // POSIX zone strings count westwards, so -3:30 lies east of UTC: 3 * 60 + 30 = 210. The
        // string has no summer time rule, so the result is the same on any date.
        TimeZone tehran("IRST-3:30");
        EXPECT_EQ(CountryDetectorService::platformUtcOffsetMinutes(), 210);
        EXPECT_EQ(show(CountryDetectorService::_detectFromTimeZone()), "IR");
    }
    {
        TimeZone newfoundland("NST3:30");
        EXPECT_EQ(CountryDetectorService::platformUtcOffsetMinutes(), -210);  // truncated towards zero
    }
}

TEST(PhoneNumbers, ReadWithTheChosenCountry) {
    struct Case {
        const char* text;
        const char* country;
        const char* international;  // nullptr: none
        bool valid;
    };
    const Case cases[] = {
        {"+98 912 345 6789", "US", "+989123456789", true},
        {"0098 912 345 6789", "US", "+989123456789", true},
        {"09123456789", "IR", "+989123456789", true},
        {"۰۹۱۲۳۴۵۶۷۸۹", "IR", "+989123456789", true},
        {"(201) 555-0123", "US", "+12015550123", true},
        {"201 555 012", "US", "+1201555012", false},
        {"12", "US", "+112", false},
        {"1", "US", nullptr, false},
        {"+", "US", nullptr, false},
        {"", "DE", nullptr, false},
    };
    for (const Case& c : cases) {
        const PhoneNumberValue value = PhoneNumbers::read(QString::fromUtf8(c.text), QString::fromLatin1(c.country));
        EXPECT_EQ(show(value.international), c.international ? c.international : "none") << c.text;
        EXPECT_EQ(value.valid, c.valid) << c.text;
        // The chosen country is reported back unchanged, even when the number has another prefix:
        // "+98 ..." read with US keeps US.
        EXPECT_EQ(value.isoCode, c.country) << c.text;
    }
    EXPECT_EQ(PhoneNumbers::dialCodeOf(QStringLiteral("IR")), "+98");
    EXPECT_EQ(PhoneNumbers::dialCodeOf(QStringLiteral("XX")), "");
    EXPECT_EQ(show(PhoneNumbers::regionOf(QStringLiteral("+4915123456789"), QStringLiteral("US"))), "DE");
    // US and Canada share +1, so the digits after it must decide: 416 gives CA although US was
    // passed in.
    EXPECT_EQ(show(PhoneNumbers::regionOf(QStringLiteral("+1 416 555 0199"), QStringLiteral("US"))), "CA");
    EXPECT_EQ(show(PhoneNumbers::regionOf(QStringLiteral("+44 7"), QStringLiteral("US"))), "none");  // too short to read
    EXPECT_EQ(show(PhoneNumbers::regionOf(QStringLiteral("09123456789"), QStringLiteral("IR"))), "none");
    EXPECT_GT(PhoneNumbers::countries().size(), 200);
}

class InitialCountry : public SignInWorld {
protected:
    // The shell's phone screen before its first frame.
    LoginGetPhoneV* buildShell() {
        // The window is left hidden on purpose. The caller shows it, and can look at the screen
        // before that.
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        app_ = new MyApp;
        layout->addWidget(app_);
        window_->resize(800, 700);
        return phoneScreen();
    }
};

TEST_F(InitialCountry, TheGuessReplacesUsAfterTheFirstFrame) {
    TimeZone tehran("IRST-3:30");
    LoginGetPhoneV* screen = buildShell();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->selectedCountry(), "US");  // before the first frame
    window_->show();
    ASSERT_TRUE(waitFor([&] { return screen->selectedCountry() == "IR"; }));
    EXPECT_TRUE(screen->phoneInput()->countryButton()->text().contains(QStringLiteral("+98")));
}

TEST_F(InitialCountry, AFieldTheUserTouchedKeepsItsCountry) {
    TimeZone tehran("IRST-3:30");
    // Each round builds a new shell, so the touch from the first round cannot influence the
    // second.
    for (const bool typed : {false, true}) {
        LoginGetPhoneV* screen = buildShell();
        window_->show();
        // Before the guess comes back, the user clicks into the field or types.
        if (typed) QTest::keyClicks(screen->phoneInput()->field(), QStringLiteral("5"));
        else {
            // Sent straight to the field, so the test does not depend on the window system giving
            // the window focus.
            QFocusEvent focusIn(QEvent::FocusIn);
            QCoreApplication::sendEvent(screen->phoneInput()->field(), &focusIn);
        }
        EXPECT_FALSE(screen->autoCountry()) << typed;
        // Something that must not happen cannot be waited for, so the guess gets 50 ms to arrive.
        // In this zone it would be IR.
        QTest::qWait(50);
        EXPECT_EQ(screen->selectedCountry(), "US") << typed;
    }
}

}  // namespace detail_country_guess_test
