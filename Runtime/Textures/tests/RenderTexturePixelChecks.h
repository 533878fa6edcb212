#pragma once
// What the ES 2 and ES 3 pixel suites check of render textures on the real devices: drawing into a
// render texture made lazily by SetActive and reading its pixels back, and a grab of the back buffer.
// Each suite instantiates these with its own device fixture.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "testsupport/PlayerSetup.h"

namespace rtpixels {

inline Morva::RenderTexture* MakePixelTestRenderTexture(int width, int height) {
    testsupport::StartPlayerObjectModel(&RegisterGraphicsClasses);
    Morva::RenderTexture* texture = CreateObject<Morva::RenderTexture>();
    texture->Reset();
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->AwakeAfterLoad(4);
    return texture;
}

inline void ClearRect(GfxDevice& device, int x, int y, int width, int height, float r, float g, float b) {
    const float color[4] = {r, g, b, 1.0f};
    device.SetScissorRect(x, y, width, height);
    device.Clear(1, color, 1.0f, 0);
    device.DisableScissor();
}

// Pixels of the texture, bottom row first, through the fixture's read-back of a GL texture.
template <class Fixture>
std::vector<uint8_t> ReadRenderTexture(Fixture& fixture, const Morva::RenderTexture& texture) {
    const intptr_t native = TextureIdMap::QueryNativeTexture(texture.GetTextureID());
    EXPECT_NE(native, 0) << "the colour surface lives on the texture's own ID";
    return fixture.ReadBack(GLuint(native), texture.GetWidth(), texture.GetHeight());
}

inline bool PixelIs(const std::vector<uint8_t>& pixels, int width, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return at + 3 < pixels.size() && pixels[at] == r && pixels[at + 1] == g && pixels[at + 2] == b;
}

template <class Fixture>
void CheckDrawIntoRenderTextureAndReadBack(Fixture& fixture, GfxDevice& device) {
    Morva::RenderTexture* texture = MakePixelTestRenderTexture(32, 16);
    ASSERT_FALSE(texture->IsCreated());
    ASSERT_TRUE(Morva::RenderTexture::SetActive(texture));
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(Morva::RenderTexture::GetActive(), texture);
    int viewport[4] = {};
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
    ClearRect(device, 0, 0, 32, 16, 1, 0, 0);
    ClearRect(device, 20, 4, 4, 4, 0, 1, 0);
    EXPECT_FALSE(Morva::RenderTexture::SetActive(texture));  // already the target
    ASSERT_TRUE(Morva::RenderTexture::SetActive(nullptr));

    const std::vector<uint8_t> pixels = ReadRenderTexture(fixture, *texture);
    EXPECT_TRUE(PixelIs(pixels, 32, 0, 0, 255, 0, 0));
    EXPECT_TRUE(PixelIs(pixels, 32, 31, 15, 255, 0, 0));
    EXPECT_TRUE(PixelIs(pixels, 32, 21, 5, 0, 255, 0));
    EXPECT_TRUE(PixelIs(pixels, 32, 19, 5, 255, 0, 0));
    DestroySingleObject(texture);
}

// Four samples where the device renders them: the draw lands in a multisampled surface and reaches the
// texture when the target is left.
template <class Fixture>
void CheckAntiAliasedTargetResolvesWhenLeft(Fixture& fixture, GfxDevice& device) {
    if (!GetRenderTextureCaps().multisample) GTEST_SKIP() << "no multisampled render textures on this device";
    Morva::RenderTexture* texture = MakePixelTestRenderTexture(16, 16);
    texture->SetAntiAliasing(4);
    ASSERT_TRUE(Morva::RenderTexture::SetActive(texture));
    ASSERT_NE(texture->GetResolveSurface(), nullptr);
    ClearRect(device, 0, 0, 16, 16, 0, 1, 0);
    ClearRect(device, 0, 0, 8, 8, 1, 0, 1);
    ASSERT_TRUE(Morva::RenderTexture::SetActive(nullptr));
    const std::vector<uint8_t> pixels = ReadRenderTexture(fixture, *texture);
    EXPECT_TRUE(PixelIs(pixels, 16, 2, 2, 255, 0, 255));
    EXPECT_TRUE(PixelIs(pixels, 16, 12, 12, 0, 255, 0));
    DestroySingleObject(texture);
}

template <class Fixture>
void CheckGrabOfTheBackBuffer(Fixture& fixture, GfxDevice& device) {
    Morva::RenderTexture* texture = MakePixelTestRenderTexture(16, 16);
    ASSERT_TRUE(Morva::RenderTexture::SetActive(nullptr) || Morva::RenderTexture::GetActive() == nullptr);
    ClearRect(device, 0, 0, 64, 64, 0, 0, 1);
    ClearRect(device, 8, 8, 4, 4, 1, 1, 0);
    texture->GrabPixels(0, 0, 16, 16);
    ASSERT_TRUE(texture->IsCreated());
    const std::vector<uint8_t> pixels = ReadRenderTexture(fixture, *texture);
    EXPECT_TRUE(PixelIs(pixels, 16, 0, 0, 0, 0, 255));
    EXPECT_TRUE(PixelIs(pixels, 16, 9, 9, 255, 255, 0));
    DestroySingleObject(texture);
}

}  // namespace rtpixels
