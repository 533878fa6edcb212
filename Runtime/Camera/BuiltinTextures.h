#pragma once
// The engine's built-in textures: small fixed images (white, black, red, grey, a grey ramp, a flat
// normal map, random rotations, the 2D, 3D and cube defaults, the dither mask and the halo falloff)
// made once when graphics start, hidden and never saved, bound to the global shader texture names they
// stand in for, with the defaults those of texture properties without a texture, by dimension.

#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture3D.h"

// Makes the textures and binds their names once; later calls do nothing. Needs a device.
void InitBuiltinTextures();
// Null before InitBuiltinTextures.
Morva::Texture2D* GetWhiteTexture();
Morva::Texture2D* GetBlackTexture();
Morva::Texture2D* GetHaloFalloffTexture();
// The lights' attenuation ramp (1024 x 1, the attenuation curve over the normalised squared distance).
Morva::Texture2D* GetAttenuationTexture();
Morva::Texture2D* GetBuiltinDefault2DTexture();
// Null on devices without volume textures (as is the dither mask, 4 x 4 x 16 bytes).
Morva::Texture3D* GetBuiltinDefault3DTexture();
Morva::Texture3D* GetDitherMaskTexture();
Morva::Cubemap* GetBuiltinDefaultCubeTexture();
// The pixels of the random-rotation texture (16 x 16 RGBA32, row order), as the generator makes them.
void FillRandomRotationPixels(unsigned char* rgba);
