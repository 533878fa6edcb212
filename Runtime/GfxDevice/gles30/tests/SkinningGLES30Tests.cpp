// Transform-feedback skinning on the ES 3 device: skinned vertices read back from the destination
// buffer against the CPU skinning kernels for every bone-matrix method and bones-per-vertex count,
// then drawn; bone-count rounding and method limits; queued skins flushed in program order; a
// program that fails to link is never queued or drawn.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/SkinningGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Meshes/SkinMeshInfo.h"

namespace gles30test {
namespace {

// Eight vertices at 24 bytes each make a 192-byte stream. The even count also splits the vertices
// equally between the two bones, since bone indices come from v % 2.
constexpr int kSkinES3Vertices = 8;

// Position and normal (stride 24); the first four vertices are a 4x4 square.
struct SkinES3Vertex {
    // Positions start at byte 0 and normals at byte 12. The same 12 and 24 are written by hand in
    // MakeDestination, MakeInfo and SkinOnCPU, so a new field here means changing all three.
    float position[3];
    float normal[3];
};

// Supplies one set of source vertices to both skinning paths. MakeDestination and MakeInfo set up
// the GPU side, SkinOnCPU runs the reference, and ReadBack returns the GPU result in the same
// float layout so the two can be compared index by index.
class SkinningES3Test : public DeviceES3Test {
  protected:
    void SetUp() override {
        DeviceES3Test::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before the device is used.
        if (HasFatalFailure()) return;
        PrepareFlatDrawing();
        for (int i = 0; i < 2; ++i) GetDataBufferPool().AdvanceFrame();
        // The tests overwrite the device caps to steer the choice of method, so the driver's real
        // values are kept for TearDown and for resetting between loop passes.
        savedCaps = GetGLES3DeviceCaps();
        const float square[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        for (int v = 0; v < kSkinES3Vertices; ++v) {
            SkinES3Vertex& out = vertices[v];
            // Vertices from 4 on lie outside the square and just give the comparison more varied
            // input: vertex 5 is at (2.5, -0.25, 0).
            out.position[0] = v < 4 ? square[v][0] : float(v) * 0.5f;
            out.position[1] = v < 4 ? square[v][1] : 1.0f - float(v) * 0.25f;
            out.position[2] = 0;
            // The y component is 1 before scaling, so the length cannot be zero. Vertex 5 starts
            // as (1, 1, 0.5), has length 1.5 and becomes about (0.667, 0.667, 0.333).
            float n[3] = {float(v % 3) - 1.0f, 1.0f, float(v) * 0.1f};
            float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int k = 0; k < 3; ++k) out.normal[k] = n[k] / length;
        }
    }
    void TearDown() override {
        // The caps outlive a single test. Restoring them here also covers a test that an ASSERT
        // ended early.
        GetGLES3DeviceCaps() = savedCaps;
        DeviceES3Test::TearDown();
    }

    // Influences in the layout of the bones-per-vertex count: every vertex mixes bones 0 and 1.
    std::vector<uint32_t> Influences(int bonesPerVertex) const {
        // One bone takes 1 word per vertex, two bones take 4 and four bones take 8, giving 8, 32
        // or 64 words in total. Weights come before indices.
        std::vector<uint32_t> words;
        auto push = [&](float f) {
            uint32_t w;
            // Copies the float's bits unchanged. A plain conversion to uint32_t would turn a
            // weight of 0.75 into 0.
            std::memcpy(&w, &f, 4);
            words.push_back(w);
        };
        for (int v = 0; v < kSkinES3Vertices; ++v) {
            if (bonesPerVertex == 1) {
                // With one bone there is no weight, just the index: even vertices follow bone 0
                // and odd ones bone 1.
                words.push_back(uint32_t(v % 2));
            } else if (bonesPerVertex == 2) {
                // Unequal weights make a swapped pair of indices visible. Vertex 3 gets 0.75 of
                // bone 1 and 0.25 of bone 0.
                push(0.75f);
                push(0.25f);
                words.push_back(uint32_t(v % 2));
                words.push_back(uint32_t(1 - v % 2));
            } else {
                // Bones repeat within a vertex and the last weight is zero. Vertex 0 adds up to
                // 0.75 of bone 0 and 0.25 of bone 1; vertex 1 gets half of each. The weights sum
                // to 1, so a translation shared by both bones is applied in full.
                for (float w : {0.5f, 0.25f, 0.25f, 0.0f}) push(w);
                for (uint32_t b : {uint32_t(v % 2), 1u - uint32_t(v % 2), 0u, 1u}) words.push_back(b);
            }
        }
        return words;
    }

