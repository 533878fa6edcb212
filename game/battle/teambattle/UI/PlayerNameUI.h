#pragma once
// The floating owner names over the team battle's characters: a fixed pool of labels in the HUD, each
// taken by one character at set-up and placed every frame where the battle camera sees that character's
// head. A label is free while its alpha is 0; a taken one stays barely above it until the fight shows it.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class Camera;
class Transform;
}  // namespace MorvaEngine
class UILabel;

namespace Vantor::Games::TeamBattleCore::Character {
class Character;
}

namespace Vantor::Games::TeamBattleCore::UI {

class PlayerNameUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", PlayerNameUI, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Color = MorvaEngine::Color;
    static constexpr float FadeTime = 0.2f;

    // An opponent's label hangs to the other side of its character: left-aligned, the offset mirrored.
    void Setup(MorvaEngine::Transform* target, MorvaEngine::Camera* worldCamera, MorvaEngine::Camera* uiCamera,
               bool isOpponent, Vector3 offset);
    void Show();
    void Hide();
    void Update();

    System::String* get_PlayerName();
    void set_PlayerName(System::String* value);
    Color get_TextColor();
    void set_TextColor(Color value);
    Color get_OutlineColor();
    void set_OutlineColor(Color value);
    int32_t get_Depth();
    void set_Depth(int32_t value);
    float get_TextAlpha();
    void set_TextAlpha(float value);

    managed::Ref<UILabel> label;
    Vector3 offset3d{0.0f, 1.0f, 0.0f};
    managed::Ref<MorvaEngine::Transform> target3d;
    managed::Ref<MorvaEngine::Camera> world3dCamera;
    managed::Ref<MorvaEngine::Camera> ui2dCamera;
};

class PlayerNameContainUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", PlayerNameContainUI, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Color = MorvaEngine::Color;
    // Above it a label counts as taken: the smallest normal float, so in practice any alpha but 0.
    static constexpr float FreeAlphaLimit = 1.1754944e-38f;
    // The alpha of a taken label that the fight has not shown yet.
    static constexpr float BoundAlpha = 0.0011f;

    PlayerNameContainUI();
    void Awake();
    PlayerNameUI* FindNotUseItem();
    // Binds a free label to the character (its side, its team's player name, above its head); it fades out
    // when the character dies.
    void SetupItem(Character::Character* character);
    // Binds a free label to a character from its parts; with none free the character goes unlabelled (a
    // warning says so).
    PlayerNameUI* SetupItem(MorvaEngine::Transform* target, bool isMine, System::String* playerName,
                            Vector3 localHeadPosition);
    void StartBattle();
    void EndBattle();

    managed::Ptr<System::Collections::Generic::List<PlayerNameUI*>> playerNames;
    Vector3 offset{0.0f, 1.0f, 0.0f};
    managed::Ref<MorvaEngine::Camera> world3dCamera;
    managed::Ref<MorvaEngine::Camera> ui2dCamera;
    Color myTeamTextColor{0.6f, 0.6f, 1.0f, 1.0f};
    Color myTeamOutlineColor{0.0f, 0.0f, 0.4f, 1.0f};
    int32_t myTeamDepth = 4012;
    Color opponentTeamTextColor{1.0f, 0.6f, 0.6f, 1.0f};
    Color opponentTeamOutlineColor{0.4f, 0.0f, 0.0f, 1.0f};
    int32_t opponentTeamDepth = 4011;
};

}  // namespace Vantor::Games::TeamBattleCore::UI
