#pragma once
// Sprites over small run-time RGBA textures for the sprite suites.

#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/Textures/Texture2D.h"

namespace spritetest {

// Owns the objects it makes and restores the graphics caps it was given.
class SpriteWorld {
  public:
    SpriteWorld() {
        meshtest::EnsureMeshTestEngine();
        m_SavedCaps = GetGraphicsCaps();
    }
    ~SpriteWorld() {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it) DestroySingleObject(*it);
        GetGraphicsCaps() = m_SavedCaps;
    }
    // A w x h RGBA32 texture; alpha(x, y) gives each pixel's alpha (rows bottom-up).
    Morva::Texture2D* MakeTexture(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
        Morva::Texture2D* t = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
        t->Reset();
        m_Objects.push_back(t);
        t->InitTexture(w, h, kTexFormatRGBA32, 0, 1);
        uint8_t* bytes = t->GetRawImageData();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = bytes + (size_t(y) * w + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = alpha(x, y);
            }
        return t;
    }
    Morva::Sprite* MakeSprite(Morva::Texture2D* texture, const Rectf& rect) {
        Morva::Sprite* s = CreateObject<Morva::Sprite>(MemoryLabel::BaseObject);
        m_Objects.push_back(s);
        s->GetRenderData().texture = texture;
        s->SetRect(rect);
        return s;
    }
    void Forget(Morva::Object* o) {
        m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), o), m_Objects.end());
    }

  private:
    std::vector<Morva::Object*> m_Objects;
    GraphicsCaps m_SavedCaps;
};

}  // namespace spritetest
