#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "testsupport/RecordingGfxDevice.h"

namespace shader_asset_tests {

class AssetTestDevice : public testsupport::RecordingGfxDevice {
  public:
    AssetTestDevice() { m_Renderer = kGfxRendererGLES20; }
};

std::string& AssetTestConsole() {
    static std::string text;
    return text;
}
int CaptureAssetTestConsole(int, const char* format, va_list args) {
    char buffer[2048];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    AssetTestConsole() += buffer;
    return 0;
}

const char* const kErrorText =
    "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { Color (1, 0, 1, 1) } } Fallback Off }";
std::string OnePassShader(const std::string& name, const std::string& pass = "Pass { }") {
    return "Shader \"" + name + "\" { SubShader { " + pass + " } }";
}

template <class Object>
std::vector<uint8_t> WriteObject(Object& object) {
    std::vector<uint8_t> out;
    MemoryCacheWriter cache(out);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer;
    transfer.SetWriter(writer);
    object.TransferBinaryWrite(transfer);
    writer.CompleteWriting();
    return out;
}

// False when the reader ran past the bytes or found a damaged count.
template <class Object>
bool ReadObject(Object& object, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    reader.End();
    return !reader.IsOutOfBounds();
}

void PutInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

class ShaderAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        device = new AssetTestDevice();
        SetGfxDevice(device);
        Tintora::StaticInitialize();
        InstallShaderAssetServices();
        SetConsoleFilterCallback(&CaptureAssetTestConsole);
        AssetTestConsole().clear();
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
    }
    void TearDown() override {
        SetConsoleFilterCallback(nullptr);
        for (Shader* shader : shaders) DestroySingleObject(shader);
        shaders.clear();
        Shader::SetErrorShaderForTests(nullptr);
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper);
        while (Shader::GetFailedProgramShaderCount() > 0) Shader::UnloadShadersWithFailedPrograms();
        UninstallShaderAssetServices();
        Tintora::StaticCleanup();
        DestroyGfxDevice();
    }
    Shader* NewShader(const std::string& text, const char* assetName = "asset") {
        Shader* shader = CreateObject<Shader>();
        shader->SetName(assetName);
        shader->SetScriptText(text);
        shaders.push_back(shader);
        return shader;
    }
    Shader* InstallErrorShader() {
        Shader* error = NewShader(kErrorText, "Internal-ErrorShader");
        Shader::SetErrorShaderForTests(error);
        return error;
    }

    AssetTestDevice* device = nullptr;
    ScriptMapper* mapper = nullptr;
    std::vector<Shader*> shaders;
};

TEST_F(ShaderAssetTest, NameIsTheDeclaredOne) {
    Shader* shader = NewShader(OnePassShader("Diffuse"), "my-asset");
    EXPECT_STREQ(shader->GetName(), "Diffuse");
    EXPECT_EQ(shader->GetScriptName(), "Diffuse");
    EXPECT_TRUE(shader->IsSupported());
    ASSERT_NE(shader->GetShaderLabShader(), nullptr);
    EXPECT_NE(shader->GetShaderLabShader(), Shader::GetPlaceholder());
}

TEST_F(ShaderAssetTest, ParseFailureSharesTheErrorShadersPasses) {
    Shader* error = InstallErrorShader();
    ASSERT_TRUE(error->IsSupported()) << AssetTestConsole();
    Shader* broken = NewShader("Shader \"Broken\" { SubShader { Pass { ZTest Sideways } }");
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(broken->GetShaderLabShader(), error->GetShaderLabShader());
    EXPECT_NE(AssetTestConsole().find("Setting to default shader"), std::string::npos) << AssetTestConsole();

    // Replacing the text with a good one gives the shader its own form again.
    EXPECT_TRUE(broken->SetScriptText(OnePassShader("Fixed")));
    EXPECT_NE(broken->GetShaderLabShader(), error->GetShaderLabShader());
}

TEST_F(ShaderAssetTest, WithoutAnErrorShaderAFailedShaderStillReportsUnsupported) {
    Shader* broken = NewShader("Shader \"Broken\" {");
    EXPECT_EQ(broken->GetShaderLabShader(), nullptr);
    EXPECT_FALSE(broken->IsSupported());
}

