#pragma once
// The small pieces a quest map is built from: enemy formation geometry, the camera range of the map, its fog,
// the trigger boxes of map events, barricades, the audio listener's place and an inspector marker.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Collider;
class Transform;
}  // namespace MorvaEngine
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Games::QuestBattle::Map {

class FormationsPositions : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Map", FormationsPositions, System::Object)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Positions = System::Collections::Generic::List<Vector3>;

    // Positions relative to the group's spawn point, centred on it (the circle keeps its centre first).
    static Positions* GetInlineFormation(int32_t count, float spacing);
    static Positions* GetTriangleFormation(int32_t count, float spacing);
    static Positions* GetBlockFormation(int32_t count, float spacing);
    static Positions* GetCircleFormation(int32_t count, float radius);
    // The average of the positions; zero for none.
    static Vector3 GetFormationCenterPoint(Positions* positions);
};

// The camera range of the current map, in world units.
class MapSize : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Map", MapSize, System::Object)
  public:
    static void SetDefaultValues();
    static void SetValues(float height, float width);
    static void SetValues(float height, float width, float offsetX, float offsetZ);

    static inline float Width = 60;
    static inline float Height = 40;
    static inline float OffsetX = 0;
    static inline float OffsetZ = 0;
};

// The fog of a map, on while the map lives.
class FogOverride : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Map", FogOverride, MorvaEngine::MonoBehaviour)
  public:
    static FogOverride* get_instance();
    void Awake();
    void Start();
    void OnDestroy();
    static void FogHide();
    // The fog again after a cut-in, when the map has an override.
    static void FogShow();

    inline static managed::StaticRoot<FogOverride> instance{managed::StaticImage::Game};
    MorvaEngine::Color FogColor{1, 1, 1, 1};
    float FogStartDistance = 0;
    float FogEndDistance = 1000;
};

class EventBox : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Map", EventBox, MorvaEngine::MonoBehaviour)
  public:
    using Touched = Pinwale::Action<int32_t, System::String*>;

    // Whatever enters: the physics layers decide which colliders can.
    void OnTriggerEnter(MorvaEngine::Collider* other);

    Touched* BoxHasBeenTouched = nullptr;
    int32_t EventType = 0;
    System::String* EventTypeParameter = nullptr;
    MorvaEngine::Vector3 Position{};
};

class Barricade : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Map", Barricade, MorvaEngine::MonoBehaviour)
  public:
    bool IsDestroyable = true;
};

}  // namespace Vantor::Games::QuestBattle::Map

namespace Vantor::Games::QuestBattle {

// Keeps the listener 12 above the point the battle camera looks at on the ground, looking straight down.
class RepositionAudioListener : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", RepositionAudioListener, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float Distance = 12.0f;
    void Update();

    managed::Ref<MorvaEngine::Transform> camera;
};

}  // namespace Vantor::Games::QuestBattle

// An inspector button on a field; it does nothing at run time.
class ButtonAttribute : public MorvaEngine::PropertyAttribute {
    MORVA_CLASS("", ButtonAttribute, MorvaEngine::PropertyAttribute)
  public:
    System::String* Function = nullptr;
    System::String* Name = nullptr;
    managed::Array<System::Object*>* Parameters = nullptr;
};
