// The deployment settings the sample server rewrites: only its own keys, the rest kept as it was.
#include <gtest/gtest.h>

#include "tools/sample-server/DeploymentSettings.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using SampleServerTest::ReadFileText;
using SampleServerTest::WriteFileText;

MorvaSampleServer::DeploymentEndpoints Endpoints() {
    MorvaSampleServer::DeploymentEndpoints endpoints;
    endpoints.apiHost = "https://127.0.0.1:1000/";
    endpoints.assetHost = "https://127.0.0.1:1001/";
    endpoints.chatHost = "127.0.0.1";
    endpoints.chatPort = 1002;
    endpoints.roomHost = "127.0.0.1";
    endpoints.roomPort = 0;
    endpoints.caFile = "/certs/ca.pem";
    endpoints.officialSite = "https://127.0.0.1:1000/page/official";
    return endpoints;
}

TEST(DeploymentSettings, RewritesOnlyTheServersKeysAndKeepsTheRestInOrder) {
    SampleServerTest::TempDir dir;
    const std::string path = dir / "deployment.json";
    WriteFileText(path, R"({"masterDatabaseKey":"k","apiHost":"http://old/","nested":{"a":[1,2]},"chatPort":6667})");
    std::string error;
    ASSERT_TRUE(MorvaSampleServer::WriteDeploymentSettings(path, Endpoints(), error)) << error;
    EXPECT_EQ(ReadFileText(path),
              "{\n"
              "  \"masterDatabaseKey\": \"k\",\n"
              "  \"apiHost\": \"https://127.0.0.1:1000/\",\n"
              "  \"nested\": {\n"
              "    \"a\": [\n"
              "      1,\n"
              "      2\n"
              "    ]\n"
              "  },\n"
              "  \"chatPort\": 1002,\n"
              "  \"assetHost\": \"https://127.0.0.1:1001/\",\n"
              "  \"chatHost\": \"127.0.0.1\",\n"
              "  \"roomHost\": \"127.0.0.1\",\n"
              "  \"roomPort\": 0,\n"
              "  \"caFile\": \"/certs/ca.pem\",\n"
              "  \"officialSite\": \"https://127.0.0.1:1000/page/official\"\n"
              "}\n");
}

TEST(DeploymentSettings, CreatesAMissingFileAndLeavesOneThatIsNoObjectAlone) {
    SampleServerTest::TempDir dir;
    std::string error;
    ASSERT_TRUE(MorvaSampleServer::WriteDeploymentSettings(dir / "new.json", Endpoints(), error)) << error;
    EXPECT_NE(ReadFileText(dir / "new.json").find("\"chatPort\": 1002"), std::string::npos);
    for (const char* text : {"[1,2]", "{\"a\":", "not json", ""}) {
        WriteFileText(dir / "bad.json", text);
        error.clear();
        EXPECT_FALSE(MorvaSampleServer::WriteDeploymentSettings(dir / "bad.json", Endpoints(), error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadFileText(dir / "bad.json"), text);
    }
}

}  // namespace