TEST_F(ShaderAssetTest, ShadowOnlySubShaderGainsThePlaceholdersFirstPass) {
    Shader* error = InstallErrorShader();
    // Without fixed function the state-only pass is removed, leaving the (programless) caster alone.
    GetGraphicsCaps().hasFixedFunction = false;
    Shader* shadow = NewShader(
        OnePassShader("ShadowOnly", "Pass { BlendOp Min } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } }"),
        "shadow");
    ResetGraphicsCaps();
    ASSERT_TRUE(shadow->IsSupported()) << AssetTestConsole();
    Tintora::IntShader* form = shadow->GetShaderLabShader();
    Tintora::SubShader* sub = form->subShaders[size_t(form->activeSubShader)];
    ASSERT_EQ(sub->passes.size(), 2u);
    Tintora::IntShader* placeholder = error->GetShaderLabShader();
    EXPECT_EQ(sub->passes[0], placeholder->subShaders[size_t(placeholder->activeSubShader)]->passes[0]);
    EXPECT_EQ(shadow->GetShadowCasterPass(), sub->passes[1]);
    EXPECT_NE(AssetTestConsole().find("Inserting default pass"), std::string::npos);
}

TEST_F(ShaderAssetTest, FailedProgramsFallBackOnceAndTheListEmpties) {
    Shader* error = InstallErrorShader();
    Shader* shader = NewShader(OnePassShader("Failing"));
    ASSERT_TRUE(shader->IsSupported());
    Shader::AddFailedProgramShader(shader);
    Shader::AddFailedProgramShader(nullptr);
    EXPECT_EQ(Shader::GetFailedProgramShaderCount(), 2u);
    // The player loop's frame-end step runs it.
    GetPlayerSeams().frameEndCleanup();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetShaderLabShader(), error->GetShaderLabShader());
    EXPECT_EQ(Shader::GetFailedProgramShaderCount(), 0u);
    Shader::UnloadShadersWithFailedPrograms();
    EXPECT_EQ(shader->GetShaderLabShader(), error->GetShaderLabShader());
}

TEST_F(ShaderAssetTest, UnsupportedFormIsDroppedOnTheLoadingThreadAndParsedAgainWhenNeeded) {
    InstallErrorShader();
    Shader* broken = NewShader("Shader \"Later\" {");
    broken->AwakeAfterLoadThreaded();
    EXPECT_EQ(broken->GetShaderLabShader(), nullptr);
    EXPECT_TRUE(broken->GetNeedsParsing());
    broken->ParseIfNeeded();
    EXPECT_FALSE(broken->GetNeedsParsing());
    EXPECT_FALSE(broken->IsSupported());
}

TEST_F(ShaderAssetTest, WrittenShadersReadBackBaked) {
    Shader* dependency = NewShader(OnePassShader("Dep"));
    Shader* shader = NewShader(OnePassShader("Written"), "written-asset");
    shader->SetDependencies({dependency->GetInstanceID()});
    shader->SetShaderIsBaked(false);
    std::vector<uint8_t> bytes = WriteObject(*shader);
    EXPECT_EQ(bytes.size() % 4, 0u);

    Shader* copy = CreateObject<Shader>();
    shaders.push_back(copy);
    ASSERT_TRUE(ReadObject(*copy, bytes));
    EXPECT_TRUE(copy->GetShaderIsBaked());
    EXPECT_EQ(copy->GetDependencies(), std::vector<int32_t>{dependency->GetInstanceID()});
    EXPECT_EQ(copy->GetScript(), shader->GetScript());
    copy->AwakeAfterLoad(0);
    EXPECT_STREQ(copy->GetName(), "Written");
}

TEST_F(ShaderAssetTest, DamagedShaderRecordsLeaveTheShaderAsItWas) {
    Shader* source = NewShader(OnePassShader("Source"));
    source->SetDependencies({source->GetInstanceID(), source->GetInstanceID()});
    std::vector<uint8_t> bytes = WriteObject(*source);
    // The dependency count sits right after the three aligned strings; the last 12 bytes are two references
    // and the flag word... find it from the end: count, 2 x (file ID, path ID), flag word.
    size_t countOffset = bytes.size() - 4 - 16 - 4;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + long(bytes.size() - 6));
    std::vector<uint8_t> oversized = bytes;
    PutInt32(oversized, countOffset, 0x10000000);
    std::vector<uint8_t> negative = bytes;
    PutInt32(negative, countOffset, -1);
    std::vector<uint8_t> hugeString = bytes;
    PutInt32(hugeString, 0, 0x7FFFFFF0);
    Case cases[] = {{"truncated", truncated},
                    {"oversized count", oversized},
                    {"negative count", negative},
                    {"oversized name", hugeString},
                    {"empty", {}}};
    GraphicsCapturedLog log;
    for (const Case& c : cases) {
        Shader* target = NewShader(OnePassShader("Kept"), "kept-asset");
        target->SetDependencies({7});
        EXPECT_FALSE(ReadObject(*target, c.bytes)) << c.what;
        EXPECT_NE(target->GetScript().find("Kept"), std::string::npos) << c.what;
        EXPECT_EQ(target->GetDependencies(), std::vector<int32_t>{7}) << c.what;
        EXPECT_STREQ(target->NamedObject::GetName(), "kept-asset") << c.what;
    }
}

