#pragma once
// The character introduction page: the character's full-size picture over its rarity background, its full name
// and profile, and its gacha voice once the page is up. Back empties the page's own parameter only.
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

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
namespace Vantor::Model {
class CharacterModel;
namespace Orvels {
class MCharacter;
}
}  // namespace Vantor::Model
class UILabel;
class UIScrollView;
class UITexture;

namespace Vantor::Menus::CharacterDetail {

class CharacterDetailIntroductionScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.CharacterDetail", CharacterDetailIntroductionScene, Vantor::Common::BaseScene)
  public:
    using StringList = System::Collections::Generic::List<System::String*>;

    CharacterDetailIntroductionScene();

    managed::Ref<UITexture> rarityBgTexture;
    managed::Ref<UITexture> characterTexture;
    managed::Ref<UITexture> characterShadowTexture;
    managed::Ref<UILabel> nameLabel;
    managed::Ref<UILabel> descriptionLabel;
    managed::Ref<UIScrollView> descScrollView;
    managed::Ref<MorvaEngine::GameObject> menuHeaderRightObjs;
    managed::Ref<MorvaEngine::GameObject> menuHeaderObj;
    managed::Ref<MorvaEngine::GameObject> descriptionObj;

    void Initialize();
    void Character2DLoad(Model::CharacterModel* character, Model::Orvels::MCharacter* master);
    void RarityBgLoad(int32_t rarity);
    void LoadEndCallback(System::String* name);

    StringList* get_LoadingList() const { return loadingList.Get(); }

  protected:
    void RegisteringTaskPhase() override;

  private:
    managed::Ptr<StringList> loadingList;
    bool isActiveText = true;
};

}  // namespace Vantor::Menus::CharacterDetail
