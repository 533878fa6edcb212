/*
 * Exercises what the Metal device manages around its passes: textures and samplers, render
 * surfaces, read-backs, shader programs with fog variants, vertex layouts, immediate geometry and
 * fixed-function state. The fixture creates a device and opens a frame, so its tests can bind and
 * copy at once; the plain tests build their own shell and open a frame where they need one.
 * Results are read back in three ways: the native texture behind an ID, the commands in the
 * current command buffer, and the captured messages.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/tests/MetalTestShell.h"
#include "Runtime/Textures/HalfFloat.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureFormat.h"

namespace {

struct MetalResourceFixture : ::testing::Test {
    // The read-back test relies on this size: it fills 480 rows of 640 pixels and expects values
    // from the last ones.
    MetalTestShell shell{true, true, 640, 480};
    void SetUp() override {
        ASSERT_NE(shell.CreateDevice(), nullptr);
        shell.StartFrame(1);
    }
    GfxDeviceMetal& device() { return shell.Device(); }
    // Looks the ID up afresh on each call, since an upload to the same ID can put another texture
    // behind it. The result is null when the ID has no texture.
    const mtl::Texture* Texture(int id) {
        return static_cast<const mtl::Texture*>(device().GetNativeTexturePointer(id));
    }
};

TEST_F(MetalResourceFixture, UploadsSkipLevelsKeepWithinTheMaximumAndConvertWhatTheGPUCannotTake) {
    // 2048 x 2048 with 12 levels and 2 skipped: 10 levels from 512 x 512.
    int big = device().CreateTextureID();
    // The offset just past level 12 is the size of the whole chain, 2048 down to 1. The buffer
    // also serves as source for the smaller uploads below.
    std::vector<uint8_t> chain(size_t(CalculateMipMapOffset(2048, 2048, kTexFormatAlpha8, 12)), 7);
    device().UploadTexture2D(big, 2, chain.data(), chain.size(), 2048, 2048, kTexFormatAlpha8, 12, 0, 2, 0, 0);
    ASSERT_NE(Texture(big), nullptr);
    EXPECT_EQ(Texture(big)->width, 512u);
    EXPECT_EQ(Texture(big)->mipmapLevelCount, 10u);
    // 4 x 4 with 3 levels and 2 skipped: both smaller than 8, so all 3 levels.
    int small = device().CreateTextureID();
    device().UploadTexture2D(small, 2, chain.data(), chain.size(), 4, 4, kTexFormatAlpha8, 3, 0, 2, 0, 0);
    EXPECT_EQ(Texture(small)->mipmapLevelCount, 3u);
    // 8192 x 8192 with one level over a maximum of 4096: the 1 x 1 fallback colour.
    int huge = device().CreateTextureID();
    // With a single level there is no smaller one to start from, so the size cannot be brought
    // down to the maximum by skipping.
    device().UploadTexture2D(huge, 2, chain.data(), size_t(8192) * 8192, 8192, 8192, kTexFormatAlpha8, 1, 0, 0, 0, 0);
    ASSERT_NE(Texture(huge), nullptr);
    EXPECT_EQ(Texture(huge)->width, 1u);
    EXPECT_EQ(Texture(huge)->pixelFormat, mtl::PixelFormatRGBA8Unorm);
    EXPECT_EQ(const_cast<mtl::Texture*>(Texture(huge))->images[0], (std::vector<uint8_t>{128, 128, 255, 255}));
    // RGB24 arrives as RGBA8; the sRGB colour space picks the sRGB format.
    int rgb = device().CreateTextureID();
    // Two pixels of three bytes each. Metal has no 24-bit colour format, so the upload widens them
    // to four bytes and sets alpha to 255.
    const uint8_t pixels[6] = {10, 20, 30, 40, 50, 60};
    device().UploadTexture2D(rgb, 2, pixels, sizeof(pixels), 2, 1, kTexFormatRGB24, 1, 0, 0, 0, 1);
    EXPECT_EQ(Texture(rgb)->pixelFormat, mtl::PixelFormatRGBA8Unorm_sRGB);
    EXPECT_EQ(const_cast<mtl::Texture*>(Texture(rgb))->images[0],
              (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
    // Re-uploading the ID with another size makes a new texture of that size.
    device().UploadTexture2D(rgb, 2, chain.data(), chain.size(), 4, 4, kTexFormatAlpha8, 1, 0, 0, 0, 0);
    // Both size and format follow the new upload; nothing of the 2 x 1 sRGB texture is kept for
    // this ID.
    EXPECT_EQ(Texture(rgb)->width, 4u);
    EXPECT_EQ(Texture(rgb)->pixelFormat, mtl::PixelFormatA8Unorm);
    // Data shorter than the levels: what fits is uploaded, nothing is read beyond it.
    MetalCapturedOutput output;
    int shortID = device().CreateTextureID();
    // The three levels need 16 + 4 + 1 = 21 bytes and 18 are given, so level 0 fits and level 1
    // has just two of its four bytes.
    device().UploadTexture2D(shortID, 2, chain.data(), 16 + 2, 4, 4, kTexFormatAlpha8, 3, 0, 0, 0, 0);
    EXPECT_EQ(output.Count("shorter than its levels"), 1u);
    device().DeleteTexture(shortID);
    // A deleted ID has to give null and not the pointer to the texture it used to hold.
    EXPECT_EQ(device().GetNativeTexturePointer(shortID), nullptr);
}

TEST_F(MetalResourceFixture, PVRTCCubeMapsUploadOnlyTheLevelsOfAtLeast16) {
    int id = device().CreateTextureID();
    // The size of all nine levels of one face. It is passed on as the distance between faces, so
    // it must include the small levels that are not uploaded; otherwise the second face would be
    // read from the wrong place.
    int faceBytes = CalculateMipMapOffset(256, 256, TextureFormat(32), 9);
    std::vector<uint8_t> faces(size_t(faceBytes) * 6, 1);
    device().UploadTextureCube(id, faces.data(), faces.size(), faceBytes, 256, 32, 9, 0, 0);
    ASSERT_NE(Texture(id), nullptr);
    EXPECT_EQ(Texture(id)->textureType, mtl::TextureTypeCube);
    // The sides 256, 128, 64, 32 and 16 remain; 8, 4, 2 and 1 are dropped.
    EXPECT_EQ(Texture(id)->mipmapLevelCount, 5u);
    EXPECT_EQ(Texture(id)->pixelFormat, mtl::PixelFormatPVRTC_RGB_4BPP);
    // One write for each level of each face: 5 x 6 = 30.
    EXPECT_EQ(Texture(id)->writes.size(), 30u);
}

TEST_F(MetalResourceFixture, CubeMapsTakeTheSRGBFormatInTheSRGBColourSpace) {
    // Six faces of 4 x 4 pixels with 4 bytes each; one face is the 64 bytes passed as the face
    // size below.
    std::vector<uint8_t> faces(4 * 4 * 4 * 6, 9);
    for (int colorSpace : {0, 1}) {
        int id = device().CreateTextureID();
        device().UploadTextureCube(id, faces.data(), faces.size(), 64, 4, kTexFormatRGBA32, 1, 0, colorSpace);
        ASSERT_NE(Texture(id), nullptr);
        EXPECT_EQ(Texture(id)->pixelFormat,
                  colorSpace == 1 ? mtl::PixelFormatRGBA8Unorm_sRGB : mtl::PixelFormatRGBA8Unorm);
        device().DeleteTexture(id);
    }
}

TEST_F(MetalResourceFixture, BindsAreSkippedForRepeatsAndSamplersAreShared) {
    const uint8_t pixel[4] = {1, 2, 3, 4};
    int a = device().CreateTextureID(), b = device().CreateTextureID(), c = device().CreateTextureID();
    for (int id : {a, b, c}) device().UploadTexture2D(id, 2, pixel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device().SetTextureParams(a, 2, 1, 1, 32, false, false);
    device().SetTextureParams(b, 2, 1, 1, 32, false, false);
    // This differs from the other two in the sixth argument alone, which is enough to need a
    // second sampler.
    device().SetTextureParams(c, 2, 1, 1, 32, true, false);
    // Bind commands are recorded on an encoder, so the pass has to be open first.
    EnsureMetalRenderPass();
    device().SetTexture(kShaderFragment, 0, 0, a, 2, 0.0f);
    // The repeat of the line above must add no command; the list below holds one texture and one
    // sampler command for unit 0.
    device().SetTexture(kShaderFragment, 0, 0, a, 2, 0.0f);
    device().SetTexture(kShaderFragment, 1, 1, b, 2, 0.0f);
    device().SetTexture(kShaderFragment, 2, 2, c, 2, 0.0f);
    device().SetTexture(kShaderFragment, 3, 3, 999999, 2, 0.0f);  // no record: nothing
    EXPECT_EQ(device().GetSamplerCacheSize(), 2u);
    std::vector<std::string> binds = MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "setFragment");
    EXPECT_EQ(binds, (std::vector<std::string>{"setFragmentTexture 0", "setFragmentSamplerState 0",
                                               "setFragmentTexture 1", "setFragmentSamplerState 1",
                                               "setFragmentTexture 2", "setFragmentSamplerState 2"}));
    const auto& commands = GetMetalModuleState().encoder->commands;
    // The last six commands are three texture and sampler pairs. Counting back 5 from the end
    // gives the sampler of unit 0, and the last command is the sampler of unit 2.
    auto* shared = static_cast<const mtl::SamplerState*>(commands[commands.size() - 5].object);
    auto* mipmapped = static_cast<const mtl::SamplerState*>(commands.back().object);
    // The 32 asked for above is cut to 16, the highest anisotropy a Metal sampler accepts.
    EXPECT_EQ(shared->descriptor.maxAnisotropy, 16u);
    EXPECT_EQ(shared->label, "Sampler_flt1_wrap1");
    // The label names filter and wrap but not the mipmap setting, so equal labels do not mean the
    // same sampler; the next line compares the objects.
    EXPECT_EQ(mipmapped->label, shared->label);
    EXPECT_NE(mipmapped, shared);
    // Drops the remembered bindings, so the same texture on the same unit is sent again and
    // becomes the fourth texture command.
    device().InvalidateState();
    device().SetTexture(kShaderFragment, 0, 0, a, 2, 0.0f);
    EXPECT_EQ(MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "setFragmentTexture").size(), 4u);
    shell.FinishFrame();
}

TEST_F(MetalResourceFixture, SurfacesGetTheirMultisampleMipmapAndStencilTextures) {
    RenderSurfaceMetal* two = shell.MakeColorSurface(64, 64, 2);
    EXPECT_EQ(two->texture->textureType, mtl::TextureType2DMultisample);
    EXPECT_EQ(two->texture->sampleCount, 2u);
    // A multisampled texture cannot be sampled like an ordinary one, so a colour surface with more
    // than one sample carries a second, single-sample texture to resolve into.
    ASSERT_NE(two->secondTexture, nullptr);
    EXPECT_EQ(two->secondTexture->textureType, mtl::TextureType2D);
    EXPECT_EQ(two->secondTexture->sampleCount, 1u);
    RenderSurfaceMetal* eight = shell.MakeColorSurface(64, 64, 8);
    // The request for 8 samples is lowered to 4, and the record holds the lowered number, so it
    // agrees with the texture.
    EXPECT_EQ(eight->samples, 4);
    EXPECT_EQ(eight->texture->sampleCount, 4u);
    RenderSurfaceMetal* destination = shell.MakeColorSurface(64, 64, 1);
    device().ResolveColorSurface(two, destination);
    // The resolve hands over the texture instead of copying pixels: the destination's ID now leads
    // to the very object the source resolved into.
    EXPECT_EQ(device().GetNativeTexturePointer(destination->textureID), two->secondTexture);
    RenderSurfaceMetal* depth = shell.MakeDepthSurface(64, 64, 2);
    EXPECT_EQ(depth->texture->pixelFormat, mtl::PixelFormatDepth32Float);
    // For a depth surface the second texture is the stencil, not a resolve target as it is for
    // colour.
    EXPECT_EQ(depth->secondTexture->pixelFormat, mtl::PixelFormatStencil8);
    EXPECT_EQ(shell.MakeDepthSurface(64, 64, 0)->texture, nullptr);
    // The shell's surfaces are the shell's: destroying them leaves them intact.
    device().DestroyRenderSurface(&GetMetalModuleState().backBufferColor);
    EXPECT_NE(GetMetalModuleState().backBufferColor.texture, nullptr);
    shell.FinishFrame();
}

TEST_F(MetalResourceFixture, ScreenshotsAndReadBacksCountRowsFromTheBottomAndStayInsideTheImage) {
    // Row r of the back buffer holds the value r in every byte (BGRA8).
    mtl::Texture* back = GetMetalModuleState().backBufferColor.texture;
    std::vector<uint8_t>& image = back->images[0];
    // A byte holds 0 to 255, so row 479 holds 223 and row 464 holds 208. All four bytes of a pixel
    // are equal, which keeps the channel order out of the comparison.
    for (size_t row = 0; row < 480; ++row) std::memset(image.data() + row * 640 * 4, int(row % 256), 640 * 4);
    std::vector<uint8_t> shot(16 * 16 * 4);
    EXPECT_TRUE(device().CaptureScreenshot(0, 0, 16, 16, shot.data()));
    // Rows 464..479 are read and turned upright: the first row of the shot is texture row 479.
    EXPECT_EQ(shot[0], uint8_t(479 % 256));
    EXPECT_EQ(shot[15 * 16 * 4], uint8_t(464 % 256));
    // Capturing leaves the targets set and a command buffer in place, so drawing can go on in the
    // same frame.
    EXPECT_EQ(GetMetalModuleState().passState, kMetalTargetsSet);
    EXPECT_NE(GetMetalModuleState().commandBuffer, nullptr);

    Morva::Image destination(40, 40, kTexFormatRGBA32);
    // 0xEE is 238, while the rows read below hold 208 to 223, so an untouched byte cannot be
    // mistaken for a copied one.
    std::memset(destination.GetImageData(), 0xEE, size_t(40) * 40 * 4);
    device().ReadbackImage(destination, 0, 0, 8, 8, 10, 20);
    // Byte 39 is the last byte of pixel 9, directly before the rectangle that starts at pixel 10.
    EXPECT_EQ(destination.GetRowPtr(20)[10 * 4 - 1], 0xEE);  // left of the rectangle untouched
    EXPECT_EQ(destination.GetRowPtr(20)[10 * 4], uint8_t(479 % 256));
    // A destination reaching past the image is clipped to it.
    device().ReadbackImage(destination, 0, 0, 16, 16, 30, 35);
    // From (30, 35) only 10 columns and 5 rows fit into the 40 x 40 image. Its last row is the
    // fifth one copied, so it holds texture row 475, which is 219.
    EXPECT_EQ(destination.GetRowPtr(39)[39 * 4], uint8_t((479 - 4) % 256));
    shell.FinishFrame();
}

TEST_F(MetalResourceFixture, GrabsCopyOnTheGPUOrConvertToHalvesThroughTheCPU) {
    RenderSurfaceMetal* same = shell.MakeColorSurface(8, 8, 1);
    RenderSurfaceMetal* halves = static_cast<RenderSurfaceMetal*>(
        device().CreateRenderColorSurface(device().CreateTextureID(), 8, 8, 1, 2, 2, 0));  // ARGBHalf
    mtl::Texture* back = GetMetalModuleState().backBufferColor.texture;
    std::memset(back->images[0].data(), 0xFF, back->images[0].size());
    device().GrabIntoRenderTexture(same, nullptr, 0, 0, 8, 8);  // no pass open: nothing
    EXPECT_TRUE(MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "copyFromTexture").empty());
    EnsureMetalRenderPass();
    device().GrabIntoRenderTexture(same, nullptr, 0, 0, 8, 8);
    EXPECT_EQ(MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "copyFromTexture").size(), 1u);
    EXPECT_EQ(same->texture->images[0][0], 0xFF);
    // The pass is opened again for the second grab, because a grab without an open pass does
    // nothing, as the first call above shows.
    EnsureMetalRenderPass();
    device().GrabIntoRenderTexture(halves, nullptr, 0, 0, 8, 8);
    uint16_t first = 0;
    std::memcpy(&first, halves->texture->images[0].data(), 2);
    // The back buffer is full of 0xFF, which is 1.0 as a normalised value, so the conversion has
    // to write the half-float 1.0. A plain byte copy would leave 0xFFFF here.
    EXPECT_EQ(first, FloatToHalf(1.0f));
    device().DestroyRenderSurface(halves);
    shell.FinishFrame();
}

TEST(MetalPrograms, KindsFogVariantsAndCompileDiagnostics) {
    MetalTestShell shell;
    ASSERT_NE(shell.CreateDevice(), nullptr);
    MetalCapturedOutput output;
    GpuProgramMetal* vertex = GpuProgramMetal::Create(kMetalTestVertexText);
    GpuProgramMetal* fragment = GpuProgramMetal::Create(kMetalTestFragmentText);
    // This source loads as entry 0 but cannot be patched for fog; the fallback checks further down
    // depend on that.
    GpuProgramMetal* other = GpuProgramMetal::Create("metal_xx\nfragment half4 xlatMtlMain() { return half4(0); }");
    EXPECT_EQ(vertex->GetKind(), GpuProgramMetal::kVertex);
    EXPECT_EQ(fragment->GetKind(), GpuProgramMetal::kFragment);
    EXPECT_EQ(other->GetKind(), GpuProgramMetal::kFragment);
    EXPECT_TRUE(vertex->IsSupported());
    for (int fog : {0, -1}) EXPECT_EQ(vertex->GetFunctionForFog(fog), vertex->GetEntry(0));
    // Variants are made on demand: asking for fog 0 or -1 returns entry 0 and must not have built
    // entry 1.
    EXPECT_EQ(vertex->GetEntry(1), nullptr);
    // Exponential fog: the two lines of the formula before the return, the varying in the output.
    std::string patched = kMetalTestVertexText;
    // The patch edits the string in place, hence the copy. The parts checked below are the fog
    // formula, the new output field and the extra buffer argument.
    ASSERT_TRUE(PatchVertexSourceForFog(patched, 2));
    EXPECT_NE(patched.find("  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
                           "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\nreturn _mtl_o;"),
              std::string::npos);
    EXPECT_NE(patched.find("  float4 gl_Position [[position]];\n  half fogVar;\n};"), std::string::npos);
    EXPECT_NE(patched.find("constant metalFogStruct& _mtl_fog [[buffer(6)]], constant xlatMtlShaderUniform& _mtl_u"),
              std::string::npos);
    // A source that cannot be patched fails its variant once and falls back to entry 0 from then on.
    EXPECT_EQ(other->GetFunctionForFog(1), other->GetEntry(0));
    // The mask has one bit per fog mode: mode 1 sets bit 1, which is 2.
    EXPECT_EQ(other->GetFailedVariantMask(), 2u);
    size_t compiles = output.ConsoleCount("");
    // The message count was taken just before this second request. If it grew, the failed variant
    // would be compiled again whenever it was asked for.
    EXPECT_EQ(other->GetFunctionForFog(1), other->GetEntry(0));
    EXPECT_EQ(output.ConsoleCount(""), compiles);
    // A compile error leaves the program unsupported; warnings are printed and the entry still loads.
    mtl::injectLibraryError("expected ';'");
    GpuProgramMetal* broken = GpuProgramMetal::Create(kMetalTestVertexText);
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(output.ConsoleCount("expected ';'\n"), 1u);
    mtl::injectLibraryWarning("unused variable 'x'");
    GpuProgramMetal* warned = GpuProgramMetal::Create(kMetalTestVertexText);
    EXPECT_TRUE(warned->IsSupported());
    EXPECT_EQ(output.ConsoleCount("unused variable 'x'\n"), 1u);
    // A broken source still gives Create an object to return, which is deleted below; a missing
    // entry point gives null here, so there is nothing to delete.
    EXPECT_EQ(GpuProgramMetal::CreateFromSource(2, "fragment half4 notMain() {}", "xlatMtlMain"), nullptr);
    EXPECT_EQ(output.ConsoleCount("Metal: Failed to get shader entry point 'xlatMtlMain'\n"), 1u);
    for (GpuProgramMetal* program : {vertex, fragment, other, broken, warned}) delete program;
    // Drained here because the shell is a local and is destroyed when the test returns.
    mtl::drainAutoreleasePool();
}

TEST(MetalVertexDescriptors, TexGenRedirectsDefaultsFeedMissingInputsAndKeysSeparate) {
    MetalTestShell shell;
    ASSERT_NE(shell.CreateDevice(), nullptr);
    GfxDeviceMetal& device = shell.Device();
    // Zeroed first, so a channel that is not filled in has dimension 0 and counts as missing from
    // the mesh.
    ChannelInfo layout[kVertexChannelCount] = {};
    layout[0] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    // The normal follows the position's three 4-byte floats, at byte 12; both together make the
    // 24-byte stride passed below.
    layout[1] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    ChannelAssigns channels;
    channels.Bind(0, 1);  // position
    channels.Bind(2, 2);  // colour: the mesh has none
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetActiveTextureUnitCount(1);
    device.SetTextureTransform(0, 2, 1, true, identity);  // sphere map: needs the normal
    const MetalVertexDescriptorEntry* entry = GetVertexDescriptorForLayout(device, channels, layout, 24);
    ASSERT_NE(entry, nullptr);
    const mtl::VertexDescriptor& d = *entry->descriptor;
    EXPECT_TRUE(entry->usesDefaultAttribute);
    EXPECT_EQ(d.attributes[0].format, 30u);      // position, float3
    EXPECT_EQ(d.attributes[1].bufferIndex, 5u);  // colour from the default buffer
    EXPECT_EQ(d.attributes[1].format, 31u);
    EXPECT_EQ(d.attributes[2].offset, 12u);  // uv0 read from the normal
    EXPECT_EQ(d.layouts[1].stride, 24u);
    // With a constant step one element serves all vertices, so the default buffer needs no entry
    // per vertex.
    EXPECT_EQ(d.layouts[5].stepFunction, uint64_t(mtl::VertexStepFunctionConstant));
    device.SetTextureTransform(0, 2, 0, true, identity);
    // The texture generation mode is part of the cache key. If it were not, the layout that reads
    // uv0 from the normal would be reused after the mode has changed.
    EXPECT_NE(GetVertexDescriptorForLayout(device, channels, layout, 24), entry);
    // The same inputs twice must give the same entry, so a layout is built once and can be
    // compared by address.
    EXPECT_EQ(GetVertexDescriptorForLayout(device, channels, layout, 24),
              GetVertexDescriptorForLayout(device, channels, layout, 24));
    // Immediate geometry without a program and with two texture units: position, then uv at 28 and 40.
    const MetalVertexDescriptorEntry* immediate = GetImmediateVertexDescriptor(device, 2, 1);
    EXPECT_EQ(immediate->descriptor->attributes[0].offset, 0u);
    EXPECT_EQ(immediate->descriptor->attributes[1].offset, 28u);
    EXPECT_EQ(immediate->descriptor->attributes[2].offset, 40u);
    EXPECT_FALSE(immediate->descriptor->attributeSet[3]);
    // The stride covers the whole immediate vertex, however many units are in use: four coordinate
    // sets of 12 bytes from byte 28 on give 28 + 48 = 76. Attribute 3 stays unset as there are two
    // units.
    EXPECT_EQ(immediate->descriptor->layouts[1].stride, 76u);
}

TEST(MetalImmediateMode, BatchesFlushOnAPrimitiveBoundaryAndBadUnitsAreReported) {
    MetalTestShell shell;
    ASSERT_NE(shell.CreateDevice(), nullptr);
    GfxDeviceMetal& device = shell.Device();
    shell.StartFrame(1);
    struct Case {
        int type;
        size_t flushedAt;
    };
    // These are the largest whole numbers of primitives below 2048 vertices: 682 x 3 = 2046 and
    // 511 x 4 = 2044. Flushing anywhere else would tear a triangle or quad apart between two
    // draws.
    for (const Case& c : {Case{kPrimitiveTriangles, 2046}, Case{kPrimitiveQuads, 2044}}) {
        // No ImmediateEnd separates the two cases, so this call has to start from an empty batch;
        // the vertex left over from the triangles would otherwise upset the quad count.
        device.ImmediateBegin(c.type);
        for (size_t i = 0; i < c.flushedAt; ++i) device.ImmediateVertex(0, 0, 0);
        EXPECT_EQ(device.GetImmediateVertexCount(), c.flushedAt);
        // A full batch is held until one more vertex arrives. That vertex triggers the flush and
        // becomes the first of the next batch, so the count is 1 and not 0.
        device.ImmediateVertex(1, 1, 1);
        EXPECT_EQ(device.GetImmediateVertexCount(), 1u) << c.type;
    }
    MetalCapturedOutput output;
    device.ImmediateTexCoord(4, 1, 2, 3);
    EXPECT_EQ(output.Count("Invalid unit for GL texcoord (got 4 but only 0..3 valid)"), 1u);
    device.ImmediateEnd();
    EXPECT_EQ(device.GetImmediateVertexCount(), 0u);
    shell.FinishFrame();
}

}  // namespace

namespace {

TEST(MetalFixedFunctionState, MaterialLightsAndProjectionFollowTheirRules) {
    MetalTestShell shell;
    ASSERT_NE(shell.CreateDevice(), nullptr);
    GfxDeviceMetal& device = shell.Device();
    const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    device.SetMaterial(half, half, half, half, 2.0f);
    // Alpha is not treated alike: ambient and emissive get 1 whatever was passed, while diffuse
    // keeps its 0.5.
    EXPECT_EQ(device.GetFFMaterial().ambient[3], 1.0f);
    EXPECT_EQ(device.GetFFMaterial().diffuse[3], 0.5f);
    EXPECT_EQ(device.GetFFMaterial().emissive[3], 1.0f);
    EXPECT_EQ(device.GetFFMaterial().shininess, 128.0f);
    device.DisableLights(2);
    EXPECT_EQ(device.GetLightCount(), 2);
    const float* position = device.GetBuiltinParamValues().vectors[kShaderVecLightPosition0 + 5];
    EXPECT_EQ(std::vector<float>(position, position + 4), (std::vector<float>{0, 0, 1, 0}));
    // The device projection moves clip depth to 0..w; an unchanged invert flag leaves the raster state.
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0};
    device.SetProjectionMatrix(projection);
    // The matrix as set must stay readable unchanged; the depth adjustment goes into the separate
    // device matrix.
    EXPECT_EQ(device.GetProjectionMatrix()[10], -1.0f);
    EXPECT_EQ(device.GetDeviceProjectionMatrix()[10], -1.0f);
    // New z is half the sum of z and w. Element 10 becomes (-1 + -1) / 2 = -1 and element 14
    // becomes (-2 + 0) / 2 = -1. A point at z = -1, with clip z -1 and w 1, then lands on depth 0.
    EXPECT_EQ(device.GetDeviceProjectionMatrix()[14], -1.0f);
    device.SetRasterState(device.CreateRasterState(GfxRasterState()));
    EXPECT_TRUE(device.IsRasterDirty());
}

}  // namespace

namespace {

// A wrapped native texture comes back as a record of its own holding that texture.
TEST(MetalShellSurfaces, WrappedNativeTexturesComeBackAsRecordsHoldingThem) {
    MetalTestShell shell;
    ASSERT_NE(shell.CreateDevice(), nullptr);
    // The integer returned is the address of the record, not a texture ID, hence the cast.
    auto* record = reinterpret_cast<MetalTextureRecord*>(
        shell.Device().WrapNativeTexture(reinterpret_cast<intptr_t>(shell.backColor.texture)));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->texture, shell.backColor.texture);
    EXPECT_EQ(record->samplerFlags, 0);
}

TEST(MetalShellSurfaces, RecordsDummiesRegisteredTexturesAndThePlaceholder) {
    MetalTestShell shell;
    ASSERT_NE(shell.CreateDevice(), nullptr);
    GfxDeviceMetal& device = shell.Device();
    MetalSurfaceDescription description;
    description.width = 32, description.height = 16, description.samples = 9, description.backBuffer = 1;
    // A null first argument makes a new record. The later call passes this record in and gets the
    // same pointer back, reset in place to a dummy, so it is freed once.
    RenderSurfaceMetal* color = InitMetalRenderSurface(nullptr, true, 0, description, 0);
    EXPECT_EQ(color->samples, 4);
    EXPECT_EQ(color->isBackbuffer, 1);
    EXPECT_FALSE(IsSurfaceWithoutTexture(color));
    // The shell's drawable texture gets an ID of its own and shows through it.
    int id = RegisterMetalSurfaceTexture(nullptr, shell.backColor.texture);
    EXPECT_NE(id, 0);
    EXPECT_EQ(device.GetNativeTexturePointer(id), shell.backColor.texture);
    EXPECT_EQ(device.FindTexture(id)->samplerFlags, 2);
    // Without a texture no ID is used up; 0 means there is none.
    EXPECT_EQ(RegisterMetalSurfaceTexture(nullptr, nullptr), 0);
    RenderSurfaceMetal* dummy = CreateDummyMetalSurface(false, description);
    EXPECT_TRUE(IsSurfaceWithoutTexture(dummy));
    EXPECT_EQ(InitMetalRenderSurface(color, true, 0, description, kMetalSurfaceFlagDummy), color);
    EXPECT_TRUE(IsSurfaceWithoutTexture(color));
    FreeMetalSurfaceRecord(color);
    FreeMetalSurfaceRecord(dummy);
    // Two camera textures share one placeholder until their captures deliver frames.
    int first = device.CreateTextureID(), second = device.CreateTextureID();
    device.SetPlaceholderTexture(first);
    device.SetPlaceholderTexture(second);
    // Checked first, because two missing textures would both be null and pass the comparison
    // below.
    ASSERT_NE(device.GetNativeTexturePointer(first), nullptr);
    EXPECT_EQ(device.GetNativeTexturePointer(first), device.GetNativeTexturePointer(second));
    EXPECT_EQ(static_cast<mtl::Texture*>(device.GetNativeTexturePointer(first))->pixelFormat,
              mtl::PixelFormatBGRA8Unorm);
    EXPECT_EQ(device.FindTexture(first)->filterMode, 1);
}

}  // namespace
