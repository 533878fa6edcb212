// The ES 3 device's own vertex buffers, drawn and read back: pooled streams rotating while the GPU
// may read them, CPU copies standing in for a mapping and rebuilding after a lost context, quad
// expansion, index replacement within a frame, texture-generation feeds, and the dynamic chunk
// buffer's client memory against mapped pooled buffers.

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "platform/ios/MainGLContext.h"

namespace gles30test {
namespace {

// Gives the tests flat drawing in pixel space, an idle buffer pool and frame statistics at zero,
// so they can check exact upload and draw counts and count red pixels.
class VBOES3Test : public DeviceES3Test {
  protected:
    void SetUp() override {
        DeviceES3Test::SetUp();
        if (HasFatalFailure()) return;
        PrepareFlatDrawing();
        // Fresh pooled buffers count as used in frame 0: two frames on, they are idle.
        EndFrames(2);
        // Comes after the preparation, so uploads and draws made there don't show up in a test's
        // counts.
        es3->ResetFrameStats();
        positionOnly.Bind(kShaderChannelVertex, kVertexCompVertex);
        // The capability is global and the rotation test switches it, so TearDown puts back the
        // value found here.
        savedMapping = GetGraphicsCaps().gles.mapBuffersOnUpdate;
    }
    void TearDown() override {
        GetGraphicsCaps().gles.mapBuffersOnUpdate = savedMapping;
        DeviceES3Test::TearDown();
    }
    void EndFrames(int n) {
        // No real frame is presented; only the pool's frame number moves on, and that decides
        // whether a buffer still counts as in flight.
        for (int i = 0; i < n; ++i) GetDataBufferPool().AdvanceFrame();
    }
    void ClearBlack() {
        const float black[4] = {0, 0, 0, 1};
        // Called before a draw so that CountRed sees only what is drawn afterwards.
        es3->Clear(1, black, 1.0f, 0);
    }
    // A 4x4 square of positions at (x, y) as one stream of the given mode, with two triangles.
    GLES3VBO* MakeSquare(float x, float y, int mode) {
        // The positions go into the fixture's array and the indices below are static, so the
        // pointers handed to the VBO still point at live memory after this returns. A second
        // MakeSquare overwrites the first one's positions in that array.
        SquarePositions(x, y, square);
        VertexBufferData data;
        data.channels[kShaderChannelVertex].dimension = 3;
        data.streams[0].channelMask = 1;
        // Three floats of 4 bytes make the stride 12, so the four vertices take 48 bytes: the
        // figure the upload and memory checks expect.
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(square);
        data.bufferSize = sizeof(square);
        data.vertexCount = 4;
        auto* vbo = static_cast<GLES3VBO*>(es3->CreateVBO());
        // Set before the first upload, so that the upload already makes a buffer of the right
        // kind; the rotation test finds a dynamic vertex buffer straight after this.
        vbo->SetVertexStreamMode(0, mode);
        vbo->UpdateVertexData(data);
        static uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
        IndexBufferData indices;
        indices.indices = triangles;
        indices.count = 6;
        vbo->UpdateIndexData(indices);
        return vbo;
    }
    static void SquarePositions(float x, float y, float out[4][3]) {
        // The corners run round the edge, so the same four vertices work as one quad or as the
        // triangles 0 1 2 and 0 2 3.
        const float corners[4][3] = {{x, y, 0}, {x + 4, y, 0}, {x + 4, y + 4, 0}, {x, y + 4, 0}};
        std::memcpy(out, corners, sizeof(corners));
    }
    void Draw(GLES3VBO& vbo, uint32_t indexCount = 6, GfxPrimitiveType topology = kPrimitiveTriangles) {
        // The last argument covers four vertices, so this helper suits only the VBOs made by
        // MakeSquare.
        vbo.DrawVBO(positionOnly, 0, indexCount, topology, 0, 4);
    }

