// The sample level's frame at 960x640 on the OpenGL ES 3.0 device over Mesa's software rasterizer: the
// headless player booted on a freshly generated sample bundle with the player's own registrations,
// level 1 loaded, one PlayerLoop per iteration with the GL queue finished. Beside it: the camera's
// cull alone (the culling share of the frame) and a hand-written GL program drawing the level's lit
// meshes with the sample's own lit shader text, the same uniforms per object, viewport and clear
// (goal: the engine's frame at least 0.5 of the hand-written frame rate).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/ShaderPropertyIDs.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "bench/RawGLProgram.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/Views.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SamplePlayerSetup.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-data/SampleLitShader.h"

namespace {

// Shared by the engine's surface, the hand-written viewport and the pixel readback, so the two
// frames cover the same number of pixels.
constexpr int kSampleBenchWidth = 960;
constexpr int kSampleBenchHeight = 640;
constexpr double kSampleBenchStep = 1.0 / 60.0;

// A stepped game clock, so every frame advances the scene by the same time whatever it cost.
double g_SampleBenchClock = 0;

// The timing record of the frame being presented: the loop resets it at the present.
FrameTimingRecord g_SampleBenchPresented = {};
// Installed as the player's present hook. It copies the record before presenting, and
// BM_SampleFrame reads the copy once the frame is over.
void SampleBenchPresent() {
    g_SampleBenchPresented = GetFrameTimingRecord();
    ios::PresentMainGLDisplay();
}

// One stage of a program text holding both: its define goes after the version line, if any.
std::string SampleBenchStage(const std::string& text, const char* stage) {
    // GLSL ES wants the version directive ahead of everything else, so the define cannot simply go
    // in front. A text that starts with this 16-character line is split at 16 and the define lands
    // on the second line; any other text is split at 0 and the define comes first.
    const std::string version = "#version 300 es\n";
    const size_t split = text.compare(0, version.size(), version) == 0 ? version.size() : 0;
    std::string out = text.substr(0, split);
    out += "#define ";
    out += stage;
    out += "\n";
    out.append(text, split, std::string::npos);
    return out;
}

// Global because an exit handler takes no arguments. It stays empty until the folder exists, and
// the handler then removes nothing.
std::string g_SampleBenchFolder;
void RemoveSampleBenchFolder() {
    // The error_code overload reports a failed removal through this variable instead of throwing,
    // which would end the process inside an exit handler.
    std::error_code error;
    if (!g_SampleBenchFolder.empty()) std::filesystem::remove_all(g_SampleBenchFolder, error);
}

// One lit submesh of the level as the hand-written program draws it.
struct SampleBenchDraw {
    // Shared by the submeshes of one renderer; the index count and offset pick out the part to
    // draw.
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
    // In bytes from the start of the index buffer, as glDrawElements expects, not in indices.
    size_t indexOffset = 0;
    GLuint texture = 0;
    Matrix4x4f world;
    // The matrices are computed once during set-up, so the hand-written frame repeats the scene as
    // it stood then while the engine's scene moves on.
    Matrix4x4f mvp;
    Matrix4x4f lightMVP;
    float color[4] = {1, 1, 1, 1};
    float textureST[4] = {1, 1, 0, 0};
};

struct SampleBenchRawUniforms {
    // -1 is also what GL answers for a uniform the program does not have, and setting location -1
    // is ignored. The same drawing code can therefore serve the shadowed and the unshadowed
    // variant.
    GLint mvp = -1, world = -1, textureST = -1, color = -1, lightPos = -1, lightColor = -1, shR = -1, shG = -1,
          shB = -1, posX = -1, posY = -1, posZ = -1, atten = -1, color0 = -1, mainTex = -1, worldToShadow = -1,
          shadowData = -1, shadowMap = -1;
    // The caster's.
    GLint casterMVP = -1, casterBias = -1;
};

// Boots the player, loads the level and prepares the hand-written copy of its lit meshes, all in
// the constructor. A failing step leaves its message in error and ready at false, which the
// benchmarks check before using anything else.
struct SampleBenchSetup {
    std::string error;
    Morva::Camera* camera = nullptr;
    bool ready = false;
    bool booted = false;  // the engine started: it is shut down at the end
    int litRenderers = 0;
    // Level 1 by default; MORVA_SAMPLE_BENCH_LEVEL picks another (2 has the sun's shadows).
    int level = 1;
    // Pixels of the frame that differ from the clear colour, the engine's and the hand-written one's:
    // a baseline that draws less than the engine would flatter it.
    int64_t enginePixels = 0, rawPixels = 0;

