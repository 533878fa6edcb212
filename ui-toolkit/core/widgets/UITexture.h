#pragma once
// The image widgets without an atlas. UITexture draws a whole texture, or a rectangle of it, from its
// own field or its material (pictures loaded at run time, render targets). UI2DSprite draws an engine
// sprite asset and gives back, as padding, the transparent margins the engine trimmed when packing.
// Both can keep the image's aspect inside the widget by narrowing the draw region. UI2DSpriteAnimation
// plays engine sprites as a flip-book on a UI2DSprite or on the object's sprite renderer.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/Shapes.h"
#include "ui-toolkit/core/widgets/UIBasicSprite.h"

namespace MorvaEngine {
class Sprite;
class SpriteRenderer;
}  // namespace MorvaEngine

class UITexture : public UIBasicSprite {
    MORVA_CLASS("", UITexture, UIBasicSprite)
  public:
    // The own texture first, else the material's.
    MorvaEngine::Texture* get_mainTexture() override;
    // Alone in its draw call and without a material, the draw call takes the texture in place.
    void set_mainTexture(MorvaEngine::Texture* value) override;
    MorvaEngine::Material* get_material() override { return mMat.Get(); }
    void set_material(MorvaEngine::Material* value) override;
    // The material's, else the own shader (the default "Unlit/Transparent Colored", found once).
    MorvaEngine::Shader* get_shader() override;
    void set_shader(MorvaEngine::Shader* value) override;
    // Only through a material whose shader's name holds "Premultiplied".
    bool get_premultipliedAlpha() override;
    Vector4 get_border() override { return mBorder; }
    void set_border(Vector4 value) override;
    Rect get_uvRect() const { return mRect; }
    void set_uvRect(Rect value);
    bool get_fixedAspect() const { return mFixedAspect; }
    void set_fixedAspect(bool value);
    Vector4 get_drawingDimensions() override;

    void MakePixelPerfect() override;
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override;

  protected:
    void OnUpdate() override;

  private:
    Rect mRect{0.0f, 0.0f, 1.0f, 1.0f};
    managed::Ref<MorvaEngine::Texture> mTexture;
    managed::Ref<MorvaEngine::Material> mMat;
    managed::Ref<MorvaEngine::Shader> mShader;
    Vector4 mBorder{0.0f, 0.0f, 0.0f, 0.0f};
    bool mFixedAspect = false;
    int32_t mPMA = -1;
};

class UI2DSprite : public UIBasicSprite {
    MORVA_CLASS("", UI2DSprite, UIBasicSprite)
  public:
    MorvaEngine::Sprite* get_sprite2D() const { return mSprite.Get(); }
    void set_sprite2D(MorvaEngine::Sprite* value);
    MorvaEngine::Material* get_material() override { return mMat.Get(); }
    void set_material(MorvaEngine::Material* value) override;
    MorvaEngine::Shader* get_shader() override;
    void set_shader(MorvaEngine::Shader* value) override;
    // The sprite's texture, else the material's.
    MorvaEngine::Texture* get_mainTexture() override;
    bool get_premultipliedAlpha() override;
    float get_pixelSize() override { return mPixelSize; }
    Vector4 get_border() override { return mBorder; }
    void set_border(Vector4 value) override;
    Vector4 get_drawingDimensions() override;

    void MakePixelPerfect() override;
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override;

    // Taken at the next OnUpdate, so other components can switch the sprite without touching the panel.
    managed::Ref<MorvaEngine::Sprite> nextSprite;

  protected:
    void OnUpdate() override;

  private:
    managed::Ref<MorvaEngine::Sprite> mSprite;
    managed::Ref<MorvaEngine::Material> mMat;
    managed::Ref<MorvaEngine::Shader> mShader;
    Vector4 mBorder{0.0f, 0.0f, 0.0f, 0.0f};
    bool mFixedAspect = false;
    float mPixelSize = 1.0f;
    int32_t mPMA = -1;
};

class UI2DSpriteAnimation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UI2DSpriteAnimation, MorvaEngine::MonoBehaviour)
  public:
    bool get_isPlaying() { return get_enabled(); }
    int32_t get_framesPerSecond() const { return framerate; }
    void set_framesPerSecond(int32_t value) { framerate = value; }
    void Play();
    void Pause() { set_enabled(false); }
    void ResetToBeginning();

    // Engine callbacks.
    void Start() { Play(); }
    void Update();

    bool ignoreTimeScale = true;
    bool loop = true;
    managed::Ptr<managed::Array<MorvaEngine::Sprite*>> frames;

  protected:
    // Frames per second; negative plays backwards, 0 stops.
    int32_t framerate = 20;

  private:
    void UpdateSprite();
    float Now() const;

    managed::Ref<MorvaEngine::SpriteRenderer> mMorvaSprite;
    managed::Ref<UI2DSprite> mLiroSprite;
    int32_t mIndex = 0;
    float mUpdate = 0.0f;
};
