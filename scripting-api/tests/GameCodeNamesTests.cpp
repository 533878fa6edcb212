// Game code names the scripting API's classes unqualified. The engine's own classes that share a
// name with one of them live in namespace Morva, so such a name in game code can only mean the
// scripting API's class: were the engine's class global, the lines below would not compile
// (ambiguous), and game code that forgot the using-directive would silently get the engine's.

#include <gtest/gtest.h>

#include <type_traits>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Shaders/assets/Material.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/rendering/Material.h"

namespace game_code_names {
using namespace MorvaEngine;

static_assert(std::is_same_v<Object, MorvaEngine::Object>);
static_assert(std::is_same_v<GameObject, MorvaEngine::GameObject>);
static_assert(std::is_same_v<Component, MorvaEngine::Component>);
static_assert(std::is_same_v<Material, MorvaEngine::Material>);
static_assert(std::is_base_of_v<System::Object, Object>);
static_assert(!std::is_base_of_v<Morva::Object, Object>);

TEST(GameCodeNames, EngineBaseClassIsQualified) {
    // The engine's base class is still there, under its namespace, for engine code.
    EXPECT_EQ(Morva::Object::kClassID, 0);
    EXPECT_STREQ(Morva::Object::kClassName, "Object");
}
}  // namespace game_code_names
