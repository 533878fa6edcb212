/*
 * Holds two fixed lookup tables and the functions that read them. CountryCodeMapper gives out its
 * pairs by index, through a count, a key and a value, and leaves searching to its user.
 * OlsonMapper searches its own table in Find, which turns a Windows time zone id into a tz
 * database name and throws when it cannot. The tables are compile-time constants, so reading them
 * from several threads needs no lock.
 */
#include "framework/core/mapping/Mappers.h"

#include <cstring>
#include <iterator>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

// Both pointers refer to string literals, which last as long as the program, so entries own
// nothing and views of their text do not dangle.
struct Entry {
    const char* key;
    const char* value;
};

// Three-letter country codes to two-letter ones. The short code cannot be cut from the long one:
// AUT gives AT while AUS gives AU, and CHE gives CH while CHN gives CN. SCG stays beside SRB and
// MNE, so the older combined code still resolves. Some countries have no entry, CUB for one, so a
// lookup can miss. An entry's position is its index for KeyAt and ValueAt; inserting one shifts
// those after it.
constexpr Entry kCountryCodes[] = {
    {"AFG", "AF"}, {"ALB", "AL"}, {"ARE", "AE"}, {"ARG", "AR"}, {"ARM", "AM"}, {"AUS", "AU"}, {"AUT", "AT"},
    {"AZE", "AZ"}, {"BEL", "BE"}, {"BGD", "BD"}, {"BGR", "BG"}, {"BHR", "BH"}, {"BIH", "BA"}, {"BLR", "BY"},
    {"BLZ", "BZ"}, {"BOL", "BO"}, {"BRA", "BR"}, {"BRN", "BN"}, {"BWA", "BW"}, {"CAN", "CA"}, {"CHE", "CH"},
    {"CHL", "CL"}, {"CHN", "CN"}, {"CIV", "CI"}, {"CMR", "CM"}, {"COD", "CD"}, {"COL", "CO"}, {"CRI", "CR"},
    {"CZE", "CZ"}, {"DEU", "DE"}, {"DNK", "DK"}, {"DOM", "DO"}, {"DZA", "DZ"}, {"ECU", "EC"}, {"EGY", "EG"},
    {"ERI", "ER"}, {"ESP", "ES"}, {"EST", "EE"}, {"ETH", "ET"}, {"FIN", "FI"}, {"FRA", "FR"}, {"FRO", "FO"},
    {"GBR", "GB"}, {"GEO", "GE"}, {"GRC", "GR"}, {"GRL", "GL"}, {"GTM", "GT"}, {"HKG", "HK"}, {"HND", "HN"},
    {"HRV", "HR"}, {"HTI", "HT"}, {"HUN", "HU"}, {"IDN", "ID"}, {"IND", "IN"}, {"IRL", "IE"}, {"IRN", "IR"},
    {"IRQ", "IQ"}, {"ISL", "IS"}, {"ISR", "IL"}, {"ITA", "IT"}, {"JAM", "JM"}, {"JOR", "JO"}, {"JPN", "JP"},
    {"KAZ", "KZ"}, {"KEN", "KE"}, {"KGZ", "KG"}, {"KHM", "KH"}, {"KOR", "KR"}, {"KWT", "KW"}, {"LAO", "LA"},
    {"LBN", "LB"}, {"LBY", "LY"}, {"LIE", "LI"}, {"LKA", "LK"}, {"LTU", "LT"}, {"LUX", "LU"}, {"LVA", "LV"},
    {"MAC", "MO"}, {"MAR", "MA"}, {"MCO", "MC"}, {"MDA", "MD"}, {"MDV", "MV"}, {"MEX", "MX"}, {"MKD", "MK"},
    {"MLI", "ML"}, {"MLT", "MT"}, {"MMR", "MM"}, {"MNE", "ME"}, {"MNG", "MN"}, {"MYS", "MY"}, {"NGA", "NG"},
    {"NIC", "NI"}, {"NLD", "NL"}, {"NOR", "NO"}, {"NPL", "NP"}, {"NZL", "NZ"}, {"OMN", "OM"}, {"PAK", "PK"},
    {"PAN", "PA"}, {"PER", "PE"}, {"PHL", "PH"}, {"POL", "PL"}, {"PRI", "PR"}, {"PRT", "PT"}, {"PRY", "PY"},
    {"QAT", "QA"}, {"REU", "RE"}, {"ROU", "RO"}, {"RUS", "RU"}, {"RWA", "RW"}, {"SAU", "SA"}, {"SCG", "CS"},
    {"SEN", "SN"}, {"SGP", "SG"}, {"SLV", "SV"}, {"SOM", "SO"}, {"SRB", "RS"}, {"SVK", "SK"}, {"SVN", "SI"},
    {"SWE", "SE"}, {"SYR", "SY"}, {"TAJ", "TJ"}, {"THA", "TH"}, {"TKM", "TM"}, {"TTO", "TT"}, {"TUN", "TN"},
    {"TUR", "TR"}, {"TWN", "TW"}, {"UKR", "UA"}, {"URY", "UY"}, {"USA", "US"}, {"UZB", "UZ"}, {"VEN", "VE"},
    {"VNM", "VN"}, {"YEM", "YE"}, {"ZAF", "ZA"}, {"ZWE", "ZW"},
};