    // The hand-written path.
    GLuint rawProgram = 0, casterProgram = 0;
    // The main light's depth map when it casts shadows: rendered first, then compared by the receiver.
    bool shadows = false;
    // Stays 0 when the light casts no shadows, and is reported that way as a counter.
    int shadowMapSize = 0;
    GLuint shadowMap = 0, shadowFramebuffer = 0;
    Matrix4x4f lightViewProjection, worldToShadow;
    float shadowData[4] = {0, 0, 0, 0}, shadowBias[4] = {0, 0, 0, 0};
    // The first directional light found, or null. It decides whether shadows are drawn and gives
    // the shadow projection its direction.
    Morva::Light* sun = nullptr;
    // World positions of the lit vertices, collected by MakeRawPath so that MakeShadowMap can fit
    // the light's projection around them.
    std::vector<Vector3f> worldPoints;
    SampleBenchRawUniforms uniforms;
    std::vector<SampleBenchDraw> draws;
    std::vector<GLuint> buffers, textures, vertexArrays;
    // The fourth component 0 marks a direction and not a point. With no directional light the
    // colour stays black, so the default upward direction adds nothing.
    float lightPos[4] = {0, 1, 0, 0}, lightColor[4] = {0, 0, 0, 0};
    float shR[4] = {0, 0, 0, 0}, shG[4] = {0, 0, 0, 0}, shB[4] = {0, 0, 0, 0};
    float posX[4] = {0, 0, 0, 0}, posY[4] = {0, 0, 0, 0}, posZ[4] = {0, 0, 0, 0};
    float atten[4] = {1, 1, 1, 1}, color0[4] = {0, 0, 0, 0};
    float clearColor[4] = {0, 0, 0, 1};

    // The order matters: the engine's frames run before MakeRawPath reads the scene, and the
    // engine's pixels are counted before DrawRawFrame overwrites the display.
    SampleBenchSetup() {
        // atoi gives 0 for text that is not a number.
        if (const char* chosen = std::getenv("MORVA_SAMPLE_BENCH_LEVEL")) level = std::atoi(chosen);
        if (!MakeBundle() || !Boot()) return;
        if (!FindCamera()) return;
        // A few frames first: scripts start, the canvas fills, the particle fountain runs.
        for (int i = 0; i < 10; ++i) StepFrame();
        // Reads lights, transforms and materials after the warm-up frames, when the scripts have
        // already acted on them.
        if (!MakeRawPath()) return;
        // The engine's last frame is still in the main display; then the hand-written one.
        enginePixels = CountDrawnPixels("engine");
        DrawRawFrame();
        rawPixels = CountDrawnPixels("raw");
        // The hand-written frame changed GL state without telling the device. Dropping its cached
        // state makes it set everything again instead of skipping changes it believes are already
        // in effect.
        GetGfxDevice().InvalidateState();
        if (rawPixels == 0) {
            Fail("the hand-written frame drew nothing");
            return;
        }
        // The sample scripts' log lines would drown the figures.
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        // Reached only when every step worked and the hand-written frame drew at least one pixel.
        ready = true;
    }

    bool MakeBundle() {
        char pattern[] = "/tmp/morva-samplebench-XXXXXX";
        // mkdtemp fills in the X characters in place, so pattern is the real folder name
        // afterwards.
        if (mkdtemp(pattern) == nullptr) return Fail("no temporary folder");
        g_SampleBenchFolder = pattern;
        // Registered before the generator runs, so a folder left half filled by a failed run is
        // removed as well.
        std::atexit(&RemoveSampleBenchFolder);
        // The bundle scripts/run.sh shows: three levels of six objects.
        std::string command = "'";
        // The single quotes keep a path with spaces together as one shell argument.
        command += MORVA_SAMPLE_DATA_GENERATOR;
        command += "' --bundle '";
        command += g_SampleBenchFolder;
        command += "' --levels 3 --objects 6 >/dev/null";
        if (std::system(command.c_str()) != 0) return Fail("the sample generator failed");
        return true;
    }

