// Generates a data folder for the headless player's sample run: "mainData" with the global managers
// and "sharedassets0.assets" for level 0; "level{N-1}" with game objects and transforms and
// "sharedassets{N}.assets" for every level N >= 1. It writes what the built classes allow: a
// manager whose class is not built yet is left out, and the player creates it from code.
//
// "morva default resources" holds the engine's built-in assets: the dynamic font "Arial.ttf" (the
// bytes of DejaVu Sans from fonts-dejavu-core) with its glyph texture and its material over the text
// shader "Font.shader", the sprites' default material over "Sprites-Default.shader", the error and
// clear shaders and the GUI's texture and clip shaders (texts from Runtime/Shaders/assets/builtin), at
// the identifiers the built-in resource table names; assets of classes not built yet are left out. The global managers'
// ScriptMapper names those shaders, the canvas UI's "UI/Default" and "UI/Default Font" and the camera image
// effects' shaders ("Hidden/ImageEffects/...", "Hidden/PostEffects/...", "Custom/FastGlow"), stored beside them.
//
// Every B-th object of a level (--behaviour-every B, default 2, 0 for none) carries a SampleBehaviour,
// and every S-th (--script-every S, default 2, 0 for none), counted from the second, the sample
// assembly's Sample.Spinner script; each level file holds the script asset its spinners use.
// Every level has a root "Main Camera" framing the scene from above and behind over a generated
// gradient sky, so the player renders every frame; "Sun", a directional light tilted 50 degrees down
// (casting hard shadows after the first level; the global quality levels turn shadows on), and
// "Lamp", a warm point light the base pass takes as a vertex light; three lit cubes
// "LitCube0".."LitCube2" drawn through the level's "Sample/Lit" shader with plain and checkered
// materials (the checker texture is generated here); "Title", the word "Morva" (the first level) or
// "Level N" as 3D text in the built-in font; and "Overlay", a screen-space canvas the sample's
// Sample.Overlay fills with a caption, a picture and a button. The first level adds "Fountain", a
// prewarmed particle system of fading sparks; the others a checkered "Ground".
// The first level also holds "AnimatedCube" (a small gold cube under "AnimatedCubeStage"), whose
// Animator plays a two-state controller stored in the level with its clips: "Rise" lifts the cube by 1
// over 0.1 s, then (exit time 1) "Slide" moves it along x by 2 over 0.2 s, looping.
// It holds a small physics scene as well, each solid drawn as a lit box: "Floor", a static box
// collider whose top is the plane y = 0, checkered; "FallingBox", a unit box with a Rigidbody whose
// bottom starts 0.05 above it, so the box lands within the first frames and comes to rest on the
// floor; "StackedBox", a second unit box 0.05 above the first, which lands on it; and "DroppedBox", a
// third one 0.1 above the floor at x = 3, which falls into "Sensor", a trigger volume 0.08 thick lying
// on the floor, then onto the floor. StackedBox, DroppedBox and Sensor carry the sample assembly's
// Sample.PhysicsLogger, which logs the trigger and collision messages they receive.
//
// --bundle DIR writes an application bundle: DIR/Info.plist, the data folder DIR/Data and its empty
// assemblies folder DIR/Data/Managed.
//
//   morva-sample-data (--out DIR | --bundle DIR) [--levels N] [--objects K] [--behaviour-every B] [--script-every S]
//                     [--tag NAME]...
//                     [--layer INDEX=NAME]... [--described-levels [DIR]]
//
// --described-levels adds the described levels (tools/sample-data/descriptions/engine by default; see
// game/DescribedLevels.h) after the numbered ones, each named by its description ("SampleArena"), with
// its touch script beside it in the data folder.
//   morva-sample-data --game --bundle DIR --server DIR [--certs DIR] [--descriptions DIR] [--seed TEXT] [--jobs N]
//
// --game writes the game sample instead (tools/sample-data/game/GameSample.h): the application bundle the
// player runs from its boot level "Intro" and the data folder the sample server serves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Math/MathUtils.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIShaders.h"
#include "platform/ios/PlistValue.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/EngineClassList.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "testsupport/AnimationConstantBuilder.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SamplePlayerSetup.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/DescribedLevels.h"
#include "tools/sample-data/game/GameSample.h"

namespace {
using namespace SampleData;

struct Settings {
    std::string out;
    int levels = 2;
    int objectsPerLevel = 3;
    int behaviourEvery = 2;
    int scriptEvery = 2;
    std::vector<std::string> tags;
    std::vector<std::pair<int, std::string>> layers;
    std::string described;  // the folder of described levels; empty for none
};

int Usage() {
    std::fprintf(stderr,
                 "usage: morva-sample-data (--out DIR | --bundle DIR) [--levels N] [--objects K] [--behaviour-every B] "
                 "[--script-every S] "
                 "[--tag NAME]... "
                 "[--layer INDEX=NAME]... [--described-levels [DIR]]\n"
                 "       morva-sample-data --game --bundle DIR --server DIR [--certs DIR] [--descriptions DIR] "
                 "[--seed TEXT] [--jobs N]\n");
    return 2;
}

constexpr int kCameraClassID = 20;

// Adds a script of the sample assembly (Sample.<className>); the script asset it binds is collected
// once for the level file.
bool AddSampleScript(Morva::GameObject& gameObject, const char* className, std::vector<MonoScript*>& scripts,
                     ScriptingObject** instance = nullptr) {
    MonoManager* manager = GetMonoManagerPtr();
    ScriptingClass* klass = manager ? manager->FindClassInAssemblies("Sample", className) : nullptr;
    if (klass == nullptr) {
        std::fprintf(stderr, "the sample assembly's Sample.%s is not loaded\n", className);
        return false;
    }
    // The script asset comes first, so the component binds it rather than the bare class.
    MonoScript* script = manager->FindScriptForClass(klass);
    if (script == nullptr) {
        script = CreateMonoScriptForClass(klass);
        manager->RegisterScript(script);
    }
    std::string error;
    Morva::Component* component =
        AddComponentByClassIDWithScript(gameObject, Morva::MonoBehaviour::kClassID, klass, &error);
    Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(component);
    if (behaviour == nullptr) {
        std::fprintf(stderr, "%s: %s\n", gameObject.GetName(), error.c_str());
        return false;
    }
    if (behaviour->GetScript().GetInstanceID() != script->GetInstanceID()) {
        std::fprintf(stderr, "%s: the Sample.%s component did not bind its script asset\n", gameObject.GetName(),
                     className);
        return false;
    }
    if (std::find(scripts.begin(), scripts.end(), script) == scripts.end()) scripts.push_back(script);
    if (instance != nullptr) *instance = behaviour->GetInstance();
    return true;
}

// A generic clip moving its animator's own transform through dense frames of (x, y, z) at the rate.
Morva::AnimationClip* MakeCubeClip(const char* name, const std::vector<float>& frames, float rate, bool loop) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name);
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    GenericBinding position;
    position.path = 0;       // the animator's own object
    position.attribute = 1;  // position: three curves
    position.classID = uint16_t(Morva::Transform::kClassID);
    clip->GetBindingConstant().genericBindings.push_back(position);
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    testsupport::ClipTable table;
    table.denseFrames = int32_t(frames.size() / 3);
    table.denseCurves = 3;
    table.sampleRate = rate;
    table.denseSamples = frames;
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StopTime = float(table.denseFrames - 1) / rate;
    muscle->m_LoopTime = loop;
    kinetra::ValueDelta* deltas = memory.ConstructArray<kinetra::ValueDelta>(3);
    for (size_t c = 0; c < 3; ++c) {
        deltas[c].m_Start = frames[c];
        deltas[c].m_Stop = frames[frames.size() - 3 + c];
    }
    muscle->m_ValueArrayDelta = deltas;
    muscle->m_ValueArrayDeltaCount = 3;
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