    // Builds a mesh whose stream 0 holds the unskinned vertices. Until a skin has run, the current
    // buffer therefore still has the source data. The caller deletes the result through the
    // device.
    GLES3VBO* MakeDestination() {
        VertexBufferData data;
        data.channels[kShaderChannelVertex].dimension = 3;
        data.channels[kShaderChannelNormal].dimension = 3;
        data.channels[kShaderChannelNormal].offset = 12;
        // Bits 0 and 1 put position and normal together in stream 0, matching the channel map of 3
        // that MakeInfo sets.
        data.streams[0].channelMask = 3;
        data.streams[0].stride = 24;
        data.buffer = reinterpret_cast<uint8_t*>(vertices);
        data.bufferSize = sizeof(vertices);
        data.vertexCount = kSkinES3Vertices;
        auto* vbo = static_cast<GLES3VBO*>(es3->CreateVBO());
        // The mode is set before the data goes in. The failed-link test later expects to find this
        // dynamic buffer still in place.
        vbo->SetVertexStreamMode(0, kStreamModeDynamic);
        vbo->UpdateVertexData(data);
        // The two triangles use just the first four vertices, so the draw shows the square and
        // ignores the other four.
        static uint16_t square[6] = {0, 1, 2, 0, 2, 3};
        IndexBufferData indices;
        indices.indices = square;
        indices.count = 6;
        vbo->UpdateIndexData(indices);
        return vbo;
    }

    // Describes the vertex layout and destination, then hands over vertices and influences. The
    // program and method are checked by the tests after UpdateSkinBonePoses, because the bone
    // count first arrives there. The caller deletes the info.
    TransformFeedbackSkinningInfo* MakeInfo(GLES3VBO* destination, int bonesPerVertex,
                                            const std::vector<uint32_t>& influences) {
        GPUSkinningInfo* info = es3->CreateGPUSkinningInfo();
        // A fatal ASSERT needs a function returning void, so this records the failure and returns
        // null for the caller to check.
        EXPECT_NE(info, nullptr);
        if (info == nullptr) return nullptr;
        info->SetVertexCount(kSkinES3Vertices);
        info->SetChannelMap(3);
        info->SetStride(24);
        info->SetDestVBO(destination);
        info->SetBonesPerVertex(bonesPerVertex);
        es3->UpdateSkinSourceData(info, vertices, influences.data(), true);
        return static_cast<TransformFeedbackSkinningInfo*>(info);
    }

    // Stream 0 of the destination as GL holds it.
    static std::vector<float> ReadBack(GLES3VBO& vbo) {
        // Six floats for each of 8 vertices: 48 floats, or 192 bytes.
        std::vector<float> out(size_t(kSkinES3Vertices) * 6);
        DataBufferGLES30* buffer = vbo.GetCurrentBuffer(0);
        if (buffer == nullptr) return {};
        // The copy-read target is separate from the vertex and transform-feedback bindings, so
        // reading back leaves those as they were.
        glBindBuffer(GL_COPY_READ_BUFFER, buffer->GetName());
        // Without the unsynchronized flag, GL completes earlier writes to the buffer before the
        // mapping can be read, so no explicit finish is needed after the skinning draw.
        const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(out.size() * 4), GL_MAP_READ_BIT);
        if (mapped != nullptr) std::memcpy(out.data(), mapped, out.size() * 4);
        glUnmapBuffer(GL_COPY_READ_BUFFER);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        // An empty result stands for failure; the size comparison in the calling test then stops
        // it before any element is indexed.
        return mapped != nullptr ? out : std::vector<float>{};
    }

