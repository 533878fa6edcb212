// Cube maps and volume textures on a headless recording device: the size and format rules, uploads,
// the stored forms and their checks against hostile headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Texture3D.h"
#include "testsupport/PlayerSetup.h"

namespace {

// Stands in for a real device and notes what textures ask of it, so the tests can check arguments,
// order and number of calls without drawing anything.
class VolumeRecordingDevice : public NullGfxDevice {
  public:
    struct CubeUpload {
        int textureID, faceSize, size, format, mipCount;
        uint32_t flags;
        // A copy of the pixels, because a texture that is not readable drops its own block after
        // the upload and a kept pointer would dangle.
        std::vector<uint8_t> bytes;
        int colorSpace;
    };
    struct VolumeUpload {
        int textureID, width, height, depth, format, mipCount;
        uint32_t flags;
        // Only the byte count is kept for volumes; their contents are checked on the texture
        // itself.
        size_t bytes;
    };
    void UploadTextureCube(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override {
        // dataSize spans all six faces, while faceDataSize is one face: 384 and 64 for a 4 x 4
        // RGBA32 cube without mipmaps.
        cubes.push_back(CubeUpload{textureID, faceDataSize, size, format, mipCount, uploadFlags,
                                   std::vector<uint8_t>(data, data + dataSize), colorSpace});
    }
    void UploadTexture3D(int textureID, const uint8_t*, size_t dataSize, int width, int height, int depth, int format,
                         int mipCount, uint32_t uploadFlags) override {
        volumes.push_back(VolumeUpload{textureID, width, height, depth, format, mipCount, uploadFlags, dataSize});
    }
    void SetTextureParams(int textureID, int, int, int wrapMode, int, bool, bool) override {
        wraps.push_back({textureID, wrapMode});
    }
    void DeleteTexture(int textureID) override { deleted.push_back(textureID); }
    std::vector<CubeUpload> cubes;
    std::vector<VolumeUpload> volumes;
    std::vector<std::pair<int, int>> wraps;
    std::vector<int> deleted;
};

// Puts the recording device and known capabilities in place for each test and restores both
// afterwards. Capabilities are global, so a test may change them freely, as the one without volume
// support does.
class VolumeTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().npotTextureLevel = 2;
        GetGraphicsCaps().has3DTexture = true;
    }
    void TearDown() override {
        // Objects go first, while the recording device is still installed. The device is a member
        // of the fixture, so the global pointer has to be set back before the fixture itself is
        // destroyed.
        for (Morva::Object* o : m_Objects) DestroySingleObject(o);
        GetGraphicsCaps() = m_SavedCaps;
        SetGfxDevice(m_Previous);
    }
    // Creates an object, resets it and hands it to the fixture, which destroys it in TearDown. A
    // test must therefore not destroy it as well.
    template <class T>
    T* Make() {
        T* t = CreateObject<T>(MemoryLabel::Texture);
        t->Reset();
        m_Objects.push_back(t);
        return t;
    }
    VolumeRecordingDevice device;
    std::vector<Morva::Object*> m_Objects;
    GfxDevice* m_Previous = nullptr;
    GraphicsCaps m_SavedCaps;
};

// Calls the texture's own transfer with nothing written around it, so offset 0 of the result is
// the first stored field. The tests that tamper with headers count their offsets from there.
template <class T>
std::vector<uint8_t> WriteStored(T& texture) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer;
    transfer.SetWriter(writer);
    texture.TransferBinaryWrite(transfer);
    writer.CompleteWriting();
    return bytes;
}

// The reader is given exactly the length of the vector, so a shortened vector acts as a file that
// ends early.
template <class T>
void ReadStored(T& texture, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    texture.TransferBinaryRead(transfer);
    reader.End();
}