// Sparks: textured billboards tinted by their vertex colours, added over what is behind them.
#define SAMPLE_SPARK_PROGRAM                                                  \
    "#ifdef VERTEX\n"                                                         \
    "attribute vec4 _glesVertex;\n"                                           \
    "attribute vec4 _glesColor;\n"                                            \
    "attribute vec4 _glesMultiTexCoord0;\n"                                   \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                \
    "varying lowp vec4 v_color;\n"                                            \
    "varying mediump vec2 v_uv;\n"                                            \
    "void main() {\n"                                                         \
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"                     \
    "  v_color = _glesColor;\n"                                               \
    "  v_uv = _glesMultiTexCoord0.xy;\n"                                      \
    "}\n"                                                                     \
    "#endif\n"                                                                \
    "#ifdef FRAGMENT\n"                                                       \
    "uniform sampler2D _MainTex;\n"                                           \
    "varying lowp vec4 v_color;\n"                                            \
    "varying mediump vec2 v_uv;\n"                                            \
    "void main() { gl_FragData[0] = v_color * texture2D(_MainTex, v_uv); }\n" \
    "#endif\n"

const char* const kSampleSparkShader =
    "Shader \"Sample/Spark\" {\n"
    "Properties { _MainTex (\"Particle\", 2D) = \"white\" {} }\n"
    "SubShader {\n"
    "  Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" }\n"
    "  Cull Off ZWrite Off Lighting Off Blend SrcAlpha One\n"
    "  Pass {\n"
    "    Program \"vp\" {\n"
    "    SubProgram \"gles \" {\n"
    "      Bind \"vertex\" Vertex Bind \"color\" Color Bind \"texcoord\" TexCoord\n"
    "\"!!GLES\n" SAMPLE_SPARK_PROGRAM
    "\"\n"
    "    }\n"
    "    SubProgram \"gles3 \" {\n"
    "      Bind \"vertex\" Vertex Bind \"color\" Color Bind \"texcoord\" TexCoord\n"
    "\"!!GLES3\n" SAMPLE_SPARK_PROGRAM
    "\"\n"
    "    }\n"
    "    }\n"
    "  }\n"
    "}\n"
    "}\n";

// A width x height RGBA texture made here rather than read from an image file: pixel(x, y, rgba) sets
// each pixel, row by row.
template <typename PixelFn>
Morva::Texture2D* MakeSampleTexture(const char* name, int width, int height, TextureWrapMode wrap, PixelFn pixel) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    texture->Reset();
    texture->SetName(name);
    if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1)) return texture;
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixel(x, y, pixels + (y * width + x) * 4);
    texture->SetWrapMode(wrap);
    return texture;
}

// A round white dot fading out from its middle, the sparks' texture.
Morva::Texture2D* MakeSparkTexture() {
    return MakeSampleTexture("SampleSpark", 32, 32, kTexWrapClamp, [](int x, int y, uint8_t* p) {
        const float dx = (float(x) + 0.5f - 16.0f) / 16.0f, dy = (float(y) + 0.5f - 16.0f) / 16.0f;
        const float falloff = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
        p[0] = p[1] = p[2] = 255;
        p[3] = uint8_t(int(falloff * falloff * 255.0f + 0.5f));
    });
}

// A strip texture for trails and lines: white, opaque along the middle row and fading to both edges
// (strips run their texture's v across their width).
Morva::Texture2D* MakeGlowStripTexture() {
    return MakeSampleTexture("SampleGlowStrip", 4, 32, kTexWrapClamp, [](int, int y, uint8_t* p) {
        const float across = 1.0f - std::fabs((float(y) + 0.5f) / 16.0f - 1.0f);
        p[0] = p[1] = p[2] = 255;
        p[3] = uint8_t(int(std::sqrt(across) * 255.0f + 0.5f));
    });
}

// The meshes and materials every level draws with, stored once in the level file.
struct SampleLook {
    Morva::Shader* litShader = nullptr;
    Morva::Texture2D* checker = nullptr;
    Morva::Mesh* cube = nullptr;   // a unit cube centred on its origin
    Morva::Mesh* floor = nullptr;  // a 10 x 1 x 10 slab, its checker repeated twice a side
    Morva::Material* checkerMaterial = nullptr;
    Morva::Material* red = nullptr;
    Morva::Material* blue = nullptr;
    Morva::Material* gold = nullptr;
    Morva::Material* white = nullptr;
    Morva::Shader* sparkShader = nullptr;  // additive, vertex-coloured, textured
    Morva::Texture2D* glowStrip = nullptr;
    Morva::Material* glow = nullptr;  // the spark shader over the glow strip: trails and lines
};

// A 64 x 64 checker of 8-pixel cells, made here rather than read from an image file.
Morva::Texture2D* MakeCheckerTexture() {
    return MakeSampleTexture("SampleChecker", 64, 64, kTexWrapRepeat, [](int x, int y, uint8_t* p) {
        const bool light = ((x / 8) + (y / 8)) % 2 == 0;
        p[0] = light ? 235 : 60;
        p[1] = light ? 235 : 70;
        p[2] = light ? 225 : 90;
        p[3] = 255;
    });
}

