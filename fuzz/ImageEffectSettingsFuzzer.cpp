// The camera image effects with settings from bytes: one effect (the first byte picks it) on a camera, its
// shaders and pictures as a scene sets them, each kept, left out or swapped for one the device cannot
// run; then every public number, flag, vector, colour and choice written from the input (NaN, infinities,
// negatives and large values among them), and a few frames rendered on the headless device from a source
// of a size and format the input picks. After every frame each pooled texture the effect took is back in
// the pool; the sources stay small, so what an effect allocates stays bounded.
// Curve fields get none or a few keys in any order. Input: selector, source width and height (1..256 each), a format
// bit, a shader-and-picture byte per slot, then the field values in declaration order (base classes first), then the
// frames' time steps. Integers come from -1024..1024 and a few edges, so the effects' loops stay short; the clamps of
// larger settings are the recording suites' cases.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Time/TimeManager.h"
#include "game/effects/shaders/EffectShaders.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Metadata.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// Builds the engine world once per process, then takes one effect per input through creation,
// field setting, activation, three frames and destruction. The set-up leaves its results in these
// globals, so it must run before anything reads them. A table names the effect classes with their
// shader and texture fields, and a byte reader deals out the input in one forward pass. The order
// of reads in the code is therefore the input format: adding, dropping or moving one shifts the
// meaning of the bytes after it. A trap ends the process when an effect cannot be created or the
// pool's count is off after a frame.
double g_EffectFuzzClock = 0;
// Null until StartEffectFuzzWorld has run; the frame loop then uses it without a check.
TimeManager* g_EffectFuzzTime = nullptr;
ScriptMapper* g_EffectFuzzMapper = nullptr;
// Shaders and pictures of the process, by instance ID.
std::vector<int32_t> g_EffectFuzzAssets;
// These three hold instance IDs, not pointers, with 0 for none; FuzzWrapper looks the object up
// again at each use.
int32_t g_UnsupportedShader = 0;
int32_t g_SmallPicture = 0;
int32_t g_TinyPicture = 0;

// One row of the effect table. The class is looked up by this name in the empty namespace, and the
// fields by name through SetFuzzReference. Each listed field costs one input byte, shaders before
// pictures, so the order within a row is part of the input format too.
struct FuzzEffect {
    const char* className;
    // Shader fields and the project shader each gets, in declaration order.
    std::vector<std::pair<const char*, const char*>> shaders;
    // Texture fields (a picture, a 1 x 1 picture or none).
    std::vector<const char*> pictures;
};

