// Graphics, GL, GeometryUtility, ComputeBuffer and Display through the managed API, on a headless device
// that records what reaches it: immediate shapes, matrices and their stacks, clears, random-write
// targets and buffer uploads; frustum planes of known matrices and box tests; the display list rebuilt
// and announced by name, as the shell calls it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ComputeBuffer.h"
#include "scripting-api/rendering/Display.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace GraphicsApiSuite {
using MorvaEngine::Bounds;
using MorvaEngine::Color;
using MorvaEngine::Matrix4x4;
using MorvaEngine::Plane;
using MorvaEngine::Vector3;
using MGL = MorvaEngine::GL;
using MGraphics = MorvaEngine::Graphics;
using MGeometry = MorvaEngine::GeometryUtility;
using MBuffer = MorvaEngine::ComputeBuffer;
using MDisplay = MorvaEngine::Display;
using PlaneArray = managed::Array<Plane>;
using scriptingtest::ScriptingLog;

// The headless device, keeping what the GL and Graphics bodies hand it.
class GraphicsApiDevice : public NullGfxDevice {
  public:
    // The flag decides whether GL.GetGPUProjectionMatrix leaves a projection alone or remaps it,
    // so a test picks the convention when it makes the device.
    explicit GraphicsApiDevice(bool openGLConventions) { m_UsesOpenGLTextureCoords = openGLConventions; }
    void ImmediateBegin(int topology) override { calls.push_back("Begin " + std::to_string(topology)); }
    void ImmediateEnd() override { calls.push_back("End"); }
    void ImmediateVertex(float x, float y, float z) override { calls.push_back("Vertex " + Floats({x, y, z})); }
    void ImmediateTexCoordAll(float x, float y, float z) override { calls.push_back("TexAll " + Floats({x, y, z})); }
    void ImmediateTexCoord(int unit, float x, float y, float z) override {
        calls.push_back("Tex" + std::to_string(unit) + " " + Floats({x, y, z}));
    }
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override {
        calls.push_back("Clear " + std::to_string(flags) + " " + Floats({color[0], color[1], color[2], color[3]}) +
                        " depth " + Floats({depth}) + " stencil " + std::to_string(stencil));
    }
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID id) override {
        calls.push_back("RandomWrite " + std::to_string(index) + " " + std::to_string(id));
    }
    void ClearRandomWriteTargets() override { calls.push_back("ClearRandomWrite"); }
    // Records the handle and the byte count; the data pointer is not looked at, so tests can check
    // how much was uploaded but not its contents.
    void SetComputeBufferData(ComputeBufferID id, const void*, size_t size) override {
        calls.push_back("Upload " + std::to_string(id) + " " + std::to_string(size));
    }
    void DestroyComputeBuffer(ComputeBufferID id) override { calls.push_back("Destroy " + std::to_string(id)); }

    // Writes each value as a whole number of hundredths, so {0.5, 0.25, 0} becomes "50,25,0". That
    // lets calls be compared as exact strings, at the price of hiding differences smaller than
    // about half a hundredth.
    static std::string Floats(std::initializer_list<float> values) {
        std::string text;
        for (float v : values)
            text += (text.empty() ? "" : ",") + std::to_string(static_cast<int>(std::lround(v * 100)));
        return text;
    }
    // Calls in the order they arrived. Tests clear the list just before the step they check,
    // because setup may also reach the device.
    std::vector<std::string> calls;
};

// Takes a matrix as written on paper, row by row, and stores it column by column: element (r, c)
// lands at r + c * 4. The x offset of a translation, at row 0 and column 3, therefore ends up in
// m[12].
Matrix4x4 FromRows(const float rows[4][4]) {
    Matrix4x4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r + c * 4] = rows[r][c];
    return m;
}
const float kIdentityRows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
Matrix4x4 Translation(float x, float y, float z) {
    const float rows[4][4] = {{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}};
    return FromRows(rows);
}
// Compares element by element with an absolute tolerance of 1e-5. The first argument must point at
// sixteen floats in the same column order, which is how the device getters and Matrix4x4::m are
// both passed here.
bool SameMatrix(const float* a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b.m[i]) > 1e-5f) return false;
    return true;
}
// Extents are half sizes, so {1, 1, 1} describes a box two units wide on each axis.
Bounds Box(Vector3 center, Vector3 extents) { return Bounds{center, extents}; }
// "Class: message" of what fn raised; empty when it raised nothing.
template <class F>
std::string Raised(F&& fn) {
    // The result is one string, such as "System.NullReferenceException: GetRef", so a test can
    // compare class and message together. A null message still leaves "Class: ", which keeps it
    // distinct from the empty string for nothing raised.
    System::Exception* ex = managed::CatchManaged(fn);
    if (ex == nullptr) return "";
    System::String* message = ex->get_Message();
    return ex->GetClass()->GetFullName() + ": " + (message != nullptr ? message->ToUTF8() : std::string());
}

