// One camera's render loop on the ES 3 device on Mesa: 2000 mesh renderers lit by 8 lights (one
// directional, seven point lights) drawn through the forward path (cull, lists, sort, light selection,
// base pass set-up, draws), against raw GL calls issuing the same 2000 draws with precomputed uniforms
// (goal: at least 0.5 of raw GL's frame rate). Both finish the GL queue at the end of each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "bench/Gles3BenchScene.h"
#include "bench/RawGLProgram.h"

namespace {

// Must stay in step with the 50-wide grid in the constructor: 2000 / 50 gives 40 rows, centred by
// the offset of 20.
constexpr int kRenderLoopBenchObjects = 2000;
constexpr int kRenderLoopBenchPointLights = 7;

// The vertex work shared by both paths, joined into each shader by string literal concatenation,
// so they run the same arithmetic. Whoever includes it must first declare _glesVertex, _glesNormal
// and v_color. The four light positions are handled in parallel, one light per vector component,
// and morva_SHAr.w serves as a constant ambient term.
#define RENDERLOOP_BENCH_VERTEX_BODY                                                                     \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                           \
    "uniform highp mat4 _Object2World;\n"                                                                \
    "uniform highp vec4 _WorldSpaceLightPos0;\n"                                                         \
    "uniform highp vec4 _LightColor0;\n"                                                                 \
    "uniform highp vec4 morva_SHAr;\n"                                                                   \
    "uniform highp vec4 morva_4LightPosX0;\n"                                                            \
    "uniform highp vec4 morva_4LightPosY0;\n"                                                            \
    "uniform highp vec4 morva_4LightPosZ0;\n"                                                            \
    "uniform highp vec4 morva_4LightAtten0;\n"                                                           \
    "uniform highp vec4 morva_LightColor0;\n"                                                            \
    "void main() {\n"                                                                                    \
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"                                                \
    "  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"                              \
    "  vec3 p = (_Object2World * _glesVertex).xyz;\n"                                                    \
    "  vec3 c = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + morva_SHAr.www;\n"       \
    "  vec4 dx = morva_4LightPosX0 - p.x, dy = morva_4LightPosY0 - p.y, dz = morva_4LightPosZ0 - p.z;\n" \
    "  vec4 d2 = dx * dx + dy * dy + dz * dz;\n"                                                         \
    "  vec4 atten = 1.0 / (1.0 + d2 * morva_4LightAtten0);\n"                                            \
    "  c += morva_LightColor0.rgb * atten.x;\n"                                                          \
    "  v_color = vec4(c, 1.0);\n"                                                                        \
    "}\n"

// Both stages sit in one program string and are told apart by the VERTEX and FRAGMENT blocks. The
// varying v_color has to be declared alike in the two.
const char* const kRenderLoopBenchShader =
    "Shader \"Bench/ForwardVertexLights\" {\n"
    "SubShader {\n"
    "  Pass {\n"
    "    Tags { \"LightMode\" = \"ForwardBase\" }\n"
    "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
    "    Program \"vp\" {\n"
    "    SubProgram \"gles3 \" {\n"
    "      Bind \"vertex\" Vertex Bind \"normal\" Normal\n"
    "\"!!GLES3\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec3 _glesNormal;\n"
    "varying lowp vec4 v_color;\n" RENDERLOOP_BENCH_VERTEX_BODY
    "#endif\n#ifdef FRAGMENT\nprecision mediump float;\nvarying lowp vec4 v_color;\n"
    "void main() { gl_FragData[0] = v_color; }\n#endif\n\"\n"
    "    }\n"
    "    }\n"
    "  }\n"
    "}\n"
    "}\n";

