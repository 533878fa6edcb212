#include "Runtime/Textures/Texture.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Texture)

Texture::Texture(MemoryLabel label, int creationMode) : Super(label, creationMode), m_TexID(0) {
    if (GfxDevice* device = GetUncheckedGfxDevice()) m_TexID = device->CreateTextureID();
}

Texture::~Texture() {
    if (m_TexID != 0)
        if (GfxDevice* device = GetUncheckedGfxDevice()) device->FreeTextureID(int(m_TexID));
}

void Texture::ApplySettings() {
    ErrorString("Texture sampling settings need the textures subsystem, which is not built.");
}

void RegisterTextureClasses() {
    AddClassLifecycleCallbacks(Texture::kClassID, &Texture::RegisterClass, nullptr, nullptr, nullptr);
}
