#pragma once
// What the fuzz targets that build the game's views share: the input read as bytes, ranges and 32-bit words
// (0 past its end), and named game objects with a component of their own under a parent.
#include <cstddef>
#include <cstdint>

#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace fuzzsupport {

struct FuzzReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int Byte() { return at < size ? data[at++] : 0; }
    int Small(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }
    int32_t Wide() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | uint32_t(Byte());
        return int32_t(v);
    }
};

inline MorvaEngine::GameObject* Node(MorvaEngine::GameObject* parent, const char* name) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

template <class W>
W* Part(MorvaEngine::GameObject* parent, const char* name) {
    return Node(parent, name)->template AddComponent<W>();
}

}  // namespace fuzzsupport
