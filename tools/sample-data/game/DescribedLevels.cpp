#include "tools/sample-data/game/DescribedLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "game/effects/shaders/EffectShaders.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/ObjectBuilder.h"

namespace SampleData {
namespace {

constexpr float kDescribedDegToRad = 0.017453292f;

// The described assets in the order a level file stores them: pictures and shaders, then meshes and
// materials, then clips.
struct DescribedAssets {
    AssetTable table;
    std::vector<Morva::Object*> order;
    void Add(const std::string& name, Morva::Object* asset) {
        table.Add(name, asset);
        order.push_back(asset);
    }
};

bool ColorOf(const Description& d, const rapidjson::Value& value, const char* what, ColorRGBAf& out,
             std::string& error) {
    if (!value.IsArray() || value.Size() != 4) {
        error = d.path + ": " + what + " is [r, g, b, a]";
        return false;
    }
    float c[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!value[i].IsNumber()) {
            error = d.path + ": " + what + " is [r, g, b, a]";
            return false;
        }
        c[i] = float(value[i].GetDouble());
    }
    out = ColorRGBAf(c[0], c[1], c[2], c[3]);
    return true;
}

// Each member of an optional object of property names, through `take`.
template <class Take>
bool EachProperty(const Description& d, const char* key, Take take, std::string& error) {
    auto it = d.Root().FindMember(key);
    if (it == d.Root().MemberEnd()) return true;
    if (!it->value.IsObject()) {
        error = d.path + ": \"" + key + "\" is an object of property names";
        return false;
    }
    for (auto member = it->value.MemberBegin(); member != it->value.MemberEnd(); ++member)
        if (!take(FastPropertyName(member->name.GetString()).index, member->value)) return false;
    return true;
}

bool MakeMaterial(const Description& d, DescribedAssets& assets, std::string& error) {
    std::string shaderName;
    if (!GetString(d, *d.document, "shader", shaderName, error)) return false;
    auto* shader = dynamic_object_cast<Morva::Shader>(assets.table.Find(shaderName));
    if (shader == nullptr) {
        error = d.path + ": no shader \"" + shaderName + "\"";
        return false;
    }
    Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
    material->SetName(d.name.c_str());
    assets.Add("material:" + d.name, material);
    // The shader is parsed only when the player loads it, so the values go straight into the saved sheet.
    MorvaPropertySheet& saved = material->GetSavedProperties();
    auto color = d.Root().FindMember("color");
    if (color != d.Root().MemberEnd() &&
        !ColorOf(d, color->value, "\"color\"", saved.GetOrAddColor(FastPropertyName("_Color").index), error))
        return false;
    const auto colors = [&](int id, const rapidjson::Value& value) {
        return ColorOf(d, value, "a colour", saved.GetOrAddColor(id), error);
    };
    const auto floats = [&](int id, const rapidjson::Value& value) {
        if (!value.IsNumber()) {
            error = d.path + ": a float property is a number";
            return false;
        }
        saved.GetOrAddFloat(id) = float(value.GetDouble());
        return true;
    };
    const auto textures = [&](int id, const rapidjson::Value& value) {
        Morva::Object* texture = value.IsString() ? assets.table.Find(value.GetString()) : nullptr;
        if (texture == nullptr) {
            error = d.path + ": a texture names a made picture (\"atlas:...\")";
            return false;
        }
        saved.GetOrAddTexEnv(id).m_Texture = texture->GetInstanceID();
        return true;
    };
    const auto scales = [&](int id, const rapidjson::Value& value) {
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber()) {
            error = d.path + ": a texture scale is [x, y]";
            return false;
        }
        saved.GetOrAddTexEnv(id).m_Scale = Vector2f(float(value[0].GetDouble()), float(value[1].GetDouble()));
        return true;
    };
    return EachProperty(d, "colors", colors, error) && EachProperty(d, "floats", floats, error) &&
           EachProperty(d, "textures", textures, error) && EachProperty(d, "scales", scales, error);
}