    std::vector<float> SkinOnCPU(int bonesPerVertex, const std::vector<uint32_t>& influences, const Matrix4x4f* poses,
                                 int boneCount) const {
        std::vector<float> out(size_t(kSkinES3Vertices) * 6);
        SkinMeshInfo skin;
        skin.bonesPerVertex = bonesPerVertex;
        skin.skin = influences.data();
        skin.boneCount = boneCount;
        skin.sourceVertices = vertices;
        skin.outputVertices = out.data();
        // Equal strides give the output the same interleaving as the GL buffer: float 6 * v starts
        // a position and 6 * v + 3 starts a normal.
        skin.sourceStride = skin.outputStride = 24;
        skin.normalOffset = 12;
        skin.skinNormals = true;
        skin.vertexCount = kSkinES3Vertices;
        EXPECT_TRUE(skin.Allocate());
        // The pose array is filled between Allocate and the deform call: it is indexed only once
        // Allocate has run, and the kernel needs the poses in place.
        for (int b = 0; b < boneCount; ++b) skin.poseMatrices[b] = poses[b];
        DeformSkinnedMesh(skin);
        skin.Release();
        return out;
    }

    SkinES3Vertex vertices[kSkinES3Vertices];
    GLES3DeviceCaps savedCaps;
};

// Rotates about z by an angle in radians, then translates; the translation sits in column 3. With
// angle 0 it is a pure shift: SkinES3Pose(0, 10, 10, 0) takes (4, 0, 0) to (14, 10, 0).
Matrix4x4f SkinES3Pose(float angle, float x, float y, float z) {
    Matrix4x4f m;
    m.SetIdentity();
    float c = std::cos(angle), s = std::sin(angle);
    m.Get(0, 0) = c;
    m.Get(0, 1) = -s;
    m.Get(1, 0) = s;
    m.Get(1, 1) = c;
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    m.Get(2, 3) = z;
    return m;
}

TEST_F(SkinningES3Test, SkinnedVerticesMatchCPUSkinningForEveryMethodAndAreDrawn) {
    // A component count of 0 keeps the driver's own uniform limit. The uniformBuffer flag matters
    // once uniforms are ruled out: it decides between a uniform buffer and a texture.
    struct Method {
        const char* name;
        int components;
        bool uniformBuffer;
        int kind;
    };
    // 64 components leave room for no bone among the uniforms.
    const Method methods[] = {{"uniforms", 0, true, TFMethod::kUniforms},
                              {"uniform buffer", 64, true, TFMethod::kUniformBuffer},
                              {"texture", 64, false, TFMethod::kTexture}};
    for (const Method& method : methods) {
        for (int bonesPerVertex : {1, 2, 4}) {
            SCOPED_TRACE(std::string(method.name) + ", bones per vertex " + std::to_string(bonesPerVertex));
            // Starts each pass from the driver's caps, so an override made for one method does not
            // carry over to the next. The overrides must be in place before the poses are set.
            GetGLES3DeviceCaps() = savedCaps;
            if (method.components != 0) GetGLES3DeviceCaps().maxVertexUniformComponents = method.components;
            GetGLES3DeviceCaps().boneMatricesInUniformBuffer = method.uniformBuffer;
            GLES3VBO* vbo = MakeDestination();
            std::vector<uint32_t> influences = Influences(bonesPerVertex);
            TransformFeedbackSkinningInfo* info = MakeInfo(vbo, bonesPerVertex, influences);
            ASSERT_NE(info, nullptr);
            // The bones differ in both rotation and translation, so swapped bones, a transposed
            // matrix or a lost translation would each change the result.
            const Matrix4x4f poses[2] = {SkinES3Pose(0.5f, 3, -2, 1), SkinES3Pose(-1.25f, -4, 6, 0.5f)};
            es3->UpdateSkinBonePoses(info, 2, poses);
            ASSERT_TRUE(info->HasProgram());
            ASSERT_NE(info->GetMethod(), nullptr);
            EXPECT_EQ(info->GetMethod()->GetKind(), method.kind);
            es3->SkinOnGPU(info, true);
            // The skin replaces the stream's current buffer with one of the transform-feedback
            // kind, and ReadBack and the draw below use that one.
            EXPECT_EQ(vbo->GetCurrentBuffer(0)->GetKind(), kDataBufferTransformFeedback);

            std::vector<float> gpu = ReadBack(*vbo);
            std::vector<float> cpu = SkinOnCPU(bonesPerVertex, influences, poses, 2);
            ASSERT_EQ(gpu.size(), cpu.size());
            // The shader normalises the blended normal; the CPU kernel leaves its length.
            for (int v = 0; v < kSkinES3Vertices; ++v) {
                // Normals start at float 3 of each group of six: vertex 2 has its normal in floats
                // 15 to 17.
                float* n = &cpu[size_t(v) * 6 + 3];
                float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (int k = 0; k < 3; ++k) n[k] /= length;
            }
            // Mesa samples the bone texture (a default-precision sampler) less exactly than it reads uniforms.
            const float tolerance = method.kind == TFMethod::kTexture ? 2e-3f : 1e-5f;
            for (size_t i = 0; i < gpu.size(); ++i) EXPECT_NEAR(gpu[i], cpu[i], tolerance) << "float " << i;

            // Both bones move the square to (10, 10); the draw reads the skinned buffer.
            const Matrix4x4f moved[2] = {SkinES3Pose(0, 10, 10, 0), SkinES3Pose(0, 10, 10, 0.5f)};
            // With no rotation and weights that sum to 1, x and y move by exactly 10 however the
            // bones are mixed. The square covers pixels 10 to 13 on both axes, which is 16 pixels.
            es3->UpdateSkinBonePoses(info, 2, moved);
            es3->SkinOnGPU(info, true);
            const float black[4] = {0, 0, 0, 1};
            es3->Clear(1, black, 1.0f, 0);
            ChannelAssigns channels;
            channels.Bind(kShaderChannelVertex, kVertexCompVertex);
            vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, kSkinES3Vertices);
            EXPECT_EQ(CountRed(10, 10, 4, 4), 16);
            // The same total over the whole target shows that nothing was drawn outside the
            // expected square, for instance at the unskinned position.
            EXPECT_EQ(CountRed(), 16);
            // The info refers to the destination mesh, so it goes first.
            es3->DeleteGPUSkinningInfo(info);
            es3->DeleteVBO(vbo);
        }
    }
}

