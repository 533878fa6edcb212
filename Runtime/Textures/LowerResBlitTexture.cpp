/*
 * Creates a texture that owns no more than a size, and derives from it the texel size; a new
 * instance is 0 by 0 until SetSize is called.
 */
#include "Runtime/Textures/LowerResBlitTexture.h"

#include "Runtime/Core/Objects/ClassTable.h"

LowerResBlitTexture::LowerResBlitTexture(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

LowerResBlitTexture* LowerResBlitTexture::Create() {
    auto* texture = static_cast<LowerResBlitTexture*>(
        ProduceObject<LowerResBlitTexture>(MemoryLabel::Texture, kCreateObjectDefault));
    if (texture == nullptr) return nullptr;
    texture->AssignNewInstanceID();
    texture->Reset();
    texture->AwakeAfterLoad(0);
    texture->SetHideFlags(kHideAndDontSave);
    return texture;
}

void LowerResBlitTexture::SetSize(int width, int height, bool rowsTopDown) {
    m_Width = width;
    m_Height = height;
    // A size of zero or less gives a texel size of 1 and avoids the division.
    m_TexelSizeX = width > 0 ? 1.0f / float(width) : 1.0f;
    m_TexelSizeY = height > 0 ? 1.0f / float(height) : 1.0f;
    if (rowsTopDown) m_TexelSizeY = -m_TexelSizeY;
}
