/*
 * Skins mesh vertices on the GPU by drawing them as points through a generated vertex shader and
 * capturing the results with transform feedback. An info first packs vertices and bone influences
 * into its GL buffer, then hands the bone matrices to a TFMethod, which also settles the program
 * and the vertex array, and then queues itself. FlushPendingSkinning empties the queue and has
 * each queued info bind its feedback target, program, matrices and vertex array before drawing.
 * Infos share one process-wide block of state: the program cache, the queue, the staging arrays
 * and the list of live infos. Source data has to be in place before the bones, because the vertex
 * array is built during the bone update and needs the source buffer.
 */
#include "Runtime/GfxDevice/gles30/SkinningGLES30.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <tuple>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "platform/ios/MainGLContext.h"

struct SkinningProgramGLES30 {
    GLuint program = 0;
    GLuint vertexShader = 0;
    // With the uniform buffer method this holds the block index rather than a uniform location;
    // UniformBufferTFMethod::BindForDraw ignores it and relies on binding point 0.
    GLint bonesLocation = -1;
    // in_vertex, in_normal, in_tangent, in_boneIndices, in_boneWeights
    GLint attributes[5] = {-1, -1, -1, -1, -1};
};

namespace {

// Channel map bits: bit 0 is the position, bit 1 the normal and bit 5 the tangent, so a mesh with
// all three has 0x23 set.
constexpr uint32_t kSkinTFNormalBit = 1u << 1;
constexpr uint32_t kSkinTFTangentBit = 1u << 5;

// Channel map, bones per vertex, method kind and rounded bone count. Each of them changes the
// generated shader text, so a new input to the generator must be added here too.
typedef std::tuple<uint32_t, int, int, int> SkinTFProgramKey;

struct SkinTFGlobals {
    // Infos keep raw pointers to these values. A std::map leaves its nodes in place when others
    // are inserted, so the pointers hold until the map is cleared; a container that moves its
    // elements would break them.
    std::map<SkinTFProgramKey, SkinningProgramGLES30> programs;
    GLuint fragmentShader = 0;
    // (program name << 32 | transform feedback name) -> info, so a flush runs skins by program.
    std::map<uint64_t, TransformFeedbackSkinningInfo*> pending;
    size_t pendingAdded = 0;
    // Both staging arrays are shared by all methods of their kind and only grow. Rows written
    // after one Prepare must be committed before another method of that kind prepares, or they are
    // overwritten.
    std::vector<float> uniformBufferStaging;
    std::vector<float> textureStaging;
    // Lets ReleaseSkinningPrograms and ForgetSkinningAfterContextLoss reach every info, queued or
    // not.
    std::vector<TransformFeedbackSkinningInfo*> live;
};

SkinTFGlobals& SkinTF() {
    // Allocated once and never deleted, so no static destructor can tear it down while infos are
    // still being destroyed at exit.
    static SkinTFGlobals* globals = new SkinTFGlobals();
    return *globals;
}

// One bone needs just an index (1 word), two need two weights and two indices (4 words), four need
// four of each (8 words).
int SkinTFBoneWords(int bonesPerVertex) { return bonesPerVertex == 1 ? 1 : bonesPerVertex == 2 ? 4 : 8; }

void SkinTFActivateProgram(GLuint program) {
    if (gGlesState != nullptr)
        ActivateProgramGLES(*gGlesState, program);
    else
        gGL.glUseProgram(program);
}

// Skinning binds GL objects the device mirrors: texture unit 0 and uniform-buffer binding point 0 are
// marked unknown so the device binds them again before its next draw.
void SkinTFForgetDeviceBindings(bool texture, bool uniformBuffer) {
    GfxDeviceGLES30* device = GetActiveGfxDeviceGLES30();
    if (device == nullptr) return;
    GlesDeviceStateES3& state = device->GetState();
    if (texture) state.textures[0].boundTexture = -1;
    if (uniformBuffer) state.uniformBuffers.boundAt[0] = 0;
}

std::string SkinTFShaderLog(GLuint object, bool program) {
    char log[512] = {};
    GLsizei length = 0;
    if (program)
        gGL.glGetProgramInfoLog(object, sizeof(log), &length, log);
    else
        gGL.glGetShaderInfoLog(object, sizeof(log), &length, log);
    // The reported length leaves out the terminator; the clamp keeps a negative or oversized value
    // from reading outside the array.
    return std::string(log, size_t(std::clamp<GLsizei>(length, 0, GLsizei(sizeof(log)))));
}

bool SkinTFCompile(GLuint shader, const std::string& text) {
    const char* source = text.c_str();
    gGL.glShaderSource(shader, 1, &source, nullptr);
    gGL.glCompileShader(shader);
    GLint ok = 0;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok != 0;
}

// OpenGL ES 3.0 links a program only with both a vertex and a fragment shader, so this minimal one
// is attached even though rasterisation is discarded.
const char kSkinTFFragmentShader[] =
    "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, "
    "1.0); }\n";

// Returns the cached program for the key or builds, links and caches one. A failure returns null
// and is not cached, so the next call with the same key compiles again.
const SkinningProgramGLES30* SkinTFBuildProgram(uint32_t channelMap, int bonesPerVertex, int kind, int boneCount) {
    SkinTFGlobals& g = SkinTF();
    SkinTFProgramKey key(channelMap, bonesPerVertex, kind, boneCount);
    auto found = g.programs.find(key);
    if (found != g.programs.end()) return &found->second;
    if (g.fragmentShader == 0) {
        GLuint shader = gGL.glCreateShader(GL_FRAGMENT_SHADER);
        if (!SkinTFCompile(shader, kSkinTFFragmentShader)) {
            PrintToConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s",
                           SkinTFShaderLog(shader, false).c_str());
            gGL.glDeleteShader(shader);
            return nullptr;
        }
        // Stored only after a successful compile, so zero still means "not made yet" to the check
        // above.
        g.fragmentShader = shader;
    }
    SkinningProgramGLES30 entry;
    entry.program = gGL.glCreateProgram();
    entry.vertexShader = gGL.glCreateShader(GL_VERTEX_SHADER);
    // Frees what this attempt created. The fragment shader is left alone because other programs
    // share it.
    auto discard = [&]() {
        gGL.glDeleteProgram(entry.program);
        gGL.glDeleteShader(entry.vertexShader);
    };
    if (!SkinTFCompile(entry.vertexShader,
                       BuildSkinningVertexShaderGLES30(channelMap, bonesPerVertex, kind, boneCount))) {
        PrintToConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s",
                       SkinTFShaderLog(entry.vertexShader, false).c_str());
        discard();
        return nullptr;
    }
    gGL.glAttachShader(entry.program, entry.vertexShader);
    gGL.glAttachShader(entry.program, g.fragmentShader);
    // The captured order is position, normal, tangent, packed without gaps: 12 + 12 + 16 = 40
    // bytes per vertex with all three, 24 without the tangent. The destination stream has to use
    // the same layout.
    const char* varyings[3];
    GLsizei varyingCount = 0;
    if (channelMap & 1u) varyings[varyingCount++] = "out_pos";
    if (channelMap & kSkinTFNormalBit) varyings[varyingCount++] = "out_normal";
    if (channelMap & kSkinTFTangentBit) varyings[varyingCount++] = "out_tangent";
    // The varying list takes effect at the next link, so this must stay ahead of glLinkProgram.
    gGL3.glTransformFeedbackVaryings(entry.program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
    gGL.glLinkProgram(entry.program);
    GLint linked = 0;
    gGL.glGetProgramiv(entry.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        PrintToConsole("ERROR: Unable to link Transform Feedback shader! Error: \n%s",
                       SkinTFShaderLog(entry.program, true).c_str());
        discard();
        return nullptr;
    }
    if (kind == TFMethod::kUniformBuffer) {
        GLuint block = gGL3.glGetUniformBlockIndex(entry.program, "MtxBlock");
        entry.bonesLocation = GLint(block);
        // Binding point 0 is the one UniformBufferTFMethod::BindForDraw fills. An invalid index
        // means the linked program has no such active block.
        if (block != GL_INVALID_INDEX) gGL3.glUniformBlockBinding(entry.program, block, 0);
    } else {
        entry.bonesLocation = gGL.glGetUniformLocation(entry.program, "bones");
        if (kind == TFMethod::kTexture) {
            // glUniform1i writes to the current program, so this one must be active first. The
            // sampler value then stays with the program, and one assignment to unit 0 is enough.
            SkinTFActivateProgram(entry.program);
            gGL.glUniform1i(entry.bonesLocation, 0);
        }
    }
    static const char* const kAttributeNames[5] = {"in_vertex", "in_normal", "in_tangent", "in_boneIndices",
                                                   "in_boneWeights"};
    // An input the shader lacks, such as in_normal without the normal bit, gives -1, and the
    // vertex array setup skips it.
    for (int i = 0; i < 5; ++i) entry.attributes[i] = gGL.glGetAttribLocation(entry.program, kAttributeNames[i]);
    // Reads and drops one pending error flag, so a later glGetError does not pick it up.
    gGL.glGetError();
    return &g.programs.emplace(key, entry).first->second;
}

}  // namespace