TEST_F(SkinningES3Test, BoneCountsRoundToEightAndRebuildOnlyWhenTheRoundedCountChanges) {
    // The hook below is a lambda without captures, as a plain function pointer requires, so it can
    // reach only static variables. Being static, the counter must be reset for a repeated run.
    static int generated;
    generated = 0;
    static decltype(gGL3.glGenVertexArrays) realGenerate;
    realGenerate = gGL3.glGenVertexArrays;
    // Counts and then forwards, so the names handed out remain real vertex arrays.
    gGL3.glGenVertexArrays = [](GLsizei n, GLuint* names) {
        generated += n;
        realGenerate(n, names);
    };
    GLES3VBO* vbo = MakeDestination();
    TransformFeedbackSkinningInfo* info = MakeInfo(vbo, 2, Influences(2));
    std::vector<Matrix4x4f> poses(17, SkinES3Pose(0, 1, 2, 3));
    // Other tests may have filled the program cache already, so the check uses the growth and not
    // the absolute count.
    size_t programs = GetSkinningProgramCount();
    struct Step {
        int bones, rounded, arrays;
    };
    // The array counts are running totals. 13 bones round to 16 and build the first array, 15 also
    // round to 16 and reuse it, and 17 round to 24 and build a second.
    for (const Step& step : {Step{13, 16, 1}, Step{15, 16, 1}, Step{17, 24, 2}}) {
        es3->UpdateSkinBonePoses(info, step.bones, poses.data());
        EXPECT_EQ(info->GetBoneCount(), step.rounded) << step.bones;
        EXPECT_EQ(generated, step.arrays) << step.bones;
        EXPECT_NE(info->GetVertexArray(), 0u);
    }
    EXPECT_EQ(GetSkinningProgramCount(), programs + 2) << "one program per rounded count";
    // The function table is global; left in place, the hook would go on counting calls from later
    // tests.
    gGL3.glGenVertexArrays = realGenerate;
    es3->DeleteGPUSkinningInfo(info);
    es3->DeleteVBO(vbo);
}

