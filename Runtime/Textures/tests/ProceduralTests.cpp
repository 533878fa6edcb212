// Procedural materials and textures with a generation system stood up by the tests: input rules,
// stored forms, clones, texture uploads, the generation queue and its pump, and linking against the
// kit's stand-in, whose generated pixels are read back from the device's uploads.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralSystem.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "Runtime/Textures/SubstanceArchive.h"
#include "Runtime/Textures/Texture.h"
#include "platform/graphkit/GraphKit.h"

namespace {

// Stands in for the GPU. Every 2D upload is kept with a copy of its pixels, so the tests can check
// what reached the device, in which order and with which flags, after the buffers behind it are
// gone.
class ProceduralRecordingDevice : public NullGfxDevice {
  public:
    struct Upload {
        int textureID, width, height, format, mipCount;
        uint32_t flags;
        int skip;
        // A copy of the caller's buffer, not a pointer to it. Jobs and baked data may drop their
        // memory once uploaded, and the tests read these bytes later.
        std::vector<uint8_t> bytes;
    };
    void UploadTexture2D(int textureID, int, const uint8_t* data, size_t dataSize, int width, int height, int format,
                         int mipCount, uint32_t uploadFlags, int skipMipLevels, int, int) override {
        uploads.push_back(Upload{textureID, width, height, format, mipCount, uploadFlags, skipMipLevels,
                                 std::vector<uint8_t>(data, data + dataSize)});
    }
    void DeleteTexture(int textureID) override { deleted.push_back(textureID); }
    std::vector<Upload> uploads;
    std::vector<int> deleted;
};

// Graph "Bricks": a float4 tint (identifier 11) colouring a solid output (21); graph "Tiles": an
// integer count (12) and a checker output (22) coloured by the tint of its own (13).
const uint32_t kTintInput = 11, kTileTint = 13, kBrickOutput = 21, kTileOutput = 22;

// Builds one package holding both graphs. The order of inputs within a graph matters to the tests:
// in "Bricks" the tint comes first and "$outputsize" second, which is why a linked handle is
// expected to describe them at index 0 and 1.
std::vector<uint8_t> MakeProceduralPackage() {
    GraphKit::PackageGraph bricks;
    bricks.name = "Bricks";
    bricks.inputs.push_back({kTintInput, 3, "tint", {1, 1, 1, 1}});
    // The default {2, 1} holds base 2 logarithms, so it means 4 x 2 pixels, the same size
    // MakeSource sets on its materials.
    bricks.inputs.push_back({30, 9, "$outputsize", {2, 1, 0, 0}});
    bricks.outputs.push_back({kBrickOutput, GraphKit::kPatternSolid, kTintInput});
    GraphKit::PackageGraph tiles;
    tiles.name = "Tiles";
    tiles.inputs.push_back({kTileTint, 3, "tileTint", {0, 0, 0, 1}});
    tiles.outputs.push_back({kTileOutput, GraphKit::kPatternChecker, kTileTint});
    return GraphKit::WritePackage({bricks, tiles});
}

// Leaves flags, range, enumeration values and value at their defaults. Type 0 makes it a plain
// number; a test that needs an enumeration sets type 7 and the values itself.
SubstanceInput MakeInput(const char* name, int internalType, uint32_t identifier, uint32_t index) {
    SubstanceInput input;
    input.name = name;
    input.type = 0;
    input.internalType = internalType;
    input.internalIdentifier = identifier;
    input.internalIndex = index;
    return input;
}

// The stored form through the engine's own writer and reader.
std::vector<uint8_t> WriteProcedural(Morva::Object& object) {
    std::vector<uint8_t> bytes;
    WriteObjectToVector(object, bytes, 0);
    return bytes;
}

// Reads over an existing object. The tests first give that object other field values, so a match
// afterwards can only have come from the bytes.
void ReadProcedural(Morva::Object& object, const std::vector<uint8_t>& bytes) {
    ReadObjectFromVector(object, bytes, 0);
}

// Each test gets its own device and generation system and starts no worker unless it asks for one.
// Linking, rendering and uploading therefore happen on the test's thread at the calls the test
// makes, which is what makes exact job and upload counts possible.
class ProceduralTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        // Remembered so that TearDown can put it back. The recording device is a member of the
        // fixture and dies with it, so it must not stay installed.
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        system = CreateProceduralSystem();
        // The kit's acceptance of packages is global state. It is switched on here and off again
        // in TearDown, and one test switches it off itself to see the refusal.
        GraphKit::SetAcceptsPackages(true);
        GraphKit::ResetCounters();
    }
    void TearDown() override {
        // Newest first, so a clone goes before the material it was cloned from and a source before
        // its package. This runs while the system and the recording device are still in place,
        // because destroying a material takes its jobs out of the system.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it) DestroyObjectByInstanceID(*it);
        DestroyProceduralSystem();
        GraphKit::ResetCounters();
        GraphKit::SetAcceptsPackages(false);
        SetGfxDevice(m_Previous);
    }
    template <class T>
    T* Keep(T* object) {
        // The instance ID is kept in place of the pointer, so a test may destroy an object itself
        // and leave no dangling pointer in the list.
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    SubstanceArchive* MakePackage() {
        SubstanceArchive* package = Keep(CreateSubstanceArchive(MemoryLabel::BaseObject));
        package->SetBufferData(MakeProceduralPackage());
        return package;
    }
    ProceduralTexture* MakeTexture(uint32_t packageOutput, int format = 1) {
        ProceduralTexture* texture = Keep(CreateProceduralTexture(4, MemoryLabel::BaseObject));
        // The package's output identifier sits in the upper 32 bits and the lower half starts at
        // zero. Output 21 gives 21 << 32. Linking may change the lower half, but the upper half
        // stays as it is.
        texture->SetSubstanceTextureUID(uint64_t(packageOutput) << 32);
        texture->SetFormat(format);
        // Alpha comes from the output's own channel 3. With the grayscale setting on, slot 3 would
        // read channel 0 instead, and the alpha the pixel tests expect would be the red value.
        texture->SetAlphaSourceIsGrayscale(false);
        // Comes after SetFormat because it works from the stored format. Format 1 resolves to
        // RGBA32, so the tests can count four bytes a pixel.
        texture->ResolveFormat();
        return texture;
    }
    // A shared material of the "Bricks" graph with one RGBA32 output; 4 x 2 outputs.
    ProceduralMaterial* MakeSource(SubstanceArchive* package, const char* prototype = "Bricks") {
        // Wires up by hand what a stored material would carry: package, graph name, size, one
        // texture and one input. Pass a null package to get a material that has nothing to link
        // from.
        ProceduralMaterial* source = Keep(CreateProceduralMaterial(4, MemoryLabel::BaseObject));
        source->SetPackage(package);
        source->SetPrototypeName(prototype);
        source->SetSizeLog2(2, 1);
        // Any prototype name other than "Tiles" gets the bricks output and, below, the bricks
        // input, so a new graph needs its own branch in both places.
        ProceduralTexture* texture = MakeTexture(std::string(prototype) == "Tiles" ? kTileOutput : kBrickOutput);
        source->GetTextureReferences().push_back(texture);
        if (std::string(prototype) == "Tiles") {
            source->GetInputs().push_back(MakeInput("tileTint", 3, kTileTint, 0));
            source->GetInputs().back().alteredTexturesUID.insert(kTileOutput);
        } else {
            source->GetInputs().push_back(MakeInput("tint", 3, kTintInput, 0));
            // Ties the input to the output it alters, by package identifier. Linking can extend
            // this set, as the shuffled outputs test shows.
            source->GetInputs().back().alteredTexturesUID.insert(kBrickOutput);
        }
        // Comes last, so whatever the setters above left in the flags is gone and the flag tests
        // start from zero.
        source->SetFlags(0);
        return source;
    }
    ProceduralMaterial* CloneOf(ProceduralMaterial* source) {
        ProceduralMaterial* clone = Keep(ProceduralMaterial::Clone(source));
        return clone;
    }
    // Linking and generation on this thread, then one pump.
    void GenerateAndPump() {
        // One step on this thread both links a queued material and renders its outputs. The images
        // then wait as a finished job, and it takes the pump to send them to the device.
        system->RunGenerationStep();
        UpdateProceduralMaterialQueue(system, false);
    }
    // Look the texture up again after the first RebuildTextures, which replaces the shared
    // textures by the clone's own. The bounds check of at() makes an unresolved material fail with
    // an exception instead of reading past the end.
    ProceduralTexture* TextureOf(ProceduralMaterial* material, size_t i = 0) {
        return material->GetResolvedTextures().at(i);
    }
    // Searches from the newest upload back and returns null when the texture has none. The pointer
    // goes into the uploads vector, so a further upload may move the storage: use the result
    // before the next one, or look it up again.
    const ProceduralRecordingDevice::Upload* LastUploadOf(const Morva::Texture* texture) const {
        for (auto it = device.uploads.rbegin(); it != device.uploads.rend(); ++it)
            if (it->textureID == texture->GetTextureID()) return &*it;
        return nullptr;
    }

    ProceduralRecordingDevice device;
    ProceduralSystem* system = nullptr;
    std::vector<int32_t> m_Objects;
    GfxDevice* m_Previous = nullptr;
};