    float square[4][3];
    ChannelAssigns positionOnly;
    bool savedMapping = true;
};

TEST_F(VBOES3Test, ARewrittenStreamRotatesThroughThreeBuffersAndDrawsWhatWasWritten) {
    // With GL mappings and with the CPU copy standing in for one.
    for (bool mapping : {true, false}) {
        SCOPED_TRACE(mapping ? "mapped" : "CPU copy");
        GetGraphicsCaps().gles.mapBuffersOnUpdate = mapping;
        ClearBlack();
        GLES3VBO* vbo = MakeSquare(0, 0, kStreamModeDynamic);
        EXPECT_EQ(vbo->GetCurrentBuffer(0)->GetKind(), kDataBufferDynamicVertices);
        // The first upload counts as a use of the buffer in this frame. Two frames on it is idle,
        // which is why the map below may stay in slot 0.
        EndFrames(2);
        // Idle: a map writes the same buffer.
        VertexStreamData stream;
        ASSERT_TRUE(vbo->MapVertexStream(stream, 0));
        EXPECT_EQ(vbo->GetStreamES3(0).current, 0);
        EXPECT_EQ(stream.stride, 12u);
        EXPECT_EQ(stream.vertexCount, 4u);
        SquarePositions(8, 8, reinterpret_cast<float(*)[3]>(stream.buffer));
        vbo->UnmapVertexStream(0);
        EXPECT_FALSE(vbo->IsVertexStreamMapped(0));

        // No frame ends inside the loop, so the draw before each map keeps the current buffer in
        // flight and the map has to move on: from slot 0 to 1, 2, 0 and 1 again.
        DataBufferGLES30* seen[3] = {};
        const int expectedSlots[4] = {1, 2, 0, 1};
        for (int i = 0; i < 4; ++i) {
            Draw(*vbo);
            // The squares move right by 12 pixels a turn, to x = 8, 20, 32 and 44. They don't
            // overlap, so a draw that read an older buffer would leave its own place black.
            EXPECT_EQ(CountRed(8 + 12 * i, 8, 4, 4), 16) << "draw " << i;
            ASSERT_TRUE(vbo->MapVertexStream(stream, 0));
            EXPECT_EQ(vbo->GetStreamES3(0).current, expectedSlots[i]) << "map " << i;
            // Written for the next turn's draw: in turn 0 this is 8 + 12 * 1 = 20. The last turn
            // writes x = 56, which is drawn after the loop.
            SquarePositions(8 + 12 * float(i + 1), 8, reinterpret_cast<float(*)[3]>(stream.buffer));
            vbo->UnmapVertexStream(0);
            // The fourth map comes back to slot 1 and is not recorded, so seen keeps one buffer
            // for each slot.
            if (i < 3) seen[expectedSlots[i]] = vbo->GetCurrentBuffer(0);
        }
        EXPECT_TRUE(seen[0] != seen[1] && seen[1] != seen[2] && seen[0] != seen[2]) << "three buffers";
        ClearBlack();
        Draw(*vbo);
        // Exactly 16 in the whole image: besides the last square, nothing from the earlier writes
        // may be drawn.
        EXPECT_EQ(CountRed(), 16);
        EXPECT_EQ(CountRed(56, 8, 4, 4), 16) << "the last write";
        es3->DeleteVBO(vbo);
    }
}

TEST_F(VBOES3Test, AFailedMappingWritesTheCPUCopyAndUploadsIt) {
    GLES3VBO* vbo = MakeSquare(0, 0, kStreamModeDynamic);
    // A reference, so the later checks read the counters as they are then. MakeSquare has already
    // uploaded 4 * 12 = 48 vertex bytes and 6 * 2 = 12 index bytes.
    const GfxDeviceStats& stats = es3->GetFrameStats();
    EXPECT_EQ(stats.vertexUploads, 1);
    EXPECT_EQ(stats.vertexUploadBytes, 48);
    EXPECT_EQ(stats.indexUploads, 1);
    EXPECT_EQ(stats.indexUploadBytes, 12);
    auto realMap = gGL3.glMapBufferRange;
    // Stands in for a driver that can't map: glMapBufferRange reports failure with a null pointer.
    gGL3.glMapBufferRange = [](GLenum, GLintptr, GLsizeiptr, GLbitfield) -> void* { return nullptr; };
    VertexStreamData stream;
    bool mapped = vbo->MapVertexStream(stream, 0);
    // Put back before the first ASSERT, since a failed ASSERT leaves the test at once and the stub
    // would stay in the global table.
    gGL3.glMapBufferRange = realMap;
    ASSERT_TRUE(mapped);
    ASSERT_NE(stream.buffer, nullptr);
    EXPECT_EQ(stream.buffer, vbo->GetStreamES3(0).cpuCopy);
    SquarePositions(20, 20, reinterpret_cast<float(*)[3]>(stream.buffer));
    vbo->UnmapVertexStream(0);
    EXPECT_EQ(stats.vertexUploads, 2) << "the CPU copy is uploaded whole";
    // The second upload is the whole 48-byte stream again, so the total is 96.
    EXPECT_EQ(stats.vertexUploadBytes, 96);
    Draw(*vbo);
    EXPECT_GT(stats.drawTime, 0) << "indexed draws are timed";
    EXPECT_EQ(CountRed(20, 20, 4, 4), 16);
    EXPECT_EQ(CountRed(), 16);
    es3->DeleteVBO(vbo);
}

TEST_F(VBOES3Test, QuadsExpandToTrianglesAndIndicesAreReadOnlyInsideTheUpload) {
    // Two squares side by side as eight quad indices.
    float positions[8][3];
    // Rows 0 to 3 take the first square and rows 4 to 7 the second, so the indices 0 to 7 name two
    // quads.
    SquarePositions(0, 0, reinterpret_cast<float(*)[3]>(positions[0]));
    SquarePositions(10, 0, reinterpret_cast<float(*)[3]>(positions[4]));
    VertexBufferData data;
    data.channels[kShaderChannelVertex].dimension = 3;
    data.streams[0].channelMask = 1;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<uint8_t*>(positions);
    data.bufferSize = sizeof(positions);
    data.vertexCount = 8;
    auto* vbo = static_cast<GLES3VBO*>(es3->CreateVBO());
    vbo->UpdateVertexData(data);
    uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    IndexBufferData indices;
    indices.indices = quads;
    indices.count = 8;
    vbo->UpdateIndexData(indices);

    GLCallLog log;
    vbo->DrawVBO(positionOnly, 0, 8, kPrimitiveQuads, 0, 8);
    // Each quad becomes two triangles of three indices, so 8 quad indices turn into 2 * 6 = 12,
    // all in one call.
    EXPECT_EQ(log.Matching("glDrawElements"), std::vector<std::string>{GLText("glDrawElements", {GL_TRIANGLES, 12})});
    EXPECT_EQ(es3->GetFrameStats().draw.tris, 4);
    EXPECT_EQ(es3->GetFrameStats().draw.verts, 8);
    // Two squares of 4 x 4 pixels; a wrong split of the quads would leave holes.
    EXPECT_EQ(CountRed(), 32);

    // A range past the uploaded indices is cut to them; one wholly past them draws nothing.
    GLCallLog::calls.clear();
    // The second argument is a byte offset. The upload holds 8 indices of 2 bytes, 16 in all, so
    // an offset of 8 leaves 4 indices of the 100 asked for, and an offset of 16 leaves none and
    // makes no GL call.
    vbo->DrawVBO(positionOnly, 8, 100, kPrimitiveTriangles, 0, 8);
    vbo->DrawVBO(positionOnly, 16, 6, kPrimitiveTriangles, 0, 8);
    EXPECT_EQ(log.Matching("glDrawElements"), std::vector<std::string>{GLText("glDrawElements", {GL_TRIANGLES, 4})});
    es3->DeleteVBO(vbo);
}

TEST_F(VBOES3Test, IndicesReplacedInTheFrameOfADrawGoToANewBuffer) {
    GLES3VBO* vbo = MakeSquare(0, 0, kStreamModeNoAccess);
    // This draw is what puts the index buffer in flight; without it the update below could rewrite
    // the same buffer.
    Draw(*vbo);
    DataBufferGLES30* first = vbo->GetIndexBuffer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsInFlight());
    uint16_t oneTriangle[3] = {0, 1, 2};
    IndexBufferData indices;
    indices.indices = oneTriangle;
    indices.count = 3;
    vbo->UpdateIndexData(indices);
    EXPECT_NE(vbo->GetIndexBuffer(), first) << "the buffer the first draw reads is not rewritten";
    ClearBlack();
    Draw(*vbo, 3);
    // Half the square is 8 pixels, but which pixels on the diagonal are filled is up to the
    // rasterizer, so anything from 5 to 15 passes.
    EXPECT_GT(CountRed(0, 0, 4, 4), 4);
    EXPECT_LT(CountRed(0, 0, 4, 4), 16) << "one triangle of the square";
    // Idle, the buffer is kept and rewritten.
    EndFrames(2);
    DataBufferGLES30* second = vbo->GetIndexBuffer();
    vbo->UpdateIndexData(indices);
    EXPECT_EQ(vbo->GetIndexBuffer(), second);
    es3->DeleteVBO(vbo);
}

TEST_F(VBOES3Test, BuffersAreRebuiltFromTheirCopiesAfterALostContext) {
    GLES3VBO* vbo = MakeSquare(30, 30, kStreamModeNoAccess);
    // 48 bytes of positions and 12 of indices.
    EXPECT_EQ(vbo->GetRuntimeMemorySize(), 48 + 12);
    const uint32_t oldName = vbo->GetCurrentBuffer(0)->GetName();
    {
        // Swallows what the reload logs; the braces end the capture before the checks.
        testsupport::GlesCapturedOutput quiet;
        es3->ReloadResources();
    }
    // The shell wraps its display again, as it does after the context comes back.
    GlesDeviceStateES3& state = es3->GetState();
    const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
    RegisterFramebufferGLES30(state.shellColor, state.shellDepth, display.framebuffer);
    SetMainSurfacesAndBindGLES30(state.shellColor, state.shellDepth);
    es3->MakeBackBufferCurrent();
    es3->SetViewport(0, 0, display.width, display.height);
    // SetUp's drawing state belonged to the old context, so it is set up again before the draw.
    PrepareFlatDrawing();
    ASSERT_NE(vbo->GetCurrentBuffer(0), nullptr);
    EXPECT_NE(vbo->GetCurrentBuffer(0)->GetName(), oldName) << "uploaded again into a new buffer";
    Draw(*vbo);
    EXPECT_EQ(CountRed(30, 30, 4, 4), 16);
    EXPECT_EQ(CountRed(), 16);
    es3->DeleteVBO(vbo);
}

TEST_F(VBOES3Test, ATexGenUnitReadsThePositionAtLocationThree) {
    float vertices[4][5];
    // Nothing is drawn here; only the attribute layout is checked, so zeros will do.
    for (auto& v : vertices) std::fill(std::begin(v), std::end(v), 0.0f);
    VertexBufferData data;
    data.channels[kShaderChannelVertex].dimension = 3;
    data.channels[kShaderChannelTexCoord0].dimension = 2;
    // The texture coordinate follows the 12 bytes of position, and its two floats bring the stride
    // to 20.
    data.channels[kShaderChannelTexCoord0].offset = 12;
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    data.streams[0].stride = 20;
    data.buffer = reinterpret_cast<uint8_t*>(vertices);
    data.bufferSize = sizeof(vertices);
    data.vertexCount = 4;
    auto* vbo = static_cast<GLES3VBO*>(es3->CreateVBO());
    vbo->UpdateVertexData(data);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);