TEST_F(SkinningES3Test, TheMethodFollowsTheUniformAndBlockLimits) {
    // The limit is compared with the rounded count. 81 bones become 88, above 82, so uniforms are
    // out; at 2048 components, (512 - 10) / 3 = 167 takes 160 bones, but 161 become 168.
    struct Case {
        int components;
        bool uniformBuffer;
        int bones;
        int kind;
    };
    // 1024 components: (256 - 10) / 3 = 82 bones fit, so up to 80 (rounded) use uniforms; 2048: 167.
    const Case cases[] = {{1024, true, 80, TFMethod::kUniforms},
                          {1024, true, 81, TFMethod::kUniformBuffer},
                          {2048, true, 160, TFMethod::kUniforms},
                          {2048, true, 161, TFMethod::kUniformBuffer},
                          {1024, false, 81, TFMethod::kTexture}};
    GLES3VBO* vbo = MakeDestination();
    std::vector<Matrix4x4f> poses(200, SkinES3Pose(0, 0, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.components) + " components, " + std::to_string(c.bones) + " bones");
        GetGLES3DeviceCaps().maxVertexUniformComponents = c.components;
        GetGLES3DeviceCaps().boneMatricesInUniformBuffer = c.uniformBuffer;
        // A new info for each case means its method is chosen from the caps just set, with nothing
        // left from the case before.
        TransformFeedbackSkinningInfo* info = MakeInfo(vbo, 1, Influences(1));
        es3->UpdateSkinBonePoses(info, c.bones, poses.data());
        ASSERT_NE(info->GetMethod(), nullptr);
        EXPECT_EQ(info->GetMethod()->GetKind(), c.kind);
        EXPECT_TRUE(info->HasProgram());
        es3->DeleteGPUSkinningInfo(info);
    }
    es3->DeleteVBO(vbo);
}

TEST_F(SkinningES3Test, QueuedSkinsRunOnlyOnFlushInProgramThenFeedbackOrder) {
    GLES3VBO* first = MakeDestination();
    GLES3VBO* second = MakeDestination();
    std::vector<uint32_t> influences = Influences(1);
    TransformFeedbackSkinningInfo* a = MakeInfo(first, 1, influences);
    TransformFeedbackSkinningInfo* b = MakeInfo(second, 1, influences);
    const Matrix4x4f poses[2] = {SkinES3Pose(0, 1, 0, 0), SkinES3Pose(0, 0, 1, 0)};
    es3->UpdateSkinBonePoses(a, 2, poses);
    es3->UpdateSkinBonePoses(b, 2, poses);
    // With equal programs the first sort key is a tie, so the order seen below comes from the
    // feedback objects alone.
    ASSERT_EQ(a->GetProgramName(), b->GetProgramName()) << "one program for one key";
    GLCallLog log;
    // b first: the flush still runs the lower feedback object first.
    es3->SkinOnGPU(b, false);
    es3->SkinOnGPU(a, false);
    EXPECT_EQ(GetPendingSkinningCount(), 2u);
    EXPECT_EQ(log.Count("glDrawArrays"), 0u) << "nothing runs before the flush";
    // Info a is already queued, and asking again with the flush flag must not skin it twice: the
    // log below holds two draws, not three.
    es3->SkinOnGPU(a, true);
    EXPECT_EQ(GetPendingSkinningCount(), 0u);
    std::vector<std::string> draws = log.Matching("glDrawArrays");
    EXPECT_EQ(draws, std::vector<std::string>(2, GLText("glDrawArrays", {GL_POINTS, 0, kSkinES3Vertices})));
    std::vector<std::string> binds;
    // Binds of object 0 are unbinds and are left out, leaving one entry per skin.
    for (const std::string& call : log.Matching("glBindTransformFeedback"))
        if (call != GLText("glBindTransformFeedback", {GL_TRANSFORM_FEEDBACK, 0})) binds.push_back(call);
    // GL does not promise increasing names, so the expected order is worked out from the names
    // themselves.
    GLuint low = std::min(a->GetTransformFeedback(), b->GetTransformFeedback());
    GLuint high = std::max(a->GetTransformFeedback(), b->GetTransformFeedback());
    EXPECT_EQ(binds, (std::vector<std::string>{GLText("glBindTransformFeedback", {GL_TRANSFORM_FEEDBACK, low}),
                                               GLText("glBindTransformFeedback", {GL_TRANSFORM_FEEDBACK, high})}));
    // Discard is needed while skinning, but if it stayed on, later draws would produce no pixels.
    EXPECT_FALSE(glIsEnabled(GL_RASTERIZER_DISCARD));

    // A deleted info leaves the queue.
    es3->SkinOnGPU(b, false);
    es3->DeleteGPUSkinningInfo(b);
    EXPECT_EQ(GetPendingSkinningCount(), 0u);
    es3->DeleteGPUSkinningInfo(a);
    es3->DeleteVBO(first);
    es3->DeleteVBO(second);
}

