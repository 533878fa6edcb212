// Text helpers: the NG-word check through its normalization, blanks, number texts, Pascal case, counted
// replacement, level sprites, katakana and attaching under a parent.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/platform/Platform.h"
#include "game/api/JsonReader.h"
#include "game/common/MailUtil.h"
#include "game/common/StringUtils.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace stringutilstests {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Utils::Japanese;
using Vantor::Utils::Liro;
using Vantor::Utils::StringUtils;

// Adds nothing to the base fixture but a suite name; master tables, text resources and logger
// capture all come with the user world.
class StringUtilsTest : public usertest::UserWorldTest {};

// The list entries are folded as well as the message: the third word is written in full-width
// capitals, yet plain "cheat" has to hit it.
TEST_F(StringUtilsTest, NgWordsIgnoreBlanksCaseWidthAndKana) {
    // "baka" in hiragana, an ASCII word in lower case and one in full-width upper case.
    WriteMaster({usertest::NgWords({"\xE3\x81\xB0\xE3\x81\x8B", "idiot",
                                    "\xEF\xBC\xA3\xEF\xBC\xA8\xEF\xBC\xA5"
                                    "AT"})});
    // The half-width row holds three characters for two kana, so the voicing mark has to be joined
    // to its base before the search. The false rows mark the limits: an unvoiced ha is another
    // character, "idio" is only part of a word, and an empty message contains none of these words.
    const struct {
        const char* message;
        bool ng;
    } cases[] = {
        {"\xE3\x81\x82\xE3\x81\xB0\xE3\x81\x8B", true},     // hiragana inside a word
        {"\xE3\x83\x90\xE3\x82\xAB", true},                 // full-width katakana
        {"\xEF\xBE\x8A\xEF\xBE\x9E\xEF\xBD\xB6", true},     // half-width katakana with its voicing mark
        {"\xE3\x81\xB0 \xE3\x80\x80\t\xE3\x81\x8B", true},  // space, ideographic space and tab between
        {"you I D I O T", true},                            // spaced letters, upper case
        {"\xEF\xBD\x89\xEF\xBD\x84\xEF\xBD\x89\xEF\xBD\x8F\xEF\xBD\x94", true},  // full-width lower case
        {"cheat", true},                                                         // the full-width word, in ASCII
        {"\xE3\x81\xAF\xE3\x81\x8B", false},                                     // ha-ka: the voicing matters
        {"idio", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::HasNgWord(S(c.message)), c.ng) << c.message;
    // A null message counts as having no NG word and doesn't throw.
    EXPECT_FALSE(StringUtils::HasNgWord(nullptr));
}

// The blank entry shrinks to an empty text, and an empty text is found inside any text.
TEST_F(StringUtilsTest, AWordEmptyAfterNormalizationMatchesEverythingAndANewTableIsRead) {
    WriteMaster({usertest::NgWords({"idiot"})});
    // Checked before the second table is written, so the later hit can come only from the blank
    // entry, and only if the new table replaces what this call has read.
    EXPECT_FALSE(StringUtils::HasNgWord(S("hello")));
    WriteMaster({usertest::NgWords({"idiot", " \t "})});
    EXPECT_TRUE(StringUtils::HasNgWord(S("hello")));
    // Even the empty message matches now, while the test above expects false for it with ordinary
    // words.
    EXPECT_TRUE(StringUtils::HasNgWord(S("")));
}

TEST_F(StringUtilsTest, TextsAndNumbers) {
    // The literal is split because "b" is a hex digit and would otherwise be taken into the \x80
    // escape.
    EXPECT_EQ(U(StringUtils::TrimBlank(S(" a\xE3\x80\x80"
                                         "b\tc d "))),
              "abcd");
    EXPECT_EQ(U(StringUtils::TrimBlank(nullptr)), "");
    EXPECT_EQ(U(StringUtils::TrimBlank(S("\n"))), "\n") << "only the three blanks go";
    // Zero carries no sign, and a negative number brings its own minus. INT32_MIN is the edge
    // case, since its magnitude doesn't fit an int32.
    for (const auto& [value, text] : {std::pair{0, "0"}, {7, "+7"}, {-5, "-5"}, {INT32_MIN, "-2147483648"}})
        EXPECT_EQ(U(StringUtils::GetStringValueWithSign(value)), text);
    // Ids are padded with zeros to eight digits and grouped from the right: 1234 becomes 00001234,
    // then "00 001 234". A ninth digit widens the first group instead of being cut off.
    for (const auto& [id, text] :
         {std::pair{0, "00 000 000"}, {1234, "00 001 234"}, {12345678, "12 345 678"}, {123456789, "123 456 789"}})
        EXPECT_EQ(U(StringUtils::FormatPlayerId(id)), text);
    // An underscore is dropped and the letter after it raised; all other letters keep their case,
    // so "CASE" stays as it is. Leading, doubled and trailing underscores just vanish.
    for (const auto& [in, out] : {std::pair{"team_effect", "TeamEffect"},
                                  {"trio", "Trio"},
                                  {"a_b_c", "ABC"},
                                  {"mixed_CASE_x", "MixedCASEX"},
                                  {"_lead", "Lead"},
                                  {"two__gaps_", "TwoGaps"}})
        EXPECT_EQ(U(StringUtils::ToPascalCase(S(in))), out) << in;
    for (const auto& [level, name] : {std::pair{0, "mode_normal"}, {1, "mode_hard"}, {2, "mode_veryhard"}})
        EXPECT_EQ(U(StringUtils::GetLevelSpriteName(level)), name);
    // Empties the log first, so that the count at the end covers only the two bad levels.
    TakeLoggerLines();
    // A level outside 0 to 2 falls back to the normal sprite and logs one error per call.
    EXPECT_EQ(U(StringUtils::GetLevelSpriteName(3)), "mode_normal");
    EXPECT_EQ(U(StringUtils::GetLevelSpriteName(-1)), "mode_normal");
    EXPECT_EQ(TakeLoggerLines("Error").size(), 2u);
}

// Matches are taken from left to right, and replaced text is not searched again.
TEST_F(StringUtilsTest, ReplaceCountsFromTheLeft) {
    // With "aaa", the first "aa" becomes "a" and the single "a" left over no longer matches, which
    // gives "aa"; searching the result again would shrink it to "a". A count above the number of
    // matches replaces them all, zero replaces none, and -3 acts like one. An empty old value
    // changes nothing, and a null new value deletes the match.
    const struct {
        const char* input;
        const char* oldValue;
        const char* newValue;
        int count;
        const char* out;
    } cases[] = {
        {"a-a-a-a", "a", "b", 2, "b-b-a-a"}, {"a-a-a-a", "a", "b", 9, "b-b-b-b"}, {"a-a", "a", "b", -3, "b-a"},
        {"a-a", "a", "b", 0, "a-a"},         {"a-a", "", "b", 2, "a-a"},          {"", "a", "b", 1, ""},
        {"aaa", "aa", "a", 2, "aa"},         {"aaaa", "a", "aa", 2, "aaaaaa"},    {"x.x", "x", nullptr, 1, ".x"},
        {"abc", "z", "y", 1, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U(StringUtils::Replace(S(c.input), S(c.oldValue), S(c.newValue), c.count)), c.out)
            << c.input << " " << c.count;
    // A null input comes back as null, whereas a null old value returns the text unchanged.
    EXPECT_EQ(StringUtils::Replace(nullptr, S("a"), S("b"), 1), nullptr);
    EXPECT_EQ(U(StringUtils::Replace(S("ab"), nullptr, S("b"), 1)), "ab");
}

TEST_F(StringUtilsTest, KatakanaKeepsWiWeAndOtherCharacters) {
    // small a .. n map up by 0x60; wi, we, vu and everything else stay.
    EXPECT_EQ(U(Japanese::ToKatakana(S("\xE3\x81\x81\xE3\x82\x93"))), "\xE3\x82\xA1\xE3\x83\xB3");
    // Split before "Ab1" because "A" and "b" are hex digits and would extend the escape. The last
    // character is already katakana and has to pass through.
    EXPECT_EQ(U(Japanese::ToKatakana(S("\xE3\x82\x90\xE3\x82\x91\xE3\x82\x94"
                                       "Ab1\xE3\x82\xA2"))),
              "\xE3\x82\x90\xE3\x82\x91\xE3\x82\x94"
              "Ab1\xE3\x82\xA2");
    // The range from small a (0x3041) to n (0x3093) holds 83 characters; without wi and we, 81
    // remain. The loop also runs over the katakana block, so a katakana character reported as
    // mapped would break the count.
    int mapped = 0;
    for (char16_t c = 0x3000; c < 0x3100; ++c) mapped += Japanese::HasKatakana(c) ? 1 : 0;
    EXPECT_EQ(mapped, 81);
}

TEST_F(StringUtilsTest, DeltaLabelsAndAttachingUnderAParent) {
    auto* label = managed::New<MorvaEngine::GameObject>(S("label"))->AddComponent<UILabel>();
    // The text is corrected minus raw: 85 - 100 gives "(-15)" in red. No change counts as good and
    // is green.
    const struct {
        int raw, corrected;
        const char* text;
        bool green;
    } cases[] = {{100, 100, "(0)", true}, {100, 85, "(-15)", false}, {85, 100, "(+15)", true}};
    for (const auto& c : cases) {
        StringUtils::SetDeltaValueUILabel(label, c.raw, c.corrected);
        EXPECT_EQ(U(label->get_text()), c.text);
        const MorvaEngine::Color color = label->get_color();
        EXPECT_EQ(color.r, c.green ? 0.0f : 1.0f);
        EXPECT_EQ(color.g, c.green ? 1.0f : 0.0f);
        EXPECT_EQ(color.b, 0.0f);
    }

    auto* parent = managed::New<MorvaEngine::GameObject>(S("parent"));
    parent->set_layer(5);
    auto* child = managed::New<MorvaEngine::GameObject>(S("child"));
    auto* grandchild = managed::New<MorvaEngine::GameObject>(S("grandchild"));
    grandchild->get_transform()->set_parent(child->get_transform());
    // Position and scale start away from their rest values so that the reset done by AddChild can
    // be seen.
    child->get_transform()->set_localPosition(MorvaEngine::Vector3{3.0f, 4.0f, 5.0f});
    child->get_transform()->set_localScale(MorvaEngine::Vector3{2.0f, 2.0f, 2.0f});
    // Without a parent the child is handed back unattached; this has to be checked before the
    // successful call further down gives it one.
    EXPECT_EQ(Liro::AddChild(nullptr, child), child);
    EXPECT_EQ(child->get_transform()->get_parent(), nullptr);
    EXPECT_EQ(Liro::AddChild(parent, nullptr), nullptr);
    EXPECT_EQ(Liro::AddChild(parent, child), child);
    EXPECT_EQ(child->get_transform()->get_parent(), parent->get_transform());
    // Attaching puts the child at the parent's origin with unit scale and doesn't preserve its
    // earlier placement.
    EXPECT_EQ(child->get_transform()->get_localPosition().x, 0.0f);
    EXPECT_EQ(child->get_transform()->get_localScale().y, 1.0f);
    EXPECT_EQ(child->get_layer(), 5);
    EXPECT_EQ(grandchild->get_layer(), 0) << "only the child itself takes the layer";
}

TEST_F(StringUtilsTest, TheBanMailCarriesItsSubjectAndTheFilledBodyEncoded) {
    // Each row is a key and two text columns separated by tabs. The expected mail uses the last
    // column, "Ban appeal & more" and not "BAN".
    AddTextResources({{"Default/I18n/support",
                       "support_mail_local_part\thelp\thelp\n"
                       "support_mail_domain\t@example.com\t@example.com\n"
                       "support_mail_title_ban\tBAN\tBan appeal & more\n"
                       "support_mail_title_other\tOTHER\tOther\n"
                       "support_mail_body_ban\tB\tid={player_id};name={player_name};os={os_name};"
                       "device={device_name};free={free_disk_space}\n"
                       "support_mail_body_other\tO\tother {player_id}\n"}});
    // The space and the slash in the name show that filled-in values are encoded too, not just the
    // template around them.
    Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1234,"name":"Mi ra/"})"))));
    using Vantor::Utils::MailUtil;
    const std::string ban = U(MailUtil::CreateMailText(MailUtil::MailType::Ban));
    // Stops right before the OS name, which depends on the machine running the test.
    const std::string head =
        "mailto:help@example.com?subject=Ban%20appeal%20%26%20more&body=id%3D1234%3Bname%3DMi%20ra%2F%3Bos%3D";
    ASSERT_EQ(ban.substr(0, head.size()), head);
    // The free storage: kilobytes / 1024 with group separators, then "MB".
    std::string mb = std::to_string(Pinwale::Platform::GetDiskFreeSpace() / 1024);
    // Works from the right, so an insertion never shifts the positions still to come: "12345" gets
    // its comma at 2 and becomes "12,345". Stopping above 0 avoids a leading comma.
    for (int at = int(mb.size()) - 3; at > 0; at -= 3) mb.insert(size_t(at), ",");
    std::string encoded;
    for (char c : mb) encoded += c == ',' ? std::string("%2C") : std::string(1, c);
    // The 12 is the length of "%3Bfree%3D" (10) plus "MB" (2), so the slice covers exactly the
    // last field.
    EXPECT_EQ(ban.substr(ban.size() - encoded.size() - 12), "%3Bfree%3D" + encoded + "MB");
    EXPECT_NE(ban.find("%3Bdevice%3D"), std::string::npos);
    EXPECT_EQ(ban.find('/', head.size()), std::string::npos) << "the whole body is encoded";
    const std::string other = U(MailUtil::CreateMailText(MailUtil::MailType::Other));
    EXPECT_EQ(other, "mailto:help@example.com?subject=Other&body=other%201234");
    // Escape does no percent encoding; it turns every slash into an underscore, one for one.
    EXPECT_EQ(U(MailUtil::Escape(S("a/b//c"))), "a_b__c");
    // The player is held statically by User and would otherwise outlive this test.
    Vantor::Common::User::set_Player(nullptr);
}

}  // namespace
}  // namespace stringutilstests
