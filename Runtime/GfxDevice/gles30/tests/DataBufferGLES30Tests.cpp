// The ES 3 buffer pool: which free buffer an acquire takes, when released buffers become free, when
// idle ones are deleted, how uploads create storage, and that a lost context deletes nothing.

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"

namespace gles30test {
namespace {

// Each test drives its own pool on the fixture's GL context and moves the frame counter by hand,
// since both release and purge go by frame age.
class DataBufferPoolTest : public DeviceES3Test {
  protected:
    // A buffer of the size made free at once (last used long ago).
    DataBufferGLES30* FreeBuffer(DataBufferPoolGLES30& pool, int size, int kind = 1) {
        DataBufferGLES30* buffer = pool.Acquire(size, kind);
        // The buffer is never marked as used, so once the pool is past its first frames the
        // release puts it straight on the free list.
        buffer->Release();
        return buffer;
    }
    void Advance(DataBufferPoolGLES30& pool, int frames) {
        for (int i = 0; i < frames; ++i) pool.AdvanceFrame();
    }
};

TEST_F(DataBufferPoolTest, AcquireTakesTheSmallestFitBelowTwiceTheSize) {
    DataBufferPoolGLES30 pool;
    Advance(pool, 3);  // out of the first frames, so released buffers go free at once
    DataBufferGLES30* b900 = FreeBuffer(pool, 900);
    DataBufferGLES30* b1500 = FreeBuffer(pool, 1500);
    DataBufferGLES30* b2500 = FreeBuffer(pool, 2500);
    ASSERT_EQ(pool.GetFreeCount(1), 3u);
    // A request for 1000 accepts sizes from 1000 up to but not including 2000: 900 is too small
    // and 2500 too large, which leaves 1500.
    EXPECT_EQ(pool.Acquire(1000, 1), b1500);
    EXPECT_EQ(pool.Acquire(700, 1), b900) << "900 is below 1400";
    // The 1500 buffer is taken by now and only 2500 is left, so the pool has to make one of
    // exactly the requested size, still without storage.
    DataBufferGLES30* fresh = pool.Acquire(1000, 1);
    EXPECT_NE(fresh, b2500) << "2500 is not below 2000";
    EXPECT_EQ(fresh->GetSize(), 1000);
    EXPECT_FALSE(fresh->IsAllocated());
    // Another kind's free list is not looked at.
    DataBufferGLES30* index = pool.Acquire(2400, 4);
    // By size alone 2500 would do for 2400, being below 4800, so only the different kind keeps it
    // out.
    EXPECT_NE(index, b2500);
    for (DataBufferGLES30* b : {b1500, b900, fresh, index}) b->Release();
    pool.DeleteAll();
}

TEST_F(DataBufferPoolTest, ExactlyTwiceTheSizeMakesANewBuffer) {
    DataBufferPoolGLES30 pool;
    Advance(pool, 3);
    // 2000 is the first size outside the range accepted for 1000, which pins the upper bound as
    // exclusive.
    DataBufferGLES30* b2000 = FreeBuffer(pool, 2000);
    DataBufferGLES30* fresh = pool.Acquire(1000, 1);
    EXPECT_NE(fresh, b2000);
    fresh->Release();
    pool.DeleteAll();
}

TEST_F(DataBufferPoolTest, ABufferUsedLastFrameWaitsUntilTwoFramesHavePassed) {
    DataBufferPoolGLES30 pool;
    Advance(pool, 5);
    DataBufferGLES30* buffer = pool.Acquire(64, 1);
    buffer->MarkUsed();   // frame 5
    pool.AdvanceFrame();  // frame 6
    buffer->Release();
    // Released one frame after its last use, the buffer may still be read by the GPU, so it has to
    // wait in the pending list.
    EXPECT_EQ(pool.GetPendingCount(), 1u);
    EXPECT_FALSE(pool.IsFree(buffer));
    pool.AdvanceFrame();  // frame 7
    EXPECT_EQ(pool.GetPendingCount(), 0u);
    EXPECT_TRUE(pool.IsFree(buffer));
    pool.DeleteAll();
}

TEST_F(DataBufferPoolTest, IdleBuffersArePurgedSoonerTheLargerTheyAre) {
    DataBufferPoolGLES30 pool;
    DataBufferGLES30* small = pool.Acquire(60, 1);
    small->Upload(0, 60, std::vector<uint8_t>(60).data());
    small->MarkUsed();  // frame 0
    Advance(pool, 1);
    DataBufferGLES30* large = pool.Acquire(300000, 1);
    large->MarkUsed();  // frame 1
    Advance(pool, 2);
    // In frame 3 the buffers are 3 and 2 frames past their last use, so both go free at once and
    // only the purge decides what follows.
    small->Release();
    large->Release();
    ASSERT_TRUE(pool.IsFree(small));
    ASSERT_TRUE(pool.IsFree(large));
    // Taken now because the check at the end needs the name after the pool has dropped the buffer.
    const uint32_t smallName = small->GetName();
    GLCallLog log;
    Advance(pool, 7);  // frame 10: the large one (age 9 + 50) goes
    // The small buffer has been idle for 10 frames, longer than the large one, so size and not age
    // alone made the difference.
    EXPECT_TRUE(pool.IsFree(small));
    EXPECT_EQ(pool.GetFreeCount(1), 1u);
    Advance(pool, 40);  // frame 50: the small one is 50 frames idle
    EXPECT_TRUE(pool.IsFree(small));
    Advance(pool, 10);  // frame 60
    EXPECT_EQ(pool.GetFreeCount(1), 0u);
    EXPECT_EQ(log.Count(GLText("glDeleteBuffers", {smallName})), 1u) << log.All();
    // One deletion per buffer; the large one counts too, although nothing was ever uploaded to it.
    EXPECT_EQ(log.Count("glDeleteBuffers"), 2u);
}

TEST_F(DataBufferPoolTest, UploadsCreateStorageWithOneOrTwoCalls) {
    DataBufferPoolGLES30 pool;
    std::vector<uint8_t> bytes(256, 7);
    GLCallLog log;
    DataBufferGLES30* whole = pool.Acquire(256, 0);
    whole->Upload(0, 256, bytes.data());
    EXPECT_EQ(log.Count("glBufferData data"), 1u);
    EXPECT_EQ(log.Count("glBufferSubData"), 0u);
    // The list is static, so clearing it restarts the counts under the same recorder.
    GLCallLog::calls.clear();
    DataBufferGLES30* part = pool.Acquire(256, 3);
    // Bytes 16 to 47 are only a part, so storage for all 256 has to exist before the sub-upload,
    // and the checks below fix that order.
    part->Upload(16, 32, bytes.data());
    ASSERT_EQ(GLCallLog::calls.size(), 2u) << log.All();
    EXPECT_EQ(GLCallLog::calls[0], GLText("glBufferData null", {GL_ELEMENT_ARRAY_BUFFER, 256, GL_STATIC_DRAW}));
    EXPECT_EQ(GLCallLog::calls[1], GLText("glBufferSubData", {GL_ELEMENT_ARRAY_BUFFER, 16, 32}));
    EXPECT_TRUE(part->IsAllocated());
    // Every bind restores binding 0 of its target.
    GLint bound = -1;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    whole->Release();
    part->Release();
    pool.DeleteAll();
}

TEST_F(DataBufferPoolTest, StorageIsRecordedAsGPUMemoryUntilTheBufferIsDeleted) {
    DataBufferPoolGLES30 pool;
    DataBufferGLES30* buffer = pool.Acquire(512, 0);
    buffer->EnsureStorage(512);
    // The memory record is keyed by the GL name with the top two bits set; the key is built before
    // the deletion so that it can still be looked up afterwards.
    const uintptr_t key = uintptr_t(buffer->GetName() | 0xC0000000u);
    EXPECT_EQ(GetExternalAllocationSize(key), 512);
    buffer->ReallocateStorage(2048);
    EXPECT_EQ(GetExternalAllocationSize(key), 2048) << "the record is renewed, not doubled";
    buffer->DeleteGLBuffer();
    EXPECT_LE(GetExternalAllocationSize(key), 0) << "a deleted buffer leaves no record behind";
    // This buffer is never handed back with Release, so the test frees the object itself.
    delete buffer;
}

TEST_F(DataBufferPoolTest, MapOnAFreshBufferCreatesItsStorageFirst) {
    DataBufferPoolGLES30 pool;
    DataBufferGLES30* buffer = pool.Acquire(128, 1);
    GLCallLog log;
    auto* bytes = static_cast<uint8_t*>(buffer->Map(0, 128, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
    ASSERT_NE(bytes, nullptr);
    // GL cannot map a buffer that has no storage, so the map has to allocate it first, without
    // data.
    EXPECT_EQ(log.Count("glBufferData null"), 1u);
    for (int i = 0; i < 128; ++i) bytes[i] = uint8_t(i);
    buffer->Unmap();
    EXPECT_EQ(buffer->GetLastWriteFrame(), pool.GetFrame());
    buffer->Release();
    pool.DeleteAll();
}

TEST_F(DataBufferPoolTest, ForgettingALostContextDeletesNoGLBuffer) {
    DataBufferPoolGLES30 pool;
    Advance(pool, 3);
    FreeBuffer(pool, 100);
    DataBufferGLES30* pending = pool.Acquire(100, 4);
    // Marked in the current frame, this one stays pending on release, so the pool has both a free
    // and a pending buffer when it forgets.
    pending->MarkUsed();
    pending->Release();
    ASSERT_EQ(pool.GetPendingCount(), 1u);
    std::vector<GLuint> names;
    {
        GLCallLog log;
        // The names died with their context; in a new one the same numbers can belong to other
        // objects, which a delete would destroy.
        pool.ForgetAll();
        EXPECT_EQ(log.Count("glDeleteBuffers"), 0u);
    }
    EXPECT_EQ(pool.GetPendingCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(1), 0u);
}

TEST_F(DataBufferPoolTest, AnInvalidKindIsRefusedByThePoolAndFallsBackInTheBuffer) {
    DataBufferPoolGLES30 pool;
    testsupport::GlesCapturedOutput output;
    EXPECT_EQ(pool.Acquire(64, 7), nullptr);
    // Made directly, the buffer skips the pool's check of the kind and has to choose a fallback
    // target and usage itself, with one error for each.
    DataBufferGLES30 odd(&pool, 64, 9);
    EXPECT_EQ(odd.GetTarget(), uint32_t(GL_COPY_WRITE_BUFFER));
    EXPECT_EQ(odd.GetUsage(), uint32_t(GL_DYNAMIC_DRAW));
    EXPECT_EQ(output.Count("ERROR: Invalid DataBufferGLES30 binding: 9"), 1u);
    EXPECT_EQ(output.Count("ERROR: Invalid DataBufferGLES30 usage: 9"), 1u);
    odd.DeleteGLBuffer();
}

TEST_F(DataBufferPoolTest, TheDeviceEndFrameAdvancesTheProcessPool) {
    // The process-wide pool keeps counting across tests, so only the difference is checked.
    uint32_t before = GetDataBufferPool().GetFrame();
    es3->BeginFrame();
    es3->EndFrame();
    EXPECT_EQ(GetDataBufferPool().GetFrame(), before + 1);
}

}  // namespace
}  // namespace gles30test
