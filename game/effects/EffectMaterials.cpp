/*
 * Builds a material from a shader and sets its hide flags before the caller receives it.
 */
#include "game/effects/EffectMaterials.h"

#include "platform/managed/Object.h"
#include "scripting-api/rendering/Material.h"

namespace Vantor {

MorvaEngine::Material* NewEffectMaterial(MorvaEngine::Shader* shader, MorvaEngine::HideFlags flags) {
    auto* material = managed::New<MorvaEngine::Material>(shader);
    material->set_hideFlags(flags);
    return material;
}

}  // namespace Vantor
