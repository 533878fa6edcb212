#pragma once
// Markers at the screen's edge for the enemies off screen: ten for ordinary enemies and three for bosses, each an
// arrow pointing from the screen's centre towards its enemy with an icon that stays upright.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

class UISprite;
namespace MorvaEngine {
class Camera;
class Transform;
}  // namespace MorvaEngine
namespace System::Collections::Generic {
template <class T>
class List;
}

class EnemyGuideUIController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", EnemyGuideUIController, MorvaEngine::MonoBehaviour)
  public:
    using GuideList = System::Collections::Generic::List<UISprite*>;
    static constexpr int32_t EnemyGuideCount = 10;
    static constexpr int32_t BossGuideCount = 3;

    void Start();
    // Only while "quest.ui.view_enemy_guide" is on: every marker parked, then the first ten ordinary enemies and
    // the first three bosses of the list take one each (one on screen keeps its marker parked).
    void Update();
    static void GuideUpdate(MorvaEngine::Vector3 target, MorvaEngine::Transform* guide);
    // The same with the two cameras given (the tests).
    static void GuideUpdate(MorvaEngine::Vector3 target, MorvaEngine::Transform* guide, MorvaEngine::Camera* world,
                            MorvaEngine::Camera* hud);

    managed::Ref<UISprite> enemyGuide;
    managed::Ref<UISprite> bossGuide;
    GuideList* enemyGuides = nullptr;
    GuideList* bossGuides = nullptr;
};
