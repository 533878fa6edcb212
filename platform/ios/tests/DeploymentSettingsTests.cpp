// The bundle's deployment settings: one flat JSON object of texts, whole numbers and booleans, read with
// its limits; what the writer makes reads back the same; the extra certificate authority stays in the
// bundle unless named by an absolute path.
#include <gtest/gtest.h>

#include <string>

#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/GameCenter.h"

namespace {

TEST(DeploymentSettings, AFlatObjectReadsByKindAndWritesBackTheSame) {
    ios::DeploymentSettings settings;
    std::string error;
    ASSERT_TRUE(
        ios::ParseDeploymentSettings("{\"apiHost\": \"https://127.0.0.1:8443/\", \"chatPort\": 6667, \"debug\": false, "
                                     "\"note\": \"a \\\"q\\\" \\u00e9\"}",
                                     settings, &error))
        << error;
    EXPECT_EQ(settings.GetString("apiHost"), "https://127.0.0.1:8443/");
    EXPECT_EQ(settings.GetInteger("chatPort"), 6667);
    // The fallback is true, so a false answer can come from nothing but the stored member.
    EXPECT_FALSE(settings.GetBool("debug", true));
    EXPECT_EQ(settings.GetString("note"), "a \"q\" \xc3\xa9");
    // A member of another kind is not converted: the fallback answers.
    EXPECT_EQ(settings.GetString("chatPort", "none"), "none");
    EXPECT_EQ(settings.GetInteger("apiHost", -1), -1);
    EXPECT_EQ(settings.GetString("missing", "x"), "x");

    // Equality of the entries shows that no value or kind is lost on the way through text;
    // comparing the two written texts shows that writing is repeatable as well.
    ios::DeploymentSettings again;
    ASSERT_TRUE(ios::ParseDeploymentSettings(ios::WriteDeploymentSettings(settings), again, &error)) << error;
    EXPECT_TRUE(again == settings);
    EXPECT_EQ(ios::WriteDeploymentSettings(again), ios::WriteDeploymentSettings(settings));
}

TEST(DeploymentSettings, AnythingButAFlatObjectWithinTheLimitsIsRefusedWhole) {
    // One byte over the text limit, so the case fails at the boundary itself.
    const std::string longText(ios::kMaxDeploymentTextBytes + 1, 'a');
    std::string manyMembers = "{";
    // The loop includes its upper bound, making kMaxDeploymentEntries + 1 distinct keys from k0
    // on. Each member is valid by itself, so the count is what gets the object refused.
    for (size_t i = 0; i <= ios::kMaxDeploymentEntries; ++i)
        manyMembers += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    manyMembers += "}";
    // Ten thousand unclosed brackets: the parser must return an error here without exhausting the
    // stack on nesting.
    const std::string deep(10000, '[');
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text breaks one rule of the format or passes a limit. For instance,
    // 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit integer holds.
    const Case cases[] = {
        {"empty", ""},
        {"an array", "[1]"},
        {"a text", "\"x\""},
        {"a nested object", "{\"a\": {\"b\": 1}}"},
        {"an array member", "{\"a\": [1]}"},
        {"null", "{\"a\": null}"},
        {"a fraction", "{\"chatPort\": 66.5}"},
        {"a number past 64 bits", "{\"a\": 18446744073709551616}"},
        {"a key twice", "{\"a\": 1, \"a\": 2}"},
        {"an empty key", "{\"\": 1}"},
        {"text after the object", "{\"a\": 1} x"},
        {"a second object", "{\"a\": 1}{}"},
        {"cut short", "{\"a\": \"b"},
        {"bad UTF-8", "{\"a\": \"\xff\xfe\"}"},
        {"a long text", "{\"a\": \"" + longText + "\"}"},
        {"too many members", manyMembers},
        {"deep nesting", deep},
        {"over the size limit", "{\"a\": \"" + std::string(ios::kMaxDeploymentFileBytes, 'b') + "\"}"},
    };
    for (const Case& c : cases) {
        ios::DeploymentSettings settings;
        // An entry is put in beforehand so that a refusal is seen to empty the output, leaving
        // neither old members nor those read before the error.
        settings.SetString("stale", "value");
        std::string error;
        EXPECT_FALSE(ios::ParseDeploymentSettings(c.text, settings, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(settings.Entries().empty()) << c.what;
    }
}

TEST(DeploymentSettings, TheCertificateAuthorityFileStaysInTheDataFolderUnlessAbsolute) {
    struct Case {
        const char* caFile;
        bool accepted;
        const char* path;
    };
    // A relative name is joined to the data folder. Climbing out with ".." is refused even behind
    // a subfolder: "certs/../../ca.pem" goes down one level and up two, ending above Data. An
    // empty name is accepted and gives an empty path.
    const Case cases[] = {
        {"", true, ""},
        {"ca.pem", true, "/bundle/Data/ca.pem"},
        {"certs/ca.pem", true, "/bundle/Data/certs/ca.pem"},
        {"/etc/sample/ca.pem", true, "/etc/sample/ca.pem"},
        {"../ca.pem", false, ""},
        {"certs/../../ca.pem", false, ""},
    };
    for (const Case& c : cases) {
        ios::DeploymentSettings settings;
        settings.SetString("caFile", c.caFile);
        // Starts non-empty so that the refused cases and the empty name prove the output is
        // cleared.
        std::string path = "stale";
        EXPECT_EQ(ios::ResolveDeploymentCertificateAuthorities(settings, "/bundle/Data", path), c.accepted) << c.caFile;
        EXPECT_EQ(path, c.path) << c.caFile;
    }
}

// Settings take effect in two steps, first installed as the main ones and then applied. The first
// round, with no player named, must leave Game Center signed out, so the sign-in seen later comes
// from the two members added in between.
TEST(DeploymentSettingsTest, ANamedGameCenterPlayerStartsSignedIn) {
    ios::ResetGameCenter();
    ios::DeploymentSettings settings;
    ios::SetMainDeploymentSettings(settings);
    ios::ApplyDeploymentSettings();
    EXPECT_FALSE(ios::GameCenterIsAuthenticated());
    settings.SetString("gameCenterPlayerID", "G:1000001");
    settings.SetString("gameCenterAlias", "Sample Player");
    ios::SetMainDeploymentSettings(settings);
    ios::ApplyDeploymentSettings();
    EXPECT_TRUE(ios::GameCenterIsAuthenticated());
    EXPECT_EQ(ios::GameCenterUserID(), "G:1000001");
    EXPECT_EQ(ios::GameCenterUserName(), "Sample Player");
    // The signed-in player and the main settings outlive this test's locals, so both are reset for
    // the tests that follow.
    ios::ResetGameCenter();
    ios::ReloadMainDeploymentSettings();
}

}  // namespace
