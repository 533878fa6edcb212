// The part files of writers of one target: distinct while held, the plain one again once released, and what a
// killed run left beside the target cleared by the next first writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "framework/network/PartFile.h"

namespace networktest {
namespace {
using Pinwale::Network::ClaimPartFile;
using Pinwale::Network::IsPartFileClaimed;
using Pinwale::Network::PartFileClaim;
using Pinwale::Network::ReleasePartFile;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }
void Touch(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fputs("left by a killed run", file);
    std::fclose(file);
}

class PartFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/morva-partfile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        target_ = folder_ + "/bundle.byte";
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string folder_;
    std::string target_;
};

TEST_F(PartFileTest, WritersOfOneFileAtOnceGetDistinctPartFilesAndTheFirstIsFreeAgainWhenReleased) {
    const std::string first = ClaimPartFile(target_);
    const std::string second = ClaimPartFile(target_);
    const std::string third = ClaimPartFile(target_);
    EXPECT_EQ(first, target_ + ".part");
    EXPECT_EQ(second, target_ + ".2.part");
    EXPECT_EQ(third, target_ + ".3.part");
    // Another file's writers are not affected.
    const std::string other = ClaimPartFile(folder_ + "/other");
    EXPECT_EQ(other, folder_ + "/other.part");

    ReleasePartFile(first);
    EXPECT_FALSE(IsPartFileClaimed(first));
    EXPECT_TRUE(IsPartFileClaimed(second));
    EXPECT_EQ(ClaimPartFile(target_), first) << "the lowest free one";
    // A path never claimed, a repeated release and "" are ignored.
    ReleasePartFile(folder_ + "/never.part");
    ReleasePartFile("");
    for (const std::string& part : {first, second, third, third, other}) ReleasePartFile(part);
    for (const std::string& part : {first, second, third, other}) EXPECT_FALSE(IsPartFileClaimed(part)) << part;
    {
        PartFileClaim scoped(target_);
        EXPECT_EQ(scoped.Path(), first);
        EXPECT_TRUE(IsPartFileClaimed(first));
    }
    EXPECT_FALSE(IsPartFileClaimed(first));
}

TEST_F(PartFileTest, TheFirstWriterClearsTheExtraPartFilesAKilledRunLeftButNeverOnesInUse) {
    // A run killed while three writers of the file ran left all three part files.
    for (const char* suffix : {".part", ".2.part", ".3.part"}) Touch(target_ + suffix);
    const std::string first = ClaimPartFile(target_);
    EXPECT_EQ(first, target_ + ".part");
    EXPECT_TRUE(Exists(first)) << "the writer empties its own part file when it opens it";
    EXPECT_FALSE(Exists(target_ + ".2.part"));
    EXPECT_FALSE(Exists(target_ + ".3.part"));

    // While a writer holds the file, a second one takes nothing away from it.
    const std::string second = ClaimPartFile(target_);
    Touch(second);
    ReleasePartFile(first);
    const std::string third = ClaimPartFile(target_);
    EXPECT_EQ(third, first);
    EXPECT_TRUE(Exists(second));
    ReleasePartFile(second);
    ReleasePartFile(third);
}

TEST_F(PartFileTest, ManyThreadsClaimingOneFileNeverShareAPartFile) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    std::vector<int> clashes(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::string part = ClaimPartFile(target_);
                // The claim is this thread's alone until it releases it: a file made with O_EXCL semantics by
                // another holder would show as already there.
                FILE* file = std::fopen(part.c_str(), "wx");
                if (file == nullptr) {
                    ++clashes[t];
                } else {
                    std::fclose(file);
                    std::remove(part.c_str());
                }
                ReleasePartFile(part);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(*std::max_element(clashes.begin(), clashes.end()), 0);
    EXPECT_FALSE(IsPartFileClaimed(target_ + ".part"));
}

}  // namespace
}  // namespace networktest