// The Etc names count their sign the other way round from the UTC ids: UTC-11, behind UTC, is
// Etc/GMT+11, and UTC+12 is Etc/GMT-12. Turning the signs to look alike would move those zones to
// the other side of UTC. Some values are older tz spellings, such as Asia/Calcutta and
// Europe/Kiev, and Find returns them exactly as written. Keys must stay unique, because the first
// match wins, and they are not sorted, so a binary search would not work.
constexpr Entry kOlsonMap[] = {
    {"Dateline Standard Time", "Etc/GMT+12"},
    {"UTC-11", "Etc/GMT+11"},
    {"Hawaiian Standard Time", "Pacific/Honolulu"},
    {"Alaskan Standard Time", "America/Anchorage"},
    {"Pacific Standard Time (Mexico)", "America/Santa_Isabel"},
    {"Pacific Standard Time", "America/Los_Angeles"},
    {"US Mountain Standard Time", "America/Phoenix"},
    {"Mountain Standard Time (Mexico)", "America/Chihuahua"},
    {"Mountain Standard Time", "America/Denver"},
    {"Central Standard Time (Mexico)", "America/Mexico_City"},
    {"Canada Central Standard Time", "America/Regina"},
    {"Central America Standard Time", "America/Guatemala"},
    {"Central Standard Time", "America/Chicago"},
    {"US Eastern Standard Time", "America/Indianapolis"},
    {"SA Pacific Standard Time", "America/Bogota"},
    {"Eastern Standard Time", "America/New_York"},
    {"Venezuela Standard Time", "America/Caracas"},
    {"Paraguay Standard Time", "America/Asuncion"},
    {"Central Brazilian Standard Time", "America/Cuiaba"},
    {"Pacific SA Standard Time", "America/Santiago"},
    {"SA Western Standard Time", "America/La_Paz"},
    {"Atlantic Standard Time", "America/Halifax"},
    {"Newfoundland Standard Time", "America/St_Johns"},
    {"SA Eastern Standard Time", "America/Cayenne"},
    {"Greenland Standard Time", "America/Godthab"},
    {"Bahia Standard Time", "America/Bahia"},
    {"Argentina Standard Time", "America/Buenos_Aires"},
    {"E. South America Standard Time", "America/Sao_Paulo"},
    {"Montevideo Standard Time", "America/Montevideo"},
    {"UTC-02", "Etc/GMT+2"},
    {"Azores Standard Time", "Atlantic/Azores"},
    {"Cape Verde Standard Time", "Atlantic/Cape_Verde"},
    {"Morocco Standard Time", "Africa/Casablanca"},
    {"GMT Standard Time", "Europe/London"},
    {"Greenwich Standard Time", "Atlantic/Reykjavik"},
    {"UTC", "Etc/GMT"},
    {"W. Europe Standard Time", "Europe/Berlin"},
    {"Namibia Standard Time", "Africa/Windhoek"},
    {"Central European Standard Time", "Europe/Warsaw"},
    {"Libya Standard Time", "Africa/Tripoli"},
    {"Romance Standard Time", "Europe/Paris"},
    {"Central Europe Standard Time", "Europe/Budapest"},
    {"W. Central Africa Standard Time", "Africa/Lagos"},
    {"GTB Standard Time", "Europe/Bucharest"},
    {"Turkey Standard Time", "Europe/Istanbul"},
    {"Israel Standard Time", "Asia/Jerusalem"},
    {"Egypt Standard Time", "Africa/Cairo"},
    {"Syria Standard Time", "Asia/Damascus"},
    {"South Africa Standard Time", "Africa/Johannesburg"},
    {"FLE Standard Time", "Europe/Kiev"},
    {"Middle East Standard Time", "Asia/Beirut"},
    {"E. Europe Standard Time", "Asia/Nicosia"},
    {"Jordan Standard Time", "Asia/Amman"},
    {"Kaliningrad Standard Time", "Europe/Kaliningrad"},
    {"Arab Standard Time", "Asia/Riyadh"},
    {"E. Africa Standard Time", "Africa/Nairobi"},
    {"Arabic Standard Time", "Asia/Baghdad"},
    {"Iran Standard Time", "Asia/Tehran"},
    {"Arabian Standard Time", "Asia/Dubai"},
    {"Caucasus Standard Time", "Asia/Yerevan"},
    {"Georgian Standard Time", "Asia/Tbilisi"},
    {"Azerbaijan Standard Time", "Asia/Baku"},
    {"Mauritius Standard Time", "Indian/Mauritius"},
    {"Russian Standard Time", "Europe/Moscow"},
    {"Afghanistan Standard Time", "Asia/Kabul"},
    {"West Asia Standard Time", "Asia/Tashkent"},
    {"Pakistan Standard Time", "Asia/Karachi"},
    {"Sri Lanka Standard Time", "Asia/Colombo"},
    {"India Standard Time", "Asia/Calcutta"},
    {"Nepal Standard Time", "Asia/Katmandu"},
    {"Central Asia Standard Time", "Asia/Almaty"},
    {"Ekaterinburg Standard Time", "Asia/Yekaterinburg"},
    {"Bangladesh Standard Time", "Asia/Dhaka"},
    {"Myanmar Standard Time", "Asia/Rangoon"},
    {"N. Central Asia Standard Time", "Asia/Novosibirsk"},
    {"SE Asia Standard Time", "Asia/Bangkok"},
    {"Ulaanbaatar Standard Time", "Asia/Ulaanbaatar"},
    {"Singapore Standard Time", "Asia/Singapore"},
    {"North Asia Standard Time", "Asia/Krasnoyarsk"},
    {"W. Australia Standard Time", "Australia/Perth"},
    {"China Standard Time", "Asia/Shanghai"},
    {"Taipei Standard Time", "Asia/Taipei"},
    {"North Asia East Standard Time", "Asia/Irkutsk"},
    {"Korea Standard Time", "Asia/Seoul"},
    {"Tokyo Standard Time", "Asia/Tokyo"},
    {"Cen. Australia Standard Time", "Australia/Adelaide"},
    {"AUS Central Standard Time", "Australia/Darwin"},
    {"AUS Eastern Standard Time", "Australia/Sydney"},
    {"West Pacific Standard Time", "Pacific/Port_Moresby"},
    {"E. Australia Standard Time", "Australia/Brisbane"},
    {"Tasmania Standard Time", "Australia/Hobart"},
    {"Yakutsk Standard Time", "Asia/Yakutsk"},
    {"Vladivostok Standard Time", "Asia/Vladivostok"},
    {"Central Pacific Standard Time", "Pacific/Guadalcanal"},
    {"New Zealand Standard Time", "Pacific/Auckland"},
    {"Fiji Standard Time", "Pacific/Fiji"},
    {"Magadan Standard Time", "Asia/Magadan"},
    {"UTC+12", "Etc/GMT-12"},
    {"Samoa Standard Time", "Pacific/Apia"},
    {"Tonga Standard Time", "Pacific/Tongatapu"},
};

}  // namespace

