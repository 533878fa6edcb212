/*
 * Exercises the mtl functions on null handles, reference counts, class lookup, library creation,
 * texture storage and command recording. The autorelease pool and the live object count are
 * reached without a device, so they outlast a single test, and the tests that autorelease objects
 * drain the pool before they end. What a test gets from a "new" function or from allocInit it
 * releases itself, while a command buffer is retained first if it has to outlive a drain.
 */
#include <gtest/gtest.h>

#include "platform/metal/Metal.h"

namespace {

TEST(MetalLayer, NilHandlesDoNothingAndAnswerZero) {
    EXPECT_EQ(mtl::retainCount(nullptr), 0);
    EXPECT_EQ(mtl::length(nullptr), 0u);
    EXPECT_EQ(mtl::contents(nullptr), nullptr);
    EXPECT_EQ(mtl::commandBuffer(nullptr), nullptr);
    EXPECT_EQ(mtl::newBufferWithLength(nullptr, 16, 0), nullptr);
    EXPECT_EQ(mtl::allocInit(nullptr), nullptr);
    // These three calls return nothing to compare, so they pass by coming back at all; a null
    // dereference in one would crash the run.
    mtl::setViewport(nullptr, mtl::Viewport{0, 0, 1, 1, 0, 1});
    mtl::release(nullptr);
    mtl::endEncoding(nullptr);
    EXPECT_TRUE(mtl::describe(nullptr).empty());
}

TEST(MetalLayer, ReferenceCountsAndThePerFrameAutoreleasePool) {
    mtl::Device device;
    // Taken after the device exists and before the buffer, so the last check measures the buffer
    // alone.
    size_t live = mtl::liveObjectCount();
    mtl::Buffer* buffer = mtl::newBufferWithLength(&device, 64, 0);
    EXPECT_EQ(mtl::retainCount(buffer), 1);
    mtl::retain(buffer);
    // The count is 2 after the retain. Autorelease leaves one release pending in the pool, and
    // draining carries it out, which brings the count back to 1. The size check also relies on the
    // pool being empty when the test starts.
    mtl::autorelease(buffer);
    EXPECT_EQ(mtl::autoreleasePoolSize(), 1u);
    mtl::drainAutoreleasePool();
    EXPECT_EQ(mtl::retainCount(buffer), 1);
    mtl::release(buffer);
    EXPECT_EQ(mtl::liveObjectCount(), live);
}

TEST(MetalLayer, TheBundleAnswersTheDescriptorClassesUntilSwitchedOff) {
    mtl::Bundle bundle;
    const char* names[] = {"MTLDepthStencilDescriptor",
                           "MTLStencilDescriptor",
                           "MTLRenderPipelineDescriptor",
                           "MTLRenderPipelineColorAttachmentDescriptor",
                           "MTLRenderPassDescriptor",
                           "MTLRenderPassAttachmentDescriptor",
                           "MTLRenderPassColorAttachmentDescriptor",
                           "MTLRenderPassDepthAttachmentDescriptor",
                           "MTLRenderPassStencilAttachmentDescriptor",
                           "MTLSamplerDescriptor",
                           "MTLVertexDescriptor",
                           "MTLVertexAttributeDescriptor",
                           "MTLVertexBufferLayoutDescriptor",
                           "MTLTextureDescriptor"};
    for (const char* name : names) {
        const mtl::Class* cls = mtl::classNamed(&bundle, name);
        ASSERT_NE(cls, nullptr) << name;
        mtl::Object* object = mtl::allocInit(cls);
        EXPECT_NE(object, nullptr) << name;
        mtl::release(object);
    }
    // A real Metal name that the bundle does not answer, so the lookup goes by a fixed set of
    // classes and not by the MTL prefix.
    EXPECT_EQ(mtl::classNamed(&bundle, "MTLDevice"), nullptr);
    bundle.enabled = false;
    EXPECT_EQ(mtl::classNamed(&bundle, "MTLTextureDescriptor"), nullptr);
    EXPECT_EQ(mtl::classNamed(nullptr, "MTLTextureDescriptor"), nullptr);
}

TEST(MetalLayer, LibrariesKeepTheirEntryPointsAndInjectedErrorsAndWarnings) {
    mtl::Device device;
    const std::string source =
        "struct V { float4 p; };\n"
        "vertex V xlatMtlMain(uint vid [[vertex_id]]) { return V(); }\n"
        "fragment half4 fragMain(V in [[stage_in]]) { return half4(1); }\n";
    mtl::Error* error = nullptr;
    mtl::Library* library = mtl::newLibraryWithSource(&device, source, &error);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(error, nullptr);
    // The names come in source order, and the helper struct V is not among them.
    EXPECT_EQ(library->functionNames, (std::vector<std::string>{"xlatMtlMain", "fragMain"}));
    mtl::Function* function = mtl::newFunctionWithName(library, "fragMain");
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(mtl::newFunctionWithName(library, "missing"), nullptr);
    mtl::release(function);
    mtl::release(library);

    mtl::injectLibraryError("unknown type name 'flot4'");
    // The source is the one that succeeded above, so the null result comes from the injected
    // message alone.
    EXPECT_EQ(mtl::newLibraryWithSource(&device, source, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->localizedDescription, "unknown type name 'flot4'");

    mtl::injectLibraryWarning("unused variable 'x'");
    // A warning fills the error although a library is returned, so callers have to judge success
    // by the library pointer and not by the error. The error injected earlier no longer fails this
    // call.
    library = mtl::newLibraryWithSource(&device, source, &error);
    EXPECT_NE(library, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->localizedDescription, "unused variable 'x'");
    mtl::release(library);
    mtl::drainAutoreleasePool();
}

TEST(MetalLayer, TexturesKeepTheirLevelsAndRegionsReadBack) {
    mtl::Device device;
    mtl::TextureDescriptor descriptor;
    descriptor.pixelFormat = mtl::PixelFormatRGBA8Unorm;
    descriptor.width = 4;
    descriptor.height = 4;
    descriptor.mipmapLevelCount = 3;
    mtl::Texture* texture = mtl::newTextureWithDescriptor(&device, &descriptor);
    ASSERT_NE(texture, nullptr);
    // Three levels of a 4x4 texture are 4x4, 2x2 and 1x1, so level 2 holds one RGBA texel of 4
    // bytes.
    EXPECT_EQ(texture->image(2, 0)->size(), 4u);
    const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The region gives its origin first and its size second: two texels in one row starting at x
    // 1, y 2, which is 8 bytes per row.
    mtl::replaceRegion(texture, mtl::Region{{1, 2, 0}, {2, 1, 1}}, 0, pixels, 8);
    uint8_t read[8] = {};
    mtl::getBytes(texture, read, 8, mtl::Region{{1, 2, 0}, {2, 1, 1}}, 0);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 8), std::vector<uint8_t>(pixels, pixels + 8));
    // A region reaching past the level is clipped, not written beyond it.
    mtl::replaceRegion(texture, mtl::Region{{3, 3, 0}, {4, 4, 1}}, 0, pixels, 16);
    // Of the 4x4 region at (3, 3) just one texel lies inside the level. Its offset is (3 * 4 + 3)
    // * 4 = 60, the last texel of 64 bytes, and it takes the first source texel, whose first byte
    // is 1.
    EXPECT_EQ((*texture->image(0, 0))[(3 * 4 + 3) * 4], 1);
    // One block covers 4x4 texels at 4 bits each, which is 8 bytes; the minimum of four blocks
    // makes 32.
    EXPECT_EQ(mtl::imageByteSize(mtl::PixelFormatPVRTC_RGB_4BPP, 4, 4), 32u);  // at least 2x2 blocks
    mtl::release(texture);
}