    // Starts the player in dependent steps: folders and clock, the scripting runtime, the engine
    // without graphics, the GL device, the engine's graphics, then the levels. A failure stops the
    // sequence, since the later steps build on the earlier ones.
    bool Boot() {
        const std::string bundle = g_SampleBenchFolder;
        ios::SetBundleFolder(bundle);
        SetBundlePath(bundle);
        ios::Screen::Main().Set(float(kSampleBenchWidth), float(kSampleBenchHeight), 1, 1);
        // Installed before the engine starts, so that no time is read from the real clock first.
        SetTimeManagerClock([](void*) { return g_SampleBenchClock; }, nullptr);

        // The player's modules and scripting images, in its order.
        SetRuntimeModuleProvider(&Sample::ProvideSamplePlayerModules);
        // Kept because StartScriptingRuntime needs it further down.
        const ScriptingRegistrations registrations = Sample::RegisterSamplePlayerScripting();

        PlayerInitRuntime();
        const std::string data = bundle + "/Data";
        const std::string managed = data + "/Managed";
        if (!SetScriptingDataPaths(managed.c_str(), managed.c_str())) return Fail("no scripting data folder");
        if (!StartScriptingRuntime(registrations)) return Fail("the scripting runtime did not start");
        if (!PlayerInitEngineNoGraphics(data, bundle)) return Fail("the engine did not start");

        // The surface gets its size before the device is created; the check after
        // InitializeGfxDevice confirms that the main display took over the width.
        ios::GetScreenManager().UpdateSurfaceSize(kSampleBenchWidth, kSampleBenchHeight, 1);
        ios::InstallMainGLContextSeams();
        if (!InitializeGfxDevice(kRenderingAPIOpenGLES3)) return Fail("no OpenGL ES 3.0 device");
        if (ios::GetMainGLDisplay().width != kSampleBenchWidth) return Fail("the main display is not 960x640");
        // Placed before the first frame is run, so that every presented frame measured later
        // leaves its timing record.
        GetPlayerSeams().presentFrame = &SampleBenchPresent;
        if (!PlayerInitEngineGraphics()) return Fail("the engine's graphics did not start");
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(kSampleBenchWidth), float(kSampleBenchHeight)));
        PlayerStartFirstLevel();
        // Set before the sample level is loaded: a level that fails to load still leaves a running
        // engine for main to shut down, whereas an earlier failure leaves this false.
        booted = true;
        if (!Sample::LoadSampleLevelNow(level)) return Fail("the level did not load");
        return true;
    }

    bool FindCamera() {
        std::vector<Morva::Object*> cameras;
        FindObjectsOfClass(Morva::Camera::kClassID, &cameras, true);
        for (Morva::Object* object : cameras) {
            auto* candidate = static_cast<Morva::Camera*>(object);
            // There is no break, so with several enabled cameras the last one found is used.
            if (candidate->GetEnabled()) camera = candidate;
        }
        return camera != nullptr || Fail("level 1 has no camera");
    }

    // Returns false so that a step can record its message and give up in one return statement.
    bool Fail(const char* message) {
        error = message;
        return false;
    }

    // One frame; answers the milliseconds glFinish waited for Mesa's rasterizer threads afterwards.
    static double StepFrame() {
        // The clock moves before the loop so that this frame sees a time step of 1/60 second.
        g_SampleBenchClock += kSampleBenchStep;
        PlayerLoop();
        const auto start = std::chrono::steady_clock::now();
        // PlayerLoop returns once the commands are issued, while the rasterizer may still be
        // working. Waiting here charges that work to this frame and not to the next.
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // The level's lights and ambient as the lit pass's uniforms: the main directional light, the first
    // point light as the vertex light, the ambient as the constant band of the SH terms.
    void ReadLights() {
        std::vector<Morva::Object*> lights;
        FindObjectsOfClass(Morva::Light::kClassID, &lights, true);
        bool pointTaken = false;
        for (Morva::Object* object : lights) {
            auto* light = static_cast<Morva::Light*>(object);
            Morva::Transform* transform = light->GetGameObjectPtr()->GetTransform();
            const ColorRGBAf& c = light->GetFinalColor();
            // Only the first directional light counts. A second one fails this test, and since it
            // is not a point light either, it is ignored.
            if (light->GetType() == kLightDirectional && sun == nullptr) {
                sun = light;
                // A light shines along its local +z, so the rotated -z axis points back towards
                // it. An unrotated light gives (0, 0, -1), stored with a fourth component of 0.
                const Vector3f back = RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 0, -1));
                const float pos[4] = {back.x, back.y, back.z, 0}, color[4] = {c.r, c.g, c.b, c.a};
                std::copy(pos, pos + 4, lightPos);
                std::copy(color, color + 4, lightColor);
            } else if (light->GetType() == kLightPoint && !pointTaken) {
                pointTaken = true;
                const Vector3f p = transform->GetPosition();
                // These vectors have room for four vertex lights, one per component. Only the
                // first is filled; color0 carries that light's colour, and the other three have
                // none.
                posX[0] = p.x;
                posY[0] = p.y;
                posZ[0] = p.z;
                // The floor keeps a range of zero from causing a division by zero on the next
                // line.
                const float range = std::max(light->GetRange(), 1e-4f);
                // The falloff factor shrinks with the square of the range: a range of 5 gives 1
                // and a range of 10 gives 0.25.
                atten[0] = 25.0f / (range * range);
                const float color[4] = {c.r, c.g, c.b, c.a};
                std::copy(color, color + 4, color0);
            }
        }
        if (RenderSettings* settings = GetRenderSettingsPtr()) {
            const ColorRGBAf& ambient = settings->GetAmbientLight();
            // Only the constant component is written. The three direction-dependent ones stay 0,
            // so the ambient is the same for every normal.
            shR[3] = ambient.r;
            shG[3] = ambient.g;
            shB[3] = ambient.b;
        }
    }

    // Answers a usable GL texture in every case: a missing texture, one of another kind or one
    // whose pixels cannot be read becomes a single white texel, which leaves the material's colour
    // unchanged when multiplied with it.
    GLuint UploadTexture(Morva::Texture* texture) {
        Morva::Texture2D* texture2D = dynamic_object_cast<Morva::Texture2D>(texture);
        int width = 1, height = 1;
        std::vector<ColorRGBA32> pixels(1, ColorRGBA32(255, 255, 255, 255));
        if (texture2D != nullptr && texture2D->GetDataWidth() > 0 && texture2D->GetDataHeight() > 0) {
            // Read into a separate buffer, so a failed read leaves the white texel and its 1 x 1
            // size untouched.
            std::vector<ColorRGBA32> read(size_t(texture2D->GetDataWidth()) * size_t(texture2D->GetDataHeight()));
            if (texture2D->GetPixels32(0, read.data())) {
                width = texture2D->GetDataWidth();
                height = texture2D->GetDataHeight();
                pixels.swap(read);
            }
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The minifying filter set next samples mip levels; without a full chain the texture would
        // count as incomplete.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        textures.push_back(name);
        return name;
    }

    // One vertex array per mesh: positions, normals and uvs interleaved, 16-bit indices as stored.
    bool UploadMesh(Morva::Mesh& mesh, GLuint& vertexArray) {
        // Fails for a mesh without vertices, positions or indices, and the caller then draws
        // nothing for that renderer.
        const VertexData& data = mesh.GetVertexData();
        const uint32_t count = mesh.GetVertexCount();
        if (count == 0 || !data.HasChannel(kVertexChannelPosition) || mesh.GetIndexBuffer().empty()) return false;
        // Eight floats per vertex: three for position, three for normal, two for uv. Starting at
        // zero covers meshes that lack normals or uvs.
        std::vector<float> vertices(size_t(count) * 8, 0.0f);
        std::vector<Vector3f> positions(count);
        std::vector<Vector2f> uvs(count, Vector2f(0, 0));
        mesh.ExtractVertexArray(positions.data());
        if (data.HasChannel(kVertexChannelUV)) mesh.ExtractUVArray(0, uvs.data());
        // Created even when the channel is missing, but read only under hasNormals.
        StrideIterator<Vector3f> normal = data.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
        const bool hasNormals = data.HasChannel(kVertexChannelNormal);
        for (uint32_t i = 0; i < count; ++i) {
            // Vertex 3, for example, starts at float 24, which is byte 96 of the buffer.
            float* v = &vertices[size_t(i) * 8];
            v[0] = positions[i].x, v[1] = positions[i].y, v[2] = positions[i].z;
            if (hasNormals) {
                const Vector3f n = normal[i];
                v[3] = n.x, v[4] = n.y, v[5] = n.z;
            }
            v[6] = uvs[i].x, v[7] = uvs[i].y;
        }
        GLuint names[2] = {0, 0};
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(2, names);
        glBindBuffer(GL_ARRAY_BUFFER, names[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        // The index buffer binding is recorded in the bound vertex array, so DrawRawFrame gets
        // both buffers by binding the array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.GetIndexBuffer().size()), mesh.GetIndexBuffer().data(),
                     GL_STATIC_DRAW);
        // The stride is 8 floats of 4 bytes, or 32; normals begin after 3 floats at byte 12 and
        // uvs after 6 at byte 24. The pointers refer to the array buffer bound at this moment.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(24));
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        // Unbound at the end so that later buffer bindings do not alter this vertex array.
        glBindVertexArray(0);
        buffers.insert(buffers.end(), names, names + 2);
        vertexArrays.push_back(vertexArray);
        return true;
    }

    // The level's enabled mesh renderers whose material draws with the sample's lit shader, uploaded
    // once; the frame then only sets uniforms and draws.
    bool MakeRawPath() {
        // Comes first because it finds the sun, on which the choice of shader variant and the
        // shadow map depend.
        ReadLights();
        shadows = sun != nullptr && sun->GetShadowType() != kLightShadowsNone;
        // The variant the ES 3 device picks: the hardware-compared receiver under a shadowing light,
        // the unshadowed GLSL ES 1.00 one otherwise; the stage is chosen by a define as the device does.
        const std::string text = shadows ? SampleLitProgram300Native() : SampleLitProgram100("", "", "1.0");
        const std::string vs = SampleBenchStage(text, "VERTEX"), fs = SampleBenchStage(text, "FRAGMENT");
        // The attribute names are in the order of the slots 0, 1 and 2 that UploadMesh fills.
        rawProgram = LinkRawBenchProgram(vs.c_str(), fs.c_str(), {"_glesVertex", "_glesNormal", "_glesMultiTexCoord0"});
        if (!Linked(rawProgram)) return Fail("the sample's lit shader did not link");
        const std::string casterVS = SampleBenchStage(kSampleLitCasterProgram, "VERTEX");
        const std::string casterFS = SampleBenchStage(kSampleLitCasterProgram, "FRAGMENT");
        // The caster needs positions only and shares the same vertex arrays, whose slot 0 holds
        // them.
        casterProgram = LinkRawBenchProgram(casterVS.c_str(), casterFS.c_str(), {"_glesVertex"});
        if (!Linked(casterProgram)) return Fail("the sample's caster shader did not link");
        SampleBenchRawUniforms& u = uniforms;
        // Pairs a field with the uniform it stands for, so that one loop can look them all up; a
        // name the linked variant lacks keeps its field at -1.
        const std::pair<GLint*, const char*> names[] = {{&u.mvp, "glstate_matrix_mvp"},
                                                        {&u.world, "_Object2World"},
                                                        {&u.textureST, "_MainTex_ST"},
                                                        {&u.color, "_Color"},
                                                        {&u.lightPos, "_WorldSpaceLightPos0"},
                                                        {&u.lightColor, "_LightColor0"},
                                                        {&u.shR, "morva_SHAr"},
                                                        {&u.shG, "morva_SHAg"},
                                                        {&u.shB, "morva_SHAb"},
                                                        {&u.posX, "morva_4LightPosX0"},
                                                        {&u.posY, "morva_4LightPosY0"},
                                                        {&u.posZ, "morva_4LightPosZ0"},
                                                        {&u.atten, "morva_4LightAtten0"},
                                                        {&u.color0, "morva_LightColor0"},
                                                        {&u.mainTex, "_MainTex"},
                                                        {&u.worldToShadow, "_World2Shadow"},
                                                        {&u.shadowData, "_LightShadowData"},
                                                        {&u.shadowMap, "_ShadowMapTexture"}};
        for (const auto& [location, name] : names) *location = glGetUniformLocation(rawProgram, name);
        u.casterMVP = glGetUniformLocation(casterProgram, "glstate_matrix_mvp");
        u.casterBias = glGetUniformLocation(casterProgram, "morva_LightShadowBias");
        const ColorRGBAf& background = camera->GetBackgroundColor();
        clearColor[0] = background.r, clearColor[1] = background.g, clearColor[2] = background.b,
        clearColor[3] = background.a;
        // Matrices apply from right to left: world to camera first, then the projection.
        // Multiplying by an object's world matrix on the right gives its full transform.
        const Matrix4x4f viewProjection = camera->GetProjectionMatrix() * camera->GetWorldToCameraMatrix();
        const int colorID = ScriptingStringToFastPropertyName("_Color");
        const int textureID = ScriptingStringToFastPropertyName("_MainTex");

        std::vector<Morva::Object*> renderers;
        FindObjectsOfClass(Morva::MeshRenderer::kClassID, &renderers, true);
        for (Morva::Object* object : renderers) {
            auto* renderer = static_cast<Morva::MeshRenderer*>(object);
            Morva::GameObject* gameObject = renderer->GetGameObjectPtr();
            // Skips what the engine would not draw either, so that the two frames show comparable
            // content.
            if (gameObject == nullptr || !gameObject->IsActive() || !renderer->GetEnabled()) continue;
            Morva::MeshFilter* filter = gameObject->QueryComponent<Morva::MeshFilter>();
            Morva::Mesh* mesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
            if (mesh == nullptr) continue;
            GLuint vertexArray = 0;
            // The mesh is uploaded when its first lit submesh turns up, and the later submeshes
            // reuse the result. A renderer without lit submeshes uploads nothing.
            bool uploaded = false;
            for (uint32_t sub = 0; sub < mesh->GetSubMeshCount(); ++sub) {
                const int materialCount = renderer->GetMaterialCount();
                if (materialCount == 0) break;
                // A submesh beyond the last material reuses that material: three submeshes with
                // two materials take 0, 1 and 1.
                Morva::Material* material = renderer->GetMaterial(std::min<int>(int(sub), materialCount - 1));
                Morva::Shader* shader = material != nullptr ? material->GetShader() : nullptr;
                if (shader == nullptr || std::string(shader->GetName()) != "Sample/Lit") continue;
                // A failed upload ends the loop for this renderer, since its other submeshes would
                // need the same mesh.
                if (!uploaded && !(uploaded = UploadMesh(*mesh, vertexArray))) break;
                const SubMesh& part = mesh->GetSubMesh(sub);
                SampleBenchDraw draw;
                draw.vertexArray = vertexArray;
                draw.indexCount = GLsizei(part.indexCount);
                // Already a byte offset, so it is used unchanged both for the draw and for the
                // pointer into the index data below.
                draw.indexOffset = part.firstByte;
                draw.world = gameObject->GetTransform()->GetLocalToWorldMatrix();
                draw.mvp = viewProjection * draw.world;
                const uint16_t* indices =
                    reinterpret_cast<const uint16_t*>(mesh->GetIndexBuffer().data() + part.firstByte);
                std::vector<Vector3f> positions(mesh->GetVertexCount());
                mesh->ExtractVertexArray(positions.data());
                // Goes through the indices so that only vertices used by this lit submesh widen
                // the shadow bounds. A vertex shared by several triangles is added more than once,
                // which does not change the minimum or maximum.
                for (uint32_t i = 0; i < part.indexCount; ++i)
                    if (indices[i] < positions.size())
                        worldPoints.push_back(draw.world.MultiplyPoint3(positions[indices[i]]));
                const ColorRGBAf c = material->GetColor(colorID);
                const float color[4] = {c.r, c.g, c.b, c.a};
                std::copy(color, color + 4, draw.color);
                const Vector2f scale = material->GetTextureScale(textureID);
                const Vector2f offset = material->GetTextureOffset(textureID);
                // Packed as scale in the first two components and offset in the last two.
                const float st[4] = {scale.x, scale.y, offset.x, offset.y};
                std::copy(st, st + 4, draw.textureST);
                draw.texture = UploadTexture(material->GetTexture(textureID));
                draws.push_back(draw);
            }
            // Counts renderers and not submeshes, so it can be lower than the number of draws.
            if (uploaded) ++litRenderers;
        }
        if (draws.empty()) return Fail("level 1 has no lit mesh renderers");
        // Without shadows this succeeds at once; otherwise the result is that of the shadow map's
        // set-up.
        return !shadows || MakeShadowMap();
    }

    // With MORVA_SAMPLE_BENCH_DUMP set to a folder, each counted frame is also written there as a PPM
    // image, to compare the two by eye.
    int64_t CountDrawnPixels(const char* name) const {
        std::vector<uint8_t> pixels(size_t(kSampleBenchWidth) * kSampleBenchHeight * 4);
        // Both frames end up in the main display's framebuffer, so binding it lets one function
        // count either of them.
        glBindFramebuffer(GL_FRAMEBUFFER, ios::GetMainGLDisplay().framebuffer);
        glReadPixels(0, 0, kSampleBenchWidth, kSampleBenchHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (const char* folder = std::getenv("MORVA_SAMPLE_BENCH_DUMP")) {
            if (std::FILE* file = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb")) {
                std::fprintf(file, "P6 %d %d 255\n", kSampleBenchWidth, kSampleBenchHeight);
                // GL hands over the bottom row first while a PPM starts at the top, so the rows
                // are written in reverse. Three of the four bytes per pixel are written, which
                // drops the alpha.
                for (int y = kSampleBenchHeight - 1; y >= 0; --y)
                    for (int x = 0; x < kSampleBenchWidth; ++x)
                        std::fwrite(&pixels[(size_t(y) * kSampleBenchWidth + x) * 4], 1, 3, file);
                std::fclose(file);
            }
        }
        uint8_t clear[3];
        // Brings the clear colour to the bytes a framebuffer would hold: 0.5 times 255 is 127.5,
        // which rounds to 128.
        for (int c = 0; c < 3; ++c) clear[c] = uint8_t(std::lround(std::clamp(clearColor[c], 0.0f, 1.0f) * 255.0f));
        int64_t drawn = 0;
        // A pixel counts as drawn when a colour channel is more than 2 away from the clear colour,
        // which absorbs rounding. Against 128, a value of 130 is still background and 131 is
        // drawn.
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (std::abs(pixels[i] - clear[0]) > 2 || std::abs(pixels[i + 1] - clear[1]) > 2 ||
                std::abs(pixels[i + 2] - clear[2]) > 2)
                ++drawn;
        return drawn;
    }

    static bool Linked(GLuint program) {
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        return linked != 0;
    }

    // A depth map of the size the engine picks for a directional light over a 960x640 view, with an
    // orthographic projection along the light fitted around every lit vertex.
    bool MakeShadowMap() {
        ShadowCullData cull;
        cull.viewWidth = float(kSampleBenchWidth);
        cull.viewHeight = float(kSampleBenchHeight);
        const GraphicsCaps& caps = GetGraphicsCaps();
        // Subtracting from 3 reverses the scale: a resolution setting of 0 is passed as 3 and a
        // setting of 3 as 0.
        shadowMapSize = CalculateShadowMapSize(kLightDirectional, cull, nullptr, 3 - sun->GetShadowResolution(),
                                               caps.videoMemoryMB, caps.maxRenderTextureSize, caps.maxCubeMapSize);
        glGenTextures(1, &shadowMap);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // With depth comparison switched on below, linear filtering blends the results of
        // neighbouring comparisons, which softens the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A shadow sampler needs the comparison mode; a lookup then answers whether the given
        // depth is less than or equal to the stored one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        textures.push_back(shadowMap);
        glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has a depth attachment and nothing else, so colour output is turned off
        // for it.
        glDrawBuffers(1, &none);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // The main display is bound again before the result is tested, so that a failure does not
        // leave the shadow framebuffer current.
        glBindFramebuffer(GL_FRAMEBUFFER, ios::GetMainGLDisplay().framebuffer);
        if (!complete) return Fail("the shadow map's framebuffer is incomplete");

        // The light looks along its local +z; the view flips z so the projection's near plane faces it.
        Matrix4x4f flip;
        flip.Get(2, 2) = -1.0f;
        const Matrix4x4f lightView = flip * sun->GetGameObjectPtr()->GetTransform()->GetWorldToLocalMatrix();
        // Starts inside out, so the first point sets both corners.
        Vector3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        for (const Vector3f& p : worldPoints) {
            const Vector3f q = lightView.MultiplyPoint3(p);
            lo = Vector3f(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
            hi = Vector3f(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
        }
        Matrix4x4f projection;
        // In view space, points ahead have negative z, so the nearest point is at hi.z. With z
        // from -10 to -2 the planes lie at 1.9 and 10.1; the 0.1 margins keep the outermost
        // vertices from being clipped.
        projection.SetOrtho(lo.x, hi.x, lo.y, hi.y, -hi.z - 0.1f, -lo.z + 0.1f);
        lightViewProjection = projection * lightView;
        // Clip space to texture space: xyz from -1..1 to 0..1.
        Matrix4x4f toTexture;
        // Scales by 0.5 and then adds 0.5, so -1 becomes 0 and 1 becomes 1.
        for (int i = 0; i < 3; ++i) {
            toTexture.Get(i, i) = 0.5f;
            toTexture.Get(i, 3) = 0.5f;
        }
        worldToShadow = toTexture * lightViewProjection;
        // The remaining light rather than the strength: a strength of 0.8 stores about 0.2, and
        // full strength stores 0.
        shadowData[0] = 1.0f - sun->GetShadowStrength();
        shadowBias[0] = sun->GetShadowSettings().m_Bias * 0.01f;
        // Done last because it needs the finished light matrix; the draws were collected earlier
        // by MakeRawPath.
        for (SampleBenchDraw& draw : draws) draw.lightMVP = lightViewProjection * draw.world;
        return true;
    }

    // Sets the framebuffer, viewport, depth, culling and blend state it relies on, because the
    // engine may have left other values. The shadow map is drawn before the main pass, which
    // samples it.
    void DrawRawFrame() const {
        const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
        if (shadows) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
            glViewport(0, 0, shadowMapSize, shadowMapSize);
            // glClear respects the depth mask, so depth writes have to be on before the clear.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            // The caster pass culls front faces.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            glUseProgram(casterProgram);
            glUniform4fv(uniforms.casterBias, 1, shadowBias);
            for (const SampleBenchDraw& draw : draws) {
                glBindVertexArray(draw.vertexArray);
                // The light's matrix takes the place of the camera's here, so the depth stored is
                // the distance along the light.
                glUniformMatrix4fv(uniforms.casterMVP, 1, GL_FALSE, draw.lightMVP.GetPtr());
                glDrawElements(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(draw.indexOffset));
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
        glViewport(0, 0, kSampleBenchWidth, kSampleBenchHeight);
        glDepthMask(GL_TRUE);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        // Puts back-face culling in place again after the caster pass reversed it.
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glUseProgram(rawProgram);
        if (shadows) {
            // The shadow map takes unit 1 and leaves unit 0 to the material textures.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowMap);
            glUniform1i(uniforms.shadowMap, 1);
            glUniformMatrix4fv(uniforms.worldToShadow, 1, GL_FALSE, worldToShadow.GetPtr());
            glUniform4fv(uniforms.shadowData, 1, shadowData);
        }
        // Unit 0 has to be active again before the loop, or its texture bindings would replace the
        // shadow map on unit 1.
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(uniforms.mainTex, 0);
        for (const SampleBenchDraw& draw : draws) {
            glBindVertexArray(draw.vertexArray);
            glBindTexture(GL_TEXTURE_2D, draw.texture);
            glUniformMatrix4fv(uniforms.mvp, 1, GL_FALSE, draw.mvp.GetPtr());
            glUniformMatrix4fv(uniforms.world, 1, GL_FALSE, draw.world.GetPtr());
            glUniform4fv(uniforms.textureST, 1, draw.textureST);
            glUniform4fv(uniforms.color, 1, draw.color);
            // The light values do not change between draws but are set for each one, which keeps
            // the number of uniform calls per object the same throughout.
            glUniform4fv(uniforms.lightPos, 1, lightPos);
            glUniform4fv(uniforms.lightColor, 1, lightColor);
            glUniform4fv(uniforms.shR, 1, shR);
            glUniform4fv(uniforms.shG, 1, shG);
            glUniform4fv(uniforms.shB, 1, shB);
            glUniform4fv(uniforms.posX, 1, posX);
            glUniform4fv(uniforms.posY, 1, posY);
            glUniform4fv(uniforms.posZ, 1, posZ);
            glUniform4fv(uniforms.atten, 1, atten);
            glUniform4fv(uniforms.color0, 1, color0);
            glDrawElements(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(draw.indexOffset));
        }
        glBindVertexArray(0);
        // Waits for the rasterizer, so that the time of an iteration includes the drawing and not
        // just the issuing of commands.
        glFinish();
    }
};

// Set once the set-up ran: the engine is then shut down at the end of main.
bool g_SampleBenchStarted = false;

// The set-up is built on the first call and shared by the benchmarks. A run whose filter selects
// no benchmark does not boot the engine at all.
SampleBenchSetup& SampleBench() {
    g_SampleBenchStarted = true;
    static SampleBenchSetup setup;
    return setup;
}

// Treats the ticks as nanoseconds: 2500000 ticks give 2.5 milliseconds.
double SampleBenchMilliseconds(uint64_t ticks) { return double(ticks) * 1e-6; }

void BM_SampleFrame(benchmark::State& state) {
    SampleBenchSetup& s = SampleBench();
    if (!s.ready) return state.SkipWithError(s.error.c_str());
    double update = 0, fixedBehaviours = 0, behaviours = 0, physics = 0, animation = 0, delayed = 0, render = 0;
    double finish = 0;
    for (auto _ : state) {
        finish += SampleBenchSetup::StepFrame();
        // Filled by the present hook during StepFrame, so it is read only after that call has
        // returned.
        const FrameTimingRecord& t = g_SampleBenchPresented;
        fixedBehaviours += SampleBenchMilliseconds(t.fixedBehaviourTicks);
        behaviours += SampleBenchMilliseconds(t.behaviourTicks);
        physics += SampleBenchMilliseconds(t.physicsTicks);
        // Skinning is counted as animation and has no counter of its own.
        animation += SampleBenchMilliseconds(t.animationTicks + t.skinningTicks);
        delayed += SampleBenchMilliseconds(t.delayedCallTicks);
        // The loop adds the render ticks after the present, into the record it just reset.
        render += SampleBenchMilliseconds(GetFrameTimingRecord().renderTicks);
    }
    // Sums the measured script, physics, animation and delayed-call stages; rendering and the wait
    // in glFinish stay separate.
    update = fixedBehaviours + behaviours + physics + animation + delayed;
    // Makes the library divide the sums by the number of iterations, so the counters read as
    // milliseconds per frame.
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["update_ms"] = benchmark::Counter(update, average);
    state.counters["behaviours_ms"] = benchmark::Counter(behaviours, average);
    state.counters["fixed_ms"] = benchmark::Counter(fixedBehaviours, average);
    state.counters["physics_ms"] = benchmark::Counter(physics, average);
    state.counters["animation_ms"] = benchmark::Counter(animation, average);
    state.counters["delayed_ms"] = benchmark::Counter(delayed, average);
    state.counters["render_ms"] = benchmark::Counter(render, average);
    state.counters["gl_finish_ms"] = benchmark::Counter(finish, average);
}
// Frames per second by the wall clock: most of a frame's drawing runs on Mesa's threads.
BENCHMARK(BM_SampleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The culling share of the render: the level's camera culled as the render manager culls it each frame.
void BM_SampleCull(benchmark::State& state) {
    SampleBenchSetup& s = SampleBench();
    if (!s.ready) return state.SkipWithError(s.error.c_str());
    RendererScene& scene = GetRendererScene();
    RenderManager& manager = GetRenderManager();
    for (auto _ : state) {
        // The scene is opened for camera rendering before the cull, and removals held back
        // meanwhile are applied at the end of the iteration.
        scene.BeginCameraRendering();
        manager.SetCurrentCamera(s.camera);
        // Created anew in every iteration, so building and destroying the results is part of the
        // measured time.
        CullResults results;
        s.camera->Cull(results);
        benchmark::DoNotOptimize(&results);
        // The current camera is cleared before the next iteration sets it again.
        manager.SetCurrentCamera(nullptr);
        scene.ApplyPendingRemovals();
    }
}
BENCHMARK(BM_SampleCull)->Unit(benchmark::kMicrosecond);

void BM_SampleFrameRawGL(benchmark::State& state) {
    SampleBenchSetup& s = SampleBench();
    if (!s.ready) return state.SkipWithError(s.error.c_str());
    // Repeats the frame prepared at set-up; nothing is uploaded or recomputed inside the timed
    // loop.
    for (auto _ : state) s.DrawRawFrame();
    // The device's cached state no longer matches the context.
    GetGfxDevice().InvalidateState();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // This and the counters below describe what was drawn. Comparing engine_pixels with raw_pixels
    // shows whether the two frames cover a similar area, without which the rates say little.
    state.counters["draws"] = double(s.draws.size());
    state.counters["renderers"] = double(s.litRenderers);
    state.counters["shadow_map"] = double(s.shadowMapSize);
    state.counters["level"] = double(s.level);
    state.counters["engine_pixels"] = double(s.enginePixels);
    state.counters["raw_pixels"] = double(s.rawPixels);
}
// Wall-clock time, as for the engine's frame, so the two fps figures can be set against each
// other.
BENCHMARK(BM_SampleFrameRawGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The engine is shut down as the shell shuts it down before the process ends, not left to the exit
// handlers alone.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows. Anything left over ends the run before
    // the engine is booted.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The flag is tested first because calling SampleBench would otherwise build the whole set-up
    // just to find out whether it had booted.
    if (g_SampleBenchStarted && SampleBench().booted) {
        // The player goes first, while the screen manager and the graphics device it uses still
        // exist; the general clean-up comes last.
        PlayerShutdown(true, true);
        ios::ReleaseScreenManager();
        DestroyGfxDevice();
        PlayerCleanupAtExit();
    }
    return 0;
}