Morva::Material* MakeLitMaterial(Morva::Shader* shader, const char* name, const ColorRGBAf& color,
                                 Morva::Texture2D* texture) {
    Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
    material->SetName(name);
    // The shader is parsed only when the player loads it, so the values go straight into the saved sheet.
    MorvaPropertySheet& saved = material->GetSavedProperties();
    saved.GetOrAddColor(FastPropertyName("_Color").index) = color;
    saved.GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture =
        texture != nullptr ? texture->GetInstanceID() : 0;
    return material;
}

// Makes the level's shared look (with the spark shader and glow material when the level has particles
// or strips); false when a class it needs is not built (the level then draws nothing).
bool MakeSampleLook(SerializedFileWriter& writer, std::vector<Morva::Object*>& assets, SampleLook& look,
                    bool withGlow) {
    for (int classID : {Morva::Mesh::kClassID, Morva::MeshFilter::kClassID, Morva::MeshRenderer::kClassID,
                        Morva::Material::kClassID, Morva::Shader::kClassID, Morva::Texture2D::kClassID})
        if (!IsBuiltClass(classID)) return false;
    look.litShader = CreateObject<Morva::Shader>();
    look.litShader->SetName("Sample-Lit.shader");
    look.litShader->SetScriptText(SampleLitShaderText());
    look.checker = MakeCheckerTexture();
    look.cube = MakeSampleBox("SampleCube", Vector3f(1, 1, 1), 1.0f);
    look.floor = MakeSampleBox("SampleFloor", Vector3f(10, 1, 10), 2.0f);
    look.checkerMaterial = MakeLitMaterial(look.litShader, "SampleChecker", ColorRGBAf(1, 1, 1, 1), look.checker);
    look.red = MakeLitMaterial(look.litShader, "SampleRed", ColorRGBAf(0.9f, 0.2f, 0.15f, 1), nullptr);
    look.blue = MakeLitMaterial(look.litShader, "SampleBlue", ColorRGBAf(0.2f, 0.4f, 0.95f, 1), nullptr);
    look.gold = MakeLitMaterial(look.litShader, "SampleGold", ColorRGBAf(0.95f, 0.75f, 0.2f, 1), nullptr);
    look.white = MakeLitMaterial(look.litShader, "SampleWhite", ColorRGBAf(0.9f, 0.9f, 0.9f, 1), look.checker);
    // Assets are stored before what uses them.
    for (Morva::Object* asset :
         std::initializer_list<Morva::Object*>{look.litShader, look.checker, look.cube, look.floor,
                                               look.checkerMaterial, look.red, look.blue, look.gold, look.white}) {
        assets.push_back(asset);
        writer.AddObject(*asset);
    }
    if (!withGlow) return true;
    look.sparkShader = CreateObject<Morva::Shader>();
    look.sparkShader->SetName("Sample-Spark.shader");
    look.sparkShader->SetScriptText(kSampleSparkShader);
    look.glowStrip = MakeGlowStripTexture();
    look.glow = Morva::Material::CreateMaterialWithShader(look.sparkShader, 0);
    look.glow->SetName("SampleGlow");
    look.glow->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture =
        look.glowStrip->GetInstanceID();
    for (Morva::Object* asset : std::initializer_list<Morva::Object*>{look.sparkShader, look.glowStrip, look.glow}) {
        assets.push_back(asset);
        writer.AddObject(*asset);
    }
    return true;
}

// Gives a game object a mesh filter and renderer drawing the mesh with the material; false with a
// message when a component cannot be added.
bool AddSampleRenderer(Morva::GameObject& go, Morva::Mesh* mesh, Morva::Material* material) {
    std::string error;
    Morva::MeshFilter* filter = static_cast<Morva::MeshFilter*>(AddComponentByName(go, "MeshFilter", &error));
    Morva::MeshRenderer* renderer = filter != nullptr ? static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(
                                                            AddComponentByName(go, "MeshRenderer", &error)))
                                                      : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "%s: %s\n", go.GetName(), error.c_str());
        return false;
    }
    filter->SetMesh(mesh);
    renderer->SetMaterialCount(1);
    renderer->SetMaterialRaw(0, material);
    return true;
}

void AddWithComponents(SerializedFileWriter& writer, Morva::GameObject& go) {
    writer.AddObject(go);
    for (int c = 0; c < go.GetComponentCount(); ++c) writer.AddObject(*go.GetComponentAtIndex(c));
}

// The sky: one pass over the whole sky-box cube, blending from a pale horizon to a deep zenith by
// the height of the view direction, and darker below the horizon.
#define SAMPLE_SKY_PROGRAM                                                                                  \
    "#ifdef VERTEX\n"                                                                                       \
    "attribute vec4 _glesVertex;\n"                                                                         \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                              \
    "varying highp vec3 v_direction;\n"                                                                     \
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_direction = _glesVertex.xyz; }\n"      \
    "#endif\n"                                                                                              \
    "#ifdef FRAGMENT\n"                                                                                     \
    "precision highp float;\n"                                                                              \
    "varying highp vec3 v_direction;\n"                                                                     \
    "void main() {\n"                                                                                       \
    "  float h = normalize(v_direction).y;\n"                                                               \
    "  vec3 zenith = vec3(0.08, 0.18, 0.45);\n"                                                             \
    "  vec3 horizon = vec3(0.46, 0.60, 0.80);\n"                                                            \
    "  vec3 ground = vec3(0.30, 0.32, 0.36);\n"                                                             \
    "  vec3 c = h >= 0.0 ? mix(horizon, zenith, pow(h, 0.6)) : mix(horizon, ground, min(1.0, -h * 4.0));\n" \
    "  gl_FragData[0] = vec4(c, 1.0);\n"                                                                    \
    "}\n"                                                                                                   \
    "#endif\n"

const char* const kSampleSkyShader =
    "Shader \"Sample/Sky\" {\n"
    "SubShader {\n"
    "  Tags { \"Queue\" = \"Background\" \"RenderType\" = \"Background\" }\n"
    "  Pass {\n"
    "    ZWrite Off Cull Off\n"
    "    Program \"vp\" {\n"
    "    SubProgram \"gles \" {\n"
    "      Bind \"vertex\" Vertex\n"
    "\"!!GLES\n" SAMPLE_SKY_PROGRAM
    "\"\n"
    "    }\n"
    "    SubProgram \"gles3 \" {\n"
    "      Bind \"vertex\" Vertex\n"
    "\"!!GLES3\n" SAMPLE_SKY_PROGRAM
    "\"\n"
    "    }\n"
    "    }\n"
    "  }\n"
    "}\n"
    "}\n";