// Gives each test a recording device of its own and puts the previous device back afterwards.
// Tests that create native objects add their instance ids to objects_ so that TearDown can destroy
// them.
class GraphicsApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        // The current device has to be remembered before UseDevice replaces it, or TearDown would
        // have nothing to restore.
        saved_ = GetUncheckedGfxDevice();
        UseDevice(true);
    }
    void TearDown() override {
        // Ids are kept instead of pointers, so an object the test has already destroyed is simply
        // not found and is skipped. The objects go first, while the recording device is still
        // installed; the saved device is then restored before the recording one is deleted, so the
        // global device does not point at freed memory.
        for (int32_t id : objects_)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
        SetGfxDevice(saved_);
        delete device_;
    }
    void UseDevice(bool openGLConventions) {
        // The new device is installed before the old one is deleted, so there is a valid current
        // device throughout. On the first call previous is null and the delete does nothing. A
        // reference taken from GetGfxDevice() before a later call dangles afterwards, and the
        // recorded calls start empty again.
        GraphicsApiDevice* previous = device_;
        device_ = new GraphicsApiDevice(openGLConventions);
        SetGfxDevice(device_);
        delete previous;
    }
    GraphicsApiDevice* device_ = nullptr;
    GfxDevice* saved_ = nullptr;
    std::vector<int32_t> objects_;
};

// --- GeometryUtility -------------------------------------------------------------------------------

TEST_F(GraphicsApiTest, FrustumPlanesOfKnownMatricesComeLeftRightBottomTopNearFar) {
    // The sine and cosine of 45 degrees, half the 90-degree field of view, which are the
    // components of the unit normals on the four slanted sides.
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Matrix4x4 matrix;
        // Normals point inwards, and a point p is inside when dot(normal, p) + distance >= 0. For
        // the identity, x >= -1 becomes normal (1, 0, 0) with distance 1. The projections look
        // down -z, so a near depth of 1 becomes -z - 1 >= 0, that is normal (0, 0, -1) with
        // distance -1. Moving the view by -5 turns the left plane s * x - s * z >= 0 into s * (x -
        // 5) - s * z >= 0, hence the distance -5 * s.
        Plane expected[6];
    } cases[] = {
        {"identity clip box",
         FromRows(kIdentityRows),
         {{{1, 0, 0}, 1}, {{-1, 0, 0}, 1}, {{0, 1, 0}, 1}, {{0, -1, 0}, 1}, {{0, 0, 1}, 1}, {{0, 0, -1}, 1}}},
        {"orthographic x -2..2, y -1..1, depth 0.1..10",
         MorvaEngine::Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10),
         {{{1, 0, 0}, 2}, {{-1, 0, 0}, 2}, {{0, 1, 0}, 1}, {{0, -1, 0}, 1}, {{0, 0, -1}, -0.1f}, {{0, 0, 1}, 10}}},
        {"perspective 90 degrees, square, depth 1..100",
         MorvaEngine::Matrix4x4::Perspective(90, 1, 1, 100),
         {{{s, 0, -s}, 0}, {{-s, 0, -s}, 0}, {{0, s, -s}, 0}, {{0, -s, -s}, 0}, {{0, 0, -1}, -1}, {{0, 0, 1}, 100}}},
        {"the same perspective seen from x = 5 (view translated by -5)",
         MorvaEngine::Matrix4x4::Perspective(90, 1, 1, 100) * Translation(-5, 0, 0),
         {{{s, 0, -s}, -5 * s},
          {{-s, 0, -s}, 5 * s},
          {{0, s, -s}, 0},
          {{0, -s, -s}, 0},
          {{0, 0, -1}, -1},
          {{0, 0, 1}, 100}}},
    };
    for (const Case& c : cases) {
        PlaneArray* planes = MGeometry::CalculateFrustumPlanes(c.matrix);
        // An assertion that stops the test, since the loop below indexes six planes.
        ASSERT_EQ(planes->Length(), 6) << c.name;
        for (int i = 0; i < 6; ++i) {
            const Plane& p = (*planes)[i];
            const Plane& e = c.expected[i];
            EXPECT_NEAR(p.m_Normal.x, e.m_Normal.x, 1e-4f) << c.name << " plane " << i;
            EXPECT_NEAR(p.m_Normal.y, e.m_Normal.y, 1e-4f) << c.name << " plane " << i;
            EXPECT_NEAR(p.m_Normal.z, e.m_Normal.z, 1e-4f) << c.name << " plane " << i;
            // Distances reach 100 while normal components stay within 1, so the distance gets the
            // wider tolerance.
            EXPECT_NEAR(p.m_Distance, e.m_Distance, 1e-3f) << c.name << " plane " << i;
        }
    }
}