TEST_F(ShaderAssetTest, BakedLookupMatchesOldBuiltinNamesAmongDependencies) {
    Shader* fast = NewShader(OnePassShader("Legacy Shaders/Diffuse Fast"));
    Shader* other = NewShader(OnePassShader("Other"));
    std::vector<int32_t> dependencies = {other->GetInstanceID(), fast->GetInstanceID()};
    EXPECT_EQ(FindShaderInDependencies("Diffuse Fast", dependencies, true), fast);
    EXPECT_EQ(FindShaderInDependencies("Other", dependencies, true), other);
    // Baked shaders never ask the name table.
    mapper->GetShaders().Add(NewShader(OnePassShader("OnlyInTable"))->GetInstanceID(), "OnlyInTable");
    EXPECT_EQ(FindShaderInDependencies("OnlyInTable", dependencies, true), nullptr);
    EXPECT_EQ(dependencies.size(), 2u);
}

TEST_F(ShaderAssetTest, UnbakedLookupAsksTheTableAndRecordsEachShaderOnce) {
    Shader* base = NewShader(OnePassShader("Base/Thing"));
    mapper->GetShaders().Add(base->GetInstanceID(), "Base/Thing");
    std::vector<int32_t> dependencies;
    EXPECT_EQ(FindShaderInDependencies("Base/Thing", dependencies, false), base);
    EXPECT_EQ(FindShaderInDependencies("Base/Thing", dependencies, false), base);
    EXPECT_EQ(dependencies, std::vector<int32_t>{base->GetInstanceID()});
    EXPECT_EQ(FindShaderInDependencies("Missing", dependencies, false), nullptr);

    // Shader text finds its fallback through the same lookup.
    Shader* user = NewShader("Shader \"User\" { SubShader { Pass { Cull Sideways } } Fallback \"Base/Thing\" }");
    user->SetShaderIsBaked(false);
    EXPECT_TRUE(
        user->SetScriptText("Shader \"User\" { SubShader { Tags { \"Q\" = \"x\" } Pass { } } "
                            "Fallback \"Base/Thing\" }"));
    EXPECT_EQ(user->GetDependencies(), std::vector<int32_t>{base->GetInstanceID()});
}

TEST_F(ShaderAssetTest, ScriptMapperFindsByNameAndOldName) {
    Shader* bumped = NewShader(OnePassShader("Bumped Diffuse"));
    Shader* specular = NewShader(OnePassShader("Legacy Shaders/Lightmapped/Specular"));
    Shader* diffuse = NewShader(OnePassShader("Diffuse"));
    NameToObjectMap& table = mapper->GetShaders();
    table.Add(bumped->GetInstanceID(), "Bumped Diffuse");
    table.Add(specular->GetInstanceID(), "Legacy Shaders/Lightmapped/Specular");
    table.Add(diffuse->GetInstanceID(), "Diffuse");
    struct Case {
        const char* name;
        Shader* expected;
    } cases[] = {{"Bumped Diffuse", bumped},
                 {" Bumped", bumped},
                 {"Lightmapped/Glossy", specular},
                 {"Glossy", nullptr},
                 {"diffuse", nullptr},
                 {" Diffuse", diffuse},
                 {"", nullptr}};
    for (const Case& c : cases) EXPECT_EQ(mapper->FindShader(c.name), c.expected) << "'" << c.name << "'";
}

TEST_F(ShaderAssetTest, ScriptMapperPrefersVisibleAndLaterEntries) {
    Shader* first = NewShader(OnePassShader("Diffuse"));
    Shader* second = NewShader(OnePassShader("Diffuse"));
    Shader* hidden = NewShader(OnePassShader("Diffuse"));
    hidden->SetHideFlags(13);
    NameToObjectMap& table = mapper->GetShaders();
    table.Add(hidden->GetInstanceID(), "Diffuse");
    EXPECT_EQ(mapper->FindShader("Diffuse"), hidden) << "a hidden entry is found when it is the only one";
    table.Add(first->GetInstanceID(), "Diffuse");
    table.Add(second->GetInstanceID(), "Diffuse");
    // Order follows instance IDs: the higher visible one wins, the hidden one never replaces it.
    Shader* higher = first->GetInstanceID() > second->GetInstanceID() ? first : second;
    EXPECT_EQ(mapper->FindShader("Diffuse"), higher);

    // An entry whose shader is gone is skipped.
    NameToObjectMap gone;
    gone.Add(0x7FFFFFF0, "Gone");
    gone.Add(first->GetInstanceID(), "Gone");
    EXPECT_EQ(gone.Find("Gone"), first);
    NameToObjectMap onlyGone;
    onlyGone.Add(0x7FFFFFF0, "Gone");
    EXPECT_EQ(onlyGone.Find("Gone"), nullptr);
}

