/*
 * Swaps a set of engine internal calls for recording bodies, so that a test can run image effects
 * and then read back what they asked for. A recording body fills an EffectCall, hands it to Note
 * and forwards to the real body kept in RealBody. Note appends to the one process-wide
 * EffectTrace, and only while its flag is on, which Render arranges around a filter phase. A
 * global test environment installs the bodies before the first test. EffectScene then gives each
 * test its graphics caps, named shaders and an empty trace, and TearDown puts the caps back and
 * destroys the kept objects.
 */
#include "game/effects/tests/EffectHarness.h"

#include <mutex>
#include <set>
#include <string_view>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/RenderTexture.h"
#include "game/effects/shaders/EffectShaders.h"
#include "platform/managed/Array.h"
#include "platform/managed/InternalCalls.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace effecttest {

using MorvaEngine::ICall;
using MorvaEngine::ICallTraits;

// The sentinel tells a property missing from the sheet apart from one set to 0. The index i must
// be 0 to 3, since it goes into a four-element array without a check.
float EffectCall::Vector(const char* name, int i) const {
    auto it = vectors.find(name);
    return it != vectors.end() ? it->second[size_t(i)] : -12345.0f;
}

// -1 means the sheet had no such property; 0 means the property was there with no texture, as
// DescribeMaterial stores it.
int32_t EffectCall::Texture(const char* name) const {
    auto it = textures.find(name);
    return it != textures.end() ? it->second : -1;
}

// The recording bodies and the scene's trace member share this one object, so a call noted by a
// body is at once visible to the test.
EffectTrace& EffectTrace::Get() {
    static EffectTrace trace;
    return trace;
}

// Drops the records but leaves the on flag as it is.
void EffectTrace::Clear() { calls_.clear(); }

// Returns copies, so the result stays valid after Clear or further recording.
std::vector<EffectCall> EffectTrace::Blits() const {
    std::vector<EffectCall> out;
    for (const EffectCall& c : calls_)
        if (c.op == "Blit" || c.op == "MultiTap") out.push_back(c);
    return out;
}