// Keys of [time, x, y, z]; times rising.
bool KeysOf(const Description& d, const rapidjson::Value& keys, std::vector<std::array<float, 4>>& out,
            std::string& error) {
    if (!keys.IsArray() || keys.Empty()) {
        error = d.path + ": a curve's keys are [[time, x, y, z], ...]";
        return false;
    }
    for (const rapidjson::Value& key : keys.GetArray()) {
        if (!key.IsArray() || key.Size() != 4) {
            error = d.path + ": a key is [time, x, y, z]";
            return false;
        }
        std::array<float, 4> k{};
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            if (!key[i].IsNumber()) {
                error = d.path + ": a key is [time, x, y, z]";
                return false;
            }
            k[i] = float(key[i].GetDouble());
        }
        if (!out.empty() && !(k[0] > out.back()[0])) {
            error = d.path + ": key times rise";
            return false;
        }
        out.push_back(k);
    }
    return true;
}

bool MakeClip(const Description& d, DescribedAssets& assets, std::string& error) {
    std::string wrap = "loop";
    if (!GetString(d, *d.document, "wrap", wrap, error)) return false;
    const int wrapMode = wrap == "loop" ? 2 : wrap == "once" ? 1 : wrap == "clamp" ? 8 : -1;
    if (wrapMode < 0) {
        error = d.path + ": a clip wraps \"loop\", \"once\" or \"clamp\"";
        return false;
    }
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(d.name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kLegacy);
    clip->SetWrapMode(wrapMode);
    clip->SetSampleRate(30);
    clip->AwakeAfterLoad(0);
    assets.Add("clip:" + d.name, clip);
    auto curves = d.Root().FindMember("curves");
    if (curves == d.Root().MemberEnd() || !curves->value.IsArray()) {
        error = d.path + ": a clip lists its \"curves\"";
        return false;
    }
    for (const rapidjson::Value& curve : curves->value.GetArray()) {
        std::string path;
        if (!curve.IsObject() || !GetString(d, curve, "path", path, error)) {
            if (error.empty()) error = d.path + ": a curve is an object";
            return false;
        }
        auto rotation = curve.FindMember("rotation");
        if (rotation != curve.MemberEnd()) {
            std::vector<std::array<float, 4>> keys;
            if (!KeysOf(d, rotation->value, keys, error)) return false;
            QuaternionCurve q;
            q.path = path;
            std::vector<KeyframeTpl<Quaternionf>> frames;
            for (const auto& k : keys) {
                KeyframeTpl<Quaternionf> frame(k[0],
                                               EulerToQuaternion(Vector3f(k[1], k[2], k[3]) * kDescribedDegToRad));
                frame.inSlope = frame.outSlope = Quaternionf(0, 0, 0, 0);
                frames.push_back(frame);
            }
            q.curve.Assign(frames.data(), frames.data() + frames.size());
            clip->GetRotationCurves().push_back(q);
        }
        auto position = curve.FindMember("position");
        if (position != curve.MemberEnd()) {
            std::vector<std::array<float, 4>> keys;
            if (!KeysOf(d, position->value, keys, error)) return false;
            Vector3Curve p;
            p.path = path;
            std::vector<KeyframeTpl<Vector3f>> frames;
            for (const auto& k : keys) {
                KeyframeTpl<Vector3f> frame(k[0], Vector3f(k[1], k[2], k[3]));
                frame.inSlope = frame.outSlope = Vector3f(0, 0, 0);
                frames.push_back(frame);
            }
            p.curve.Assign(frames.data(), frames.data() + frames.size());
            clip->GetPositionCurves().push_back(p);
        }
    }
    if (clip->GetRotationCurves().empty() && clip->GetPositionCurves().empty()) {
        error = d.path + ": a clip has at least one curve";
        return false;
    }
    clip->NotifyChanged();
    return true;
}

// --- The image effects' pictures ---------------------------------------------------------------------

// A small generator of its own, so the same descriptions give the same bytes.
uint32_t NextEffectNoise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

