// The server's readers of what clients send beyond what the HTTP layer reads: form fields (bodies
// and queries) and JSON texts carried in a field.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "tools/sample-server/FormBody.h"

namespace {

using MorvaSampleServer::FormFields;

// Feeds tables of texts to the form and JSON readers and compares what is accepted with what is
// refused. An accepted form must give its decoded pairs in the order sent, duplicates kept, and a
// refused one must leave a reason. The limits are tried from both sides, at the largest size that
// passes and one step beyond it. Each table row gets fresh outputs, so no row can pass on what
// another left behind.
TEST(FormFields, ReadsTheClientsFormEncodingAndRefusesMalformedForms) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::string text;
        bool ok;
        Pairs fields;
    };
    const Case cases[] = {
        {"", true, {}},
        {"XXX=XXX&gacha_id=12", true, {{"XXX", "XXX"}, {"gacha_id", "12"}}},
        {"a=1&a=2&a=3", true, {{"a", "1"}, {"a", "2"}, {"a", "3"}}},
        {"name=J%C3%B6rg+B&json=%7B%22a%22%3A1%7D", true, {{"name", "J\xC3\xB6rg B"}, {"json", "{\"a\":1}"}}},
        {"dummy", true, {{"dummy", ""}}},
        {"a=x=y", true, {{"a", "x=y"}}},
        {"a=1&&b=2", false, {}},
        {"a=1&", false, {}},
        {"=1", false, {}},
        {"a=%zz", false, {}},
        {"a=%4", false, {}},
        {"a=%C3", false, {}},        // a cut UTF-8 sequence
        {"a=%C0%AF", false, {}},     // an overlong one
        {"a=%ED%A0%80", false, {}},  // a surrogate
    };
    for (const Case& c : cases) {
        FormFields fields;
        std::string reason;
        EXPECT_EQ(MorvaSampleServer::ParseFormFields(c.text, fields, reason), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(fields.All(), c.fields) << c.text;
        } else {
            EXPECT_FALSE(reason.empty()) << c.text;
        }
    }
    std::string many;
    // The <= makes one field more than the limit: were it 3, the text would be
    // f0=1&f1=1&f2=1&f3=1. Cutting at the last & below leaves exactly the limit, which must still
    // be accepted.
    for (size_t i = 0; i <= MorvaSampleServer::kMaxFormFields; ++i) many += (i ? "&f" : "f") + std::to_string(i) + "=1";
    FormFields fields;
    std::string reason;
    EXPECT_FALSE(MorvaSampleServer::ParseFormFields(many, fields, reason));
    EXPECT_TRUE(MorvaSampleServer::ParseFormFields(many.substr(0, many.rfind('&')), fields, reason));
}

TEST(JsonText, ReadsOneBoundedValueAndRefusesTheRest) {
    const std::string deepest =
        std::string(MorvaSampleServer::kMaxJsonDepth, '[') + std::string(MorvaSampleServer::kMaxJsonDepth, ']');
    const std::string tooDeep = "[" + deepest + "]";
    // A megabyte of opening brackets: a reader that recursed once per level without a bound would
    // run out of stack here instead of answering false.
    const std::string hostile = std::string(1 << 20, '[');
    struct Case {
        std::string text;
        bool ok;
    };
    // The text with the NUL in it is built with its length, 9: seven characters of JSON, the NUL
    // and a brace. Taken as a plain C string it would end at the NUL and read as valid.
    const Case cases[] = {
        {R"({"teams":[{"id":1,"members":[3,4]}]})", true},
        {deepest, true},
        {tooDeep, false},
        {hostile, false},
        {"{} {}", false},
        {"{\"a\":1}trailing", false},
        {std::string("{\"a\":1}\0{", 9), false},
        {"\"\xC3\"", false},
        {"", false},
    };
    for (const Case& c : cases) {
        rapidjson::Document document;
        EXPECT_EQ(MorvaSampleServer::ReadJsonText(c.text, document), c.ok) << c.text.substr(0, 60);
    }
}

}  // namespace
