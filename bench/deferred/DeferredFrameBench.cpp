// One camera's frame on the ES 3 device on Mesa: 2000 quads above a ground lit by eight point lights.
// The deferred path draws every object twice (normals and depth, then the final pass) and each light
// once over the pixels it reaches; the baseline is the same frame through the forward path, which
// draws each object once more per light that touches it. Both finish the GL queue every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "bench/Gles3BenchScene.h"

namespace {

// Also the item count per frame; the ground quad and the lights are not included.
constexpr int kDeferredFrameObjects = 2000;

// Wraps both stages in one source, told apart by the VERTEX and FRAGMENT macros. The vertex and
// fragment texts must each end in a newline, because the #endif that follows has to start its own
// line. The precision line is needed in the fragment part only, as ES gives fragment floats no
// default precision.
std::string DeferredFrameProgram(const char* binds, const std::string& vertex, const std::string& fragment) {
    return std::string("    Program \"vp\" { SubProgram \"gles3 \" {\n      ") + binds +
           "\n\"!!GLES3\n#version 300 es\n#ifdef VERTEX\n" + vertex +
           "#endif\n#ifdef FRAGMENT\nprecision highp float;\n" + fragment + "#endif\n\"\n    } }\n";
}

// The outputs v_world and v_normal must match the inputs of the fragment code by name and type.
// The normal is multiplied with w = 0, so the object's translation doesn't shift it.
const char* const kDeferredFrameWorldVertex =
    "in vec4 _glesVertex;\nin vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"
    "out highp vec3 v_world;\nout highp vec3 v_normal;\n"
    "void main() {\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_world = (_Object2World * _glesVertex).xyz;\n  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n}\n";
// Position only, for passes that find their data through gl_FragCoord and textures.
const char* const kDeferredFramePlainVertex =
    "in vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";

// One shader holds the passes for both paths, picked by LightMode: PrePassBase and PrePassFinal
// for deferred, ForwardBase and ForwardAdd for forward. Both paths can then draw the same objects
// and material.
std::string DeferredFrameObjectShader() {
    const char* binds = "Bind \"vertex\" Vertex Bind \"normal\" Normal";
    // The base pass stores a normal as n * 0.5 + 0.5, so (0, 1, 0) becomes (0.5, 1, 0.5), which
    // the light shader undoes. The final pass turns the light buffer back into light with -log2;
    // the floor of 1/1024 avoids log2(0) and caps the result at 10. ForwardBase paints black, so
    // in the forward path the colour comes from the ForwardAdd passes, summed by Blend One One.
    // Dividing gl_FragCoord by 64 assumes a target of 64 by 64 pixels.
    return std::string(
               "Shader \"Bench/DeferredLambert\" {\nSubShader {\n"
               "  Pass {\n    Tags { \"LightMode\" = \"PrePassBase\" }\n    Cull Off Lighting Off Fog { Mode Off }\n") +
           DeferredFrameProgram(binds, kDeferredFrameWorldVertex,
                                "in highp vec3 v_world;\nin highp vec3 v_normal;\nout vec4 o;\n"
                                "void main() { o = vec4(normalize(v_normal) * 0.5 + 0.5, 1.0); }\n") +
           "  }\n  Pass {\n    Tags { \"LightMode\" = \"PrePassFinal\" }\n    Cull Off ZWrite Off Lighting Off Fog { "
           "Mode Off }\n" +
           DeferredFrameProgram("Bind \"vertex\" Vertex", kDeferredFramePlainVertex,
                                "uniform sampler2D _LightBuffer;\nout vec4 o;\n"
                                "void main() { o = vec4(-log2(max(texture(_LightBuffer, gl_FragCoord.xy / "
                                "64.0).rgb, vec3(1.0 / 1024.0))), 1.0); }\n") +
           "    Program \"fp\" { SubProgram \"gles3 \" { SetTexture 0 [_LightBuffer] 2D \"!!GLES3\" } }\n  }\n"
           "  Pass { Tags { \"LightMode\" = \"ForwardBase\" } Cull Off Lighting Off Color (0, 0, 0, 1) }\n"
           "  Pass {\n    Tags { \"LightMode\" = \"ForwardAdd\" }\n    Cull Off ZWrite Off Blend One One Lighting Off "
           "Fog { Mode Off }\n" +
           DeferredFrameProgram(binds, kDeferredFrameWorldVertex,
                                "uniform highp vec4 _WorldSpaceLightPos0;\nuniform highp vec4 _LightColor0;\n"
                                "uniform highp mat4 _LightMatrix0;\nin highp vec3 v_world;\nin highp vec3 v_normal;\n"
                                "out vec4 o;\nvoid main() {\n  vec3 lc = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;\n"
                                "  float lit = max(0.0, dot(normalize(v_normal), normalize(_WorldSpaceLightPos0.xyz - "
                                "v_world))) * max(0.0, 1.0 - dot(lc, lc));\n"
                                "  o = vec4(_LightColor0.rgb * 2.0 * lit, 1.0);\n}\n") +
           "  }\n}\n}\n";
}

// The light pass reads the pixel's normal and its depth (the world position comes from the bench's
// clip-to-world matrix).
std::string DeferredFrameLightShader() {
    // Pixel position and depth are scaled to -1 to 1, multiplied by _BenchClipToWorld and divided
    // by w to get the world position. Each light writes exp2(-light) and the blend multiplies it
    // into the buffer, so exponents add up: lights of 0.5 and 1 leave 2^-1.5, which the final pass
    // reads as 1.5. This needs a buffer that starts at 1. The formula must stay the inverse of the
    // -log2 in the object shader.
    return std::string(
               "Shader \"Hidden/Internal-PrePassLighting\" {\nSubShader {\n"
               "  Pass {\n    ZWrite Off Blend DstColor Zero Lighting Off Fog { Mode Off }\n") +
           DeferredFrameProgram(
               "Bind \"vertex\" Vertex", kDeferredFramePlainVertex,
               "uniform sampler2D _CameraDepthTexture;\nuniform sampler2D _CameraNormalsTexture;\n"
               "uniform highp vec4 _LightPos;\nuniform highp vec4 _LightColor;\nuniform highp mat4 _BenchClipToWorld;\n"
               "out vec4 o;\nvoid main() {\n  vec2 uv = gl_FragCoord.xy / 64.0;\n"
               "  vec4 w = _BenchClipToWorld * vec4(uv * 2.0 - 1.0, texture(_CameraDepthTexture, uv).r * 2.0 - 1.0, "
               "1.0);\n"
               "  vec3 toLight = _LightPos.xyz - w.xyz / w.w;\n"
               "  vec3 n = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);\n"
               "  float lit = max(0.0, dot(n, normalize(toLight))) * max(0.0, 1.0 - dot(toLight, toLight) * "
               "_LightPos.w);\n"
               "  o = vec4(exp2(-_LightColor.rgb * lit), 1.0);\n}\n") +
           "    Program \"fp\" { SubProgram \"gles3 \" { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 "
           "[_CameraNormalsTexture] 2D \"!!GLES3\" } }\n  }\n}\n}\n";
}

// Gives null if the text is rejected or the device can't run the shader. Support is asked only
// once the text has been accepted.
Morva::Shader* DeferredFrameShader(const std::string& text) {
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    return shader->SetScriptText(text) && shader->IsSupported() ? shader : nullptr;
}

// Builds the whole scene in its constructor. Any early return leaves ready false, possibly with
// device set and camera still null, so users must check ready first.
struct DeferredFrameSetup {
    GfxDeviceGLES30* device = nullptr;
    Morva::Camera* camera = nullptr;
    bool ready = false;

