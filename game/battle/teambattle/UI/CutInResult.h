#pragma once
// The team battle's win or lose sequence between the finish answer and the result screen: the win turns the
// field into a victory pose under an orbiting camera and waits 2.0 s or a tap; the lose waits for its cut-in.
#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace System {
class Action;
}

namespace Vantor::Games::TeamBattleCore {

class CutInResult : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore", CutInResult, MorvaEngine::MonoBehaviour)
  public:
    virtual void StartCutIn(System::Action* onCompleted);
    virtual void CancelCutIn() { isCancel = true; }
    void Update();
    managed::Enumerator CutInCoroutine();

    managed::Ptr<System::Action> completed;
    bool isCancel = false;

  protected:
    float completedDelay = 0.0f;
};

class CutInResultWin : public CutInResult {
    MORVA_CLASS("Vantor.Games.TeamBattleCore", CutInResultWin, CutInResult)
  public:
    static constexpr float StartRotate = -1.2566371f;
    static constexpr float EndRotate = 0.0f;
    static constexpr float StartHeight = 4.0f;
    static constexpr float EndHeght = 3.0f;
    static constexpr float StartDistance = 2.0f;
    static constexpr float EndDistance = 3.5f;
    static constexpr float LerpCoeffecient = 0.1f;
    static constexpr float WaitTime = 2.0f;
    static MorvaEngine::Vector3 get_LookAtPoint() { return MorvaEngine::Vector3{0.0f, 1.5f, 0.0f}; }
    // Half the line-up's width by the screen's aspect class (0 16:9, 1 3:2, 2 4:3, anything else as 16:9).
    static float LineUpWidth(int32_t aspectRatio);
    static float LineUpWidth();

    void StartCutIn(System::Action* onCompleted) override;
    void CancelCutIn() override;
    void OnWhiteFlash();
    void SetUpCamera();
    void DisableOtherMapObject();
    void SetupMyTeamCharacters();

    managed::Ref<MorvaEngine::GameObject> cutInEffect;

  private:
    void Finish();
    managed::Ptr<System::Action> onFinished;
};

class CutInResultLose : public CutInResult {
    MORVA_CLASS("Vantor.Games.TeamBattleCore", CutInResultLose, CutInResult)
  public:
    void StartCutIn(System::Action* onCompleted) override;
};

// Makes the sequence's component on a new object named after its type, under the parent.
template <class T>
struct CutInResultFactory {
    static T* Create(MorvaEngine::Transform* parent) {
        auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(managed::ClassOf<T>()->GetName()));
        go->get_transform()->set_parent(parent);
        return go->template AddComponent<T>();
    }
};

}  // namespace Vantor::Games::TeamBattleCore
