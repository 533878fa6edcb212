#pragma once
// Object's generic members. Kept apart from Object.h: they need Resources and type lookup.

#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

template <class T>
managed::Array<T*>* Object::FindObjectsOfType() {
    return Resources::ConvertObjects<T>(FindObjectsOfType(managed::TypeOf<T>()));
}

}  // namespace MorvaEngine