// The camera that frames every level: above and behind the scene, looking down 22 degrees at it,
// clearing to the sample's sky (a Skybox component with the sky material, both stored in the level).
bool AddSampleCamera(SerializedFileWriter& writer, std::vector<Morva::Object*>& assets,
                     std::vector<Morva::GameObject*>& roots) {
    if (!IsBuiltClass(kCameraClassID)) return true;
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Main Camera");
    if (go == nullptr) return false;
    roots.push_back(go);
    std::string error;
    if (AddComponentByName(*go, "Camera", &error) == nullptr) {
        std::fprintf(stderr, "Main Camera: %s\n", error.c_str());
        return false;
    }
    go->GetTransform()->SetPositionAndRotation(Vector3f(0, 3.3f, -6.8f),
                                               AxisAngleToQuaternion(Vector3f(1, 0, 0), 22.0f * kDeg2Rad));
    if (IsBuiltClass(Skybox::kClassID) && IsBuiltClass(Morva::Material::kClassID) &&
        IsBuiltClass(Morva::Shader::kClassID)) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName("Sample-Sky.shader");
        shader->SetScriptText(kSampleSkyShader);
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        material->SetName("SampleSky");
        assets.push_back(shader);
        assets.push_back(material);
        writer.AddObject(*shader);
        writer.AddObject(*material);
        auto* sky = static_cast<Skybox*>(AddComponentByClassID(*go, Skybox::kClassID, nullptr, nullptr, &error));
        if (sky == nullptr) {
            std::fprintf(stderr, "Main Camera: %s\n", error.c_str());
            return false;
        }
        sky->SetMaterial(material);
    }
    AddWithComponents(writer, *go);
    return true;
}

// The level's lights: "Sun", a directional light tilted 50 degrees down and turned 30 degrees about y
// (casting hard shadows when sunShadows), and "Lamp", a warm point light left of the centre that the
// base pass takes as its first vertex light.
bool AddSampleLights(SerializedFileWriter& writer, std::vector<Morva::GameObject*>& roots, bool sunShadows) {
    if (!IsBuiltClass(Morva::Light::kClassID)) return true;
    struct LightRow {
        const char* name;
        int type;
        Vector3f position;
        Quaternionf rotation;
        ColorRGBAf color;
        float intensity;
        float range;
    };
    const LightRow rows[] = {
        {"Sun", kLightDirectional, Vector3f(0, 5, 0),
         AxisAngleToQuaternion(Vector3f(0, 1, 0), 30.0f * kDeg2Rad) *
             AxisAngleToQuaternion(Vector3f(1, 0, 0), 50.0f * kDeg2Rad),
         ColorRGBAf(1, 0.96f, 0.9f, 1), 0.85f, 10.0f},
        {"Lamp", kLightPoint, Vector3f(-2.2f, 1.6f, -1.2f), Quaternionf::identity(), ColorRGBAf(1, 0.55f, 0.2f, 1),
         1.2f, 6.0f},
    };
    for (const LightRow& row : rows) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform(row.name);
        if (go == nullptr) return false;
        roots.push_back(go);
        std::string error;
        Morva::Light* light = static_cast<Morva::Light*>(AddComponentByName(*go, "Light", &error));
        if (light == nullptr) {
            std::fprintf(stderr, "%s: %s\n", row.name, error.c_str());
            return false;
        }
        light->SetType(row.type);
        light->SetColor(row.color);
        light->SetIntensity(row.intensity);
        light->SetRange(row.range);
        if (row.type == kLightPoint) light->SetRenderMode(kLightRenderNotImportant);
        // The sun casts hard shadows onto the ground and the cubes where asked.
        if (row.type == kLightDirectional && sunShadows) {
            light->SetShadowType(kLightShadowsHard);
            light->GetShadowSettingsForEdit().m_Strength = 0.7f;
            light->GetShadowSettingsForEdit().m_Bias = 0.15f;
        }
        go->GetTransform()->SetPositionAndRotation(row.position, row.rotation);
        AddWithComponents(writer, *go);
    }
    return true;
}

// Three lit cubes left of the centre: a red one turned to show three faces, a checkered one on it that
// the sample's Sample.Spinner turns, and a blue one beside them that Sample.Bobber moves up and down,
// near the point light.
bool AddLitObjects(SerializedFileWriter& writer, const SampleLook& look, std::vector<Morva::GameObject*>& roots,
                   std::vector<MonoScript*>& scripts) {
    struct CubeRow {
        const char* name;
        Vector3f position;
        float yawDegrees;
        Vector3f scale;
        Morva::Material* material;
        const char* script;
    };
    const CubeRow rows[] = {
        {"LitCube0", Vector3f(-3.6f, 0.6f, 2.6f), 35.0f, Vector3f(1.2f, 1.2f, 1.2f), look.red, nullptr},
        {"LitCube1", Vector3f(-3.6f, 1.65f, 2.6f), 10.0f, Vector3f(0.9f, 0.9f, 0.9f), look.white, "Spinner"},
        {"LitCube2", Vector3f(-1.8f, 0.8f, 3.6f), -25.0f, Vector3f(0.8f, 0.8f, 0.8f), look.blue, "Bobber"},
    };
    for (const CubeRow& row : rows) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform(row.name);
        if (go == nullptr) return false;
        roots.push_back(go);
        if (!AddSampleRenderer(*go, look.cube, row.material)) return false;
        Morva::Transform* transform = go->GetTransform();
        transform->SetPositionAndRotation(row.position,
                                          AxisAngleToQuaternion(Vector3f(0, 1, 0), row.yawDegrees * kDeg2Rad));
        transform->SetLocalScale(row.scale);
        ScriptingObject* instance = nullptr;
        if (row.script != nullptr && !AddSampleScript(*go, row.script, scripts, &instance)) return false;
        // Faster than the scripts' defaults, so a few frames show the motion.
        if (auto* spinner = dynamic_cast<Sample::Spinner*>(instance)) spinner->speed = 120.0f;
        if (auto* bobber = dynamic_cast<Sample::Bobber*>(instance)) {
            bobber->height = 0.4f;
            bobber->cycles = 1.5f;
        }
        AddWithComponents(writer, *go);
    }
    return true;
}

