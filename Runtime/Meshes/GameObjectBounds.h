#pragma once
// How big a game object is, from what it has that carries bounds: a visible renderer, else a mesh
// filter's mesh, else (world query only) a sprite renderer's sprite. The zero box stands for none.

#include "Runtime/Core/Math/AABB.h"

namespace Morva {
class GameObject;
}

// World-space box; false (zero box) when the object has nothing with bounds.
bool GetGameObjectWorldBounds(Morva::GameObject& gameObject, AABB& out);
// The world query's box, the zero box when it fails (the managed Renderer.bounds).
AABB GetRendererGameObjectBounds(Morva::GameObject& gameObject);
// The box in the game object's own space; false (zero box) without a visible renderer or a mesh.
bool GetObjectLocalBounds(Morva::GameObject& gameObject, AABB& out);
// Makes GetObjectLocalBounds the answer of the core's local-bounds query, for modules that do not
// link the renderers (renderer class set-up installs it, clean-up removes it).
void InstallObjectLocalBoundsQuery(bool install);
