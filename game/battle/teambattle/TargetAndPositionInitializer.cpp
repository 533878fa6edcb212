/*
 * Places two teams of up to three on facing triangles and gives the fighters their first targets.
 * The places are computed once, in the constructor, and ApplyDefaultPosition puts both teams on
 * them. Targets normally go index by index. If the own team's tactics are Critical, opponents are
 * first paired with own fighters by element and moved opposite their partners, and the same
 * index-wise step then runs over the reordered opponents. That path moves opponents only, so own
 * fighters stand wherever they were placed before.
 */
#include "game/battle/teambattle/TargetAndPositionInitializer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/teambattle/Constants.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::TeamBattleCore::Character {
namespace {
using MorvaEngine::Vector3;
using String = System::String;

constexpr float kPi = 3.14159265358979f;

std::string NameOf(Character* c) {
    if (c == nullptr) return "null";
    return c->get_gameObject()->get_name()->ToUTF8();
}

// Direction matters: this is the attacker's factor against the defender. Above 1.0 the attacker
// has the advantage, and 1.0 is neutral.
float Affinity(Character* attacker, Character* defender) {
    return QuestBattle::Battle::CharacterElementMagnification::GetAttackMagnification(
        attacker->get_Status()->get_ElementType(), defender->get_Status()->get_ElementType());
}

template <class List, class T>
void Erase(List* list, T* item) {
    // An item not in the list is ignored; otherwise its first entry goes.
    const int32_t at = list->IndexOf(item);
    if (at >= 0) list->RemoveAt(at);
}
}  // namespace

TargetAndPositionInitializer::TargetAndPositionInitializer(Team* myTeam, Team* opponentTeam)
    : logger(Pinwale::Logger::Get<TargetAndPositionInitializer>()), MyTeam(myTeam), OpponentTeam(opponentTeam) {
    // The two start angles and opposite steps mirror the triangles in x. Index 0 lies at x - 2 for
    // the own team and x + 2 for the opponents; index 1 at z - 6.06 and index 2 at z + 6.06 for
    // both. Equal indexes thus share the same z offset, which is what makes an index mean
    // "opposite".
    MyPositions = CalclatePositions(3, Constants::get_MyTeamStartPositionCenter(), kPi * 1.5f, -2.0f * kPi / 3.0f);
    OpponentPositions =
        CalclatePositions(3, Constants::get_OpponentTeamStartPositionCenter(), kPi * 0.5f, 2.0f * kPi / 3.0f);
}

TargetAndPositionInitializer::PositionList* TargetAndPositionInitializer::CalclatePositions(int32_t count,
                                                                                            Vector3 center,
                                                                                            float startAngle,
                                                                                            float step) {
    auto* list = managed::New<PositionList>();
    for (int32_t k = 0; k < count; ++k) {
        const float theta = startAngle + static_cast<float>(k) * step;
        // The points lie on an ellipse reaching 2 in x and 7 in z from the centre, with the height
        // unchanged. For 1.5 pi, sine is -1 and cosine 0, giving (x - 2, z).
        list->Add(Vector3{center.x + 2.0f * std::sin(theta), center.y, center.z + 7.0f * std::cos(theta)});
    }
    return list;
}

void TargetAndPositionInitializer::Log(String* text) { logger->Debug(text); }

void TargetAndPositionInitializer::ApplyDefaultPosition() {
    auto place = [](Team* team, PositionList* positions) {
        CharacterList* list = team->get_Characters();
        // The smallest of the three limits wins, so a team of two leaves the third place empty and
        // nothing is read past either list.
        const int32_t count = std::min(list->get_Count(), std::min(positions->get_Count(), Team::CharacterMax));
        for (int32_t k = 0; k < count; ++k) list->get_Item(k)->get_transform()->set_position(positions->get_Item(k));
    };
    place(MyTeam.Get(), MyPositions.Get());
    place(OpponentTeam.Get(), OpponentPositions.Get());
}

void TargetAndPositionInitializer::DesideTargetAndPosition() {
    if (MyTeam->get_BattleTactics() == BattleTactics::Critical) {
        DesideTargetAndPositionMyCritical();
        return;
    }
    DesideTargetFront(MyTeam->get_Characters(), OpponentTeam->get_Characters());
}

// Sets targets both ways for each of three indexes. Where one side is shorter the other gets a
// null target: with three against two, own fighter 2 has none. Targets set earlier are
// overwritten.
void TargetAndPositionInitializer::DesideTargetFront(CharacterList* mine, CharacterList* opponents) {
    for (int32_t i = 0; i < 3; ++i) {
        Character* q = i < mine->get_Count() ? mine->get_Item(i) : nullptr;
        Character* r = i < opponents->get_Count() ? opponents->get_Item(i) : nullptr;
        const std::string index = "[" + std::to_string(i) + "]";
        if (q != nullptr) {
            q->set_Target(r);
            Log(String::New((index + NameOf(q) + " -> " + NameOf(r)).c_str()));
        }
        if (r != nullptr) {
            r->set_Target(q);
            Log(String::New((index + NameOf(r) + " -> " + NameOf(q)).c_str()));
        }
    }
}

