/*
 * Runs shader and material assets through text parsing, fallback, name lookup, property handling
 * and binary round trips on a recording graphics device. The base fixture puts up the device, the
 * Tintora runtime, the asset services and a script mapper in that order, and takes them down again
 * after destroying the shaders a test made. The material fixture adds a switchable colour space
 * and destroys its materials before the shaders they point to. Console text and the error shader
 * are process-wide, so each test starts by clearing the first and ends by forgetting the second.
 * Tests that need the placeholder must install the error shader before making the shader that
 * falls back to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "testsupport/RecordingGfxDevice.h"

namespace shader_asset_tests {

// Recording device that reports itself as GLES 2.0, so shader texts are judged against that
// renderer while the calls they cause can still be inspected through the base class.
class AssetTestDevice : public testsupport::RecordingGfxDevice {
  public:
    AssetTestDevice() { m_Renderer = kGfxRendererGLES20; }
};

// Function-local static, built on first use and shared by all tests in the process; SetUp clears
// it, so a search in it sees only the current test's messages.
std::string& AssetTestConsole() {
    static std::string text;
    return text;
}
// Appends to the shared text instead of replacing it, so the order of messages is kept. A single
// message is cut at 2047 characters, because vsnprintf reserves the last byte of the buffer for
// the terminator.
int CaptureAssetTestConsole(int, const char* format, va_list args) {
    char buffer[2048];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    AssetTestConsole() += buffer;
    return 0;
}

// One pass with a constant colour and no program, and fallback switched off, so building it
// depends on no other shader.
const char* const kErrorText =
    "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { Color (1, 0, 1, 1) } } Fallback Off }";
// The pass argument is pasted in as it stands, so it may hold several passes or tags, as the
// shadow test does with two. The name is not escaped and must not contain a quote.
std::string OnePassShader(const std::string& name, const std::string& pass = "Pass { }") {
    return "Shader \"" + name + "\" { SubShader { " + pass + " } }";
}

// Serializes through the same binary transfer that stored assets use. CompleteWriting has to come
// before the return, since it ends the writer's work on the vector that the cache refers to.
template <class TObject>
std::vector<uint8_t> WriteObject(TObject& object) {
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
template <class TObject>
bool ReadObject(TObject& object, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    // The bounds flag is asked after End, so the result covers the whole record, including a
    // shortfall at its very end.
    reader.End();
    return !reader.IsOutOfBounds();
}

// Overwrites four bytes in the machine's own byte order without any bounds check; the caller must
// keep offset + 4 within the vector.
void PutInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Owns the shaders and the mapper of one test. A shader made outside NewShader must be added to
// the list by hand, as the read-back test does, or nothing here destroys it.
class ShaderAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        // The fixture never deletes the device itself: SetGfxDevice installs it and
        // DestroyGfxDevice in TearDown ends it, which is why a test may destroy it halfway and
        // install another.
        device = new AssetTestDevice();
        SetGfxDevice(device);
        Tintora::StaticInitialize();
        InstallShaderAssetServices();
        SetConsoleFilterCallback(&CaptureAssetTestConsole);
        AssetTestConsole().clear();
        mapper = CreateObject<ScriptMapper>();
        // Name lookups by unbaked shaders go through this slot, so the mapper has to be in place
        // before a test sets any text with a fallback.
        SetGlobalManagerAt(kScriptMapper, mapper);
    }
    void TearDown() override {
        SetConsoleFilterCallback(nullptr);
        // Shaders go first, while the device, the Tintora runtime and the services are still up.
        for (Morva::Shader* shader : shaders) DestroySingleObject(shader);
        shaders.clear();
        // An installed error shader was in the list destroyed above; null makes the process-wide
        // slot forget it, so the next test begins without a placeholder.
        Morva::Shader::SetErrorShaderForTests(nullptr);
        // The slot is emptied before the mapper is destroyed, so the manager table does not keep a
        // pointer to a dead object.
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper);
        while (Morva::Shader::GetFailedProgramShaderCount() > 0) Morva::Shader::UnloadShadersWithFailedPrograms();
        // The last three steps undo SetUp in reverse: services, then the runtime they serve, then
        // the device.
        UninstallShaderAssetServices();
        Tintora::StaticCleanup();
        DestroyGfxDevice();
    }
    // The result of SetScriptText is ignored on purpose here: tests also pass broken texts and
    // need the object back to look at its fallback. Parsing happens inside that call, so device,
    // capabilities and error shader must already be as the test wants them.
    Morva::Shader* NewShader(const std::string& text, const char* assetName = "asset") {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(assetName);
        shader->SetScriptText(text);
        shaders.push_back(shader);
        return shader;
    }
    // Call it before making the shader that should fall back. Without it the placeholder is null,
    // and a failed shader has no runtime form at all.
    Morva::Shader* InstallErrorShader() {
        Morva::Shader* error = NewShader(kErrorText, "Internal-ErrorShader");
        Morva::Shader::SetErrorShaderForTests(error);
        return error;
    }

    AssetTestDevice* device = nullptr;
    ScriptMapper* mapper = nullptr;
    std::vector<Morva::Shader*> shaders;
};

TEST_F(ShaderAssetTest, NameIsTheDeclaredOne) {
    // Asset name and declared name differ, so the checks show that both name getters answer from
    // the text.
    Morva::Shader* shader = NewShader(OnePassShader("Diffuse"), "my-asset");
    EXPECT_STREQ(shader->GetName(), "Diffuse");
    EXPECT_EQ(shader->GetScriptName(), "Diffuse");
    EXPECT_TRUE(shader->IsSupported());
    ASSERT_NE(shader->GetShaderLabShader(), nullptr);
    EXPECT_NE(shader->GetShaderLabShader(), Morva::Shader::GetPlaceholder());
}

TEST_F(ShaderAssetTest, ParseFailureSharesTheErrorShadersPasses) {
    Morva::Shader* error = InstallErrorShader();
    ASSERT_TRUE(error->IsSupported()) << AssetTestConsole();
    // The text has an unknown ZTest value and is also one closing brace short.
    Morva::Shader* broken = NewShader("Shader \"Broken\" { SubShader { Pass { ZTest Sideways } }");
    EXPECT_FALSE(broken->IsSupported());
    // The same pointer, not an equal copy: the broken shader borrows the error shader's form, so
    // it must not free it when its text is replaced.
    EXPECT_EQ(broken->GetShaderLabShader(), error->GetShaderLabShader());
    EXPECT_NE(AssetTestConsole().find("Setting to default shader"), std::string::npos) << AssetTestConsole();

    // Replacing the text with a good one gives the shader its own form again.
    EXPECT_TRUE(broken->SetScriptText(OnePassShader("Fixed")));
    EXPECT_NE(broken->GetShaderLabShader(), error->GetShaderLabShader());
}

TEST_F(ShaderAssetTest, WithoutAnErrorShaderAFailedShaderStillReportsUnsupported) {
    // With no error shader the fallback form is null. IsSupported must still say false, so it
    // cannot rest on comparing the form with a placeholder alone, as null would equal null.
    Morva::Shader* broken = NewShader("Shader \"Broken\" {");
    EXPECT_EQ(broken->GetShaderLabShader(), nullptr);
    EXPECT_FALSE(broken->IsSupported());
}

TEST_F(ShaderAssetTest, ShadowOnlySubShaderGainsThePlaceholdersFirstPass) {
    Morva::Shader* error = InstallErrorShader();
    // Without fixed function the state-only pass is removed, leaving the (programless) caster alone.
    GetGraphicsCaps().hasFixedFunction = false;
    Morva::Shader* shadow = NewShader(
        OnePassShader("ShadowOnly", "Pass { BlendOp Min } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } }"),
        "shadow");
    // The capability was needed only while the text was parsed above; it is put back at once
    // because the caps are shared by the whole process.
    ResetGraphicsCaps();
    ASSERT_TRUE(shadow->IsSupported()) << AssetTestConsole();
    Tintora::IntShader* form = shadow->GetShaderLabShader();
    Tintora::SubShader* sub = form->subShaders[size_t(form->activeSubShader)];
    // Two passes were declared, one was removed and one was inserted, so the count is again 2: the
    // placeholder's pass at index 0 and the caster moved to index 1.
    ASSERT_EQ(sub->passes.size(), 2u);
    Tintora::IntShader* placeholder = error->GetShaderLabShader();
    // Pointer equality shows that the inserted pass is shared with the error shader's form, so the
    // two forms have a common pass whose ownership must stay with one of them.
    EXPECT_EQ(sub->passes[0], placeholder->subShaders[size_t(placeholder->activeSubShader)]->passes[0]);
    EXPECT_EQ(shadow->GetShadowCasterPass(), sub->passes[1]);
    EXPECT_NE(AssetTestConsole().find("Inserting default pass"), std::string::npos);
}

TEST_F(ShaderAssetTest, FailedProgramsFallBackOnceAndTheListEmpties) {
    Morva::Shader* error = InstallErrorShader();
    Morva::Shader* shader = NewShader(OnePassShader("Failing"));
    ASSERT_TRUE(shader->IsSupported());
    Morva::Shader::AddFailedProgramShader(shader);
    // A null entry is counted like any other, giving 2 here, and the frame-end step has to get
    // past it and still empty the list.
    Morva::Shader::AddFailedProgramShader(nullptr);
    EXPECT_EQ(Morva::Shader::GetFailedProgramShaderCount(), 2u);
    // The player loop's frame-end step runs it.
    GetPlayerSeams().frameEndCleanup();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetShaderLabShader(), error->GetShaderLabShader());
    EXPECT_EQ(Morva::Shader::GetFailedProgramShaderCount(), 0u);
    // A second run on the empty list must change nothing: the shader already uses the placeholder
    // and keeps it.
    Morva::Shader::UnloadShadersWithFailedPrograms();
    EXPECT_EQ(shader->GetShaderLabShader(), error->GetShaderLabShader());
}

TEST_F(ShaderAssetTest, UnsupportedFormIsDroppedOnTheLoadingThreadAndParsedAgainWhenNeeded) {
    InstallErrorShader();
    Morva::Shader* broken = NewShader("Shader \"Later\" {");
    // Stands for the loading thread's step: it only drops the borrowed form and marks the shader
    // for parsing. The text itself is parsed again by ParseIfNeeded below.
    broken->AwakeAfterLoadThreaded();
    EXPECT_EQ(broken->GetShaderLabShader(), nullptr);
    EXPECT_TRUE(broken->GetNeedsParsing());
    broken->ParseIfNeeded();
    // The flag clears even though the text fails again, so a broken shader is not parsed anew on
    // every use.
    EXPECT_FALSE(broken->GetNeedsParsing());
    EXPECT_FALSE(broken->IsSupported());
}

TEST_F(ShaderAssetTest, WrittenShadersReadBackBaked) {
    Morva::Shader* dependency = NewShader(OnePassShader("Dep"));
    Morva::Shader* shader = NewShader(OnePassShader("Written"), "written-asset");
    shader->SetDependencies({dependency->GetInstanceID()});
    // Cleared so that the true value seen after reading must come from the stored record and not
    // from the source object's flag.
    shader->SetShaderIsBaked(false);
    std::vector<uint8_t> bytes = WriteObject(*shader);
    EXPECT_EQ(bytes.size() % 4, 0u);

    Morva::Shader* copy = CreateObject<Morva::Shader>();
    // Registered before the read, so the copy is destroyed even when the assertion below ends the
    // test.
    shaders.push_back(copy);
    ASSERT_TRUE(ReadObject(*copy, bytes));
    EXPECT_TRUE(copy->GetShaderIsBaked());
    EXPECT_EQ(copy->GetDependencies(), std::vector<int32_t>{dependency->GetInstanceID()});
    EXPECT_EQ(copy->GetScript(), shader->GetScript());
    // Reading fills in text, flag and dependencies; the declared name is checked only after the
    // awake step has worked on that text.
    copy->AwakeAfterLoad(0);
    EXPECT_STREQ(copy->GetName(), "Written");
}

TEST_F(ShaderAssetTest, DamagedShaderRecordsLeaveTheShaderAsItWas) {
    Morva::Shader* source = NewShader(OnePassShader("Source"));
    source->SetDependencies({source->GetInstanceID(), source->GetInstanceID()});
    std::vector<uint8_t> bytes = WriteObject(*source);
    // The dependency count sits right after the three aligned strings; the last 12 bytes are two references
    // and the flag word... find it from the end: count, 2 x (file ID, path ID), flag word.
    size_t countOffset = bytes.size() - 4 - 16 - 4;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Six bytes less removes the flag word and half of the last path ID, so the record ends inside
    // the dependency list.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + long(bytes.size() - 6));
    std::vector<uint8_t> oversized = bytes;
    // The offset is 24 bytes from the end: 4 for the count, 16 for two references of 8 bytes and 4
    // for the flag word. A count of 0x10000000 would need 2 GiB of references, so it has to be
    // refused before anything is allocated for it.
    PutInt32(oversized, countOffset, 0x10000000);
    std::vector<uint8_t> negative = bytes;
    PutInt32(negative, countOffset, -1);
    std::vector<uint8_t> hugeString = bytes;
    // Offset 0 holds the length of the first string, so this case fails at the very start of the
    // record, whereas the count cases fail after the strings have been read.
    PutInt32(hugeString, 0, 0x7FFFFFF0);
    Case cases[] = {{"truncated", truncated},
                    {"oversized count", oversized},
                    {"negative count", negative},
                    {"oversized name", hugeString},
                    {"empty", {}}};
    GraphicsCapturedLog log;
    for (const Case& c : cases) {
        Morva::Shader* target = NewShader(OnePassShader("Kept"), "kept-asset");
        // A value that no damaged record contains, so finding exactly {7} afterwards shows that
        // the list was neither cleared nor partly filled.
        target->SetDependencies({7});
        EXPECT_FALSE(ReadObject(*target, c.bytes)) << c.what;
        EXPECT_NE(target->GetScript().find("Kept"), std::string::npos) << c.what;
        EXPECT_EQ(target->GetDependencies(), std::vector<int32_t>{7}) << c.what;
        // The call is qualified because Shader overrides GetName with the declared name; the
        // stored asset name is what must have survived.
        EXPECT_STREQ(target->NamedObject::GetName(), "kept-asset") << c.what;
    }
}

TEST_F(ShaderAssetTest, BakedLookupMatchesOldBuiltinNamesAmongDependencies) {
    Morva::Shader* fast = NewShader(OnePassShader("Legacy Shaders/Diffuse Fast"));
    Morva::Shader* other = NewShader(OnePassShader("Other"));
    std::vector<int32_t> dependencies = {other->GetInstanceID(), fast->GetInstanceID()};
    // The short name matches the entry with the "Legacy Shaders/" prefix, although it is second in
    // the list and the first one is a different shader.
    EXPECT_EQ(FindShaderInDependencies("Diffuse Fast", dependencies, true), fast);
    EXPECT_EQ(FindShaderInDependencies("Other", dependencies, true), other);
    // Baked shaders never ask the name table.
    mapper->GetShaders().Add(NewShader(OnePassShader("OnlyInTable"))->GetInstanceID(), "OnlyInTable");
    EXPECT_EQ(FindShaderInDependencies("OnlyInTable", dependencies, true), nullptr);
    // A baked lookup reads the list without adding to it, whether it finds the name or not.
    EXPECT_EQ(dependencies.size(), 2u);
}

TEST_F(ShaderAssetTest, UnbakedLookupAsksTheTableAndRecordsEachShaderOnce) {
    Morva::Shader* base = NewShader(OnePassShader("Base/Thing"));
    mapper->GetShaders().Add(base->GetInstanceID(), "Base/Thing");
    std::vector<int32_t> dependencies;
    EXPECT_EQ(FindShaderInDependencies("Base/Thing", dependencies, false), base);
    EXPECT_EQ(FindShaderInDependencies("Base/Thing", dependencies, false), base);
    // Two successful lookups leave one entry: the shader is appended on the first and recognised
    // on the second.
    EXPECT_EQ(dependencies, std::vector<int32_t>{base->GetInstanceID()});
    EXPECT_EQ(FindShaderInDependencies("Missing", dependencies, false), nullptr);

    // Shader text finds its fallback through the same lookup.
    Morva::Shader* user = NewShader("Shader \"User\" { SubShader { Pass { Cull Sideways } } Fallback \"Base/Thing\" }");
    // A baked shader would search only its own dependencies, so the flag must be off for the
    // fallback name to reach the mapper's table.
    user->SetShaderIsBaked(false);
    EXPECT_TRUE(
        user->SetScriptText("Shader \"User\" { SubShader { Tags { \"Q\" = \"x\" } Pass { } } "
                            "Fallback \"Base/Thing\" }"));
    // Both texts name the same fallback, yet the list ends with a single reference to it.
    EXPECT_EQ(user->GetDependencies(), std::vector<int32_t>{base->GetInstanceID()});
}

TEST_F(ShaderAssetTest, ScriptMapperFindsByNameAndOldName) {
    Morva::Shader* bumped = NewShader(OnePassShader("Bumped Diffuse"));
    Morva::Shader* specular = NewShader(OnePassShader("Legacy Shaders/Lightmapped/Specular"));
    Morva::Shader* diffuse = NewShader(OnePassShader("Diffuse"));
    NameToObjectMap& table = mapper->GetShaders();
    table.Add(bumped->GetInstanceID(), "Bumped Diffuse");
    table.Add(specular->GetInstanceID(), "Legacy Shaders/Lightmapped/Specular");
    table.Add(diffuse->GetInstanceID(), "Diffuse");
    // The cases cover an exact name, names that resolve only through the old-name rules, and
    // misses. "Lightmapped/Glossy" leads to the Specular entry while "Glossy" alone does not,
    // matching is case-sensitive, and an empty name finds nothing.
    struct Case {
        const char* name;
        Morva::Shader* expected;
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
    Morva::Shader* first = NewShader(OnePassShader("Diffuse"));
    Morva::Shader* second = NewShader(OnePassShader("Diffuse"));
    Morva::Shader* hidden = NewShader(OnePassShader("Diffuse"));
    hidden->SetHideFlags(13);
    NameToObjectMap& table = mapper->GetShaders();
    table.Add(hidden->GetInstanceID(), "Diffuse");
    // Checked before the visible entries are added, since afterwards the hidden one can no longer
    // be the answer.
    EXPECT_EQ(mapper->FindShader("Diffuse"), hidden) << "a hidden entry is found when it is the only one";
    table.Add(first->GetInstanceID(), "Diffuse");
    table.Add(second->GetInstanceID(), "Diffuse");
    // Order follows instance IDs: the higher visible one wins, the hidden one never replaces it.
    Morva::Shader* higher = first->GetInstanceID() > second->GetInstanceID() ? first : second;
    EXPECT_EQ(mapper->FindShader("Diffuse"), higher);

    // An entry whose shader is gone is skipped.
    NameToObjectMap gone;
    // An ID that belongs to no object in the test, so the entry's name matches but its shader
    // cannot be resolved.
    gone.Add(0x7FFFFFF0, "Gone");
    gone.Add(first->GetInstanceID(), "Gone");
    EXPECT_EQ(gone.Find("Gone"), first);
    NameToObjectMap onlyGone;
    onlyGone.Add(0x7FFFFFF0, "Gone");
    EXPECT_EQ(onlyGone.Find("Gone"), nullptr);
}

TEST_F(ShaderAssetTest, ScriptMapperRecordsRoundTripAndRejectDamage) {
    Morva::Shader* a = NewShader(OnePassShader("A"));
    Morva::Shader* b = NewShader(OnePassShader("B"));
    ScriptMapper* source = CreateObject<ScriptMapper>();
    // Added in the opposite order to their creation, so sorted output cannot be mistaken for
    // insertion order.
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
    // Copies the first entry's 8-byte reference over the second's and leaves both names alone,
    // giving one reference with two names.
    std::memcpy(twice.data() + 4 + 16, twice.data() + 4, 8);
    ASSERT_TRUE(ReadObject(*mapper, twice));
    EXPECT_EQ(mapper->GetShaders().m_ObjectToName.size(), 1u);
    // Which shader has the lower ID is not assumed, so the expected name is worked out from the ID
    // stored first.
    EXPECT_EQ(mapper->FindShader(firstID == a->GetInstanceID() ? "A" : "B"), firstID == a->GetInstanceID() ? a : b);

    GraphicsCapturedLog log;
    std::vector<uint8_t> oversized = bytes;
    PutInt32(oversized, 0, 1000);
    // Exactly the 3 padding bytes of the last name are cut. All names are complete, but the record
    // still counts as damaged.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 3);
    for (const auto& damaged : {oversized, truncated}) {
        EXPECT_FALSE(ReadObject(*mapper, damaged));
        // The table held one entry since the duplicate record was read; an accepted read of the
        // undamaged bytes would have made it two.
        EXPECT_EQ(mapper->GetShaders().m_ObjectToName.size(), 1u) << "the previous table stays";
    }
}

// The committed built-in texts, found beside this suite's source.
std::string ReadBuiltinShaderText(const char* name) {
    std::string here = __FILE__;
    std::string path = here.substr(0, here.rfind('/')) + "/../builtin/" + name;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string and not an error, so callers must assert
    // that the text is not empty.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ShaderAssetTest, BuiltinShadersBuildOnEveryLevel) {
    std::string errorText = ReadBuiltinShaderText("Internal-ErrorShader.shader");
    std::string clearText = ReadBuiltinShaderText("Internal-Clear.shader");
    ASSERT_FALSE(errorText.empty());
    ASSERT_FALSE(clearText.empty());
    // Fixed-function passes only: the error shader needs no program, so every device runs it.
    EXPECT_EQ(errorText.find("Program"), std::string::npos);
    Morva::Shader* error = NewShader(errorText, "Internal-ErrorShader.shader");
    EXPECT_TRUE(error->IsSupported()) << AssetTestConsole();
    EXPECT_STREQ(error->GetName(), "Hidden/InternalErrorShader");
    Morva::Shader* clear = NewShader(clearText, "Internal-Clear.shader");
    ASSERT_TRUE(clear->IsSupported()) << AssetTestConsole();
    Tintora::IntShader* form = clear->GetShaderLabShader();
    // Eight passes are needed for all combinations of three mask bits.
    ASSERT_EQ(clear->GetPassCount(form->activeSubShader), 8);
    // Pass k clears the buffers of bit mask k: colour writes on bit 0, depth writes on bit 1.
    for (int k = 0; k < 8; ++k) {
        const Tintora::PassState& state = form->subShaders[size_t(form->activeSubShader)]->passes[size_t(k)]->state;
        // For k = 5 the bits 0 and 2 are set, so colour writes must be on and depth writes off.
        // Only bits 0 and 1 are compared here.
        EXPECT_EQ(state.colorMask.val != 0.0f, (k & 1) != 0) << k;
        EXPECT_EQ(state.zWrite.val != 0.0f, (k & 2) != 0) << k;
    }
}

TEST_F(ShaderAssetTest, ToolsWithoutADeviceLearnTheNameAndParseLater) {
    // Must come before the shader is made: with a device present, setting the text would build the
    // form straight away.
    DestroyGfxDevice();
    Morva::Shader* shader = NewShader(OnePassShader("Deferred/Name"));
    EXPECT_STREQ(shader->GetName(), "Deferred/Name");
    EXPECT_EQ(shader->GetShaderLabShader(), nullptr);
    EXPECT_TRUE(shader->GetNeedsParsing());
    // The new device is also what TearDown will destroy, so the member is updated along with the
    // global one.
    device = new AssetTestDevice();
    SetGfxDevice(device);
    shader->ParseIfNeeded();
    EXPECT_NE(shader->GetShaderLabShader(), nullptr);
}

}  // namespace shader_asset_tests

namespace material_tests {

using shader_asset_tests::ReadObject;
using shader_asset_tests::ShaderAssetTest;
using shader_asset_tests::WriteObject;

// Holds one property of each kind the material tests use: range, colour, vector and texture. The
// queue tag and the two passes feed the queue, tag and pass-count checks.
const char* const kPropertiesShader =
    "Shader \"Props\" { Properties { _Cutoff (\"Cut\", Range(0, 1)) = 0.5 _Color (\"Main\", Color) = (1, 1, 1, 1) "
    "_Vec (\"Vec\", Vector) = (1, 2, 3, 4) _MainTex (\"Tex\", 2D) = \"white\" {} } "
    "SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } Pass { } } }";
// Shares _Cutoff with the first shader but with 0.9 in place of 0.5, so a test can tell which
// shader or saved sheet a value came from.
const char* const kOtherShader =
    "Shader \"Other\" { Properties { _Cutoff (\"Cut\", Range(0, 1)) = 0.9 _Emission (\"E\", Float) = 2 } "
    "SubShader { Pass { } } }";

int PropertyID(const char* name) { return FastPropertyName(name).index; }

// Read through TestColorSpace whenever the material code asks, so a test switches conversion on
// with 1 and off with 0 between two calls.
int s_TestColorSpace = 0;
int TestColorSpace() { return s_TestColorSpace; }

// Adds materials to the shader fixture. They are kept in their own list so that they can be
// destroyed while their shaders still exist.
class MaterialTest : public ShaderAssetTest {
  protected:
    void SetUp() override {
        ShaderAssetTest::SetUp();
        s_TestColorSpace = 0;
        SetEffectiveColorSpaceQuery(&TestColorSpace);
        // The colour space is asked only once player settings exist; any object stands in for them here.
        if (GlobalManagerAt(kPlayerSettings) == nullptr) {
            SetGlobalManagerAt(kPlayerSettings, mapper);
            // Remembered so that TearDown empties the slot only if this fixture filled it, and a
            // manager that was there before stays.
            borrowedPlayerSettings = true;
        }
    }
    void TearDown() override {
        for (Morva::Material* material : materials) DestroySingleObject(material);
        materials.clear();
        SetEffectiveColorSpaceQuery(nullptr);
        // Has to happen before the base TearDown, which destroys the mapper this slot was lent.
        if (borrowedPlayerSettings) SetGlobalManagerAt(kPlayerSettings, nullptr);
        ShaderAssetTest::TearDown();
    }
    // Hands a material to TearDown for destruction. Each one may be passed only once, so results
    // that are expected to be an existing material, as in the instantiation test, are compared but
    // not kept.
    Morva::Material* Keep(Morva::Material* material) {
        materials.push_back(material);
        return material;
    }
    Morva::Material* WithShader(Morva::Shader* shader) {
        return Keep(Morva::Material::CreateMaterialWithShader(shader, 0));
    }
    std::vector<Morva::Material*> materials;
    bool borrowedPlayerSettings = false;
};

TEST_F(MaterialTest, NameQueueAndPassCountComeFromTheShader) {
    Morva::Shader* shader = NewShader(kPropertiesShader);
    Morva::Shader* diffuse = NewShader(shader_asset_tests::OnePassShader("Diffuse"), "diffuse-asset");
    EXPECT_STREQ(WithShader(diffuse)->GetName(), "Diffuse");
    Morva::Material* material = WithShader(shader);
    EXPECT_EQ(material->GetActualRenderQueue(), 3000);
    // A custom queue takes precedence over the 3000 that the shader's Transparent tag gave.
    material->SetCustomRenderQueue(2500);
    EXPECT_EQ(material->GetActualRenderQueue(), 2500);
    EXPECT_EQ(material->GetPassCount(), 2);
    EXPECT_EQ(material->GetTag("Queue", true, "none"), "Transparent");
    EXPECT_EQ(material->GetTag("Missing", true, "none"), "none");
}

TEST_F(MaterialTest, UndeclaredPropertiesLiveInTheSheetOnly) {
    Morva::Shader* shader = NewShader(kPropertiesShader);
    Morva::Material* material = WithShader(shader);
    int extra = PropertyID("_NotDeclared");
    material->SetFloat(extra, 4.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(extra), 4.0f);
    EXPECT_TRUE(material->HasProperty(extra));
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(extra), 0u);
    // Setting even the same shader builds the sheet afresh from its defaults and the saved values.
    // The undeclared value was never saved, so it is gone and reads as 0.
    material->SetShader(shader);
    EXPECT_FALSE(material->HasProperty(extra));
    EXPECT_FLOAT_EQ(material->GetFloat(extra), 0.0f);
}

TEST_F(MaterialTest, SavedValuesWinOverANewShadersDefaults) {
    Morva::Material* material = WithShader(NewShader(kPropertiesShader));
    int cutoff = PropertyID("_Cutoff");
    EXPECT_FLOAT_EQ(material->GetFloat(cutoff), 0.5f);
    material->SetFloat(cutoff, 0.3f);
    material->SetShader(NewShader(kOtherShader));
    // The saved 0.3 beats the new shader's default of 0.9, while _Emission below was never saved
    // and therefore takes the new default of 2.
    EXPECT_FLOAT_EQ(material->GetFloat(cutoff), 0.3f);
    EXPECT_FLOAT_EQ(material->GetFloat(PropertyID("_Emission")), 2.0f);
    // The saved sheet kept what the first shader declared.
    EXPECT_EQ(material->GetSavedProperties().m_Colors.count(PropertyID("_Color")), 1u);
    // Texture companions are not saved as colours; the texture's environment has the defaults.
    EXPECT_EQ(material->GetSavedProperties().m_Colors.count(PropertyID("_MainTex_ST")), 0u);
    const MorvaTexEnv& env = material->GetSavedProperties().m_TexEnvs.at(PropertyID("_MainTex"));
    EXPECT_EQ(env.m_Scale.x, 1.0f);
    EXPECT_EQ(env.m_Offset.y, 0.0f);
    EXPECT_EQ(env.m_Texture, 0);
}

TEST_F(MaterialTest, ColoursConvertInLinearSpaceOnly) {
    Morva::Material* material = WithShader(NewShader(kPropertiesShader));
    int color = PropertyID("_Color");
    int vec = PropertyID("_Vec");
    s_TestColorSpace = 1;
    material->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const float* sheet = material->GetProperties()->FindVector(color);
    // The sRGB curve gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214. Alpha is not a colour
    // channel and stays 0.5.
    EXPECT_NEAR(sheet[0], 0.214f, 0.001f);
    EXPECT_FLOAT_EQ(sheet[3], 0.5f);
    // The saved sheet keeps the value as it was given; only the runtime sheet is converted, so
    // stored materials do not depend on the colour space.
    EXPECT_FLOAT_EQ(material->GetSavedProperties().m_Colors.at(color).r, 0.5f);
    EXPECT_NEAR(material->GetColor(color).r, 0.5f, 0.0005f);
    // Above 1 the power alone applies in both directions.
    material->SetColorComponent(color, 0, 2.0f);
    EXPECT_NEAR(material->GetProperties()->FindVector(color)[0], std::pow(2.0f, 2.4f), 1e-4f);
    // The exponent on the way back is 0.41666 and not exactly 1 / 2.4, so 2 returns as about
    // 1.99998. The test repeats that arithmetic instead of expecting 2.
    EXPECT_NEAR(material->GetColor(color).r, std::pow(std::pow(2.0f, 2.4f), 0.41666f), 1e-4f);
    // A plain vector is never converted.
    material->SetColor(vec, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(material->GetProperties()->FindVector(vec)[0], 0.5f);
    s_TestColorSpace = 0;
    material->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(material->GetProperties()->FindVector(color)[0], 0.5f);
}

TEST_F(MaterialTest, TextureScaleAndOffsetDefaults) {
    Morva::Material* material = WithShader(NewShader(kPropertiesShader));
    int unknown = PropertyID("_Nowhere");
    // An unknown texture name reads as the identity transform, scale 1 and offset 0, so it leaves
    // coordinates unchanged.
    EXPECT_EQ(material->GetTextureScale(unknown).x, 1.0f);
    EXPECT_EQ(material->GetTextureOffset(unknown).x, 0.0f);
    int mainTex = PropertyID("_MainTex");
    material->SetTextureScale(mainTex, Vector2f(2.0f, 3.0f));
    material->SetTextureOffset(mainTex, Vector2f(0.25f, 0.5f));
    EXPECT_EQ(material->GetTextureScale(mainTex).y, 3.0f);
    EXPECT_EQ(material->GetTextureOffset(mainTex).x, 0.25f);
    // Scale and offset are also written to the saved environment, from where they can outlive a
    // rebuilt sheet.
    EXPECT_EQ(material->GetSavedProperties().m_TexEnvs.at(mainTex).m_Scale.x, 2.0f);
}

TEST_F(MaterialTest, InstantiatedCopiesBelongToTheirOwner) {
    Morva::Material* source = WithShader(NewShader(kPropertiesShader));
    source->SetName("Base");
    // Without an owner there is nobody to hold a copy, so the source itself comes back and must
    // not be kept a second time.
    EXPECT_EQ(Morva::Material::GetInstantiatedMaterial(source, nullptr), source);
    Morva::Material* ownerA = WithShader(NewShader(kOtherShader));
    Morva::Material* ownerB = WithShader(NewShader(kOtherShader));
    Morva::Material* copy = Keep(Morva::Material::GetInstantiatedMaterial(source, ownerA));
    EXPECT_NE(copy, source);
    EXPECT_STREQ(copy->GetName(), "Base (Instance)");
    // The copy already belongs to ownerA, so asking again returns it instead of making one copy
    // per call.
    EXPECT_EQ(Morva::Material::GetInstantiatedMaterial(copy, ownerA), copy);
    Morva::Material* second = Keep(Morva::Material::GetInstantiatedMaterial(copy, ownerB));
    // ownerB is a different owner, so the copy is copied in turn and the suffix is added to a name
    // that already has it.
    EXPECT_STREQ(second->GetName(), "Base (Instance) (Instance)");
    // The owners' shader has 0.9 as its default; reading 0.5 shows that values come from the
    // copied material and not from the owner.
    EXPECT_FLOAT_EQ(second->GetFloat(PropertyID("_Cutoff")), 0.5f);

    // A null source copies the default diffuse material (the error shader's when no "Diffuse" is named).
    InstallErrorShader();
    Morva::Material* fromNull = Keep(Morva::Material::GetInstantiatedMaterial(nullptr, ownerA));
    EXPECT_NE(std::string(fromNull->GetName()).find(" (Instance)"), std::string::npos);
    Keep(Morva::Material::GetDefaultDiffuse());
}

TEST_F(MaterialTest, NullShaderFallsBackToTheErrorShaderButKeepsTheSheet) {
    Morva::Shader* error = InstallErrorShader();
    Morva::Material* material = WithShader(NewShader(kPropertiesShader));
    material->SetShader(nullptr);
    EXPECT_EQ(material->GetShader(), error);
    // The error shader declares no properties, so 0.5 is the first shader's default carried over
    // the change.
    EXPECT_FLOAT_EQ(material->GetFloat(PropertyID("_Cutoff")), 0.5f);
}

TEST_F(MaterialTest, KeywordsJoinTheGlobalSetOnlyDuringSetPass) {
    Morva::Material* material = WithShader(NewShader(kPropertiesShader));
    material->EnableKeyword("MATERIAL_TEST_ON");
    ShaderKeywordSet set = material->GetShaderKeywordSet();
    material->EnableKeyword("MATERIAL_TEST_ON");
    EXPECT_EQ(material->GetShaderKeywords().size(), 1u);
    // Enabling a keyword twice must neither repeat it in the list nor alter the bit set.
    EXPECT_EQ(material->GetShaderKeywordSet(), set);
    ShaderKeywordSet before = GetGlobalKeywords();
    device->ClearCalls();
    EXPECT_NE(material->SetPass(1, 0), nullptr);
    EXPECT_FALSE(device->GetCalls().empty()) << "the pass reached the device";
    // The material's keywords are merged into the global set to choose programs and taken out
    // again before SetPass returns, or they would leak into the next material drawn.
    EXPECT_EQ(GetGlobalKeywords(), before);
    EXPECT_FALSE(material->GetPropertiesChanged());

    // Indices beyond the shader's counts draw nothing.
    GraphicsCapturedLog log;
    // The arguments are pass and sub-shader. The shader has passes 0 and 1 in a single sub-shader,
    // so 2, sub-shader 1 and -1 are each just outside, and each logs one message.
    EXPECT_EQ(material->SetPass(2, 0), nullptr);
    EXPECT_EQ(material->SetPass(0, 1), nullptr);
    EXPECT_EQ(material->SetPass(-1, 0), nullptr);
    EXPECT_EQ(log.Count("does not exist"), 3u);
    // A refused pass must leave the global keywords alone just as a drawn one does.
    EXPECT_EQ(GetGlobalKeywords(), before);
}

TEST_F(MaterialTest, StoredMaterialsRoundTripInNameOrder) {
    Morva::Shader* shader = NewShader(kOtherShader);
    Morva::Material* material = WithShader(shader);
    material->SetName("Stored");
    material->SetShaderKeywords({"A_ON", "B_ON"});
    material->SetCustomRenderQueue(2450);
    // Whatever order the names were interned in, the file holds them in name order.
    std::vector<uint8_t> bytes = WriteObject(*material);
    std::string text(bytes.begin(), bytes.end());
    ASSERT_NE(text.find("_Cutoff"), std::string::npos);
    EXPECT_LT(text.find("_Cutoff"), text.find("_Emission"));

    Morva::Material* copy = Keep(CreateObject<Morva::Material>());
    ASSERT_TRUE(ReadObject(*copy, bytes));
    // Reading alone restores the stored fields; the awake step comes before the checks on
    // shader-dependent values, as it does for loaded assets.
    copy->AwakeAfterLoad(0);
    EXPECT_STREQ(copy->GetName(), "Stored");
    EXPECT_EQ(copy->GetShaderID(), shader->GetInstanceID());
    EXPECT_EQ(copy->GetShaderKeywords(), (std::vector<std::string>{"A_ON", "B_ON"}));
    EXPECT_EQ(copy->GetActualRenderQueue(), 2450);
    EXPECT_FLOAT_EQ(copy->GetFloat(PropertyID("_Cutoff")), 0.9f);

    // Damaged records are refused and leave the material as it was.
    GraphicsCapturedLog log;
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 5);
    std::vector<uint8_t> oversized = bytes;
    // The offset is 20: 4 for the name length, 8 for "Stored" with its 6 characters rounded up to
    // a multiple of 4, and 8 for the shader reference.
    size_t keywordCount = 4 + ((std::string("Stored").size() + 3) & ~size_t(3)) + 8;
    shader_asset_tests::PutInt32(oversized, keywordCount, 0x20000000);
    for (const auto& damaged : {truncated, oversized}) {
        // A new target for each record, so the values checked below were set just before the
        // refused read.
        Morva::Material* target = Keep(CreateObject<Morva::Material>());
        target->SetName("Before");
        target->SetCustomRenderQueue(1234);
        EXPECT_FALSE(ReadObject(*target, damaged));
        EXPECT_STREQ(target->GetName(), "Before");
        EXPECT_EQ(target->GetCustomRenderQueue(), 1234);
        EXPECT_TRUE(target->GetShaderKeywords().empty());
    }
}

TEST_F(MaterialTest, UnresolvedShaderReferenceDrawsWithTheErrorShader) {
    Morva::Shader* error = InstallErrorShader();
    Morva::Material* material = WithShader(NewShader(kOtherShader));
    material->SetName("");
    std::vector<uint8_t> bytes = WriteObject(*material);
    // With an empty name the shader reference follows the name's length word: point it at nothing.
    std::vector<uint8_t> gone = bytes;
    shader_asset_tests::PutInt32(gone, 4, 0x7FFFFFF0);
    Morva::Material* orphan = Keep(CreateObject<Morva::Material>());
    ASSERT_TRUE(ReadObject(*orphan, gone));
    orphan->AwakeAfterLoad(0);
    EXPECT_EQ(orphan->GetShaderID(), 0x7FFFFFF0);
    EXPECT_EQ(orphan->GetShader(), error);
    EXPECT_EQ(orphan->GetPassCount(), 1);
    EXPECT_NE(orphan->SetPass(0, 0), nullptr);
}

// A material whose shader has no runtime form yet (it waits for a device) has no sheet, however often its values are
// set; the first set after the shader goes (the error shader standing in) builds the sheet, and so does the first
// after the shader gains its form.
TEST_F(MaterialTest, AShaderWithoutAFormLeavesTheSheetUnbuiltUntilItGoesOrGainsOne) {
    const int color = PropertyID("_Color");
    Morva::Shader* error = InstallErrorShader();
    // Only after the error shader has been parsed: it keeps its form, while the two shaders made
    // next can only wait for a device.
    DestroyGfxDevice();
    Morva::Shader* waiting = NewShader(kPropertiesShader);
    Morva::Shader* leaving = NewShader(kOtherShader);
    ASSERT_EQ(waiting->GetShaderLabShader(), nullptr);
    ASSERT_NE(error->GetShaderLabShader(), nullptr);
    Morva::Material* material = WithShader(waiting);
    Morva::Material* orphan = WithShader(leaving);
    // Two rounds, because the second set must also find the sheet missing and cope with it, not
    // just the first.
    for (float r : {0.25f, 0.5f}) {
        material->SetColor(color, ColorRGBAf(r, 0, 0, 1));
        orphan->SetColor(color, ColorRGBAf(r, 0, 0, 1));
        EXPECT_EQ(material->GetProperties(), nullptr);
        EXPECT_EQ(orphan->GetProperties(), nullptr);
        EXPECT_EQ(material->GetColor(color).r, 0.0f);
    }
    // Taken out of the fixture's list before it is destroyed, or TearDown would destroy it a
    // second time.
    shaders.erase(std::find(shaders.begin(), shaders.end(), leaving));
    DestroySingleObject(leaving);
    orphan->SetColor(color, ColorRGBAf(0.75f, 0, 0, 1));
    EXPECT_EQ(orphan->GetShader(), error);
    EXPECT_NE(orphan->GetProperties(), nullptr);

    device = new shader_asset_tests::AssetTestDevice();
    SetGfxDevice(device);
    waiting->ParseIfNeeded();
    // Gaining a form does not by itself touch the material; this next set builds the sheet, and
    // the new value must be in it.
    material->SetColor(color, ColorRGBAf(0.125f, 0, 0, 1));
    ASSERT_NE(material->GetProperties(), nullptr);
    EXPECT_EQ(material->GetColor(color).r, 0.125f);
}

}  // namespace material_tests
