// The plug-ins' text helpers: query texts to dictionaries and back, URI component escapes, Base64.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugins/ios/StringCategories.h"

namespace {

using ios::PlistValue;
using morva::plugins::Base64Encode::stringEncodedWithBase64;
using morva::plugins::QueryString::dictionaryWithQueryString;
using morva::plugins::QueryString::queryString;
using morva::plugins::QueryString::queryStringWithPrefix;
using morva::plugins::URIEncoding::stringByDecodingURIComponent;
using morva::plugins::URIEncoding::stringByEncodingURIComponent;

// A dictionary as "key=value;key=[a,b]" in key order, for comparing.
std::string Describe(const PlistValue& dictionary) {
    std::string out;
    for (const auto& [key, value] : dictionary.Entries()) {
        if (!out.empty()) out += ';';
        out += key + "=";
        if (value.GetKind() == PlistValue::Kind::Array) {
            out += '[';
            for (size_t i = 0; i < value.Count(); ++i) out += (i ? "," : "") + value.At(i).AsString();
            out += ']';
        } else {
            out += value.AsString();
        }
    }
    return out;
}

TEST(StringCategoriesTest, QueryTextsReadIntoDictionaries) {
    struct Case {
        const char* text;
        const char* dictionary;
    } cases[] = {
        {"a=1&b&=3&c=", "a=1;c="},                     // no "=", no name: skipped; empty value kept
        {"k[]=1&k[]=2", "k[]=[1,2]"},                  // a list under the bracketed name
        {"k[]=1", "k[]=1"},                            // one value stays a value
        {"k[]=1&k[]=2&k[]=3&k=4", "k=4;k[]=[1,2,3]"},  // the plain name is another key
        {"a=1&a=2", "a=2"},                            // a later value replaces
        {"", ""},
        {"&&&", ""},
        {"n%20m=v%26w&plus=1+2", "n m=v&w;plus=1+2"},  // escapes decoded, "+" kept
        {"%E3%81%82=%e2%9c%93", "\xE3\x81\x82=\xE2\x9C\x93"},
        {"bad=%zz&short=%4&half=%E3%81&ok=1", "ok=1"},  // parts that do not decode are left out
        {"a==b", "a==b"},                               // only the first "=" splits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Describe(dictionaryWithQueryString(c.text)), c.dictionary);
    }
}

TEST(StringCategoriesTest, DictionariesWriteQueryTextsThatReadBackTheSame) {
    PlistValue dictionary = PlistValue::MakeDictionary();
    dictionary.Set("a", PlistValue::String("1 2&3"));
    PlistValue list = PlistValue::MakeArray();
    list.Append(PlistValue::String("x"));
    list.Append(PlistValue::String("y/z"));
    dictionary.Set("k[]", list);
    dictionary.Set("list", list);
    dictionary.Set("n", PlistValue::Integer(7));
    dictionary.Set("r", PlistValue::Real(0.5));
    dictionary.Set("\xC3\xA9", PlistValue());  // a missing value writes as empty
    EXPECT_EQ(queryString(dictionary), "a=1%202%263&k[]=x&k[]=y%2Fz&list[]=x&list[]=y%2Fz&n=7&r=0.5&%C3%A9=");
    EXPECT_EQ(queryStringWithPrefix(dictionary, true).substr(0, 3), "?a=");
    EXPECT_EQ(queryStringWithPrefix(PlistValue::MakeDictionary(), true), "");

    PlistValue texts = PlistValue::MakeDictionary();
    texts.Set("name", PlistValue::String("n=m&o p"));
    texts.Set("k[]", list);
    EXPECT_EQ(Describe(dictionaryWithQueryString(queryString(texts))), Describe(texts));
}

TEST(StringCategoriesTest, URIComponentsEscapeAllButUnreservedCharacters) {
    EXPECT_EQ(stringByEncodingURIComponent("!*'();:@&=+$,/?%#[] -_.~aZ09"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20-_.~aZ09");
    EXPECT_EQ(stringByEncodingURIComponent("k[]", "[]"), "k[]");
    EXPECT_EQ(stringByEncodingURIComponent("\xC3\xA9\n"), "%C3%A9%0A");

    struct Case {
        const char* text;
        std::optional<std::string> decoded;
    } cases[] = {{"a%2Bb+c", "a+b+c"},        {"%c3%a9", "\xC3\xA9"}, {"plain", "plain"},    {"", ""},
                 {"%", std::nullopt},         {"%4", std::nullopt},   {"%G0", std::nullopt}, {"%C3", std::nullopt},
                 {"%ED%A0%80", std::nullopt},  // a surrogate is no UTF-8 character
                 {"%C0%AF", std::nullopt}};    // nor is an overlong form
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringByDecodingURIComponent(c.text), c.decoded);
    }
}

TEST(StringCategoriesTest, TextsEncodeAsPaddedBase64) {
    struct Case {
        const char* text;
        const char* base64;
    } cases[] = {{"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"\xFF\xFE\xFD\xFC", "//79/A=="}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringEncodedWithBase64(c.text), c.base64);
    }
}

}  // namespace
