// The deployment settings the sample server rewrites: only its own keys, the rest kept as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sample-server/DeploymentSettings.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using SampleServerTest::ReadFileText;
using SampleServerTest::WriteFileText;

// Writes deployment settings into temporary directories and compares the file text that results.
// Endpoints() supplies the same eight values to each test, and the last test changes its own
// copies to tell two writers apart. Between them the tests cover merging into an existing file,
// creating a missing one, refusing content that is no JSON object, and two processes writing one
// path.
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
    // Keys already present are changed where they stand: apiHost stays second and chatPort fourth.
    // The six that were missing follow at the end, and the one-line input is printed anew with
    // two-space indents and a final newline.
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
    // A valid array, a cut-off object, plain text and an empty file: an empty file is refused,
    // unlike a missing one.
    for (const char* text : {"[1,2]", "{\"a\":", "not json", ""}) {
        WriteFileText(dir / "bad.json", text);
        // Emptied each round, so the check below sees this round's message and not the previous
        // one's.
        error.clear();
        EXPECT_FALSE(MorvaSampleServer::WriteDeploymentSettings(dir / "bad.json", Endpoints(), error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadFileText(dir / "bad.json"), text);
    }
}

// Two servers rewriting one bundle's settings at once: every write succeeds (each reads a whole file, never a mix of
// the two) and the file left is one writer's last, with no temporary file beside it.
TEST(DeploymentSettings, TwoServersWritingAtOnceEachPutWholeSettingsInPlace) {
    SampleServerTest::TempDir dir;
    const std::string path = dir / "deployment.json";
    constexpr int kRounds = 200;
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        // Separate processes share no memory, so a lock held inside one of them could not keep the
        // writers apart.
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        if (children[i] != 0) continue;
        MorvaSampleServer::DeploymentEndpoints endpoints = Endpoints();
        // 16 KiB of one letter marks the writer and makes the file long enough for a mix to show.
        endpoints.officialSite = std::string(16 * 1024, i == 0 ? 'a' : 'b');
        std::string error;
        for (int round = 0; round < kRounds; ++round) {
            endpoints.chatPort = round;
            // _exit runs no destructors, so a child neither destroys dir while the other still
            // writes nor goes on into the parent's checks.
            if (!MorvaSampleServer::WriteDeploymentSettings(path, endpoints, error)) _exit(1);
        }
        _exit(0);
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children must have ended before the file is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string text = ReadFileText(path);
    // Both writers end on round 199, so whichever wrote last, chatPort is 199.
    EXPECT_NE(text.find("\"chatPort\": " + std::to_string(kRounds - 1)), std::string::npos);
    const bool first = text.find(std::string(16 * 1024, 'a')) != std::string::npos;
    const bool second = text.find(std::string(16 * 1024, 'b')) != std::string::npos;
    // Exactly one filler may be there: both absent or both present makes the two values equal and
    // fails.
    EXPECT_NE(first, second);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"deployment.json"});
}

}  // namespace
