/*
 * Checks how a UniformBufferSet creates, finds, fills, uploads and binds uniform buffers, against
 * a real GL context. The fixture swaps two GL entry points for counting wrappers, so a test can
 * tell a skipped call from a repeated one. The tests follow one path: add a buffer, find it with a
 * binding point, write data, then commit. Uploads and binds are counted at the commit, and the
 * set's own entries, keys and boundAt are compared with those counts.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/gles/UniformBufferSet.h"
#include "testsupport/GlesTestSupport.h"

namespace {
using testsupport::GlesCapturedOutput;
using testsupport::GlesPixelTest;

// File-level counters, because the GL entry points are plain function pointers and cannot carry a
// fixture instance.
int s_BufferDataCalls = 0;
int s_BindBufferBaseCalls = 0;
// Forwards to the real call after counting, so the buffer contents can still be read back through
// a mapping.
void CountingBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    ++s_BufferDataCalls;
    glBufferData(target, size, data, usage);
}
void CountingBindBufferBase(GLenum target, GLuint index, GLuint buffer) {
    ++s_BindBufferBaseCalls;
    glBindBufferBase(target, index, buffer);
}

class UniformBuffers : public GlesPixelTest {
  protected:
    // The base SetUp comes first because level is read right after it. On a skip the wrappers are
    // not installed and the test body does not run, but TearDown still does.
    void SetUp() override {
        GlesPixelTest::SetUp();
        if (level < 3) GTEST_SKIP() << "uniform buffers are an ES 3 feature";
        gGL.glBufferData = &CountingBufferData;
        gGlesExtensions->bindBufferBase = &CountingBindBufferBase;
        s_BufferDataCalls = s_BindBufferBaseCalls = 0;
    }
    // Puts the real functions back before the base class tears down, so no later test inherits the
    // wrappers. The null check covers a run in which no extension table was set.
    void TearDown() override {
        gGL.glBufferData = &glBufferData;
        if (gGlesExtensions != nullptr) gGlesExtensions->bindBufferBase = &glBindBufferBase;
        GlesPixelTest::TearDown();
    }
    UniformBufferSet& set() { return state.uniformBuffers; }
};

TEST_F(UniformBuffers, OneBufferPerNameAndSize) {
    AddUniformBuffer(set(), 7, 64);
    AddUniformBuffer(set(), 7, 64);
    EXPECT_EQ(set().entries.size(), 1u);
    AddUniformBuffer(set(), 7, 128);
    EXPECT_EQ(set().entries.size(), 2u);
    // Binding point -1 looks a buffer up without asking for a binding. The result is the index
    // into entries, or -1 if the name and size pair is absent.
    EXPECT_EQ(FindUniformBuffer(set(), 7, -1, 128), 1);
    EXPECT_EQ(FindUniformBuffer(set(), 8, -1, 64), -1);
    // Name IDs past 65535 share key bits with the size: the full pair still tells them apart.
    AddUniformBuffer(set(), 0x10000, 16);
    AddUniformBuffer(set(), 0, 17);
    EXPECT_EQ(set().keys[2], set().keys[3]);
    EXPECT_EQ(set().entries.size(), 4u);
    EXPECT_EQ(FindUniformBuffer(set(), 0x10000, -1, 16), 2);
    const uint8_t bytes[17] = {1};
    SetUniformBufferData(set(), 2, 0, bytes, 17);
    EXPECT_EQ(set().entries[2].dirty, 1) << "new and never uploaded";
    // The commit clears the dirty flag left by creation; without it, the second refused write
    // could not be told from the first.
    CommitUniformBuffers(set());
    SetUniformBufferData(set(), 2, 0, bytes, 17);
    EXPECT_EQ(set().entries[2].dirty, 0) << "17 bytes do not fit a 16-byte block";
    GlesCapturedOutput log;
    AddUniformBuffer(set(), 9, 70000);
    EXPECT_EQ(set().entries.size(), 4u);
    EXPECT_EQ(log.Count("Uniform block of 70000 bytes"), 1u);
}

TEST_F(UniformBuffers, UnchangedDataAndBindingsIssueNothing) {
    AddUniformBuffer(set(), 3, 32);
    int index = FindUniformBuffer(set(), 3, 2, 32);
    ASSERT_EQ(index, 0);
    // Restarts the count after creation, so the 1 expected below belongs to the commit alone.
    s_BufferDataCalls = 0;
    CommitUniformBuffers(set());
    EXPECT_EQ(s_BufferDataCalls, 1);  // the new buffer's first upload
    EXPECT_EQ(s_BindBufferBaseCalls, 1);
    EXPECT_EQ(set().boundAt[2], set().entries[0].buffer);
    // Zeros count as identical data here, so a new buffer's contents must start out zeroed.
    const float zeros[4] = {};
    SetUniformBufferData(set(), index, 16, zeros, 16);
    CommitUniformBuffers(set());
    EXPECT_EQ(s_BufferDataCalls, 1) << "identical data left the buffer clean";
    EXPECT_EQ(s_BindBufferBaseCalls, 1) << "the binding point already holds the buffer";
    const float one[4] = {1, 2, 3, 4};
    // Two separate writes, at offsets 16 and 0, must be merged into one upload by the next commit.
    SetUniformBufferData(set(), index, 16, one, 16);
    int32_t word = 5;
    SetUniformBufferData(set(), index, 0, &word, 4);
    CommitUniformBuffers(set());
    EXPECT_EQ(s_BufferDataCalls, 2);
    float read[4] = {};
    glBindBuffer(GL_UNIFORM_BUFFER, set().entries[0].buffer);
    void* mapped = glMapBufferRange(GL_UNIFORM_BUFFER, 16, 16, GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    std::memcpy(read, mapped, 16);
    glUnmapBuffer(GL_UNIFORM_BUFFER);
    EXPECT_EQ(read[3], 4.0f);
    // A write past the end is refused.
    SetUniformBufferData(set(), index, 24, one, 16);
    EXPECT_EQ(set().entries[0].dirty, 0);
}

TEST_F(UniformBuffers, ResetBindingsLeavesBuffersUnboundUntilFound) {
    AddUniformBuffer(set(), 3, 32);
    AddUniformBuffer(set(), 4, 32);
    FindUniformBuffer(set(), 3, 0, 32);
    FindUniformBuffer(set(), 4, 1, 32);
    CommitUniformBuffers(set());
    EXPECT_EQ(s_BindBufferBaseCalls, 2);
    ResetBindings(set());
    // After the reset neither buffer has a wanted binding point, so this commit adds nothing to
    // the count of 2.
    CommitUniformBuffers(set());
    EXPECT_EQ(s_BindBufferBaseCalls, 2);
    // The other buffer takes binding point 0: it is bound there.
    FindUniformBuffer(set(), 4, 0, 32);
    CommitUniformBuffers(set());
    EXPECT_EQ(s_BindBufferBaseCalls, 3);
    EXPECT_EQ(set().boundAt[0], set().entries[1].buffer);
    ClearUniformBuffers(set());
    EXPECT_TRUE(set().entries.empty());
    EXPECT_EQ(set().boundAt[0], 0u);
}
}  // namespace
