/*
 * Places breakable boxes, answers distance queries about them and pays out their content when they
 * break. The static list of unbroken boxes is the shared state: InstantiateItem adds to it, the
 * two queries walk it, and BoxHasBeenDestroyed removes from it. Each box reports its own end
 * through the OnDestroyed delegate set at placing. Coins, bombs and heal balls go through the
 * EffectManager, items through the pre-dropped content helper.
 */
#include "game/battle/managers/BoxManager.h"

#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/DropContents.h"
#include "game/battle/quest/MapBox.h"
#include "game/common/SceneGraphUtils.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Managers {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

enum class BoxContent : int32_t { None = -1, Coin = 0, Item = 1, Bomb = 2, Hp = 3 };

// Compares with exact lower-case text. A null or unknown type gives None, so such a box breaks
// without content but still leaves the list.
BoxContent BoxContentKind(System::String* type) {
    if (type == nullptr) return BoxContent::None;
    if (type->EqualsText(u"coin")) return BoxContent::Coin;
    if (type->EqualsText(u"item")) return BoxContent::Item;
    if (type->EqualsText(u"bomb")) return BoxContent::Bomb;
    if (type->EqualsText(u"hp")) return BoxContent::Hp;
    return BoxContent::None;
}

Vector3 BoxPosition(BoxManager::MapBox* box) { return box->get_transform()->get_position(); }
}  // namespace

// The queries are static and can run before any box is placed; creating the list on demand gives
// them an empty one to walk.
BoxManager::MapBoxList* BoxManager::get_mapBoxes() {
    if (mapBoxes.Get() == nullptr) mapBoxes = managed::New<MapBoxList>();
    return mapBoxes.Get();
}

// The list is replaced before the children are destroyed, so the queries stop returning these
// boxes at once, even if the engine removes the objects later.
void BoxManager::Reset() {
    mapBoxes = managed::New<MapBoxList>();
    MorvaEngine::Transform* own = get_transform();
    for (int32_t i = own->get_childCount() - 1; i >= 0; --i)
        MorvaEngine::Object::Destroy(own->GetChild(i)->get_gameObject());
}

void BoxManager::OnDestroy() { mapBoxes = managed::New<MapBoxList>(); }

// itemInstance holds only the latest box placed; earlier ones are reached through the list or as
// children of this manager.
void BoxManager::InstantiateItem(Vector3 position, float angleY, Model::Orvels::MQuestBoxModel* questBoxModel,
                                 Model::BlockBox box) {
    AllBoxesHasBeenOpened = false;
    itemInstance = Vantor::Common::AssetBundleLoader::LoadGameObject(questBoxModel->get_PrefabPath(), nullptr,
                                                                     Pellings::CategoryEnum::Default,
                                                                     Pellings::LifeTimeEnum::OnLevelChange);
    // An unloadable prefab places nothing (the loader has logged it).
    if (!itemInstance) return;
    MorvaEngine::Transform* t = itemInstance->get_transform();
    t->set_parent(get_transform());
    // The position is local to the manager while the angle is set in world space. Both follow
    // set_parent, which would otherwise change what a local position means.
    t->set_localPosition(position);
    t->set_eulerAngles(Vector3{0, angleY, 0});
    Vantor::Utils::LayersUtils::SetLayerRecursively(itemInstance.Get(), MORVA_LITERAL("Box"));
    // The component is added to the loaded prefab here, so its content, handler and model id are
    // filled in before the box is listed and can be found.
    auto* mapBox = itemInstance->AddComponent<MapBox>();
    mapBox->set_PreDroppedBox(box);
    // A plain assignment rather than Combine, as the component was added just above. Without this
    // handler a broken box would pay nothing and remain in the list.
    mapBox->OnDestroyed = managed::NewDelegate<MapBox::Destroyed>(this, &BoxManager::BoxHasBeenDestroyed);
    mapBox->ModelId = questBoxModel->get_Id();
    get_mapBoxes()->Add(mapBox);
}

