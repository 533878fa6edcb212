#pragma once
// The character screens' world: the request suites' world (loopback game server, popups) with a master database
// of the suite's own characters, soul pieces, link slots, level tables and texts, the thumbnail prefabs, and a
// detail view whose widgets are made in code.
#include <string>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/tests/UserWorld.h"
#include "platform/managed/GCHandle.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"  // the handles of the served pictures

namespace MorvaEngine {
class GameObject;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Menus::CharacterDetail {
class CharacterDetailView;
}

namespace characterdetailtest {

// Master character ids: rarity 4 "Alice" (5 letters), rarity 4 "Bobbie" (6), rarity 2 "Cy", rarity 7 (no doors).
constexpr int32_t kAlice = 401;
constexpr int32_t kBobbie = 402;
constexpr int32_t kCy = 201;
constexpr int32_t kOdd = 701;
// Font size of the name label and width of the slot bar.
constexpr int32_t kNameFontSize = 20;
constexpr int32_t kSlotBarWidth = 350;

MorvaEngine::GameObject* Node(MorvaEngine::GameObject* parent, const char* name);
// A child with that component.
template <class W>
W* Part(MorvaEngine::GameObject* parent, const char* name) {
    return Node(parent, name)->template AddComponent<W>();
}

class CharacterDetailWorld : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Tables a suite adds to the world's master database.
    virtual std::vector<SampleData::MasterTable> MoreMaster() const { return {}; }
    // An owned character as the server sends it; the master row's rarity unless given.
    static Vantor::Model::CharacterModel* Owned(const std::string& json);
    // The player with the box size and purse, not in the tutorial.
    static void SetPlayer(int32_t coin, int32_t gold, int32_t maxCharacter);
    // The view with every widget of the status display and the buttons.
    Vantor::Menus::CharacterDetail::CharacterDetailView* MakeView();

    // A picture of that size served under the raw-image loader's name for `path`.
    void ServePicture(const std::string& path, int32_t width, int32_t height);

    // The tables written at set-up, for a case that writes them again with one value changed.
    std::vector<SampleData::MasterTable> master_;
    managed::Handle<MorvaEngine::GameObject> root_;
    std::vector<managed::Handle<MorvaEngine::Texture2D>> pictures_;
    std::vector<managed::Handle<MorvaEngine::GameObject>> prefabs_;
};

}  // namespace characterdetailtest