std::vector<EffectCall> EffectTrace::Of(const char* op) const {
    std::vector<EffectCall> out;
    for (const EffectCall& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

int32_t EffectTrace::Outstanding() const {
    // A multiset, because one texture can be taken again after its release: Get 5, Release 5, Get
    // 5 leaves one outstanding.
    std::multiset<int32_t> taken;
    for (const EffectCall& c : calls_) {
        if (c.op == "Get") taken.insert(c.dest);
        // Erasing by iterator removes a single entry; erasing by value would drop every entry with
        // that ID. A release of an ID not taken since the last Clear is ignored.
        if (c.op == "Release" && taken.count(c.source) != 0) taken.erase(taken.find(c.source));
    }
    return int32_t(taken.size());
}

std::vector<std::string> EffectTrace::BlitSummary() const {
    std::vector<std::string> out;
    for (const EffectCall& c : Blits()) {
        // A shader named "Hidden/Foo" drawn with pass 1 into 320x240 gives "Foo 1 320x240". With
        // no slash, rfind gives npos, npos + 1 wraps to 0 and the whole name stays. A four-tap
        // blit prints pass -1, and a blit to the screen prints 0x0.
        std::string text = c.shader.empty() ? std::string("copy") : c.shader.substr(c.shader.rfind('/') + 1);
        if (!c.shader.empty()) text += " " + std::to_string(c.pass);
        text += " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        out.push_back(text);
    }
    return out;
}

namespace {

// --- Recording bodies in front of the real internal calls -------------------------------------------

template <ICall id>
struct RealBody {
    // One static slot per call id. The recording lambdas become plain function pointers and so
    // can't capture the body they forward to; they find it here instead.
    static inline typename ICallTraits<id>::Fn* fn = nullptr;
};

template <ICall id>
void Intercept(typename ICallTraits<id>::Fn* body) {
    std::string_view signature = MorvaEngine::kICallSignatures[static_cast<int32_t>(id)];
    // The real body is looked up before the recording one is registered under the same name. In
    // the other order the lookup could return the recording body, which would then forward to
    // itself.
    RealBody<id>::fn = reinterpret_cast<typename ICallTraits<id>::Fn*>(managed::ResolveInternalCall(signature));
    // Registration takes the name without its parameter list. The copy into a string also gives
    // the terminating zero that a string_view doesn't promise.
    std::string name(signature.substr(0, signature.find('(')));
    managed::AddInternalCallRaw(name.c_str(), reinterpret_cast<managed::InternalCallFn>(body));
}

// Gives 0 both for a null wrapper and for a wrapper with no native object behind it.
int32_t IDOf(System::Object* wrapper) {
    Morva::Object* native = wrapper != nullptr ? GetCachedPtrFromScriptingWrapper(wrapper) : nullptr;
    return native != nullptr ? native->GetInstanceID() : 0;
}

void DescribeTarget(EffectCall& call, MorvaEngine::RenderTexture* target) {
    call.dest = IDOf(target);
    Morva::RenderTexture* native = target != nullptr ? RenderTextureFromScriptingWrapper(target) : nullptr;
    // With no native target the size stays 0x0 and the format -1, which is how a draw to the
    // screen looks in the trace.
    if (native == nullptr) return;
    call.width = native->GetWidth();
    call.height = native->GetHeight();
    call.format = native->GetColorFormat();
}

// Copies names and values out of the sheet rather than keeping pointers, because an effect may
// change the same material before its next blit. With no native material the shader name stays
// empty.
void DescribeMaterial(EffectCall& call, MorvaEngine::Material* material) {
    Morva::Material* native = material != nullptr ? MaterialFromScriptingWrapper(material) : nullptr;
    if (native == nullptr) return;
    call.material = native->GetInstanceID();
    if (Morva::Shader* shader = native->GetShader()) call.shader = shader->GetName();
    const Tintora::PropertySheet* sheet = native->GetPropertiesBuilt();
    if (sheet == nullptr) return;
    auto nameOf = [](int id) {
        FastPropertyName name;
        name.index = id;
        const char* text = name.GetName();
        return std::string(text != nullptr ? text : "?");
    };
    // Floats and vectors share one map, so a test reads both through Vector. A float of 0.5 is
    // stored as {0.5, 0, 0, 0}.
    for (size_t i = 0; i < sheet->GetFloats().size(); ++i)
        call.vectors[nameOf(sheet->GetFloats().KeyAt(i))] = {sheet->GetFloats().ValueAt(i), 0, 0, 0};
    for (size_t i = 0; i < sheet->GetVectors().size(); ++i) {
        const float* v = sheet->GetVectors().ValueAt(i).v;
        call.vectors[nameOf(sheet->GetVectors().KeyAt(i))] = {v[0], v[1], v[2], v[3]};
    }
    for (size_t i = 0; i < sheet->GetMatrices().size(); ++i) {
        int count = 0;
        const int id = sheet->GetMatrices().KeyAt(i);
        // FindMatrix sets count, and that many floats are copied.
        const float* m = sheet->FindMatrix(id, &count);
        call.matrices[nameOf(id)] = std::vector<float>(m, m + count);
    }
    for (size_t i = 0; i < sheet->GetTexEnvs().size(); ++i) {
        const Tintora::TexEnv* env = sheet->GetTexEnvs().ValueAt(i).texEnv;
        Morva::Texture* texture = env != nullptr ? env->GetRegisteredTexture() : nullptr;
        call.textures[nameOf(sheet->GetTexEnvs().KeyAt(i))] = texture != nullptr ? texture->GetInstanceID() : 0;
    }
}

// The recording bodies also run while the trace is off; this check is what keeps calls made during
// scene setup out of the records.
void Note(EffectCall call) {
    EffectTrace& trace = EffectTrace::Get();
    if (trace.on) trace.calls_.push_back(std::move(call));
}

EffectCall Op(const char* op) {
    EffectCall call;
    call.op = op;
    return call;
}

// Most bodies note the call and then forward it. The material blit, the multi-tap blit and
// GetTemporary forward first, because their records need what the real body leaves behind or
// returns.
void InstallEffectTrace() {
    using MorvaEngine::Material;
    using MorvaEngine::RenderTexture;
    using MorvaEngine::Texture;
    Intercept<ICall::Graphics_Blit>([](Texture* source, RenderTexture* dest) {
        // Shader and pass keep their defaults here, and the empty shader name is what makes
        // BlitSummary print "copy".
        EffectCall call = Op("Blit");
        call.source = IDOf(source);
        DescribeTarget(call, dest);
        Note(call);
        RealBody<ICall::Graphics_Blit>::fn(source, dest);
    });
    Intercept<ICall::Graphics_Internal_BlitMaterial>(
        [](Texture* source, RenderTexture* dest, Material* mat, int32_t pass, int32_t setRT) {
            // The material as the draw sees it: the blit binds the source first.
            RealBody<ICall::Graphics_Internal_BlitMaterial>::fn(source, dest, mat, pass, setRT);
            EffectCall call = Op("Blit");
            call.source = IDOf(source);
            call.pass = pass;
            DescribeTarget(call, dest);
            DescribeMaterial(call, mat);
            // Keeps a material blit without a shader from passing for a plain copy, since an empty
            // name stands for that.
            if (call.shader.empty()) call.shader = "(none)";
            Note(call);
        });
    Intercept<ICall::Graphics_Internal_BlitMultiTap>(
        [](Texture* source, RenderTexture* dest, Material* mat, managed::ArrayBase* offsets) {
            RealBody<ICall::Graphics_Internal_BlitMultiTap>::fn(source, dest, mat, offsets);
            EffectCall call = Op("MultiTap");
            call.source = IDOf(source);
            DescribeTarget(call, dest);
            DescribeMaterial(call, mat);
            if (offsets != nullptr) {
                // The offsets are flattened as x0, y0, x1, y1 and so on, so four taps give eight
                // values, the layout that effectref::FourTap takes.
                const auto* taps = static_cast<const MorvaEngine::Vector2*>(offsets->Data());
                for (int32_t i = 0; i < offsets->Length(); ++i) {
                    call.values.push_back(taps[i].x);
                    call.values.push_back(taps[i].y);
                }
            }
            Note(call);
        });
    Intercept<ICall::Graphics_Internal_SetRT>([](RenderTexture* rt, int32_t mip, int32_t face) {
        // Mip and face are forwarded but not recorded.
        EffectCall call = Op("SetRT");
        DescribeTarget(call, rt);
        Note(call);
        RealBody<ICall::Graphics_Internal_SetRT>::fn(rt, mip, face);
    });
    Intercept<ICall::RenderTexture_set_active>([](RenderTexture* rt) {
        EffectCall call = Op("Active");
        DescribeTarget(call, rt);
        Note(call);
        RealBody<ICall::RenderTexture_set_active>::fn(rt);
    });
    Intercept<ICall::GL_INTERNAL_CALL_Internal_Clear>(
        [](int32_t clearDepth, int32_t clearColor, MorvaEngine::Color* color, float depth) {
            EffectCall call = Op("Clear");
            // Values 0 and 1 are the depth and colour flags, 2 to 5 the colour's r, g, b, a. The
            // depth value itself isn't recorded.
            call.values = {float(clearDepth), float(clearColor), color->r, color->g, color->b, color->a};
            Note(call);
            RealBody<ICall::GL_INTERNAL_CALL_Internal_Clear>::fn(clearDepth, clearColor, color, depth);
        });
    Intercept<ICall::RenderTexture_GetTemporary>([](int32_t w, int32_t h, int32_t depth, int32_t format,
                                                    int32_t readWrite, int32_t aa) -> RenderTexture* {
        // The ID to record is known only once the real body has returned the texture. Size and
        // format are the requested ones, not read back from the texture as DescribeTarget does.
        RenderTexture* texture = RealBody<ICall::RenderTexture_GetTemporary>::fn(w, h, depth, format, readWrite, aa);
        EffectCall call = Op("Get");
        call.dest = IDOf(texture);
        call.width = w;
        call.height = h;
        call.format = format;
        call.values = {float(depth)};
        Note(call);
        return texture;
    });
    Intercept<ICall::RenderTexture_ReleaseTemporary>([](RenderTexture* texture) {
        EffectCall call = Op("Release");
        // Outstanding pairs this source with the dest of an earlier "Get", so the two fields must
        // stay as they are.
        call.source = IDOf(texture);
        Note(call);
        RealBody<ICall::RenderTexture_ReleaseTemporary>::fn(texture);
    });
    Intercept<ICall::RenderTexture_INTERNAL_CALL_MarkRestoreExpected>([](RenderTexture* texture) {
        EffectCall call = Op("Restore");
        call.source = IDOf(texture);
        Note(call);
        RealBody<ICall::RenderTexture_INTERNAL_CALL_MarkRestoreExpected>::fn(texture);
    });
    Intercept<ICall::RenderTexture_INTERNAL_CALL_DiscardContents>([](RenderTexture* texture) {
        EffectCall call = Op("Discard");
        call.source = IDOf(texture);
        Note(call);
        RealBody<ICall::RenderTexture_INTERNAL_CALL_DiscardContents>::fn(texture);
    });
    Intercept<ICall::GL_Begin>([](int32_t mode) {
        EffectCall call = Op("Begin");
        call.values = {float(mode)};
        Note(call);
        RealBody<ICall::GL_Begin>::fn(mode);
    });
    Intercept<ICall::GL_End>([] {
        Note(Op("End"));
        RealBody<ICall::GL_End>::fn();
    });
    Intercept<ICall::GL_Vertex3>([](float x, float y, float z) {
        EffectCall call = Op("Vertex");
        call.values = {x, y, z};
        Note(call);
        RealBody<ICall::GL_Vertex3>::fn(x, y, z);
    });
    Intercept<ICall::GL_TexCoord2>([](float x, float y) {
        EffectCall call = Op("TexCoord");
        call.values = {x, y};
        Note(call);
        RealBody<ICall::GL_TexCoord2>::fn(x, y);
    });
    Intercept<ICall::Material_SetPass>([](Material* mat, int32_t pass) -> int32_t {
        EffectCall call = Op("SetPass");
        call.pass = pass;
        DescribeMaterial(call, mat);
        Note(call);
        return RealBody<ICall::Material_SetPass>::fn(mat, pass);
    });
    Intercept<ICall::GL_PushMatrix>([] {
        Note(Op("Push"));
        RealBody<ICall::GL_PushMatrix>::fn();
    });
    Intercept<ICall::GL_PopMatrix>([] {
        Note(Op("Pop"));
        RealBody<ICall::GL_PopMatrix>::fn();
    });
    Intercept<ICall::GL_LoadOrtho>([] {
        Note(Op("Ortho"));
        RealBody<ICall::GL_LoadOrtho>::fn();
    });
    Intercept<ICall::GL_LoadIdentity>([] {
        Note(Op("Identity"));
        RealBody<ICall::GL_LoadIdentity>::fn();
    });
    Intercept<ICall::GL_INTERNAL_CALL_LoadProjectionMatrix>([](MorvaEngine::Matrix4x4* m) {
        EffectCall call = Op("Projection");
        // All sixteen floats, in the matrix's own storage order.
        call.values.assign(m->m, m->m + 16);
        Note(call);
        RealBody<ICall::GL_INTERNAL_CALL_LoadProjectionMatrix>::fn(m);
    });
}

// The recording bodies go in before any test of this process reaches the calls (each call resolves its
// body once, on first use).
class EffectTraceEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        sampletest::EnsureSampleWorld();
        InstallEffectTrace();
    }
};
// Registration happens during static initialisation, ahead of the test run. GoogleTest takes
// ownership of the environment, so nothing here deletes it; the variable exists only for its
// initialiser.
[[maybe_unused]] ::testing::Environment* const g_EffectTraceEnvironment =
    ::testing::AddGlobalTestEnvironment(new EffectTraceEnvironment);

// Written by SetUp and copied back by TearDown. There is one slot, so two scenes can't be set up
// at the same time.
GraphicsCaps g_SavedEffectCaps;

// The project's effect shaders, parsed once for the process and named in each test's name table.
std::vector<int32_t>& EffectShaderIDs() {
    // Holds instance IDs, not pointers, so that SetUp can look each shader up again and notice one
    // that is gone.
    static std::vector<int32_t> ids;
    return ids;
}

}  // namespace

