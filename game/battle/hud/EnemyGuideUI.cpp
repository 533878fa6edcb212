/*
 * Points at off-screen enemies with two fixed sets of marker sprites copied once in Start. No
 * marker belongs to an enemy: Update parks them all and deals them out afresh in list order each
 * frame. GuideUpdate then projects the enemy with the battle camera, clamps the point to the
 * screen's edge and carries it into the HUD camera's space.
 */
#include "game/battle/hud/EnemyGuideUI.h"

#include <algorithm>
#include <cmath>

#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace {
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
// World position for markers not in use; they stay active and are merely moved away.
constexpr Vector3 kParked{1000, 1000, 1000};

// A null source yields an empty list and a failed copy is left out, so callers go by Count() and
// not by the number asked for.
EnemyGuideUIController::GuideList* Copies(UISprite* source, int32_t count, Transform* parent) {
    auto* list = managed::New<EnemyGuideUIController::GuideList>();
    for (int32_t i = 0; source != nullptr && i < count; ++i) {
        auto* copy = managed::As<UISprite*>(MorvaEngine::Object::Instantiate(source));
        if (copy == nullptr) continue;
        copy->get_transform()->set_parent(parent);
        // Set after parenting, so the copy's local scale is 1 whatever the change of parent made
        // of it.
        copy->get_transform()->set_localScale(Vector3{1, 1, 1});
        list->Add(copy);
    }
    return list;
}
}  // namespace

void EnemyGuideUIController::Start() {
    enemyGuides = Copies(enemyGuide.Get(), EnemyGuideCount, get_transform());
    bossGuides = Copies(bossGuide.Get(), BossGuideCount, get_transform());
}

void EnemyGuideUIController::Update() {
    if (!Vantor::Common::GameConstant::IsUiViewEnemyGuide) return;
    for (GuideList* list : {enemyGuides, bossGuides})
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
            list->get_Item(i)->get_transform()->set_position(kParked);
    auto* enemies = Vantor::Managers::EnemiesManager::GetEnemies();
    int32_t nextEnemy = 0;
    int32_t nextBoss = 0;
    for (int32_t i = 0; enemies != nullptr && i < enemies->Count(); ++i) {
        auto* enemy = enemies->get_Item(i);
        // Dead, inactive or disabled enemies are passed over before a marker is spent on them.
        if (!managed::IsAlive(enemy) || !enemy->get_gameObject()->get_activeInHierarchy() || !enemy->get_enabled())
            continue;
        const bool boss = managed::As<Vantor::Games::QuestBattle::Characters::Boss*>(enemy) != nullptr;
        GuideList* list = boss ? bossGuides : enemyGuides;
        int32_t& next = boss ? nextBoss : nextEnemy;
        // Goes on instead of stopping, since the other kind may have markers left: after twelve
        // ordinary enemies a boss still gets one.
        if (list == nullptr || next >= list->Count()) continue;
        Transform* hip = enemy->get_NodeHip();
        GuideUpdate((hip != nullptr ? hip : enemy->get_transform())->get_position(),
                    list->get_Item(next++)->get_transform());
    }
}

void EnemyGuideUIController::GuideUpdate(Vector3 target, Transform* guide) {
    Vantor::Managers::GameManager* game = Vantor::Managers::GameManager::get_Instance();
    auto* hud = Vantor::Games::QuestBattle::UI::UIController::get_Instance();
    // A missing manager or HUD gives a null camera, for which the overload below returns and
    // leaves the marker as it was.
    GuideUpdate(target, guide, game != nullptr ? game->get_MainCamera() : nullptr,
                hud != nullptr ? hud->CurrentUICamera.Get() : nullptr);
}

void EnemyGuideUIController::GuideUpdate(Vector3 target, Transform* guide, MorvaEngine::Camera* world,
                                         MorvaEngine::Camera* hud) {
    if (world == nullptr || hud == nullptr || guide == nullptr) return;
    const Vector3 s = world->WorldToScreenPoint(target);
    // The screen's size in pixels, as the full-screen battle camera covers it.
    const float w = world->get_pixelWidth();
    const float h = world->get_pixelRect().get_height();
    // Taken from the unclamped point, since clamping bends the direction. On a 1920 by 1080 screen
    // a target at (2040, 1620) lies at 45 degrees, but its clamped corner (1920, 1080) only at
    // about 29.
    const float angle = std::atan2(s.y - h / 2, s.x - w / 2);
    const float x = std::clamp(s.x, 0.0f, w);
    const float y = std::clamp(s.y, 0.0f, h);
    if (x == s.x && y == s.y) {
        guide->set_position(kParked);  // on screen: no marker
        return;
    }
    const Vector3 p = hud->ScreenToWorldPoint(Vector3{x, y, s.z});
    // Radians to degrees; an unrotated marker stands for an enemy straight to the right.
    guide->set_eulerAngles(Vector3{0, 0, angle * 57.29578f});
    // The projected depth is dropped and the marker keeps to its parent's plane.
    const float z = guide->get_parent() != nullptr ? guide->get_parent()->get_position().z : guide->get_position().z;
    guide->set_position(Vector3{p.x, p.y, z});
    // Has to follow the marker's own rotation, which would turn the child along with it.
    if (guide->get_childCount() > 0) guide->GetChild(0)->set_rotation(MorvaEngine::Quaternion::get_identity());
}

MORVA_BIND(EnemyGuideUIController) {
    MORVA_FIELD(enemyGuide);
    MORVA_FIELD(bossGuide);
    MORVA_FIELD(enemyGuides);
    MORVA_FIELD(bossGuides);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_OVERLOAD(GuideUpdate, (void(Vector3, Transform*))).Params("target, guide");
}
