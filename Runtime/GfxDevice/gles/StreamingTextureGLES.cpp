#include "Runtime/GfxDevice/gles/StreamingTextureGLES.h"

#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"

namespace {

// Indexed by GL name: 1 once a draw bound the name since its storage was made. Only names that were
// streamed widen it; drivers hand out small names, and a name past the cap is always rewritten afresh.
std::vector<uint8_t> s_BoundSinceMade;
int s_UploadBindingDepth = 0;
constexpr uint32_t kMaxTrackedName = 1u << 20;

}  // namespace

void NoteTextureBoundForDrawingGLES(uint32_t name) {
    if (s_UploadBindingDepth == 0 && name < s_BoundSinceMade.size()) s_BoundSinceMade[name] = 1;
}

bool WasTextureBoundSinceStorageMadeGLES(uint32_t name) {
    if (name >= kMaxTrackedName) return true;
    // A name seen for the first time is tracked from now on; what bound it before is not known.
    if (name >= s_BoundSinceMade.size()) {
        s_BoundSinceMade.resize(size_t(name) + 1, 0);
        return true;
    }
    return s_BoundSinceMade[name] != 0;
}

UploadBindingScopeGLES::UploadBindingScopeGLES() { ++s_UploadBindingDepth; }
UploadBindingScopeGLES::~UploadBindingScopeGLES() { --s_UploadBindingDepth; }

uint32_t ReplaceTextureStorageGLES(GfxDevice& device, int textureID, const uint8_t* image, size_t imageSize, int width,
                                   int height, int format, bool hasAnisotropy) {
    const GLuint old = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    if (old == 0) return 0;
    UploadBindingScopeGLES scope;
    // Sampling state belongs to the GL name: read it from the old one to give it to the new.
    device.SetTexture(kShaderFragment, 0, 0, textureID, 2, INFINITY);
    gGL.glActiveTexture(GL_TEXTURE0);
    const GLenum names[] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    GLint values[4] = {};
    for (int i = 0; i < 4; ++i) gGL.glGetTexParameteriv(GL_TEXTURE_2D, names[i], &values[i]);
    GLint anisotropy = 1;
    if (hasAnisotropy) gGL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);

    GLuint fresh = 0;
    gGL.glGenTextures(1, &fresh);
    TextureIdMap::UpdateTexture(textureID, intptr_t(fresh));
    if (fresh >= s_BoundSinceMade.size() && fresh < kMaxTrackedName) s_BoundSinceMade.resize(size_t(fresh) + 1, 0);
    if (fresh < s_BoundSinceMade.size()) s_BoundSinceMade[fresh] = 0;
    device.UploadTexture2D(textureID, 2, image, imageSize, width, height, format, 1, 1u, 0, 0, 0);
    // The upload left the new name bound on unit 0.
    gGL.glActiveTexture(GL_TEXTURE0);
    for (int i = 0; i < 4; ++i) gGL.glTexParameteri(GL_TEXTURE_2D, names[i], values[i]);
    if (hasAnisotropy) gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    return old;
}

void ResetStreamingTexturesGLES() {
    s_BoundSinceMade.clear();
    s_BoundSinceMade.shrink_to_fit();
    s_UploadBindingDepth = 0;
}
