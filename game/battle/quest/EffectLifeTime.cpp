#include "game/battle/quest/EffectLifeTime.h"

#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Games::QuestBattle {

void EffectLifeTime::Update() {
    if (lifeFrame >= 1) {
        --lifeFrame;
        if (lifeFrame == 0) {
            // Back in the pool the object is no longer in use: a second hand-back in the same frame (its
            // seconds running out too) would be refused by the pool.
            Unspawn();
            return;
        }
    }
    if (lifeTime > 0) {
        lifeTime -= MorvaEngine::Time::get_deltaTime();
        if (lifeTime <= 0) Unspawn();
    }
}

void EffectLifeTime::Unspawn() { Pellings::ResourceManager::Unspawn(get_gameObject()); }

}  // namespace Vantor::Games::QuestBattle

MORVA_BIND(Vantor::Games::QuestBattle::EffectLifeTime) {
    MORVA_FIELD(lifeFrame);
    MORVA_FIELD(lifeTime);
    MORVA_METHOD(Update);
    MORVA_METHOD(Unspawn);
}