    VertexAttributesGLES30 attributes;
    BuildVertexAttributesGLES30(*vbo, attributes, channels);
    // 0x9 has bits 0 and 3 set: position at location 0 and the first texture coordinate at
    // location 3.
    EXPECT_EQ(attributes.enabledMask, 0x9u) << "position and uv0";
    // The pointer is a byte offset into the vertex buffer, hence 12.
    EXPECT_EQ(attributes.attributes[3].pointer, reinterpret_cast<const void*>(12));
    EXPECT_EQ(attributes.attributes[3].components, 2);

    GlesDeviceStateES3& state = es3->GetState();
    // With no GPU program the fixed-function settings below decide where unit 0's coordinates come
    // from.
    state.gpuProgram = nullptr;
    state.texGenPositionUnits = 1;
    state.textures[0].usesPosition = 1;
    const int32_t savedUnits = state.ffTextureUnitCount;
    state.ffTextureUnitCount = 1;
    BuildVertexAttributesGLES30(*vbo, attributes, channels);
    EXPECT_EQ(attributes.enabledMask, 0x9u);
    // Offset 0 is where the position starts. Location 3 now reads three floats instead of two,
    // while the stride stays 20 because the vertex is the same.
    EXPECT_EQ(attributes.attributes[3].pointer, nullptr) << "fed from the position channel";
    EXPECT_EQ(attributes.attributes[3].components, 3);
    EXPECT_EQ(attributes.attributes[3].stride, 20);
    // Put back so that nothing drawn later still feeds unit 0 from the position.
    state.texGenPositionUnits = 0;
    state.textures[0].usesPosition = 0;
    state.ffTextureUnitCount = savedUnits;
    es3->DeleteVBO(vbo);
}