// The selector byte is taken modulo the row count, here 33: byte 7 and byte 40 both pick
// MotionBlur. Appending a row keeps the meaning of selectors below 33 but changes larger ones, and
// inserting or reordering rows changes what stored inputs test. Each shader name must be one the
// script mapper can find, because the lookup's result is used without a null check.
const std::vector<FuzzEffect>& FuzzEffects() {
    static const std::vector<FuzzEffect> effects = {
        {"ColorCorrectionEffect", {{"shader", "Hidden/ImageEffects/ColorCorrectionRamp"}}, {"textureRamp"}},
        {"GrayscaleEffect", {{"shader", "Hidden/ImageEffects/Grayscale"}}, {"textureRamp"}},
        {"SepiaToneEffect", {{"shader", "Hidden/ImageEffects/Sepiatone"}}, {}},
        {"TwirlEffect", {{"shader", "Hidden/ImageEffects/Twirl"}}, {}},
        {"VortexEffect", {{"shader", "Hidden/ImageEffects/Vortex"}}, {}},
        {"BlurEffect", {{"blurShader", "Hidden/ImageEffects/BlurConeTap"}}, {}},
        {"GlowEffect",
         {{"compositeShader", "Hidden/ImageEffects/GlowCompose"},
          {"blurShader", "Hidden/ImageEffects/GlowConeTap"},
          {"downsampleShader", "Hidden/ImageEffects/GlowDownsample"}},
         {}},
        {"MotionBlur", {{"shader", "Hidden/ImageEffects/MotionBlur"}}, {}},
        {"ContrastStretchEffect",
         {{"shaderLum", "Hidden/ImageEffects/ContrastStretchLuminance"},
          {"shaderReduce", "Hidden/ImageEffects/ContrastStretchReduction"},
          {"shaderAdapt", "Hidden/ImageEffects/ContrastStretchAdaptation"},
          {"shaderApply", "Hidden/ImageEffects/ContrastStretchApply"}},
         {}},
        {"NoiseEffect",
         {{"shaderRGB", "Hidden/ImageEffects/NoiseAndScratchesRGB"},
          {"shaderYUV", "Hidden/ImageEffects/NoiseAndScratchesYUV"}},
         {"grainTexture", "scratchTexture"}},
        {"SSAOEffect", {{"m_SSAOShader", "Hidden/ImageEffects/SSAO"}}, {"m_RandomTexture"}},
        {"Bloom",
         {{"lensFlareShader", "Hidden/PostEffects/LensFlareCreate"},
          {"screenBlendShader", "Hidden/PostEffects/BlendForBloom"},
          {"blurAndFlaresShader", "Hidden/PostEffects/BlurAndFlares"},
          {"brightPassFilterShader", "Hidden/PostEffects/BrightPassFilter2"}},
         {"lensFlareVignetteMask"}},
        {"BloomAndLensFlares",
         {{"lensFlareShader", "Hidden/PostEffects/LensFlareCreate"},
          {"vignetteShader", "Hidden/PostEffects/VignetteShader"},
          {"separableBlurShader", "Hidden/PostEffects/SeparableBlur"},
          {"addBrightStuffOneOneShader", "Hidden/PostEffects/BlendOneOne"},
          {"screenBlendShader", "Hidden/PostEffects/BlendForBloom"},
          {"hollywoodFlaresShader", "Hidden/PostEffects/MultipassHollywoodFlares"},
          {"brightPassFilterShader", "Hidden/PostEffects/BrightPassFilterForBloom"}},
         {"lensFlareVignetteMask"}},
        {"Blur", {{"blurShader", "Hidden/PostEffects/FastBlur"}}, {}},
        {"FastBloom", {{"fastBloomShader", "Hidden/PostEffects/FastBloom"}}, {}},
        {"TiltShiftHdr", {{"tiltShiftShader", "Hidden/PostEffects/TiltShiftHdrLensBlur"}}, {}},
        {"SunShafts",
         {{"sunShaftsShader", "Hidden/PostEffects/SunShaftsComposite"},
          {"simpleClearShader", "Hidden/PostEffects/SimpleClear"}},
         {}},
        {"DepthOfField34",
         {{"dofBlurShader", "Hidden/PostEffects/SeparableWeightedBlurDof34"},
          {"dofShader", "Hidden/PostEffects/DepthOfField34"},
          {"bokehShader", "Hidden/PostEffects/Bokeh34"}},
         {"bokehTexture"}},
        {"DepthOfFieldScatter", {{"dofHdrShader", "Hidden/PostEffects/DepthOfFieldScatter"}}, {"dx11BokehTexture"}},
        {"CameraMotionBlur",
         {{"shader", "Hidden/PostEffects/CameraMotionBlur"},
          {"replacementClear", "Hidden/PostEffects/MotionBlurClear"}},
         {"noiseTexture"}},
        {"ColorCorrectionCurves",
         {{"colorCorrectionCurvesShader", "Hidden/PostEffects/ColorCorrectionCurves"},
          {"simpleColorCorrectionCurvesShader", "Hidden/PostEffects/ColorCorrectionCurvesSimple"},
          {"colorCorrectionSelectiveShader", "Hidden/PostEffects/ColorCorrectionSelective"}},
         {}},
        {"ColorCorrectionLut", {{"shader", "Hidden/PostEffects/ColorCorrection3DLut"}}, {}},
        {"Tonemapping", {{"tonemapper", "Hidden/PostEffects/Tonemapper"}}, {}},
        {"ContrastEnhance",
         {{"separableBlurShader", "Hidden/PostEffects/SeparableBlur"},
          {"contrastCompositeShader", "Hidden/PostEffects/ContrastComposite"}},
         {}},
        {"AmbientObscurance", {{"aoShader", "Hidden/PostEffects/AmbientObscurance"}}, {"rand"}},
        {"Crease",
         {{"blurShader", "Hidden/PostEffects/SeparableBlur"},
          {"depthFetchShader", "Hidden/PostEffects/ConvertDepth"},
          {"creaseApplyShader", "Hidden/PostEffects/CreaseApply"}},
         {}},
        {"EdgeDetectEffectNormals", {{"edgeDetectShader", "Hidden/PostEffects/EdgeDetectNormals"}}, {}},
        {"GlobalFog", {{"fogShader", "Hidden/PostEffects/GlobalFog"}}, {}},
        {"Fisheye", {{"fishEyeShader", "Hidden/PostEffects/Fisheye"}}, {}},
        {"Vignetting",
         {{"vignetteShader", "Hidden/PostEffects/VignettingShader"},
          {"separableBlurShader", "Hidden/PostEffects/SeparableBlur"},
          {"chromAberrationShader", "Hidden/PostEffects/ChromaticAberration"}},
         {}},
        {"NoiseAndGrain", {{"noiseShader", "Hidden/PostEffects/NoiseAndGrain"}}, {"noiseTexture"}},
        {"ScreenOverlay", {{"overlayShader", "Hidden/PostEffects/BlendModesOverlay"}}, {"texture"}},
        {"AntialiasingAsPostEffect",
         {{"ssaaShader", "Hidden/PostEffects/SSAA"},
          {"dlaaShader", "Hidden/PostEffects/DLAA"},
          {"nfaaShader", "Hidden/PostEffects/NFAA"},
          {"shaderFXAAPreset2", "Hidden/PostEffects/FXAAPreset2"},
          {"shaderFXAAPreset3", "Hidden/PostEffects/FXAAPreset3"},
          {"shaderFXAAII", "Hidden/PostEffects/FXAAII"},
          {"shaderFXAAIII", "Hidden/PostEffects/FXAAIII"}},
         {}},
    };
    return effects;
}