    DeferredFrameSetup() {
        // The callback lets deferred support be worked out on the capabilities the scene start
        // hands over.
        device = StartGles3BenchScene([](GraphicsCaps& caps) { DeriveDeferredLightingSupport(caps, 0); });
        if (device == nullptr) return;
        QualitySetting& level = AddGles3BenchQualitySettings();
        level.shadows = 0;
        // Matches the number of point lights made below, so the limit leaves room for all of them;
        // shadows and antialiasing are off to keep the frame to plain lighting.
        level.pixelLightCount = 8;
        level.antiAliasing = 0;
        ScriptMapper* mapper = CreateObject<ScriptMapper>();
        // Installed as the global manager so that the two hidden shaders added below can be found
        // by name through it.
        SetGlobalManagerAt(kScriptMapper, mapper);

        Morva::Shader* shader = DeferredFrameShader(DeferredFrameObjectShader());
        Morva::Shader* lighting = DeferredFrameShader(DeferredFrameLightShader());
        const std::string copyText = ReadBuiltinCopyShader();
        Morva::Shader* copy = DeferredFrameShader(copyText);
        // All three shaders are needed, so the setup gives up before anything is registered or
        // placed.
        if (shader == nullptr || lighting == nullptr || copy == nullptr) return;
        mapper->GetShaders().Add(lighting->GetInstanceID(), "Hidden/Internal-PrePassLighting");
        mapper->GetShaders().Add(copy->GetInstanceID(), "Hidden/BlitCopy");
        // Must follow both Add calls, as the lookup by name is rebuilt from the entries present.
        mapper->GetShaders().RebuildNameToObject();
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        Morva::Mesh* quad = MakeGles3BenchGroundQuad(0.3f);
        PlaceGles3BenchMesh(MakeGles3BenchGroundQuad(40.0f), material, Vector3f(0, 0, 0));
        // A grid of 50 columns and 40 rows with three heights. For i = 123: x = 23 - 25 = -2, y =
        // 1 and z = 2 - 20 = -18. All objects share one mesh and one material.
        for (int i = 0; i < kDeferredFrameObjects; ++i)
            PlaceGles3BenchMesh(quad, material,
                                Vector3f(float(i % 50) - 25.0f, 1.0f + float(i % 3) * 0.5f, float(i / 50) - 20.0f));
        // Eight point lights of range 12 spread over the view.
        for (int i = 0; i < 8; ++i) {
            Morva::GameObject* go = CreateGameObject("Point", "Transform", "Light", nullptr);
            // Two rows of four, 12 apart in x and 16 in z, so neighbouring ranges overlap. For i =
            // 5: x = 12 - 18 = -6 and z = 16 - 8 = 8.
            go->GetTransform()->SetPosition(Vector3f(float(i % 4) * 12.0f - 18.0f, 4.0f, float(i / 4) * 16.0f - 8.0f));
            Morva::Light* light = go->QueryComponent<Morva::Light>();
            light->SetType(kLightPoint);
            light->SetRange(12.0f);
            light->SetIntensity(0.5f);
        }
        // Thirty units up and turned 1.4 radians, about 80 degrees, about the x axis, so it looks
        // steeply down on the grid.
        camera = MakeGles3BenchCamera(Vector3f(0, 30, -5), AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.4f));
        Matrix4x4f clipToWorld;
        // Computed once for this camera pose. If the camera is moved or its projection changed
        // later, the matrix has to be computed and set again, or the light pass gets wrong world
        // positions.
        InvertMatrix4x4Full(camera->GetWorldToClipMatrix(), clipToWorld);
        if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
            global->SetMatrix(FastPropertyName("_BenchClipToWorld").index, 16, clipToWorld.GetPtr());
        // Last on purpose: ready means that every step above went through.
        ready = true;
    }

