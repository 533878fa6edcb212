/*
 * Declares script components that keep their widgets in public fields and are driven from outside
 * through Initialize, UpdatePiece, Reset or property setters. The orb-feeding panel is handed an
 * ExpUpView in UpdatePiece and has a field to keep it, so the exp preview is a separate component
 * that must exist first. The level-limit, link-slot and skill panels share one Initialize
 * signature, taking two row lists, a character and a node id. Throughout, Ref holds engine objects
 * such as labels, sprites, colliders and textures, while Ptr holds plain managed ones such as
 * strings, records and delegates.
 */
#pragma once
// The growth board's power-up widgets: the marker of one character-link slot (locked or free, selected or not)
// and the panels that preview a node's next level from what their Initialize is handed: the exp and level
// preview, the exp-orb feeding with its automatic cap, the level-limit raise, the link slots and the soul-link
// skill value.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Shapes.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class Collider;
class GameObject;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
namespace Orvels {
class MCharacterLevelTable;
class MItem;
class MSoulPiece;
}  // namespace Orvels
}  // namespace Vantor::Model
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
class UIGrid;
class UILabel;
class UIProgressBar;
class UISprite;
class UITexture;

namespace Vantor::Menus::SoulPiece::View::PowerUp {

using PieceList = System::Collections::Generic::List<Model::Orvels::MSoulPiece*>;

// The getters report the stored flags and never look at the sprites, so code that toggles
// lockedSprite or selectedSprite directly leaves the flags out of step. Change the state through
// the setters.
class LinkSlotBaseView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp", LinkSlotBaseView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UISprite> lockedSprite;
    managed::Ref<UISprite> selectedSprite;

    bool get_IsLocked() const { return isLocked; }
    void set_IsLocked(bool value);
    bool get_IsSelected() const { return isSelected; }
    void set_IsSelected(bool value);

  private:
    // These initialisers set the flags alone; no sprite is touched until a setter runs.
    bool isLocked = false;
    bool isSelected = false;
};

class ExpUpView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp", ExpUpView, MorvaEngine::MonoBehaviour)
  public:
    // Per-instance strings, unlike the compile-time constants in LevelLimitUpView, so two
    // instances may format their labels differently.
    managed::Ptr<System::String> expLabelFormat;
    managed::Ptr<System::String> levelBeforeFormat;
    managed::Ptr<System::String> levelAfterFormat;
    managed::Ref<UILabel> levelBeforeLabel, levelAfterLabel, expLabel, nextLevelRestExpLabel;
    managed::Ref<UIProgressBar> currentExpBar, additionalExpBar;

    ExpUpView();
    void Initialize(Model::CharacterModel* character);
    void UpdateExp(int32_t exp);
    void Reset();
    // The level the exp reaches; -1 when no row is reached.
    int32_t CalcNextLevel(int32_t exp);
    // The last level-table row whose total exp is at most exp; null for none.
    static Model::Orvels::MCharacterLevelTable* ReachedRow(int32_t exp);
    // Static like ReachedRow, so neither lookup can depend on the character this panel shows.
    // ReachedRow's bound is inclusive: with rows at total exp 0, 100 and 250, both 100 and 180
    // give the row at 100.
    static Model::Orvels::MCharacterLevelTable* LevelRow(int32_t level);

  private:
    managed::Ptr<Model::CharacterModel> character;
};