void TargetAndPositionInitializer::DesideTargetAndPositionMyCritical() {
    CharacterList* mineAll = MyTeam->get_Characters();
    CharacterList* oppAll = OpponentTeam->get_Characters();
    // Working copies, because fighters are struck off as they are paired and the teams' own lists
    // must stay whole.
    auto* freeMine = managed::New<CharacterList>();
    for (Character* c : *mineAll) freeMine->Add(c);
    auto* freeOpp = managed::New<CharacterList>();
    for (Character* c : *oppAll) freeOpp->Add(c);
    // (own character, own index) -> opponent, in the order made; the list keeps the characters reachable.
    auto* pairedOpponents = managed::New<CharacterList>();
    // Runs parallel to pairedOpponents: entry p in both describes one pair, so they must be
    // appended to together.
    std::vector<int32_t> pairIndex;
    auto paired = [&](Character* opponent) { return pairedOpponents->IndexOf(opponent) >= 0; };

    Log(MORVA_LITERAL("相性の良い相手を探します"));
    // First pass, in own order: each fighter takes the first unpaired opponent it has an advantage
    // over, not the strongest one. If fighter 0 beats A and B and fighter 1 only A, fighter 0
    // takes A and fighter 1 goes on to the next pass.
    for (int32_t i = 0; i < mineAll->get_Count(); ++i) {
        Character* v = mineAll->get_Item(i);
        for (Character* g : *oppAll) {
            if (paired(g) || Affinity(v, g) <= 1.0f) continue;
            pairedOpponents->Add(g);
            pairIndex.push_back(i);
            Erase(freeMine, v);
            Erase(freeOpp, g);
            Log(String::New(
                ("[" + std::to_string(i) + "]" + NameOf(v) + "に相性の良い相手は" + NameOf(g) + "です").c_str()));
            break;
        }
    }
    Log(MORVA_LITERAL("相性が等倍な相手を探します"));
    // Walks the full list rather than freeMine so that i stays the team index, which later selects
    // the position. Opponents with a factor below 1.0 match in neither pass and are placed at the
    // end.
    for (int32_t i = 0; i < mineAll->get_Count(); ++i) {
        Character* d = mineAll->get_Item(i);
        if (freeMine->IndexOf(d) < 0) continue;
        for (int32_t k = 0; k < freeOpp->get_Count(); ++k) {
            Character* l = freeOpp->get_Item(k);
            if (Affinity(d, l) != 1.0f) continue;
            pairedOpponents->Add(l);
            pairIndex.push_back(i);
            Erase(freeMine, d);
            Erase(freeOpp, l);
            Log(String::New(
                ("[" + std::to_string(i) + "]" + NameOf(d) + "に相性が等倍な相手は" + NameOf(l) + "です").c_str()));
            // Leaving at once also matters because freeOpp, the list being walked, has just lost
            // an entry.
            break;
        }
    }

    Log(MORVA_LITERAL("相性に合わせて相手を再配置します"));
    auto* freePos = managed::New<PositionList>();
    for (const Vector3& p : *OpponentPositions) freePos->Add(p);
    // Position index -> opponent, read in ascending index order.
    auto* slots = managed::New<CharacterList>();
    for (int32_t n = 0; n < OpponentPositions->get_Count(); ++n) slots->Add(nullptr);
    for (int32_t p = 0; p < pairedOpponents->get_Count(); ++p) {
        const int32_t i = pairIndex[static_cast<size_t>(p)];
        Character* opponent = pairedOpponents->get_Item(p);
        if (i >= OpponentPositions->get_Count()) continue;
        const Vector3 position = OpponentPositions->get_Item(i);
        opponent->get_transform()->set_position(position);
        // Found by value, which is unambiguous because the three places differ.
        const int32_t at = freePos->IndexOf(position);
        if (at >= 0) freePos->RemoveAt(at);
        slots->set_Item(i, opponent);
        Log(String::New(("[" + std::to_string(i) + "]" + NameOf(mineAll->get_Item(i)) + "の正面に" + NameOf(opponent) +
                         "を配置しました")
                            .c_str()));
    }
    Log(String::New(("残りの自キャラ数:" + std::to_string(freeMine->get_Count()) + ", 残りの相手キャラ数:" +
                     std::to_string(freeOpp->get_Count()) + ", 残りの座標枠:" + std::to_string(freePos->get_Count()))
                        .c_str()));
    // Opponents without a pair fill the remaining places in order. If own 0 is paired with B and
    // own 2 with A, C takes place 1; the slots then read B, C, A, and own 1 targets C.
    for (int32_t k = 0; k < freeOpp->get_Count() && k < freePos->get_Count(); ++k) {
        Character* opponent = freeOpp->get_Item(k);
        const Vector3 position = freePos->get_Item(k);
        opponent->get_transform()->set_position(position);
        const int32_t n = OpponentPositions->IndexOf(position);
        if (n >= 0) slots->set_Item(n, opponent);
        Log(String::New(("[" + std::to_string(n) + "]該当しなかった" + NameOf(opponent) + "を配置しました").c_str()));
    }
    // Drops slots nobody took, so the list passed on has no null entries. With all three filled,
    // its index equals the position index and each own fighter targets the opponent across from
    // it.
    auto* ordered = managed::New<CharacterList>();
    for (Character* c : *slots) {
        if (c != nullptr) ordered->Add(c);
    }
    DesideTargetFront(mineAll, ordered);
}

MORVA_BIND(TargetAndPositionInitializer) {
    MORVA_FIELD(MyTeam);
    MORVA_FIELD(OpponentTeam);
    MORVA_FIELD(MyPositions);
    MORVA_FIELD(OpponentPositions);
    MORVA_METHOD(CalclatePositions);
    MORVA_METHOD(ApplyDefaultPosition);
    MORVA_METHOD(DesideTargetAndPosition);
    MORVA_METHOD(DesideTargetFront);
    MORVA_METHOD(DesideTargetAndPositionMyCritical);
}

}  // namespace Vantor::Games::TeamBattleCore::Character
