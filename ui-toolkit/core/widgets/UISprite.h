#pragma once
// UISprite: one named sprite of an atlas drawn in any of the image modes. It keeps the atlas and the
// name, resolves and caches the sprite record, insets its drawing rectangle by the sprite's padding and
// turns the record's pixel rectangle and border into the UV rectangles the fills take.
// UISpriteAnimation plays the atlas sprites whose names start with a prefix as a flip-book on the
// UISprite of its object.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UIBasicSprite.h"

class UIAtlas;
class UISpriteData;

class UISprite : public UIBasicSprite {
    MORVA_CLASS("", UISprite, UIBasicSprite)
  public:
    UIAtlas* get_atlas() const { return mAtlas.Get(); }
    void set_atlas(UIAtlas* value);
    System::String* get_spriteName() const { return mSpriteName; }
    // No MarkAsChanged: the widget refills at its panel's next update.
    void set_spriteName(System::String* value);
    bool get_isValid() { return GetAtlasSprite() != nullptr; }
    bool get_fillCenter() const { return centerType != AdvancedType::Invisible; }
    void set_fillCenter(bool value);

    MorvaEngine::Material* get_material() override;
    Vector4 get_border() override;
    float get_pixelSize() override;
    bool get_premultipliedAlpha() override;
    int32_t get_minWidth() override;
    int32_t get_minHeight() override;
    Vector4 get_drawingDimensions() override;

    // Resolves and caches the record; an empty name takes the atlas's first sprite.
    UISpriteData* GetAtlasSprite();
    void MakePixelPerfect() override;
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override;

  protected:
    void SetAtlasSprite(UISpriteData* sp);
    void OnInit() override;
    void OnUpdate() override;

    managed::Ptr<UISpriteData> mSprite;

  private:
    int32_t MinimumWithPadding(bool horizontal);

    managed::Ref<UIAtlas> mAtlas;
    System::String* mSpriteName = nullptr;
    bool mFillCenter = true;
    bool mSpriteSet = false;
};

class UISpriteAnimation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UISpriteAnimation, MorvaEngine::MonoBehaviour)
  public:
    int32_t get_frames() const { return mSpriteNames->Count(); }
    int32_t get_framesPerSecond() const { return mFPS; }
    void set_framesPerSecond(int32_t value) { mFPS = value; }
    System::String* get_namePrefix() const { return mPrefix; }
    void set_namePrefix(System::String* value);
    bool get_loop() const { return mLoop; }
    void set_loop(bool value) { mLoop = value; }
    bool get_isPlaying() const { return mActive; }

    // The atlas's names that start with the prefix, sorted as strings (so "10" comes before "2").
    void RebuildSpriteList();
    void Play() { mActive = true; }
    void Pause() { mActive = false; }
    void ResetToBeginning();

    // Engine callbacks.
    void Start() { RebuildSpriteList(); }
    // At most one frame a call, at the frame rate in unscaled time.
    void Update();

  protected:
    int32_t mFPS = 30;
    System::String* mPrefix = System::String::Empty();
    bool mLoop = true;
    bool mSnap = true;
    managed::Ref<UISprite> mSprite;
    float mDelta = 0.0f;
    int32_t mIndex = 0;
    bool mActive = true;
    managed::Ptr<managed::List<System::String*>> mSpriteNames = managed::New<managed::List<System::String*>>();
};