// A chunk of quads in pixel space: position then colour bytes (stride 16), 2x2 squares in a row.
int VBOES3FillQuadChunk(void* vertices, int quadCount) {
    // Three floats and four bytes give 16 bytes, which has to match the stride that GetChunk picks
    // for position and colour.
    struct Vertex {
        float x, y, z;
        uint8_t color[4];
    };
    auto* out = static_cast<Vertex*>(vertices);
    for (int q = 0; q < quadCount; ++q) {
        // Sixteen quads to a row, 4 pixels apart: quad 17 starts at x = 4, y = 4. The 2-pixel gaps
        // keep the quads from touching, so each one adds exactly four red pixels.
        float x = float(q % 16) * 4, y = float(q / 16) * 4;
        const float corners[4][2] = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}};
        for (int k = 0; k < 4; ++k) out[q * 4 + k] = Vertex{corners[k][0], corners[k][1], 0, {255, 0, 0, 255}};
    }
    // The number of vertices written, ready to pass to ReleaseChunk.
    return quadCount * 4;
}

TEST_F(VBOES3Test, SmallChunksDrawFromClientMemoryLargerOnesFromMappedPooledBuffers) {
    DynamicVBO& dynamic = es3->GetDynamicVBO();
    auto& chunk = static_cast<DynamicGLES3VBO&>(dynamic);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    const float white[4] = {1, 1, 1, 1};
    // The constant colour is white, so the red that is read back has to come from the vertex
    // bytes.
    es3->SetColor(white);
    struct Case {
        int vertices;
        bool pooled;
    };
    // 100 vertices of 16 bytes need 1600 bytes; 28 (rounded from 448 to 512) stay in client memory.
    for (const Case& c : {Case{100, true}, Case{28, false}}) {
        SCOPED_TRACE(c.vertices);
        ClearBlack();
        es3->ResetFrameStats();
        void* vertices = nullptr;
        void* indices = nullptr;
        // A chunk goes through GetChunk, filling, ReleaseChunk with the counts really written, and
        // then DrawChunk. Plain quads ask for no indices, so the index pointer stays null.
        ASSERT_TRUE(dynamic.GetChunk(mask, uint32_t(c.vertices), 0, kDrawQuads, &vertices, &indices));
        EXPECT_EQ(chunk.GetChunkStride(), 16u);
        EXPECT_EQ(chunk.GetVertexBuffer() != nullptr, c.pooled);
        EXPECT_EQ(indices, nullptr);
        dynamic.ReleaseChunk(uint32_t(VBOES3FillQuadChunk(vertices, c.vertices / 4)), 0);
        dynamic.DrawChunk(channels);
        // Four vertices a quad and four pixels a quad, so the red pixels equal the vertices: 100
        // vertices are 25 quads and 100 pixels.
        EXPECT_EQ(CountRed(), c.vertices) << "four pixels a quad";
        EXPECT_EQ(Pixel(1, 1), (std::vector<uint8_t>{255, 0, 0, 255})) << "vertex colours";
        EXPECT_EQ(es3->GetFrameStats().draw.calls, 1);
        // Two triangles for every four vertices: 100 gives 50 and 28 gives 14.
        EXPECT_EQ(es3->GetFrameStats().draw.tris, c.vertices / 2);
    }

    // Released with no vertices: nothing is drawn or counted.
    es3->ResetFrameStats();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(mask, 8, 0, kDrawQuads, &vertices, &indices));
    dynamic.ReleaseChunk(0, 0);
    GLCallLog log;
    dynamic.DrawChunk(channels);
    EXPECT_EQ(log.Count("glDraw"), 0u);
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 0);
}