// The animated cube of the first level and the assets it plays; every object goes into the file.
bool AddAnimatedCube(SerializedFileWriter& writer, const SampleLook* look, std::vector<Morva::Object*>& assets,
                     std::vector<Morva::GameObject*>& roots) {
    if (!IsBuiltClass(Morva::Animator::kClassID) || !IsBuiltClass(AnimatorController::kClassID)) return true;
    Morva::AnimationClip* rise = MakeCubeClip("Rise", {0, 0, 0, 0, 1, 0}, 10.0f, false);
    Morva::AnimationClip* slide = MakeCubeClip("Slide", {0, 1, 0, 2, 1, 0}, 5.0f, true);
    assets.push_back(rise);
    assets.push_back(slide);

    testsupport::ControllerTable table;
    testsupport::StateRow riseState;
    riseState.name = "Rise";
    testsupport::BlendNodeRow riseLeaf;
    riseLeaf.clip = "Rise";
    riseState.motionSets = {{riseLeaf}};
    testsupport::TransitionRow onwards;
    onwards.destination = 1;
    onwards.duration = 0;
    onwards.conditions = {testsupport::ConditionRow{5, "", 0, 1.0f}};  // exit time 1
    riseState.transitions = {onwards};
    testsupport::StateRow slideState;
    slideState.name = "Slide";
    slideState.loop = true;
    testsupport::BlendNodeRow slideLeaf;
    slideLeaf.clip = "Slide";
    slideState.motionSets = {{slideLeaf}};
    testsupport::StateMachineRow machine;
    machine.states = {riseState, slideState};
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    AnimatorController* controller = CreateObject<AnimatorController>();
    controller->SetName("CubeController");
    testsupport::AnimationTOS names;
    kinetra::ControllerConstant* constant =
        testsupport::BuildControllerConstant(table, controller->GetBlobAllocator(), &names);
    controller->SetControllerConstant(constant, names, 0);
    controller->SetAnimationClips(
        {AnimationClipReference{rise->GetInstanceID()}, AnimationClipReference{slide->GetInstanceID()}});
    assets.push_back(controller);

    // The clips move the cube's local position, so a parent places the animation left of the boxes.
    Morva::GameObject* stage = Morva::CreateGameObjectWithTransform("AnimatedCubeStage");
    Morva::GameObject* cube = Morva::CreateGameObjectWithTransform("AnimatedCube");
    if (stage == nullptr || cube == nullptr) return false;
    roots.push_back(stage);
    stage->GetTransform()->SetPosition(Vector3f(-3.8f, 0.35f, -1.6f));
    cube->GetTransform()->SetParent(stage->GetTransform(), false);
    cube->GetTransform()->SetLocalScale(Vector3f(0.7f, 0.7f, 0.7f));
    if (look != nullptr && !AddSampleRenderer(*cube, look->cube, look->gold)) return false;
    std::string error;
    Morva::Animator* animator = static_cast<Morva::Animator*>(
        AddComponentByClassID(*cube, Morva::Animator::kClassID, nullptr, nullptr, &error));
    if (animator == nullptr) {
        std::fprintf(stderr, "AnimatedCube: %s\n", error.c_str());
        return false;
    }
    animator->SetRuntimeAnimatorController(controller);
    // Clips are stored before what plays them.
    writer.AddObject(*rise);
    writer.AddObject(*slide);
    writer.AddObject(*controller);
    AddWithComponents(writer, *stage);
    AddWithComponents(writer, *cube);
    // A glowing trail behind the cube: a child, since its renderer cannot share the cube's game object.
    if (look != nullptr && look->glow != nullptr && IsBuiltClass(Morva::TrailRenderer::kClassID)) {
        Morva::GameObject* trailObject = Morva::CreateGameObjectWithTransform("AnimatedCubeTrail");
        if (trailObject == nullptr) return false;
        trailObject->GetTransform()->SetParent(cube->GetTransform(), false);
        std::string trailError;
        auto* trail = static_cast<Morva::TrailRenderer*>(static_cast<Morva::Renderer*>(
            AddComponentByClassID(*trailObject, Morva::TrailRenderer::kClassID, nullptr, nullptr, &trailError)));
        if (trail == nullptr) {
            std::fprintf(stderr, "AnimatedCubeTrail: %s\n", trailError.c_str());
            return false;
        }
        trail->SetTime(0.5f);
        trail->SetWidths(0.6f, 0.0f);
        const ColorRGBA32 colours[5] = {ColorRGBA32(255, 220, 80, 255), ColorRGBA32(255, 170, 40, 200),
                                        ColorRGBA32(255, 120, 20, 140), ColorRGBA32(220, 60, 10, 70),
                                        ColorRGBA32(160, 20, 0, 0)};
        for (int i = 0; i < 5; ++i) trail->GetColors().m_Color[i] = colours[i];
        trail->SetMaterialCount(1);
        trail->SetMaterialRaw(0, look->glow);
        AddWithComponents(writer, *trailObject);
    }
    return true;
}

// "FountainRing": a line renderer drawing a glowing ring on the floor around the fountain, its colour
// running from gold to red around the circle.
bool AddFountainRing(SerializedFileWriter& writer, const SampleLook& look, std::vector<Morva::GameObject*>& roots) {
    if (look.glow == nullptr || !IsBuiltClass(Morva::LineRenderer::kClassID)) return true;
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("FountainRing");
    if (go == nullptr) return false;
    roots.push_back(go);
    std::string error;
    auto* line = static_cast<Morva::LineRenderer*>(static_cast<Morva::Renderer*>(
        AddComponentByClassID(*go, Morva::LineRenderer::kClassID, nullptr, nullptr, &error)));
    if (line == nullptr) {
        std::fprintf(stderr, "FountainRing: %s\n", error.c_str());
        return false;
    }
    std::vector<Vector3f> points;
    for (int i = 0; i <= 32; ++i) {
        const float angle = float(i) / 32.0f * 2.0f * kPI;
        points.push_back(Vector3f(1.9f + 0.9f * std::cos(angle), 0.03f, 2.6f + 0.9f * std::sin(angle)));
    }
    line->SetUseWorldSpace(true);
    line->SetPositions(points);
    line->SetWidth(0.18f, 0.18f);
    line->SetColors(ColorRGBAf(1, 0.85f, 0.3f, 1), ColorRGBAf(1, 0.25f, 0.1f, 1));
    line->SetMaterialCount(1);
    line->SetMaterialRaw(0, look.glow);
    AddWithComponents(writer, *go);
    return true;
}

