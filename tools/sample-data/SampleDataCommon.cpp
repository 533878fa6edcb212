#include "tools/sample-data/SampleDataCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/UIShaders.h"
#include "game/effects/shaders/EffectShaders.h"
#include "platform/ios/PlistValue.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/bindings/EngineClassList.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIStyle.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SamplePlayerSetup.h"
#include "tools/sample-data/SampleLitShader.h"

namespace SampleData {

bool IsBuiltClass(int classID) {
    RTTI* record = FindClassRecord(classID);
    return record != nullptr && record->factory != nullptr && !record->isAbstract && !IsPlaceholderClass(classID);
}

bool WriteSerializedFile(SerializedFileWriter& writer, const std::string& path) {
    if (!writer.WriteToFile(path, SerializedFileWriteOptions())) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

// Identifiers of the built-in resource table (Runtime/Resources/ResourceManager.cpp).
constexpr int32_t kBuiltinErrorShaderID = 17;
constexpr int32_t kBuiltinClearShaderID = 68;
constexpr int32_t kBuiltinBlitCopyShaderID = 66;
// The deferred lighting path's shaders and the camera's depth and depth-normals replacement shaders.
constexpr int32_t kBuiltinDepthTextureShaderID = 61;
constexpr int32_t kBuiltinDepthNormalTextureShaderID = 62;
constexpr int32_t kBuiltinPrePassLightingShaderID = 63;
constexpr int32_t kBuiltinPrePassCollectShadowsShaderID = 64;
constexpr int32_t kBuiltinCombineDepthNormalsShaderID = 65;

// The built-in shaders, made once from their committed texts; the name table refers to them.
// The canvas UI's shaders are found by name only, so they take identifiers of their own.
constexpr int32_t kBuiltinUIDefaultShaderID = 10770;
constexpr int32_t kBuiltinUIDefaultFontShaderID = 10771;
constexpr int32_t kBuiltinFontShaderID = 10101;
constexpr int32_t kBuiltinSpriteShaderID = 10753;
constexpr int32_t kBuiltinSpriteMaterialID = 10754;
// The immediate-mode GUI's clip shaders and the GUI elements' texture shader.
constexpr int32_t kBuiltinGUIClipShaderID = 9000;
constexpr int32_t kBuiltinGUIClipTextShaderID = 9001;
constexpr int32_t kBuiltinGUITextureShaderID = 9002;
struct BuiltinShader {
    const char* file;
    int32_t localID;
    const char* (*text)();  // null: read the file from the committed built-in texts
    Morva::Shader* shader;
};
BuiltinShader g_BuiltinShaders[] = {
    {"Internal-ErrorShader.shader", kBuiltinErrorShaderID, nullptr, nullptr},
    {"Internal-Clear.shader", kBuiltinClearShaderID, nullptr, nullptr},
    {"Internal-BlitCopy.shader", kBuiltinBlitCopyShaderID, nullptr, nullptr},
    {"Camera-DepthTexture.shader", kBuiltinDepthTextureShaderID, nullptr, nullptr},
    {"Camera-DepthNormalTexture.shader", kBuiltinDepthNormalTextureShaderID, nullptr, nullptr},
    {"Internal-PrePassLighting.shader", kBuiltinPrePassLightingShaderID, nullptr, nullptr},
    {"Internal-PrePassCollectShadows.shader", kBuiltinPrePassCollectShadowsShaderID, nullptr, nullptr},
    {"Internal-CombineDepthNormals.shader", kBuiltinCombineDepthNormalsShaderID, nullptr, nullptr},
    {"UI-Default.shader", kBuiltinUIDefaultShaderID, &UI::GetDefaultUIShaderText, nullptr},
    {"UI-DefaultFont.shader", kBuiltinUIDefaultFontShaderID, &UI::GetDefaultUIFontShaderText, nullptr},
    {"Font.shader", kBuiltinFontShaderID, nullptr, nullptr},
    {"Sprites-Default.shader", kBuiltinSpriteShaderID, nullptr, nullptr},
    {"Internal-GUITextureClip.shader", kBuiltinGUIClipShaderID, nullptr, nullptr},
    {"Internal-GUITextureClipText.shader", kBuiltinGUIClipTextShaderID, nullptr, nullptr},
    {"Internal-GUITexture.shader", kBuiltinGUITextureShaderID, nullptr, nullptr}};

bool CreateBuiltinShaders() {
    for (BuiltinShader& builtin : g_BuiltinShaders) {
        std::string path = std::string(MORVA_BUILTIN_SHADER_DIR) + "/" + builtin.file;
        std::string text;
        if (builtin.text != nullptr) {
            text = builtin.text();
        } else {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (text.empty()) {
            std::fprintf(stderr, "could not read %s\n", path.c_str());
            return false;
        }
        builtin.shader = CreateObject<Morva::Shader>();
        builtin.shader->SetName(builtin.file);
        // Only the text is stored; the player parses it when it loads the shader.
        builtin.shader->TextAsset::SetScriptText(text);
        builtin.shader->SetShaderIsBaked(true);
    }
    return true;
}

std::vector<SampleShader> MakeEffectShaders() {
    std::vector<SampleShader> shaders;
    for (const Vantor::EffectShaderText& text : Vantor::MakeEffectShaderTexts()) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(text.name.c_str());
        // Only the text is stored; the player parses it when it loads the shader.
        shader->TextAsset::SetScriptText(text.text);
        shader->SetShaderIsBaked(true);
        shaders.push_back(SampleShader{shader, kEffectShaderFirstID + int32_t(shaders.size())});
    }
    return shaders;
}

// The declared name of a shader text: the quoted name after the first "Shader" keyword.
std::string DeclaredShaderName(const std::string& text) {
    size_t keyword = text.find("Shader \"");
    if (keyword == std::string::npos) return std::string();
    size_t start = keyword + 8;
    size_t end = text.find('"', start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

bool WriteMainData(const std::string& dataFolder, const MainDataOptions& options) {
    // The built-in tags and layers as the player knows them, so levels may name them ("Player").
    RegisterDefaultTagsAndLayers();
    for (size_t i = 0; i < options.tags.size(); ++i) RegisterTag(kFirstUserTag + int(i), options.tags[i].c_str());
    for (const auto& layer : options.layers) RegisterLayerName(layer.first, layer.second.c_str());

    SerializedFileWriter writer;
    // The text resources live in mainData beside the resource table that lists them.
    std::vector<Morva::TextAsset*> texts;
    for (const auto& [path, text] : options.textResources) {
        Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
        asset->SetName(path.substr(path.find_last_of('/') + 1).c_str());
        asset->SetScriptText(text);
        texts.push_back(asset);
    }
    std::vector<Morva::Object*> managers;
    ResourceManager* table = nullptr;
    for (int slot = 0; slot < kGlobalManagerCount; ++slot) {
        int classID = ClassIDForName(GetManagerSlotClassName(slot));
        if (classID < 0 || !IsBuiltClass(classID)) {
            std::printf("mainData: %s is not built yet; left out\n", GetManagerSlotClassName(slot));
            continue;
        }
        Morva::Object* manager = CreateObjectOfClass(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        if (manager == nullptr) continue;
        manager->Reset();
        // The scripting manager loads the engine API and the sample assembly.
        if (MonoManager* scripting = dynamic_object_cast<MonoManager>(manager)) {
            scripting->GetAssemblyNames() = {"MorvaEngine.dll", "Assembly-CSharp.dll"};
            scripting->AwakeAfterLoad(0);
        }
        // The build lists every generated level, so the player can load them by index or name.
        // Built by this engine's version, so the player sends focus messages (the intro waits for one).
        if (BuildSettings* build = dynamic_object_cast<BuildSettings>(manager)) {
            build->levels = options.levelPaths;
            build->m_Version = "4.6.5p4";
        }
        // Shadows on at every quality level, reaching over the whole sample scene.
        Morva::QualitySettings* quality = dynamic_object_cast<Morva::QualitySettings>(manager);
        if (quality != nullptr && options.shadows) {
            for (QualitySetting& setting : quality->GetLevels()) {
                setting.shadows = 1;
                setting.shadowDistance = std::max(setting.shadowDistance, 25.0f);
            }
        }
        if (PhysicsManager* physics = dynamic_object_cast<PhysicsManager>(manager);
            physics != nullptr && !options.layersTouchingNothing.empty()) {
            std::vector<uint32_t> matrix(32, 0xffffffffu);
            for (int layer : options.layersTouchingNothing) {
                if (layer < 0 || layer > 31) continue;
                matrix[size_t(layer)] = 0;
                for (uint32_t& row : matrix) row &= ~(1u << layer);
            }
            physics->SetLayerCollisionMatrix(matrix);
        }
        // The name table finds the built-in shaders by their declared names.
        if (ScriptMapper* mapper = dynamic_object_cast<ScriptMapper>(manager)) {
            for (const BuiltinShader& builtin : g_BuiltinShaders) {
                if (builtin.shader == nullptr) continue;
                mapper->GetShaders().Add(builtin.shader->GetInstanceID(),
                                         DeclaredShaderName(builtin.shader->GetScript()));
                writer.MapExternalObject(builtin.shader->GetInstanceID(), kBuiltinResourcesPath, builtin.localID);
            }
            for (const SampleShader& own : options.shaders) {
                mapper->GetShaders().Add(own.shader->GetInstanceID(), DeclaredShaderName(own.shader->GetScript()));
                writer.MapExternalObject(own.shader->GetInstanceID(), kBuiltinResourcesPath, own.localID);
            }
        }
        if (ResourceManager* resources = dynamic_object_cast<ResourceManager>(manager)) {
            for (size_t i = 0; i < texts.size(); ++i)
                resources->AddResource(ToLower(options.textResources[i].first), texts[i]->GetInstanceID());
            table = resources;
        }
        managers.push_back(manager);
        writer.AddObject(*manager);
    }
    for (Morva::TextAsset* text : texts) writer.AddObject(*text);
    std::vector<MainDataOptions::FileResource> fileResources;
    bool ok = !options.fileResources || options.fileResources(fileResources);
    for (const MainDataOptions::FileResource& r : fileResources) {
        writer.MapExternalObject(r.instanceID, r.file, r.localID);
        if (table != nullptr) table->AddResource(ToLower(r.path), r.instanceID);
    }
    ok = ok && (!options.firstLevelObjects || options.firstLevelObjects(writer));
    ok = ok && WriteSerializedFile(writer, dataFolder + "/mainData");
    for (Morva::TextAsset* text : texts) DestroySingleObject(text);
    // The scripting manager stays: the levels' script components need it.
    for (Morva::Object* manager : managers) {
        if (dynamic_object_cast<MonoManager>(manager) == nullptr) DestroySingleObject(manager);
    }
    return ok;
}

constexpr int32_t kBuiltinSoftCookieID = 10001;

// --- The immediate-mode GUI's built-in skin --------------------------------------------------------------

namespace {
// A flat picture of one colour with an opaque or faded border, for the skin's backgrounds.
Morva::Texture2D* MakeSkinPicture(const char* name, int width, int height, const uint8_t fill[4],
                                  const uint8_t edge[4]) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    texture->Reset();
    texture->SetName(name);
    if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1)) return texture;
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            std::memcpy(pixels + (y * width + x) * 4, border ? edge : fill, 4);
        }
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}

// Stored objects of the skin: the skin itself, its script record and its pictures, with their
// identifiers in the built-in file.
struct BuiltinSkin {
    std::vector<std::pair<Morva::Object*, int32_t>> objects;
};

// A skin whose labels are white and whose horizontal slider and box have pictures; the other controls
// keep the skin's plain styles. Null parts are left out when a class is not built.
void MakeBuiltinSkin(BuiltinSkin& out) {
    const uint8_t boxFill[4] = {20, 24, 36, 190}, boxEdge[4] = {120, 130, 160, 220};
    const uint8_t trackFill[4] = {70, 76, 90, 255}, trackEdge[4] = {40, 44, 52, 255};
    const uint8_t thumbFill[4] = {220, 226, 240, 255}, thumbEdge[4] = {150, 160, 180, 255};
    Morva::Texture2D* box = MakeSkinPicture("box", 8, 8, boxFill, boxEdge);
    Morva::Texture2D* track = MakeSkinPicture("horizontalslider", 8, 6, trackFill, trackEdge);
    Morva::Texture2D* thumb = MakeSkinPicture("slider thumb", 12, 12, thumbFill, thumbEdge);
    out.objects = {{box, kBuiltinSkinBoxID}, {track, kBuiltinSkinSliderID}, {thumb, kBuiltinSkinThumbID}};
    auto* skin = MorvaEngine::ScriptableObject::CreateInstance<MorvaEngine::GUISkin>();
    auto* native = static_cast<Morva::MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(skin));
    if (native == nullptr) return;
    native->SetName("GameSkin");
    auto wrap = [](Morva::Object* object) { return static_cast<MorvaEngine::Object*>(GetScriptingWrapper(object)); };
    skin->get_label()->get_normal()->set_textColor(MorvaEngine::Color{1, 1, 1, 1});
    skin->get_box()->get_normal()->set_background(wrap(box));
    skin->get_box()->set_padding(managed::New<MorvaEngine::RectOffset>(4, 4, 4, 4));
    MorvaEngine::GUIStyle* slider = skin->get_horizontalSlider();
    slider->get_normal()->set_background(wrap(track));
    slider->set_fixedHeight(12);
    slider->set_margin(managed::New<MorvaEngine::RectOffset>(4, 4, 4, 4));
    slider->set_padding(managed::New<MorvaEngine::RectOffset>(-1, -1, 0, 0));
    MorvaEngine::GUIStyle* sliderThumb = skin->get_horizontalSliderThumb();
    sliderThumb->get_normal()->set_background(wrap(thumb));
    sliderThumb->set_fixedHeight(12);
    // Without a fixed width the thumb is as wide as its padding.
    sliderThumb->set_padding(managed::New<MorvaEngine::RectOffset>(6, 6, 6, 6));
    // The stored skin names its script by the record the built-in file holds beside it.
    MonoScript* script = native->GetScript().Get();
    if (script == nullptr) {
        script = CreateMonoScriptForClass(managed::ClassOf<MorvaEngine::GUISkin>());
        native->SetScript(PPtr<MonoScript>(script), skin);
    }
    out.objects.emplace_back(native, kBuiltinSkinID);
    out.objects.emplace_back(script, kBuiltinSkinScriptID);
}
}  // namespace