void EffectScene::SetUp() {
    SampleScene::SetUp();
    GraphicsCaps& caps = GetGraphicsCaps();
    // Saved after the base SetUp, so the copy includes whatever that set.
    g_SavedEffectCaps = caps;
    caps.hasRenderToTexture = true;
    caps.npotRenderTextureLevel = 2;
    caps.npotTextureLevel = 2;
    caps.maxRenderTextureSize = 4096;
    caps.maxTextureSize = 4096;
    caps.maxTexCoords = 8;
    caps.shaderCaps = 30;
    caps.hasComputeShaders = false;
    // Only switches formats on; the others keep their state. Format 7 has to be among them, as
    // it's the default of Texture().
    for (int format : {0, 1, 2, 7, 13}) caps.supportsRenderTextureFormat[format] = true;
    // Only the first test creates the shaders. They aren't in kept_, so TearDown leaves them for
    // later tests.
    if (EffectShaderIDs().empty()) {
        for (const Vantor::EffectShaderText& text : Vantor::MakeEffectShaderTexts()) {
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            shader->SetScriptText(text.text);
            shader->SetHideFlags(kDontSave);
            EffectShaderIDs().push_back(shader->GetInstanceID());
        }
    }
    for (int32_t id : EffectShaderIDs()) {
        auto* shader = dynamic_object_cast<Morva::Shader>(FindObjectFromInstanceID(id));
        // A failed assertion returns from SetUp at once, and GoogleTest then skips the test body.
        ASSERT_NE(shader, nullptr);
        GetScriptMapper().GetShaders().Add(id, shader->GetName());
    }
    trace.Clear();
}