TEST_F(GraphicsApiTest, CameraFrustumIsProjectionTimesWorldToCameraAndNullCameraRaises) {
    // The null pointer ends the list of component names.
    Morva::GameObject* go = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    objects_.push_back(go->GetInstanceID());
    MorvaEngine::Camera* camera = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(go))->get_camera();
    ASSERT_NE(camera, nullptr);
    // A position away from the origin makes the world-to-camera matrix matter: planes taken from
    // the projection alone would have different distances.
    camera->get_transform()->set_position(Vector3{3, 1, -2});
    camera->set_fieldOfView(50);
    PlaneArray* fromCamera = MGeometry::CalculateFrustumPlanes(camera);
    // The right-hand matrix applies first, taking a world point into camera space before the
    // projection. The planes extracted from the product are therefore in world space, ready to be
    // tested against world boxes.
    PlaneArray* fromMatrix =
        MGeometry::CalculateFrustumPlanes(camera->get_projectionMatrix() * camera->get_worldToCameraMatrix());
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR((*fromCamera)[i].m_Distance, (*fromMatrix)[i].m_Distance, 1e-4f) << i;
        EXPECT_NEAR((*fromCamera)[i].m_Normal.x, (*fromMatrix)[i].m_Normal.x, 1e-5f) << i;
    }
    // The camera's own point is behind its near plane; a point ahead of it is inside.
    EXPECT_FALSE(MGeometry::TestPlanesAABB(fromCamera, Box(Vector3{3, 1, -2}, Vector3{0.01f, 0.01f, 0.01f})));
    // A null camera raises a managed exception; it does not yield an empty array, which
    // TestPlanesAABB would treat as everything visible.
    EXPECT_THROW(MGeometry::CalculateFrustumPlanes(static_cast<MorvaEngine::Camera*>(nullptr)),
                 managed::ManagedException);
}