// --- Inputs ---------------------------------------------------------------------------------------------

TEST_F(ProceduralTest, InputValuesAreRoundedClampedAndChecked) {
    ProceduralMaterial* material = Keep(CreateProceduralMaterial(4, MemoryLabel::BaseObject));
    // The integer rows agree with adding 0.5, dropping the fraction and then clamping. 7.6 becomes
    // 8 and is clamped to 5, 2.5 becomes 3, and -2.5 becomes -2.0 and stays -2. The clamp bounds
    // lose their fraction too, so a minimum of 1.7 acts as 1.
    struct Case {
        const char* what;
        int type, internalType;
        uint32_t flags;
        float minimum, maximum, in, expected;
    } cases[] = {
        {"integer clamped above", 0, 4, kSubstanceInputClamp, 0, 5, 7.6f, 5},
        {"integer clamped, -0.4 rounds to 0", 0, 4, kSubstanceInputClamp, 0, 5, -0.4f, 0},
        {"integer below a fractional minimum takes its whole part", 0, 4, kSubstanceInputClamp, 1.7f, 5, -3, 1},
        {"integer unclamped 2.5", 0, 4, 0, 0, 5, 2.5f, 3},
        {"integer unclamped -2.5 truncates toward zero", 0, 4, 0, 0, 5, -2.5f, -2},
        {"float clamped below", 0, 0, kSubstanceInputClamp, -1, 1, -3.5f, -1},
        {"float unclamped keeps its value", 0, 0, 0, -1, 1, -3.5f, -3.5f},
        {"enumeration outside its values takes the first", 7, 4, 0, 0, 0, 5.9f, 2},
        {"enumeration inside keeps its value", 7, 4, 0, 0, 0, 4.5f, 4.5f},
    };
    for (const Case& c : cases) {
        SubstanceInput input = MakeInput("x", c.internalType, 1, 0);
        input.type = c.type;
        input.flags = c.flags;
        input.minimum = c.minimum;
        input.maximum = c.maximum;
        // Membership goes by the whole part: 4.5 matches the value 4 and is stored unrounded. 5.9
        // matches neither 2 nor 4 and falls back to the first value, 2.
        if (c.type == 7) input.enumValues = {{2, "two"}, {4, "four"}};
        material->GetInputs() = {input};
        SubstanceValue value;
        value.scalar[0] = c.in;
        material->SetInputValue("x", value);
        EXPECT_FLOAT_EQ(material->GetInputs()[0].value.scalar[0], c.expected) << c.what;
    }

    // Changes set the input's changed bit; behaviours 4 and 5 also mark the material for writing.
    for (int behavior : {1, 4, 5}) {
        // Cleared in every round. Otherwise the bit set under behaviour 4 would still be there
        // under behaviour 5, and that round would prove nothing.
        material->SetFlags(0);
        material->SetLoadingBehavior(behavior);
        material->GetInputs() = {MakeInput("x", 1, 1, 0)};  // float2
        material->GetInputs()[0].flags = 0;
        SubstanceValue value;
        value.scalar[1] = 0.5f;
        value.scalar[2] = 9.0f;  // past the input's two components: ignored
        material->SetInputValue("x", value);
        // Compared for equality, not tested as a mask, so a call that set some further flag would
        // fail here as well.
        EXPECT_EQ(material->GetInputs()[0].flags, kSubstanceInputChanged);
        EXPECT_EQ(material->GetInputs()[0].value.scalar[2], 0.0f);
        EXPECT_EQ((material->GetFlags() & kProceduralInputsChangedSinceWrite) != 0, behavior != 1) << behavior;
        // Cleared so that a changed bit seen after the next call could only come from that call,
        // which passes the same value again.
        material->GetInputs()[0].flags = 0;
        material->SetInputValue("x", value);
        EXPECT_EQ(material->GetInputs()[0].flags, 0u) << "an unchanged value sets nothing";
        // No input has this name. Nothing is asserted; the call has to return without harm.
        material->SetInputValue("missing", value);
    }
}

TEST_F(ProceduralTest, AnimationUpdatesFollowTheRate) {
    ProceduralMaterial* material = MakeSource(MakePackage());
    // A float input named "$time" is what UpdateAnimation writes to. The material has not been
    // linked at this point, so the value goes straight into the input and can be read back below.
    material->GetInputs().push_back(MakeInput("$time", 0, 40, 1));
    UpdateProceduralMaterialQueue(system, false);
    material->UpdateAnimation(10.0f);
    EXPECT_FLOAT_EQ(material->GetLastAnimationTime(), 10.0f);
    material->UpdateAnimation(10.03f);
    EXPECT_FLOAT_EQ(material->GetLastAnimationTime(), 10.0f) << "within 42 ms of the last update";
    // The interval runs from the last accepted update, not from the last call. 10.05 is just 20 ms
    // after the call at 10.03 but 50 ms after the update at 10.0, so it passes the 42 ms limit.
    material->UpdateAnimation(10.05f);
    EXPECT_FLOAT_EQ(material->GetLastAnimationTime(), 10.05f);
    material->UpdateAnimation(9.0f);
    EXPECT_FLOAT_EQ(material->GetLastAnimationTime(), 9.0f) << "time going back updates at once";
    EXPECT_FLOAT_EQ(material->FindInput("$time")->value.scalar[0], 9.0f)
        << "an unlinked material takes staged values at once";
    // A rate of 0 stops animation: the jump from 9 to 20 seconds is far beyond any interval and is
    // still ignored.
    material->SetAnimationUpdateRate(0);
    material->UpdateAnimation(20.0f);
    EXPECT_FLOAT_EQ(material->GetLastAnimationTime(), 9.0f);
}

// --- Stored forms ---------------------------------------------------------------------------------------