// Builds the text from the arguments alone, so equal keys give equal shaders. Input names must
// match kAttributeNames, output names the varyings list, and "bones" and "MtxBlock" the lookups in
// SkinTFBuildProgram.
std::string BuildSkinningVertexShaderGLES30(uint32_t channelMap, int bonesPerVertex, int kind, int boneCount) {
    const bool normal = (channelMap & kSkinTFNormalBit) != 0;
    const bool tangent = (channelMap & kSkinTFTangentBit) != 0;
    std::string s = "#version 300 es\n\nconst int max_bone_count = ";
    s += std::to_string(boneCount);
    // These constants serve the texture lookup. With 32 bones the inverse is 0.03125 and the half
    // texel 0.015625, so bone 5 samples v = 0.171875, the centre of row 5 in a texture 32 rows
    // high.
    s += ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float half_texel = 0.5 "
         "* max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normal) s += "in vec3 in_normal;\n";
    if (tangent) s += "in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        s += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        s += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        s += "in int in_boneIndices;\n";
    s += "out vec3 out_pos;\n";
    if (normal) s += "out vec3 out_normal;\n";
    if (tangent) s += "out vec4 out_tangent;\n";
    s += "\n";
    if (kind == TFMethod::kUniformBuffer)
        s += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (kind == TFMethod::kUniforms)
        s += "uniform vec4 bones[max_bone_count*3];\n";
    else
        s += "uniform sampler2D bones;\n";
    // The three stored matrix rows become the columns of a GLSL mat4, with (0, 0, 0, 1) as the
    // fourth. The result is the transpose of the bone matrix, which is why the vectors below stand
    // on the left of the product. In the texture variant u = 0.166, 0.5 and 0.833 are the centres
    // of the three texels in a row.
    s += "#define GET_MATRIX(idx) ";
    if (kind == TFMethod::kUniformBuffer)
        s += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (kind == TFMethod::kUniforms)
        s += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    else
        s += "mat4(textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    s += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4) {
        // The first influence is taken unconditionally. The later ones are tested for a weight
        // above zero, which skips their matrix reads when unused. Weights are not normalised here,
        // so the source data must hold weights that sum to one.
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        s +=
            "\tif(in_boneWeights[1] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] "
            ";\n ";
        if (bonesPerVertex == 4) {
            s += "\tif(in_boneWeights[2] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * "
                 "in_boneWeights[2] ;\n ";
            s += "\tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * "
                 "in_boneWeights[3] ;\n ";
        }
    } else {
        // A single influence has no weight attribute; its matrix is used at full strength.
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    // Vector times matrix takes the dot product with each column, here a bone row, so the fourth
    // value of a row acts as translation because inpos.w is 1.
    s += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w = 0 the translation drops out, and the product's own w is 0 as well, so normalising
    // the vec4 gives the same xyz as normalising the vec3.
    if (normal) s += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    // The direction is transformed like the normal, while the source w is passed through
    // unchanged.
    if (tangent)
        s += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
             "in_tangent.w);\n";
    s += "}\n";
    return s;
}

