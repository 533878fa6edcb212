#pragma once
// A coin, present box or soul piece released by a broken box or a dead enemy: thrown up, bouncing on the
// ground plane while it sparkles, then pulled along a Bézier curve into the HUD counter of its kind, which
// it adds its value to once before it goes back to the pool.
#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Rigidbody;
class SphereCollider;
class TrailRenderer;
class Transform;
}  // namespace MorvaEngine
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

namespace Vantor::Games::QuestBattle::Battle {

class StartPropertyParticleSystem : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", StartPropertyParticleSystem, System::Object)
  public:
    StartPropertyParticleSystem() = default;
    StartPropertyParticleSystem(float size, float speed) : StartSize(size), StartSpeed(speed) {}
    float StartSize = 0;
    float StartSpeed = 0;
};

class BoundItem : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", BoundItem, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    enum class ItemType : int32_t { none = 0, COIN = 1, PACKAGE = 2, SOULPIECE = 3 };
    using StartProperties = System::Collections::Generic::Dictionary<System::String*, StartPropertyParticleSystem*>;

    void Awake();
    void SetItem(ItemType type, int32_t value, MorvaEngine::Transform* absorbEnd, MorvaEngine::GameObject* model,
                 System::String* resourceId, System::String* resourceNameKey);
    void Update();
    void FixedUpdate();
    // The cubic Bézier point of the four control points, t clamped to 0..1.
    static Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
    void CacheParticleSystemStartProperty();
    void RestoreParticleSystemProperty();

    Vector3 absorbStartPos{};
    Vector3 absorbEndPos{};
    float boundProgress = 0;
    float absorbProgress = 0;
    managed::Ref<MorvaEngine::GameObject> itemObj;
    managed::Ref<MorvaEngine::TrailRenderer> viewTrail;
    float boundTime = 1.5f;
    bool isAbsorb = false;
    float absorbTime = 1.0f;
    float bezierPower = 1.0f;
    Vector3 startVec{};
    Vector3 coinRotate{};
    Vector3 startAngle{};
    Vector3 startScale{};
    float plusGravity = 15.0f;
    ItemType itemType = ItemType::none;
    int32_t itemValue = 0;
    System::String* rscId = nullptr;
    System::String* rscNameKey = nullptr;
    managed::Ref<MorvaEngine::Transform> absorbEndTransform;
    managed::Ptr<StartProperties> startPropertyDictionary;

  private:
    void StartFlight();
    void Fly(float dt);
    MorvaEngine::Rigidbody* Body();
    // In flight: drawn right after the draw call of the HUD counter it flies into.
    void DrawOverTheCounter();
    // Every renderer of the item in this render queue (-1: each material's shader's own).
    void SetRenderQueue(int32_t queue);
    int32_t renderQueue = -1;
};
MORVA_ENUM_NAMED("Vantor.Games.QuestBattle.Battle", BoundItem::ItemType, "BoundItem/ItemType", none, COIN, PACKAGE,
                 SOULPIECE)

}  // namespace Vantor::Games::QuestBattle::Battle
