#pragma once
// The base of the quest battle's character managers: a character's game object from its motion setting
// (model, animator controller, the clips' motion events installed once per battle, the application's
// shaders, collider, body and path requester), then the component of its kind set up from its record.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class AnimationEvent;
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Games::QuestBattle::Animations {
class MotionEvent;
class MotionSetting;
}  // namespace Vantor::Games::QuestBattle::Animations
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Model::Orvels {
class MBoss;
class MBossAi;
class MEnemy;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Managers {

class BaseCharaManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", BaseCharaManager, MorvaEngine::MonoBehaviour)
  public:
    using GameObject = MorvaEngine::GameObject;
    using MotionSetting = Games::QuestBattle::Animations::MotionSetting;
    using MotionEventList = System::Collections::Generic::List<Games::QuestBattle::Animations::MotionEvent*>;
    using AnimationEventList = System::Collections::Generic::List<MorvaEngine::AnimationEvent*>;
    using StringList = System::Collections::Generic::List<System::String*>;

    static constexpr const char* settingsPath = "_Settings/";
    static constexpr const char* CollisionDebugViewPath = "Common/DebugPrefab/CharaCollisionDebugView";

    // The model under the parent with its clips' events and the application's shaders; unless it is an EX
    // model, a capsule of the collision scale (below 0.01 reads 1), a body frozen in height and rotation and
    // a path requester. Null when the model does not load.
    GameObject* CreateCharacter(MorvaEngine::Transform* parentTrn, MotionSetting* motionSettings,
                                bool isAdditiveResource, float collisionScale);
    GameObject* CreateEnemy(Model::Orvels::MEnemy* enemy, MorvaEngine::Transform* parent);
    GameObject* CreateBoss(Model::Orvels::MBoss* boss, Model::Orvels::MBossAi* ai, MorvaEngine::Transform* parent);
    GameObject* CreatePlayer(Model::CharacterModel* character, MorvaEngine::Transform* parent);

    // The animator controller, then each state's clip given its motion events once per state and clip.
    static void LoadCharacterAnimationFile(MotionSetting* motion, GameObject* character);
    // The engine events of one state's motion events: sound events carry their bank between the sound marks,
    // hit-window starts a float of 1 except the last (0), everything else its effect text.
    static AnimationEventList* CreateAnimationEvents(MotionEventList* events);
    static void ClearConfiguredAnimationClipList();
    static StringList* get_configuredAnimationClipList();

    inline static managed::StaticRoot<StringList> configuredAnimationClipList{managed::StaticImage::Game};

  private:
    static MotionSetting* LoadSetting(System::String* resource);
};

}  // namespace Vantor::Managers
