/*
 * Checks shaders and materials as scripts use them, comparing what the managed API returns with
 * what the native objects hold. The fixture parses two small shaders from text and enters them in
 * a script mapper placed in the global manager slot. Tests then build managed materials on them,
 * set properties by name or by ID, and read the result back from either side. Materials made in a
 * test must be listed in the fixture so that TearDown destroys their native halves before the
 * shaders go. Failing calls are checked through the managed exception or through the text that
 * reaches the log.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/Texture.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/MaterialPassState.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace MaterialApiSuite {
using MorvaEngine::Color;
using MorvaEngine::Vector2;
using MorvaEngine::Vector4;
using MMaterial = MorvaEngine::Material;
using MShader = MorvaEngine::Shader;

// A null text stays a null managed string, so callers can pass null through.
System::String* S(const char* text) { return text != nullptr ? System::String::New(text) : nullptr; }
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

using scriptingtest::ScriptingLog;

// The tests rely on these values: the colour default (1, 0.5, 0.25, 1), the gloss default 0.5,
// exactly two passes, and the Transparent queue, which reads back as 3000.
const char* const kColoredShader =
    "Shader \"Test/Colored\" { Properties { _Color (\"Main\", Color) = (1, 0.5, 0.25, 1) _MainTex (\"Base\", 2D) = "
    "\"white\" {} _Gloss (\"Gloss\", Float) = 0.5 } SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { Color "
    "[_Color] } Pass { } } }";
// Declares no properties, which makes it the shader for checking what reads of absent properties
// return.
const char* const kPlainShader = "Shader \"Test/Plain\" { SubShader { Pass { } } }";

// Shaders from text in the script mapper, materials made through the managed API.
class MaterialApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        // A device is made only where none exists. TearDown leaves it in place, so later tests
        // share it.
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
        // AddShader writes into the mapper, so the mapper has to exist before the two shaders are
        // added.
        mapper_ = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper_);
        colored_ = AddShader(kColoredShader);
        plain_ = AddShader(kPlainShader);
    }
    void TearDown() override {
        // A test may have destroyed a material's native half already; the wrapper then gives null
        // and is passed over, which avoids destroying it twice.
        for (MMaterial* m : materials_)
            if (Morva::Object* native = MaterialFromScriptingWrapper(m)) DestroySingleObject(native);
        // The global slot is emptied before the mapper is destroyed, so that it never points at a
        // dead object.
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper_);
        DestroySingleObject(colored_);
        DestroySingleObject(plain_);
    }
    Morva::Shader* AddShader(const char* text) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        // The name comes out of the parsed text, so the text has to be set before GetName is used
        // to enter the shader in the mapper.
        shader->SetScriptText(text);
        mapper_->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        return shader;
    }
    // Asking again for the same native shader gives the same wrapper, which is why tests can
    // compare shaders by pointer.
    MShader* Wrapper(Morva::Shader* shader) { return static_cast<MShader*>(GetScriptingWrapper(shader)); }
    MMaterial* Make(MShader* shader) {
        MMaterial* m = managed::New<MMaterial>(shader);
        // Remembered for TearDown. A material built without this helper has to be added to the
        // list by hand.
        materials_.push_back(m);
        return m;
    }
    static Morva::Material& Native(MMaterial* m) { return ScriptingObjectToMaterialOrThrow(m); }

    ScriptMapper* mapper_ = nullptr;
    Morva::Shader* colored_ = nullptr;
    Morva::Shader* plain_ = nullptr;
    std::vector<MMaterial*> materials_;
};

TEST_F(MaterialApiTest, ShaderLookupAndPropertyIDs) {
    EXPECT_EQ(MShader::Find(S("Test/Colored")), Wrapper(colored_));
    // An unknown name and a null name both give null; neither raises.
    EXPECT_EQ(MShader::Find(S("Test/Unknown")), nullptr);
    EXPECT_EQ(MShader::Find(nullptr), nullptr);
    EXPECT_TRUE(Wrapper(colored_)->get_isSupported());
    // The answer for null is -1, which cannot be mistaken for a real ID, since those start at 0.
    EXPECT_EQ(MShader::PropertyToID(nullptr), -1);
    const int32_t id = MShader::PropertyToID(S("_SomeScriptProperty"));
    EXPECT_GE(id, 0);
    EXPECT_EQ(MShader::PropertyToID(S("_SomeScriptProperty")), id);
    EXPECT_NE(MShader::PropertyToID(S("_OtherScriptProperty")), id);
}

// The names asked for by text are remembered, but only while the name table lives: after a clean-up a name
// is interned again under a new ID, and that is the one scripts get.
TEST_F(MaterialApiTest, PropertyIDsFollowTheNameTableAcrossACleanUp) {
    const int32_t before = MShader::PropertyToID(S("_RememberedProperty"));
    EXPECT_EQ(MShader::PropertyToID(S("_RememberedProperty")), before);
    // Dropping the table forgets the interned names, and it must be set up again before a name can
    // be looked up.
    Tintora::StaticCleanup();
    Tintora::StaticInitialize();
    const int32_t after = MShader::PropertyToID(S("_RememberedProperty"));
    EXPECT_NE(after, before);
    // Interning the name directly gives the same ID, so the remembered answer was renewed and not
    // taken from the old table.
    EXPECT_EQ(FastPropertyName("_RememberedProperty").index, after);
    MMaterial* material = Make(Wrapper(colored_));
    material->SetColor(S("_Color"), MorvaEngine::Color{0.25f, 0.5f, 1, 1});
    EXPECT_FLOAT_EQ(material->get_color().g, 0.5f);
}

TEST_F(MaterialApiTest, ConstructorsMakeMaterialsNamedAfterTheirSource) {
    MMaterial* material = Make(Wrapper(colored_));
    EXPECT_EQ(Text(material->get_name()), "Test/Colored");
    EXPECT_EQ(material->get_shader(), Wrapper(colored_));
    material->SetFloat(S("_Gloss"), 0.75f);
    MMaterial* copy = managed::New<MMaterial>(material);
    // The copy constructor does not go through Make, so the copy is listed here for clean-up.
    materials_.push_back(copy);
    EXPECT_NE(&Native(copy), &Native(material));
    EXPECT_EQ(copy->get_shader(), Wrapper(colored_));
    // 0.75 was set on the source material; the shader's default of 0.5 here would mean that the
    // values were not copied.
    EXPECT_EQ(Native(copy).GetFloat(MShader::PropertyToID(S("_Gloss"))), 0.75f);
    copy->set_shader(Wrapper(plain_));
    // Giving the copy another shader changes the native material too, which refers to its shader
    // by instance ID.
    EXPECT_EQ(Native(copy).GetShaderID(), plain_->GetInstanceID());

    const size_t before = GetLiveObjectCount();
    // The cast chooses between the shader and the material constructor; a bare nullptr would fit
    // both.
    System::Exception* ex = managed::CatchManaged([] { managed::New<MMaterial>(static_cast<MShader*>(nullptr)); });
    // dynamic_cast gives null for a null pointer as well, so this also fails when nothing was
    // raised.
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    ex = managed::CatchManaged([] { managed::New<MMaterial>(static_cast<MMaterial*>(nullptr)); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    // The source is checked before a native material is created, so a failed constructor leaves no
    // object behind.
    EXPECT_EQ(GetLiveObjectCount(), before) << "no material without a source";
}

TEST_F(MaterialApiTest, TypedPropertiesByNameAndByID) {
    MMaterial* material = Make(Wrapper(colored_));
    const Color initial = material->get_color();
    // Nothing has been set yet, so these are the defaults from the shader text.
    EXPECT_EQ((std::vector<float>{initial.r, initial.g, initial.b, initial.a}),
              (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
    material->set_color(Color{0.1f, 0.2f, 0.3f, 0.4f});
    const ColorRGBAf stored = Native(material).GetColor(MShader::PropertyToID(S("_Color")));
    EXPECT_EQ(stored.g, 0.2f);
    EXPECT_EQ(material->GetColor(MShader::PropertyToID(S("_Color"))).a, 0.4f);

    // SetVector stores what SetColor stores for the same four components.
    material->SetVector(S("_Color"), Vector4{0.9f, 0.8f, 0.7f, 0.6f});
    const Color asVector = material->GetColor(S("_Color"));
    material->SetColor(S("_Color"), Color{0.9f, 0.8f, 0.7f, 0.6f});
    const Color asColor = material->GetColor(S("_Color"));
    // Compared byte by byte: both setters must store exactly the same four floats, not merely
    // close ones.
    EXPECT_EQ(std::memcmp(&asVector, &asColor, sizeof(Color)), 0);

    material->SetInt(S("_Gloss"), 3);
    // The integer is kept as a float, so 3 reads back as 3.0.
    EXPECT_EQ(Native(material).GetFloat(MShader::PropertyToID(S("_Gloss"))), 3.0f);
    EXPECT_TRUE(material->HasProperty(S("_Gloss")));
    EXPECT_FALSE(material->HasProperty(S("_Absent")));

    MorvaEngine::Matrix4x4 matrix{};
    for (int i = 0; i < 16; ++i) matrix.m[i] = float(i);
    material->SetMatrix(S("_ScriptMatrix"), matrix);

    MMaterial* plain = Make(Wrapper(plain_));
    const Color absent = plain->get_color();
    // Without a _Color property the read gives zeros and raises nothing.
    EXPECT_EQ((std::vector<float>{absent.r, absent.g, absent.b, absent.a}), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(plain->get_mainTexture(), nullptr);
    const Vector2 scale = plain->GetTextureScale(S("_Unknown"));
    const Vector2 offset = plain->GetTextureOffset(S("_Unknown"));
    // An unknown texture name gives scale 1 and offset 0, the values that leave texture
    // coordinates unchanged.
    EXPECT_EQ((std::vector<float>{scale.x, scale.y, offset.x, offset.y}), (std::vector<float>{1, 1, 0, 0}));
}

TEST_F(MaterialApiTest, MainTextureAndItsScaleAndOffset) {
    MMaterial* material = Make(Wrapper(colored_));
    auto* texture = managed::New<MorvaEngine::Texture2D>(4, 4);
    material->set_mainTexture(texture);
    EXPECT_EQ(material->get_mainTexture(), texture);
    EXPECT_EQ(Native(material).GetTexture(MShader::PropertyToID(S("_MainTex"))), TextureFromScriptingWrapper(texture));
    material->set_mainTextureScale(Vector2{2.0f, 3.0f});
    material->set_mainTextureOffset(Vector2{0.25f, 0.5f});
    const Vector2 scale = material->get_mainTextureScale();
    // Written through the main-texture setter and read by name, so both have to use the _MainTex
    // slot.
    const Vector2 offset = material->GetTextureOffset(S("_MainTex"));
    EXPECT_EQ((std::vector<float>{scale.x, scale.y, offset.x, offset.y}), (std::vector<float>{2, 3, 0.25f, 0.5f}));
    material->SetTexture(S("_MainTex"), nullptr);
    EXPECT_EQ(material->get_mainTexture(), nullptr);
    // The fixture tracks materials but not textures, so the test destroys this one itself, after
    // the material has let go of it.
    DestroySingleObject(TextureFromScriptingWrapper(texture));
}

TEST_F(MaterialApiTest, SetPassRefusesPassesOutsideTheShaderAndRecordsTheLastGoodOne) {
    MMaterial* material = Make(Wrapper(colored_));
    // Two passes mean that 0 and 1 are valid. The calls below try 2, the first index past the end,
    // and -1.
    ASSERT_EQ(material->get_passCount(), 2);
    ScriptingLog log;
    // Kept for comparison, because an earlier test may have left a shader recorded here.
    const int32_t previousShader = MorvaEngine::GetScriptPassShaderInstanceID();
    EXPECT_FALSE(material->SetPass(2));
    EXPECT_FALSE(material->SetPass(-1));
    EXPECT_EQ(log.Count("Trying to access pass 2, but material 'Test/Colored' subshader (0) has only 2 valid passes."),
              1u);
    EXPECT_EQ(log.Count("Trying to access pass -1, but material 'Test/Colored' subshader (0) has only 2 valid passes."),
              1u);
    EXPECT_EQ(MorvaEngine::GetScriptPassShaderInstanceID(), previousShader) << "a refused pass changes nothing";
    const bool set = material->SetPass(1);
    EXPECT_EQ(MorvaEngine::GetScriptPassShaderInstanceID(), colored_->GetInstanceID());
    // The result itself is not fixed: it must be true exactly when channels were recorded for the
    // pass.
    EXPECT_EQ(set, MorvaEngine::GetScriptPassChannels() != nullptr);
}

TEST_F(MaterialApiTest, KeywordsQueueAndCopying) {
    MMaterial* material = Make(Wrapper(colored_));
    material->EnableKeyword(S("SCRIPT_ON"));
    // Enabling a keyword twice adds it once, so three calls leave two keywords.
    material->EnableKeyword(S("SCRIPT_ON"));
    material->EnableKeyword(S("SCRIPT_OTHER"));
    managed::Array<System::String*>* keywords = material->get_shaderKeywords();
    ASSERT_EQ(keywords->Length(), 2);
    EXPECT_EQ(Text((*keywords)[0]), "SCRIPT_ON");
    EXPECT_EQ(Text((*keywords)[1]), "SCRIPT_OTHER");

    EXPECT_EQ(material->get_renderQueue(), 3000);
    material->set_renderQueue(1234);
    EXPECT_EQ(material->get_renderQueue(), 1234);
    // -1 removes the material's own queue, so the shader's value shows through again.
    material->set_renderQueue(-1);
    EXPECT_EQ(material->get_renderQueue(), 3000) << "the shader's queue again";

    MMaterial* target = Make(Wrapper(colored_));
    material->SetFloat(S("_Gloss"), 0.125f);
    target->CopyPropertiesFromMaterial(material);
    EXPECT_EQ(Native(target).GetFloat(MShader::PropertyToID(S("_Gloss"))), 0.125f);

    ScriptingLog log;
    // Only the native half goes; the wrapper stays usable as a C++ pointer and is the receiver for
    // the calls below.
    DestroySingleObject(&Native(target));
    // The source is checked before the receiver: a null source logs and returns, even though the
    // target is already destroyed.
    EXPECT_EQ(managed::CatchManaged([&] { target->CopyPropertiesFromMaterial(nullptr); }), nullptr);
    EXPECT_EQ(log.Count("Trying to copy properties from null material."), 1u);
    // With a live source the call gets as far as the destroyed receiver, and that raises.
    System::Exception* ex = managed::CatchManaged([&] { target->CopyPropertiesFromMaterial(material); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    for (auto call : std::vector<std::function<void()>>{[&] { target->get_color(); }, [&] { target->SetPass(0); },
                                                        [&] { target->get_shaderKeywords(); }}) {
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(managed::CatchManaged(call)), nullptr);
    }
}

}  // namespace MaterialApiSuite
