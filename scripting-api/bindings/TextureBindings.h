#pragma once
// Textures made by engine code on behalf of scripts (downloads, platform images): a registered
// Texture2D with an instance ID, reset and awakened with the given mode. The caller fills it and
// hands out its managed wrapper; the texture lives until it is destroyed like any object made by code.

#include "Runtime/Core/Memory/MemoryLabels.h"

namespace Morva {
class Texture2D;
}

Morva::Texture2D* CreateTexture2DFromCode(int awakeMode, MemoryLabel label);