Morva::Texture2D* EffectPicture(const char* name, int width, int height, int wrap, int filter,
                                const std::function<void(int x, int y, uint8_t* rgba)>& fill) {
    PackedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) fill(x, y, &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]);
    Morva::Texture2D* texture = ToTexture(image, name);
    if (texture == nullptr) return nullptr;
    texture->SetWrapMode(wrap);
    texture->SetFilterMode(filter);
    return texture;
}

// The warm grade: red lifted, blue lowered, green kept; its table (red, green and blue indices 0..15) as a
// strip of 16 slices of 16 x 16 side by side, blue across the slices, red along a slice, green down it.
void EffectWarmGrade(int red, int green, int blue, uint8_t* p) {
    const auto byte = [](float v) { return uint8_t(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f)); };
    p[0] = byte(std::pow(float(red) / 15.0f, 0.85f) * 1.02f + 0.03f);
    p[1] = byte(float(green) / 15.0f);
    p[2] = byte(float(blue) / 15.0f * 0.82f);
    p[3] = 255;
}

// The second set's pictures: film grain, the warm grade as a strip and as the volume table the lookup effect
// reads (made here, as a strip would be converted), an overlay, the motion blur's jitter noise and a bokeh
// sprite.
bool AddSecondSetPictures(DescribedAssets& assets, uint32_t& state, std::string& error) {
    struct Made {
        const char* name;
        Morva::Texture* texture;
    };
    Morva::Texture3D* table = CreateObject<Morva::Texture3D>();
    table->Reset();
    table->SetName("EffectWarmGrade");
    if (table->InitTexture(16, 16, 16, kTexFormatRGBA32, false)) {
        uint8_t* texels = table->GetRawImageData();
        for (int b = 0; b < 16; ++b)
            for (int g = 0; g < 16; ++g)
                for (int r = 0; r < 16; ++r) EffectWarmGrade(r, g, b, texels + size_t(r + g * 16 + b * 256) * 4);
        table->GetSettings().m_WrapMode = kTexWrapClamp;
        table->GetSettings().m_FilterMode = kTexFilterBilinear;
    } else {
        DestroySingleObject(table);
        table = nullptr;
    }
    const Made made[] = {
        {"texture:EffectGrainNoise", EffectPicture("EffectGrainNoise", 64, 64, kTexWrapRepeat, kTexFilterBilinear,
                                                   [&](int, int, uint8_t* p) {
                                                       const uint32_t n = NextEffectNoise(state);
                                                       p[0] = uint8_t(n & 255);
                                                       p[1] = uint8_t((n >> 8) & 255);
                                                       p[2] = uint8_t((n >> 16) & 255);
                                                       p[3] = 255;
                                                   })},
        {"texture:EffectWarmGradeStrip",
         EffectPicture("EffectWarmGradeStrip", 256, 16, kTexWrapClamp, kTexFilterNearest,
                       [&](int x, int y, uint8_t* p) { EffectWarmGrade(x % 16, y, x / 16, p); })},
        {"texture:EffectWarmGrade", table},
        {"texture:EffectOverlay", EffectPicture("EffectOverlay", 128, 64, kTexWrapClamp, kTexFilterBilinear,
                                                [&](int x, int y, uint8_t* p) {
                                                    const bool band = (x / 16 + y / 16) % 2 == 0;
                                                    p[0] = uint8_t(band ? 200 : 90);
                                                    p[1] = uint8_t(60 + x);
                                                    p[2] = uint8_t(220 - 2 * y);
                                                    p[3] = uint8_t(96 + y);
                                                })},
        {"texture:EffectMotionNoise", EffectPicture("EffectMotionNoise", 32, 32, kTexWrapRepeat, kTexFilterNearest,
                                                    [&](int, int, uint8_t* p) {
                                                        p[0] = p[1] = p[2] = uint8_t(NextEffectNoise(state) & 255);
                                                        p[3] = 255;
                                                    })},
        {"texture:EffectBokeh", EffectPicture("EffectBokeh", 32, 32, kTexWrapClamp, kTexFilterBilinear,
                                              [&](int x, int y, uint8_t* p) {
                                                  const float dx = (float(x) + 0.5f) / 16.0f - 1.0f;
                                                  const float dy = (float(y) + 0.5f) / 16.0f - 1.0f;
                                                  const float d = std::sqrt(dx * dx + dy * dy);
                                                  const float v = std::min(1.0f, std::max(0.0f, (1.0f - d) * 6.0f));
                                                  p[0] = p[1] = p[2] = uint8_t(std::lround(v * 255.0f));
                                                  p[3] = 255;
                                              })},
    };
    for (const Made& m : made) {
        if (m.texture == nullptr) {
            error = std::string("the effect picture ") + m.name + " could not be made";
            return false;
        }
        assets.Add(m.name, m.texture);
    }
    return true;
}