TEST_F(ShaderAssetTest, ScriptMapperRecordsRoundTripAndRejectDamage) {
    Shader* a = NewShader(OnePassShader("A"));
    Shader* b = NewShader(OnePassShader("B"));
    ScriptMapper* source = CreateObject<ScriptMapper>();
    source->GetShaders().Add(b->GetInstanceID(), "B");
    source->GetShaders().Add(a->GetInstanceID(), "A");
    std::vector<uint8_t> bytes = WriteObject(*source);
    DestroySingleObject(source);
    // Count, then entries in reference order: (file ID, path ID, name length, name, padding).
    ASSERT_EQ(bytes.size(), 4u + 2u * 16u);
    int32_t firstID = 0;
    std::memcpy(&firstID, bytes.data() + 4, 4);
    EXPECT_EQ(firstID, std::min(a->GetInstanceID(), b->GetInstanceID()));

    ASSERT_TRUE(ReadObject(*mapper, bytes));
    EXPECT_EQ(mapper->FindShader("A"), a);
    EXPECT_EQ(mapper->FindShader("B"), b);

    // The same reference twice: the first name stays.
    std::vector<uint8_t> twice = bytes;
    std::memcpy(twice.data() + 4 + 16, twice.data() + 4, 8);
    ASSERT_TRUE(ReadObject(*mapper, twice));
    EXPECT_EQ(mapper->GetShaders().m_ObjectToName.size(), 1u);
    EXPECT_EQ(mapper->FindShader(firstID == a->GetInstanceID() ? "A" : "B"), firstID == a->GetInstanceID() ? a : b);

    GraphicsCapturedLog log;
    std::vector<uint8_t> oversized = bytes;
    PutInt32(oversized, 0, 1000);
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 3);
    for (const auto& damaged : {oversized, truncated}) {
        EXPECT_FALSE(ReadObject(*mapper, damaged));
        EXPECT_EQ(mapper->GetShaders().m_ObjectToName.size(), 1u) << "the previous table stays";
    }
}

// The committed built-in texts, found beside this suite's source.
std::string ReadBuiltinShaderText(const char* name) {
    std::string here = __FILE__;
    std::string path = here.substr(0, here.rfind('/')) + "/../builtin/" + name;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ShaderAssetTest, BuiltinShadersBuildOnEveryLevel) {
    std::string errorText = ReadBuiltinShaderText("Internal-ErrorShader.shader");
    std::string clearText = ReadBuiltinShaderText("Internal-Clear.shader");
    ASSERT_FALSE(errorText.empty());
    ASSERT_FALSE(clearText.empty());
    // Fixed-function passes only: the error shader needs no program, so every device runs it.
    EXPECT_EQ(errorText.find("Program"), std::string::npos);
    Shader* error = NewShader(errorText, "Internal-ErrorShader.shader");
    EXPECT_TRUE(error->IsSupported()) << AssetTestConsole();
    EXPECT_STREQ(error->GetName(), "Hidden/InternalErrorShader");
    Shader* clear = NewShader(clearText, "Internal-Clear.shader");
    ASSERT_TRUE(clear->IsSupported()) << AssetTestConsole();
    Tintora::IntShader* form = clear->GetShaderLabShader();
    ASSERT_EQ(clear->GetPassCount(form->activeSubShader), 8);
    // Pass k clears the buffers of bit mask k: colour writes on bit 0, depth writes on bit 1.
    for (int k = 0; k < 8; ++k) {
        const Tintora::PassState& state = form->subShaders[size_t(form->activeSubShader)]->passes[size_t(k)]->state;
        EXPECT_EQ(state.colorMask.val != 0.0f, (k & 1) != 0) << k;
        EXPECT_EQ(state.zWrite.val != 0.0f, (k & 2) != 0) << k;
    }
}

TEST_F(ShaderAssetTest, ToolsWithoutADeviceLearnTheNameAndParseLater) {
    DestroyGfxDevice();
    Shader* shader = NewShader(OnePassShader("Deferred/Name"));
    EXPECT_STREQ(shader->GetName(), "Deferred/Name");
    EXPECT_EQ(shader->GetShaderLabShader(), nullptr);
    EXPECT_TRUE(shader->GetNeedsParsing());
    device = new AssetTestDevice();
    SetGfxDevice(device);
    shader->ParseIfNeeded();
    EXPECT_NE(shader->GetShaderLabShader(), nullptr);
}

}  // namespace shader_asset_tests
