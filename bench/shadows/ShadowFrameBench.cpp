// One camera's frame on the ES 3 device on Mesa: 2000 quads above a ground, lit by a directional light
// through the forward path. With the light's hard shadows on, the frame also culls and collects the
// casters, draws them into the light's map and has the receivers compare against it; the baseline is
// the same frame with the light's shadows off (goal: at least 0.4 of its frame rate). Both finish
// the GL queue at the end of each frame.
#include <benchmark/benchmark.h>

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
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "bench/Gles3BenchScene.h"

namespace {

// The grid puts i % 50 along x and i / 50 along z, so 2000 objects fill 40 rows exactly. Object
// 1999 has column 49 and row 39 and lands at (24, 1.5, 19).
constexpr int kShadowFrameObjects = 2000;

// Expands to the text of one receiver subprogram by joining adjacent string literals, so all three
// arguments must be literals themselves. KEYWORDS selects the variant, SAMPLER adds declarations
// to the fragment stage and ATTEN is the expression that scales the diffuse light. The vertex
// stage is the same in each expansion and writes v_shadow whether or not the fragment stage reads
// it.
#define SHADOWFRAME_RECEIVER(KEYWORDS, SAMPLER, ATTEN)                                            \
    "    SubProgram \"gles3 \" {\n"                                                               \
    "      Keywords { " KEYWORDS                                                                  \
    " }\n"                                                                                        \
    "      Bind \"vertex\" Vertex Bind \"normal\" Normal\n"                                       \
    "\"!!GLES3\n#version 300 es\n#ifdef VERTEX\n"                                                 \
    "in vec4 _glesVertex;\nin vec3 _glesNormal;\n"                                                \
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"                 \
    "uniform highp mat4 _World2Shadow;\n"                                                         \
    "out highp vec3 v_normal;\nout highp vec4 v_shadow;\n"                                        \
    "void main() {\n"                                                                             \
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"                                         \
    "  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n"                                \
    "  v_shadow = _World2Shadow * (_Object2World * _glesVertex);\n"                               \
    "}\n#endif\n#ifdef FRAGMENT\nprecision highp float;\n"                                        \
    "uniform highp vec4 _WorldSpaceLightPos0;\nuniform highp vec4 _LightColor0;\n"                \
    "uniform highp vec4 _LightShadowData;\n" SAMPLER                                              \
    "in highp vec3 v_normal;\nin highp vec4 v_shadow;\nout vec4 o;\n"                             \
    "void main() {\n"                                                                             \
    "  float atten = " ATTEN                                                                      \
    ";\n"                                                                                         \
    "  o = vec4(_LightColor0.rgb * max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz)) " \
    "* atten, 1.0);\n"                                                                            \
    "}\n#endif\n\"\n"                                                                             \
    "    }\n"

// The shadowed receiver samples through sampler2DShadow, where the texture call compares
// v_shadow.z with the stored depth and returns 0 to 1. mix turns 0 into _LightShadowData.x and 1
// into full light, so with x = 0.3 a fully shaded point keeps 0.3 of its diffuse light. The caster
// pass adds its bias multiplied by p.w, which the divide by w cancels, leaving the same depth
// offset at any distance.
const char* const kShadowFrameShader =
    "Shader \"Bench/ShadowedLambert\" {\n"
    "SubShader {\n"
    "  Pass {\n"
    "    Tags { \"LightMode\" = \"ForwardBase\" }\n"
    "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
    "    Program \"vp\" {\n" SHADOWFRAME_RECEIVER("\"SHADOWS_OFF\"", "", "1.0") SHADOWFRAME_RECEIVER(
        "\"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"", "uniform lowp sampler2DShadow _ShadowMapTexture;\n",
        "mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, v_shadow.xyz))")
    "    }\n"
    "    Program \"fp\" { SubProgram \"gles3 \" { SetTexture 0 [_ShadowMapTexture] 2D \"!!GLES3\" } }\n"
    "  }\n"
    "  Pass {\n"
    "    Tags { \"LightMode\" = \"ShadowCaster\" }\n"
    "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
    "    Program \"vp\" {\n"
    "    SubProgram \"gles3 \" {\n"
    "      Bind \"vertex\" Vertex\n"
    "\"!!GLES3\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 morva_LightShadowBias;\n"
    "void main() { vec4 p = glstate_matrix_mvp * _glesVertex; p.z += morva_LightShadowBias.x * p.w; "
    "gl_Position = p; }\n#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragData[0] = vec4(1.0); }\n#endif\n\"\n"
    "    }\n"
    "    }\n"
    "  }\n"
    "}\n"
    "}\n";
#undef SHADOWFRAME_RECEIVER

// The scene for both benchmarks. ready becomes true only at the end of the constructor, so after
// an early return sun and camera may still be null and must not be used.
struct ShadowFrameSetup {
    GfxDeviceGLES30* device = nullptr;
    Morva::Camera* camera = nullptr;
    Morva::Light* sun = nullptr;
    bool ready = false;

    ShadowFrameSetup() {
        // The callback fixes the reported video memory at 256 MB. A null device ends the setup
        // here.
        device = StartGles3BenchScene([](GraphicsCaps& caps) { caps.videoMemoryMB = 256.0f; });
        if (device == nullptr) return;
        // Held by reference so that the four writes reach the added level itself; writing to a
        // copy would leave that level unchanged.
        QualitySetting& level = AddGles3BenchQualitySettings();
        level.shadows = 1;
        level.shadowResolution = 3;
        level.shadowProjection = 1;
        level.shadowDistance = 80.0f;

        Morva::Shader* shader = CreateObject<Morva::Shader>();
        // Checked before any mesh is placed: if the text is rejected or the shader is unsupported
        // on this device, ready stays false and the benchmarks report an error instead of timing a
        // scene that lacks its shader.
        if (!shader->SetScriptText(kShadowFrameShader) || !shader->IsSupported()) return;
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        // One mesh and one material serve all the small quads. The ground uses the same material,
        // so it has the caster pass as well, though it is not counted in kShadowFrameObjects.
        Morva::Mesh* quad = MakeGles3BenchGroundQuad(0.3f);
        PlaceGles3BenchMesh(MakeGles3BenchGroundQuad(40.0f), material, Vector3f(0, 0, 0));
        // A 50 x 40 grid of quads floating one to two units above the ground.
        for (int i = 0; i < kShadowFrameObjects; ++i)
            PlaceGles3BenchMesh(quad, material,
                                Vector3f(float(i % 50) - 25.0f, 1.0f + float(i % 3) * 0.5f, float(i / 50) - 20.0f));
        Morva::GameObject* light = CreateGameObject("Sun", "Transform", "Light", nullptr);
        // The right-hand rotation applies first: a quarter turn about y takes +z to +x, then -0.6
        // radians about z tilts it to about (0.83, -0.56, 0). Light in that direction comes in at
        // a slant, so the floating quads' shadows fall to one side of them.
        light->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), -0.6f) *
                                           AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707963f));
        sun = light->QueryComponent<Morva::Light>();
        sun->SetType(kLightDirectional);
        // Only a starting value, since ShadowFrameRun sets the shadow type again before each run.
        sun->SetShadowType(kLightShadowsHard);
        // The 1.4 radian tilt about x turns +z to about (0, -0.99, 0.17), so the view from height
        // 30 looks almost straight down on the grid.
        camera = MakeGles3BenchCamera(Vector3f(0, 30, -5), AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.4f));
        camera->SetRenderingPath(1);
        ready = true;
    }
};