// "Fountain": a particle system right of the boxes throwing warm sparks up a narrow cone; gravity
// pulls them back and they fade over their life. It is prewarmed, so the first frame already shows
// a full fountain. Its renderer draws the sparks with the level's spark material.
bool AddParticleFountain(SerializedFileWriter& writer, const SampleLook& look, std::vector<Morva::Object*>& assets,
                         std::vector<Morva::GameObject*>& roots) {
    if (look.sparkShader == nullptr || !IsBuiltClass(Morva::ParticleSystem::kClassID) ||
        !IsBuiltClass(ParticleSystemRenderer::kClassID))
        return true;
    Morva::Texture2D* texture = MakeSparkTexture();
    Morva::Material* material = Morva::Material::CreateMaterialWithShader(look.sparkShader, 0);
    material->SetName("SampleSpark");
    material->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture =
        texture->GetInstanceID();
    for (Morva::Object* asset : std::initializer_list<Morva::Object*>{texture, material}) {
        assets.push_back(asset);
        writer.AddObject(*asset);
    }

    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Fountain");
    if (go == nullptr) return false;
    roots.push_back(go);
    // The cone opens along local +z: turned to point up.
    go->GetTransform()->SetPositionAndRotation(Vector3f(1.9f, 0.0f, 2.6f),
                                               AxisAngleToQuaternion(Vector3f(1, 0, 0), -90.0f * kDeg2Rad));
    std::string error;
    auto* system = static_cast<Morva::ParticleSystem*>(
        AddComponentByClassID(*go, Morva::ParticleSystem::kClassID, nullptr, nullptr, &error));
    auto* renderer = go->QueryComponent<ParticleSystemRenderer>();
    if (system == nullptr || renderer == nullptr) {
        std::fprintf(stderr, "Fountain: %s\n", system == nullptr ? error.c_str() : "no particle renderer");
        return false;
    }
    Morva::ParticleSystemSettings& settings = system->GetSettings();
    settings.lengthInSec = 2.0f;
    settings.looping = true;
    settings.prewarm = true;
    settings.randomSeed = 1234;
    Morva::InitialModule& initial = system->GetInitialModule();
    initial.startLifetime.SetScalar(1.6f);
    initial.startSpeed.SetScalar(6.0f);
    initial.startSize.SetScalar(0.3f);
    initial.gravityModifier = 0.8f;
    initial.startColor.minMaxState = Morva::kMinMaxGradientTwoColors;
    initial.startColor.minColor = ColorRGBA32(255, 120, 30, 255);
    initial.startColor.maxColor = ColorRGBA32(255, 230, 90, 255);
    system->GetEmissionModule().data.rate.SetScalar(80.0f);
    Morva::ShapeModule& shape = system->GetShapeModule();
    shape.type = Morva::ShapeModule::kCone;
    shape.angle = 12.0f;
    shape.radius = 0.15f;
    Morva::ColorModule& color = system->GetColorModule();
    color.SetEnabled(true);
    color.gradient.minMaxState = Morva::kMinMaxGradientGradient;
    const ColorRGBA32 white[2] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    const uint16_t ends[2] = {0, 65535};
    const uint8_t alphas[2] = {255, 0};
    color.gradient.maxGradient.SetColorKeys(white, ends, 2);
    color.gradient.maxGradient.SetAlphaKeys(alphas, ends, 2);
    renderer->SetMaterialCount(1);
    renderer->SetMaterialRaw(0, material);
    AddWithComponents(writer, *go);
    return true;
}

// "Title": a word ("Morva" in the first level) as 3D text floating over the back of the scene, laid out in the built-in
// font and drawn with the font's own material. Both live in the built-in resources; the level refers
// to them through stand-in objects that are mapped there and never written.
bool AddTitleText(SerializedFileWriter& writer, const std::string& title, std::vector<Morva::Object*>& standIns,
                  std::vector<Morva::GameObject*>& roots) {
    if (!IsBuiltClass(TextMesh::kClassID) || !IsBuiltClass(Morva::Font::kClassID)) return true;
    Morva::Material* fontMaterial = CreateObject<Morva::Material>();
    Morva::Font* font = CreateObject<Morva::Font>();
    // Dynamic like the font it stands for, so the title's size is taken as the player will take it.
    font->GetLayout().m_ConvertCase = kDynamicFont;
    standIns.push_back(fontMaterial);
    standIns.push_back(font);
    writer.MapExternalObject(fontMaterial->GetInstanceID(), kBuiltinResourcesPath, kBuiltinArialMaterialID);
    writer.MapExternalObject(font->GetInstanceID(), kBuiltinResourcesPath, kBuiltinArialFontID);

    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Title");
    if (go == nullptr) return false;
    roots.push_back(go);
    go->GetTransform()->SetPosition(Vector3f(0.0f, 3.2f, 4.5f));
    std::string error;
    Morva::MeshRenderer* renderer = static_cast<Morva::MeshRenderer*>(
        static_cast<Morva::Renderer*>(AddComponentByName(*go, "MeshRenderer", &error)));
    TextMesh* text =
        renderer != nullptr
            ? static_cast<TextMesh*>(AddComponentByClassID(*go, TextMesh::kClassID, nullptr, nullptr, &error))
            : nullptr;
    if (text == nullptr) {
        std::fprintf(stderr, "Title: %s\n", error.c_str());
        return false;
    }
    renderer->SetMaterialCount(1);
    renderer->SetMaterialRaw(0, fontMaterial);
    text->SetFont(font);
    text->SetText(title);
    text->SetAnchor(4);  // middle centre
    text->SetAlignment(1);
    text->SetFontSize(64);
    text->SetCharacterSize(0.25f);
    text->SetColor(ColorRGBA32(255, 245, 200, 255));
    AddWithComponents(writer, *go);
    return true;
}

// "Overlay": a screen-space canvas over the whole view; the sample assembly's Sample.Overlay on it
// fills it with a caption, a picture and a button when the level starts.
bool AddOverlay(SerializedFileWriter& writer, std::vector<Morva::GameObject*>& roots,
                std::vector<MonoScript*>& scripts) {
    if (!IsBuiltClass(UI::Canvas::kClassID) || !IsBuiltClass(UI::RectTransform::kClassID)) return true;
    Morva::GameObject* go = CreateGameObject("Overlay", "RectTransform", "Canvas", nullptr);
    if (go == nullptr) {
        std::fprintf(stderr, "Overlay: no canvas\n");
        return false;
    }
    roots.push_back(go);
    if (UI::Canvas* canvas = go->QueryComponent<UI::Canvas>()) canvas->SetRenderMode(UI::kScreenSpaceOverlay);
    if (!AddSampleScript(*go, "Overlay", scripts)) return false;
    AddWithComponents(writer, *go);
    return true;
}

