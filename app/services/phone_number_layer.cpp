/*
 * Wraps libphonenumber in four plain functions and hands them out as one table of function
 * pointers, a PhoneNumberLayer. They all go through util(), which sets up the library's single
 * instance on first use, and region answers pass through country() so that callers see either a
 * real country or an empty string.
 */
#include "services/phone_number_layer.h"

#include <phonenumbers/logger.h>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <set>

namespace detail_phone_number_layer {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

PhoneNumberUtil& util() {
    static PhoneNumberUtil* instance = [] {
        PhoneNumberUtil* made = PhoneNumberUtil::GetInstance();
        // The library's own messages name the numbers it failed on: keep them out of stderr.
        made->SetLogger(new i18n::phonenumbers::NullLogger());
        return made;
    }();
    return *instance;
}

// A country code, or empty for the library's "no country" answers.
std::string country(std::string region) {
    if (region == PhoneNumberUtil::kRegionCodeForNonGeoEntity || region == "ZZ") return {};
    return region;
}

// The library answers 0 for a region it does not know.
int countryCodeForRegion(const std::string& region) { return util().GetCountryCodeForRegion(region); }

// Returns false and leaves *parsed untouched when the text cannot be read as a number. True does
// not mean valid: a number can parse and still fail IsValidNumber().
bool parse(const std::string& text, const std::string& region, PhoneNumberLayer::Parsed* parsed) {
    PhoneNumber number;
    if (util().Parse(text, region, &number) != PhoneNumberUtil::NO_PARSING_ERROR) return false;
    parsed->valid = util().IsValidNumber(number);
    parsed->countryCode = number.country_code();
    util().Format(number, PhoneNumberUtil::E164, &parsed->e164);
    // Cleared first, since the caller's struct may hold an earlier result and only a valid number
    // gets a region.
    parsed->region.clear();
    if (parsed->valid) {
        std::string found;
        util().GetRegionCodeForNumber(number, &found);
        parsed->region = country(found);
    }
    return true;
}

// Several countries can share a code; the library then names the main one, so 1 gives "US"
// although Canada uses it too.
std::string regionForCountryCode(int countryCode) {
    std::string region;
    util().GetRegionCodeForCountryCode(countryCode, &region);
    return country(region);
}

std::vector<std::string> supportedRegions() {
    std::set<std::string> regions;
    util().GetSupportedRegions(&regions);
    // The set makes the list sorted and free of duplicates.
    return {regions.begin(), regions.end()};
}

}  // namespace detail_phone_number_layer

const PhoneNumberLayer* ivraPhoneNumberLayer() {
    using namespace detail_phone_number_layer;
    static const PhoneNumberLayer layer{&countryCodeForRegion, &parse, &regionForCountryCode, &supportedRegions};
    return &layer;
}
