/*
 * Checks the two-level free-list heap inside a plain byte buffer, from the smallest region it
 * accepts to a long random run. Make builds a new pool; the tests then allocate, release and
 * resize, using Walk to see the blocks in address order and tlsf_verify to check the heap's own
 * bookkeeping. Once everything is released the pool must be a single free block again, which is
 * how several tests notice a lost block or a missed merge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/tlsf.h"

namespace {

struct Block {
    void* ptr;
    size_t size;
    int used;
};

void Collect(void* ptr, size_t size, int used, void* user) {
    static_cast<std::vector<Block>*>(user)->push_back(Block{ptr, size, used});
}

std::vector<Block> Walk(tlsf_pool pool) {
    std::vector<Block> blocks;
    tlsf_walk(pool, Collect, &blocks);
    return blocks;
}

class TlsfPool : public ::testing::Test {
  protected:
    // Replacing m_Memory drops the earlier pool, so pointers from it are dead after a second Make.
    // The 16 spare bytes let Aligned move the start up by as much as 15 with the full region still
    // behind it.
    void Make(size_t bytes) {
        m_Memory.assign(bytes + 16, 0);
        m_Pool = tlsf_create(Aligned(), bytes);
    }
    void* Aligned() {
        return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(m_Memory.data()) + 15) & ~uintptr_t(15));
    }

    std::vector<unsigned char> m_Memory;
    tlsf_pool m_Pool = nullptr;
};

TEST_F(TlsfPool, RegionSizeBoundaries) {
    testing::internal::CaptureStdout();
    Make(6575);
    EXPECT_EQ(m_Pool, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tlsf_create: Pool size must be at least 6576 bytes.\n");

    Make(6576);
    ASSERT_NE(m_Pool, nullptr);
    std::vector<Block> blocks = Walk(m_Pool);
    ASSERT_EQ(blocks.size(), 1u);
    // 6576 bytes less 6552 for the control data and two size words leave 24, the smallest payload.
    // With 6575 the remaining 23 round down to 16, which is refused.
    EXPECT_EQ(blocks[0].size, 24u);
    EXPECT_EQ(blocks[0].used, 0);
    EXPECT_EQ(tlsf_verify(m_Pool), 0);

    Make(1 << 20);
    blocks = Walk(m_Pool);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, (1u << 20) - 6552u);
}

TEST_F(TlsfPool, RequestSizes) {
    Make(64 * 1024);
    EXPECT_EQ(tlsf_allocate(m_Pool, 0), nullptr);
    void* one = tlsf_allocate(m_Pool, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(tlsf_block_size(one), 24u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % 8, 0u);
    void* odd = tlsf_allocate(m_Pool, 33);
    EXPECT_EQ(tlsf_block_size(odd), 40u);
    // 2^32 is refused by its size alone, whereas 1 << 20 is a valid size that finds no free block
    // in this pool.
    EXPECT_EQ(tlsf_allocate(m_Pool, uint64_t(1) << 32), nullptr);
    EXPECT_EQ(tlsf_allocate(m_Pool, 1 << 20), nullptr);  // larger than the pool
    EXPECT_EQ(tlsf_verify(m_Pool), 0);
}

TEST_F(TlsfPool, NeighboursMergeInEitherOrder) {
    for (int order = 0; order < 2; ++order) {
        Make(64 * 1024);
        void* a = tlsf_allocate(m_Pool, 100);
        void* b = tlsf_allocate(m_Pool, 200);
        void* guard = tlsf_allocate(m_Pool, 64);  // keeps b from merging with the pool's tail
        const size_t sa = tlsf_block_size(a), sb = tlsf_block_size(b);
        // Releasing a first makes b merge backwards; releasing b first makes a merge forwards.
        // Both must give one block of 104 + 200 + 8 = 312 bytes, the 8 being b's header.
        tlsf_release(m_Pool, order == 0 ? a : b);
        tlsf_release(m_Pool, order == 0 ? b : a);
        EXPECT_EQ(tlsf_verify(m_Pool), 0);
        std::vector<Block> blocks = Walk(m_Pool);
        ASSERT_GE(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].ptr, a);
        EXPECT_EQ(blocks[0].used, 0);
        EXPECT_EQ(blocks[0].size, sa + sb + 8) << "order " << order;
        EXPECT_EQ(blocks[1].ptr, guard);
        tlsf_release(m_Pool, guard);
        blocks = Walk(m_Pool);
        EXPECT_EQ(blocks.size(), 1u);
    }
}

TEST_F(TlsfPool, ResizeGrowsInPlaceThenMoves) {
    Make(32 * 1024);
    char* a = static_cast<char*>(tlsf_allocate(m_Pool, 100));
    for (int i = 0; i < 100; ++i) a[i] = static_cast<char>(i);
    char* grown = static_cast<char*>(tlsf_resize(m_Pool, a, 4000));
    EXPECT_EQ(grown, a);  // the free tail behind it is large enough
    char* blocker = static_cast<char*>(tlsf_allocate(m_Pool, 100));
    // The blocker now follows the block, so growing needs a copy elsewhere.
    char* moved = static_cast<char*>(tlsf_resize(m_Pool, grown, 6000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(moved[i], static_cast<char>(i));
    // Too large for the pool: null and the block stays.
    EXPECT_EQ(tlsf_resize(m_Pool, moved, 1 << 20), nullptr);
    EXPECT_EQ(moved[99], 99);
    char* shrunk = static_cast<char*>(tlsf_resize(m_Pool, moved, 50));
    EXPECT_EQ(shrunk, moved);
    EXPECT_EQ(tlsf_verify(m_Pool), 0);
    // A size of 0 releases the block, so null is the normal result and only blocker is left to
    // release.
    EXPECT_EQ(tlsf_resize(m_Pool, shrunk, 0), nullptr);
    tlsf_release(m_Pool, blocker);
    EXPECT_EQ(Walk(m_Pool).size(), 1u);
}

TEST_F(TlsfPool, WalkWithoutWalkerPrintsEachBlock) {
    Make(8192);
    testing::internal::CaptureStdout();
    tlsf_walk(m_Pool, nullptr, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" free size: "), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

TEST_F(TlsfPool, VerifierCatchesCorruption) {
    Make(8192);
    void* a = tlsf_allocate(m_Pool, 64);
    ASSERT_EQ(tlsf_verify(m_Pool), 0);
    // Mark the used block free behind the pool's back.
    reinterpret_cast<uint64_t*>(a)[-1] |= 1;
    // The size word directly before the payload holds the status bits. The next block still says
    // its neighbour is used and is itself free, so the physical walk finds the mismatch.
    EXPECT_LT(tlsf_verify(m_Pool), 0);
}

TEST_F(TlsfPool, SeededRandomRunStaysConsistent) {
    Make(512 * 1024);
    // A fixed seed makes each run draw the same sequence, so a failure can be repeated.
    std::mt19937 rng(20261216);
    struct Live {
        unsigned char* ptr;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 20000; ++step) {
        const int action = static_cast<int>(rng() % 10);
        if (action < 5 || live.empty()) {
            const size_t size = (rng() % 4 == 0) ? 1 + rng() % 8000 : 1 + rng() % 300;
            auto* p = static_cast<unsigned char*>(tlsf_allocate(m_Pool, size));
            if (p == nullptr) continue;
            const unsigned char fill = static_cast<unsigned char>(rng());
            std::memset(p, fill, size);
            live.push_back(Live{p, size, fill});
        } else if (action < 8) {
            const size_t i = rng() % live.size();
            for (size_t k = 0; k < live[i].size; ++k) ASSERT_EQ(live[i].ptr[k], live[i].fill);
            tlsf_release(m_Pool, live[i].ptr);
            // The last entry fills the gap; the order of live does not matter.
            live[i] = live.back();
            live.pop_back();
        } else {
            const size_t i = rng() % live.size();
            const size_t size = 1 + rng() % 6000;
            auto* p = static_cast<unsigned char*>(tlsf_resize(m_Pool, live[i].ptr, size));
            if (p == nullptr) continue;  // the old block stays
            // Only the bytes common to both sizes are kept. The whole block is then filled again
            // so that later checks can cover the new size.
            const size_t kept = std::min(size, live[i].size);
            for (size_t k = 0; k < kept; ++k) ASSERT_EQ(p[k], live[i].fill);
            std::memset(p, live[i].fill, size);
            live[i].ptr = p;
            live[i].size = size;
        }
        if (step % 500 == 0) {
            ASSERT_EQ(tlsf_verify(m_Pool), 0) << "step " << step;
        }
    }
    for (const Live& l : live) tlsf_release(m_Pool, l.ptr);
    EXPECT_EQ(tlsf_verify(m_Pool), 0);
    std::vector<Block> blocks = Walk(m_Pool);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, 512u * 1024u - 6552u);
}

}  // namespace
