/*
 * Holds one rarity in two forms: the public number and the private text that Start derives from
 * it. The name getters return names for the caller to load, the caller collects the textures in a
 * TextureDict under those names, and the Cut setters take that dictionary back. Start has to come
 * before both. The static setters use no instance state, and GachaAnimationPlayer shares several
 * of them.
 */
#pragma once
// The cut objects of one rarity in the gacha animation scene (one instance per rarity 2-5), the raw images
// those cuts need, named from patterns holding "%%rarity%%", and the setters that put the loaded textures on
// the cuts' widgets and renderers.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

// Forward declarations are enough here, because these types appear only behind pointers and the
// Ref and Ptr holders. The .cpp includes the full definitions.
class UILabel;
class UITexture;
namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class GameObject;
class Renderer;
class Texture;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Model::Orvels {
class MCharacter;
}

namespace Vantor::Menus::Gacha {

// The public fields are references into the scene, and the class creates none of the objects they
// point to.
class CharaGachaPathManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Gacha", CharaGachaPathManager, MorvaEngine::MonoBehaviour)
  public:
    using TextureDict = System::Collections::Generic::Dictionary<System::String*, MorvaEngine::Texture2D*>;
    using Names = managed::Array<System::String*>;
    using Character = Model::Orvels::MCharacter;

    static constexpr int32_t BackgroundTextureHeightConstant = 640;
    // Fills slot 0 of the RarityText table, so that rarity n sits at index n.
    static constexpr const char* Padding = "";
    static constexpr const char* Rarity1 = "rarity_1";
    static constexpr const char* Rarity2 = "rarity_2";
    static constexpr const char* Rarity3 = "rarity_3";
    static constexpr const char* Rarity4 = "rarity_4";
    static constexpr const char* Rarity5 = "rarity_5";
    // An inclusive limit: 4 and 5 can have a dialog, 3 cannot.
    static constexpr int32_t NeedDialogMinimumRarity = 4;
    // ReplaceRarityPath in the .cpp spells the same token as its own literal, so changing it here
    // alone does not change the replacement.
    static constexpr const char* ReplaceRarity = "%%rarity%%";

    // The rarity text of a rarity number 0-5 ("" for 0; "" outside the table too).
    static System::String* RarityText(int32_t rarity);

    Names* GetTexturesName();
    Names* GetLocalizeTexturesName();
    Names* GetTexturesDependChara(Character* character);
    // Static because it judges the character's own rarity, not this instance's rarityNum.
    static bool NeedCut03Dialog(Character* character);
    static System::String* GetCharacterTexturePath(Character* character);

    MorvaEngine::GameObject* GetCut01() const { return cut01.Get(); }
    MorvaEngine::GameObject* GetCut02() const { return cut02.Get(); }
    MorvaEngine::GameObject* GetCut03Ray() const { return cut03Ray.Get(); }
    MorvaEngine::GameObject* GetCut03Dialog(Character* character);
    // Also updates the telop's label, so it has to be called again when the character changes.
    MorvaEngine::GameObject* GetCut03DialogTelop(Character* character);
    managed::Array<MorvaEngine::GameObject*>* GetCut04();

    void SetCut01Texuters(TextureDict* dict);
    void Setcut02Textures(TextureDict* dict);
    void SetCut03Textures(TextureDict* dict);
    void SetCut03DialogTexture(TextureDict* dict, Character* character);
    void SetCut04TextureExceptChara(TextureDict* dict);
    void SetCut04CharaTexture(TextureDict* dict, Character* character);
    void SetCut04CharaName(Character* character);

