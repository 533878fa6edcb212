// Endpoints and keys from the deployment settings, the development path, the build properties, and the
// localization: the language, the local dictionaries, lookups with named values and ordinals.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/common/Config.h"
#include "game/common/I18n.h"
#include "game/common/LabelLocalization.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace commontest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::I18n;
using Vantor::Common::BuildInjectedProperty;
using Vantor::Common::Config;
using Vantor::Common::Env;

// A full set of settings in which the API host alone varies, so each test can tell which value it
// is looking at. All hosts use a reserved domain that does not resolve.
ios::DeploymentSettings Deployment(const char* apiHost) {
    ios::DeploymentSettings settings;
    settings.SetString("apiHost", apiHost);
    settings.SetString("assetHost", "https://assets.vantor.invalid/");
    settings.SetString("chatHost", "chat.vantor.invalid");
    settings.SetInteger("chatPort", 6667);
    settings.SetString("masterDatabaseKey", "0123456789abcdef0123456789abcdef");
    settings.SetString("assetBundleKey", "Kp9#vQ2!mX7$wL4&zR8*tB1(nF5)hJ3^");
    return settings;
}

class ConfigTest : public gametest::GameWorldTest {};

// The deployment describes production alone. Choosing another environment must not fall back to
// production's hosts, or a development build would talk to the live servers.
TEST_F(ConfigTest, ProductionEndpointsComeFromTheDeploymentAndOtherEnvironmentsHaveNone) {
    SetDeployment(Deployment("https://api.vantor.invalid/"));
    EXPECT_EQ(Config::get_CurrentEnvironment(), Env::Prod);
    EXPECT_EQ(U(Config::get_CurrentApiHost()), "https://api.vantor.invalid/");
    // The plain and the SSL host come from the same setting; they differ just for a loopback
    // address, as the next test shows.
    EXPECT_EQ(U(Config::get_CurrentApiSslHost()), "https://api.vantor.invalid/");
    EXPECT_EQ(U(Config::get_CurrentAssetsHost()), "https://assets.vantor.invalid/");
    EXPECT_EQ(U(Config::get_CurrentIrcHost()), "chat.vantor.invalid");
    EXPECT_EQ(Config::get_CurrentIrcPort(), 6667);
    EXPECT_EQ(U(Config::get_MasterDatabaseKey()), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(U(Config::get_AssetBundleKey()), "Kp9#vQ2!mX7$wL4&zR8*tB1(nF5)hJ3^");

    for (Env env : {Env::Tst, Env::Dev, Env::Stg}) {
        // The deployment stays in place, so the empty hosts come from the environment and not from
        // missing settings.
        Config::set_CurrentEnvironment(env);
        EXPECT_EQ(U(Config::get_CurrentApiHost()), "");
        EXPECT_EQ(U(Config::get_CurrentApiSslHost()), "");
        EXPECT_EQ(U(Config::get_CurrentAssetsHost()), "");
        EXPECT_EQ(U(Config::get_CurrentIrcHost()), "");
        EXPECT_EQ(Config::get_CurrentIrcPort(), 0);
        // The database key does not depend on the environment, unlike the endpoints.
        EXPECT_EQ(U(Config::get_MasterDatabaseKey()), "0123456789abcdef0123456789abcdef");
    }
}

TEST_F(ConfigTest, TheApiHostIsSpokenToOverHttpsExceptOnTheLoopbackAddress) {
    const struct {
        const char* setting;
        const char* host;
        const char* sslHost;
    } cases[] = {
        {"http://api.vantor.invalid/", "https://api.vantor.invalid/", "https://api.vantor.invalid/"},
        {"HTTP://api.vantor.invalid:8080/v1/", "https://api.vantor.invalid:8080/v1/",
         "https://api.vantor.invalid:8080/v1/"},
        {"http://127.0.0.1:18080/", "http://127.0.0.1:18080/", "https://127.0.0.1:18080/"},
        {"http://localhost/", "https://localhost/", "https://localhost/"},
        {"https://127.0.0.1:8443/", "https://127.0.0.1:8443/", "https://127.0.0.1:8443/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Settings are replaced for each case, so this also needs Config to read them afresh and
        // not keep the first host.
        SetDeployment(Deployment(c.setting));
        EXPECT_EQ(U(Config::get_CurrentApiHost()), c.host) << c.setting;
        EXPECT_EQ(U(Config::get_CurrentApiSslHost()), c.sslHost) << c.setting;
    }
    ios::DeploymentSettings noPort = Deployment("https://a/");
    // A port above 65535 is refused and reads as 0, the same value an environment without
    // endpoints gives.
    noPort.SetInteger("chatPort", 70000);
    SetDeployment(noPort);
    EXPECT_EQ(Config::get_CurrentIrcPort(), 0);  // no port of TCP
    // A port that is absent is a different case from one that is out of range: it takes the
    // default 6667.
    SetDeployment(ios::DeploymentSettings());
    EXPECT_EQ(Config::get_CurrentIrcPort(), 6667);
}

// "default-environment" is a stored value that means no path, so it reads as empty, just like a
// missing entry.
TEST_F(ConfigTest, TheDevelopmentPathIsEmptyForNoneOrTheDefaultAndKeepsItsFirstValue) {
    EXPECT_EQ(U(Config::get_XDevelopmentPath()), "");
    MorvaEngine::PlayerPrefs::SetString(S("x_development_path"), S("default-environment"));
    EXPECT_EQ(U(Config::get_XDevelopmentPath()), "");
    // Drops whatever Config kept from the reads above, so the next one has to look at PlayerPrefs
    // again.
    Config::ResetForTests();
    MorvaEngine::PlayerPrefs::SetString(S("x_development_path"), S("qa1"));
    EXPECT_EQ(U(Config::get_XDevelopmentPath()), "qa1");
    // A change stored after the first non-empty read has no effect until a reset: the path stays
    // "qa1".
    MorvaEngine::PlayerPrefs::SetString(S("x_development_path"), S("qa2"));
    EXPECT_EQ(U(Config::get_XDevelopmentPath()), "qa1");
}

// The first reads find no resource and give empty texts. The later ones see the resource added in
// between, which they could not if the first result were kept.
TEST_F(ConfigTest, BuildPropertiesAreReadFromTheirResourceOnEveryCall) {
    EXPECT_EQ(U(BuildInjectedProperty::get_BuildNo()), "");  // no resource
    EXPECT_EQ(U(BuildInjectedProperty::get_BuildEnvironment()), "");
    AddTextResources({{"BuildInjectProperty", R"({"build_no":"1042","build_env":"sample","build_tag":null})"}});
    EXPECT_EQ(U(BuildInjectedProperty::get_BuildNo()), "1042");
    EXPECT_EQ(U(BuildInjectedProperty::get_BuildEnvironment()), "sample");
    // A JSON null and a missing name both come back as empty text, and neither logs a warning.
    EXPECT_EQ(U(BuildInjectedProperty::getProperty(S("build_tag"))), "");
    EXPECT_EQ(U(BuildInjectedProperty::getProperty(S("missing"))), "");
    EXPECT_TRUE(TakeLoggerLines("Warn").empty());
}

TEST_F(ConfigTest, ABuildPropertyTextThatIsNoObjectGivesEmptyTextsWithAWarning) {
    // Valid JSON, but an array: the names cannot be looked up in it. One read gives one warning,
    // while a missing resource gives none.
    AddTextResources({{"BuildInjectProperty", R"(["build_no","1042"])"}});
    EXPECT_EQ(U(BuildInjectedProperty::get_BuildNo()), "");
    EXPECT_EQ(TakeLoggerLines("Warn").size(), 1u);
}

// --- Localization ----------------------------------------------------------------------------------

class I18nTest : public gametest::GameWorldTest {
  protected:
    // Each line is a key, the Japanese and the English text, split by tabs. Apart from the plain
    // "ui_ok", the lines each try one rule: an escaped line break, a comment, a blank line, a
    // missing key, a missing field, surplus fields with a carriage return, and a key that a second
    // resource repeats.
    void AddCommon() {
        AddTextResources({{"Default/I18n/common",
                           "ui_ok\tはい\tOK\n"
                           "greeting\tこんにちは\tHello\\nWorld\n"
                           "// comment\tコメント\tcomment\n"
                           "\n"
                           "\tキーなし\tno key\n"
                           "short\t短い\n"
                           "welcome\tようこそ{name}さん\tWelcome, {name}!\textra\tfields\r\n"
                           "dup\t一\tfirst\n"}});
    }
    // Passes null for the values, so placeholders such as {name} come back as written.
    static std::string Text(const char* key) { return U(I18n::GetMessage(S(key), nullptr)); }
};

// Japanese is 0 and English is 1. A device language that is neither, such as "fr", counts as
// English.
TEST_F(I18nTest, TheLanguageFollowsTheDeviceUntilChosenAndReadingStoresNothing) {
    SetDeviceLanguage("ja");
    EXPECT_EQ(I18n::get_CurrentLanguage(), 0);
    EXPECT_EQ(U(I18n::get_CurrentLanguageString()), "ja");
    SetDeviceLanguage("en");
    EXPECT_EQ(I18n::get_CurrentLanguage(), 1);
    EXPECT_EQ(U(I18n::get_CurrentLanguageString()), "en");
    SetDeviceLanguage("fr");
    EXPECT_EQ(U(I18n::get_CurrentLanguageString()), "en");
    // Reading must leave no entry behind, or the first device language would be fixed as if the
    // player had chosen it.
    EXPECT_FALSE(MorvaEngine::PlayerPrefs::HasKey(S("CurrentLanguage")));

    // From here the stored choice wins, so switching the device to English changes nothing.
    I18n::set_CurrentLanguage(0);
    SetDeviceLanguage("en");
    EXPECT_EQ(U(I18n::get_CurrentLanguageString()), "ja");
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(MorvaEngine::PlayerPrefs::GetInt(S("CurrentLanguage"), -1), 0);
}

TEST_F(I18nTest, LocalDictionaryLinesFollowTheFileRules) {
    AddCommon();
    // "later" repeats "dup" to show which resource wins. "outside" lies beyond the I18n folder; if
    // it were read, "ui_ok" could come back as "outside".
    AddTextResources({{"Default/I18n/later", "dup\t二\tsecond\n"}, {"Default/Other/outside", "ui_ok\t外\toutside\n"}});
    const struct {
        const char* key;
        const char* english;
        const char* japanese;
    } cases[] = {
        {"ui_ok", "OK", "はい"},
        {"greeting", "Hello\nWorld", "こんにちは"},  // the two characters \n become a line break
        {"// comment", "", ""},                      // comments and key-less lines add nothing
        {"", "", ""},
        {"short", "", "短い"},                                  // too few fields for English
        {"welcome", "Welcome, {name}!", "ようこそ{name}さん"},  // fields past the third are ignored
        {"dup", "second", "二"},                                // the resource read last wins
        {"absent", "", ""},
    };
    // Setting the language empties the dictionary, so the same table can be checked in English and
    // then in Japanese. "short" shows that a line counts per language: its Japanese text is found
    // although the English one is missing.
    I18n::set_CurrentLanguage(1);
    for (const auto& c : cases) EXPECT_EQ(Text(c.key), c.english) << c.key;
    I18n::set_CurrentLanguage(0);
    for (const auto& c : cases) EXPECT_EQ(Text(c.key), c.japanese) << c.key;
}

TEST_F(I18nTest, ChangingTheLanguageEmptiesTheDictionaryAndTheNextLookupReloadsIt) {
    I18n::set_CurrentLanguage(1);
    AddCommon();
    // This lookup loads the dictionary, which the next steps need: a resource added before the
    // first load would simply be read with the rest.
    EXPECT_EQ(Text("ui_ok"), "OK");
    // The same language keeps the loaded dictionary: a resource added now is not read.
    AddTextResources({{"Default/I18n/added", "added\t追加\tadded\n"}});
    I18n::set_CurrentLanguage(1);
    EXPECT_EQ(Text("added"), "");
    // Another language empties it; the resources (unloaded after the first read) load again.
    I18n::set_CurrentLanguage(0);
    EXPECT_EQ(Text("ui_ok"), "はい");
    EXPECT_EQ(Text("added"), "追加");
}

TEST_F(I18nTest, NamedValuesFillPlaceholdersAndWithoutAMasterDatabaseTheLocalDictionaryAnswers) {
    I18n::set_CurrentLanguage(1);
    AddCommon();
    // Keys are placeholder names without braces: "name" fills {name}.
    auto* values = managed::New<managed::Dictionary<System::String*, System::String*>>();
    values->set_Item(S("name"), S("Rin"));
    EXPECT_EQ(U(I18n::GetMessage(S("welcome"), values)), "Welcome, Rin!");
    // The local lookup gives the same text as the general one, since there is no master database
    // to ask first.
    EXPECT_EQ(U(I18n::GetMessageLocal(S("welcome"), values)), "Welcome, Rin!");
    EXPECT_EQ(U(I18n::GetMessage(S("welcome"), nullptr)), "Welcome, {name}!");  // null: no formatting
    // A key written in the code reads the same.
    EXPECT_EQ(U(I18n::GetMessage("welcome", values)), "Welcome, Rin!");
    EXPECT_EQ(U(I18n::GetMessage("welcome")), "Welcome, {name}!");
    // Confirms the condition the results above rest on: with a database file present, GetMessage
    // might have answered from it.
    EXPECT_FALSE(Vantor::Database::MasterSqliteClient::get_FileExists());
}

// The last two digits decide before the last one: 11, 12 and 13 take "th", and so do 111 and 1013,
// while 21 and 101 take "st". Zero and negative numbers get no suffix.
TEST_F(I18nTest, OrdinalsInEnglishAndPlainNumbersOtherwise) {
    I18n::set_CurrentLanguage(1);
    const struct {
        int32_t number;
        const char* text;
    } english[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},       {4, "4th"},   {11, "11th"},
                   {12, "12th"},   {13, "13th"},   {21, "21st"},     {22, "22nd"}, {101, "101st"},
                   {111, "111th"}, {112, "112th"}, {1013, "1013th"}, {0, "0"},     {-1, "-1"}};
    for (const auto& c : english) EXPECT_EQ(U(I18n::Ordinalize(c.number)), c.text) << c.number;
    I18n::set_CurrentLanguage(0);
    // The same number gives "21st" in English, so the ending depends on the language and not on
    // the value.
    EXPECT_EQ(U(I18n::Ordinalize(21)), "21");
}

TEST_F(I18nTest, TheCommonButtonTextsAreLookedUpAtFirstUseAndAgainAfterALanguageChange) {
    I18n::set_CurrentLanguage(1);
    AddTextResources({{"Default/I18n/common",
                       "ui_ok\tはい\tOK\nui_yes\tはい\tYes\nui_no\tいいえ\tNo\n"
                       "ui_close\t閉じる\tClose\n"}});
    using Vantor::StaticResource::Message;
    // Reads one text before the language changes, so the later check of the same text would catch
    // a value kept from English.
    EXPECT_EQ(U(Message::get_Yes()), "Yes");
    // Choosing the language in use again changes nothing.
    I18n::set_CurrentLanguage(1);
    EXPECT_EQ(U(Message::get_Close()), "Close");
    // A world change's language: a popup opened afterwards reads its buttons in it.
    I18n::set_CurrentLanguage(0);
    EXPECT_EQ(U(Message::get_Ok()), "はい");
    EXPECT_EQ(U(Message::get_Yes()), "はい");
    EXPECT_EQ(U(Message::get_No()), "いいえ");
    EXPECT_EQ(U(Message::get_Close()), "閉じる");
    // These three texts come back although the resource added above has no line for them, so they
    // do not depend on that dictionary.
    EXPECT_EQ(U(Message::get_ConfirmApplicationQuit()), "終了しますか?");
    EXPECT_EQ(U(Message::get_TitleCacheClear()), "人生リセット");
    EXPECT_EQ(U(Message::get_CacheClear()), "アプリのキャッシュを削除しますか？\n※セーブデータも消えます。");
}

TEST_F(I18nTest, ALocalizedLabelTakesItsKeysTextAtStartAndFollowsALanguageChangeShownOrHidden) {
    I18n::set_CurrentLanguage(1);
    AddCommon();
    // An object kept across screens (as the loading indicator and the mission banner are): its own UI root,
    // its labels set once at start; a later language change reaches it as it reaches a screen's.
    auto* root = managed::New<MorvaEngine::GameObject>(S("Kept"));
    root->AddComponent<UIRoot>();
    MorvaEngine::Object::DontDestroyOnLoad(root);
    struct Case {
        const char* key;  // null: no key set
        const char* english;
        const char* japanese;
        bool hidden;  // hidden while the language changes
    };
    // An empty or null key leaves the label's text alone, whereas a key that no dictionary has
    // sets it to empty. The hidden cases check that a change of language missed while inactive is
    // made up for later.
    const Case cases[] = {{"ui_ok", "OK", "はい", false},
                          {"ui_ok", "OK", "はい", true},
                          {"greeting", "Hello\nWorld", "こんにちは", false},
                          {"missing", "", "", false},
                          {"", "placeholder", "placeholder", false},
                          {nullptr, "placeholder", "placeholder", true}};
    // Kept in the order of `cases`, so one index serves both in the loops below.
    std::vector<std::pair<UILabel*, Vantor::Common::UI::LabelLocalization*>> shown;
    for (const Case& c : cases) {
        auto* go = managed::New<MorvaEngine::GameObject>(S("Caption"));
        go->get_transform()->set_parent(root->get_transform());
        auto* label = go->AddComponent<UILabel>();
        // A text that is in no dictionary, so a label that was left untouched can be told from one
        // that was set.
        label->set_text(S("placeholder"));
        auto* localized = go->AddComponent<Vantor::Common::UI::LabelLocalization>();
        if (c.key != nullptr) localized->key = S(c.key);
        EXPECT_EQ(U(label->get_text()), "placeholder");  // nothing before Start
        shown.emplace_back(label, localized);
    }
    // Runs Start on every label, which is when the first lookup takes place.
    Frame();
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(U(shown[i].first->get_text()), cases[i].english);
        EXPECT_EQ(shown[i].second->get_Key(), shown[i].second->key.Get());
        // Hidden after its Start, so the label has its English text before it misses the change.
        if (cases[i].hidden) shown[i].first->get_gameObject()->SetActive(false);
    }
    // No frame passes after this: visible labels must have the new text as soon as the call
    // returns.
    I18n::set_CurrentLanguage(0);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        // A hidden label keeps its text until it shows again.
        EXPECT_EQ(U(shown[i].first->get_text()), cases[i].hidden ? cases[i].english : cases[i].japanese);
        // Showing a label catches up at once, again without a frame. For those already visible the
        // call changes nothing.
        shown[i].first->get_gameObject()->SetActive(true);
        EXPECT_EQ(U(shown[i].first->get_text()), cases[i].japanese);
    }
    // Shown again in the same language, a label is left as the code may have set it since.
    shown[0].first->set_text(S("set by the screen"));
    shown[0].first->get_gameObject()->SetActive(false);
    shown[0].first->get_gameObject()->SetActive(true);
    EXPECT_EQ(U(shown[0].first->get_text()), "set by the screen");
    // A real change of language replaces even a text that the screen had set.
    I18n::set_CurrentLanguage(1);
    EXPECT_EQ(U(shown[0].first->get_text()), "OK");
}

}  // namespace
}  // namespace commontest