// Makes the texture through its managed constructor, then hands back the native object's ID, so
// that a later run can get a wrapper from the ID alone.
int32_t MakeFuzzPicture(int width, int height) {
    auto* picture = managed::New<MorvaEngine::Texture2D>(width, height, MorvaEngine::TextureFormat::RGBA32, false);
    Morva::Object* native = GetCachedPtrFromScriptingWrapper(picture);
    native->SetHideFlags(kDontSave);
    return native->GetInstanceID();
}

void StartEffectFuzzWorld() {
    // The static's initialiser does the work, so it runs on the first call and later inputs share
    // the same world. Whatever a run changes in it is still there for the next one.
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.graphicsClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.npotRenderTextureLevel = 2;
        caps.npotTextureLevel = 2;
        caps.maxRenderTextureSize = 4096;
        caps.maxTextureSize = 4096;
        caps.maxTexCoords = 8;
        caps.shaderCaps = 30;
        // Has to stay false: the shader below that asks for BlendOp Max counts on it to be one the
        // device cannot run.
        caps.hasBlendMinMax = false;
        for (int format : {0, 1, 2, 7, 13}) caps.supportsRenderTextureFormat[format] = true;
        ios::GetScreenManager().SetBackBufferSize(320, 200);
        Tintora::StaticInitialize();
        g_EffectFuzzMapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, g_EffectFuzzMapper);
        for (const Vantor::EffectShaderText& text : Vantor::MakeEffectShaderTexts()) {
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            shader->SetScriptText(text.text);
            shader->SetHideFlags(kDontSave);
            // The name is read back from the shader after its text is set, as nothing else here
            // names it. This is the name the effect table's entries are matched against.
            g_EffectFuzzMapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
            g_EffectFuzzAssets.push_back(shader->GetInstanceID());
        }
        Morva::Shader* unsupported = CreateObject<Morva::Shader>();
        // A single pass that needs the missing blend operation, with Fallback Off so that no other
        // shader can stand in for it. It is not added to the mapper; effects get it only through
        // its ID.
        unsupported->SetScriptText("Shader \"Fuzz/NeedsMinMax\" { SubShader { Pass { BlendOp Max } } Fallback Off }");
        unsupported->SetHideFlags(kDontSave);
        g_UnsupportedShader = unsupported->GetInstanceID();
        g_SmallPicture = MakeFuzzPicture(16, 8);
        g_TinyPicture = MakeFuzzPicture(1, 1);
        // The time manager reads the fuzzer's own clock instead of the real one, so the same input
        // gives the same time steps however fast the machine is.
        SetTimeManagerClock([](void*) { return g_EffectFuzzClock; }, nullptr);
        g_EffectFuzzTime = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        g_EffectFuzzTime->Reset();
        g_EffectFuzzTime->AwakeAfterLoad(0);
        // The longest step the frame loop adds is 7/60 s, about 0.117, so this limit leaves the
        // input's steps uncut.
        g_EffectFuzzTime->SetMaximumTimestep(1.0f);
        SetGlobalManagerAt(kTimeManager, g_EffectFuzzTime);
        return true;
    }();
    (void)started;
}