void EffectScene::TearDown() {
    // Switched off before the objects are destroyed, so that the clean-up can't add records.
    trace.on = false;
    trace.Clear();
    // Newest first. The lookup by ID skips objects that the test has already destroyed.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroySingleObject(object);
    kept_.clear();
    SampleScene::TearDown();
    // Comes last, so the base TearDown still runs with the caps the test used.
    GetGraphicsCaps() = g_SavedEffectCaps;
}

MorvaEngine::Shader* EffectScene::EffectShader(const char* name) {
    return MorvaEngine::Shader::Find(System::String::New(name));
}

Morva::GameObject* EffectScene::MakeCamera() {
    Morva::GameObject* go = Make("Effect Camera");
    AddNative(go, "Camera");
    // The wrapper is needed because the values are set through the scripting API, as a script
    // would set them.
    auto* camera = Wrap<MorvaEngine::Camera>(go->QueryComponent<Morva::Camera>());
    camera->set_fieldOfView(60);
    camera->set_nearClipPlane(0.3f);
    camera->set_farClipPlane(1000);
    camera->set_aspect(1.775f);
    return go;
}

MorvaEngine::RenderTexture* EffectScene::Texture(int32_t width, int32_t height, int32_t format) {
    auto* texture = managed::New<MorvaEngine::RenderTexture>(width, height, 0,
                                                             static_cast<MorvaEngine::RenderTextureFormat>(format));
    // Keeps the native object's ID, by which TearDown finds and destroys it.
    kept_.push_back(GetCachedPtrFromScriptingWrapper(texture)->GetInstanceID());
    return texture;
}