// --- Bone-matrix methods ---------------------------------------------------------------------------------

float* UniformTFMethod::Prepare(int floatCount) {
    // Sized exactly, not just grown, because BindForDraw derives its vec4 count from the size: 32
    // bones give 384 floats and 96 vec4s. The data is the method's own, since it must last until
    // the flush, after other infos may have prepared theirs.
    if (int(m_Data.size()) != floatCount) m_Data.resize(size_t(std::max(floatCount, 0)));
    return m_Data.data();
}

// Uniform values belong to the program, which several infos can share, so they are sent for each
// draw while that program is current.
void UniformTFMethod::BindForDraw(int location) {
    gGL.glUniform4fv(location, GLsizei(m_Data.size() / 4), m_Data.data());
}

bool UniformTFMethod::IsSupported(int boneCount) const {
    // Counts in vec4s, three per bone, after setting ten aside. With 1024 components: 256 - 10 =
    // 246, / 3 = 82, and the strict comparison admits up to 81 bones, or 80 once rounded to a
    // multiple of eight.
    return boneCount < (GetGLES3DeviceCaps().maxVertexUniformComponents / 4 - 10) / 3;
}

UniformBufferTFMethod::~UniformBufferTFMethod() {
    // Gives back a buffer that was prepared but never drawn; AfterDraw has already cleared the
    // pointer otherwise.
    if (m_Buffer != nullptr) m_Buffer->Release();
}