// A root object with the given components at a position, and the sample script when one is named; it
// and its components go into the file.
Morva::GameObject* AddPhysicsObject(SerializedFileWriter& writer, std::vector<Morva::GameObject*>& roots,
                                    std::vector<MonoScript*>& scripts, const char* name, const Vector3f& position,
                                    std::initializer_list<int> classes, const char* script, Morva::Mesh* mesh,
                                    Morva::Material* material) {
    Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform(name);
    if (gameObject == nullptr) return nullptr;
    roots.push_back(gameObject);
    gameObject->GetTransform()->SetPosition(position);
    for (int classID : classes) {
        std::string error;
        if (AddComponentByClassID(*gameObject, classID, nullptr, nullptr, &error) == nullptr) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return nullptr;
        }
    }
    if (script != nullptr && !AddSampleScript(*gameObject, script, scripts)) return nullptr;
    if (mesh != nullptr && !AddSampleRenderer(*gameObject, mesh, material)) return nullptr;
    writer.AddObject(*gameObject);
    for (int c = 0; c < gameObject->GetComponentCount(); ++c) writer.AddObject(*gameObject->GetComponentAtIndex(c));
    return gameObject;
}

// The first level's physics scene: a static floor whose top is y = 0, a unit box falling 0.05 onto
// it, a second one landing on the first, and a third one falling through a trigger onto the floor.
bool AddPhysicsScene(SerializedFileWriter& writer, const SampleLook* look, std::vector<Morva::GameObject*>& roots,
                     std::vector<MonoScript*>& scripts) {
    if (!IsBuiltClass(Morva::Rigidbody::kClassID) || !IsBuiltClass(Morva::BoxCollider::kClassID)) return true;
    struct PhysicsSceneObject {
        const char* name;
        Vector3f position;
        Vector3f size;
        bool dynamic;
        bool trigger;
        const char* script;
        Morva::Mesh* mesh;
        Morva::Material* material;
    };
    // The trigger volume is invisible; the floor is checkered, the boxes coloured.
    const PhysicsSceneObject objects[] = {
        {"Floor", Vector3f(0, -0.5f, 0), Vector3f(10, 1, 10), false, false, nullptr, look ? look->floor : nullptr,
         look ? look->checkerMaterial : nullptr},
        {"FallingBox", Vector3f(0, 0.55f, 0), Vector3f(1, 1, 1), true, false, nullptr, look ? look->cube : nullptr,
         look ? look->gold : nullptr},
        {"StackedBox", Vector3f(0, 1.6f, 0), Vector3f(1, 1, 1), true, false, "PhysicsLogger",
         look ? look->cube : nullptr, look ? look->blue : nullptr},
        {"Sensor", Vector3f(3, 0.04f, 0), Vector3f(2, 0.08f, 2), false, true, "PhysicsLogger", nullptr, nullptr},
        {"DroppedBox", Vector3f(3, 0.6f, 0), Vector3f(1, 1, 1), true, false, "PhysicsLogger",
         look ? look->cube : nullptr, look ? look->red : nullptr},
    };
    for (const PhysicsSceneObject& object : objects) {
        Morva::GameObject* gameObject =
            object.dynamic
                ? AddPhysicsObject(writer, roots, scripts, object.name, object.position,
                                   {Morva::Rigidbody::kClassID, Morva::BoxCollider::kClassID}, object.script,
                                   object.mesh, object.material)
                : AddPhysicsObject(writer, roots, scripts, object.name, object.position, {Morva::BoxCollider::kClassID},
                                   object.script, object.mesh, object.material);
        if (gameObject == nullptr) return false;
        Morva::BoxCollider* collider = gameObject->QueryComponent<Morva::BoxCollider>();
        collider->SetSize(object.size);
        if (object.trigger) collider->SetIsTrigger(true);
    }
    return true;
}

bool WriteLevel(const Settings& settings, int level) {
    SerializedFileWriter writer;
    std::vector<Morva::GameObject*> roots;
    std::vector<MonoScript*> scripts;
    if (IsBuiltClass(Morva::GameObject::kClassID) && IsBuiltClass(Morva::Transform::kClassID)) {
        Morva::Transform* parent = nullptr;
        for (int i = 0; i < settings.objectsPerLevel; ++i) {
            std::string name = "Level" + std::to_string(level) + "Object" + std::to_string(i);
            Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform(name.c_str());
            if (gameObject == nullptr) return false;
            Morva::Transform* transform = gameObject->GetTransform();
            // The first object is the root; the rest hang below it.
            if (parent != nullptr)
                transform->SetParent(parent, false);
            else
                parent = transform;
            if (i == 0) roots.push_back(gameObject);
            if (settings.behaviourEvery > 0 && i % settings.behaviourEvery == 0) {
                std::string error;
                if (AddComponentByName(*gameObject, SampleBehaviour::kClassName, &error) == nullptr) {
                    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
                    return false;
                }
            }
            if (settings.scriptEvery > 0 && i % settings.scriptEvery == 1 % settings.scriptEvery) {
                if (!AddSampleScript(*gameObject, "Spinner", scripts)) return false;
            }
            writer.AddObject(*gameObject);
            for (int c = 0; c < gameObject->GetComponentCount(); ++c)
                writer.AddObject(*gameObject->GetComponentAtIndex(c));
        }
    }
    std::vector<Morva::Object*> assets;
    if (IsBuiltClass(Morva::GameObject::kClassID)) {
        // The first level keeps the sun's shadows off: it is the frame compared across the ES 2 and ES 3
        // devices, and the ES 2 device on Mesa (no render-to-cubemap) draws no shadow maps.
        if (!AddSampleCamera(writer, assets, roots) || !AddSampleLights(writer, roots, level != 1)) return false;
    }
    SampleLook look;
    const bool drawn = IsBuiltClass(Morva::GameObject::kClassID) && MakeSampleLook(writer, assets, look, level == 1);
    if (drawn && !AddLitObjects(writer, look, roots, scripts)) return false;
    if (level == 1 && IsBuiltClass(Morva::GameObject::kClassID) &&
        !AddAnimatedCube(writer, drawn ? &look : nullptr, assets, roots))
        return false;
    if (level == 1 && drawn && !AddParticleFountain(writer, look, assets, roots)) return false;
    if (level == 1 && drawn && !AddFountainRing(writer, look, roots)) return false;
    std::vector<Morva::Object*> standIns;
    // The first level is titled with the engine's name, the others with their number, so a switch shows.
    if (drawn && !AddTitleText(writer, level == 1 ? "Morva" : "Level " + std::to_string(level), standIns, roots))
        return false;
    // The first level's floor is part of its physics scene; the others get one to stand on.
    if (drawn && level != 1) {
        Morva::GameObject* ground = Morva::CreateGameObjectWithTransform("Ground");
        if (ground == nullptr || !AddSampleRenderer(*ground, look.floor, look.checkerMaterial)) return false;
        roots.push_back(ground);
        ground->GetTransform()->SetPosition(Vector3f(0, -0.5f, 0));
        AddWithComponents(writer, *ground);
    }
    if (drawn && !AddOverlay(writer, roots, scripts)) return false;
    if (level == 1 && IsBuiltClass(Morva::GameObject::kClassID) &&
        !AddPhysicsScene(writer, drawn ? &look : nullptr, roots, scripts))
        return false;
    // The script assets last, once each, after every object that uses them.
    for (MonoScript* script : scripts) writer.AddObject(*script);
    char name[32];
    std::snprintf(name, sizeof(name), "level%d", level - 1);
    bool ok = WriteSerializedFile(writer, settings.out + "/" + name);
    for (Morva::GameObject* root : roots) DestroySingleObject(root);
    for (Morva::Object* asset : assets) DestroySingleObject(asset);
    for (Morva::Object* standIn : standIns) DestroySingleObject(standIn);
    return ok;
}