MorvaEngine::Texture2D* EffectScene::Picture(int32_t width, int32_t height) {
    auto* texture = managed::New<MorvaEngine::Texture2D>(width, height, MorvaEngine::TextureFormat::RGBA32, false);
    kept_.push_back(GetCachedPtrFromScriptingWrapper(texture)->GetInstanceID());
    return texture;
}

// The game object must have a Camera component, as the query's result is used unchecked. Records
// add up over several calls until the trace is cleared. A null source or destination reaches the
// filters as a null native object.
void EffectScene::Render(Morva::GameObject* camera, MorvaEngine::RenderTexture* source,
                         MorvaEngine::RenderTexture* destination) {
    ImageFilters& filters = camera->QueryComponent<Morva::Camera>()->GetImageFilters();
    Morva::Object* src = source != nullptr ? GetCachedPtrFromScriptingWrapper(source) : nullptr;
    Morva::Object* dst = destination != nullptr ? GetCachedPtrFromScriptingWrapper(destination) : nullptr;
    trace.on = true;
    // The two index arguments are ignored and each filter gets the same src and dst, so nothing
    // here passes one filter's output on to the next.
    filters.RunPhase(false,
                     [&](const ImageFilter& filter, size_t, size_t) { filter.callback(filter.behaviour, src, dst); });
    trace.on = false;
}

}  // namespace effecttest