TEST_F(VolumeTextureTest, CubemapFacesMustBeSquarePowersOfTwo) {
    GraphicsCapturedLog log;
    Morva::Cubemap* cube = Make<Morva::Cubemap>();
    // Each refused size breaks one rule only: 64 and 32 are both powers of two but not equal,
    // while 48 x 48 is square but no power of two. The log is shared by both calls, so its counts
    // add up.
    EXPECT_FALSE(cube->InitTexture(64, 32, kTexFormatRGB24, kTexInitMipmaps, 1));
    EXPECT_EQ(log.Count("Cubemap faces must be square"), 1u);
    EXPECT_FALSE(cube->InitTexture(48, 48, kTexFormatRGB24, kTexInitMipmaps, 1));
    EXPECT_EQ(log.Count("Texture has non-power of two size"), 1u) << "the power-of-two test comes first";
    EXPECT_EQ(log.Count("Cubemap faces must be square"), 1u);
    EXPECT_EQ(cube->GetDataWidth(), 0) << "failed calls leave the texture unchanged";

    ASSERT_TRUE(cube->InitTexture(64, 64, kTexFormatRGB24, kTexInitMipmaps, 1));
    EXPECT_EQ(cube->GetImageCount(), 6) << "the image count argument is ignored";
    // The levels are 64, 32, 16, 8, 4, 2 and 1 pixels wide.
    EXPECT_EQ(cube->CountDataMipmaps(), 7);
    // The complete image size is that of one face with its mipmaps, not of all six; face n starts
    // at n times this size.
    EXPECT_EQ(cube->GetCompleteImageSize(), CalculateImageMipMapSize(64, 64, kTexFormatRGB24));
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
    EXPECT_EQ(cube->GetSourceTextures().size(), 6u);
}

TEST_F(VolumeTextureTest, CubemapUploadsSixFacesOnceAndClampsAfterwards) {
    Morva::Cubemap* cube = Make<Morva::Cubemap>();
    cube->SetWrapMode(kTexWrapRepeat);
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    // Every face gets its own value, 10 to 60, so swapped or repeated faces would show up in the
    // recorded bytes.
    for (int face = 0; face < 6; ++face)
        std::memset(cube->GetRawImageData() + face * cube->GetCompleteImageSize(), 10 * (face + 1),
                    cube->GetCompleteImageSize());
    cube->AwakeAfterLoad(4);
    ASSERT_EQ(device.cubes.size(), 1u);
    const VolumeRecordingDevice::CubeUpload& up = device.cubes[0];
    EXPECT_EQ(up.textureID, cube->GetTextureID());
    EXPECT_EQ(up.size, 4);
    EXPECT_EQ(up.faceSize, 64);
    EXPECT_EQ(up.bytes.size(), 6u * 64u);
    EXPECT_EQ(up.mipCount, 1);
    // The first upload carries flag 1 and later ones 0, which is how the device tells creating the
    // texture from updating it.
    EXPECT_EQ(up.flags, 1u);
    // Samples one byte inside each face: for face 3 that is byte 3 * 64 + 5 = 197, which holds 40.
    for (int face = 0; face < 6; ++face) EXPECT_EQ(up.bytes[face * 64 + 5], 10 * (face + 1)) << "face " << face;
    // The texture was set to repeat before the upload; both its own state and the last parameters
    // sent to the device must now say clamp.
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapClamp);
    ASSERT_FALSE(device.wraps.empty());
    EXPECT_EQ(device.wraps.back().second, kTexWrapClamp);

    cube->UploadTexture(false);
    EXPECT_EQ(device.cubes.back().flags, 0u) << "a second upload updates the texture";

    // The faces' colour space reaches the device only while rendering is linear.
    cube->SetColorSpace(1);
    cube->UploadTexture(false);
    EXPECT_EQ(device.cubes.back().colorSpace, 0) << "gamma rendering";
    {
        // Linear rendering lasts until the end of this block, so only the upload inside it is
        // affected; the recorded call is checked afterwards.
        testsupport::LinearRenderingScope linear;
        cube->UploadTexture(false);
    }
    EXPECT_EQ(device.cubes.back().colorSpace, 1) << "linear rendering passes the faces' colour space";

    // Not readable: the CPU copy goes after the upload.
    cube->SetIsReadable(false);
    cube->UploadTexture(true);
    EXPECT_EQ(cube->GetRawImageData(), nullptr);
    EXPECT_EQ(cube->GetCompleteImageSize(), 0);
}

