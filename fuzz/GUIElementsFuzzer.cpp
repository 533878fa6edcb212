// The stored forms of text meshes, GUI texts and GUI textures from outside (a level's or bundle's file
// holds them): read, checked, awoken, their rectangles and meshes computed without a font or texture,
// written back and read again. Input: a selector byte (bits 0-1: the class, TextMesh, GUIText or
// GUITexture; bit 2: read as an in-memory object copy), then the bytes.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextModule.h"
#include "fuzz/FuzzSupport.h"

namespace {
void StartGUIElementsFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses, RegisterTextClasses}, 0, [] { InstallNullGfxDevice(); });
}

template <class T>
void FuzzGUIElementsRoundTrip(const std::vector<uint8_t>& bytes, uint32_t flags) {
    T* object = CreateObject<T>();
    ReadObjectFromVector(*object, bytes, flags);
    object->CheckConsistency();
    object->AwakeAfterLoad(2);
    if constexpr (std::is_same_v<T, TextMesh>) {
        object->ApplyToMesh();
    } else {
        object->GetScreenRect(Rectf(0, 0, 640, 480));
        object->RenderGUIElement(Rectf(0, 0, 640, 480));
    }
    std::vector<uint8_t> written;
    WriteObjectToVector(*object, written, 0);
    T* again = CreateObject<T>();
    ReadObjectFromVector(*again, written, 0);
    DestroySingleObject(again);
    DestroySingleObject(object);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartGUIElementsFuzzEngine();
    if (size < 1) return 0;
    const uint32_t flags = (data[0] & 4) ? uint32_t(kIsCloningObject) : 0u;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    switch (data[0] & 3) {
        case 0:
            FuzzGUIElementsRoundTrip<TextMesh>(bytes, flags);
            break;
        case 1:
            FuzzGUIElementsRoundTrip<GUIText>(bytes, flags);
            break;
        default:
            FuzzGUIElementsRoundTrip<GUITexture>(bytes, flags);
            break;
    }
    return 0;
}