// Taken from the array itself, so it follows the table when entries are added. Valid indices run
// from 0 to one less than this.
int32_t CountryCodeMapper::EntryCount() { return static_cast<int32_t>(std::size(kCountryCodes)); }
// The index is not checked: the caller keeps it below EntryCount and not negative, as anything
// else reads outside the array. The view points at a literal and may be kept.
std::string_view CountryCodeMapper::KeyAt(int32_t index) { return kCountryCodes[index].key; }
// Pairs with KeyAt at the same index and has the same precondition: index 2 gives ARE there and AE
// here.
std::string_view CountryCodeMapper::ValueAt(int32_t index) { return kCountryCodes[index].value; }

// Find does not depend on this count, as it loops over the array directly.
int32_t OlsonMapper::EntryCount() { return static_cast<int32_t>(std::size(kOlsonMap)); }

// Walks the table from the top and returns the value of the first equal key. There is no fallback
// zone: an id that is not listed ends in an exception, so a caller that can meet unknown ids has
// to handle it. Neither throw is followed by a return, so the code relies on ThrowNew not coming
// back.
System::String* OlsonMapper::Find(System::String* timeZoneId) {
    // Null and empty are refused alike, with a different exception from an unknown id. The check
    // must come first, since the conversion below dereferences the pointer.
    if (System::String::IsNullOrEmpty(timeZoneId)) {
        managed::ThrowNew<System::ArgumentNullException>(
            "Argument cannot be null.\nParameter name: timeZoneId was null. timeZoneId:");
    }
    // Converted once, before the loop, so that each step is a plain comparison with the table's
    // narrow strings.
    std::string key = timeZoneId->ToUTF8();
    for (const Entry& e : kOlsonMap) {
        // Compares whole contents, with case: "utc" does not find "UTC", and "Pacific Standard
        // Time" does not stop at the longer "Pacific Standard Time (Mexico)" listed before it. The
        // managed string is made just for the match.
        if (key == e.key) return System::String::New(e.value);
    }
    // The type and text are those a .NET Dictionary gives for a missing key, so code that catches
    // that exception works here too.
    managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>(
        "The given key was not present in the dictionary.");
}

// Binds the class with no methods, whereas OlsonMapper below also binds Find. Renaming Find would
// change its bound name as well.
MORVA_BIND(CountryCodeMapper) {}

MORVA_BIND(OlsonMapper) { MORVA_METHOD(Find); }

}  // namespace Pinwale