TEST(MetalLayer, EncodersRecordTheirPassAndCallsInOrder) {
    mtl::Device device;
    mtl::CommandQueue* queue = mtl::newCommandQueue(&device);
    // Retained because the drain near the end would otherwise drop the buffer before the test's
    // own release. The encoder is not retained, so it is read only before that drain.
    mtl::CommandBuffer* buffer = mtl::retainAs(mtl::commandBuffer(queue));
    mtl::RenderPassDescriptor pass;
    mtl::RenderPassAttachmentDescriptor color;
    color.loadAction = mtl::LoadActionClear;
    mtl::setColorAttachment(&pass, 0, &color);
    mtl::RenderCommandEncoder* encoder = mtl::renderCommandEncoderWithDescriptor(buffer, &pass);
    color.loadAction = mtl::LoadActionLoad;  // the encoder kept its own copy
    mtl::setViewport(encoder, mtl::Viewport{0, 0, 64, 32, 0, 1});
    mtl::drawPrimitives(encoder, mtl::PrimitiveTypeTriangle, 0, 3);
    mtl::endEncoding(encoder);
    mtl::blitCommandEncoder(buffer);
    EXPECT_EQ(encoder->pass.colorAttachments[0]->loadAction, mtl::LoadActionClear);
    // Both encoders write into one list on the buffer, each opening with its own marker. The draw
    // entry lists primitive type, first vertex and vertex count, and the type value for triangles
    // is 3.
    EXPECT_EQ(mtl::describe(buffer),
              (std::vector<std::string>{"-- render", "setViewport 0 0 64 32 0 1", "drawPrimitives 3 0 3", "-- blit"}));
    int completions = 0;
    mtl::addCompletedHandler(buffer, [&completions](mtl::CommandBuffer*) { ++completions; });
    mtl::commit(buffer);
    EXPECT_EQ(buffer->status, mtl::CommandBufferStatusCommitted);
    mtl::completeCommandBuffer(buffer);
    // Completing a second time must not run the handler again, so the counter stays at 1.
    mtl::completeCommandBuffer(buffer);
    EXPECT_EQ(completions, 1);
    mtl::drainAutoreleasePool();
    mtl::release(buffer);
    mtl::release(queue);
}

}  // namespace