float* UniformBufferTFMethod::Prepare(int floatCount) {
    m_ByteSize = int64_t(std::max(floatCount, 0)) * 4;
    // Two bone updates without a draw in between leave the earlier buffer held, so it is released
    // before a new one is acquired.
    if (m_Buffer != nullptr) m_Buffer->Release();
    m_Buffer = AcquireDataBuffer(GetDataBufferPool(), int(m_ByteSize), kDataBufferDynamicUniforms);
    m_Mapped = false;
    if (m_Buffer != nullptr && GetGLESCaps().gles.mapBuffersOnUpdate) {
        void* mapped = m_Buffer->Map(0, int(m_ByteSize), GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT);
        m_Mapped = mapped != nullptr;
        if (m_Mapped) return static_cast<float*>(mapped);
    }
    // Without a mapping (or when it failed) the rows are written to staging and uploaded.
    std::vector<float>& staging = SkinTF().uniformBufferStaging;
    if (staging.size() < size_t(floatCount)) staging.resize(size_t(floatCount));
    return staging.data();
}

// Finishes what Prepare began, by whichever route it took: a mapping must be ended before GL may
// read the buffer in a draw, and staged rows must be uploaded while the shared array still holds
// them.
void UniformBufferTFMethod::Commit() {
    if (m_Buffer == nullptr) return;
    if (m_Mapped)
        m_Buffer->Unmap();
    else
        m_Buffer->Upload(0, int(m_ByteSize), SkinTF().uniformBufferStaging.data());
    m_Mapped = false;
    m_Buffer->MarkWritten();
}

void UniformBufferTFMethod::BindForDraw(int) {
    if (m_Buffer != nullptr) gGL3.glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetName());
}

// One Prepare and Commit feed one draw; afterwards the method holds no buffer until the next bone
// update.
void UniformBufferTFMethod::AfterDraw() {
    if (m_Buffer == nullptr) return;
    m_Buffer->MarkUsed();
    m_Buffer->Release();
    m_Buffer = nullptr;
}

bool UniformBufferTFMethod::IsSupported(int boneCount) const {
    const GLES3DeviceCaps& es3 = GetGLES3DeviceCaps();
    // A bone takes three vec4s of 16 bytes, 48 in all, so a 16384-byte block holds 341 bones.
    return es3.boneMatricesInUniformBuffer && es3.maxUniformBlockSize / 48 >= boneCount;
}

// Three textures are used in turn, so the update after a draw writes to a different one from the
// texture that draw read.
TextureTFMethod::TextureTFMethod() : TFMethod(kTexture) { gGL.glGenTextures(3, m_Textures); }

TextureTFMethod::~TextureTFMethod() {
    // The warm-up code is told while the names still exist, before they are deleted.
    for (uint32_t texture : m_Textures) DriverWarmUpWillDelete(DriverWarmUpObject::kTexture, texture);
    gGL.glDeleteTextures(3, m_Textures);
}

float* TextureTFMethod::Prepare(int floatCount) {
    // Twelve floats are three RGBA texels, so the texture is 3 wide with one row per bone.
    m_Rows = std::max(floatCount, 0) / 12;
    std::vector<float>& staging = SkinTF().textureStaging;
    if (staging.size() < size_t(floatCount)) staging.resize(size_t(floatCount));
    return staging.data();
}

void TextureTFMethod::Commit() {
    // Unit 0 is the one the skin draw reads; binding there leaves the other units' textures alone.
    SelectTextureUnitGLES30(0);
    gGL.glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    const float* rows = SkinTF().textureStaging.data();
    if (m_AllocatedRows[m_Current] < m_Rows) {
        // 32-bit float textures are not filterable in core OpenGL ES 3.0, and the default
        // minification filter expects mipmaps, so nearest filtering is required. Limiting the
        // levels to 0 matches the single image supplied.
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, GLsizei(m_Rows), 0, GL_RGBA, GL_FLOAT, rows);
    } else {
        gGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, GLsizei(m_Rows), GL_RGBA, GL_FLOAT, rows);
    }
    m_AllocatedRows[m_Current] = std::max(m_AllocatedRows[m_Current], m_Rows);
    // The bind above went straight to GL, so the device's record of unit 0 no longer holds.
    SkinTFForgetDeviceBindings(true, false);
}

