#include "Runtime/GfxDevice/gles/StreamingTextureGLES.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"

namespace {

// Indexed by GL name: 1 once a draw bound the name since its storage was made. Drivers hand out small
// names; a name past the cap is never known to be unread, so its rewrites always go to a fresh name.
std::vector<uint8_t> s_BoundSinceMade;
int s_UploadBindingDepth = 0;
constexpr uint32_t kMaxTrackedName = 1u << 20;

}  // namespace

void NoteTextureBoundForDrawingGLES(uint32_t name) {
    if (s_UploadBindingDepth != 0 || name == 0 || name >= kMaxTrackedName) return;
    if (name >= s_BoundSinceMade.size())
        s_BoundSinceMade.resize(std::max<size_t>(size_t(name) + 1, 2 * s_BoundSinceMade.size()), 0);
    s_BoundSinceMade[name] = 1;
}

void NoteTextureNameDeletedGLES(uint32_t name) {
    if (name < s_BoundSinceMade.size()) s_BoundSinceMade[name] = 0;
}

bool WasTextureBoundSinceStorageMadeGLES(uint32_t name) {
    if (name >= kMaxTrackedName) return true;
    return name < s_BoundSinceMade.size() && s_BoundSinceMade[name] != 0;
}

UploadBindingScopeGLES::UploadBindingScopeGLES() { ++s_UploadBindingDepth; }
UploadBindingScopeGLES::~UploadBindingScopeGLES() { --s_UploadBindingDepth; }

uint32_t MoveTextureToFreshNameGLES(GfxDevice& device, int textureID, bool hasAnisotropy) {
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
    if (fresh < s_BoundSinceMade.size()) s_BoundSinceMade[fresh] = 0;
    device.SetTexture(kShaderFragment, 0, 0, textureID, 2, INFINITY);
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
