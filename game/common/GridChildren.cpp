/*
 * Empties a transform of its children, reached directly or through a component, by detaching and
 * then destroying each one.
 */
#include "game/common/GridChildren.h"

#include "platform/managed/Ref.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Common {

void DestroyChildren(MorvaEngine::Transform* parent) {
    if (!managed::IsAlive(parent)) return;
    // Runs backwards because detaching shrinks the child list: with three children, indexes 2, 1
    // and 0 stay valid.
    for (int32_t i = parent->get_childCount() - 1; i >= 0; --i) {
        MorvaEngine::Transform* child = parent->GetChild(i);
        child->SetParent(nullptr, false);
        MorvaEngine::Object::Destroy(child->get_gameObject());
    }
}

void DestroyChildren(MorvaEngine::Component* holder) {
    if (managed::IsAlive(holder)) DestroyChildren(holder->get_transform());
}

}  // namespace Vantor::Common
