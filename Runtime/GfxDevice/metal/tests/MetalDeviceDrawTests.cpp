/*
 * Drives the Metal device through a test shell and checks the commands, statistics and buffer
 * contents that result. A test usually binds programs, makes a mesh, draws, and then reads the
 * recorded command buffer as text lines, either from FinishFrame or, while the frame is still
 * open, from the module state. Other tests skip drawing and exercise the dynamic slices, the
 * constant ring or the depth-stencil states directly. The fixture has already created the device
 * and opened frame 1 before a test body runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/GfxDevice/metal/tests/MetalTestShell.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

namespace {

// Shared setup for the draw tests. The shell is declared first and so destroyed last, after the
// members that depend on its device. There is room for one mesh: vbo is what TearDown deletes, so
// a test calls MakeMesh at most once.
struct MetalDrawFixture : ::testing::Test {
    MetalTestShell shell;
    std::unique_ptr<MetalTestPrograms> programs;  // made once the device exists
    std::vector<float> positions;
    VBO* vbo = nullptr;
    void SetUp() override {
        // A fatal failure here ends SetUp and keeps the test body from running, so the bodies can
        // use the device without checking it.
        ASSERT_NE(shell.CreateDevice(), nullptr);
        programs = std::make_unique<MetalTestPrograms>();
        shell.StartFrame(1);
        GfxDeviceMetal& d = device();
        // Gives the device a default depth, blend and raster state, so that a test sets only the
        // state it is about.
        d.SetDepthState(d.CreateDepthState(GfxDepthState()));
        d.SetBlendState(d.CreateBlendState(GfxBlendState()), 0.0f);
        d.SetRasterState(d.CreateRasterState(GfxRasterState()));
    }
    void TearDown() override {
        // Both go while the shell still holds the device. The null check also covers tests that
        // made no mesh and a SetUp that stopped early.
        if (vbo != nullptr) device().DeleteVBO(vbo);
        programs.reset();
    }
    GfxDeviceMetal& device() { return shell.Device(); }
    ChannelAssigns PositionChannels() {
        ChannelAssigns channels;
        // Ties channel 0, the one MakeMesh fills, to slot 1, the first of the fixed input slots.
        channels.Bind(0, 1);
        return channels;
    }
    // A static buffer of vertexCount positions and the given 16-bit indices.
    VBO* MakeMesh(uint32_t vertexCount, const std::vector<uint16_t>& indices) {
        // The vertices live in a fixture member, so the memory behind data.buffer outlasts this
        // call. All coordinates are 0.5, since the tests look at commands and counts rather than
        // at shapes.
        positions.assign(size_t(vertexCount) * 3, 0.5f);
        VertexBufferData data;
        data.channels[0].dimension = 3;
        data.streams[0].channelMask = 1;
        // Three floats per vertex and nothing else in the stream: 3 vertices make 36 bytes.
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(positions.data());
        data.bufferSize = uint32_t(positions.size() * sizeof(float));
        data.vertexCount = vertexCount;
        vbo = device().CreateVBO();
        vbo->UpdateVertexData(data);
        IndexBufferData index;
        index.indices = const_cast<uint16_t*>(indices.data());
        index.count = uint32_t(indices.size());
        vbo->UpdateIndexData(index);
        return vbo;
    }
};

// Compares the whole list, so an extra, missing or reordered command fails the test, not just a
// wrong one.
TEST_F(MetalDrawFixture, AFrameRecordsTheClearPassTheStateAndTheDrawInOrder) {
    device().Clear(0x3, nullptr, 1.0f, 0);
    programs->Bind(device());
    MakeMesh(3, {0, 1, 2})->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    mtl::CommandBuffer* buffer = shell.FinishFrame();
    std::vector<std::string> lines = mtl::describe(buffer);
    const std::vector<std::string> expected = {
        "-- render",
        "setViewport 0 0 64 32 0 1",
        "setScissorRect 0 0 64 32",
        "setVertexBuffer 0 1",  // stream 0
        "setVertexBuffer 0 0",  // the vertex uniform block
        "setFragmentBuffer 64 0",
        "setRenderPipelineState",
        "setDepthStencilState",
        "setStencilReferenceValue 4294967295",
        "setCullMode 2",
        "setFrontFacingWinding 0",
        "setDepthBias 0 0 0",
        "setTriangleFillMode 0",
        "drawIndexedPrimitives 3 3 0 0",
    };
    EXPECT_EQ(lines, expected);
    auto* encoder = static_cast<mtl::RenderCommandEncoder*>(buffer->encoders[0]);
    // The clear has no line of its own in the list; it shows up as the load action of the render
    // pass.
    EXPECT_EQ(encoder->pass.colorAttachments[0]->loadAction, mtl::LoadActionClear);
    const GfxDeviceStats& stats = device().GetFrameStats();
    EXPECT_EQ(stats.draw.calls, 1);
    EXPECT_EQ(stats.draw.tris, 1);
    EXPECT_EQ(stats.vertexUploads, 1);
    EXPECT_EQ(stats.vertexUploadBytes, 36);
    EXPECT_EQ(stats.indexUploads, 1);
    // Three 16-bit indices are 6 bytes, but the buffer may be longer, hence the lower bound.
    EXPECT_GE(stats.indexUploadBytes, 6) << "the index buffer's length, at least the indices";
}

TEST_F(MetalDrawFixture, StaticDrawsAreBoundedAndCountedAsTheBuffersAllow) {
    programs->Bind(device());
    MetalCapturedOutput output;
    // Never given indices: nothing drawn, nothing printed.
    VBO* empty = device().CreateVBO();
    empty->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    EXPECT_EQ(output.ConsoleCount("metal:"), 0u);
    IndexBufferData index;
    std::vector<uint16_t> three = {0, 1, 2};
    index.indices = three.data();
    index.count = 3;
    // The buffer now has indices but still no vertices, which does print a message, exactly once.
    empty->UpdateIndexData(index);
    empty->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    EXPECT_EQ(output.ConsoleCount("metal: VB or IB is null\n"), 1u);
    device().DeleteVBO(empty);

    // 20000 quads convert and draw the 10666 that fit one shared index chunk.
    std::vector<uint16_t> quads(80000);
    // Repeats 0, 1, 2, 3 so that all quads use the same four vertices of the mesh.
    for (size_t i = 0; i < quads.size(); ++i) quads[i] = uint16_t(i % 4);
    MakeMesh(4, quads)->DrawVBO(PositionChannels(), 0, 80000, kPrimitiveQuads, 0, 4);
    const uint16_t* chunk = reinterpret_cast<const uint16_t*>(mtl::contents(GetSharedIndexPoolSlice()->buffer));
    // Quad 0, 1, 2, 3 is split along its 0-2 diagonal into triangles 0, 1, 2 and 0, 2, 3.
    EXPECT_EQ(std::vector<uint16_t>(chunk, chunk + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // 70000 custom indices: 64000 copied and drawn, the statistics count the primitives of 70000.
    std::vector<uint16_t> custom(70000, 0);
    vbo->DrawCustomIndexed(PositionChannels(), custom.data(), 70000, kPrimitiveTriangles, 0, 4, 4);
    mtl::CommandBuffer* buffer = shell.FinishFrame();
    std::vector<std::string> draws = MetalCommandsStartingWith(buffer, "drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 2u);
    // The 30 characters end just after the index count, so the fields behind it are not checked.
    // 10666 quads at 6 indices each are 63996; one more quad would pass 64000.
    EXPECT_EQ(draws[0].substr(0, 30), "drawIndexedPrimitives 3 63996 ");
    EXPECT_EQ(draws[1].substr(0, 30), "drawIndexedPrimitives 3 64000 ");
    // The two draws are counted differently: 21332 triangles for the quads actually drawn, plus
    // 23333 for the custom indices requested, although only 64000 of those were drawn.
    EXPECT_EQ(device().GetFrameStats().draw.tris, 10666 * 2 + 70000 / 3);
}

TEST_F(MetalDrawFixture, ADrawWithoutAPipelineStateIsSkippedAndNotCounted) {
    programs->Bind(device());
    MetalCapturedOutput output;
    // Has to be set before the first draw, because that draw is what creates the pipeline state.
    shell.metalDevice->nextPipelineError = "function signature mismatch";
    MakeMesh(3, {0, 1, 2})->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    EXPECT_EQ(output.ConsoleCount("Metal: Error creating pipeline state: Render pipeline creation failed\n"
                                  "function signature mismatch"),
              1u);
    EXPECT_EQ(device().GetFrameStats().draw.calls, 0);
    // The failure is cached for the key: the next identical draw does not try again.
    vbo->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    // The failed result occupies the one cache entry, and the second draw adds no other.
    EXPECT_EQ(device().GetPipelineCacheSize(), 1u);
    EXPECT_TRUE(MetalCommandsStartingWith(shell.FinishFrame(), "draw").empty());
}

TEST_F(MetalDrawFixture, DynamicChunksUseTheFixedQuadPatternAndCutAtTheQuadIndexBuffer) {
    programs->Bind(device());
    DynamicVBO& dynamic = device().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Asks for 99 indices on purpose, to show that the request is ignored for quads.
    ASSERT_TRUE(dynamic.GetChunk(1, 20000 * 4, 99, kDrawQuads, &vertices, &indices));
    EXPECT_EQ(indices, nullptr);  // quads never take an index chunk
    dynamic.ReleaseChunk(20000 * 4, 0);
    dynamic.DrawChunk(PositionChannels());
    std::vector<std::string> draws = MetalCommandsStartingWith(shell.FinishFrame(), "drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    // 98280 indices are 16380 quads of 6, where the 20000 released would need 120000. Those quads
    // use 65520 vertices, which 16-bit indices can still address.
    EXPECT_EQ(draws[0], "drawIndexedPrimitives 3 98280 0 0");
    const uint16_t* pattern =
        static_cast<const uint16_t*>(mtl::contents(device().GetDynamicMetalVBO()->GetQuadIndexBuffer()));
    // The triangles are those of 0, 1, 2 and 0, 2, 3 with the starting corner rotated, so the
    // winding is the same. The second quad repeats the pattern with 4 added.
    EXPECT_EQ(std::vector<uint16_t>(pattern, pattern + 12),
              (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));
    // An indexed chunk released without indices draws nothing.
    shell.StartFrame(2);
    programs->Bind(device());
    // Six indices are reserved, but the release reports 3 vertices and 0 indices; the count given
    // at release decides what is drawn.
    ASSERT_TRUE(dynamic.GetChunk(1, 0, 6, kDrawIndexedTriangles, &vertices, &indices));
    dynamic.ReleaseChunk(3, 0);
    dynamic.DrawChunk(PositionChannels());
    EXPECT_TRUE(MetalCommandsStartingWith(shell.FinishFrame(), "draw").empty());
}

// Frames 1, 4 and 7 share a slice, so whether its buffer can be reused depends on which of those
// frames has completed. Nothing is drawn; filling and releasing chunks is enough.
TEST_F(MetalDrawFixture, PerFrameSlicesAreReplacedWhileTheGPUMayReadThemAndReusedAfter) {
    DynamicMetalVBO& dynamic = static_cast<DynamicMetalVBO&>(device().GetDynamicVBO());
    void* vertices = nullptr;
    void* indices = nullptr;
    dynamic.GetChunk(1, 10, 0, kDrawTriangleStrip, &vertices, &indices);
    dynamic.ReleaseChunk(10, 0);
    mtl::Buffer* first = mtl::retainAs(dynamic.GetVertexSlice().buffer);  // kept, so its address stays its own
    shell.FinishFrame();
    // Frame 4 uses the slice of frame 1 while frame 1 is not complete: a new buffer.
    shell.StartFrame(4);
    dynamic.GetChunk(1, 10, 0, kDrawTriangleStrip, &vertices, &indices);
    dynamic.ReleaseChunk(10, 0);
    mtl::Buffer* second = dynamic.GetVertexSlice().buffer;
    EXPECT_NE(second, first);
    mtl::release(first);
    shell.FinishFrame();
    // Once frame 4 completed, frame 7 reuses that buffer from offset 0.
    SetMetalCompletedFrame(4);
    shell.StartFrame(7);
    EXPECT_EQ(dynamic.GetVertexSlice().used, 0u);
    dynamic.GetChunk(1, 10, 0, kDrawTriangleStrip, &vertices, &indices);
    EXPECT_EQ(dynamic.GetVertexSlice().buffer, second);
    // The chunk's address equals the start of the buffer's contents, which shows that writing
    // began again at offset 0.
    EXPECT_EQ(vertices, mtl::contents(second));
    dynamic.ReleaseChunk(10, 0);
    shell.FinishFrame();
}

// A block is laid out by CloseBlock, AddStage and FinishLayout in that order. One block of 300000
// bytes fits the starting buffer, but a second does not fit behind it and moves to the next of the
// four buffers, at offset 0.
TEST_F(MetalDrawFixture, TheConstantRingMovesOnPastItsBufferAndNeverOverwritesABusyOne) {
    MetalConstantBufferRing& ring = device().GetConstantBufferRing();
    int start = ring.GetCurrentIndex();
    // Retained so that the address cannot be given to a new buffer, which would spoil the
    // comparison at the end.
    mtl::Buffer* startBuffer = mtl::retainAs(ring.GetBuffer(start));
    ring.CloseBlock();
    ring.AddStage(1, 300000);
    ring.FinishLayout();
    EXPECT_EQ(ring.GetCurrentIndex(), start);
    ring.CloseBlock();
    ring.AddStage(1, 300000);
    ring.FinishLayout();
    EXPECT_EQ(ring.GetCurrentIndex(), (start + 1) % 4);
    EXPECT_EQ(ring.GetBlockStart(), 0);
    // Wrapping round within the frame meets the starting buffer again: it is replaced, not reused.
    for (int i = 0; i < 3; ++i) ring.NextBuffer();
    EXPECT_EQ(ring.GetCurrentIndex(), start);
    EXPECT_NE(ring.GetBuffer(start), startBuffer);
    mtl::release(startBuffer);
}

TEST_F(MetalDrawFixture, StatesAreInternedAndReachTheEncoderOnlyWhenTheyChange) {
    GfxDeviceMetal& d = device();
    GfxBlendState blend;
    blend.renderTargetWriteMask = 7;
    DeviceBlendState* mask7 = d.CreateBlendState(blend);
    // Equal descriptions yield the same object, so states can be compared by pointer; changing one
    // field yields another object.
    EXPECT_EQ(d.CreateBlendState(blend), mask7);
    blend.alphaToMask = true;
    EXPECT_NE(d.CreateBlendState(blend), mask7);
    programs->Bind(d);
    MakeMesh(3, {0, 1, 2});
    struct Case {
        int writeMask, op;
        bool blending;
        mtl::BlendOperation metalOp;
    };
    // Write mask 7 turns blending on even with operation 0, while the full mask 15 leaves it off.
    // Operation 7 is expected to blend with Add, and operation 4 with Max.
    for (const Case& c : {Case{7, 0, true, mtl::BlendOperationAdd}, Case{15, 0, false, mtl::BlendOperationAdd},
                          Case{15, 7, true, mtl::BlendOperationAdd}, Case{15, 4, true, mtl::BlendOperationMax}}) {
        GfxBlendState state;
        state.renderTargetWriteMask = c.writeMask;
        state.blendOp = c.op;
        d.SetBlendState(d.CreateBlendState(state), 0.0f);
        vbo->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
        mtl::RenderPipelineState* pipeline = nullptr;
        // The frame is still open, so the commands are read from the live encoder. The loop runs
        // to the end and keeps the last pipeline set, the one in force for the draw just made.
        for (const mtl::Command& command : GetMetalModuleState().encoder->commands)
            if (command.text == "setRenderPipelineState")
                pipeline =
                    const_cast<mtl::RenderPipelineState*>(static_cast<const mtl::RenderPipelineState*>(command.object));
        ASSERT_NE(pipeline, nullptr);
        const mtl::RenderPipelineColorAttachmentDescriptor& color = pipeline->descriptor.colorAttachments[0];
        EXPECT_EQ(color.blendingEnabled, c.blending) << c.writeMask << " " << c.op;
        EXPECT_EQ(color.writeMask, uint64_t(c.writeMask));
        EXPECT_EQ(color.rgbBlendOperation, c.metalOp);
    }
    // Only the stencil reference changes: the depth-stencil state and the reference are sent again.
    DeviceStencilState* stencil = d.CreateStencilState(GfxStencilState());
    d.SetStencilState(stencil, 1);
    vbo->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    d.SetStencilState(stencil, 2);
    vbo->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    d.SetStencilState(stencil, 2);
    vbo->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    // The prefix matches the reference lines but not setDepthStencilState. Ending in 1, 2 shows
    // that the third draw sent nothing, as a repeated send would make the last two 2, 2.
    std::vector<std::string> references = MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "setStencil");
    ASSERT_GE(references.size(), 2u);
    EXPECT_EQ(references[references.size() - 2], "setStencilReferenceValue 1");
    EXPECT_EQ(references.back(), "setStencilReferenceValue 2");
    shell.FinishFrame();
}

// The front function 3 corresponds to Equal and the back function 6 to NotEqual, so finding
// NotEqual on the front face means the faces were exchanged.
TEST_F(MetalDrawFixture, StencilFacesAreExchangedUnderAnInvertedProjectionOnlyBefore81) {
    GfxDeviceMetal& d = device();
    GfxStencilState state;
    state.stencilFuncFront = 3;
    state.stencilFuncBack = 6;
    const DeviceStencilState* stencil = d.CreateStencilState(state);
    const DeviceDepthState* depth = d.CreateDepthState(GfxDepthState());
    for (bool before81 : {false, true}) {
        GetMetalShellServices().systemVersion81OrLater = !before81;
        MetalDepthStencilKey key;
        std::memset(&key, 0, sizeof(key));
        key.depth = depth;
        key.stencil = stencil;
        // Both values are nonzero and so mean inverted. They must differ because the rest of the
        // key is the same in both rounds, and an equal key could return the state made in the
        // first.
        key.invertProjection = before81 ? 1 : 2;  // distinct keys
        mtl::DepthStencilState* made = d.GetMetalDepthStencilState(key);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->descriptor.frontFaceStencil.stencilCompareFunction,
                  before81 ? mtl::CompareFunctionNotEqual : mtl::CompareFunctionEqual);
    }
    // The loop leaves the flag false, and the services are not part of the fixture, so it is put
    // back for the tests that follow.
    GetMetalShellServices().systemVersion81OrLater = true;
}

TEST_F(MetalDrawFixture, FogWritesRecordsOnChangeAndBindsThemForUserPrograms) {
    GfxDeviceMetal& d = device();
    GfxFogParams fog;
    fog.fogMode = 2;
    fog.density = 0.5f;
    d.EnableFog(fog);
    uint32_t first = d.GetFogOffset();
    d.EnableFog(fog);
    // Unchanged parameters write no new record; changing the colour below moves the offset on by
    // one record of 32 bytes.
    EXPECT_EQ(d.GetFogOffset(), first);
    fog.color[0] = 1.0f;
    d.EnableFog(fog);
    EXPECT_EQ(d.GetFogOffset(), first + 32);
    const float* record = reinterpret_cast<const float*>(MetalBufferPointer(d.GetFogConstantBuffer(), first + 32));
    // The second float is the density already scaled: 0.5 * 1.442695 is about 0.7213.
    EXPECT_FLOAT_EQ(record[1], 0.5f * 1.442695f);
    programs->Bind(d);
    MakeMesh(3, {0, 1, 2})->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    std::vector<std::string> fogBinds;
    // Picks the fog binds out of all the commands. Each line ends with the buffer index, so vertex
    // binds are found by index 6; fragment binds are found by their offset, 16 bytes into the
    // record.
    for (const std::string& line : mtl::describe(GetMetalModuleState().commandBuffer))
        if (line.rfind("setVertexBuffer", 0) == 0
                ? line.substr(line.size() - 2) == " 6"
                : line.rfind("setFragmentBuffer " + std::to_string(first + 48), 0) == 0)
            fogBinds.push_back(line);
    EXPECT_EQ(fogBinds, (std::vector<std::string>{"setVertexBuffer " + std::to_string(first + 32) + " 6",
                                                  "setFragmentBuffer " + std::to_string(first + 48) + " 1"}));
    // The pipeline was built from the fogged variants of both programs.
    EXPECT_NE(programs->vertex->GetEntry(2), nullptr);
    EXPECT_NE(programs->fragment->GetEntry(2), nullptr);
    shell.FinishFrame();
}

TEST_F(MetalDrawFixture, MaterialPropertyBlocksReachTheStageUniformsOnce) {
    programs->Bind(device());
    MaterialPropertyBlock block;
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    block.AddPropertyVector(FastPropertyName("_Color").index, color);
    device().SetMaterialProperties(block);
    MakeMesh(3, {0, 1, 2})->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    // The next draw starts from a copy of this draw's block.
    const float* written = reinterpret_cast<const float*>(device().GetConstantBufferRing().GetStageData(2));
    EXPECT_EQ(std::vector<float>(written, written + 4), std::vector<float>(color, color + 4));
    // The draw consumed the block, so a later draw does not apply it again.
    EXPECT_TRUE(device().GetPendingMaterialProperties().empty());
    shell.FinishFrame();
}

TEST_F(MetalDrawFixture, TheMVPMatrixReachesTheVertexUniformsWithClipDepthFromZero) {
    programs->Bind(device());
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The 2 in element 12 is a translation along x, as the matrices are stored column by column.
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1};
    device().SetViewMatrix(identity);
    device().SetProjectionMatrix(identity);
    device().SetWorldMatrix(world);
    MakeMesh(3, {0, 1, 2})->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    const float* mvp = reinterpret_cast<const float*>(device().GetConstantBufferRing().GetStageData(1));
    EXPECT_EQ(mvp[12], 2.0f);  // the world's translation
    // Clip depth becomes 0.5 * z + 0.5 * w. With identity matrices that puts 0.5 in elements 10
    // and 14, so z = -1 lands on 0 and z = 1 on 1.
    EXPECT_EQ(mvp[10], 0.5f);  // depth moved from -1..1 to 0..1
    EXPECT_EQ(mvp[14], 0.5f);
    shell.FinishFrame();
}

// Leaves out the Bind call the other draw tests make; the draw must still be counted and encoded.
TEST_F(MetalDrawFixture, PassesWithoutProgramsDrawThroughGeneratedPrograms) {
    MakeMesh(3, {0, 1, 2})->DrawVBO(PositionChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    EXPECT_EQ(device().GetFrameStats().draw.calls, 1);
    EXPECT_EQ(MetalCommandsStartingWith(shell.FinishFrame(), "draw").size(), 1u);
}

}  // namespace
