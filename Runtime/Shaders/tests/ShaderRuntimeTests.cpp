/*
 * Tests the value side of shader rendering on a null graphics device: keyword bits, property
 * sheets with their fallback chain, texture environments, combiner words and material property
 * blocks. Sheets hold floats, vectors, matrices and texture environments under integer name ids,
 * and a lookup that misses in one place moves on to the next and reports which one answered.
 * Textures and environments point at each other, so several cases check that either side can go
 * first. The fixture builds the device and the process-wide tables before each of its cases and
 * takes them down afterwards, so expected indices such as keyword 19 hold whatever ran before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/Texture.h"

namespace {

// A texture of any dimension and size, as the sheets and environments see one.
class SheetTestTexture : public Morva::Texture {
  public:
    static constexpr int kClassID = 241;
    static constexpr const char* kClassName = "SheetTestTexture";
    SheetTestTexture(MemoryLabel label, int mode) : Morva::Texture(label, mode) {}
    // Returns the id that RegisterClass enters in the registry, so an object and its registration
    // agree on the class.
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        // Registered as a child of Morva::Texture with its own size and producer, so instances are
        // made through the object system, as MakeTexture does with CreateObject.
        AddClassToRegistry(kClassID, Morva::Texture::kClassID, kClassName, sizeof(SheetTestTexture),
                           &ProduceObject<SheetTestTexture>, false);
    }
    // Returns a plain field, which lets one class stand in for a 2D texture (2), a 3D texture (3)
    // or a cubemap (4).
    int GetDimension() const override { return dimension; }
    // There are no pixels behind this texture: extraction reports failure and the upload and
    // unload hooks do nothing, so only ids, sizes and bindings are under test.
    bool ExtractImage(ImageReference*, int) const override { return false; }
    int GetDataWidth() const override { return width; }
    int GetDataHeight() const override { return height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    // Sends no notification, unlike SetUVScale, so MakeTexture calls it before the texture is
    // bound to anything.
    void SetTexelSize(float x, float y) {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }
    void SetUVScale(float x, float y) {
        m_UVScaleX = x;
        m_UVScaleY = y;
        // Pushes the new scale to the environments already using this texture; without it they
        // would go on showing the old one in their _ST vectors.
        NotifyUVScaleChanged();
    }
    int dimension = 2;
    int width = 64;
    int height = 32;
};

// Each case: the object model, a null device and the sheet statics, fresh process-wide tables.
class ShaderRuntimeTest : public ::testing::Test {
  protected:
    // The tables are reset before the device and the sheet statics are created, so both start from
    // empty state.
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        ResetGraphicsProcessTables();
        SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
    }
    // Runs roughly in reverse of SetUp: textures go while the sheet statics and the device still
    // exist, then the statics, and the device last. Sheets are not tracked here, so each test
    // releases the ones it creates.
    void TearDown() override {
        for (Morva::Texture* texture : textures) DestroySingleObject(texture);
        Tintora::StaticCleanup();
        DestroyGfxDevice();
    }
    // The fixture owns the result through the textures list. A test that destroys a texture itself
    // must take it off the list first, or TearDown destroys it a second time. The texel size is
    // the inverse of the size, so 64 x 32 gives 1/64 and 1/32.
    SheetTestTexture* MakeTexture(int dimension, int width = 64, int height = 32) {
        SheetTestTexture* texture = CreateObject<SheetTestTexture>();
        texture->dimension = dimension;
        texture->width = width;
        texture->height = height;
        texture->SetTexelSize(1.0f / float(width), 1.0f / float(height));
        textures.push_back(texture);
        return texture;
    }
    // Turns a property name into the integer that sheets and blocks use as key; asking again for
    // the same name within a test gives the same id.
    static int ID(const char* name) { return FastPropertyName(name).index; }
    std::vector<Morva::Texture*> textures;
};

// --- Keywords ------------------------------------------------------------------------------------

TEST_F(ShaderRuntimeTest, KeywordsBuiltinsFirstThenNewNamesUpToSixtyFour) {
    // The built-in keywords take indices 0 to 18, so the first new name gets 19. Asking for a name
    // that exists, built-in or not, returns its old index and uses no slot.
    EXPECT_EQ(ShaderKeyword::Create("MY_FIRST_KEYWORD"), 19);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_SCREEN"), 7);
    EXPECT_EQ(ShaderKeyword::Create("MY_FIRST_KEYWORD"), 19);
    EXPECT_EQ(ShaderKeyword::Create("spot"), 20) << "keywords are case-sensitive";
    // 19 and 20 are taken by now, so this fills slots 21 to 63 and leaves the table exactly full
    // at 64, one slot for each bit of the set.
    for (int i = 21; i < 64; ++i) EXPECT_EQ(ShaderKeyword::Create(("K" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(ShaderKeyword::GetKeywordCount(), 64);
    // A 65th name is refused and registers nothing; callers skip it instead of shifting by it.
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), -1);
    EXPECT_EQ(ShaderKeyword::GetKeywordCount(), 64);
    ShaderKeywordSet set = 0;
    // Create returns -1 here, and EnableKeyword must leave the set alone for it, since shifting by
    // a negative count is undefined.
    EnableKeyword(set, ShaderKeyword::Create("ONE_TOO_MANY"));
    EXPECT_EQ(set, 0u);

    ShaderKeywordSet material = 0;
    EnableKeyword(material, ShaderKeyword::Create("SPOT"));
    EnableKeyword(material, ShaderKeyword::Create("LIGHTMAP_ON"));
    // SPOT is index 0 and LIGHTMAP_ON is index 13, so the mask is 0x1 + 0x2000 = 0x2001; disabling
    // index 0 then leaves 0x2000.
    EXPECT_EQ(material, 0x2001u);
    DisableKeyword(material, 0);
    EXPECT_EQ(material, 0x2000u);
    ResetGraphicsProcessTables();
    EXPECT_EQ(ShaderKeyword::Create("ANOTHER"), 19) << "the reset starts a new table";
}

// --- Property sheets -----------------------------------------------------------------------------

TEST_F(ShaderRuntimeTest, LookupsReportWhereTheValueCameFrom) {
    // The source codes seen in this test are 0 for the sheet itself, 1 for the global sheet, 2 for
    // the device's built-in values, 3 for an invalid id and 4 for a value found nowhere.
    Tintora::PropertySheet* sheet = new Tintora::PropertySheet();
    Tintora::PropertySheet* global = Tintora::GetGlobalProperties();
    int own = ID("_OwnValue"), globalOnly = ID("_GlobalValue"), both = ID("_BothValue"), none = ID("_Nowhere");
    sheet->SetFloat(own, 1.5f);
    sheet->SetFloat(both, 2.5f);
    // Stored in both sheets with different values, so the result shows that the sheet's own 2.5
    // hides the global 9.
    global->SetFloat(both, 9.0f);
    global->SetFloat(globalOnly, 3.5f);
    float time[4] = {7, 8, 9, 10};
    std::memcpy(GetGfxDevice().GetBuiltinParamValues().GetVectorParam(kShaderVecTime), time, sizeof(time));
    // The sheet's 100 must lose: a built-in id is answered by the device before the sheet is
    // consulted, and a float lookup of a built-in vector yields its first component, 7.
    sheet->SetFloat(ID("_Time"), 100.0f);

    struct Case {
        int id;
        float value;
        int source;
    } cases[] = {{-1, 0.0f, 3},   {ID("_Time"), 7.0f, 2}, {own, 1.5f, 0},
                 {both, 2.5f, 0}, {globalOnly, 3.5f, 1},  {none, 0.0f, 4}};
    for (const Case& c : cases) {
        // -9 is none of the expected codes, so a lookup that forgets to write its source fails the
        // check.
        int source = -9;
        EXPECT_EQ(Tintora::PropertySheet::GetFloatWithFallback(sheet, c.id, &source), c.value) << c.id;
        EXPECT_EQ(source, c.source) << c.id;
    }
    int source = -9;
    EXPECT_EQ(Tintora::PropertySheet::GetVectorWithFallback(sheet, ID("_Time"), &source)[3], 10.0f);
    EXPECT_EQ(source, 2);

    int buffer = ID("_Buffer");
    // The handle 0 does not end the search the way a stored float would; the lookup goes on to the
    // global sheet and finds 77.
    sheet->SetBuffer(buffer, 0);
    global->SetBuffer(buffer, 77);
    EXPECT_EQ(Tintora::PropertySheet::GetBufferWithFallback(sheet, buffer, &source), 77u);
    EXPECT_EQ(source, 1) << "a stored handle of 0 counts as absent";
    sheet->Release();
}

TEST_F(ShaderRuntimeTest, MatricesArePassedOverWhenTooShortAndTheStoreStaysBounded) {
    Tintora::PropertySheet* sheet = new Tintora::PropertySheet();
    int matrix = ID("_SomeMatrix");
    float nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    float sixteen[16];
    for (int i = 0; i < 16; ++i) sixteen[i] = float(100 + i);
    // The sheet has only 9 floats under this id and the global sheet has 16. A request for 16 must
    // skip the short entry, since the caller would read past its end, while a request for 9 is met
    // by the sheet itself.
    sheet->SetMatrix(matrix, 9, nine);
    Tintora::GetGlobalProperties()->SetMatrix(matrix, 16, sixteen);
    int count = 0, source = 0;
    const float* found = Tintora::PropertySheet::GetMatrixWithFallback(sheet, matrix, 16, &count, &source);
    EXPECT_EQ(source, 1);
    EXPECT_EQ(found[0], 100.0f);
    found = Tintora::PropertySheet::GetMatrixWithFallback(sheet, matrix, 9, &count, &source);
    EXPECT_EQ(source, 0);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(found[8], 9.0f);
    found = Tintora::PropertySheet::GetMatrixWithFallback(sheet, ID("_NoMatrix"), 16, &count, &source);
    EXPECT_EQ(source, 4);
    // With no match anywhere the caller still gets a readable matrix, the identity, rather than
    // null; only source 4 tells that nothing was found.
    EXPECT_EQ(found[0], 1.0f);
    EXPECT_EQ(found[1], 0.0f);

    // 16 then 32 moves the entry to the end; alternating afterwards reuses that room.
    Tintora::PropertySheet* store = new Tintora::PropertySheet();
    float big[32];
    for (int i = 0; i < 32; ++i) big[i] = float(i);
    store->SetMatrix(matrix, 16, sixteen);
    store->SetMatrix(matrix, 32, big);
    // The 32 floats do not fit in the room of the first 16, so they are appended and the store
    // holds 16 + 32 = 48.
    EXPECT_EQ(store->GetMatrixStoreSize(), 48u);
    store->SetMatrix(matrix, 16, sixteen);
    const float* values = store->FindMatrix(matrix, &count);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(values[0], 100.0f);
    // Two lookups with no write between them give the same address, so finding a matrix does not
    // move it.
    EXPECT_EQ(values - store->FindMatrix(matrix, &count), 0);
    // Sizes alternate a hundred times; if each growth back to 32 appended again, the store would
    // gain 32 floats every round instead of staying at 48.
    for (int round = 0; round < 100; ++round) {
        store->SetMatrix(matrix, 32, big);
        store->SetMatrix(matrix, 16, sixteen);
    }
    EXPECT_EQ(store->GetMatrixStoreSize(), 48u);
    store->SetMatrix(matrix, 32, big);
    // Reads the last of the 32 values, which would be wrong if the entry had come back with room
    // for 16 only.
    EXPECT_EQ(store->FindMatrix(matrix, &count)[31], 31.0f);
    sheet->Release();
    store->Release();
}

TEST_F(ShaderRuntimeTest, TexturesKeepTheirCompanionsAndReportMismatchedDimensions) {
    Tintora::PropertySheet* sheet = new Tintora::PropertySheet();
    int mainTex = ID("_MainTex");
    SheetTestTexture* flat = MakeTexture(2, 64, 32);
    GraphicsCapturedLog log;
    // Assigning a texture also creates two vectors beside it: _MainTex_ST with scale x, scale y,
    // offset x, offset y, and _MainTex_TexelSize with 1/width, 1/height, width, height. For 64 x
    // 32 the latter is 1/64, 1/32, 64, 32.
    Tintora::TexEnv* env = sheet->SetTexture(mainTex, flat);
    EXPECT_EQ(log.messages.size(), 0u) << "a new property accepts any dimension";
    EXPECT_EQ(env->GetAssignedTextureID(), int(flat->GetTextureID()));
    const float* st = sheet->FindVector(ID("_MainTex_ST"));
    const float* texelSize = sheet->FindVector(ID("_MainTex_TexelSize"));
    EXPECT_EQ(st[0], 1.0f);
    EXPECT_EQ(st[2], 0.0f);
    EXPECT_FLOAT_EQ(texelSize[0], 1.0f / 64);
    EXPECT_EQ(texelSize[3], 32.0f);

    sheet->SetTextureScale(mainTex, 2, 3);
    sheet->SetTextureOffset(mainTex, 0.25f, 0.5f);
    // st was fetched before the scale and offset were set, so this also checks that the companion
    // is updated in place rather than stored anew.
    EXPECT_EQ(st[0], 2.0f);
    EXPECT_EQ(st[1], 3.0f);
    EXPECT_EQ(st[3], 0.5f);
    // The companion is an ordinary vector: setting it changes what the entry shows.
    sheet->SetVectorComponents(ID("_MainTex_ST"), 5, 6, 7, 8);
    EXPECT_EQ(sheet->GetTexEnv(mainTex)->scaleOffset[0], 5.0f);

    sheet->SetTexture(mainTex, nullptr);
    // With no texture bound the size falls back to 1, so shader code dividing by it or multiplying
    // with it still gets finite numbers.
    EXPECT_EQ(texelSize[0], 1.0f);
    EXPECT_EQ(texelSize[2], 1.0f);

    int declared = ID("_Declared2D");
    // The dimension is declared before the assignment because only a declared environment has
    // something to compare with; _MainTex above had none and took its texture silently.
    sheet->GetOrCreateTexEnv(declared).texEnv->SetDeclaredDimension(2);
    SheetTestTexture* volume = MakeTexture(3);
    env = sheet->SetTexture(declared, volume);
    // One assignment logs twice, once with the property name and once without; the unnamed form is
    // also what TexEnv::SetTexture reports when called directly, as a later test does. The
    // mismatch is an error message, not a refusal.
    EXPECT_EQ(log.Count("Error assigning 3D texture to 2D texture property '_Declared2D': Dimensions must match"), 1u);
    EXPECT_EQ(log.Count("Error assigning 3D texture to 2D texture property: Dimensions must match"), 1u);
    EXPECT_EQ(env->GetBoundDimension(), 3) << "the texture stays bound";
    sheet->Release();
}

TEST_F(ShaderRuntimeTest, TextureLookupsFallBackThroughDefaultsAndTheGlobalSheet) {
    Tintora::PropertySheet* sheet = new Tintora::PropertySheet();
    int mainTex = ID("_MainTex");
    sheet->SetTexture(mainTex, MakeTexture(2));
    int source = -1;
    // The sheet has _MainTex, but as 2D, and a cubemap is asked for. The lookup returns the
    // default environment for dimension 4 with source 4 instead of one of the wrong shape.
    Tintora::TexEnv* env = Tintora::PropertySheet::GetTextureWithFallback(sheet, mainTex, 4, &source);
    EXPECT_EQ(source, 4);
    EXPECT_EQ(env, Tintora::GetDefaultTexEnv(4));
    env = Tintora::PropertySheet::GetTextureWithFallback(sheet, mainTex, 2, &source);
    EXPECT_EQ(source, 0);
    EXPECT_EQ(env, sheet->FindTexEnv(mainTex));

    // No texture of its own, defaulting to the built-in white.
    Tintora::ParserTexEnvDefault parsed;
    parsed.textureName = "white";
    parsed.textureDimension = 2;
    int bump = ID("_BumpMap");
    Tintora::TexEnv& whiteEnv = GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(0);
    // Besides filling the environment this writes the size vector into built-in vector slot 85;
    // component 2 is the width, hence the 4 checked below.
    Tintora::TexEnv::SetBuiltinTexture(whiteEnv, MakeTexture(2, 4, 4), nullptr, 85);
    // The entry holds a default name but no texture, so the lookup follows the name "white" to the
    // device's environment and reports source 2, not 0.
    sheet->GetOrCreateTexEnv(bump).texEnv->CopyFrom(Tintora::TexEnv(parsed));
    env = Tintora::PropertySheet::GetTextureWithFallback(sheet, bump, 2, &source);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(env, &whiteEnv);
    EXPECT_EQ(GetGfxDevice().GetBuiltinParamValues().GetVectorParam(85)[2], 4.0f);

    int dimension = 0, texGen = 0;
    Tintora::PropertySheet::GetTexEnvDimensionAndTexGen(sheet, ID("_Missing"), &dimension, &texGen);
    // A property that does not exist reports -1 for both outputs, overwriting the zeros they start
    // with.
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
    sheet->Release();
}

TEST_F(ShaderRuntimeTest, CopiedSheetsOwnTheirEnvironmentsAndValues) {
    Tintora::PropertySheet* source = new Tintora::PropertySheet();
    int mainTex = ID("_MainTex");
    source->SetTexture(mainTex, MakeTexture(2));
    source->SetTextureScale(mainTex, 2, 2);
    source->SetFloat(ID("_Glossiness"), 0.5f);
    source->AddColorProperty(ID("_Color"));
    Tintora::PropertySheet* copy = new Tintora::PropertySheet(*source);
    // Environments must be cloned, not shared. Sharing one would let the copy's SetTexture and
    // SetTextureScale below change the source as well.
    EXPECT_NE(copy->FindTexEnv(mainTex), source->FindTexEnv(mainTex));
    EXPECT_EQ(copy->FindTexEnv(mainTex)->GetOwner(), copy);
    EXPECT_EQ(copy->FindVector(ID("_MainTex_ST"))[0], 2.0f);
    EXPECT_TRUE(copy->IsColorProperty(ID("_Color")));
    SheetTestTexture* other = MakeTexture(2);
    copy->SetTexture(mainTex, other);
    copy->SetTextureScale(mainTex, 4, 4);
    EXPECT_NE(source->FindTexEnv(mainTex)->GetAssignedTextureID(), int(other->GetTextureID()));
    EXPECT_EQ(source->FindVector(ID("_MainTex_ST"))[0], 2.0f);
    EXPECT_TRUE(copy->HasProperty(ID("_Glossiness")));
    EXPECT_FALSE(copy->HasProperty(ID("_Color"))) << "colour membership alone is no value";
    // 344 + 8 x (1 float + 1 colour) + 20 x 2 vectors + 28 x 1 texture.
    EXPECT_EQ(copy->GetMemoryEstimate(), 344 + 16 + 40 + 28);
    source->Release();
    copy->Release();
}

TEST_F(ShaderRuntimeTest, EnvironmentsFollowTheirTextureAndForgetItWhenEitherGoes) {
    Tintora::PropertySheet* sheet = new Tintora::PropertySheet();
    int mainTex = ID("_MainTex"), detail = ID("_DetailTex");
    SheetTestTexture* texture = MakeTexture(2);
    Tintora::TexEnv* first = sheet->SetTexture(mainTex, texture);
    Tintora::TexEnv* second = sheet->SetTexture(detail, texture);
    // The texture counts environments, not sheets: two properties of one sheet make two users.
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);
    EXPECT_EQ(first->GetRegisteredTexture(), texture);

    sheet->SetTextureScale(mainTex, 2, 2);
    texture->SetUVScale(0.5f, 0.25f);
    EXPECT_EQ(first->GetTexelScaleX(), 0.5f);
    EXPECT_EQ(sheet->FindVector(ID("_MainTex_ST"))[0], 1.0f) << "scale 2 times texel scale 0.5";
    // The detail texture keeps its scale of 1, so its y entry is 1 times 0.25. One change on the
    // texture reached both environments.
    EXPECT_EQ(sheet->FindVector(ID("_DetailTex_ST"))[1], 0.25f);
    texture->SetMipBias(1.5f);
    EXPECT_EQ(second->GetMipBias(), 1.5f);

    // The first user leaves; the last one takes its place in the list and learns its new index.
    sheet->SetTexture(mainTex, nullptr);
    EXPECT_EQ(first->GetRegisteredTexture(), nullptr);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1u);
    // Each environment remembers its position in the texture's user list, which makes removal
    // possible without a search. After the last entry is moved into the gap its index has to
    // change from 1 to 0, or its own removal would hit the wrong slot.
    EXPECT_EQ(second->GetTextureUserIndex(), 0);
    // A copied sheet's environments register with the same texture and leave with the copy.
    Tintora::PropertySheet* copy = new Tintora::PropertySheet(*sheet);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);
    copy->Release();
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1u);

    // The texture goes first: the environment forgets it and the sheet is released without touching it.
    textures.clear();
    DestroySingleObject(texture);
    EXPECT_EQ(second->GetRegisteredTexture(), nullptr);
    sheet->Release();
}

// --- Texture environments ------------------------------------------------------------------------

TEST_F(ShaderRuntimeTest, ScaleAndOffsetKeepTheIdentityFlagHonest) {
    Tintora::TexEnv env;
    env.SetScale(1.0000001f, 1.0f);
    // A scale this close to 1 is stored as exactly 1, which keeps rounding noise from costing the
    // environment its identity flag.
    EXPECT_EQ(env.GetScaleX(), 1.0f);
    EXPECT_TRUE(env.IsIdentityMatrix());
    env.SetOffset(0.0f, 0.5f);
    EXPECT_EQ(env.GetOffsetY(), 0.5f);
    EXPECT_FALSE(env.IsIdentityMatrix());
    // The matrix is column-major, so elements 12 and 13 hold the x and y offset and element 0 the
    // x scale.
    EXPECT_EQ(env.GetMatrix()[13], 0.5f);
    env.SetScaleOffsetComponent(0, 3.0f);
    EXPECT_EQ(env.GetMatrix()[0], 3.0f);

    Tintora::TexEnv scaled;
    // Scale and offset stay at identity here; the texel scale alone must change the prepared
    // matrix and clear the identity flag.
    scaled.SetTexelScale(0.5f, 1.0f);
    Tintora::TexEnvData data;
    scaled.PrepareData(ID("_MainTex"), -1, nullptr, &data);
    EXPECT_EQ(data.matrix[0], 0.5f);
    EXPECT_EQ(data.flags & Tintora::kTexEnvDataIdentityFlag, 0);

    // Nothing assigned, declared "any": the default texture, bound as 2D.
    SetBuiltinDefaultTexture(5, 77);
    Tintora::TexEnv empty;
    empty.PrepareData(ID("_MainTex"), -1, nullptr, &data);
    EXPECT_EQ(data.textureID, 77);
    // The low four bits of the flags carry the dimension to bind, and the identity bit is kept
    // apart from them.
    EXPECT_EQ(data.flags & 0xF, 2);
    EXPECT_NE(data.flags & Tintora::kTexEnvDataIdentityFlag, 0);
    // Puts the default back to 0, so the made-up id 77 does not stay behind.
    SetBuiltinDefaultTexture(5, 0);

    GraphicsCapturedLog log;
    Tintora::TexEnv declared2D;
    declared2D.SetDeclaredDimension(2);
    declared2D.SetTexture(5, 4, MakeTexture(4), nullptr);
    EXPECT_EQ(log.Count("Error assigning cubemap texture to 2D texture property: Dimensions must match"), 1u);
    EXPECT_EQ(declared2D.GetBoundDimension(), 4);
}

// Needs no fixture, as decoding is pure bit work. In these rows the top byte is the scale, and the
// low two bits of an operand byte are its source with the modifier in the two bits above. For
// 0x040B0203 the scale is 4, 0x0B gives source 3 with modifier 2, 0x03 gives source 3 with
// modifier 0, and 0x02 selects add.
TEST(TextureCombiner, WordsDecodeIntoOperationSourcesAndModifiers) {
    struct Case {
        uint32_t word;
        // Matters for one encoding: 0x0101C000 appears twice in the table and decodes as a signed
        // multiply-add with this set, but as a lerp without it.
        bool signedMultiplyAdd;
        int operation;
        int sources[3];
        int modifiers[3];
        int scale;
    } cases[] = {
        {0x01010000u, false, kCombinerReplace, {1, 0, 0}, {0, 0, 0}, 1},
        {0x01050004u, false, kCombinerReplace, {1, 0, 0}, {1, 1, 0}, 1},
        {0x02010100u, false, kCombinerModulate, {1, 0, 0}, {0, 0, 0}, 2},
        {0x040B0203u, false, kCombinerAdd, {3, 3, 0}, {2, 0, 0}, 4},
        // Lerp by the texture's alpha between the texture and the previous stage.
        {0x01018100u | 0x0000u, false, kCombinerLerp, {1, 0, 1}, {0, 0, 1}, 1},
        {0x0101A202u, false, kCombinerMultiplyAdd, {1, 2, 2}, {0, 0, 1}, 1},
        {0x0101C000u, true, kCombinerMultiplyAddSigned, {1, 0, 0}, {0, 0, 1}, 1},
        {0x0101C000u, false, kCombinerLerp, {1, 0, 0}, {0, 0, 1}, 1},
        {0x0101E800u, false, kCombinerMultiplySubtract, {1, 0, 0}, {0, 0, 3}, 1},
    };
    for (const Case& c : cases) {
        // The starting operation and scale match no row. Sources and modifiers start unset, so the
        // decoder has to write all three of each, with 0 for operands the operation does not use.
        int operation = -1, sources[3], modifiers[3], scale = 0;
        DecodeTextureCombiner(c.word, operation, sources, modifiers, scale, c.signedMultiplyAdd);
        EXPECT_EQ(operation, c.operation) << std::hex << c.word;
        EXPECT_EQ(scale, c.scale) << std::hex << c.word;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sources[i], c.sources[i]) << std::hex << c.word << " source " << i;
            EXPECT_EQ(modifiers[i], c.modifiers[i]) << std::hex << c.word << " modifier " << i;
        }
    }
}

// --- Material property blocks --------------------------------------------------------------------

TEST_F(ShaderRuntimeTest, PropertyBlocksFindByShapeAndReplaceInPlace) {
    MaterialPropertyBlock block;
    int cutoff = ID("_Cutoff"), color = ID("_Color"), mainTex = ID("_MainTex");
    block.AddPropertyFloat(cutoff, 0.25f);
    // Add appends without looking for an earlier entry, so the block now holds _Cutoff twice, and
    // searches stop at the first.
    block.AddPropertyFloat(cutoff, 0.75f);
    EXPECT_EQ(*block.FindFloat(cutoff), 0.25f) << "the first added wins";
    // A search matches the shape as well as the id, so a float is never handed out as a pointer to
    // four values.
    EXPECT_EQ(block.FindVector(cutoff), nullptr);

    GraphicsCapturedLog log;
    const float vector[4] = {1, 2, 3, 4};
    // Replacing with another shape would need more room than the entry has; it logs an error and
    // leaves the old 0.25.
    block.ReplacePropertyVector(cutoff, vector);
    EXPECT_EQ(log.Count("The material property is different from already stored property."), 1u);
    EXPECT_EQ(*block.FindFloat(cutoff), 0.25f);

    // No _Color exists yet, so a four-component entry is created with zeros and only component 2
    // is set. The second call finds that entry and changes component 0.
    block.ReplacePartialProperty(color, 4, 2, 0.5f);
    const float* stored = block.FindVector(color);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored[0], 0.0f);
    EXPECT_EQ(stored[2], 0.5f);
    block.ReplacePartialProperty(color, 4, 0, 0.125f);
    EXPECT_EQ(block.FindVector(color)[0], 0.125f);

    block.AddPropertyTexture(mainTex, 2, 11);
    block.ReplacePropertyTexture(mainTex, 4, 12);
    int textureID = 0;
    // A texture's id is kept as raw integer bits in a float slot, so it is copied out bytewise; a
    // float-to-int conversion would give a different number.
    std::memcpy(&textureID, block.FindFloat(mainTex), sizeof(textureID));
    EXPECT_EQ(textureID, 12);
    // Entries are in order of adding: two _Cutoff, _Color, then _MainTex at index 3. Its dimension
    // changed from 2 to 4 without a fifth entry.
    EXPECT_EQ(block.GetProperties()[3].texDim, 4);
    EXPECT_EQ(*block.FindFloat(cutoff), 0.25f);
    EXPECT_EQ(block.FindVector(color)[2], 0.5f);

    // The device keeps a copy of the block for its next draw.
    GetGfxDevice().SetMaterialProperties(block);
    EXPECT_EQ(GetGfxDevice().GetPendingMaterialProperties().size(), block.GetProperties().size());
    EXPECT_EQ(GetGfxDevice().GetPendingMaterialPropertyValues().size(), block.GetValues().size());
}

TEST_F(ShaderRuntimeTest, PropertyBlockColoursConvertInLinearSpace) {
    Morva::Object* settings =
        CreateObjectOfClass(PlayerSettings::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    ASSERT_NE(settings, nullptr);
    SetGlobalManagerAt(kPlayerSettings, settings);
    // Makes the colour space query answer 1, linear, so colours are converted on the way into the
    // block and back on the way out.
    SetEffectiveColorSpaceQuery([] { return 1; });
    MaterialPropertyBlock block;
    int color = ID("_TintColor");
    const float gray[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    block.AddPropertyColor(color, gray);
    // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214. Alpha is not a
    // colour intensity and stays at 0.5 in both directions.
    EXPECT_NEAR(block.FindVector(color)[0], 0.214f, 1e-3);
    EXPECT_EQ(block.FindVector(color)[3], 0.5f);
    float back[4];
    ASSERT_TRUE(block.GetColor(color, back));
    EXPECT_NEAR(back[0], 0.5f, 1e-3);
    EXPECT_EQ(back[3], 0.5f);
    SetEffectiveColorSpaceQuery(nullptr);
    // The manager slot is cleared before the object is destroyed, so it never points at freed
    // settings.
    SetGlobalManagerAt(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
}

}  // namespace

// Stands outside the unnamed namespace so that other test sources can call it, while
// SheetTestTexture can be named only here. It hands over the RegisterClass functions as callbacks
// and does not run them itself.
void RegisterShaderTestClasses() {
    RegisterTextAssetClass();
    // The shader asset classes; their services are installed by the suites that use them.
    AddClassLifecycleCallbacks(Morva::Shader::kClassID, &Morva::Shader::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(ScriptMapper::kClassID, &ScriptMapper::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::Material::kClassID, &Morva::Material::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(SheetTestTexture::kClassID, &SheetTestTexture::RegisterClass, nullptr, nullptr, nullptr);
}
