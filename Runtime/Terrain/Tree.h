#pragma once
// Tree (class 193): the component a tree prefab carries. On a tree prefab placed as an ordinary game
// object it hands the wind at the object's bounds to its mesh renderer before each draw.

#include "Runtime/Core/SceneGraph/Component.h"

namespace Morva {
class Tree : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(Tree, 193)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    ~Tree() override;

    uint32_t GetSupportedMessages() override;
    // Sets "_Wind" on the mesh renderer's property block, in the object's own axes.
    void OnWillRenderObject();

    static void InitializeClass();
};
}  // namespace Morva