void TextureTFMethod::BindForDraw(int) {
    SelectTextureUnitGLES30(0);
    gGL.glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
}

void TextureTFMethod::AfterDraw() {
    // Acts on the active unit, which is still 0 because BindForDraw selected it and DrawSkinning
    // does not switch units in between.
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    SkinTFForgetDeviceBindings(true, false);
    // Moves on 0, 1, 2, 0 after a draw, not after a Commit, so repeated updates before a draw
    // rewrite the same texture.
    m_Current = (m_Current + 1) % 3;
}

// One row per bone makes the bone count the texture height, which is what the size limit bounds.
bool TextureTFMethod::IsSupported(int boneCount) const { return GetGLESCaps().maxTextureSize >= boneCount; }

// --- TransformFeedbackSkinningInfo -----------------------------------------------------------------------

TransformFeedbackSkinningInfo::TransformFeedbackSkinningInfo() { SkinTF().live.push_back(this); }

// Removes every trace of the info from the shared state before freeing its objects. The queue is
// searched by value, since the key an entry was filed under may contain an earlier program name.
// m_Program belongs to the cache and is not freed here.
TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo() {
    SkinTFGlobals& g = SkinTF();
    // A queued skin of a deleted info is dropped, not run.
    for (auto it = g.pending.begin(); it != g.pending.end();)
        it = it->second == this ? g.pending.erase(it) : std::next(it);
    g.live.erase(std::remove(g.live.begin(), g.live.end(), this), g.live.end());
    if (m_SourceBuffer != 0) gGL.glDeleteBuffers(1, &m_SourceBuffer);
    if (m_VertexArray != 0) gGL3.glDeleteVertexArrays(1, &m_VertexArray);
    if (m_TransformFeedback != 0) gGL3.glDeleteTransformFeedbacks(1, &m_TransformFeedback);
    delete m_Method;
}

// A 40-byte vertex with four bones takes 10 + 8 = 18 words, a stride of 72 bytes.
int TransformFeedbackSkinningInfo::GetSourceWords() const {
    return GetStride() / 4 + SkinTFBoneWords(GetBonesPerVertex());
}

uint32_t TransformFeedbackSkinningInfo::GetProgramName() const { return m_Program != nullptr ? m_Program->program : 0; }

// The vertex array was set up with this program's attribute locations, so it goes too. The next
// bone update fetches a program and builds a new array.
void TransformFeedbackSkinningInfo::ForgetProgram() {
    m_Program = nullptr;
    if (m_VertexArray != 0) gGL3.glDeleteVertexArrays(1, &m_VertexArray);
    m_VertexArray = 0;
}

void TransformFeedbackSkinningInfo::ForgetObjectsAfterContextLoss() {
    m_Program = nullptr;
    // The names are zeroed without deleting them, since they belonged to the lost context.
    m_VertexArray = m_TransformFeedback = m_SourceBuffer = 0;
    // A size of zero makes the next UpdateSourceData allocate and upload again, even when the
    // caller does not report the data as dirty.
    m_SourceBufferSize = 0;
    m_VertexArrayLayout = 0;
    // Its names are dead and the new context has made none yet: what the method deletes touches nothing.
    delete m_Method;
    m_Method = nullptr;
}