TEST_F(VBOES3Test, ChunkTypesDrawTheirPrimitivesAndCountThem) {
    DynamicVBO& dynamic = es3->GetDynamicVBO();
    struct Case {
        int mode;
        uint32_t vertices, indices;
        GLenum glMode;
        int primitives;
    };
    // The expected counts follow the primitive: a strip of 5 vertices makes 5 - 2 = 3 triangles, 6
    // line indices make 3 lines, and 5 point indices make 5 points.
    const Case cases[] = {
        {kDrawIndexedTriangles, 4, 6, GL_TRIANGLES, 2},
        {kDrawTriangleStrip, 5, 0, GL_TRIANGLE_STRIP, 3},
        {kDrawIndexedTriangleStrip, 4, 4, GL_TRIANGLE_STRIP, 2},
        {kDrawIndexedLines, 4, 6, GL_LINES, 3},
        {kDrawIndexedPoints, 4, 5, GL_POINTS, 5},
        {kDrawIndexedQuads, 4, 6, GL_TRIANGLES, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        es3->ResetFrameStats();
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(1, c.vertices, c.indices, c.mode, &vertices, &indices));
        // Mask 1 asks for positions alone, so a vertex is 12 bytes. The test looks at the calls
        // and counters, so the positions may all be zero.
        std::memset(vertices, 0, c.vertices * 12);
        if (c.indices != 0) {
            ASSERT_NE(indices, nullptr);
            auto* out = static_cast<uint16_t*>(indices);
            // Wraps round so the indices stay inside the chunk: six indices over four vertices are
            // 0 1 2 3 0 1.
            for (uint32_t i = 0; i < c.indices; ++i) out[i] = uint16_t(i % c.vertices);
        }
        dynamic.ReleaseChunk(c.vertices, c.indices);
        GLCallLog log;
        dynamic.DrawChunk(positionOnly);
        std::vector<std::string> draws = log.Matching("glDraw");
        ASSERT_EQ(draws.size(), 1u);
        // rfind with position 0 can only match at the start, so this checks the call and its mode
        // and ignores the arguments after them.
        EXPECT_EQ(draws[0].rfind(GLText(c.indices != 0 ? "glDrawElements" : "glDrawArrays", {c.glMode}), 0), 0u)
            << draws[0];
        EXPECT_EQ(es3->GetFrameStats().draw.tris, c.primitives);
        // Vertices are counted as released, not once for each index that names them.
        EXPECT_EQ(es3->GetFrameStats().draw.verts, int(c.vertices));
    }
}