// The first caller pays for building the scene, before its timed loop begins; the same setup,
// ready or failed, is returned from then on.
ShadowFrameSetup& ShadowFrame() {
    static ShadowFrameSetup setup;
    return setup;
}

// Runs one variant on the shared scene. The shadow type persists on the light, so it is set at the
// start of each run, which makes the result independent of the order in which the benchmarks run.
void ShadowFrameRun(benchmark::State& state, int shadowType) {
    ShadowFrameSetup& s = ShadowFrame();
    // Must come before sun and camera are dereferenced, because both can be null when the setup
    // did not finish.
    if (!s.ready) return state.SkipWithError("no GL context or bench shader");
    s.sun->SetShadowType(shadowType);
    for (auto _ : state) RenderGles3BenchFrame(*s.device, *s.camera);
    // Both variants count 2000 items per frame, so the ratio of their item rates equals the ratio
    // of their frame rates.
    state.SetItemsProcessed(state.iterations() * kShadowFrameObjects);
}

void BM_ShadowedFrame2000Casters(benchmark::State& state) { ShadowFrameRun(state, kLightShadowsHard); }
BENCHMARK(BM_ShadowedFrame2000Casters)->Unit(benchmark::kMillisecond);

// Differs from the shadowed run in the light's shadow type alone, so the difference in frame time
// is the cost of the shadows.
void BM_BaselineSameFrameWithoutShadows(benchmark::State& state) { ShadowFrameRun(state, kLightShadowsNone); }
BENCHMARK(BM_BaselineSameFrameWithoutShadows)->Unit(benchmark::kMillisecond);

}  // namespace
