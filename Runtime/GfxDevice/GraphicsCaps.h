#pragma once
// The capability record the active device fills when it is created. Fields arrive with the code that
// reads them; defaults describe a minimal device.

struct GraphicsCaps {
    int maxTextureSize = 2048;
    int maxRenderTextureSize = 2048;
    int maxTextureUnits = 8;
    bool has3DTexture = false;
    bool hasSRGBReadWrite = false;
    bool hasRenderToTexture = true;
    // Non-power-of-two textures: 0 none, 1 restricted (no mipmaps, clamp only), 2 full.
    int npotTextureLevel = 2;
    // Under restricted support, compressed textures must still be powers of two.
    bool compressedTexturesMustBePOT = false;
    // Decoded pictures may be compressed as they load (no device of this system offers it).
    bool hasCompressionOnLoad = false;
};

GraphicsCaps& GetGraphicsCaps();