bool WriteSharedAssets(const Settings& settings, int level) {
    // No asset class is built yet: the file holds no objects.
    SerializedFileWriter writer;
    return WriteSerializedFile(writer, settings.out + "/sharedassets" + std::to_string(level) + ".assets");
}

}  // namespace

// --game: the game sample from its descriptions (tools/sample-data/descriptions by default).
int WriteGameSampleFromArguments(int argc, char** argv) {
    SampleData::GameSampleOptions options;
    options.descriptions = MORVA_GAME_DESCRIPTIONS_DIR;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--bundle")
            options.bundle = argv[++i];
        else if (arg == "--server")
            options.server = argv[++i];
        else if (arg == "--certs")
            options.certs = argv[++i];
        else if (arg == "--descriptions")
            options.descriptions = argv[++i];
        else if (arg == "--seed")
            options.seed = argv[++i];
        else if (arg == "--jobs") {
            char* end = nullptr;
            const long jobs = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != 0 || jobs < 1 || jobs > 256) return Usage();
            options.jobs = int(jobs);
        } else
            return Usage();
    }
    if (options.bundle.empty() || options.server.empty()) return Usage();
    std::string error;
    if (!SampleData::WriteGameSample(options, error)) {
        std::fprintf(stderr, "morva-sample-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--game") return WriteGameSampleFromArguments(argc, argv);
    Settings settings;
    std::string bundle;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            settings.out = argv[++i];
        } else if (arg == "--bundle" && hasValue) {
            bundle = argv[++i];
            settings.out = bundle + "/Data";
        } else if (arg == "--levels" && hasValue) {
            settings.levels = std::atoi(argv[++i]);
        } else if (arg == "--objects" && hasValue) {
            settings.objectsPerLevel = std::atoi(argv[++i]);
        } else if (arg == "--behaviour-every" && hasValue) {
            settings.behaviourEvery = std::atoi(argv[++i]);
        } else if (arg == "--script-every" && hasValue) {
            settings.scriptEvery = std::atoi(argv[++i]);
        } else if (arg == "--described-levels") {
            settings.described =
                hasValue && argv[i + 1][0] != '-' ? argv[++i] : std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/engine";
        } else if (arg == "--tag" && hasValue) {
            settings.tags.push_back(argv[++i]);
        } else if (arg == "--layer" && hasValue) {
            std::string value = argv[++i];
            size_t equals = value.find('=');
            int index = equals == std::string::npos ? -1 : std::atoi(value.substr(0, equals).c_str());
            if (index < 8 || index > 31) {
                std::fprintf(stderr, "layer %s: user layers are 8 to 31\n", value.c_str());
                return 2;
            }
            settings.layers.emplace_back(index, value.substr(equals + 1));
        } else {
            return Usage();
        }
    }
    if (settings.out.empty() || settings.levels < 1 || settings.objectsPerLevel < 0) return Usage();
    if (!CreateDirectoryRecursive(settings.out)) {
        std::fprintf(stderr, "could not create %s\n", settings.out.c_str());
        return 1;
    }
    if (!bundle.empty() && !WriteBundleFrame(bundle, settings.out, "com.morva.sample", "Morva Sample")) {
        std::fprintf(stderr, "could not write the bundle %s\n", bundle.c_str());
        return 1;
    }

    if (!StartSampleDataEngine()) return 1;

    SampleData::DescriptionSet described;
    std::string describedError;
    if (!settings.described.empty() && !ReadDescriptions(settings.described, described, describedError)) {
        std::fprintf(stderr, "morva-sample-data: %s\n", describedError.c_str());
        return 1;
    }
    MainDataOptions mainData;
    for (int level = 0; level < settings.levels; ++level)
        mainData.levelPaths.push_back("Assets/Level" + std::to_string(level) + ".scene");
    for (const std::string& path : DescribedLevelPaths(described)) mainData.levelPaths.push_back(path);
    mainData.tags = settings.tags;
    mainData.layers = settings.layers;
    // The image effects' shaders beside the built-in ones, found by name.
    mainData.shaders = MakeEffectShaders();
    bool ok = CreateBuiltinShaders() && WriteMainData(settings.out, mainData) &&
              WriteBuiltinResources(settings.out, mainData.shaders) && WriteSharedAssets(settings, 0);
    for (const SampleShader& own : mainData.shaders) DestroySingleObject(own.shader);
    for (int level = 1; ok && level < settings.levels; ++level)
        ok = WriteLevel(settings, level) && WriteSharedAssets(settings, level);
    if (ok && !WriteDescribedLevels(described, settings.out, settings.levels, describedError)) {
        std::fprintf(stderr, "morva-sample-data: %s\n", describedError.c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
