#pragma once
// What the ES 2 and ES 3 pixel suites check of cube maps and volume textures on the real devices: six
// faces of different colours uploaded as one cube texture and read back face by face, and volume
// textures uploaded only where the device has them. Each suite instantiates these with its fixture.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture3D.h"
#include "testsupport/PlayerSetup.h"

namespace volumepixels {

// Face i is (40 i, 255 - 40 i, 17 i, 255).
inline uint8_t FaceRed(int face) { return uint8_t(40 * face); }
inline uint8_t FaceGreen(int face) { return uint8_t(255 - 40 * face); }
inline uint8_t FaceBlue(int face) { return uint8_t(17 * face); }

template <class Fixture>
void CheckCubemapFacesReadBack(Fixture& fixture) {
    testsupport::StartPlayerObjectModel(&RegisterGraphicsClasses);
    Morva::Cubemap* cube = CreateObject<Morva::Cubemap>();
    cube->Reset();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    for (int face = 0; face < 6; ++face) {
        uint8_t* pixels = cube->GetRawImageData() + face * cube->GetCompleteImageSize();
        for (int i = 0; i < 16; ++i) {
            pixels[i * 4 + 0] = FaceRed(face);
            pixels[i * 4 + 1] = FaceGreen(face);
            pixels[i * 4 + 2] = FaceBlue(face);
            pixels[i * 4 + 3] = 255;
        }
    }
    cube->AwakeAfterLoad(4);
    ASSERT_TRUE(cube->IsUploaded());
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapClamp);
    const intptr_t native = TextureIdMap::QueryNativeTexture(cube->GetTextureID());
    ASSERT_NE(native, 0);
    for (int face = 0; face < 6; ++face) {
        const std::vector<uint8_t> pixels =
            fixture.ReadTextureLevel(GLuint(native), 4, 4, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face));
        ASSERT_EQ(pixels.size(), 64u) << "face " << face;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(pixels[i * 4 + 0], FaceRed(face)) << "face " << face << " texel " << i;
            EXPECT_EQ(pixels[i * 4 + 1], FaceGreen(face)) << "face " << face << " texel " << i;
            EXPECT_EQ(pixels[i * 4 + 2], FaceBlue(face)) << "face " << face << " texel " << i;
        }
    }
    DestroySingleObject(cube);
}

// Volume textures reach the device exactly when its capabilities say it has them.
inline void CheckVolumeUploadFollowsTheCaps() {
    testsupport::StartPlayerObjectModel(&RegisterGraphicsClasses);
    Morva::Texture3D* volume = CreateObject<Morva::Texture3D>();
    volume->Reset();
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatARGB32, true));
    volume->AwakeAfterLoad(4);
    EXPECT_EQ(volume->IsUploaded(), GetGraphicsCaps().has3DTexture);
    EXPECT_EQ(TextureIdMap::QueryNativeTexture(volume->GetTextureID()) != 0, GetGraphicsCaps().has3DTexture);
    DestroySingleObject(volume);
}

}  // namespace volumepixels
