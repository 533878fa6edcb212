#include "Runtime/GfxDevice/GraphicsModule.h"

#include "Runtime/Textures/Texture.h"

void RegisterGraphicsClasses() { RegisterTextureClasses(); }