// Reads the input front to back and never past its end: once the bytes run out, each further one
// is 0. A short input is therefore still complete. Its remaining slots get no shader or picture,
// floats become NaN, integers 0, flags false, enums -2, curves null, and time steps 0.
struct EffectFuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint32_t Word() {
        return uint32_t(Byte()) | (uint32_t(Byte()) << 8) | (uint32_t(Byte()) << 16) | (uint32_t(Byte()) << 24);
    }
    // The first byte chooses the kind of value by its remainder modulo 8, and the kinds use
    // different numbers of bytes: one for NaN and the infinities, two for small negatives, five
    // for the rest.
    float Float() {
        const uint8_t kind = Byte();
        switch (kind % 8) {
            case 0:
                return std::numeric_limits<float>::quiet_NaN();
            case 1:
                // Bit 3 of the same byte gives the sign: kind 1 is negative infinity and kind 9 is
                // positive.
                return (kind & 8) != 0 ? std::numeric_limits<float>::infinity()
                                       : -std::numeric_limits<float>::infinity();
            case 2:
                // Gives 0 down to -15.9375 in steps of a sixteenth; a byte of 40 gives -2.5.
                return -float(Byte()) / 16.0f;
            case 3:
                // Covers -1000 to 1000 in steps of about a thousandth: a remainder of 0 gives
                // -1000 and 1500000 gives 500.
                return float(Word() % 2000001) / 1000.0f - 1000.0f;
            default: {
                // Remainders 4 to 7, half of all kind bytes, take the four bytes as a raw bit
                // pattern, which reaches denormals, huge values and further NaNs. The pattern
                // 0x3F800000 gives 1.0. The copy through memcpy avoids reading an integer through
                // a float pointer.
                uint32_t bits = Word();
                float f;
                std::memcpy(&f, &bits, sizeof(f));
                return f;
            }
        }
    }
    int32_t Int() {
        const uint8_t kind = Byte();
        switch (kind % 6) {
            case 0:
                return 0;
            case 1:
                return -1;
            default:
                // The remainder is taken unsigned before the shift, so the result stays within
                // -1024 to 1024: 0 gives -1024, 2048 gives 1024, and 2049 wraps back to -1024.
                return int32_t(Word() % 2049) - 1024;
        }
    }
};