bool WriteBuiltinResources(const std::string& dataFolder, const std::vector<SampleShader>& shaders) {
    std::ifstream in(kBuiltinFontFile, std::ios::binary);
    std::vector<char> fontBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (fontBytes.empty()) {
        std::fprintf(stderr, "could not read %s (fonts-dejavu-core)\n", kBuiltinFontFile);
        return false;
    }
    SerializedFileWriter writer;
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    texture->Reset();
    texture->SetName("Arial.ttf");
    Morva::Font* font = CreateObject<Morva::Font>();
    font->Reset();
    font->SetName("Arial.ttf");
    FontLayout& layout = font->GetLayout();
    layout.m_ConvertCase = kDynamicFont;
    layout.m_FontData = std::move(fontBytes);
    layout.m_FontSize = 16;
    layout.m_LineSpacing = 19.0f;
    layout.m_Ascent = 15.0f;
    layout.m_FontNames = {"Arial"};
    layout.m_Texture.SetInstanceID(texture->GetInstanceID());
    // The font draws with the text shader over its own glyph texture.
    Morva::Shader* textShader = nullptr;
    for (const BuiltinShader& builtin : g_BuiltinShaders)
        if (builtin.localID == kBuiltinFontShaderID) textShader = builtin.shader;
    Morva::Material* material = Morva::Material::CreateMaterialWithShader(textShader, 0);
    material->SetName("Arial.ttf");
    // Straight into the saved sheet: SetTexture keeps only properties of a parsed shader, and the text
    // shader is parsed when the player loads it.
    material->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture =
        texture->GetInstanceID();
    layout.m_DefaultMaterial.SetInstanceID(material->GetInstanceID());
    writer.AddObject(*material, kBuiltinArialMaterialID);
    // Sprite renderers without a material of their own draw with this one.
    Morva::Shader* spriteShader = nullptr;
    for (const BuiltinShader& builtin : g_BuiltinShaders)
        if (builtin.localID == kBuiltinSpriteShaderID) spriteShader = builtin.shader;
    Morva::Material* spriteMaterial = Morva::Material::CreateMaterialWithShader(spriteShader, 0);
    spriteMaterial->SetName("Sprites-Default");
    writer.AddObject(*spriteMaterial, kBuiltinSpriteMaterialID);
    writer.AddObject(*texture, kBuiltinArialTextureID);
    writer.AddObject(*font, kBuiltinArialFontID);
    // The default cookie of spot lights: a soft round falloff, opaque in the middle.
    Morva::Texture2D* softCookie = CreateObject<Morva::Texture2D>();
    softCookie->Reset();
    softCookie->SetName("Soft.psd");
    if (softCookie->InitTexture(64, 64, kTexFormatAlpha8, 0, 1)) {
        uint8_t* pixels = softCookie->GetRawImageData();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = (float(x) + 0.5f - 32.0f) / 32.0f, dy = (float(y) + 0.5f - 32.0f) / 32.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float v = d >= 1.0f ? 0.0f : (d <= 0.5f ? 1.0f : 1.0f - (d - 0.5f) / 0.5f);
                pixels[y * 64 + x] = uint8_t(int(v * 255.0f + 0.5f));
            }
    }
    writer.AddObject(*softCookie, kBuiltinSoftCookieID);
    for (const BuiltinShader& builtin : g_BuiltinShaders)
        if (builtin.shader != nullptr) writer.AddObject(*builtin.shader, builtin.localID);
    for (const SampleShader& own : shaders) writer.AddObject(*own.shader, own.localID);
    // The immediate-mode GUI's default skin.
    BuiltinSkin skin;
    MakeBuiltinSkin(skin);
    for (const auto& [object, id] : skin.objects) writer.AddObject(*object, id);
    bool ok = WriteSerializedFile(writer, dataFolder + "/morva default resources");
    for (const auto& [object, id] : skin.objects)
        if (object->GetClassID() != MonoScript::kClassID) DestroySingleObject(object);
    DestroySingleObject(softCookie);
    DestroySingleObject(font);
    DestroySingleObject(spriteMaterial);
    DestroySingleObject(material);
    DestroySingleObject(texture);
    return ok;
}