    // Finds the shader from the path of this source file, two folders up, so it works only where
    // the source tree is still at the path seen by the compiler. Gives an empty string if the file
    // can't be opened.
    static std::string ReadBuiltinCopyShader() {
        const std::string here = __FILE__;
        const std::string path =
            here.substr(0, here.rfind('/')) + "/../../Runtime/Shaders/assets/builtin/Internal-BlitCopy.shader";
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return std::string();
        std::string text;
        char buffer[4096];
        // Appends just the n bytes read, so a short last block adds no stale buffer content; a
        // read of 0 ends the loop.
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) text.append(buffer, n);
        std::fclose(file);
        return text;
    }
};

// Built on the first call and shared by both benchmarks, so they draw the same scene.
DeferredFrameSetup& DeferredFrame() {
    static DeferredFrameSetup setup;
    return setup;
}

void DeferredFrameRun(benchmark::State& state, int path) {
    DeferredFrameSetup& s = DeferredFrame();
    // Without this check the camera could be null on the next line; the benchmark is reported as
    // an error instead.
    if (!s.ready) return state.SkipWithError("no GL context or bench shader");
    // Set on every run because the camera is shared and would otherwise keep the path of the
    // benchmark before it.
    s.camera->SetRenderingPath(path);
    for (auto _ : state) RenderGles3BenchFrame(*s.device, *s.camera);
    state.SetItemsProcessed(state.iterations() * kDeferredFrameObjects);
}

// Path 2 is the deferred one, which uses the light buffer.
void BM_DeferredFrame2000ObjectsEightLights(benchmark::State& state) { DeferredFrameRun(state, 2); }
BENCHMARK(BM_DeferredFrame2000ObjectsEightLights)->Unit(benchmark::kMillisecond);

// Path 1 is the forward one; scene, camera and frame call are otherwise the same.
void BM_BaselineSameFrameForward(benchmark::State& state) { DeferredFrameRun(state, 1); }
BENCHMARK(BM_BaselineSameFrameForward)->Unit(benchmark::kMillisecond);

}  // namespace
