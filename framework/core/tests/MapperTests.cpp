/*
 * Checks the two fixed lookup tables of the mappers. The country table is walked by index for its
 * size, key order and a few known entries, while the time zone table is queried through Find,
 * including the ids it must refuse.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/core/CoreRegistration.h"
#include "framework/core/mapping/Mappers.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

TEST(Mappers, CountryTableHoldsEachCodeOnceWithTheOldTwo) {
    // An entry added to or taken from the table must be matched by a change to this count.
    ASSERT_EQ(CountryCodeMapper::EntryCount(), 137);
    std::set<std::string_view> keys;
    // These stay empty when their key is not in the table, so a lost entry fails the comparisons
    // after the loop.
    std::string_view scg, taj, jpn;
    for (int32_t i = 0; i < CountryCodeMapper::EntryCount(); ++i) {
        EXPECT_TRUE(keys.insert(CountryCodeMapper::KeyAt(i)).second) << CountryCodeMapper::KeyAt(i);
        EXPECT_EQ(CountryCodeMapper::ValueAt(i).size(), 2u);
        if (i > 0) {
            // Each key must be strictly greater than the one before it, so neighbours that are
            // equal fail as well as those out of order.
            EXPECT_LT(CountryCodeMapper::KeyAt(i - 1), CountryCodeMapper::KeyAt(i));
        }
        if (CountryCodeMapper::KeyAt(i) == "SCG") scg = CountryCodeMapper::ValueAt(i);
        if (CountryCodeMapper::KeyAt(i) == "TAJ") taj = CountryCodeMapper::ValueAt(i);
        if (CountryCodeMapper::KeyAt(i) == "JPN") jpn = CountryCodeMapper::ValueAt(i);
    }
    EXPECT_EQ(scg, "CS");
    EXPECT_EQ(taj, "TJ");
    EXPECT_EQ(jpn, "JP");
}

TEST(Mappers, OlsonFindIsExactAndFailsAsTyped) {
    EXPECT_EQ(OlsonMapper::EntryCount(), 100);
    EXPECT_TRUE(OlsonMapper::Find(System::String::New("Tokyo Standard Time"))->EqualsUtf8("Asia/Tokyo"));
    EXPECT_TRUE(OlsonMapper::Find(System::String::New("Tonga Standard Time"))->EqualsUtf8("Pacific/Tongatapu"));
    EXPECT_TRUE(OlsonMapper::Find(System::String::New("UTC"))->EqualsUtf8("Etc/GMT"));

    struct Case {
        const char* id;  // null: absent
        const char* exceptionClass;
    };
    // An empty id is refused like a null one. The lower-case id passes that check but matches no
    // key, because the lookup respects case, and fails with a different exception class.
    const Case cases[] = {{nullptr, "ArgumentNullException"},
                          {"", "ArgumentNullException"},
                          {"tokyo standard time", "KeyNotFoundException"}};
    for (const Case& c : cases) {
        System::Exception* e =
            managed::CatchManaged([&] { OlsonMapper::Find(c.id ? System::String::New(c.id) : nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetClass()->GetName(), std::string(c.exceptionClass));
        if (std::string(c.exceptionClass) == "ArgumentNullException") {
            // Only the argument failures carry this text; the failed lookup is checked by class
            // alone.
            EXPECT_NE(e->get_Message()->ToUTF8().find("timeZoneId was null. timeZoneId:"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace Pinwale