    // With withSize the widget takes the texture's width and height; without it the scene's size
    // stays.
    static void SetTexture(MorvaEngine::Texture* texture, UITexture* widget, bool withSize);
    static void SetTexture(MorvaEngine::Texture* texture, managed::Array<UITexture*>* widgets, bool withSize);
    static void SetTexture(MorvaEngine::Texture* texture, MorvaEngine::Renderer* renderer);
    static void SetTexture(MorvaEngine::Texture* texture, managed::Array<MorvaEngine::Renderer*>* renderers);
    static void SetTextureInChildren(MorvaEngine::Texture* texture, MorvaEngine::GameObject* parent);
    static void SetDialogChildren(MorvaEngine::GameObject* root, MorvaEngine::Texture* dialog,
                                  MorvaEngine::Texture* background);
    // Height of the screen measure over min(640, texture height), times the master's percentage.
    void SetCharaScaleSize(Character* character, MorvaEngine::Texture* texture);
    // A null path comes back as null.
    System::String* ReplaceRarityPath(System::String* path);

    System::String* get_Rarity() const { return rarity.Get(); }
    System::String* get_BackGroundImageName();

    // At the default 0 the rarity text is empty, and the twinkle and sparks setters, which need at
    // least 4, stay off.
    int32_t rarityNum = 0;
    managed::Ref<MorvaEngine::GameObject> cut01;
    managed::Ref<MorvaEngine::GameObject> cut02;
    managed::Ref<MorvaEngine::GameObject> cut03Ray;
    managed::Ref<MorvaEngine::GameObject> cut03DialogA;
    managed::Ref<MorvaEngine::GameObject> cut03DialogB;
    managed::Ref<MorvaEngine::GameObject> cut03Telop;
    managed::Ref<MorvaEngine::GameObject> cut04BgRarity;
    managed::Ref<MorvaEngine::GameObject> cut04Chara;
    managed::Ref<MorvaEngine::GameObject> cut04Obi;
    managed::Ref<UILabel> charaNameLabel;
    managed::Ref<MorvaEngine::GameObject> cut04Sparks;
    managed::Ref<MorvaEngine::Renderer> butterflySubRarity;
    managed::Ref<MorvaEngine::Renderer> flareRarity;
    managed::Ref<MorvaEngine::Renderer> flareAnimRarity;
    // For the array fields, one texture goes to each live entry, and a null array is skipped as a
    // whole.
    managed::Ptr<managed::Array<MorvaEngine::Renderer*>> lineworkAnim01;
    managed::Ref<MorvaEngine::Renderer> lineRarity;
    managed::Ptr<managed::Array<MorvaEngine::Renderer*>> butterflyBody;
    managed::Ref<MorvaEngine::Renderer> kirakiraRarity;
    managed::Ref<MorvaEngine::Renderer> twinkle;
    managed::Ref<UITexture> cut02Fade;
    managed::Ref<UITexture> cut02Bg;
    managed::Ref<UITexture> cut03RayRarity;
    managed::Ref<UITexture> cut03Fade;
    managed::Ref<UITexture> cut03Bg;
    managed::Ref<UITexture> charaBg;
    managed::Ref<UITexture> blackBg;
    managed::Ref<MorvaEngine::Renderer> glowBgRarity;
    // Besides the character's texture, these widgets also receive the scale from
    // SetCharaScaleSize.
    managed::Ptr<managed::Array<UITexture*>> charaRarity;
    managed::Ptr<managed::Array<UITexture*>> charaMojiRarity;
    managed::Ptr<managed::Array<UITexture*>> charaHoshi;
    managed::Ref<UITexture> charaObi;
    managed::Ptr<managed::Array<MorvaEngine::Renderer*>> glowHoshi;
    managed::Ref<MorvaEngine::Renderer> glowMojiRarity;
    managed::Ptr<managed::Array<MorvaEngine::Renderer*>> sparks;

    // Set by Start; tests that build an instance by hand call it.
    void Start();

  private:
    // Returns null when the dictionary is null or lacks the name; the setters pass that null on.
    MorvaEngine::Texture2D* Find(TextureDict* dict, const char* pattern);
    System::String* Name(const char* pattern);

    // Null until Start has run, and read as empty text during that time.
    managed::Ptr<System::String> rarity;
};

}  // namespace Vantor::Menus::Gacha