TEST_F(GraphicsApiTest, BoxesAgainstPlanesIncludingArraysOfThirtyTwoAndMore) {
    // Keeps x in -2..2, y in -1..1 and z in -10..-0.1, because depth runs along -z.
    PlaneArray* ortho = MGeometry::CalculateFrustumPlanes(MorvaEngine::Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10));
    // Forty planes that keep every point with x >= -k; plane 35 alone rejects boxes left of x = 30.
    PlaneArray* many = PlaneArray::New(40);
    for (int i = 0; i < 40; ++i) (*many)[i] = Plane{{1, 0, 0}, 100.0f};
    (*many)[35] = Plane{{1, 0, 0}, -30.0f};
    // Exactly thirty-two planes, with the last as the one that rejects the box at y = -5. A loop
    // that stopped one plane early would call that box visible.
    PlaneArray* thirtyTwo = PlaneArray::New(32);
    for (int i = 0; i < 32; ++i) (*thirtyTwo)[i] = Plane{{1, 0, 0}, 100.0f};
    (*thirtyTwo)[31] = Plane{{0, 1, 0}, 0.0f};  // y >= 0
    // A box is rejected when, for some plane, the signed distance of its centre plus the extent
    // projected on the normal is below zero. Against the left plane, x = -2.2 gives -0.2 + 0.5 =
    // 0.3 and stays, x = -3 gives -1 + 0.5 = -0.5 and goes, and x = -2.5 gives exactly 0, which
    // still counts as inside. With no planes, whether the array is null or empty, nothing can
    // reject the box.
    const struct {
        const char* name;
        PlaneArray* planes;
        Bounds box;
        bool visible;
    } cases[] = {
        {"null array", nullptr, Box({0, 0, 0}, {1, 1, 1}), true},
        {"empty array", PlaneArray::New(0), Box({1000, 0, 0}, {1, 1, 1}), true},
        {"inside", ortho, Box({0, 0, -5}, {0.5f, 0.5f, 0.5f}), true},
        {"straddling the left plane", ortho, Box({-2.2f, 0, -5}, {0.5f, 0.5f, 0.5f}), true},
        {"left of the frustum", ortho, Box({-3, 0, -5}, {0.5f, 0.5f, 0.5f}), false},
        {"beyond the far plane", ortho, Box({0, 0, -11}, {0.5f, 0.5f, 0.5f}), false},
        {"in front of the near plane", ortho, Box({0, 0, 1}, {0.5f, 0.5f, 0.5f}), false},
        {"touching a plane counts as inside", ortho, Box({-2.5f, 0, -5}, {0.5f, 0.5f, 0.5f}), true},
        {"40 planes, rejected by plane 35", many, Box({0, 0, 0}, {1, 1, 1}), false},
        {"40 planes, passing all", many, Box({40, 0, 0}, {1, 1, 1}), true},
        {"32 planes, rejected by the last", thirtyTwo, Box({0, -5, 0}, {1, 1, 1}), false},
        {"32 planes, passing all", thirtyTwo, Box({0, 5, 0}, {1, 1, 1}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(MGeometry::TestPlanesAABB(c.planes, c.box), c.visible) << c.name;
}

// --- GL ---------------------------------------------------------------------------------------------

TEST_F(GraphicsApiTest, BeginTranslatesModesToDeviceShapesAndRefusesTheRest) {
    // The script's mode numbers are not the device's topology numbers: mode 4 arrives as 0 and
    // mode 1 as 3, so the value must be translated and not passed through.
    const struct {
        int32_t mode;
        const char* shape;
    } accepted[] = {{1, "Begin 3"}, {4, "Begin 0"}, {5, "Begin 1"}, {7, "Begin 2"}};
    for (const auto& c : accepted) {
        device_->calls.clear();
        MGL::Begin(c.mode);
        // TexCoord2 sets the coordinate for all units and MultiTexCoord2 for the one it names;
        // both fill the missing z with 0. They come before Vertex3, and the device must see them
        // in that same order.
        MGL::TexCoord2(0.5f, 0.25f);
        MGL::MultiTexCoord2(3, 1, 2);
        MGL::Vertex3(1, 2, 3);
        MGL::End();
        EXPECT_EQ(device_->calls,
                  (std::vector<std::string>{c.shape, "TexAll 50,25,0", "Tex3 100,200,0", "Vertex 100,200,300", "End"}))
            << c.mode;
    }
    // Covers the unused numbers between the accepted modes, the ones just outside them and a
    // negative. The mode is checked before the device is touched, so a refused Begin leaves no
    // half-open shape behind.
    for (int32_t mode : {0, 2, 3, 6, 8, -1}) {
        device_->calls.clear();
        EXPECT_EQ(Raised([&] { MGL::Begin(mode); }), "MorvaEngine.MorvaException: Invalid mode for GL.Begin") << mode;
        EXPECT_TRUE(device_->calls.empty()) << mode;
    }
}

TEST_F(GraphicsApiTest, ClearPassesColourOrDepthAndStencilFlagsWithTheDepth) {
    GfxDevice& device = GetGfxDevice();
    // Makes the viewport cover the whole current target, so the clears below are full-target
    // clears.
    device.SetViewport(0, 0, device.GetCurrentTargetWidth(), device.GetCurrentTargetHeight());
    const Color red{1, 0, 0, 1};
    // Colour contributes flag 1, while depth brings stencil with it as 6; both together make 7.
    // The colour is handed over even when its flag is absent, and "depth 100" is the default depth
    // of 1 written in hundredths.
    const struct {
        bool depth, colour;
        const char* expected;
    } cases[] = {
        {false, true, "Clear 1 100,0,0,100 depth 100 stencil 0"},
        {true, false, "Clear 6 100,0,0,100 depth 100 stencil 0"},
        {true, true, "Clear 7 100,0,0,100 depth 100 stencil 0"},
    };
    for (const auto& c : cases) {
        device_->calls.clear();
        MGL::Clear(c.depth, c.colour, red);
        EXPECT_EQ(device_->calls, std::vector<std::string>{c.expected}) << c.depth << c.colour;
    }
    device_->calls.clear();
    // An explicit fourth argument replaces the default depth, and 0.25 is recorded as 25.
    MGL::Clear(true, false, red, 0.25f);
    EXPECT_EQ(device_->calls, std::vector<std::string>{"Clear 6 100,0,0,100 depth 25 stencil 0"});
}

TEST_F(GraphicsApiTest, MatrixStacksHoldFifteenLevelsAndPopOnEmptyLoadsTheBase) {
    // This reference stays good for the whole test because UseDevice is not called again.
    GfxDevice& device = GetGfxDevice();
    // Level i saves a view moved by i, a world moved by 100 + i and a projection moved by 200 + i.
    auto load = [&](int i) {
        // The three offsets are a hundred apart, so a value saved on or restored from the wrong
        // stack shows up at once.
        device.SetViewMatrix(Translation(float(i), 0, 0).m);
        device.SetWorldMatrix(Translation(float(100 + i), 0, 0).m);
        MGL::LoadProjectionMatrix(Translation(float(200 + i), 0, 0));
    };
    {
        ScriptingLog log;
        // Pushes 1 to 15 fill the levels. The sixteenth finds all three stacks full, logs once for
        // each and saves nothing.
        for (int i = 1; i <= 16; ++i) {
            load(i);
            MGL::PushMatrix();
        }
        EXPECT_EQ(log.Count("Matrix stack full depth reached"), 3u) << "the sixteenth push, once per stack";
        // Loads values that were not pushed, so the pop below must really restore something. It
        // brings back level 15 and not 16, which shows that the refused push did not overwrite the
        // top.
        load(99);
        MGL::PopMatrix();
        EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), Translation(15, 0, 0))) << "the fifteenth level";
        EXPECT_TRUE(SameMatrix(device.GetWorldMatrix(), Translation(115, 0, 0)));
        EXPECT_TRUE(SameMatrix(device.GetProjectionMatrix(), Translation(215, 0, 0)));
        // One level is already popped, so fourteen more go from level 14 down to level 1. The
        // stacks are then empty, but no pop has yet found them so, hence no "stack empty" message.
        for (int i = 0; i < 14; ++i) MGL::PopMatrix();
        EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), Translation(1, 0, 0))) << "the first level";
        EXPECT_EQ(log.Count("Matrix stack empty"), 0u);
    }
    ScriptingLog log;
    load(7);
    // This pop finds nothing to take off. It logs once per stack and still replaces the matrices
    // just loaded, so the view goes from 7 to the base value 1.
    MGL::PopMatrix();
    EXPECT_EQ(log.Count("Matrix stack empty"), 3u);
    // The base slot holds what the first-level push saved (the identity before any push).
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), Translation(1, 0, 0)));
    EXPECT_TRUE(SameMatrix(device.GetWorldMatrix(), Translation(101, 0, 0)));
    EXPECT_TRUE(SameMatrix(device.GetProjectionMatrix(), Translation(201, 0, 0)));
    const Matrix4x4 identity = Translation(0, 0, 0);
    // LoadIdentity resets only the view; LoadOrtho maps 0..1 onto clip space with an identity view.
    load(3);
    MGL::LoadIdentity();
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), identity));
    EXPECT_TRUE(SameMatrix(device.GetWorldMatrix(), Translation(103, 0, 0)));
    load(3);
    MGL::LoadOrtho();
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), identity));
    // The projection is the orthographic one for x and y in 0..1, with depth -1..100.
    EXPECT_TRUE(SameMatrix(device.GetProjectionMatrix(), MorvaEngine::Matrix4x4::Ortho(0, 1, 0, 1, -1, 100)));
}