TEST_F(ProceduralTest, StoredMaterialRoundTripsAndClearsTransientBits) {
    ProceduralMaterial* material = MakeSource(MakePackage());
    material->SetName("Wall");
    // Emptied for two reasons: reading must fall back to the material's name, and the stored name
    // then takes just its 4 byte length, which the offset for the damaged copy relies on.
    material->SetPrototypeName("");
    SubstanceInput& input = material->GetInputs()[0];
    input.label = "Tint";
    input.componentLabels = {"r", "g", "b", "a"};
    input.enumValues = {{3, "three"}};
    // 0x16 is bits 1, 2 and 4. Reading clears bits 2 and 3, which leaves 0x12, and then sets bit
    // 3, which gives 0x1A.
    input.flags = 0x16;
    input.value.scalar[2] = 0.25f;
    // Bits 0, 2 and 16. Writing drops bit 16 from the live object, leaving 0x5, and reading drops
    // bit 0 as well, leaving 0x4.
    material->SetFlags(0x10005);
    material->SetLoadingBehavior(4);
    std::vector<uint8_t> bytes = WriteProcedural(*material);
    EXPECT_EQ(material->GetFlags(), 0x5u) << "writing clears the changed-since-write bit";

    // Created with another size and given another name, so the values checked below cannot be left
    // over from its construction.
    ProceduralMaterial* copy = Keep(CreateProceduralMaterial(2, MemoryLabel::BaseObject));
    copy->SetName("Copy");
    ReadProcedural(*copy, bytes);
    EXPECT_EQ(copy->GetFlags(), 0x4u) << "bits 0 and 16 are cleared on reading";
    EXPECT_EQ(std::string(copy->GetName()), "Wall");
    EXPECT_EQ(copy->GetPrototypeName(), "Wall") << "an empty prototype name becomes the material's name";
    EXPECT_EQ(copy->GetLoadingBehavior(), 4);
    EXPECT_EQ(copy->GetWidthLog2(), 2);
    EXPECT_EQ(copy->GetTextureReferences().size(), 1u);
    EXPECT_EQ(copy->GetPackageID(), material->GetPackageID());
    ASSERT_EQ(copy->GetInputs().size(), 1u);
    const SubstanceInput& read = copy->GetInputs()[0];
    EXPECT_EQ(read.flags, 0x1Au) << "input flags lose bits 2 and 3, then take bit 3";
    EXPECT_EQ(read.label, "Tint");
    EXPECT_EQ(read.componentLabels.size(), 4u);
    EXPECT_EQ(read.alteredTexturesUID, std::set<uint32_t>{kBrickOutput});
    ASSERT_EQ(read.enumValues.size(), 1u);
    EXPECT_EQ(read.enumValues[0].text, "three");
    EXPECT_FLOAT_EQ(read.value.scalar[2], 0.25f);

    // Hostile counts: every count is checked against the bytes left, so a huge one reads as empty.
    std::vector<uint8_t> damaged = bytes;
    // Counted from the end: 16 bytes of hash, 4 of rate, then the 4 byte length itself. No
    // characters lie between because the name is empty. A field added after the prototype name
    // would move this offset.
    const size_t countAt = bytes.size() - 16 - 4 - 4;  // the prototype name's length, before rate and hash
    // Turns the length into 0x7F7F7F7F, about 2.1 billion, far more than the bytes that remain.
    // The material's name is stored earlier and stays intact, so the fallback still finds "Wall".
    std::memset(&damaged[countAt], 0x7F, 4);
    ProceduralMaterial* hostile = Keep(CreateProceduralMaterial(2, MemoryLabel::BaseObject));
    hostile->SetName("Hostile");
    GraphicsCapturedLog log;
    ReadProcedural(*hostile, damaged);
    EXPECT_EQ(hostile->GetPrototypeName(), "Wall") << "the damaged name reads as empty and takes the material's";
    // Ends the data halfway through the fields. There is no expectation on the result; the read
    // has to come back without running past the end.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    ReadProcedural(*hostile, truncated);
}

TEST_F(ProceduralTest, StoredTextureKeepsItsFieldsAndFoldsUnknownFormats) {
    ProceduralTexture* texture = MakeTexture(kBrickOutput, 3);
    texture->SetAlphaSource(2);
    // Both halves are non-zero, so losing or swapping either 32 bit half would show in the
    // comparison.
    texture->SetAlphaSourceUID(0x0000000700000009ull);
    texture->SetMipmaps(5);
    // Set after MakeTexture has resolved format 3, so the out of range 7 goes into the stored form
    // as it is.
    texture->SetFormat(7);
    std::vector<uint8_t> bytes = WriteProcedural(*texture);
    // Starts with format 1, so the 0 expected below shows that the bad value was replaced on
    // reading and not merely skipped.
    ProceduralTexture* copy = MakeTexture(0, 1);
    ReadProcedural(*copy, bytes);
    EXPECT_EQ(copy->GetFormat(), 0) << "a stored Format outside 0-3 reads as 0";
    EXPECT_EQ(copy->GetSubstanceTextureUID(), uint64_t(kBrickOutput) << 32);
    EXPECT_EQ(copy->GetAlphaSourceUID(), 0x0000000700000009ull);
    EXPECT_EQ(copy->GetAlphaSource(), 2);
    EXPECT_EQ(copy->GetMipmaps(), 5);
    EXPECT_FALSE(copy->GetAlphaSourceIsGrayscale());
}

// --- Clones and dependencies ----------------------------------------------------------------------------

TEST_F(ProceduralTest, ClonesTakeTheInputsAndTheFixedFlagBits) {
    SubstanceArchive* package = MakePackage();
    ProceduralMaterial* source = MakeSource(package);
    // Of these three bits the clone keeps 0x1000 and 0x4 and loses 0x20. It gains 0x8 and 0x80
    // whatever the source had; 0x80 is the bit for linked data kept in the package.
    source->SetFlags(0x20 | 0x1000 | 0x4);
    source->SetGenerateMipmaps(false);
    source->GetInputs()[0].value.scalar[0] = 0.5f;
    ProceduralMaterial* clone = CloneOf(source);
    EXPECT_EQ(clone->GetFlags(), 0x1000u | 0x4u | 0x8u | 0x80u);
    EXPECT_TRUE(clone->GetGenerateMipmaps()) << "the mipmap choice is not copied";
    EXPECT_FLOAT_EQ(clone->GetInputs()[0].value.scalar[0], 0.5f);
    EXPECT_EQ(clone->GetTextureReferences()[0], source->GetTextureReferences()[0]) << "the same textures until rebuilt";
    EXPECT_EQ(clone->GetResolvedTextures().size(), 1u);

    // The instantiated copy of a shared procedural material is a procedural material.
    Morva::Material* instance = Morva::Material::GetInstantiatedMaterial(source, clone);
    Keep(instance);
    EXPECT_EQ(instance->GetClassID(), ProceduralMaterial::kClassID);
    EXPECT_EQ(std::string(instance->GetName()), std::string(source->GetName()) + " (Instance)");

    // Without a package, behaviour 3 can live on its textures alone while behaviour 2 breaks. A
    // package does not make up for missing textures: the last row breaks although it has one.
    struct Case {
        int behavior;
        bool withPackage, withTextures, broken;
    } cases[] = {{3, false, true, false}, {2, false, true, true}, {2, true, true, false}, {1, true, false, true}};
    for (const Case& c : cases) {
        ProceduralMaterial* material = MakeSource(c.withPackage ? package : nullptr);
        material->SetLoadingBehavior(c.behavior);
        if (!c.withTextures) material->GetTextureReferences().clear();
        // Called by hand because the behaviour and the texture list were changed after the
        // material was built, and this is the step that judges them.
        material->AwakeDependencies(false);
        EXPECT_EQ(material->IsBroken(), c.broken) << c.behavior << c.withPackage << c.withTextures;
    }
}

// --- Texture uploads ------------------------------------------------------------------------------------

