#include "game/model/ModelClasses.h"

#include "game/model/Abilities.h"
#include "game/model/AttackBehaviorModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/CombineAbilityModel.h"
#include "game/model/SoundBankInfo.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ModelClassesList = managed::ClassList<
    // skills, abilities and attack behaviours; combined abilities
    Model::IAbility, Model::AbilityModel, Model::HealType, Model::AttackBehaviorModel, Model::CharacterSkillModel,
    Model::CombineAbilityModel,
    // sound banks
    Model::SoundBankInfo>;
static_assert(ModelClassesList::kCount == ModelClasses::kClassCount, "ModelClasses.h counts the folder's list");
}  // namespace

void ModelClasses::Register(managed::Image* image) { ModelClassesList::Register(image); }
}  // namespace Vantor