// Interleaves the two inputs into one vertex record per vertex and uploads them. The upload also
// happens without the dirty flag when the buffer is new or has been reallocated, because its
// contents are then undefined.
void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* influences, bool dirty) {
    bool changed = false;
    if (m_SourceBuffer == 0) {
        gGL.glGenBuffers(1, &m_SourceBuffer);
        changed = true;
    }
    const int words = GetSourceWords();
    const int vertexCount = std::max(GetVertexCount(), 0);
    const int64_t needed = int64_t(words) * vertexCount * 4;
    // Sizes are kept in 32 bits. At 64 bytes per vertex the limit is passed at 33,554,432
    // vertices; the function then returns and leaves the existing storage as it was.
    if (needed > int64_t(INT_MAX)) {
        ErrorString("Skinned mesh is too large for GPU skinning");
        return;
    }
    // Storage only grows. The buffer keeps its name when reallocated, so a vertex array that
    // refers to it stays usable.
    if (m_SourceBufferSize < needed) {
        gGL.glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
        gGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(needed), nullptr, GL_STATIC_DRAW);
        gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_SourceBufferSize = int32_t(needed);
        changed = true;
    }
    if (!(changed || dirty) || vertices == nullptr || influences == nullptr || needed == 0) return;
    // Rounds the stride down to whole words, in step with GetSourceWords and the bone offset in
    // EnsureProgramAndVertexArray. A stride of 34 copies 32 bytes, while the source still advances
    // by 34.
    const int vertexBytes = GetStride() & ~3;
    const int boneWords = SkinTFBoneWords(GetBonesPerVertex());
    std::vector<uint32_t> data(size_t(words) * size_t(vertexCount));
    const uint8_t* source = static_cast<const uint8_t*>(vertices);
    const uint8_t* bones = static_cast<const uint8_t*>(influences);
    for (int v = 0; v < vertexCount; ++v) {
        uint8_t* out = reinterpret_cast<uint8_t*>(data.data() + size_t(v) * size_t(words));
        std::memcpy(out, source + size_t(v) * size_t(GetStride()), size_t(vertexBytes));
        // Influence records have the source layout: index; weight[2], index[2]; weight[4], index[4].
        std::memcpy(out + vertexBytes, bones + size_t(v) * size_t(boneWords) * 4, size_t(boneWords) * 4);
    }
    if (needed > ios::kDriverThreadQueuedDataBytes) ios::HandHeldGLCallsToDriverThread();
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(needed), data.data());
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Prefers plain uniforms, then a uniform buffer, and falls back to a texture without checking its
// limit. The tests repeat those in the IsSupported methods and must change together with them.
// m_BoneCount must already be set and m_Method must be null, since the pointer is overwritten
// without a delete.
void TransformFeedbackSkinningInfo::ChooseMethod() {
    const GLES3DeviceCaps& es3 = GetGLES3DeviceCaps();
    if (m_BoneCount < (es3.maxVertexUniformComponents / 4 - 10) / 3)
        m_Method = new UniformTFMethod();
    else if (es3.boneMatricesInUniformBuffer && es3.maxUniformBlockSize / 48 >= m_BoneCount)
        m_Method = new UniformBufferTFMethod();
    else
        m_Method = new TextureTFMethod();
}

// Stores the new matrices, then makes sure the program and vertex array match. A method that still
// supports the new count is kept, even if ChooseMethod would now pick another.
void TransformFeedbackSkinningInfo::UpdateSourceBones(int count, const Matrix4x4f* matrices) {
    count = std::max(count, 0);
    // Rounds up to a multiple of eight: 13 becomes 16, 16 stays 16, 0 stays 0. The count is
    // compiled into the shader, so meshes with similar counts can share a program.
    const int rounded = (count + 7) & ~7;
    if (rounded != m_BoneCount && m_Method != nullptr) {
        if (!m_Method->IsSupported(rounded)) {
            delete m_Method;
            m_Method = nullptr;
        }
        // The bone count is not part of the layout value, so deleting the array is what makes
        // EnsureProgramAndVertexArray look up the program for the new count.
        if (m_VertexArray != 0) gGL3.glDeleteVertexArrays(1, &m_VertexArray);
        m_VertexArray = 0;
    }
    m_BoneCount = rounded;
    if (m_Method == nullptr) ChooseMethod();
    float* rows = m_Method->Prepare(m_BoneCount * 12);
    if (rows != nullptr && matrices != nullptr) {
        // Rows from count up to the rounded size are not written here, so vertex indices must stay
        // below count.
        const int written = std::min(m_BoneCount, count);
        for (int b = 0; b < written; ++b) {
            const float* m = matrices[b].GetPtr();
            float* out = rows + 12 * b;
            for (int r = 0; r < 3; ++r) {
                // Gathers element r of each group of four, turning the matrix's columns into rows:
                // row 0 is m[0], m[4], m[8], m[12], with the translation last. The fourth row is
                // not stored, as the shader supplies it.
                out[4 * r + 0] = m[r];
                out[4 * r + 1] = m[4 + r];
                out[4 * r + 2] = m[8 + r];
                out[4 * r + 3] = m[12 + r];
            }
        }
    }
    m_Method->Commit();
    EnsureProgramAndVertexArray();
}