// A linear search that keeps the best distance so far. The strict comparison lets the earlier box
// win a tie, and a box at 999999 or farther is never chosen.
GameObject* BoxManager::GetClosestBox(Vector3 position) {
    MapBoxList* boxes = get_mapBoxes();
    GameObject* closest = nullptr;
    float best = ClosestBoxStartDistance;
    for (int32_t i = 0; i < boxes->Count(); ++i) {
        MapBox* box = boxes->get_Item(i);
        const float d = Vector3::Distance(position, BoxPosition(box));
        if (d < best) {
            best = d;
            closest = box->get_gameObject();
        }
    }
    return closest;
}

// Builds a new list for each call, so the caller may change the result without touching the box
// list.
BoxManager::GameObjectList* BoxManager::GetMapItemsInRadius(Vector3 center, float radius) {
    auto* found = managed::New<GameObjectList>();
    MapBoxList* boxes = get_mapBoxes();
    for (int32_t i = 0; i < boxes->Count(); ++i) {
        MapBox* box = boxes->get_Item(i);
        GameObject* go = box->get_gameObject();
        if (!go->get_activeInHierarchy()) continue;
        // With a radius of 2 the limit is 2.2: a box at 2.1 is found, one at 2.3 is not. The
        // distance runs to the box's origin, not to its surface.
        if (radius + RadiusMargin > Vector3::Distance(center, BoxPosition(box))) found->Add(go);
    }
    return found;
}

// The content is paid first, while the box can still give its position and drop item. The list and
// AllBoxesHasBeenOpened are then brought up to date before OnBoxDestroyed, so a listener handling
// the last box already sees the flag true.
void BoxManager::BoxHasBeenDestroyed(MapBox* box) {
    const Model::BoxParameters content = box->get_PreDroppedBox().BoxParameter;
    switch (BoxContentKind(content.DropContentType)) {
        case BoxContent::Coin:
            GetCoins(box, content.Amount);
            break;
        case BoxContent::Item:
            GetItem(box);
            break;
        case BoxContent::Bomb:
            GetBomb(box);
            break;
        case BoxContent::Hp:
            GetHp(box, content.Amount);
            break;
        case BoxContent::None:
            break;
    }
    MapBoxList* boxes = get_mapBoxes();
    boxes->Remove(box);
    if (boxes->Count() == 0) AllBoxesHasBeenOpened = true;
    if (OnBoxDestroyed != nullptr) OnBoxDestroyed->Invoke(box);
}

// The amount comes from the box's parameters and is passed on unchanged. The EffectManager must
// exist, as its instance is used without a test here and in the bomb and heal payouts.
void BoxManager::GetCoins(MapBox* box, int32_t amount) {
    EffectManager::get_Instance()->InstantiateCoinsAtPosition(BoxPosition(box), amount);
}

// Takes no amount: what drops is decided by the box's own drop item, and the helper places it
// where the box stood.
void BoxManager::GetItem(MapBox* box) {
    Games::QuestBattle::Battle::PreDroppedContentHelper::DropItem(box->get_dropItem(), BoxPosition(box));
}

void BoxManager::GetBomb(MapBox* box) { EffectManager::get_Instance()->InstantiateBombAtPosition(BoxPosition(box)); }

void BoxManager::GetHp(MapBox* box, int32_t amount) {
    EffectManager::get_Instance()->InstantiateHealBallAtPosition(BoxPosition(box), amount);
}

}  // namespace Vantor::Managers

// mapBoxes is bound twice, as the static field and as the getter; only the getter creates the list
// when it is missing.
MORVA_BIND(Vantor::Managers::BoxManager) {
    MORVA_FIELD(OnBoxDestroyed);
    MORVA_FIELD(AllBoxesHasBeenOpened);
    MORVA_FIELD(playablesManager);
    MORVA_FIELD(itemInstance);
    MORVA_STATIC_FIELD(mapBoxes);
    MORVA_GETTER(mapBoxes);
    MORVA_METHOD(Reset);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(InstantiateItem).Params("position, angleY, questBoxModel, box");
    MORVA_METHOD(GetClosestBox).Params("position");
    MORVA_METHOD(GetMapItemsInRadius).Params("center, radius");
    MORVA_METHOD(BoxHasBeenDestroyed).Params("box");
    MORVA_METHOD(GetCoins).Params("box, amount");
    MORVA_METHOD(GetItem).Params("box");
    MORVA_METHOD(GetBomb).Params("box");
    MORVA_METHOD(GetHp).Params("box, amount");
}