TEST_F(VolumeTextureTest, CubemapRebuildsEveryFaceChain) {
    GraphicsCapturedLog log;
    Morva::Cubemap* cube = Make<Morva::Cubemap>();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, kTexInitMipmaps, 6));
    // Offset of the second level within a face, which is also the byte count of the first: 4 * 4 *
    // 4 = 64.
    const int level1 = CalculateMipMapOffset(4, 4, kTexFormatRGBA32, 1);
    // Only the first level is filled. Averaging equal bytes gives the same byte, so after the
    // rebuild level 1 of face n must hold 20 + n, and a face built from its neighbour would
    // differ.
    for (int face = 0; face < 6; ++face)
        std::memset(cube->GetRawImageData() + face * cube->GetCompleteImageSize(), 20 + face, level1);
    cube->RebuildMipMap();
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(cube->GetRawImageData()[face * cube->GetCompleteImageSize() + level1], 20 + face);
    Morva::Cubemap* dxt = Make<Morva::Cubemap>();
    ASSERT_TRUE(dxt->InitTexture(8, 8, kTexFormatDXT1, kTexInitMipmaps, 6));
    dxt->RebuildMipMap();
    // One message for the whole cube, not one for each face.
    EXPECT_EQ(log.Count("Rebuilding mipmaps of compressed textures is not supported"), 1u);
}

TEST_F(VolumeTextureTest, CubemapStoredFormRoundTripsAndRefusesNonCubeHeaders) {
    Morva::Cubemap* source = Make<Morva::Cubemap>();
    ASSERT_TRUE(source->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    for (int i = 0; i < 6 * 64; ++i) source->GetRawImageData()[i] = uint8_t(i);
    source->GetSourceTextures()[2].SetInstanceID(0);
    const std::vector<uint8_t> bytes = WriteStored(*source);
    Morva::Cubemap* copy = Make<Morva::Cubemap>();
    ReadStored(*copy, bytes);
    ASSERT_EQ(copy->GetImageCount(), 6);
    ASSERT_EQ(copy->GetDataWidth(), 4);
    EXPECT_EQ(copy->GetSourceTextures().size(), 6u);
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), source->GetRawImageData(), 6 * 64), 0);
    // Writing the copy again also covers stored fields that no getter above compares.
    EXPECT_EQ(WriteStored(*copy), bytes);

    // A 2D texture's header of the same byte count (4 x 24 with one image) is not a cube.
    struct Tamper {
        size_t offset;
        int32_t value;
        const char* what;
    };
    // Offset 8 holds the height and offset 24 the image count. Height 24 is chosen because 4 * 24
    // * 4 = 384 bytes equals six faces of 64, so the amount of data cannot give the header away
    // and only the shape can.
    const Tamper cases[] = {{8, 24, "rectangular face (height 24)"}, {24, 1, "one image"}};
    for (const Tamper& c : cases) {
        std::vector<uint8_t> hostile = bytes;
        std::memcpy(hostile.data() + c.offset, &c.value, 4);
        if (c.offset == 8) {  // keep the 2D checks happy: complete size of 4 x 24 x 4 bytes, one image
            const int32_t complete = 4 * 24 * 4, one = 1;
            std::memcpy(hostile.data() + 12, &complete, 4);
            std::memcpy(hostile.data() + 24, &one, 4);
        }
        GraphicsCapturedLog log;
        Morva::Cubemap* t = Make<Morva::Cubemap>();
        ReadStored(*t, hostile);
        EXPECT_EQ(t->GetRawImageData(), nullptr) << c.what;
        EXPECT_EQ(log.Count("is corrupt"), 1u) << c.what;
        // The refused texture has no pixels; uploading it must still be harmless.
        t->UploadTexture(false);
    }
}