// The scene and the raw GL objects used by both benchmarks. The constructor does all the work and
// leaves early when a step fails, so callers must test ready before they touch any other member.
struct RenderLoopBenchSetup {
    GfxDeviceGLES30* device = nullptr;
    Morva::Camera* camera = nullptr;
    Morva::Mesh* mesh = nullptr;
    // One world matrix per quad, in creation order, copied from the scene so that the raw path
    // draws at the same places.
    std::vector<Matrix4x4f> worlds;
    // The raw path's program, buffers and uniform locations.
    GLuint rawProgram = 0, rawVertexArray = 0, rawVertexBuffer = 0, rawIndexBuffer = 0;
    // -1 is also what glGetUniformLocation returns for a name the linked program does not use, and
    // GL silently ignores uploads to it.
    GLint rawMVP = -1, rawWorld = -1, rawLightDir = -1, rawLightColor = -1, rawSH = -1, rawPosX = -1, rawPosY = -1,
          rawPosZ = -1, rawAtten = -1, rawColor0 = -1;
    Matrix4x4f viewProjection;
    // Set as the constructor's last step, so true means the scene, the camera and the raw path
    // were all built.
    bool ready = false;

    RenderLoopBenchSetup() {
        device = StartGles3BenchScene();
        // Without a device there is no GL context, and the GL calls in MakeRawPath could not run.
        if (device == nullptr) return;
        // The same 0.1 that the raw path passes in the last component of its sh constant; change
        // both together.
        Gles3BenchRenderSettings().SetAmbientLight(ColorRGBAf(0.1f, 0.1f, 0.1f, 1));

        Morva::Shader* shader = CreateObject<Morva::Shader>();
        if (!shader->SetScriptText(kRenderLoopBenchShader) || !shader->IsSupported()) return;
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        // Quads 0.8 wide on a grid of spacing 1 leave gaps of 0.2, so neighbours in a row or
        // column do not overlap in x and y.
        const Vector3f corners[4] = {{-0.4f, -0.4f, 0}, {0.4f, -0.4f, 0}, {0.4f, 0.4f, 0}, {-0.4f, 0.4f, 0}};
        mesh = MakeGles3BenchQuad(corners, Vector3f(0, 0, -1));

        // A 50 x 40 grid of quads in front of the camera.
        for (int i = 0; i < kRenderLoopBenchObjects; ++i) {
            // For example, i = 0 lands at (-25, -20, 40) and i = 1999 at (24, 19, 44), since 1999
            // % 50 = 49, 1999 / 50 = 39 and 1999 % 7 = 4. The last term spreads the quads over
            // seven depths, 40 to 46.
            const Vector3f position(float(i % 50) - 25.0f, float(i / 50) - 20.0f, 40.0f + float(i % 7));
            Morva::GameObject* go = PlaceGles3BenchMesh(mesh, material, position);
            // The matrix is taken once, so an object moved later would be drawn at its old place
            // by the raw path.
            worlds.push_back(go->GetTransform()->GetLocalToWorldMatrix());
        }
        Morva::GameObject* sun = CreateGameObject("Sun", "Transform", "Light", nullptr);
        // Turning +Z by 0.5 radians about X gives (0, -0.48, 0.88). The raw path's lightDir is the
        // opposite vector, pointing towards the light.
        sun->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f));
        Morva::Light* sunLight = sun->QueryComponent<Morva::Light>();
        sunLight->SetType(kLightDirectional);
        sunLight->SetIntensity(0.6f);
        for (int i = 0; i < kRenderLoopBenchPointLights; ++i) {
            Morva::GameObject* go = CreateGameObject("Lamp", "Transform", "Light", nullptr);
            // The lamps stand at x = -21, -14, -7, 0, 7, 14 and 21, five units nearer the camera
            // than the closest quads at z = 40.
            go->GetTransform()->SetPosition(Vector3f(float(i) * 7.0f - 21.0f, 0, 35.0f));
            Morva::Light* light = go->QueryComponent<Morva::Light>();
            light->SetType(kLightPoint);
            // On the z = 40 plane, 5 units away, a range of 15 reaches sqrt(225 - 25), about 14.1
            // units sideways. The outermost rows, near y = -20 and y = 19, lie beyond that, so the
            // quads do not all have the same lamps in reach.
            light->SetRange(15.0f);
            light->SetIntensity(0.5f);
        }
        camera = MakeGles3BenchCamera(Vector3f(0, 0, 0), Quaternionf::identity());
        camera->SetRenderingPath(1);
        // Needs the camera in its final place; the raw path reuses this product and would not
        // follow a camera moved afterwards.
        viewProjection = camera->GetProjectionMatrix() * camera->GetWorldToCameraMatrix();
        MakeRawPath();
        ready = true;
    }

    // Builds the program, one quad and its vertex array with plain GL calls. It needs the context
    // that StartGles3BenchScene made current, so it runs only after the device check.
    void MakeRawPath() {
        // GLSL ES 3.00 wants the #version directive ahead of everything else, so this prefix comes
        // before the shared body.
        const char* vs =
            "#version 300 es\n#define attribute in\n#define varying out\nin vec4 _glesVertex;\nin vec3 _glesNormal;\n"
            "out lowp vec4 v_color;\n" RENDERLOOP_BENCH_VERTEX_BODY;
        const char* fs =
            "#version 300 es\nprecision mediump float;\nin lowp vec4 v_color;\nout lowp vec4 o;\n"
            "void main() { o = v_color; }\n";
        // The attribute set-up below uses 0 for the position and 1 for the normal, matching the
        // order of the names here.
        rawProgram = LinkRawBenchProgram(vs, fs, {"_glesVertex", "_glesNormal"});
        rawMVP = glGetUniformLocation(rawProgram, "glstate_matrix_mvp");
        rawWorld = glGetUniformLocation(rawProgram, "_Object2World");
        rawLightDir = glGetUniformLocation(rawProgram, "_WorldSpaceLightPos0");
        rawLightColor = glGetUniformLocation(rawProgram, "_LightColor0");
        rawSH = glGetUniformLocation(rawProgram, "morva_SHAr");
        rawPosX = glGetUniformLocation(rawProgram, "morva_4LightPosX0");
        rawPosY = glGetUniformLocation(rawProgram, "morva_4LightPosY0");
        rawPosZ = glGetUniformLocation(rawProgram, "morva_4LightPosZ0");
        rawAtten = glGetUniformLocation(rawProgram, "morva_4LightAtten0");
        rawColor0 = glGetUniformLocation(rawProgram, "morva_LightColor0");
        // Six floats per vertex, position then normal: a stride of 24 bytes with the normal at
        // byte 12. The corners and the normal repeat those given to the scene's mesh.
        const float vertices[4][6] = {{-0.4f, -0.4f, 0, 0, 0, -1},
                                      {0.4f, -0.4f, 0, 0, 0, -1},
                                      {0.4f, 0.4f, 0, 0, 0, -1},
                                      {-0.4f, 0.4f, 0, 0, 0, -1}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        glGenVertexArrays(1, &rawVertexArray);
        glBindVertexArray(rawVertexArray);
        glGenBuffers(1, &rawVertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, rawVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
        glGenBuffers(1, &rawIndexBuffer);
        // The vertex array object records this binding, so it must be made while rawVertexArray is
        // bound. That is why binding the vertex array alone is enough at draw time.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rawIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        // Captures the buffer now bound to GL_ARRAY_BUFFER, so the order matters. Only three
        // components are supplied; GL fills the w of _glesVertex with 1, which the matrix products
        // need.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glBindVertexArray(0);
    }
};

// Built on the first call rather than at program start, and then shared, so the second benchmark
// finds the same scene. The cost falls before the timed loop.
RenderLoopBenchSetup& RenderLoopBench() {
    static RenderLoopBenchSetup setup;
    return setup;
}

void BM_RenderLoopForward2000Renderers8Lights(benchmark::State& state) {
    RenderLoopBenchSetup& s = RenderLoopBench();
    if (!s.ready) return state.SkipWithError("no GL context or bench shader");
    for (auto _ : state) RenderGles3BenchFrame(*s.device, *s.camera);
    state.SetItemsProcessed(state.iterations() * kRenderLoopBenchObjects);
}
BENCHMARK(BM_RenderLoopForward2000Renderers8Lights)->Unit(benchmark::kMillisecond);

void BM_RawGL2000DrawsPrecomputedUniforms(benchmark::State& state) {
    RenderLoopBenchSetup& s = RenderLoopBench();
    if (!s.ready) return state.SkipWithError("no GL context or bench shader");
    // Per-object uniforms computed once, outside the timed frames.
    std::vector<Matrix4x4f> mvps(s.worlds.size());
    // The world transform applies first, then view and projection, hence its place on the right.
    for (size_t i = 0; i < s.worlds.size(); ++i) mvps[i] = s.viewProjection * s.worlds[i];
    // Fixed light values for all draws, standing in for the light selection that the engine does
    // per object. The 0.6 equals the sun's intensity.
    const float lightDir[4] = {0, 0.48f, -0.88f, 0}, lightColor[4] = {0.6f, 0.6f, 0.6f, 0.6f};
    // The x positions are those of the first four lamps, at y = 0 and z = 35.
    const float sh[4] = {0, 0, 0, 0.1f}, posX[4] = {-21, -14, -7, 0}, posY[4] = {0, 0, 0, 0};
    // With 0.11, a vertex 5 units from the first lamp gets 1 / (1 + 25 * 0.11), about 0.27 of its
    // colour.
    const float posZ[4] = {35, 35, 35, 35}, atten[4] = {0.11f, 0.11f, 0.11f, 0.11f}, color0[4] = {1, 1, 1, 1};
    for (auto _ : state) {
        // State is set afresh in every frame, since the engine's benchmark may have left other
        // values. The target area is only 64 x 64 pixels, which keeps pixel work small beside the
        // 2000 draws.
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(s.rawProgram);
        glBindVertexArray(s.rawVertexArray);
        // All ten uniforms are sent for each draw, though only the two matrices differ between
        // objects. Moving the constant ones out of the loop would make the baseline cheaper and
        // shift the ratio between the two benchmarks.
        for (size_t i = 0; i < mvps.size(); ++i) {
            glUniformMatrix4fv(s.rawMVP, 1, GL_FALSE, mvps[i].GetPtr());
            glUniformMatrix4fv(s.rawWorld, 1, GL_FALSE, s.worlds[i].GetPtr());
            glUniform4fv(s.rawLightDir, 1, lightDir);
            glUniform4fv(s.rawLightColor, 1, lightColor);
            glUniform4fv(s.rawSH, 1, sh);
            glUniform4fv(s.rawPosX, 1, posX);
            glUniform4fv(s.rawPosY, 1, posY);
            glUniform4fv(s.rawPosZ, 1, posZ);
            glUniform4fv(s.rawAtten, 1, atten);
            glUniform4fv(s.rawColor0, 1, color0);
            // With an element buffer bound through the vertex array, the null pointer means byte
            // offset 0 in it.
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
        // Blocks until GL has carried out the frame; otherwise the loop would time mostly the
        // queueing of commands.
        glFinish();
    }
    // The raw calls changed the program, vertex array, viewport and depth state without the device
    // knowing. Its remembered state has to be dropped before it renders again, or it could skip a
    // change that is needed.
    s.device->InvalidateState();
    // Counts 2000 items a frame like the engine's benchmark, so the two item rates compare
    // directly as frame rates.
    state.SetItemsProcessed(state.iterations() * kRenderLoopBenchObjects);
}
BENCHMARK(BM_RawGL2000DrawsPrecomputedUniforms)->Unit(benchmark::kMillisecond);

}  // namespace