TEST_F(ProceduralTest, TextureUploadsPlaceholderGeneratedImagesInPlaceAndBakedCopies) {
    ProceduralMaterial* clone = CloneOf(MakeSource(MakePackage()));
    ProceduralTexture* source = TextureOf(clone);
    // The clone goes to the device at once with a single placeholder pixel, so it can be bound
    // before anything has been generated. The placeholder is ARGB32 while the texture's own
    // resolved format stays RGBA32.
    ProceduralTexture* texture = ProceduralTexture::CloneForMaterial(source, clone);
    Keep(texture);
    EXPECT_EQ(texture->GetUploadState(), kProceduralUploadPlaceholder);
    const auto* placeholder = LastUploadOf(texture);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->width, 1);
    EXPECT_EQ(placeholder->format, int(kTexFormatARGB32));
    EXPECT_EQ(placeholder->bytes, (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(texture->GetDataWidth(), 0) << "the placeholder is not counted as data";
    EXPECT_EQ(texture->GetResolvedFormat(), kTexFormatRGBA32);
    EXPECT_EQ(texture->GetSourceTextureID(), source->GetTextureID());

    // A 512 x 256 image with mip count 0 goes up with its full chain of 10 levels.
    clone->SetFlag(kProceduralKeepBakedCopy, true);
    // The offset of level 10 is the total size of levels 0 to 9. From 512 x 256 down to 1 x 1 that
    // is 174763 pixels, or 699052 bytes at four bytes each.
    std::vector<uint8_t> pixels(size_t(CalculateMipMapOffset(512, 256, kTexFormatRGBA32, 10)), 0x5A);
    texture->UploadGeneratedImage(ProceduralImage{pixels.data(), 512, 256, 0});
    const auto* first = LastUploadOf(texture);
    EXPECT_EQ(first->mipCount, 10);
    // Flag 1 creates the device texture and 0 updates it in place. The placeholder was 1 x 1, so
    // the first real image has to create.
    EXPECT_EQ(first->flags, 1u);
    EXPECT_EQ(first->bytes.size(), pixels.size());
    EXPECT_EQ(texture->GetUploadState(), kProceduralUploadGenerated);
    EXPECT_EQ(texture->GetDataWidth(), 512);
    EXPECT_TRUE(texture->HasMipMap());
    // Passes 10 levels where the first call passed 0. Both mean the full chain, so the shape is
    // unchanged and the texture can be updated in place.
    texture->UploadGeneratedImage(ProceduralImage{pixels.data(), 512, 256, 10});
    EXPECT_EQ(LastUploadOf(texture)->flags, 0u) << "the same shape again is updated in place";

    // The kept copy holds every level: re-uploading it after a reload reads only inside it.
    EXPECT_EQ(texture->GetBakedData().size(), pixels.size());
    EXPECT_EQ(texture->GetBakedParameters().mipLevels, 10);
    // Forgets the device texture but leaves the kept copy alone. With that copy present, the next
    // UploadToGfxDevice restores the baked pixels.
    texture->UnloadFromGfxDevice(false);
    EXPECT_EQ(texture->GetUploadState(), kProceduralUploadNone);
    texture->UploadToGfxDevice();
    EXPECT_EQ(texture->GetUploadState(), kProceduralUploadBaked);
    EXPECT_EQ(LastUploadOf(texture)->bytes.size(), pixels.size());
    EXPECT_TRUE(texture->GetBakedData().empty()) << "uploaded baked data is dropped";

    // Stored parameters that claim more than the stored bytes are refused.
    GraphicsCapturedLog log;
    // 64 x 64 RGBA32 needs 16384 bytes and only 16 are there. Uploading on the word of the
    // parameters would read far outside the vector.
    texture->SetBakedData(std::vector<uint8_t>(16, 1), TextureParameters{64, 64, 1, kTexFormatRGBA32});
    const size_t before = device.uploads.size();
    texture->UploadBakedData();
    EXPECT_EQ(device.uploads.size(), before);
    EXPECT_EQ(log.Count("baked data does not match its parameters"), 1u);

    // Usage mode 3 resolves to 4.
    texture->SetUsageMode(3);
    texture->ResolveFormat();
    EXPECT_EQ(texture->GetUsageMode(), 4);
}

// --- The queue and its pump -----------------------------------------------------------------------------

TEST_F(ProceduralTest, PumpUploadsFortyOneFinishedJobsPerCall) {
    ProceduralMaterial* clone = CloneOf(MakeSource(MakePackage()));
    ProceduralTexture* texture = TextureOf(clone);
    // Counted from here because creating the material and texture may already have uploaded
    // something.
    const size_t before = device.uploads.size();
    for (int i = 0; i < 50; ++i) {
        ProceduralJob* job = new ProceduralJob();
        job->material = clone;
        // One 4 x 4 level of RGBA32 is 64 bytes. Both the pixels and the job are handed to the
        // system by AddFinishedJob, and the test frees neither.
        uint8_t* data = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::Substance, 64, 16));
        // Fills the image with its job number, so the pixels of the last upload tell which job it
        // came from.
        std::memset(data, i, 64);
        job->images[texture] = ProceduralImage{data, 4, 4, 1};
        system->AddFinishedJob(job);
    }
    // 50 jobs are waiting and one call takes 41, which leaves 9 for the next. The limit keeps a
    // long backlog from being uploaded in a single call.
    UpdateProceduralMaterialQueue(system, false);
    EXPECT_EQ(device.uploads.size() - before, 41u);
    EXPECT_EQ(system->GetFinishedJobCount(), 9u);
    UpdateProceduralMaterialQueue(system, false);
    EXPECT_EQ(device.uploads.size() - before, 50u);
    EXPECT_EQ(LastUploadOf(texture)->bytes[0], 49) << "oldest first";
}

TEST_F(ProceduralTest, StagedChangesReachTheSubmittedJobOrAreLost) {
    ProceduralMaterial* clone = CloneOf(MakeSource(MakePackage()));
    clone->RebuildTextures();
    // Links the clone. Staging needs a linked material; an unlinked one takes the value directly
    // and no staged job would appear.
    system->RunGenerationStep();
    ASSERT_NE(clone->GetSubstanceHandle(), nullptr);
    UpdateProceduralMaterialQueue(system, false);

    const float red[4] = {1, 0, 0, 1};
    clone->SetInputValueQueued("tint", red);
    EXPECT_EQ(system->GetStagedJobCount(), 1u);
    UpdateProceduralMaterialQueue(system, false);
    EXPECT_EQ(system->GetStagedJobCount(), 0u) << "a staged change without a rebuild is dropped by the pump";
    EXPECT_EQ(system->GetSubmittedJobCount(), 0u);

    // Staged again because the pump discarded the first change. RebuildTextures has to follow
    // before the next pump, since it turns the staged job into a submitted one.
    clone->SetInputValueQueued("tint", red);
    clone->RebuildTextures();
    EXPECT_EQ(system->GetStagedJobCount(), 0u);
    EXPECT_EQ(system->GetSubmittedJobCount(), 1u);
    clone->RebuildTextures();
    EXPECT_EQ(system->GetSubmittedJobCount(), 1u) << "a second submission adds nothing";
    const float green[4] = {0, 1, 0, 1};
    // The job submitted for red has not been taken yet, so green goes into that same job and no
    // second one is staged.
    clone->SetInputValueQueued("tint", green);
    EXPECT_EQ(system->GetStagedJobCount(), 0u) << "a later change writes into the submitted job";
    UpdateProceduralMaterialQueue(system, true);
    EXPECT_EQ(system->GetSubmittedJobCount(), 0u) << "a flushing pump drops the jobs not yet taken";

    // Removal is final and happens once.
    clone->RebuildTextures();
    system->RemoveMaterial(clone);
    EXPECT_EQ(system->GetSubmittedJobCount(), 0u);
    EXPECT_NE(clone->GetFlags() & kProceduralRemoved, 0u);
    system->RemoveMaterial(clone);
    EXPECT_NE(clone->GetFlags() & kProceduralRemoved, 0u);
}

TEST_F(ProceduralTest, WaitingForALoadBatchPumpsAndReportsProgress) {
    ProceduralMaterial* clone = CloneOf(MakeSource(MakePackage()));
    // A material belongs to the epoch that was current when it was created. The first clone
    // therefore stays in the old one and cannot hold up the new batch.
    system->IncrementLoadEpoch();
    EXPECT_TRUE(system->IsEpochIdle()) << "the clone belongs to the previous batch";
    ProceduralMaterial* current = CloneOf(MakeSource(MakePackage()));
    EXPECT_EQ(current->GetLoadEpoch(), system->GetLoadEpoch());
    // A job without images: the pump uploads nothing for it, but until it is taken it keeps its
    // material's epoch busy.
    ProceduralJob* job = new ProceduralJob();
    job->material = current;
    system->AddFinishedJob(job);
    EXPECT_FALSE(system->IsEpochIdle());
    // A value that progress would not report, so the 1.0 expected later must have been written by
    // the wait.
    float published = -1.0f;
    ProceduralProgress progress;
    progress.output = &published;
    // No worker is running here. The wait returns because it pumps on this thread and so takes the
    // finished job itself.
    system->WaitForEpoch(&progress);
    EXPECT_TRUE(system->IsEpochIdle());
    EXPECT_FLOAT_EQ(published, 1.0f) << "a batch with nothing to link reports done";
    EXPECT_FALSE(system->IsWaiting());
    (void)clone;
}