TEST_F(GraphicsApiTest, GPUProjectionIsUnchangedWithOpenGLConventionsAndRemappedOtherwise) {
    const Matrix4x4 proj = MorvaEngine::Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    // With OpenGL conventions the projection comes back unchanged, whether or not the target is a
    // texture.
    EXPECT_TRUE(SameMatrix(MGL::GetGPUProjectionMatrix(proj, true).m, proj));
    EXPECT_TRUE(SameMatrix(MGL::GetGPUProjectionMatrix(proj, false).m, proj));
    // Replaces the recording device with one that does not use OpenGL conventions; the same
    // projection now has to be remapped.
    UseDevice(false);
    for (bool intoTexture : {false, true}) {
        const Matrix4x4 gpu = MGL::GetGPUProjectionMatrix(proj, intoTexture);
        // Walks the columns, so each line below checks one whole row of the matrix.
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(gpu.m[0 + c * 4], proj.m[0 + c * 4]) << c;
            // Drawing into a texture negates the y row, which turns the image upside down in clip
            // space; drawing to the screen leaves it alone.
            EXPECT_FLOAT_EQ(gpu.m[1 + c * 4], intoTexture ? -proj.m[1 + c * 4] : proj.m[1 + c * 4]) << c;
            // New z is half of z plus half of w, which takes the depth range -w..w to 0..w: z = -w
            // gives 0 and z = w gives w.
            EXPECT_FLOAT_EQ(gpu.m[2 + c * 4], 0.5f * proj.m[2 + c * 4] + 0.5f * proj.m[3 + c * 4]) << c;
            EXPECT_FLOAT_EQ(gpu.m[3 + c * 4], proj.m[3 + c * 4]) << c;
        }
    }
}