TEST_F(VBOES3Test, QuadChunksPastTheSixteenBitBoundAreCut) {
    DynamicVBO& dynamic = es3->GetDynamicVBO();
    // Ten quads more than the limit. A 16-bit index reaches 65536 vertices, so one indexed draw
    // can't address more quads than that allows.
    const uint32_t vertices = (kGLES3MaxQuads + 10) * 4;
    void* out = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(1, vertices, 0, kDrawQuads, &out, &indices));
    std::memset(out, 0, size_t(vertices) * 12);
    dynamic.ReleaseChunk(vertices, 0);
    GLCallLog log;
    dynamic.DrawChunk(positionOnly);
    // The ten extra quads are dropped, not drawn in a second call; the limit times 6 indices is
    // what remains.
    EXPECT_EQ(log.Matching("glDrawElements"),
              std::vector<std::string>{GLText("glDrawElements", {GL_TRIANGLES, kGLES3MaxQuads * 6})});
    EXPECT_EQ(es3->GetFrameStats().draw.tris, int(kGLES3MaxQuads * 2));
    auto& chunk = static_cast<DynamicGLES3VBO&>(dynamic);
    ASSERT_NE(chunk.GetQuadIndexBuffer(), nullptr);
    // Six indices of 2 bytes are 12 bytes a quad, so the shared index buffer stops at the limit
    // too.
    EXPECT_EQ(chunk.GetQuadIndexBuffer()->GetSize(), int(kGLES3MaxQuads * 12));
}

TEST_F(VBOES3Test, AChunkWhoseMappingFailsIsWrittenToClientMemoryAndUploaded) {
    DynamicVBO& dynamic = es3->GetDynamicVBO();
    auto& chunk = static_cast<DynamicGLES3VBO&>(dynamic);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    auto realMap = gGL3.glMapBufferRange;
    gGL3.glMapBufferRange = [](GLenum, GLintptr, GLsizeiptr, GLbitfield) -> void* { return nullptr; };
    void* vertices = nullptr;
    void* indices = nullptr;
    bool got = dynamic.GetChunk((1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 100, 0, kDrawQuads,
                                &vertices, &indices);
    // Put back before the ASSERTs, and before ReleaseChunk needs the real table to upload the
    // chunk.
    gGL3.glMapBufferRange = realMap;
    ASSERT_TRUE(got);
    ASSERT_NE(vertices, nullptr);
    // No pooled buffer yet: the vertices are in client memory until ReleaseChunk uploads them.
    EXPECT_EQ(chunk.GetVertexBuffer(), nullptr);
    dynamic.ReleaseChunk(uint32_t(VBOES3FillQuadChunk(vertices, 25)), 0);
    EXPECT_NE(chunk.GetVertexBuffer(), nullptr) << "1600 bytes are uploaded into a pooled buffer";
    dynamic.DrawChunk(channels);
    // 25 quads of four pixels.
    EXPECT_EQ(CountRed(), 100);
}

}  // namespace
}  // namespace gles30test
