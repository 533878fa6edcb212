// Sprites from outside: a sprite's or a sprite renderer's binary serialized form (a level's or
// bundle's file holds them), read, awoken, queried, drawn on the headless device and written back;
// and the outline tracer over pixels as a readable texture hands them over. Input: a selector byte
// (0: sprite, 1: sprite renderer, 2: outline), then the bytes. For the outline: width and height
// (one byte each, below 48), alpha tolerance, hole detection, extrusion, mode, detail (signed byte /
// 100), then RGBA pixels (missing ones transparent).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/Sprites/OutlineTracer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

namespace {
void StartSpriteFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses}, fuzzsupport::kStartGameObjectMessages,
                                 [] { InstallNullGfxDevice(); });
}

void FuzzSpriteOutline(const uint8_t* data, size_t size) {
    if (size < 7) return;
    const int w = data[0] % 48, h = data[1] % 48;
    std::vector<ColorRGBA32> pixels(size_t(w) * size_t(h));
    const size_t available = std::min(pixels.size() * 4, size - 7);
    if (available > 0) std::memcpy(pixels.data(), data + 7, available);
    OutlineTracer tracer;
    tracer.Trace(pixels.data(), w, h, data[2], data[3], 1 + data[4] % 32, data[5] & 1 ? 1 : 2,
                 float(int8_t(data[6])) / 100.0f, 1.0f);
    for (int i = 0; i < tracer.GetPathCount(); ++i) tracer.GetPath(i);
    float x, y, bw, bh;
    tracer.GetBounds(x, y, bw, bh);
    std::vector<Vector2f> points;
    std::vector<int> indices;
    tracer.Triangulate(points, indices);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartSpriteFuzzEngine();
    if (size < 1) return 0;
    const uint8_t selector = data[0] % 3;
    if (selector == 2) {
        FuzzSpriteOutline(data + 1, size - 1);
        return 0;
    }
    const std::vector<uint8_t> bytes(data + 1, data + size);
    std::vector<uint8_t> written;
    if (selector == 0) {
        Morva::Sprite* sprite = CreateObject<Morva::Sprite>();
        ReadObjectFromVector(*sprite, bytes, 0);
        sprite->AwakeAfterLoad(2);
        sprite->GetBounds(0, 0);
        sprite->GetPadding();
        sprite->GetOuterUV();
        sprite->GetInnerUV();
        std::vector<DynamicArray<Vector2f>> paths;
        sprite->GenerateOutline(200, 1, paths, -1, 0.25f);
        WriteObjectToVector(*sprite, written, 0);
        Morva::Sprite* again = CreateObject<Morva::Sprite>();
        ReadObjectFromVector(*again, written, 0);
        DestroySingleObject(again);
        DestroySingleObject(sprite);
        return 0;
    }
    Morva::SpriteRenderer* renderer = CreateObject<Morva::SpriteRenderer>();
    ReadObjectFromVector(*renderer, bytes, 0);
    renderer->AwakeAfterLoad(2);
    renderer->GetWorldAABB();
    renderer->GetVertexColor();
    WriteObjectToVector(*renderer, written, 0);
    DestroySingleObject(renderer);
    return 0;
}