// Writes the public instance fields of the class and its bases (down to the engine's behaviour), by type.
void FillFuzzFields(System::Object* effect, managed::Class* klass, EffectFuzzBytes& in) {
    // Ends the recursion at the engine's own classes, so their fields keep their values, or at the
    // top of the hierarchy.
    if (klass == nullptr || klass->GetNamespace() == "MorvaEngine") return;
    // The parent comes first, so base class fields take their bytes before the derived ones.
    FillFuzzFields(effect, klass->GetParent(), in);
    managed::Class* floatClass = managed::ClassOf<float>();
    managed::Class* intClass = managed::ClassOf<int32_t>();
    managed::Class* boolClass = managed::ClassOf<bool>();
    managed::Class* vector2Class = managed::ClassOf<MorvaEngine::Vector2>();
    managed::Class* colorClass = managed::ClassOf<MorvaEngine::Color>();
    managed::Class* curveClass = managed::ClassOf<MorvaEngine::AnimationCurve>();
    for (managed::Field* field : klass->GetFields()) {
        // A skipped field uses no bytes, and neither does a public field of a type without a
        // branch below. Shader and texture references are among those, so the ones set earlier
        // survive this pass. A new branch here would shift the bytes of the fields that follow.
        if (field->IsStatic() || !field->IsPublic()) continue;
        managed::Class* type = field->GetType();
        void* address = field->GetAddress(effect);
        if (type == floatClass) {
            *static_cast<float*>(address) = in.Float();
        } else if (type == intClass || (type != nullptr && type->IsEnum())) {
            *static_cast<int32_t*>(address) = type == intClass ? in.Int() : int32_t(in.Byte()) - 2;
        } else if (type == boolClass) {
            *static_cast<bool*>(address) = (in.Byte() & 1) != 0;
        } else if (type == vector2Class) {
            auto* v = static_cast<MorvaEngine::Vector2*>(address);
            v->x = in.Float();
            v->y = in.Float();
        } else if (type == colorClass) {
            auto* c = static_cast<MorvaEngine::Color*>(address);
            c->r = in.Float();
            c->g = in.Float();
            c->b = in.Float();
            c->a = in.Float();
        } else if (type == curveClass) {
            // None, or up to four keys in any order (repeated and non-finite times among them).
            const uint8_t count = in.Byte() % 6;
            // A count of 0 stores null, which is a different case from a curve with no keys.
            System::Object* curve = nullptr;
            if (count > 0) {
                // The count is one more than the number of keys: 1 gives an empty curve and 5
                // gives four keys, so a byte of 9 becomes 3 and makes two.
                auto* keys = managed::Array<MorvaEngine::Keyframe>::New(count - 1);
                for (int32_t k = 0; k < keys->Length(); ++k)
                    (*keys)[k] = MorvaEngine::Keyframe{in.Float(), in.Float(), in.Float(), in.Float()};
                curve = managed::New<MorvaEngine::AnimationCurve>(keys);
            }
            field->SetValueObject(effect, curve);
        }
    }
}

// Gives null both for ID 0 and for an ID whose object no longer exists, so callers can pass the
// result straight to a field.
System::Object* FuzzWrapper(int32_t instanceID) {
    Morva::Object* object = instanceID != 0 ? FindObjectFromInstanceID(instanceID) : nullptr;
    return object != nullptr ? GetScriptingWrapper(object) : nullptr;
}