// Keeps parallel small, medium and large fields for each widget and number. Orb and CountOf turn a
// size index into the matching item or counter, which lets one routine serve the three sizes; a
// further size would need a new member in every group as well as in those two.
class SoulPieceLevelUpView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp", SoulPieceLevelUpView, MorvaEngine::MonoBehaviour)
  public:
    using StrengthenAction = Pinwale::Action<int32_t, int32_t, int32_t>;

    // Both colours are black and differ in alpha alone: 0 is fully transparent, 128/255 is about
    // 0.5, a half-opaque shade.
    MorvaEngine::Color enabledColor{0.0f, 0.0f, 0.0f, 0.0f};
    MorvaEngine::Color disabledColor{0.0f, 0.0f, 0.0f, 128.0f / 255.0f};
    managed::Ref<UILabel> smallCountLabel, mediumCountLabel, largeCountLabel;
    managed::Ref<UILabel> smallPossessionLabel, mediumPossessionLabel, largePossessionLabel;
    managed::Ref<UISprite> smallSelectedSprite, mediumSelectedSprite, largeSelectedSprite;
    managed::Ref<UISprite> smallDisabledSprite, mediumDisabledSprite, largeDisabledSprite;
    managed::Ref<MorvaEngine::Collider> smallCollider, mediumCollider, largeCollider;
    managed::Ref<UILabel> totalExpLabel, strengthenStatusLabel;
    managed::Ref<MorvaEngine::Collider> strengthenButtonCollider;
    managed::Ref<UISprite> strengthenButtonDisabledSprite;
    managed::Ref<UITexture> expMaxBalloon;

    void UpdatePiece(Model::Orvels::MSoulPiece* piece, Model::CharacterModel* character, ExpUpView* expView,
                     MorvaEngine::Texture2D* expMaxTexture);
    void OnClickSmallOrb();
    void OnClickMediumOrb();
    void OnClickLargeOrb();
    void OrbSelected(Model::Orvels::MItem* orbItem, int32_t count);
    void OnClickStrengthen();
    // Holds a single handler: a second call replaces the first instead of adding to it, and null
    // removes it. The action carries three integers, so its handler needs no access to this
    // panel's counters.
    void set_StrenghenButtonClicked(StrengthenAction* value) { strenghenButtonClicked = value; }
    // An orb's exp: its EffectQuantity as an integer, 0 when unreadable.
    static int32_t OrbExp(Model::Orvels::MItem* orb);

    int32_t get_SmallCount() const { return smallCount; }
    int32_t get_MediumCount() const { return mediumCount; }
    int32_t get_LargeCount() const { return largeCount; }
    int32_t TotalExp();

  private:
    void Redraw();
    void OpenOrbPopup(Model::Orvels::MItem* orb, int32_t count);
    Model::Orvels::MItem* Orb(int32_t size);
    // Returns a reference to the member itself, so assigning through it changes the stored count.
    // Copying the result into a plain int32_t and editing the copy would lose the change. Writing
    // through it does not refresh the widgets; Redraw is a separate step.
    int32_t& CountOf(int32_t size);

    managed::Ptr<Model::Orvels::MSoulPiece> currentPiece;
    managed::Ptr<Model::CharacterModel> character;
    // Kept as a whole table row, not a bare level number, so the other columns of that row stay at
    // hand.
    managed::Ptr<Model::Orvels::MCharacterLevelTable> characterMaxLevel;
    managed::Ref<ExpUpView> expView;
    managed::Ref<MorvaEngine::Texture2D> expMaxTexture;
    managed::Ptr<StrengthenAction> strenghenButtonClicked;
    int32_t smallCount = 0, mediumCount = 0, largeCount = 0;
    int32_t smallPossession = 0, mediumPossession = 0, largePossession = 0;
};

class LevelLimitUpView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp", LevelLimitUpView, MorvaEngine::MonoBehaviour)
  public:
    // Positional format: 40 and 60, passed in that order, give "40/60".
    static constexpr const char* currentMaxPairFormat = "{0}/{1}";
    static constexpr const char* messageKey = "ui_soulpiece_level-limit_after-powerup_message";
    static constexpr const char* maxMessageKey = "ui_soulpiece_level-limit_after-powerup_max_message";
    managed::Ref<UILabel> levelBeforeLabel, levelAfterLabel, messageLabel;

    // Both lists have the same type, so swapping masterRows and unlockedRows compiles without a
    // warning; mind the order at each call. The same holds for the Initialize of LinkSlotView and
    // PlayerSkillView.
    void Initialize(PieceList* masterRows, PieceList* unlockedRows, Model::CharacterModel* character, int32_t nodeId);
    void Reset();
};

class LinkSlotView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp", LinkSlotView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> emptyMessageLabel;
    managed::Ref<MorvaEngine::GameObject> notEmptyObject;
    managed::Ref<UIGrid> baseGrid, characterGrid;
    // Raw element pointers inside a managed array, one array per widget type; the two are
    // independent objects, so their lengths are not tied to each other by the declaration.
    managed::Ptr<managed::Array<LinkSlotBaseView*>> baseGridList;
    managed::Ptr<managed::Array<Vantor::Common::CharacterThumbnailHolder*>> thumbnails;

    void Initialize(PieceList* masterRows, PieceList* unlockedRows, Model::CharacterModel* character, int32_t nodeId);
    void Reset();
};

// Has no field for the rows, character or node id, so nothing can be recomputed later from the
// panel itself: a change in the data needs another Initialize with fresh arguments.
class PlayerSkillView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp", PlayerSkillView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> skillNameLabel, abilityBeforeLabel, abilityAfterLabel, skillDetailLabel;

    void Initialize(PieceList* masterRows, PieceList* unlockedRows, Model::CharacterModel* character, int32_t nodeId);
    void Reset();
};

// The slot record of a rarity (the first "rarity='N'" row); its SlotQuantity, 0 without one.
int32_t SlotQuantityOfRarity(int32_t rarity);

}  // namespace Vantor::Menus::SoulPiece::View::PowerUp