TEST_F(VolumeTextureTest, Texture3DInitChecksSizeFormatAndRange) {
    struct Case {
        int w, h, d;
        TextureFormat format;
        const char* message;
    };
    // Each row names the single message expected for it. The negative width is reported by the
    // power-of-two rule, not by the range rule.
    const Case cases[] = {
        {16, 16, 2048, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {16, 16, 16, kTexFormatDXT1, "Invalid texture format for Texture3D"},
        {16, 16, 16, TextureFormat(0), "Invalid texture format for Texture3D"},
        {16, 12, 16, kTexFormatARGB32, "Texture3D has non-power of two size"},
        {-4, 4, 4, kTexFormatARGB32, "Texture3D has non-power of two size"},
    };
    for (const Case& c : cases) {
        GraphicsCapturedLog log;
        Morva::Texture3D* t = Make<Morva::Texture3D>();
        EXPECT_FALSE(t->InitTexture(c.w, c.h, c.d, c.format, false)) << c.message;
        EXPECT_EQ(log.Count(c.message), 1u) << c.message;
        EXPECT_EQ(t->GetRawImageData(), nullptr);
    }
    Morva::Texture3D* t = Make<Morva::Texture3D>();
    ASSERT_TRUE(t->InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    // Depth halves along with width and height: 4 x 4 x 4, 2 x 2 x 2 and 1 x 1 x 1 texels of four
    // bytes.
    EXPECT_EQ(t->GetRawImageDataSize(), 256u + 32u + 4u);
    EXPECT_EQ(t->CountMipmaps(), 3);
    EXPECT_EQ(t->GetMemorySizeBytes(), 292);
    // The last byte of a new block. Fresh blocks are filled with 0xCD, and the SetPixels test
    // relies on this to recognise levels nobody has written.
    EXPECT_EQ(t->GetRawImageData()[291], 0xCD);
    // A 1024^3 float volume would not fit the stored 32-bit size: refused, the old block and sizes kept.
    EXPECT_FALSE(t->InitTexture(1024, 1024, 1024, kTexFormatARGBFloat, true));
    // The refused volume needs 1024 * 1024 * 1024 * 16 bytes, or 2 to the power 34, for its first
    // level alone. Nothing may be changed before that check fails.
    EXPECT_EQ(t->GetDataWidth(), 4);
    EXPECT_EQ(t->GetRawImageDataSize(), 292u);
}

TEST_F(VolumeTextureTest, Texture3DSetPixelsWritesWholeLevelsAndChecksCounts) {
    Morva::Texture3D* t = Make<Morva::Texture3D>();
    ASSERT_TRUE(t->InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    std::vector<ColorRGBAf> colors(64, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    {
        GraphicsCapturedLog log;
        // One colour short of the 4 * 4 * 4 = 64 that level 0 needs; although the message speaks
        // of width and height, depth counts too.
        t->SetPixels(63, colors.data(), 0);
        EXPECT_EQ(log.Count("Array size must be at least width*height"), 1u);
        // The levels are 0 to 2, so 3 is the first invalid one.
        t->SetPixels(8, colors.data(), 3);
        EXPECT_EQ(log.Count("Invalid mip level"), 1u);
    }
    t->SetPixels(64, colors.data(), 0);
    const uint8_t* data = t->GetRawImageData();
    EXPECT_EQ(data[0], 255);
    // Texel 63 starts at byte 252, just before level 1 begins at 256.
    EXPECT_EQ(data[63 * 4], 255) << "the last slice's last texel";
    EXPECT_EQ(data[63 * 4 + 1], 0);
    EXPECT_EQ(data[256], 0xCD) << "level 1 untouched";
    t->SetPixels(8, colors.data(), 1);
    // Level 1 has eight texels; the last one starts at byte 284.
    EXPECT_EQ(data[256 + 7 * 4], 255);
    // Level 2 starts at 256 + 32 = 288. SetPixels writes the given level only and leaves the
    // smaller ones alone.
    EXPECT_EQ(data[288], 0xCD);
    t->UpdateImageData(true);
    EXPECT_EQ(data[288], 255) << "level 2 rebuilt from level 1";
    // Just one upload in total: the SetPixels calls changed memory only, and UpdateImageData sent
    // the result.
    ASSERT_EQ(device.volumes.size(), 1u);
    EXPECT_EQ(device.volumes[0].bytes, 292u);
    EXPECT_EQ(device.volumes[0].mipCount, 3);
    EXPECT_EQ(device.volumes[0].flags, 1u);

    Morva::Image slice(4, 4, kTexFormatRGBA32);
    EXPECT_TRUE(t->ExtractImage(&slice));
    EXPECT_EQ(slice.GetImageData()[0], 255);
}

TEST_F(VolumeTextureTest, Texture3DIsNeverUploadedWithoutVolumeSupport) {
    GetGraphicsCaps().has3DTexture = false;
    Morva::Texture3D* t = Make<Morva::Texture3D>();
    ASSERT_TRUE(t->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    std::vector<ColorRGBAf> colors(8, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    t->SetPixels(8, colors.data(), 0);
    t->AwakeAfterLoad(4);
    t->UpdateImageData(false);
    EXPECT_TRUE(device.volumes.empty());
    EXPECT_FALSE(t->IsUploaded());
    // Nothing was uploaded, so unloading has no device texture to delete.
    t->UnloadFromGfxDevice(true);
    EXPECT_TRUE(device.deleted.empty());
    EXPECT_EQ(t->GetRawImageData()[0], 255) << "the CPU block is kept";

    // The same texture can be uploaded once support is there, because its pixels were never
    // dropped.
    GetGraphicsCaps().has3DTexture = true;
    t->UploadToGfxDevice();
    ASSERT_EQ(device.volumes.size(), 1u);
    t->UnloadFromGfxDevice(false);
    EXPECT_EQ(device.deleted.size(), 1u);
    EXPECT_NE(t->GetRawImageData(), nullptr) << "unloading keeps the block for the next upload";
}

TEST_F(VolumeTextureTest, Texture3DStoredFormRoundTripsAndRefusesDisagreeingHeaders) {
    Morva::Texture3D* source = Make<Morva::Texture3D>();
    ASSERT_TRUE(source->InitTexture(4, 2, 2, kTexFormatAlpha8, true));
    // The levels hold 16, 2 and 1 bytes, 19 in all. Steps of three give each byte a distinct value
    // up to 54, so a shifted read cannot pass the comparison.
    for (uint32_t i = 0; i < source->GetRawImageDataSize(); ++i) source->GetRawImageData()[i] = uint8_t(i * 3);
    const std::vector<uint8_t> bytes = WriteStored(*source);
    Morva::Texture3D* copy = Make<Morva::Texture3D>();
    ReadStored(*copy, bytes);
    ASSERT_EQ(copy->GetRawImageDataSize(), source->GetRawImageDataSize());
    EXPECT_EQ(copy->GetDepth(), 2);
    EXPECT_TRUE(copy->HasMipMap());
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), source->GetRawImageData(), source->GetRawImageDataSize()), 0);
    EXPECT_EQ(WriteStored(*copy), bytes);

    // After the empty name (4 bytes): width, height, depth, format, mip flag (padded), data size.
    struct Tamper {
        size_t offset;
        int32_t value;
        const char* what;
    };
    // The header must agree exactly with the 19 stored bytes. Width 8 would need 8 * 2 * 2 = 32
    // for the first level alone, and without the mip flag only 16 are expected, so both too much
    // and too little data are refused. Each case starts from a fresh copy and alters one field.
    const Tamper cases[] = {{4, 8, "width larger than the data"},
                            {4, 4096, "width beyond the limit"},
                            {12, -2, "negative depth"},
                            {16, 10, "compressed format"},
                            {16, 4, "format of another pixel size"},
                            {20, 0, "mip flag off for a mip chain"},
                            {24, 1 << 30, "data size beyond the block"},
                            {24, 4, "data size below the block"}};
    for (const Tamper& c : cases) {
        std::vector<uint8_t> hostile = bytes;
        std::memcpy(hostile.data() + c.offset, &c.value, 4);
        GraphicsCapturedLog log;
        Morva::Texture3D* t = Make<Morva::Texture3D>();
        ReadStored(*t, hostile);
        // A refused header leaves neither pixels nor sizes behind, so later calls see an empty
        // texture and not a half-read one.
        EXPECT_EQ(t->GetRawImageData(), nullptr) << c.what;
        EXPECT_EQ(t->GetDataWidth(), 0) << c.what;
        EXPECT_EQ(log.Count("is corrupt"), 1u) << c.what;
        t->AwakeAfterLoad(1);  // nothing to upload, nothing read out of bounds
    }
    // The header ends at byte 28 and stays whole; only the input after it is five bytes too short.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 5);
    Morva::Texture3D* t = Make<Morva::Texture3D>();
    ReadStored(*t, truncated);
    EXPECT_EQ(t->GetRawImageData(), nullptr);
}

// The built-in cube and 3D defaults and the dither mask (this process's only InitBuiltinTextures).
TEST_F(VolumeTextureTest, BuiltinDefaultsCoverCubeAndVolumePropertiesAndTheDitherMask) {
    InitBuiltinTextures();
    Morva::Cubemap* cube = GetBuiltinDefaultCubeTexture();
    Morva::Texture3D* volume = GetBuiltinDefault3DTexture();
    Morva::Texture3D* dither = GetDitherMaskTexture();
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(dither, nullptr);
    // Shader properties look defaults up by dimension, so the table has to return the IDs of these
    // same objects.
    EXPECT_EQ(GetBuiltinDefaultTexture(kTexDimCube), cube->GetTextureID());
    EXPECT_EQ(GetBuiltinDefaultTexture(kTexDim3D), volume->GetTextureID());
    EXPECT_EQ(cube->GetDataWidth(), 1);
    // The cube is one pixel wide, so each face takes four bytes: face 5 starts at byte 20, and
    // this is its blue channel.
    EXPECT_EQ(cube->GetRawImageData()[5 * 4 + 2], 128) << "the last face is grey too";
    EXPECT_EQ(volume->GetRawImageData()[3], 128);
    EXPECT_TRUE(cube->IsUploaded());
    EXPECT_TRUE(volume->IsUploaded());
    // RGBA32, which every device uploads as it is (an ARGB32 default made each ES 3 start-up convert).
    EXPECT_EQ(cube->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(volume->GetTextureFormat(), kTexFormatRGBA32);
    // Slice s lights texel j when the order P[j] is below s; slice 15 - s is its inverse.
    const uint8_t* mask = dither->GetRawImageData();
    // Sixteen slices of sixteen one-byte texels: slice s, texel j lies at s * 16 + j. In slice 2,
    // texel 10 has order 1, which is below 2, so it is lit.
    ASSERT_EQ(dither->GetDepth(), 16);
    EXPECT_EQ(mask[0 * 16 + 0], 0) << "slice 0 is empty";
    EXPECT_EQ(mask[1 * 16 + 0], 255) << "P[0] = 0 lights from slice 1";
    EXPECT_EQ(mask[1 * 16 + 10], 0) << "P[10] = 1";
    EXPECT_EQ(mask[2 * 16 + 10], 255);
    // Order 9 is not below 7, so the texel is dark in slice 7, the last slice built by the rule;
    // from slice 8 on the inverses take over.
    EXPECT_EQ(mask[7 * 16 + 1], 0) << "P = 9 never lights in the first half";
    EXPECT_EQ(mask[14 * 16 + 0], 0) << "the inverse of slice 1";
    EXPECT_EQ(mask[15 * 16 + 1], 255) << "the inverse of slice 0 is full";
}

}  // namespace