// Searches from the class itself up through its bases and stops at the first match, so a derived
// field hides a base one of the same name. Unlike FillFuzzFields it does not ask whether the field
// is public or static. When no class has the name, nothing is set or reported, so a misspelt table
// entry shows up only as a field left as it was.
void SetFuzzReference(System::Object* effect, managed::Class* klass, const char* name, System::Object* value) {
    for (managed::Class* k = klass; k != nullptr; k = k->GetParent())
        for (managed::Field* field : k->GetFields())
            if (field->GetName() == name) {
                field->SetValueObject(effect, value);
                return;
            }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartEffectFuzzWorld();
    // Longer inputs are dropped whole, not cut. An empty one still runs: it picks the first table
    // row with a 1 x 1 source and no shader or picture.
    if (size > 4096) return 0;
    EffectFuzzBytes in{data, size};
    const FuzzEffect& chosen = FuzzEffects()[in.Byte() % FuzzEffects().size()];
    // The added 1 keeps a zero byte, or a missing one, from making an empty texture. The width
    // takes its byte before the height.
    const int32_t width = 1 + in.Byte(), height = 1 + in.Byte();
    const auto format =
        (in.Byte() & 1) != 0 ? MorvaEngine::RenderTextureFormat::ARGBHalf : MorvaEngine::RenderTextureFormat::Default;

    Morva::GameObject* go = CreateGameObject("Fuzz Camera", "Transform", "Camera", nullptr);
    go->Deactivate(Morva::kNormalDeactivate);  // fields first, then OnEnable
    managed::Class* klass = managed::GetGameImage()->FindClass("", chosen.className);
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, klass, nullptr, nullptr));
    System::Object* effect = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    // Each table row must give a live managed instance; a class that cannot be found or created
    // stops the run here instead of passing as a test of nothing.
    if (effect == nullptr) __builtin_trap();
    for (const auto& [field, shaderName] : chosen.shaders) {
        // 0 leaves the field empty, 1 gives the unsupported shader, and 2 or 3 the real one, so
        // about half the slots are filled as a scene would. An effect with several shaders can
        // thus have some usable and others not.
        const uint8_t pick = in.Byte() % 4;
        System::Object* shader =
            pick == 0 ? nullptr
                      : FuzzWrapper(pick == 1 ? g_UnsupportedShader
                                              : g_EffectFuzzMapper->FindShader(shaderName)->GetInstanceID());
        SetFuzzReference(effect, klass, field, shader);
    }
    for (const char* field : chosen.pictures) {
        // 0 gives no picture, 1 the 1 x 1 one and 2 the 16 x 8 one.
        const uint8_t pick = in.Byte() % 3;
        SetFuzzReference(effect, klass, field, FuzzWrapper(pick == 0 ? 0 : pick == 1 ? g_TinyPicture : g_SmallPicture));
    }
    // Comes after the reference slots in the input, and before activation so that OnEnable already
    // sees the values.
    FillFuzzFields(effect, klass, in);
    go->Activate();
    // Called by name because nothing in this function runs a player loop that would do it; it
    // follows Activate, so OnEnable comes before Start.
    behaviour->CallMethodByName("Start");

    auto* source = managed::New<MorvaEngine::RenderTexture>(width, height, 0, format);
    auto* destination = managed::New<MorvaEngine::RenderTexture>(width, height, 0, format);
    Morva::Object* nativeSource = GetCachedPtrFromScriptingWrapper(source);
    Morva::Object* nativeDestination = GetCachedPtrFromScriptingWrapper(destination);
    ImageFilters& filters = go->QueryComponent<Morva::Camera>()->GetImageFilters();
    // Taken after OnEnable and Start, so a pooled texture the effect took there and still holds
    // belongs to the baseline; only what the frames take and do not return counts.
    const size_t handedOut = GetRenderBufferManager().GetHandedOutCount();
    for (int frame = 0; frame < 3; ++frame) {
        // Adds 0 to 7 sixtieths of a second, so a frame with no time passed is among the cases.
        // The clock is not set back between inputs and so never runs backwards for the time
        // manager, which is updated right after it.
        g_EffectFuzzClock += double(in.Byte() % 8) / 60.0;
        g_EffectFuzzTime->Update();
        GetGfxDevice().BeginFrame();
        filters.RunPhase(false, [&](const ImageFilter& filter, size_t, size_t) {
            // The effect gets the same source in each frame. Frames 0 and 2 write to the
            // destination texture, while frame 1 passes null, so both kinds of target are met with
            // state kept from the frame before.
            filter.callback(filter.behaviour, nativeSource, (frame & 1) != 0 ? nullptr : nativeDestination);
        });
        GetGfxDevice().EndFrame();
        // Compared for inequality, so it catches a texture given back once too often as well as
        // one kept.
        if (GetRenderBufferManager().GetHandedOutCount() != handedOut) __builtin_trap();
    }
    // The camera and its effect go before the two textures, so the effect's teardown does not meet
    // a source or destination already destroyed.
    DestroyObjectImmediate(go, true);
    DestroySingleObject(nativeSource);
    DestroySingleObject(nativeDestination);
    // Done at the end of each run because the next input may ask for other sizes, and pooled
    // textures would otherwise pile up over a long session.
    GetRenderBufferManager().ReleaseUnused(0);
    return 0;
}