// The pictures the effects of the "ImageEffects" level read: a warm 256 x 1 ramp (colour correction and
// greyscale), film grain and scratches (noise), random vectors (ambient occlusion) and a round flare mask.
bool AddEffectPictures(DescribedAssets& assets, std::string& error) {
    uint32_t state = 20140601u;
    const auto byte = [](float v) { return uint8_t(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f)); };
    struct Made {
        const char* name;
        Morva::Texture2D* texture;
    };
    const Made made[] = {
        {"texture:EffectRamp", EffectPicture("EffectRamp", 256, 1, kTexWrapClamp, kTexFilterBilinear,
                                             [&](int x, int, uint8_t* p) {
                                                 const float t = float(x) / 255.0f;
                                                 p[0] = byte(std::pow(t, 0.8f) * 1.05f);
                                                 p[1] = byte(t);
                                                 p[2] = byte(std::pow(t, 1.3f) * 0.85f);
                                                 p[3] = 255;
                                             })},
        {"texture:EffectGrain", EffectPicture("EffectGrain", 64, 64, kTexWrapRepeat, kTexFilterBilinear,
                                              [&](int, int, uint8_t* p) {
                                                  const uint32_t n = NextEffectNoise(state);
                                                  p[0] = uint8_t(96 + (n & 63));
                                                  p[1] = uint8_t(96 + ((n >> 6) & 63));
                                                  p[2] = uint8_t(96 + ((n >> 12) & 63));
                                                  p[3] = 255;
                                              })},
        {"texture:EffectScratch", EffectPicture("EffectScratch", 256, 64, kTexWrapRepeat, kTexFilterBilinear,
                                                [&](int x, int, uint8_t* p) {
                                                    const bool line = x % 37 == 0 || x % 91 == 3;
                                                    p[0] = p[1] = p[2] = line ? 230 : 128;
                                                    p[3] = 255;
                                                })},
        {"texture:EffectRandomVectors",
         EffectPicture("EffectRandomVectors", 32, 32, kTexWrapRepeat, kTexFilterNearest,
                       [&](int, int, uint8_t* p) {
                           float v[3];
                           float length = 0;
                           do {
                               for (float& c : v) c = float(NextEffectNoise(state) % 2001) / 1000.0f - 1.0f;
                               length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                           } while (length < 0.1f || length > 1.0f);
                           for (int c = 0; c < 3; ++c) p[c] = byte(v[c] / length * 0.5f + 0.5f);
                           p[3] = 255;
                       })},
        {"texture:EffectFlareMask", EffectPicture("EffectFlareMask", 64, 64, kTexWrapClamp, kTexFilterBilinear,
                                                  [&](int x, int y, uint8_t* p) {
                                                      const float dx = (float(x) + 0.5f) / 32.0f - 1.0f;
                                                      const float dy = (float(y) + 0.5f) / 32.0f - 1.0f;
                                                      p[0] = p[1] = p[2] = byte(1.0f - (dx * dx + dy * dy));
                                                      p[3] = 255;
                                                  })},
    };
    for (const Made& m : made) {
        if (m.texture == nullptr) {
            error = std::string("the effect picture ") + m.name + " could not be made";
            return false;
        }
        assets.Add(m.name, m.texture);
    }
    return AddSecondSetPictures(assets, state, error);
}