void TransformFeedbackSkinningInfo::EnsureProgramAndVertexArray() {
    const uint32_t channels = GetChannelMap();
    const int bonesPerVertex = GetBonesPerVertex();
    // Channels start at bit 40, bones per vertex sit in bits 32 to 39 and the stride in the low
    // 32. Channels 0x23, four bones and stride 40 give 0x230400000028.
    const uint64_t layout =
        (uint64_t(channels) << 40) | (uint64_t(uint8_t(bonesPerVertex)) << 32) | uint32_t(GetStride());
    if (m_VertexArray != 0 && layout == m_VertexArrayLayout && m_Program != nullptr) return;
    if (m_VertexArray != 0) gGL3.glDeleteVertexArrays(1, &m_VertexArray);
    m_VertexArray = 0;
    m_Program =
        m_Method != nullptr ? SkinTFBuildProgram(channels, bonesPerVertex, m_Method->GetKind(), m_BoneCount) : nullptr;
    // Without a program (or source data) nothing is set up, queued or drawn.
    if (m_Program == nullptr || m_SourceBuffer == 0) return;
    // Reached only with a program and a source buffer. Otherwise m_VertexArray stays 0, which
    // SkinOnGPU and DrawSkinning both test.
    gGL3.glGenVertexArrays(1, &m_VertexArray);
    gGL3.glBindVertexArray(m_VertexArray);
    // Each attribute pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so
    // the bind must come first.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    const GLsizei stride = GLsizei(GetSourceWords() * 4);
    auto floats = [&](int index, int components, int offset) {
        GLint location = m_Program->attributes[index];
        if (location < 0) return;
        gGL.glVertexAttribPointer(GLuint(location), components, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(uintptr_t(offset)));
        gGL.glEnableVertexAttribArray(GLuint(location));
    };
    // The shader declares its indices as int or ivec, which needs the integer pointer call;
    // glVertexAttribPointer would supply floats.
    auto ints = [&](int components, int offset) {
        GLint location = m_Program->attributes[3];
        if (location < 0) return;
        gGL3.glVertexAttribIPointer(GLuint(location), components, GL_INT, stride,
                                    reinterpret_cast<const void*>(uintptr_t(offset)));
        gGL.glEnableVertexAttribArray(GLuint(location));
    };
    // Position comes first, then the normal and the tangent if present: the tangent sits at 24
    // with a normal and at 12 without one.
    int offset = 12;
    floats(0, 3, 0);
    if (channels & kSkinTFNormalBit) {
        floats(1, 3, offset);
        offset += 12;
    }
    if (channels & kSkinTFTangentBit) {
        floats(2, 4, offset);
        offset += 16;
    }
    // Bone data follows the whole source vertex.
    offset = GetStride() & ~3;
    // Weights precede indices. With stride 40 and four bones, the weights are at 40 and the
    // indices at 56; with two bones, the indices are at 48.
    if (bonesPerVertex == 2) {
        floats(4, 2, offset);
        ints(2, offset + 8);
    } else if (bonesPerVertex == 4) {
        floats(4, 4, offset);
        ints(4, offset + 16);
    } else {
        ints(1, offset);
    }
    // Unbound so that later attribute calls cannot alter this array.
    gGL3.glBindVertexArray(0);
    m_VertexArrayLayout = layout;
}

void TransformFeedbackSkinningInfo::SkinOnGPU(bool flush) {
    if (m_Program != nullptr && m_VertexArray != 0) {
        if (m_TransformFeedback == 0) gGL3.glGenTransformFeedbacks(1, &m_TransformFeedback);
        SkinTFGlobals& g = SkinTF();
        // The feedback name is the info's own, so queuing it again with the same program keeps a
        // single entry. Program 7 with feedback 3 gives 0x700000003, which sorts after all entries
        // of program 6.
        uint64_t key = (uint64_t(m_Program->program) << 32) | m_TransformFeedback;
        if (g.pending.emplace(key, this).second) ++g.pendingAdded;
    }
    if (flush) FlushPendingSkinning();
}