// --- Graphics ----------------------------------------------------------------------------------------

TEST_F(GraphicsApiTest, DrawMeshNowWithoutALivePassAndBlitsWithoutMaterialOnlyLog) {
    // A pass made current by a shader that no longer exists counts as no pass.
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    ASSERT_TRUE(shader->SetScriptText("Shader \"Test/GraphicsApiPass\" { SubShader { Pass { } } }"));
    auto* material =
        managed::New<MorvaEngine::Material>(static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader)));
    // The material outlives the shader, so it is registered for TearDown, while the shader is
    // destroyed by hand below.
    objects_.push_back(MaterialFromScriptingWrapper(material)->GetInstanceID());
    EXPECT_TRUE(material->SetPass(0));
    DestroySingleObject(shader);

    // Started after the setup, so the total at the end counts just the messages from the calls
    // below.
    ScriptingLog log;
    MGraphics::DrawMeshNow(nullptr, Translation(0, 0, 0));
    EXPECT_EQ(log.Count("DrawMesh requires material.SetPass before!"), 1u);
    MGraphics::Blit(nullptr, nullptr, nullptr);
    // The overload with an extra integer argument has to report the missing material in the same
    // way as the shorter one.
    MGraphics::Blit(nullptr, nullptr, nullptr, 2);
    EXPECT_EQ(log.Count("Graphics.Blit: material is null"), 2u);
    MGraphics::BlitMultiTap(nullptr, nullptr, nullptr, managed::Array<MorvaEngine::Vector2>::New(2));
    EXPECT_EQ(log.Count("Graphics.BlitMultiTap: material is null"), 1u);
    // One, two and one make four: the null mesh and null textures passed above add no messages of
    // their own.
    EXPECT_EQ(log.messages.size(), 4u);
}

TEST_F(GraphicsApiTest, RandomWriteTargetsNeedALiveBuffer) {
    MBuffer* buffer = managed::New<MBuffer>(4, 16);
    // The leading :: names the native buffer class, as opposed to the managed wrapper. The handle
    // has to be read now, since Release takes the native buffer away.
    const ComputeBufferID handle = reinterpret_cast<::ComputeBuffer*>(buffer->m_Ptr)->GetBufferHandle();
    device_->calls.clear();
    MGraphics::SetRandomWriteTarget(2, buffer);
    MGraphics::ClearRandomWriteTargets();
    EXPECT_EQ(device_->calls,
              (std::vector<std::string>{"RandomWrite 2 " + std::to_string(handle), "ClearRandomWrite"}));
    // The managed object lives on after Release but has no native buffer, so it must be refused
    // exactly like a null reference.
    buffer->Release();
    // The cast gives both entries the same pointer type, without which the braced list would have
    // no type to deduce.
    for (MBuffer* target : {static_cast<MBuffer*>(nullptr), buffer})
        EXPECT_EQ(Raised([&] { MGraphics::SetRandomWriteTarget(0, target); }), "System.NullReferenceException: GetRef");
}

// --- ComputeBuffer -----------------------------------------------------------------------------------

