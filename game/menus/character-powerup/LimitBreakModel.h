#pragma once
// The limit-break tab's model side: the view model its views bind to, the preview of a selection and the
// gauge's arithmetic over master rows, the view command that owns the selection rules, and the API command that
// loads the candidates from the account and sends the limit break.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Common {
class SortCharacterCondition;
}
namespace Vantor::Model {
class CharacterModel;
class LimitBreakExecuteResponse;
}  // namespace Vantor::Model

namespace Vantor::Menus::LimitBreak {

enum class AnimationState : int32_t { Start = 0, Materialize = 1, Resulting = 2, Stop = 3 };
MORVA_ENUM("Vantor.Menus.LimitBreak", AnimationState, Start, Materialize, Resulting, Stop)

class LimitBreakViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakViewModel, System::Object)
  public:
    using CharacterBindableList = Pinwale::BindableList<Model::CharacterModel*>;

    explicit LimitBreakViewModel(Model::CharacterModel* baseCharacter);
    explicit LimitBreakViewModel(managed::NoConstructorTag) {}

    Pinwale::BindableObject<AnimationState>* AnimeState = nullptr;
    Pinwale::BindableObject<Model::CharacterModel*>* BaseCharacter = nullptr;
    CharacterBindableList* SelectedCharacters = nullptr;
    CharacterBindableList* MaterialCharacters = nullptr;
    Pinwale::BindableObject<int32_t>* CharacterStorageSize = nullptr;
    Pinwale::BindableObject<bool>* LimitBreakMaxFlg = nullptr;
    Pinwale::BindableObject<System::String*>* ErrorString = nullptr;
    Pinwale::BindableObject<bool>* MovingToSlot = nullptr;
    Pinwale::BindableObject<bool>* MovingToList = nullptr;

    // The tab's views let go of the model as their screen ends (the commands keep it until the tab opens again).
    void UnBindAll();
};

class LimitBreakSimulator : public System::Object {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakSimulator, System::Object)
  public:
    struct Result {
        MORVA_VALUE_TYPE_NAMED("Vantor.Menus.LimitBreak", Result, "LimitBreakSimulator/Result")
      public:
        int32_t GainExp;
        int32_t LimitBreakLv;
        int32_t NecessaryCoin;
        bool IsLimitBreakMax;
    };
    using MaterialList = System::Collections::Generic::List<Model::CharacterModel*>;

    explicit LimitBreakSimulator(Model::CharacterModel* baseCharacter) : baseCharacter(baseCharacter) {}
    explicit LimitBreakSimulator(managed::NoConstructorTag) {}

    void SetBaseCharacter(Model::CharacterModel* character) { baseCharacter = character; }
    Model::CharacterModel* GetBaseCharacter() const { return baseCharacter; }
    // Works on a clone of the base: the base's model is never changed. Missing master rows count 0 (logged
    // once each per simulator); a base without experience per level takes nothing and reports the maximum.
    Result Simulate(MaterialList* materials);
    // Adds to the character's experience (capped at the last level) and answers the level reached; without a
    // positive experience per level the character keeps its level and experience.
    static int32_t CalcLevel(Model::CharacterModel* character, int32_t addExp);

  private:
    managed::Ptr<Model::CharacterModel> baseCharacter;
    bool loggedMissingExp = false;
    bool loggedMissingGain = false;
    bool loggedMissingCoin = false;
};

struct GaugeInfo {
    MORVA_VALUE_TYPE("Vantor.Menus.LimitBreak", GaugeInfo)
  public:
    int32_t ValueOnGauge;
    int32_t LoopCount;
};

class GaugeCalculator : public System::Object {
    MORVA_CLASS("Vantor.Menus.LimitBreak", GaugeCalculator, System::Object)
  public:
    GaugeCalculator(int32_t maxGaugeValue, int32_t maxLoopCount, int32_t maxGaugeWidth)
        : MaxGaugeValue(maxGaugeValue), MaxLoopCount(maxLoopCount), MaxGaugeWidth(maxGaugeWidth) {}
    explicit GaugeCalculator(managed::NoConstructorTag) {}

    GaugeInfo GetGaugeInfo(int32_t value);
    int32_t CalcWidth(int32_t value);
    int32_t get_MaxGaugeValue() const { return MaxGaugeValue; }
    int32_t get_MaxLoopCount() const { return MaxLoopCount; }
    int32_t get_MaxGaugeWidth() const { return MaxGaugeWidth; }

