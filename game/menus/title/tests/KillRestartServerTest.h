#pragma once
// The parent side of a kill-and-restart table: a folder of its own under /tmp and the sample server keeping its
// state there (a ready account for each sign-up) and the store's receipt key pair. StartServer starts it afresh with
// the fault rules that count the requests the table looks at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/ios/Store.h"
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
        // One store for every installation of the table, children included: its key pair made here, its public
        // half given to the server, as a store's servers publish theirs.
        ::setenv("MORVA_STORE_SIGNING_KEY", (root_ + "/store/StoreSigningKey.pem").c_str(), 1);
        std::string why;
        ASSERT_TRUE(ios::EnsureStoreSigningKey(why)) << why;
    }
    void TearDown() override {
        ::unsetenv("MORVA_STORE_SIGNING_KEY");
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
        options.storeKeyFile = ios::StoreVerificationKeyPath();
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
