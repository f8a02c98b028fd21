#pragma once

// The part of the phone numbers that needs libphonenumber. The library and what it brings (protobuf,
// abseil) cost start-up time and memory, and only the sign-in screens use them, so this part lives in
// a library of its own beside the application library ("phone_numbers.so" in the folder "data") and
// is loaded when a phone number is first read (services/phone_numbers.cpp). The test programs link it
// in directly. Texts cross as UTF-8 strings.

#include <string>
#include <vector>

struct PhoneNumberLayer {
    // A number the library could read.
    struct Parsed {
        std::string e164;    // "+15550000001"
        int countryCode = 0;  // the dial code of the number's country, 1 for "+1..."
        bool valid = false;   // the library's validity test
        std::string region;   // a valid number's country ("US"); empty when it has none
    };

    // The dial code of a country ("IR": 98); 0 for a code the library does not know.
    int (*countryCodeForRegion)(const std::string& region);
    // Reads `text` with `region` as the default region; false when the library cannot read it.
    bool (*parse)(const std::string& text, const std::string& region, Parsed* parsed);
    // The main country of a dial code; empty for one that belongs to no country.
    std::string (*regionForCountryCode)(int countryCode);
    // The countries the library knows (ISO 3166-1 alpha-2).
    std::vector<std::string> (*supportedRegions)();
};

// The layer's entry, the one name its library exports.
extern "C" __attribute__((visibility("default"))) const PhoneNumberLayer* ivraPhoneNumberLayer();
inline constexpr char kPhoneNumberLayerEntry[] = "ivraPhoneNumberLayer";
inline constexpr char kPhoneNumberLayerFile[] = "phone_numbers.so";