// Uses TEST and not the fixture, so no system exists. It depends on the fixture's TearDown having
// destroyed the system of any earlier test in the same process.
TEST(ProceduralSeams, WithoutAGenerationSystemNothingProceduralHappens) {
    EnsureGraphicsObjectModelForTests();
    ASSERT_EQ(GetProceduralSystem(), nullptr);
    const PlayerSeams& seams = GetPlayerSeams();
    // The seams are filled in even without a system, so the player can call them without asking
    // first; each then has to do nothing.
    ASSERT_NE(seams.updateProceduralQueue, nullptr);
    seams.updateProceduralQueue(false);
    EXPECT_FALSE(seams.proceduralBatchBusy());
    seams.beginProceduralBatch();
    LoadProgressCounter counter;
    seams.waitForProceduralBatch(&counter);
    EXPECT_EQ(counter.total, 0.0f);
    ProceduralMaterial::ReloadAll(true, true);
}

TEST_F(ProceduralTest, LevelLoadSeamsCountBatchesAndWaitForThem) {
    const PlayerSeams& seams = GetPlayerSeams();
    EXPECT_FALSE(seams.proceduralBatchBusy());
    seams.beginProceduralBatch();
    EXPECT_EQ(system->GetLoadEpoch(), 1);
    // Created after the batch began, so it belongs to epoch 1 and the wait covers it.
    ProceduralMaterial* clone = CloneOf(MakeSource(MakePackage()));
    clone->RebuildTextures();  // queued for linking in this batch
    EXPECT_TRUE(seams.proceduralBatchBusy());
    // This thread only waits and pumps from here on, so the worker has to link and render. Without
    // it the queued material would keep the batch busy.
    ASSERT_TRUE(system->StartWorker());
    float published = 0.0f;
    LoadProgressCounter counter;
    counter.output = &published;
    counter.scale = 0.9f;
    // As if three other items of the load were already counted and done. The one material linked
    // during the wait raises the total to 4.
    counter.total = 3.0f;
    counter.processed = 3.0f;
    seams.waitForProceduralBatch(&counter);
    // Stopped before the results are checked, so nothing changes on another thread while they are
    // read.
    system->StopWorker();
    EXPECT_FALSE(seams.proceduralBatchBusy());
    EXPECT_FLOAT_EQ(counter.total, 4.0f) << "the linked material counts into the load's total";
    EXPECT_EQ(TextureOf(clone)->GetUploadState(), kProceduralUploadGenerated)
        << "the main thread's wait pumps the finished images";
}

TEST_F(ProceduralTest, DestroyedMaterialsLeaveNoJobsOrTexturePointersBehind) {
    ProceduralMaterial* clone = CloneOf(MakeSource(MakePackage()));
    // Puts the clone in the link queue, so the empty queue expected after its destruction means it
    // was taken out.
    clone->RebuildTextures();
    ProceduralTexture* texture = TextureOf(clone);
    // Two jobs for the same material, so a removal that stopped at the first match would leave one
    // behind.
    for (int i = 0; i < 2; ++i) {
        ProceduralJob* job = new ProceduralJob();
        job->material = clone;
        uint8_t* data = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::Substance, 32, 16));
        job->images[texture] = ProceduralImage{data, 4, 2, 1};
        system->AddFinishedJob(job);
    }
    // Taken before the material is destroyed. The texture is then looked up by ID, so the test
    // does not rely on the old pointer being valid.
    const int32_t textureID = texture->GetInstanceID();
    DestroyObjectByInstanceID(clone->GetInstanceID());
    EXPECT_EQ(system->GetFinishedJobCount(), 0u) << "every finished job of the material goes with it";
    EXPECT_EQ(system->GetLinkQueueSize(), 0u);
    // Any job left over would name a destroyed material, and this pump would be the one to touch
    // it.
    UpdateProceduralMaterialQueue(system, false);
    Morva::Object* left = FindObjectFromInstanceID(textureID);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(static_cast<ProceduralTexture*>(left)->GetMaterial(), nullptr)
        << "the texture no longer points at the destroyed material";
    // This texture was made by RebuildTextures and not passed to Keep, so TearDown would not
    // destroy it.
    DestroyObjectByInstanceID(textureID);
}

TEST(ProceduralKitPackages, HostilePackagesAndLinkedDataAreRefusedWhole) {
    const std::vector<uint8_t> good = MakeProceduralPackage();
    ASSERT_TRUE(GraphKit::ReadPackage(good.data(), good.size(), nullptr));
    // Overwrites four bytes of a good package, so each case has exactly one thing wrong. The cases
    // use offset 0 for the signature, 4 for the graph count and 8 for the length of the first
    // graph's name.
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"trailing bytes",
         [&] {
             // The data must be used up exactly: one byte more than the graphs need is refused,
             // just as a missing one is.
             std::vector<uint8_t> b = good;
             b.push_back(0);
             return b;
         }()},
        {"bad signature", with(0, 0x12345678u)},
        {"graph count past the data", with(4, 3u)},
        {"huge graph count", with(4, 0xFFFFFFF0u)},
        {"name longer than the data", with(8, 0x7FFFFFFFu)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(GraphKit::ReadPackage(c.bytes.data(), c.bytes.size(), nullptr)) << c.what;
    }

    GraphKit::SetAcceptsPackages(true);
    GraphKit::LinkerContext* context = nullptr;
    GraphKit::LinkerHandle* linker = nullptr;
    ASSERT_EQ(GraphKit::CreateLinkerContext(&context, 0x10001, 19), 0);
    ASSERT_EQ(GraphKit::CreateLinkerHandle(&linker, context), 0);
    // This is the truncated case, picked by its position in the table. The good package is then
    // pushed to the same linker, which shows that a refusal leaves it usable.
    EXPECT_NE(GraphKit::PushPackage(linker, cases[1].bytes.data(), cases[1].bytes.size()), 0);
    ASSERT_EQ(GraphKit::PushPackage(linker, good.data(), good.size()), 0);
    const void* linked = nullptr;
    size_t size = 0;
    ASSERT_EQ(GraphKit::Link(linker, &linked, &size), 0);
    GraphKit::Context* kit = nullptr;
    GraphKit::CreateContext(&kit);
    GraphKit::Handle* handle = nullptr;
    const uint8_t* bytes = static_cast<const uint8_t*>(linked);
    EXPECT_NE(GraphKit::CreateHandle(&handle, kit, bytes, size - 1, nullptr), 0) << "a size that disagrees";
    EXPECT_NE(GraphKit::CreateHandle(&handle, kit, bytes, 6, nullptr), 0) << "shorter than the header";
    ASSERT_EQ(GraphKit::CreateHandle(&handle, kit, bytes, 0, nullptr), 0) << "size 0: the header's own";
    // 16 bytes, while level 0 of a 4 x 2 RGBA image alone takes 32.
    std::vector<uint8_t> small(4 * 2 * 2);
    EXPECT_NE(GraphKit::RenderOutput(handle, kBrickOutput, 4, 2, 2, small.data(), small.size()), 0)
        << "a destination smaller than every level is refused";
    // Handles are released before the contexts they were created from.
    GraphKit::ReleaseHandle(handle);
    GraphKit::ReleaseContext(kit);
    GraphKit::ReleaseLinkerHandle(linker);
    GraphKit::ReleaseLinkerContext(context);
    // No fixture restores this for a plain TEST, and the setting would carry over into later
    // tests.
    GraphKit::SetAcceptsPackages(false);
}

// --- Linking and generated pixels -----------------------------------------------------------------------

