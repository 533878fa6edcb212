#pragma once
// Team effects and stats as team edit shows them: one effect row (its name with the rarity it asks for and up
// to two stat bonuses, Atk, Def, Hp, Crt then Sp, signed and coloured), a block of such rows, a character's
// five stats with what links and team effects add, and the marker of a list thumbnail that cannot be dragged.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace MorvaEngine {
class GameObject;
}
namespace managed {
template <class T>
class Array;
}
namespace Vantor::Common {
class CharacterThumbnailView;
}
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Model::Orvels {
class MTeamEffect;
}
class UILabel;

namespace Vantor::Menus::TeamEdit {

class TeamEffectView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamEdit", TeamEffectView, MorvaEngine::MonoBehaviour)
  public:
    // One bonus of an effect as a stat row shows it.
    class Item : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Menus.TeamEdit", Item, "TeamEffectView/Item", System::Object)
      public:
        Item(System::String* attrName, System::String* iconName, int32_t value)
            : AttrName(attrName), IconName(iconName), Value(value) {}
        explicit Item(managed::NoConstructorTag) {}
        System::String* AttrName = nullptr;
        System::String* IconName = nullptr;
        int32_t Value = 0;
    };
    using GameObjectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;

    managed::Ref<UILabel> Name;
    // The stat rows, each with "Name", "Value" and "Icon"; rows 0 and 1 are used.
    managed::Ptr<GameObjectList> effectParams;

    void Initialize(Model::Orvels::MTeamEffect* effect);
    void SetModel(Model::Orvels::MTeamEffect* effect);
    // "-" and no stat rows.
    void CreateNothing();
};

class TeamEffectContainerView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamEdit", TeamEffectContainerView, MorvaEngine::MonoBehaviour)
  public:
    using EffectList = System::Collections::Generic::List<Model::Orvels::MTeamEffect*>;
    using ViewList = System::Collections::Generic::List<TeamEffectView*>;

    managed::Ptr<ViewList> teamEffectViews;

    void Initialize(EffectList* effects);
    void InitCoodinate();
    // Rows past the effects are hidden; effects past the rows are not shown.
    void SetModels(EffectList* effects);
};

class CharacterStatusView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamEdit", CharacterStatusView, MorvaEngine::MonoBehaviour)
  public:
    using EffectArray = managed::Array<Model::Orvels::MTeamEffect*>;

    // One row per stat, each with the labels "Value" and "DiffValue".
    managed::Ref<MorvaEngine::GameObject> Hp;
    managed::Ref<MorvaEngine::GameObject> Atk;
    managed::Ref<MorvaEngine::GameObject> Def;
    managed::Ref<MorvaEngine::GameObject> Crt;
    managed::Ref<MorvaEngine::GameObject> Sp;
    managed::Ref<Vantor::Common::CharacterThumbnailView> thumbnail;

    // Each stat, and the change links and the effects (none: no effects) make to it; zeros without a character.
    void Initialize(Model::CharacterModel* character, EffectArray* effects);
    void Reset();

  private:
    void SetValue(MorvaEngine::GameObject* row, int32_t value);
    void SetDeltaValue(MorvaEngine::GameObject* row, int32_t base, int32_t total);
    UILabel* GetUILabel(MorvaEngine::GameObject* row, const char* childName);
};

// Under a list thumbnail: the character cannot be dragged. The view removes these marks when it redraws.
class TeamEditNotDragView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamEdit", TeamEditNotDragView, MorvaEngine::MonoBehaviour)
};

}  // namespace Vantor::Menus::TeamEdit
