#pragma once
// UIAtlas: one texture holding many named images. Its material's main texture is the atlas texture and
// its sprite records give each image's rectangle, border and padding. An atlas may forward to a
// replacement atlas, so every user of one atlas switches to another at once: almost every accessor
// answers for the last atlas of that chain. Older atlases keep legacy records, upgraded on first use.

#include <cstdint>

#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/widgets/SpriteEnums.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"

namespace MorvaEngine {
class Material;
class Texture;
}  // namespace MorvaEngine

class UIAtlas : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIAtlas, MorvaEngine::MonoBehaviour)
  public:
    using Sprite = UIAtlasSprite;
    using Coordinates = UIAtlasCoordinates;
    using SpriteList = managed::List<UISpriteData*>;
    using Material = MorvaEngine::Material;

    // Forwarded to the end of the replacement chain.
    Material* get_spriteMaterial();
    void set_spriteMaterial(Material* value);
    // The material's shader name holds "Premultiplied"; settled once per material.
    bool get_premultipliedAlpha();
    // The list itself (legacy records upgraded first when it is empty).
    SpriteList* get_spriteList();
    void set_spriteList(SpriteList* value);
    MorvaEngine::Texture* get_texture();
    float get_pixelSize();
    // Clamped to [0.25, 4].
    void set_pixelSize(float value);
    // This atlas's own replacement, not followed.
    UIAtlas* get_replacement() const { return mReplacement.Get(); }
    // Never itself; two atlases never point at each other.
    void set_replacement(UIAtlas* value);

    // Exact, case-sensitive lookup through the name index; null for a null or empty name.
    UISpriteData* GetSprite(System::String* name);
    // The prefix itself when a sprite has that name, else a random name starting with it, or null.
    System::String* GetRandomSprite(System::String* startsWith);
    // Rebuilds this atlas's name index (a later equal name wins).
    void MarkSpriteListAsChanged();
    // Sorts this atlas's own records by name in the culture's order.
    void SortAlphabetically();
    BetterList<System::String*>* GetListOfSprites();
    // The name equal to the match ignoring case alone, else every name holding all its keywords.
    BetterList<System::String*>* GetListOfSprites(System::String* match);
    static bool CheckIfRelated(UIAtlas* a, UIAtlas* b);
    // Refreshes every sprite, font and label drawn with an atlas of this chain.
    void MarkAsChanged();

    // The end of the replacement chain. Stored chains may loop: the walk stops at the first atlas met a
    // second time, which counts as the end.
    UIAtlas* GetChainEnd();

  private:
    bool References(UIAtlas* atlas);
    bool Upgrade();
    UISpriteData* LookUp(System::String* name);
    // Steps 2 to 4 of MarkAsChanged for this atlas alone.
    void RefreshUsers();

    managed::Ref<Material> material;
    managed::Ptr<SpriteList> mSprites = managed::New<SpriteList>();
    float mPixelSize = 1.0f;
    managed::Ref<UIAtlas> mReplacement;
    Coordinates mCoordinates = Coordinates::Pixels;
    managed::Ptr<managed::List<Sprite*>> sprites = managed::New<managed::List<Sprite*>>();
    int32_t mPMA = -1;
    managed::Dictionary<System::String*, int32_t>* mSpriteIndices =
        managed::New<managed::Dictionary<System::String*, int32_t>>();
};