TEST_F(ProceduralTest, InputsChangeTheGeneratedPixels) {
    ProceduralMaterial* source = MakeSource(MakePackage());
    // Set before cloning, since a clone copies the input values. As bytes, 0.5 gives 127.5 and
    // rounds to 128, 0.25 gives 63.75 and becomes 64, and 0.75 gives 191.25 and becomes 191.
    source->GetInputs()[0].value = SubstanceValue{{1.0f, 0.5f, 0.25f, 0.75f}, {}};
    ProceduralMaterial* clone = CloneOf(source);
    clone->RebuildTextures();  // the first rebuild replaces the shared textures by the clone's own
    ProceduralTexture* texture = TextureOf(clone);
    EXPECT_NE(texture->GetInstanceID(), source->GetTextureReferences()[0].GetInstanceID());
    GenerateAndPump();
    ASSERT_NE(clone->GetSubstanceHandle(), nullptr);
    const auto* upload = LastUploadOf(texture);
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->width, 4);
    EXPECT_EQ(upload->height, 2);
    EXPECT_EQ(upload->mipCount, 3);
    // The levels are 4 x 2, 2 x 1 and 1 x 1, so 8 + 2 + 1 = 11 pixels of four bytes, 44 in all.
    EXPECT_EQ(upload->bytes.size(), 4u * (8 + 2 + 1));
    EXPECT_EQ(std::vector<uint8_t>(upload->bytes.begin(), upload->bytes.begin() + 4),
              (std::vector<uint8_t>{255, 128, 64, 191}));

    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // The clone is linked by now, so the value is only staged. The rebuild that follows submits
    // it.
    clone->SetInputValueQueued("tint", green);
    clone->RebuildTextures();
    const size_t before = device.uploads.size();
    GenerateAndPump();
    ASSERT_EQ(device.uploads.size(), before + 1);
    upload = LastUploadOf(texture);
    EXPECT_EQ(upload->flags, 0u);
    // Steps through every pixel of all three levels, so a stale smaller level would be caught as
    // well as a stale top one.
    for (size_t i = 0; i < upload->bytes.size(); i += 4)
        EXPECT_EQ(std::vector<uint8_t>(upload->bytes.begin() + i, upload->bytes.begin() + i + 4),
                  (std::vector<uint8_t>{0, 255, 0, 255}))
            << i;
}

TEST_F(ProceduralTest, WorkerThreadGeneratesWhenThePumpWakesIt) {
    ProceduralMaterial* clone = CloneOf(MakeSource(MakePackage(), "Tiles"));
    clone->GetInputs()[0].value = SubstanceValue{{1.0f, 0.0f, 0.0f, 1.0f}, {}};
    clone->RebuildTextures();
    ProceduralTexture* texture = TextureOf(clone);
    ASSERT_TRUE(system->StartWorker());
    // Each pass pumps, which both wakes the worker and uploads what it has finished. The 2000
    // passes of at least 1 ms bound the wait, so a stuck worker fails the test and does not hang
    // it.
    for (int i = 0; i < 2000 && texture->GetUploadState() != kProceduralUploadGenerated; ++i) {
        UpdateProceduralMaterialQueue(system, false);
        Thread::Sleep(0.001);
    }
    // Comes before the assertion, which would leave the test at once on failure with the worker
    // still running.
    system->StopWorker();
    ASSERT_EQ(texture->GetUploadState(), kProceduralUploadGenerated);
    // Checker cells of a 4 x 2 level: columns alternate between the tint and its inverse.
    const auto* upload = LastUploadOf(texture);
    // The first two pixels of the top row. The inverse of opaque red is 0, 255, 255 with the alpha
    // kept at 255.
    EXPECT_EQ(std::vector<uint8_t>(upload->bytes.begin(), upload->bytes.begin() + 8),
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 255, 255}));
}

TEST_F(ProceduralTest, TheDefaultKitRefusesPackagesAndBakedTexturesStay) {
    GraphKit::SetAcceptsPackages(false);
    ProceduralMaterial* source = MakeSource(MakePackage());
    // This clone is not rebuilt, so the texture is still the source's own and is shared with the
    // second clone below.
    ProceduralTexture* baked = TextureOf(CloneOf(source));
    std::vector<uint8_t> pixels(32, 0x33);
    baked->SetBakedData(pixels, TextureParameters{4, 2, 1, kTexFormatRGBA32});
    baked->UploadBakedData();
    ASSERT_EQ(baked->GetUploadState(), kProceduralUploadBaked);
    ProceduralMaterial* clone = CloneOf(source);
    // Without this, the rebuild would give the clone a new texture, and the baked one checked at
    // the end would not have been at risk.
    clone->SetFlag(kProceduralCloneTextures, false);
    GraphicsCapturedLog log;
    clone->RebuildTextures();
    system->RunGenerationStep();
    EXPECT_TRUE(clone->IsBroken());
    EXPECT_EQ(log.Count("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"), 1u);
    EXPECT_EQ(system->GetLinkQueueSize(), 0u) << "a broken material leaves the link queue";
    clone->RebuildTextures();
    EXPECT_EQ(system->GetSubmittedJobCount(), 0u) << "a broken material is ignored";
    EXPECT_EQ(baked->GetUploadState(), kProceduralUploadBaked);
    EXPECT_EQ(LastUploadOf(baked)->bytes, pixels);
}

TEST_F(ProceduralTest, LinkingSharesPushesAndRenamesCollidingIdentifiers) {
    SubstanceArchive* package = MakePackage();
    ProceduralMaterial* bricks = CloneOf(MakeSource(package, "Bricks"));
    ProceduralMaterial* tiles = CloneOf(MakeSource(package, "Tiles"));
    std::vector<ProceduralMaterial*> batch{bricks, tiles};
    // Makes both link afresh as one batch. With the flag left on, linked data would be kept in the
    // package and could be reused from there.
    for (ProceduralMaterial* m : batch) m->SetFlag(kProceduralLinkedDataInPackage, false);
    PackSubstances(batch);
    EXPECT_EQ(GraphKit::GetPushCount(), 1) << "two prototypes of one package: one push";
    ASSERT_NE(bricks->GetLinkedData(), nullptr);
    EXPECT_EQ(bricks->GetLinkedData(), tiles->GetLinkedData());
    EXPECT_EQ(bricks->GetLinkedData()->referenceCount, 2u);
    EXPECT_FALSE(package->m_Pushed) << "the batch's pushed state ends with it";
    bricks->GetInputs()[0].flags = 0;
    // Gives up the bricks' reference; the shared data stays alive for the tiles, whose own release
    // further down is the last.
    bricks->ReleaseSubstanceHandle();
    EXPECT_EQ(tiles->GetLinkedData()->referenceCount, 1u);
    EXPECT_EQ(bricks->GetInputs()[0].flags, kSubstanceInputResend) << "a new handle needs every value again";
    tiles->ReleaseSubstanceHandle();

    // The same prototype twice: two pushes, and the second copy's outputs are renamed.
    GraphKit::ResetCounters();
    ProceduralMaterial* again = CloneOf(MakeSource(package, "Bricks"));
    again->SetFlag(kProceduralLinkedDataInPackage, false);
    // Gives both materials their own texture. If they still shared the source's, the two
    // identifiers compared below would be read from one object and could not differ.
    bricks->CloneTexturesAndQueue();
    again->CloneTexturesAndQueue();
    std::vector<ProceduralMaterial*> twins{bricks, again};
    PackSubstances(twins);
    EXPECT_EQ(GraphKit::GetPushCount(), 2);
    ASSERT_NE(again->GetLinkedData(), nullptr);
    const uint64_t a = TextureOf(bricks)->GetSubstanceTextureUID(), b = TextureOf(again)->GetSubstanceTextureUID();
    EXPECT_EQ(a >> 32, b >> 32) << "the package identifier never changes";
    EXPECT_NE(uint32_t(a), uint32_t(b));
    EXPECT_NE(TextureOf(bricks)->GetSourceOutputUID(), TextureOf(again)->GetSourceOutputUID())
        << "the second copy's output was renamed through the collision callback";
    // The input is renamed in the second copy too. Its current identifier differs from the
    // package's 11, so values must be set through the current one.
    EXPECT_NE(again->GetInputs()[0].m_CurrentUID, kTintInput);
}

