#pragma once
// The loading tips shown on the transition curtain while the screen is covered: a full picture, or a character's
// card with its name, rarity stars, element, special attack, link skill and a five-axis radar chart of its
// parameters. The tip is picked at random among the rows of the screen being entered that are running now on the
// device's clock; the quest battle's first two rows are the tutorial's.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace MorvaEngine {
class GameObject;
class MeshFilter;
}  // namespace MorvaEngine
namespace Vantor::Model::Orvels {
class MLoadingScreenTips;
}
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::LoadingTips {

class RadarChart : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LoadingTips", RadarChart, MorvaEngine::MonoBehaviour)
  public:
    using FloatList = System::Collections::Generic::List<float>;

    // A fan from the centre to one point per value, the first straight up and the rest clockwise, at 0.6 per
    // unit of value; the chart scales in from nothing over 0.1 s.
    void CreateMesh(FloatList* values);

    managed::Ref<MorvaEngine::MeshFilter> meshFilter;
};

class LoadingTipsView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LoadingTips", LoadingTipsView, MorvaEngine::MonoBehaviour)
  public:
    using TipList = System::Collections::Generic::List<Model::Orvels::MLoadingScreenTips*>;

    static constexpr const char* BGTexturePath = "Loading/";
    static constexpr const char* CharacterBGTexturePath = "RarityBg/raritybg_";
    static constexpr const char* SPNotHave = "ui_characterdetail_special_attack_not_have";
    static constexpr const char* DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

    void Show();
    void Hide();
    void Clear();
    void SetTips(System::String* screenType);
    void UpdateTips(Model::Orvels::MLoadingScreenTips* tip);
    void UpdateRawImageTips(System::String* id);
    void UpdateCharacterTips(int32_t characterId);
    // The rows of the screen type running strictly between their start and end at now, in master order, with
    // the quest battle's tutorial rows taken out or kept by the tutorial step.
    static TipList* Candidates(TipList* tips, System::String* screenType, int32_t tutorialStep);

    managed::Ref<UITexture> bgTexture;
    managed::Ref<UITexture> characterTexture;
    managed::Ref<MorvaEngine::GameObject> charaStatus;
    managed::Ref<UILabel> name;
    managed::Ref<UILabel> skill;
    managed::Ref<UILabel> skillText;
    managed::Ref<UILabel> soul;
    managed::Ref<UILabel> soulText;
    managed::Ref<MorvaEngine::GameObject> rarity;
    managed::Ref<UISprite> element;
    managed::Ref<RadarChart> chart;
    managed::Ptr<TipList> loadingScreenTips;
};

}  // namespace Vantor::Menus::LoadingTips