TEST_F(GraphicsApiTest, ComputeBufferUploadsWholeElementsWithinItsSizeAndRefusesNegativeSizes) {
    // Compared again after every refused size and at the end, so a native buffer left behind by a
    // failed constructor would be noticed.
    const size_t liveBefore = ::ComputeBuffer::GetLiveBufferCount();
    // Each size has to be checked on its own. Two negatives multiply to a positive number, 2^62
    // for the last pair, so a check on the product alone could let them through.
    for (auto sizes : {std::pair<int32_t, int32_t>{-1, 16}, {4, -16}, {INT32_MIN, INT32_MIN}}) {
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix and leaves the message text open.
        EXPECT_EQ(
            Raised([&] { managed::New<MBuffer>(sizes.first, sizes.second); }).rfind("System.ArgumentException", 0), 0u)
            << sizes.first << " x " << sizes.second;
        EXPECT_EQ(::ComputeBuffer::GetLiveBufferCount(), liveBefore);
    }

    MBuffer* buffer = managed::New<MBuffer>(4, 16, MorvaEngine::ComputeBufferType::Append);
    auto* native = reinterpret_cast<::ComputeBuffer*>(buffer->m_Ptr);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetType(), uint32_t(::ComputeBuffer::kAppend));
    const std::string id = std::to_string(native->GetBufferHandle());
    device_->calls.clear();
    // Elements of 16 bytes: ten of them are clipped to the buffer's 64 bytes, three fit as 48.
    buffer->SetData(managed::Array<MorvaEngine::Vector4>::New(10));
    buffer->SetData(managed::Array<MorvaEngine::Vector4>::New(3));
    buffer->SetData(managed::Array<MorvaEngine::Vector4>::New(0));
    // Bytes: 70 of them make four whole elements.
    buffer->SetData(managed::Array<uint8_t>::New(70));
    // Four SetData calls give three uploads, because an empty array sends nothing to the device.
    // The 70 bytes come to 70 / 16 = 4 whole elements, so 64 bytes go up and the last 6 are left
    // out.
    EXPECT_EQ(device_->calls,
              (std::vector<std::string>{"Upload " + id + " 64", "Upload " + id + " 48", "Upload " + id + " 64"}));
    EXPECT_EQ(Raised([&] { buffer->SetData(nullptr); }).rfind("System.NullReferenceException", 0), 0u);

    // Disposing twice is harmless; a released buffer refuses uploads with "GetRef".
    buffer->Dispose();
    // Dispose clears the pointer. The second Dispose relies on this to do nothing, and so does the
    // later SetData to raise instead of using a destroyed buffer.
    EXPECT_EQ(buffer->m_Ptr, 0);
    buffer->Dispose();
    EXPECT_EQ(::ComputeBuffer::GetLiveBufferCount(), liveBefore);
    EXPECT_EQ(Raised([&] { buffer->SetData(managed::Array<float>::New(4)); }), "System.NullReferenceException: GetRef");
}

// A buffer made and dropped in a frame of its own, so no stack slot of the test keeps it.
__attribute__((noinline)) void MakeAndDropComputeBuffers(int count) {
    for (int i = 0; i < count; ++i) managed::New<MBuffer>(2, 4);
}

TEST_F(GraphicsApiTest, AFinalizedComputeBufferIsReleasedOnTheMainThreadAtFrameEnd) {
    // Release work left over from earlier tests is finished first, in two steps: finalizers hand
    // buffers over, then the main thread runs its queue. Otherwise old buffers could go during
    // this test and upset the counts.
    managed::RunPendingFinalizers();
    managed::RunMainThreadQueue();
    const size_t liveBefore = ::ComputeBuffer::GetLiveBufferCount();
    MakeAndDropComputeBuffers(8);
    EXPECT_EQ(::ComputeBuffer::GetLiveBufferCount(), liveBefore + 8);
    device_->calls.clear();
    managed::RunPendingFinalizers();
    // The finalizer thread only hands them over: the device has not been touched from it.
    EXPECT_TRUE(device_->calls.empty());
    // Finalizers have run, yet all eight native buffers must still be alive: handing over is not
    // releasing.
    const size_t handedOver = liveBefore + 8 - ::ComputeBuffer::GetLiveBufferCount();
    EXPECT_EQ(handedOver, 0u);
    // The end-of-frame step on the main thread is where the buffers handed over are destroyed.
    GetPlayerSeams().frameEndCleanup();
    const size_t released = liveBefore + 8 - ::ComputeBuffer::GetLiveBufferCount();
    // A conservative collector may take a stray stack value for a reference and keep some buffers,
    // so the test asks for at least one and not for all eight.
    EXPECT_GT(released, 0u) << "the conservative collector found none of the eight unreachable";
    // Each released buffer makes exactly one device call, so the two numbers must agree however
    // many were collected.
    EXPECT_EQ(device_->calls.size(), released);
}

TEST_F(GraphicsApiTest, MaterialSetBufferStoresTheGPUHandleOrZero) {
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    objects_.push_back(shader->GetInstanceID());
    ASSERT_TRUE(shader->SetScriptText("Shader \"Test/GraphicsApiBuffer\" { SubShader { Pass { } } }"));
    auto* material =
        managed::New<MorvaEngine::Material>(static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader)));
    Morva::Material& native = ScriptingObjectToMaterialOrThrow(material);
    objects_.push_back(native.GetInstanceID());
    MBuffer* buffer = managed::New<MBuffer>(1, 4);
    // Read before Release, while m_Ptr still leads to a native buffer.
    const uint64_t handle = reinterpret_cast<::ComputeBuffer*>(buffer->m_Ptr)->GetBufferHandle();
    // The native property sheet is searched by id, so the name used by the script is turned into
    // the same id here.
    const int32_t id = MorvaEngine::Shader::PropertyToID(System::String::New("_Particles"));
    material->SetBuffer(System::String::New("_Particles"), buffer);
    EXPECT_EQ(native.GetPropertiesBuilt()->FindBuffer(id), handle);
    // The handle stored in the material now refers to a destroyed buffer. Setting the released
    // buffer again stores 0 in its place; unlike SetRandomWriteTarget, SetBuffer accepts released
    // and null buffers without raising.
    buffer->Release();
    material->SetBuffer(System::String::New("_Particles"), buffer);
    EXPECT_EQ(native.GetPropertiesBuilt()->FindBuffer(id), 0u);
    material->SetBuffer(System::String::New("_Particles"), nullptr);
    EXPECT_EQ(native.GetPropertiesBuilt()->FindBuffer(id), 0u);
}