TEST_F(SkinningES3Test, ASkinWhoseProgramFailsToLinkIsNeverQueuedOrDrawn) {
    // Uniforms are chosen for far more bones than the shader can declare.
    GetGLES3DeviceCaps().maxVertexUniformComponents = 1 << 20;
    GLES3VBO* vbo = MakeDestination();
    TransformFeedbackSkinningInfo* info = MakeInfo(vbo, 1, Influences(1));
    // 4000 is already a multiple of 8. At three vectors per bone the shader would declare 12000
    // uniform vectors, which passes the raised limit but not the linker.
    std::vector<Matrix4x4f> poses(4000, SkinES3Pose(0, 0, 0, 0));
    size_t programs = GetSkinningProgramCount();
    // Capturing starts before the poses are set, since that call builds the program and reports
    // the link error.
    testsupport::GlesCapturedOutput output;
    es3->UpdateSkinBonePoses(info, 4000, poses.data());
    EXPECT_FALSE(info->HasProgram());
    EXPECT_EQ(info->GetVertexArray(), 0u);
    EXPECT_EQ(output.Count("Transform Feedback"), 1u) << output.All();
    EXPECT_EQ(GetSkinningProgramCount(), programs) << "nothing cached";
    GLCallLog log;
    // Even a request to flush at once must do nothing for an info without a program.
    es3->SkinOnGPU(info, true);
    EXPECT_EQ(GetPendingSkinningCount(), 0u);
    EXPECT_EQ(log.Count("glDrawArrays"), 0u);
    EXPECT_EQ(vbo->GetCurrentBuffer(0)->GetKind(), kDataBufferDynamicVertices) << "the mesh keeps its vertices";
    es3->DeleteGPUSkinningInfo(info);
    es3->DeleteVBO(vbo);

    // Without the capability the device gives no info (the renderer skins on the CPU).
    GetGLES3DeviceCaps().hasTransformFeedbackSkinning = false;
    EXPECT_EQ(es3->CreateGPUSkinningInfo(), nullptr);
}

// Checks text only, so it is a plain TEST without the device fixture. The arguments are the
// channel mask, bones per vertex, method and bone count.
TEST(SkinningShaderES3, TheGeneratedSourceFollowsTheKey) {
    std::string one = BuildSkinningVertexShaderGLES30(1, 1, TFMethod::kUniforms, 16);
    EXPECT_NE(one.find("const int max_bone_count = 16;"), std::string::npos);
    EXPECT_NE(one.find("in int in_boneIndices;\n"), std::string::npos);
    EXPECT_EQ(one.find("in_boneWeights"), std::string::npos) << "one bone needs no weight";
    EXPECT_NE(one.find(" mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n"), std::string::npos);
    EXPECT_EQ(one.find("out_normal"), std::string::npos);
    // The mask is 35: position, normal and, through bit 32, the tangent output checked below.
    std::string four = BuildSkinningVertexShaderGLES30(1u | 2u | 32u, 4, TFMethod::kTexture, 8);
    EXPECT_NE(four.find("in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n"), std::string::npos);
    EXPECT_NE(four.find("uniform sampler2D bones;\n"), std::string::npos);
    EXPECT_NE(four.find("in_boneWeights[3]"), std::string::npos);
    EXPECT_NE(four.find("out vec4 out_tangent;\n"), std::string::npos);
    std::string block = BuildSkinningVertexShaderGLES30(3, 2, TFMethod::kUniformBuffer, 24);
    // Three vec4 rows per bone: 24 bones need 72 vectors.
    EXPECT_NE(block.find("uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"), std::string::npos);
    // Two bones use weights 0 and 1, so an index of 2 would mean the blend loop had run too far.
    EXPECT_EQ(block.find("in_boneWeights[2]"), std::string::npos);
}

}  // namespace
}  // namespace gles30test
