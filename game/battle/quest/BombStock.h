#pragma once
// The EX bombs a side holds (the party's shared stock, each boss's own, the team battle's soul bombs) and
// the bomb and healing balls that rest where they were released and then vanish or home in on the
// controlled character.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}
namespace System {
class String;
}

namespace Vantor::Games::QuestBattle::Battle {

class BombStock : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", BombStock, System::Object)
  public:
    using StockUpdated = Pinwale::Action<int32_t>;

    BombStock(int32_t current, int32_t max);

    bool get_IsFull() const { return currentNum == maxNum; }
    bool get_IsEmpty() const { return currentNum <= 0; }
    int32_t get_CurrentNum() const { return currentNum; }
    int32_t get_MaxNum() const { return maxNum; }
    // NaN for a stock of maximum 0 holding none.
    float get_NumRate() const { return static_cast<float>(currentNum) / static_cast<float>(maxNum); }
    bool get_IsOverlimit() const { return isOverlimit; }

    bool CheckEnough(int32_t n) const { return currentNum >= n; }
    // False (nothing changes) when fewer than n are held; in overlimit mode true without spending.
    bool UseStock(int32_t n);
    // One more, at most the maximum; the listener hears the count even when nothing changed.
    void AddStock();
    void SetOverlimit();
    // A saved count as it stands: no bound check, no notification.
    void Resume(int32_t n) { currentNum = n; }
    System::String* GetDebugString() const;

    StockUpdated* OnBombStockUpdated = nullptr;
    int32_t currentNum = 0;
    int32_t maxNum = 0;
    bool isOverlimit = false;

  private:
    void Notify();
};

enum class BombItemType : int32_t { Heal = 0, Ex = 1 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", BombItemType, Heal, Ex)

class BombItem : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", BombItem, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    static constexpr float UpVelocityDefault = 0.4f;
    static constexpr float BaseSpeed = 5.0f;
    static constexpr const char* DisapearEffectPrefabPath = "Effects/Game/Common/Battle/FX_PBL/FX_PBL_002";

    void Init();
    void Update();
    void DestroySelf();
    void InstantiateDisappearEffect(System::String* path);
    void DestroyEffect();

    System::Action* OnBombEffectFinished = nullptr;
    float Lifetime = 0;
    Battle::BombItemType BombItemType = Battle::BombItemType::Ex;
    bool IsAbsorbable = false;
    float deltaTime = 0;
    float upVelocity = 0;
    float speed = BaseSpeed;
    managed::Ref<MorvaEngine::GameObject> disappearEffect;
    // Where the item flies: the controlled character's place plus 1 up, kept while there is none.
    Vector3 goal{};
    bool hasGoal = false;
    // Set by Init, cleared when the item is gone: only a ball the effect manager made a pick-up rests, homes
    // and vanishes. The prefab carries this component, so its other copies (the preloaded ones, the league's
    // bomb over a broken box) stay as the effect they are instead of handing themselves back to a pool their
    // owner returns them to as well.
    bool isPickup = false;
};

}  // namespace Vantor::Games::QuestBattle::Battle