// --- Display -----------------------------------------------------------------------------------------

TEST_F(GraphicsApiTest, TheDisplayListIsRebuiltAndAnnouncedByName) {
    // The list is static and outlives a test, so it is cleared to make the starting state certain.
    MDisplay::displays = nullptr;  // as before any list: the placeholder is made again
    MDisplay* placeholder = MDisplay::get_main();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->nativeDisplay, 0);
    ASSERT_EQ(MDisplay::displays.Get()->Length(), 1);
    EXPECT_EQ((*MDisplay::displays.Get())[0], placeholder);

    // The engine reaches both statics through the common method table, by name.
    const ScriptingMethod* recreate = FindCommonScriptingMethod("Display.RecreateDisplayList");
    const ScriptingMethod* fire = FindCommonScriptingMethod("Display.FireDisplaysUpdated");
    ASSERT_NE(recreate, nullptr);
    ASSERT_NE(fire, nullptr);
    // The method takes the IntPtr[] the shell makes by class, not an Int64[].
    ASSERT_EQ(recreate->GetParamCount(), 1);
    // The array class is part of the method's signature, so a parameter of another integer array
    // class would not match what the caller builds.
    EXPECT_EQ(recreate->GetParamType(0), managed::GetArrayClass(managed::ClassOf<void*>(), 1));
    // Calls the method the way the engine does: it builds a native IntPtr array, fills it element
    // by element and invokes by method handle. The exception is collected through a pointer so
    // that one raised by the script becomes a test failure here.
    auto recreateWith = [&](std::initializer_list<intptr_t> pointers) {
        ScriptingArray* natives = CreateScriptingArray(FindCommonScriptingClass("System.IntPtr"), int(sizeof(intptr_t)),
                                                       static_cast<int>(pointers.size()));
        int32_t i = 0;
        for (intptr_t p : pointers)
            *static_cast<intptr_t*>(GetScriptingArrayElementAddress(natives, i++, int(sizeof(intptr_t)))) = p;
        ScriptingInvocation invocation(recreate);
        invocation.arguments.AddArray(natives);
        ScriptingException* exception = nullptr;
        invocation.Invoke(&exception);
        EXPECT_EQ(exception, nullptr);
    };
    // The values are mere markers that the test reads back through nativeDisplay. The first entry
    // has to become the main display.
    recreateWith({0x1100, 0x2200});
    ASSERT_EQ(MDisplay::displays.Get()->Length(), 2);
    EXPECT_EQ((*MDisplay::displays.Get())[1]->nativeDisplay, 0x2200);
    EXPECT_EQ(MDisplay::get_main(), (*MDisplay::displays.Get())[0]);
    EXPECT_EQ(MDisplay::get_main()->nativeDisplay, 0x1100);
    // An empty list keeps the displays and the main display.
    MDisplay* main = MDisplay::get_main();
    recreateWith({});
    EXPECT_EQ(MDisplay::displays.Get()->Length(), 2);
    EXPECT_EQ(MDisplay::get_main(), main);

    static int s_updates = 0;
    // The initializer of a static runs once per process, so this line is what resets the count
    // when the test is run again. The variable is static so that the lambda can reach it without a
    // capture.
    s_updates = 0;
    auto* handler = managed::NewDelegate<MorvaEngine::DisplaysUpdatedDelegate>([] { ++s_updates; });
    // Firing with no handler attached must do nothing and not fail on an empty event.
    ScriptingInvocation(fire).Invoke();
    EXPECT_EQ(s_updates, 0) << "no handler yet";
    MDisplay::add_onDisplaysUpdated(handler);
    ScriptingInvocation(fire).Invoke();
    EXPECT_EQ(s_updates, 1);
    // The event is static too, so a handler left attached would go on being called after this
    // test.
    MDisplay::remove_onDisplaysUpdated(handler);
    ScriptingInvocation(fire).Invoke();
    EXPECT_EQ(s_updates, 1);
}

}  // namespace GraphicsApiSuite