bool MakeDescribedAssets(const DescriptionSet& set, DescribedAssets& assets, std::string& error) {
    // The image effects' shaders live in the built-in file (Shader.Find finds them there): stand-ins here.
    int32_t effectID = kEffectShaderFirstID;
    for (const Vantor::EffectShaderText& text : Vantor::MakeEffectShaderTexts()) {
        Morva::Shader* standIn = CreateObject<Morva::Shader>();
        standIn->SetName(text.name.c_str());
        assets.table.AddBuiltin("shader:" + text.name, standIn, effectID++);
    }
    if (!AddEffectPictures(assets, error)) return false;
    for (const Description& d : set.atlases) {
        PackedAtlas atlas;
        if (!PackAtlas(d, atlas, error)) return false;
        Morva::Texture2D* texture = ToTexture(atlas.image, d.name);
        if (texture == nullptr) {
            error = d.path + ": the picture could not be made";
            return false;
        }
        assets.Add("atlas:" + d.name, texture);
    }
    Morva::Shader* lit = CreateObject<Morva::Shader>();
    lit->SetName("Sample-Lit.shader");
    lit->SetScriptText(SampleLitShaderText());
    assets.Add("shader:Sample/Lit", lit);
    for (const TextDescription& d : set.shaders) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName((d.name + ".shader").c_str());
        shader->SetScriptText(d.text);
        assets.Add("shader:" + d.name, shader);
    }
    for (const Description& d : set.meshes) {
        float size[3] = {1, 1, 1};
        float uvRepeat = 1;
        if (!GetFloats(d, *d.document, "box", size, 3, error) || !GetFloat(d, *d.document, "uvRepeat", uvRepeat, error))
            return false;
        assets.Add("mesh:" + d.name, MakeSampleBox(d.name.c_str(), Vector3f(size[0], size[1], size[2]), uvRepeat));
    }
    for (const Description& d : set.materials)
        if (!MakeMaterial(d, assets, error)) return false;
    for (const Description& d : set.clips)
        if (!MakeClip(d, assets, error)) return false;
    return true;
}

}  // namespace

std::vector<std::string> DescribedLevelPaths(const DescriptionSet& set) {
    std::vector<std::string> paths;
    for (const Description& d : set.levels) paths.push_back("Assets/" + d.name + ".scene");
    return paths;
}

bool WriteDescribedLevels(const DescriptionSet& set, const std::string& dataFolder, int firstIndex,
                          std::string& error) {
    DescribedAssets assets;
    if (!MakeDescribedAssets(set, assets, error)) return false;
    int index = firstIndex;
    for (const Description& d : set.levels) {
        ObjectBuilder builder(set, assets.table);
        if (!BuildLevel(d, builder, error)) return false;
        SerializedFileWriter writer;
        // Every described asset first, then the objects and scripts (the assets they used are among the first).
        for (Morva::Object* asset : assets.order) writer.AddObject(*asset);
        assets.table.MapBuiltins(writer);
        std::vector<Morva::Object*> objects;
        builder.CollectObjects(objects);
        for (Morva::Object* object : objects)
            if (std::find(assets.order.begin(), assets.order.end(), object) == assets.order.end())
                writer.AddObject(*object);
        if (!WriteSerializedFile(writer, dataFolder + "/level" + std::to_string(index - 1))) {
            error = d.path + ": the level could not be written";
            return false;
        }
        SerializedFileWriter shared;
        if (!WriteSerializedFile(shared, dataFolder + "/sharedassets" + std::to_string(index) + ".assets")) {
            error = d.path + ": its shared-assets file could not be written";
            return false;
        }
        for (const TextDescription& touches : set.touches)
            if (touches.name == d.name && !WriteWholeFile(dataFolder + "/" + d.name + ".touches", touches.text.data(),
                                                          touches.text.size(), error))
                return false;
        ++index;
    }
    return true;
}

}  // namespace SampleData
