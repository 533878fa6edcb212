#pragma once
// The parent side of a kill-and-restart table: a folder of its own under /tmp and the sample server keeping its
// state there (a ready account for each sign-up). StartServer starts it afresh with the fault rules that count the
// requests the table looks at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tools/sample-server/FaultPlan.h"
#include "tools/sample-server/SampleServer.h"

namespace gametest {

class KillRestartServerTest : public ::testing::Test {
  protected:
    // `folder` names the test's folder ("/tmp/FOLDER-XXXXXX").
    explicit KillRestartServerTest(const char* folder) : folder_(folder) {}
    void SetUp() override {
        std::string pattern = "/tmp/" + std::string(folder_) + "-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        server_.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A fresh server state and data under the folder; `faults` in the server's --faults form.
    void StartServerWithFaults(const std::string& faults) {
        server_.Stop();
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = root_ + "/server-data";
        options.certsDir = root_ + "/certs";
        options.statePath = root_ + "/state.sqlite";
        options.reset = true;
        options.accountKind = MorvaSampleServer::AccountKind::Ready;
        std::string error;
        ASSERT_TRUE(MorvaSampleServer::ParseFaultSpec(faults, options.faults, error)) << error;
        std::filesystem::create_directories(options.dataDir);
        ASSERT_TRUE(server_.Start(options, error)) << error;
    }

    std::string root_;
    MorvaSampleServer::SampleServer server_;

  private:
    const char* folder_;
};

}  // namespace gametest
