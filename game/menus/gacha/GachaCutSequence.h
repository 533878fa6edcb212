#pragma once
// The cut sequence of one drawn character, shared by both gacha players: Cut01, Cut02, the Cut03 ray, the
// voiced dialog (from rarity 4 with a voice line) and Cut04; each cut completes on its end reports and starts
// the next, the finished cut staying two frames under the new one; Cut04's hand-over point moves to the next
// character; a tap jumps to Cut04. Also the texture loaders both players request their pictures from.
#include <cstdint>
#include <initializer_list>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class Action;
class EventArgs;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
template <class... A>
class Action;
}
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class GameObject;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Model {
class GachaDrawInfo;
namespace Orvels {
class MCharacter;
}
}  // namespace Vantor::Model

namespace Vantor::Menus::Gacha {

class CharacterGachaAnimationCut;

// The first entry of the highest rarity changes places with entry 0; the others keep theirs.
void MoveBestDrawFirst(managed::Array<Model::GachaDrawInfo*>* infos);
// Image names as the players hand them to the controllers.
managed::Array<System::String*>* GachaNames(std::initializer_list<System::String*> names);
// A tap's skip silences everything but the home music.
void StopGachaSounds();
// The rarity whose scene content plays a draw: 2-5 as it is, another one the nearest of 2-5.
int32_t ContentRarity(int32_t rarity);

// The raw-image and localized-image loaders the gacha players request their textures from; tests put
// recording loaders in their place.
struct GachaTextureLoaders {
    using Callback = Pinwale::Action<System::String*, MorvaEngine::Texture2D*>;
    using Loader = Pinwale::Action<System::String*, Callback*>;
    static Loader* Raw();
    static Loader* Localized();
    // Null puts the game's loader back.
    static void Replace(Loader* raw, Loader* localized);
};

class GachaCutSequence : public System::Object {
    MORVA_CLASS("Vantor.Menus.Gacha", GachaCutSequence, System::Object)
  public:
    using CutList = System::Collections::Generic::List<CharacterGachaAnimationCut*>;

    GachaCutSequence();

    void SetActive(bool active);
    void SetDialogBankEvent();
    System::String* GetDialogBankEvent();
    void SetEndEventHandler();
    void SetNotificationEndcut04TimingEventHandler();
    void AnimationStart();
    void AnimationStartCut03();
    void AnimationStartCut04();
    void NextAnimationCutStart();
    bool SkipToCut04();
    void EndAnimation();
    void AnimationCutEndedEvent(System::Object* sender, System::EventArgs* arguments);
    void NotificationCut04EndtimingForSuccessionGacha(System::Object* sender, System::EventArgs* arguments);

    CutList* get_AnimationCutList() const { return animationCutList.Get(); }
    int32_t get_NextAnimationCutNum() const { return nextAnimationCutNum; }
    // Whether the list holds the dialog cut at index 3.
    bool get_HasDialogCut() const { return hasDialogCut; }
    Model::Orvels::MCharacter* get_Character() const { return character.Get(); }

    managed::Ptr<System::Action> OnPlayedCut04;

  protected:
    // The list of four or five cuts; a dialog object missing for the character's direction leaves the dialog
    // cut out (it could never complete) with one error line.
    void BuildCuts(MorvaEngine::GameObject* cut01, MorvaEngine::GameObject* cut02, MorvaEngine::GameObject* ray,
                   bool needDialog, MorvaEngine::GameObject* dialog, MorvaEngine::GameObject* telop,
                   managed::Array<MorvaEngine::GameObject*>* cut04);

    managed::Ptr<Model::Orvels::MCharacter> character;
    managed::Ptr<CutList> animationCutList;
    int32_t nextAnimationCutNum = 0;
    bool hasDialogCut = false;

  private:
    void DeactivateAfterTwoFrames(CharacterGachaAnimationCut* cut);
};

}  // namespace Vantor::Menus::Gacha