TEST_F(ProceduralTest, FixedSizeAndSeedAreExcusedAndRelinkOnce) {
    ProceduralMaterial* source = MakeSource(MakePackage());
    source->GetInputs().push_back(MakeInput("$outputsize", 9, 30, 1));
    source->GetInputs().back().value.scalar[0] = 2;
    source->GetInputs().back().value.scalar[1] = 1;
    ProceduralMaterial* clone = CloneOf(source);
    clone->SetFlag(kProceduralLinkedDataInPackage, false);
    clone->SetFlag(kProceduralFixSizeAndSeed, true);
    std::vector<ProceduralMaterial*> alone{clone};
    PackSubstances(alone);
    ASSERT_FALSE(clone->IsBroken()) << "a fixed $outputsize missing from the handle is excused";
    // Fixing turns the input into a constant while linking, so the handle no longer describes it.
    // The index -1 marks that, and the tint keeps index 0.
    EXPECT_EQ(clone->FindInput("$outputsize")->internalIndex, uint32_t(-1));
    EXPECT_EQ(clone->FindInput("tint")->internalIndex, 0u);

    SubstanceValue size;
    size.scalar[0] = 3;
    size.scalar[1] = 3;
    const int pushes = GraphKit::GetPushCount();
    // A fixed input cannot take a new value. This call clears the fix flag and links the material
    // again, after which the size is an ordinary input at index 1.
    clone->SetInputValue("$outputsize", size);
    EXPECT_EQ(clone->GetFlags() & kProceduralFixSizeAndSeed, 0u);
    EXPECT_EQ(GraphKit::GetPushCount(), pushes + 1) << "linked again, alone";
    EXPECT_EQ(clone->FindInput("$outputsize")->internalIndex, 1u);
    // A different value, so the call is a real change. The fix flag is already cleared, so it
    // needs no further link.
    size.scalar[0] = 4;
    clone->SetInputValue("$outputsize", size);
    EXPECT_EQ(GraphKit::GetPushCount(), pushes + 1) << "a second change does not relink";

    // Clones keep their linked data in the package (flag bit 7): the second one reuses it unlinked.
    ProceduralMaterial* stored = CloneOf(source);
    ProceduralMaterial* reuser = CloneOf(source);
    std::vector<ProceduralMaterial*> first{stored}, second{reuser};
    PackSubstances(first);
    ASSERT_NE(stored->GetLinkedData(), nullptr);
    EXPECT_EQ(stored->GetLinkedData()->data, source->GetPackage()->GetLinkedData("Bricks"));
    PackSubstances(second);
    ASSERT_NE(reuser->GetLinkedData(), nullptr);
    // Each material has its own record, but both records point at the same bytes, which belong to
    // the package. Each still gets a handle of its own.
    EXPECT_NE(reuser->GetLinkedData(), stored->GetLinkedData());
    EXPECT_EQ(reuser->GetLinkedData()->data, stored->GetLinkedData()->data);
    EXPECT_NE(reuser->GetSubstanceHandle(), nullptr);

    // A baked material without its package has nothing to push when its size changes.
    ProceduralMaterial* bakedSource = MakeSource(nullptr);
    // Behaviour 3 accepts a missing package, so the material is usable and reaches the change of
    // size below.
    bakedSource->SetLoadingBehavior(3);
    ProceduralMaterial* baked = CloneOf(bakedSource);
    baked->GetInputs().push_back(MakeInput("$outputsize", 9, 30, 1));
    baked->SetFlag(kProceduralFixSizeAndSeed, true);
    baked->SetInputValue("$outputsize", size);
    EXPECT_FALSE(baked->IsBroken());
    EXPECT_EQ(baked->GetLinkedData(), nullptr);

    // Any other input missing from the handle breaks the material.
    ProceduralMaterial* other = CloneOf(source);
    other->SetFlag(kProceduralLinkedDataInPackage, false);
    // The package has no input 999, so the lookup in the linked handle fails. The excuse for fixed
    // inputs covers size and seed, not this one.
    other->GetInputs()[0].internalIdentifier = 999;
    GraphicsCapturedLog log;
    std::vector<ProceduralMaterial*> broken{other};
    PackSubstances(broken);
    EXPECT_TRUE(other->IsBroken());
    EXPECT_EQ(log.Count("Failed to pack substances (SubstanceInputDesc)"), 1u);
}

// What each texture's shuffled output is built from: its own output's channels in slot order (with
// levels by usage mode), the alpha from the alpha source's output, the kit format of the texture's
// format, its mipmaps and mode 2; inputs that alter the alpha source come to alter the texture too.
TEST_F(ProceduralTest, ShuffledOutputsDescribeEachTexturesChannels) {
    using Entry = GraphKit::ChannelEntry;
    const uint32_t u = kBrickOutput, alpha = kTileOutput;
    struct Case {
        const char* name;
        int format, usage, mipmaps;
        bool grayscale;
        uint32_t alphaSource;  // package output of the alpha, 0 for none
        uint32_t code, levelsUsed;
        Entry slots[4];
    } cases[] = {
        {"plain", 1, 0, 1, false, 0, GraphKit::kOutputRaw, 0, {{u, 0}, {u, 1}, {u, 2}, {u, 3}}},
        {"grayscale alpha", 1, 0, 0, true, 0, GraphKit::kOutputRaw, 0, {{u, 0}, {u, 1}, {u, 2}, {u, 0}}},
        {"alpha source", 1, 0, 0, false, alpha, GraphKit::kOutputRaw, 0, {{u, 0}, {u, 1}, {u, 2}, {alpha, 3}}},
        {"grayscale alpha source", 1, 0, 0, true, alpha, GraphKit::kOutputRaw, 0, {{u, 0}, {u, 1}, {u, 2}, {alpha, 0}}},
        {"usage 3",
         1,
         3,
         0,
         false,
         0,
         GraphKit::kOutputRaw,
         1,
         {{u, 1, 1.0f, 0.0f}, {u, 1, 1.0f, 0.0f}, {u, 1, 1.0f, 0.0f}, {u, 0, 0.0f, 1.0f}}},
        {"usage 4",
         1,
         4,
         0,
         false,
         0,
         GraphKit::kOutputRaw,
         1,
         {{u, 0, 0.0f, 1.0f}, {u, 1, 1.0f, 0.0f}, {u, 2, 0.0f, 1.0f}, {u, 3, 0.0f, 1.0f}}},
        {"PVRTC RGBA", 0, 0, 1, false, 0, GraphKit::kOutputPVRTC, 0, {{u, 0}, {u, 1}, {u, 2}, {u, 3}}},
        {"PVRTC RGB", 2, 0, 0, false, 0, GraphKit::kOutputPVRTC, 0, {{u, 0}, {u, 1}, {u, 2}, {u, 3}}},
    };
    ProceduralMaterial* material = MakeSource(MakePackage());
    material->GetTextureReferences().clear();
    // Starts with the alpha output alone. After packing, the texture output must have joined it,
    // because some of these textures take their alpha from there.
    material->GetInputs()[0].alteredTexturesUID = {alpha};  // the tint alters the alpha source's output
    for (const Case& c : cases) {
        ProceduralTexture* texture = MakeTexture(u, c.format);
        texture->SetUsageMode(c.usage);  // after the format is resolved, which turns 3 into 4
        texture->SetMipmaps(c.mipmaps);
        texture->SetAlphaSourceIsGrayscale(c.grayscale);
        texture->SetAlphaSource(c.alphaSource != 0 ? 1 : 0);
        texture->SetAlphaSourceUID(uint64_t(c.alphaSource) << 32);
        material->GetTextureReferences().push_back(texture);
    }
    // The texture list was filled by hand after the material was built, so it has to be resolved
    // again before packing.
    material->AwakeDependencies(false);
    std::vector<ProceduralMaterial*> batch{material};
    PackSubstances(batch);
    ASSERT_FALSE(material->IsBroken());
    const std::vector<GraphKit::ShuffleRequest> requests = GraphKit::GetShuffleRequests();
    // One request for each texture, in the order the textures were added, which lets the loop
    // match requests to cases by index.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (size_t i = 0; i < requests.size(); ++i) {
        const Case& c = cases[i];
        const GraphKit::ShuffleRequest& r = requests[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.formatCode, c.code);
        EXPECT_EQ(r.mipmaps, uint32_t(c.mipmaps));
        EXPECT_EQ(r.mode, 2u);
        EXPECT_EQ(r.description.levelsUsed, c.levelsUsed);
        for (int slot = 0; slot < 4; ++slot) {
            const Entry& got = r.description.channels[slot];
            EXPECT_EQ(got.outputIdentifier, c.slots[slot].outputIdentifier) << "slot " << slot;
            EXPECT_EQ(got.sourceChannel, c.slots[slot].sourceChannel) << "slot " << slot;
            // Without levels the entries' level fields have no meaning, so they are not compared.
            if (c.levelsUsed == 0) continue;
            EXPECT_EQ(got.level0, c.slots[slot].level0) << "slot " << slot;
            EXPECT_EQ(got.level1, c.slots[slot].level1) << "slot " << slot;
        }
    }
    EXPECT_EQ(material->GetInputs()[0].alteredTexturesUID, (std::set<uint32_t>{u, alpha}));
}