// The application bundle around the data folder: its Info.plist and the (empty) assemblies folder.
bool WriteBundleFrame(const std::string& bundle, const std::string& dataFolder, const std::string& identifier,
                      const std::string& displayName) {
    ios::PlistValue info = ios::PlistValue::MakeDictionary();
    info.Set("CFBundleIdentifier", ios::PlistValue::String(identifier));
    info.Set("CFBundleDisplayName", ios::PlistValue::String(displayName));
    info.Set("CFBundleVersion", ios::PlistValue::String("1.0"));
    info.Set("CFBundleExecutable", ios::PlistValue::String("morva-player"));
    info.Set("UIStatusBarHidden", ios::PlistValue::Boolean(true));
    info.Set("UIStatusBarStyle", ios::PlistValue::String("UIStatusBarStyleDefault"));
    ios::PlistValue orientations = ios::PlistValue::MakeArray();
    orientations.Append(ios::PlistValue::String("UIInterfaceOrientationPortrait"));
    info.Set("UISupportedInterfaceOrientations", orientations);
    if (!CreateDirectoryRecursive(dataFolder + "/Managed")) return false;
    std::FILE* file = std::fopen((bundle + "/Info.plist").c_str(), "wb");
    if (file == nullptr) return false;
    const std::string text = ios::WritePlistXML(info);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

bool StartSampleDataEngine() {
    static bool s_Started = false;
    if (s_Started) return true;
    s_Started = true;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    registrations.registerGameClasses = &Sample::RegisterSampleGameClasses;
    if (!StartScriptingRuntime(registrations)) {
        std::fprintf(stderr, "the scripting runtime did not start\n");
        return false;
    }
    RegisterAllEngineClasses();
    RegisterSampleBehaviourClasses();
    InitializeClassRegistry();
    InitializeManagerClassIDs();
    InitializeClasses();
    // Levels are built in a live world, as the player runs them: a changed mesh tells its users and an
    // added behaviour queues its start (never run here), so the world needs the player's message
    // dispatch and a delayed-call manager.
    BuildMessageHandlers();
    if (GetDelayedCallManagerPtr() == nullptr) {
        DelayedCallManager* calls = CreateObject<DelayedCallManager>();
        calls->Reset();
        SetGlobalManagerAt(kDelayedCallManager, calls);
    }
    return true;
}

// --- The sample's look: the lit shader and box meshes --------------------------------------------

// The sample levels' lit objects: a forward base pass lit per pixel by the main directional light
// (shadowed by its map when the light casts shadows), the level's ambient and the first vertex light
// (the point light, marked not important so the base pass takes it), over the material's texture; a
// shadow-caster pass; and a fixed-function vertex-lit subshader for cameras on that path. The
// receiver has three variants: no shadows, a depth map compared in the shader, and one the hardware
// compares (GLSL ES 3.00 on ES 3, the shadow-sampler extension on ES 2). The programs' text is in
// SampleLitShader.h, which the sample frame benchmark compiles too.

namespace {
// A "gles " and a "gles3 " sub-program of one variant; the ES 3 one runs the ES 2 text unless given its own.
std::string SampleLitSubPrograms(const char* keywords, const char* binds, const std::string& gles2,
                                 const std::string& gles3 = std::string()) {
    std::string out;
    for (int level : {2, 3}) {
        out += level == 2 ? "    SubProgram \"gles \" {\n" : "    SubProgram \"gles3 \" {\n";
        if (keywords[0] != '\0') out += std::string("      Keywords { ") + keywords + " }\n";
        out += std::string("      ") + binds + "\n";
        out += std::string("\"") + (level == 2 ? "!!GLES\n" : "!!GLES3\n") +
               (level == 3 && !gles3.empty() ? gles3 : gles2) + "\"\n";
        out += "    }\n";
    }
    return out;
}

}  // namespace

std::string SampleLitShaderText() {
    const char* binds = "Bind \"vertex\" Vertex Bind \"normal\" Normal Bind \"texcoord\" TexCoord";
    std::string text =
        "Shader \"Sample/Lit\" {\n"
        "Properties {\n"
        "  _Color (\"Color\", Color) = (1,1,1,1)\n"
        "  _MainTex (\"Base\", 2D) = \"white\" {}\n"
        "}\n"
        "SubShader {\n"
        "  Tags { \"RenderType\" = \"Opaque\" }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ForwardBase\" }\n"
        "    Cull Back\n"
        "    Program \"vp\" {\n";
    text += SampleLitSubPrograms("\"SHADOWS_OFF\"", binds, SampleLitProgram100("", "", "1.0"));
    text += SampleLitSubPrograms(
        "\"SHADOWS_DEPTH\"", binds,
        SampleLitProgram100("", "uniform sampler2D _ShadowMapTexture;\n",
                            "texture2D(_ShadowMapTexture, v_shadow.xy).r < v_shadow.z ? _LightShadowData.x : 1.0"));
    text += SampleLitSubPrograms(
        "\"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"", binds,
        SampleLitProgram100("#extension GL_EXT_shadow_samplers : require\n",
                            "uniform lowp sampler2DShadow _ShadowMapTexture;\n",
                            "mix(_LightShadowData.x, 1.0, shadow2DEXT(_ShadowMapTexture, v_shadow.xyz))"),
        SampleLitProgram300Native());
    text +=
        "    }\n"
        "    Program \"fp\" {\n"
        "      SubProgram \"gles \" { SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D \"!!GLES\" }\n"
        "      SubProgram \"gles3 \" { SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D \"!!GLES3\" }\n"
        "    }\n"
        "  }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ShadowCaster\" }\n"
        "    Cull Front ZWrite On ZTest LEqual\n"
        "    Program \"vp\" {\n";
    text += SampleLitSubPrograms("", "Bind \"vertex\" Vertex", kSampleLitCasterProgram);
    text +=
        "    }\n"
        "  }\n"
        "}\n"
        "SubShader {\n"
        "  Tags { \"RenderType\" = \"Opaque\" }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"Vertex\" }\n"
        "    Cull Back\n"
        "    Material { Diffuse [_Color] Ambient [_Color] }\n"
        "    Lighting On\n"
        "    SetTexture [_MainTex] { combine texture * primary double }\n"
        "  }\n"
        "}\n"
        "}\n";
    return text;
}

// A box of the given size centred on its origin: four vertices a face with the face's normal, and
// texture coordinates running 0..uvRepeat across each face.
Morva::Mesh* MakeSampleBox(const char* name, const Vector3f& size, float uvRepeat) {
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> indices;
    const Vector3f h = size * 0.5f;
    // Each face: its normal and the two axes spanning it, u x v = -normal for every face, so all six wind
    // the same way seen from outside.
    const Vector3f faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& face : faces) {
        const Vector3f& n = face[0];
        const Vector3f& u = face[1];
        const Vector3f& v = face[2];
        const uint32_t first = uint32_t(positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            const Vector3f p = n + u * corner[0] + v * corner[1];
            positions.push_back(Vector3f(p.x * h.x, p.y * h.y, p.z * h.z));
            normals.push_back(n);
            uvs.push_back(Vector2f((corner[0] + 1) * 0.5f * uvRepeat, (corner[1] + 1) * 0.5f * uvRepeat));
        }
        for (uint32_t index : {0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(first + index);
    }
    return MakeSampleMesh(name, positions, normals, uvs, indices);
}

Morva::Mesh* MakeSampleMesh(const char* name, const std::vector<Vector3f>& positions,
                            const std::vector<Vector3f>& normals, const std::vector<Vector2f>& uvs,
                            const std::vector<uint32_t>& indices) {
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    mesh->SetName(name);
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetUV(0, uvs.data(), uint32_t(uvs.size()));
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace SampleData