// Expects rasterisation to be off already. It uses the program and matrices the info has now, at
// the flush, not those it had when queued.
void TransformFeedbackSkinningInfo::DrawSkinning() {
    auto* dest = dynamic_cast<GLES3VBO*>(GetDestVBO());
    if (dest == nullptr || m_Program == nullptr || m_VertexArray == 0 || m_Method == nullptr) return;
    if (GetGLES3DeviceCaps().isEmulator) gGL3.glFlush();
    GLuint target = dest->GetSkinTargetBuffer();
    if (target == 0) return;
    // The indexed buffer binding is stored in the bound feedback object, so the object must be
    // bound before the target buffer.
    gGL3.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, m_TransformFeedback);
    gGL3.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, target);
    SkinTFActivateProgram(m_Program->program);
    // Comes after the program is activated, because the uniform method writes to the current
    // program.
    m_Method->BindForDraw(m_Program->bonesLocation);
    gGL3.glBindVertexArray(m_VertexArray);
    // With points, each source vertex yields one captured vertex in the same order. The program
    // cannot be changed while feedback is active, so all binding is done by now.
    gGL3.glBeginTransformFeedback(GL_POINTS);
    gGL.glDrawArrays(GL_POINTS, 0, GLsizei(GetVertexCount()));
    gGL3.glEndTransformFeedback();
    gGL3.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    m_Method->AfterDraw();
    // Object 0 is bound again here, so this clears the default object's slot, not the one recorded
    // in the info's own object.
    gGL3.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
}

// --- Process-wide --------------------------------------------------------------------------------------

void FlushPendingSkinning() {
    SkinTFGlobals& g = SkinTF();
    // An empty queue returns before touching any GL state.
    if (g.pending.empty()) return;
    gGL.glEnable(GL_RASTERIZER_DISCARD);
    // The map is ordered by program, so skins sharing a program run together.
    std::map<uint64_t, TransformFeedbackSkinningInfo*> pending;
    // Taking the queue first leaves the shared one empty while the skins run, so a skin added
    // meanwhile waits for the next flush.
    pending.swap(g.pending);
    g.pendingAdded = 0;
    for (auto& entry : pending) entry.second->DrawSkinning();
    // Left enabled, this would make later ordinary draws produce no pixels.
    gGL.glDisable(GL_RASTERIZER_DISCARD);
    gGL3.glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gGL3.glBindVertexArray(0);
    gGL3.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    gGL3.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    // Only the uniform buffer record is reset here; the texture method already resets its own
    // after a draw.
    SkinTFForgetDeviceBindings(false, true);
}

size_t GetPendingSkinningCount() { return SkinTF().pending.size(); }

// Drops queued skins without running them and empties the cache; programs are built again on
// demand.
void ReleaseSkinningPrograms() {
    SkinTFGlobals& g = SkinTF();
    // Must precede clearing the map, since infos point into its entries.
    for (TransformFeedbackSkinningInfo* info : g.live) info->ForgetProgram();
    g.pending.clear();
    g.pendingAdded = 0;
    for (auto& entry : g.programs) {
        if (entry.second.program != 0) {
            DriverWarmUpWillDelete(DriverWarmUpObject::kProgram, entry.second.program);
            gGL.glDeleteProgram(entry.second.program);
        }
        if (entry.second.vertexShader != 0) gGL.glDeleteShader(entry.second.vertexShader);
    }
    g.programs.clear();
    if (g.fragmentShader != 0) gGL.glDeleteShader(g.fragmentShader);
    g.fragmentShader = 0;
}

void ForgetSkinningAfterContextLoss() {
    // Runs first so that the infos' vertex array names are already zero when
    // ReleaseSkinningPrograms calls ForgetProgram, which then issues no delete for them.
    for (TransformFeedbackSkinningInfo* info : SkinTF().live) info->ForgetObjectsAfterContextLoss();
    ReleaseSkinningPrograms();
}

size_t GetSkinningProgramCount() { return SkinTF().programs.size(); }

// --- The device's entry points -----------------------------------------------------------------------------

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo() {
    // Null tells the caller that this kind of skinning is unavailable; the other entry points
    // accept a null info.
    if (!GetGLES3DeviceCaps().hasTransformFeedbackSkinning) return nullptr;
    return new TransformFeedbackSkinningInfo();
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info) { delete info; }

// A null info with flush set still runs the queue, so a caller can flush without adding a skin of
// its own.
void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool flush) {
    if (info != nullptr)
        info->SkinOnGPU(flush);
    else if (flush)
        FlushPendingSkinning();
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                                           bool dirty) {
    if (info != nullptr) info->UpdateSourceData(vertices, influences, dirty);
}

// Belongs between UpdateSkinSourceData and SkinOnGPU: this step creates the program and vertex
// array without which a skin is not queued.
void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) {
    if (info != nullptr) info->UpdateSourceBones(boneCount, poses);
}