// Each kit failure breaks the materials it concerns, says which step failed, and leaves the others of
// the batch linked; the batch's pushed state ends with it whatever failed.
TEST_F(ProceduralTest, KitFailuresBreakTheMaterialsConcernedAndLinkTheRest) {
    enum Broken { kNone, kBricks, kTiles, kBoth };
    struct Case {
        GraphKit::Operation operation;
        // The skip lets that many calls of the operation succeed before one fails. With discovery
        // on, a skip of 1 passes the batch's own linker context and fails the second one, made for
        // the bricks alone, so the tiles still link.
        int code, skip;
        bool discover;  // the bricks input has no identifier yet: a second linker finds it
        const char* message;
        Broken broken;
    } cases[] = {
        {GraphKit::kOpCreateLinkerContext, 1, 0, false, "Failed to initialize substance linker", kBoth},
        {GraphKit::kOpRegisterLinkerCallback, 1, 0, false, "Failed to initialize substance linker", kBoth},
        {GraphKit::kOpCreateLinkerHandle, 1, 0, false, "Failed to initialize substance linker", kBoth},
        {GraphKit::kOpCreateLinkerContext, 1, 1, true, "Failed to initialize substance linker", kBricks},
        {GraphKit::kOpLink, 1, 0, true, "Failed to initialize substance linker", kBricks},
        {GraphKit::kOpPushPackage, 1, 0, false, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
         kBricks},
        {GraphKit::kOpCreateShuffledOutput, 5, 0, false, "Failed to pack substance (ShuffleOutputs, 5)", kBricks},
        {GraphKit::kOpClearSelection, 1, 0, false, "Failed to pack substances (substanceLinkerHandleSelectOutputs)",
         kBoth},
        // Outputs are selected from the last material to the first: the first selection is the tiles'.
        {GraphKit::kOpSelectOutput, 4, 0, false, "Failed to pack substance (Substance_Linker_Select_Select, 4)",
         kTiles},
        {GraphKit::kOpLink, 1, 0, false, "Failed to pack substances (substanceLinkerHandleLink)", kBoth},
        {GraphKit::kOpCreateHandle, 1, 0, false, "Failed to pack substances (substanceHandleInit)", kBoth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::string(" / operation ") + std::to_string(c.operation));
        GraphKit::ResetCounters();
        // A new package for every case, so pushed state left by one failure could not hide or
        // cause the next.
        SubstanceArchive* package = MakePackage();
        ProceduralMaterial* bricks = CloneOf(MakeSource(package, "Bricks"));
        ProceduralMaterial* tiles = CloneOf(MakeSource(package, "Tiles"));
        for (ProceduralMaterial* m : {bricks, tiles}) m->SetFlag(kProceduralLinkedDataInPackage, false);
        // Identifier 0 means not known yet, which brings in the second linker. Its link runs
        // before the batch's, so failing the first link then breaks the bricks alone.
        if (c.discover) bricks->GetInputs()[0].internalIdentifier = 0;
        // Set after the materials are built, so that the failure falls in PackSubstances.
        GraphKit::FailOperation(c.operation, c.code, c.skip);
        GraphicsCapturedLog log;
        // The order decides which material a failure hits: the bricks are pushed first, while
        // outputs are selected from the end, starting with the tiles.
        std::vector<ProceduralMaterial*> batch{bricks, tiles};
        PackSubstances(batch);
        EXPECT_EQ(log.Count(c.message), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(bricks->IsBroken(), c.broken == kBricks || c.broken == kBoth);
        EXPECT_EQ(tiles->IsBroken(), c.broken == kTiles || c.broken == kBoth);
        EXPECT_EQ(bricks->GetLinkedData() != nullptr, !bricks->IsBroken());
        EXPECT_EQ(tiles->GetLinkedData() != nullptr, !tiles->IsBroken());
        EXPECT_FALSE(package->m_Pushed);
        EXPECT_TRUE(package->m_PushedPrototypes.empty());
        // Releases what the surviving material linked before the next case starts; a broken one
        // has no linked data to release.
        for (ProceduralMaterial* m : {bricks, tiles})
            if (m->GetLinkedData() != nullptr) m->ReleaseSubstanceHandle();
    }
}

// A size input the kit refuses to fix stays an input of the handle; the refusal is not reported and
// the material links.
TEST_F(ProceduralTest, ARefusedFixLeavesTheInputVariable) {
    ProceduralMaterial* source = MakeSource(MakePackage());
    source->GetInputs().push_back(MakeInput("$outputsize", 9, 30, 1));
    ProceduralMaterial* clone = CloneOf(source);
    clone->SetFlag(kProceduralLinkedDataInPackage, false);
    clone->SetFlag(kProceduralFixSizeAndSeed, true);
    // The refusal is not an error for the material. It loses only the fixing, so the size keeps
    // index 1 where a fixed one would have -1.
    GraphKit::FailOperation(GraphKit::kOpFixInput, 2);
    GraphicsCapturedLog log;
    std::vector<ProceduralMaterial*> alone{clone};
    PackSubstances(alone);
    EXPECT_FALSE(clone->IsBroken());
    EXPECT_TRUE(log.messages.empty()) << testing::PrintToString(log.messages);
    EXPECT_EQ(clone->FindInput("$outputsize")->internalIndex, 1u) << "still described by the handle";
}

TEST_F(ProceduralTest, ReloadingTexturesRegeneratesProceduralOnes) {
    ProceduralMaterial* clone = CloneOf(MakeSource(MakePackage()));
    clone->RebuildTextures();
    GenerateAndPump();
    ProceduralTexture* texture = TextureOf(clone);
    ASSERT_EQ(texture->GetUploadState(), kProceduralUploadGenerated);
    const size_t before = device.uploads.size();
    // Started before the reload so the textures can be rendered while it runs. The test does not
    // pump afterwards, so the new upload has to happen within ReloadAll.
    system->StartWorker();
    Morva::Texture::ReloadAll(true, true, false);
    system->StopWorker();
    EXPECT_EQ(texture->GetDataWidth(), 4);
    ASSERT_GT(device.uploads.size(), before);
    // The size is the same 4 x 2 as before, which would normally mean an update in place. The
    // reload dropped the device texture, so there is nothing left to update.
    EXPECT_EQ(LastUploadOf(texture)->flags, 1u) << "a forgotten size makes the next upload create the texture";
}

}  // namespace
