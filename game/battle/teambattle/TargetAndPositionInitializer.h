#pragma once
// The placement before the fight: each side on three points of a narrow ellipse, and every character's
// first target the opposing one of the same slot; a player playing the critical tactics first moves
// the opponents so that each of his characters faces one its element beats, else one it is even with.
#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace Pinwale {
class ILogger;
}

namespace Vantor::Games::TeamBattleCore::Character {

class Character;
class Team;

class TargetAndPositionInitializer : public System::Object {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Character", TargetAndPositionInitializer, System::Object)
  public:
    using PositionList = managed::List<MorvaEngine::Vector3>;
    using CharacterList = managed::List<Character*>;

    TargetAndPositionInitializer(Team* myTeam, Team* opponentTeam);

    // k = 0..count-1 at start + k * step radians on the ellipse of radii 2 (x) and 7 (z).
    static PositionList* CalclatePositions(int32_t count, MorvaEngine::Vector3 center, float startAngle, float step);
    void ApplyDefaultPosition();
    void DesideTargetAndPosition();
    // Three passes by list position whatever the sizes; a missing partner leaves a null target.
    void DesideTargetFront(CharacterList* mine, CharacterList* opponents);
    void DesideTargetAndPositionMyCritical();

    PositionList* get_MyPositions() const { return MyPositions.Get(); }
    PositionList* get_OpponentPositions() const { return OpponentPositions.Get(); }

    Pinwale::ILogger* logger = nullptr;
    managed::Ref<Team> MyTeam;
    managed::Ref<Team> OpponentTeam;
    managed::Ptr<PositionList> MyPositions;
    managed::Ptr<PositionList> OpponentPositions;

  private:
    void Log(System::String* text);
};

}  // namespace Vantor::Games::TeamBattleCore::Character
