#pragma once
// The gacha animation suites' world: master characters with their gacha voice columns, recording texture
// loaders that answer only when a case says so (with generated single-colour textures), a sound bank of the
// animation's events, and the two scene layouts (the four per-rarity path managers and the anchored one) with
// an AnimationCutView on every cut object, whose clip events the cases send by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/menus/gacha/GachaCutSequence.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "platform/managed/GCHandle.h"
#include "scripting-api/rendering/Material.h"

namespace MorvaEngine {
class GameObject;
class Renderer;
class Shader;
class Texture2D;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Menus::Gacha {
class AnimationCutView;
class CharaGachaController;
class CharaGachaPathManager;
}  // namespace Vantor::Menus::Gacha
namespace Vantor::Model {
class GachaDrawInfo;
}

namespace gachatest {

using rewardstest::Values;

// A character row: id, rarity, voice event ("" none), direction, dictionary key, image scale.
Values Chara(int id, int rarity, const char* voice = "", const char* direction = "", const char* dictKey = "",
             int imageScale = 100);

struct Request {
    std::string name;
    bool localized = false;
    managed::Handle<Vantor::Menus::Gacha::GachaTextureLoaders::Callback> callback;
};

class GachaTest : public shoptest::ShopWorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The sample's schema with these characters and texts (and the raw images listed by path).
    void WriteCharacters(const std::vector<Values>& characters, const rewardstest::Texts& texts = {},
                         const std::vector<std::string>& rawImages = {});
    managed::Array<Vantor::Model::GachaDrawInfo*>* Draw(const std::vector<std::pair<int, int>>& idAndRarity);

    // Requests not answered yet, in order; answering one calls its callback with a texture of that height.
    std::vector<Request>& Requests() { return requests_; }
    std::vector<std::string> RequestedNames(bool localized);
    void AnswerAll(int height = 64);
    // Answers the requests whose name is not `except`.
    void AnswerAllBut(const std::string& except, int height = 64);
    void Answer(const std::string& name, int height);
    MorvaEngine::Texture2D* TextureOfHeight(int height);

    // Events posted to the sound engine since the last call.
    std::vector<std::string> TakePostedEvents();

    // The four path managers' objects (rarity r's under "R<r>"), each cut object with an AnimationCutView.
    Vantor::Menus::Gacha::CharaGachaController* BuildManagerScene();
    MorvaEngine::GameObject* Obj(int rarity, const char* field);
    Vantor::Menus::Gacha::AnimationCutView* View(MorvaEngine::GameObject* object);
    // A clip's end event from the object.
    void End(MorvaEngine::GameObject* object);

    // The anchored layout: five anchors with every child path of rarities 2-5 (sparks only where asked).
    void BuildAnchoredScene(bool withSparks = true);
    // By anchor: 0 root, 1 center, 2 bottom, 3 centerObi, 4 leftBottom.
    MorvaEngine::Transform* AnchorOf(int anchor) { return anchors_[anchor].Get(); }
    MorvaEngine::GameObject* Anchored(int anchor, const std::string& path);
    MorvaEngine::GameObject* Root() { return root_.Get(); }

    void AddParticle(MorvaEngine::GameObject* object);
    MorvaEngine::Renderer* Particle(MorvaEngine::GameObject* parent, const std::string& name);

  private:
    managed::Handle<MorvaEngine::GameObject> root_;
    managed::Handle<MorvaEngine::Transform> anchors_[5];
    managed::Handle<MorvaEngine::Shader> shader_;
    int32_t shaderId_ = 0;
    std::vector<Request> requests_;
};

}  // namespace gachatest
