#pragma once
// The character detail screen's frame: the view model the view binds to, the command that fills it and sells
// one character, and the scene that picks the shown character by the screen that opened it, preloads its
// settings, effect bundles and sound banks, counts the set-up reports and plays a theater once after set-up.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
template <class T>
class BindableObject;
template <class... A>
class Action;
}  // namespace Pinwale
namespace Vantor::Model {
class CharacterModel;
class GachaDrawInfo;
class TeamModel;
}  // namespace Vantor::Model
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
namespace Vantor::Common {
class UiTutorialCover;
}
class UIPanel;

namespace Vantor::Menus::CharacterDetail {

class CharacterDetailView;

class CharacterDetailViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterDetail", CharacterDetailViewModel, System::Object)
  public:
    using CharacterValue = Pinwale::BindableObject<Model::CharacterModel*>;
    using TeamValue = Pinwale::BindableObject<Model::TeamModel*>;
    using DrawList = System::Collections::Generic::List<Model::GachaDrawInfo*>;
    using GachaResultValue = Pinwale::BindableObject<DrawList*>;

    CharacterDetailViewModel();

    CharacterValue* get_Character() const { return character; }
    TeamValue* get_Team() const { return team; }
    GachaResultValue* get_GachaResult() const { return gachaResult; }

  private:
    CharacterValue* character = nullptr;
    TeamValue* team = nullptr;
    GachaResultValue* gachaResult = nullptr;
};

class CharacterDetailCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterDetail", CharacterDetailCommand, System::Object)
  public:
    explicit CharacterDetailCommand(CharacterDetailViewModel* model) : viewModel(model) {}
    explicit CharacterDetailCommand(managed::NoConstructorTag) {}

    // The same object again forces a change event, so the bound handlers run once per call.
    void UpdateTeam(Model::TeamModel* team);
    void UpdateCharacter(Model::CharacterModel* character);
    // "resource/sell" of one character; on success the sell sound 0.6 s later and the success popup, whose
    // button drops the item box's selection and goes back.
    static void SellRequest(Model::CharacterModel* character, CharacterDetailView* view);

  private:
    CharacterDetailViewModel* viewModel = nullptr;
};

class CharacterDetailScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.CharacterDetail", CharacterDetailScene, Vantor::Common::BaseScene)
  public:
    using StringList = System::Collections::Generic::List<System::String*>;
    using LoadedCallback = System::Action;

    CharacterDetailScene();

    managed::Ref<CharacterDetailView> characterDetailView;
    managed::Ref<CharacterTheater::CharacterTheaterController> theater;
    managed::Ref<Vantor::Common::UiTutorialCover> uiTutorialCover;
    managed::Ref<UIPanel> protecter;

    void Initialize();
    void LoadCharacterAssetBundle(Model::CharacterModel* character, LoadedCallback* callback);
    void LoadEffectAssetBundle(Model::CharacterModel* character, LoadedCallback* callback);
    void LoadEffect(StringList* effectPrefabs);
    static void LoadSound(Model::CharacterModel* character);
    // The voice banks LoadSound will load for the shown character, asked to be read ahead on the sound engine's
    // loader thread while its bundles load, when an earlier model read its motion setting (CharacterMenuController::
    // ReadVoiceBanksAhead); what LoadSound did not take is given up once it has run, or when the screen goes.
    void ReadVoiceBanksAhead(Model::CharacterModel* character);
    void ReleaseVoiceBanksAhead();
    void LoadEndCallback(System::String* name);
    void PlayTheaterIfNeeded();

    // The effect bundle paths of the Attack states, in state and event order (duplicates kept).
    static StringList* EffectPrefabPaths(Model::CharacterModel* character);

    CharacterDetailViewModel* get_ViewModel() const { return viewModel.Get(); }
    CharacterDetailCommand* get_Command() const { return command.Get(); }
    StringList* get_LoadingList() const { return loadingList.Get(); }
    Model::CharacterModel* get_Character() const { return character.Get(); }
    Vantor::Common::Scenes get_Scene() const { return scene; }

  protected:
    void RegisteringTaskPhase() override;
    void PlayBGM() override;

  private:
    void OnDestroy();
    // A set-up the callers' guarantees do not hold for: the error popup and the way back, not a silent wait.
    void FailSetup(const char* reason);

    managed::Ptr<CharacterDetailViewModel> viewModel;
    managed::Ptr<CharacterDetailCommand> command;
    managed::Ptr<StringList> loadingList;
    int32_t characterId = 0;
    managed::Ptr<Model::CharacterModel> character;
    managed::Ptr<Model::TeamModel> team;
    Vantor::Common::Scenes scene = Vantor::Common::Scenes::None;
    bool setupEnded = false;
    managed::Ptr<StringList> voiceBanksAhead;
};

}  // namespace Vantor::Menus::CharacterDetail