  private:
    int32_t MaxGaugeValue = 0;
    int32_t MaxLoopCount = 0;
    int32_t MaxGaugeWidth = 0;
};

class LimitBreakViewCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakViewCommand, System::Object)
  public:
    static constexpr int32_t MaxSelection = 10;

    explicit LimitBreakViewCommand(LimitBreakViewModel* model);
    explicit LimitBreakViewCommand(managed::NoConstructorTag) {}

    static LimitBreakViewCommand* Create(LimitBreakViewModel* viewModel);
    static LimitBreakViewCommand* get_Instance();
    // The tab that made the model is gone: both commands' instances let go of it, unless a newer tab already
    // replaced them (its objects may wake before the old tab's are destroyed).
    static void ReleaseInstancesOf(LimitBreakViewModel* viewModel);

    // Refused at ten chosen or once the preview reaches the maximum.
    void AddSelectedCharacter(Model::CharacterModel* character);
    // The first chosen character with the same id.
    void RemoveSelectedCharacter(Model::CharacterModel* character);
    // The tap rule: only a selectable character toggles; adding waits while the maximum is reached.
    void ToggleCharacter(Model::CharacterModel* character, Model::CharacterModel* baseCharacter);
    bool GetLimitBreakMaxFlg();
    void SetLimitBreakMaxFlg(bool value);
    void RemoveMaterialCharacter(System::Collections::Generic::List<Model::CharacterModel*>* list);
    void MaterializeSelectedCharacter();
    void SetAnimationState(AnimationState state);
    void VisibleMovingToSlot(bool value);
    void VisibleMovingToList(bool value);
    void ForceUpdateErrorString(System::String* text);
    void SetParentObject(MorvaEngine::GameObject* gameObject);
    void RequestExtendMaxCharacter();
    void UpdateCharacter();
    // The sort panel's answer: stored as the tab's condition and in the preferences, the candidates re-sorted.
    void RecieveSortCharacterCondition(Vantor::Common::SortCharacterCondition* condition);
    // "isSortPopupOn" of the power-up screen's parameter, stored back.
    static void SetSortPopupOn(bool on);
    // The tab's condition, read from the preferences on first use.
    static Vantor::Common::SortCharacterCondition* get_SortCondition();
    static void ResetSortConditionForTests();

    // Base, in team and linked characters are never materials.
    static bool IsSelectable(Model::CharacterModel* character, Model::CharacterModel* baseCharacter);
    LimitBreakViewModel* get_ViewModel() const { return viewModel; }

  private:
    managed::Ptr<LimitBreakViewModel> viewModel;
    managed::Ref<MorvaEngine::GameObject> parentObject;
    Pinwale::ILogger* logger = nullptr;
};

class LimitBreakApiCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakApiCommand, System::Object)
  public:
    static constexpr int32_t NotEnoughCoinErrorCode = 5103;

    LimitBreakApiCommand(Model::CharacterModel* baseCharacter, LimitBreakViewModel* model);
    explicit LimitBreakApiCommand(managed::NoConstructorTag) {}

    static LimitBreakApiCommand* Create(Model::CharacterModel* baseCharacter, LimitBreakViewModel* viewModel);
    static LimitBreakApiCommand* get_Instance();

    // The account's characters, sorted in place, replace the candidates; no server call.
    void RequestGetCharactersAll(Vantor::Common::SortCharacterCondition* sortCondition);
    // "limit_break/execute" with the chosen ids in selection order.
    void RequestLimitBreak();
    void SetParentObject(MorvaEngine::GameObject* gameObject);
    static void OpenNotEnoughCoinDialog();
    LimitBreakViewModel* get_ViewModel() const { return viewModel.Get(); }

  private:
    void OnSuccess(Model::LimitBreakExecuteResponse* response);
    void OnError(int32_t code);

    managed::Ptr<Model::CharacterModel> baseCharacter;
    managed::Ptr<LimitBreakViewModel> viewModel;
    managed::Ref<MorvaEngine::GameObject> parentObject;
    Pinwale::ILogger* logger = nullptr;
};

}  // namespace Vantor::Menus::LimitBreak
