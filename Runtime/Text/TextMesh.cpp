/*
 * Turns text settings into a mesh in the game object's local space and hands it to the
 * MeshRenderer beside the component. A changed setter value and awakening on an active object both
 * lead to ApplyToMesh, which fetches a laid-out text from the shared generator cache and copies
 * its mesh through a matrix into the component's own. The copy matters because equal texts share
 * one generator, which the cache may delete later. ApplyToMeshRenderer only passes the mesh on,
 * without any layout.
 */
#include "Runtime/Text/TextMesh.h"

#include <cstring>
#include <vector>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GUIElements/GUIElementTransfer.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

using Morva::GameObject;

namespace {

// The built-in font, kept by instance ID once found; a failed lookup is tried again next time.
int32_t gTextMeshBuiltinFont = 0;
int32_t gTextMeshBuiltinFontOverride = 0;

// A renderer added after the text receives the mesh here; no layout runs, so whatever GetMesh
// holds is handed over as it is.
void TextMeshDidAddComponent(Morva::Object* receiver, int, MessageData&) {
    static_cast<TextMesh*>(receiver)->ApplyToMeshRenderer();
}

// The lookup asks for exactly class 23, which is what makes the unchecked downcasts valid; a
// missing renderer passes through them as null, so callers must test the result.
Morva::MeshRenderer* TextMeshRendererOf(GameObject* gameObject) {
    if (gameObject == nullptr) return nullptr;
    return static_cast<Morva::MeshRenderer*>(
        static_cast<Morva::Renderer*>(static_cast<Morva::Component*>(gameObject->FindComponentOfExactClass(23))));
}

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(TextMesh)

TextMesh::TextMesh(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_OffsetZ(0),
      m_Alignment(0),
      m_Anchor(0),
      m_CharacterSize(1),
      m_LineSpacing(1),
      m_TabSize(4),
      m_FontSize(0),
      m_FontStyle(0),
      m_Color(255, 255, 255, 255),
      m_RichText(true) {}

TextMesh::~TextMesh() {
    if (Morva::Mesh* mesh = m_Mesh.Get()) DestroySingleObject(mesh);
}

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    GUIColorPackedView color{m_Color};
    transfer.Transfer(color, "m_Color");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

void TextMesh::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &TextMeshDidAddComponent,
                                              Morva::Component::kClassID);
}

void TextMesh::SetDefaultFontForTests(Morva::Font* font) {
    gTextMeshBuiltinFontOverride = font != nullptr ? font->GetInstanceID() : 0;
    gTextMeshBuiltinFont = 0;
}

void TextMesh::Reset() {
    Super::Reset();
    m_OffsetZ = 0;
    m_Alignment = 0;
    m_Anchor = 0;
    m_CharacterSize = 1;
    m_LineSpacing = 1;
    m_TabSize = 4;
}

void TextMesh::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) return;
    // ApplyToMesh also sets the renderer's mesh, but it returns early when no font is found;
    // calling this first gives the renderer the component's mesh even then.
    ApplyToMeshRenderer();
    ApplyToMesh();
}

void TextMesh::SetText(const std::string& text) {
    if (text.size() == m_Text.size() && std::memcmp(text.data(), m_Text.data(), text.size()) == 0) return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFont(Morva::Font* font) {
    const int32_t id = font != nullptr ? font->GetInstanceID() : 0;
    if (id == m_Font.GetInstanceID()) return;
    m_Font.SetInstanceID(id);
    ApplyToMesh();
}

void TextMesh::SetAnchor(int anchor) {
    const int16_t value = int16_t(anchor);
    if (value == m_Anchor) return;
    m_Anchor = value;
    ApplyToMesh();
}

void TextMesh::SetCharacterSize(float size) {
    // NaN never compares equal, so it always rebuilds.
    if (size == m_CharacterSize) return;
    m_CharacterSize = size;
    ApplyToMesh();
}

Morva::Font* TextMesh::GetFont() {
    if (Morva::Font* font = m_Font.Get()) return font;
    if (gTextMeshBuiltinFontOverride != 0) return PPtr<Morva::Font>(gTextMeshBuiltinFontOverride).Get();
    if (Morva::Font* font = gTextMeshBuiltinFont != 0 ? PPtr<Morva::Font>(gTextMeshBuiltinFont).Get() : nullptr)
        return font;
    Morva::Font* font =
        dynamic_object_cast<Morva::Font>(GetBuiltinResourceManager().GetResource(Morva::Font::kClassID, "Arial.ttf"));
    gTextMeshBuiltinFont = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}

Morva::Mesh* TextMesh::GetMesh() {
    if (Morva::Mesh* mesh = m_Mesh.Get()) return mesh;
    Morva::Mesh* mesh = CreateObject<Morva::Mesh>(MemoryLabel::BaseObject);
    mesh->Reset();
    mesh->AwakeAfterLoad(4);
    mesh->SetHideFlags(kHideAndDontSave);
    m_Mesh = PPtr<Morva::Mesh>(mesh);
    return mesh;
}

void TextMesh::ApplyToMeshRenderer() {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) return;
    if (Morva::MeshRenderer* renderer = TextMeshRendererOf(gameObject))
        renderer->SetSharedMesh(PPtr<Morva::Mesh>(GetMesh()));
}

void TextMesh::ApplyToMesh() {
    Morva::Mesh* mesh = GetMesh();
    Morva::Font* font = GetFont();
    // Without any font there is no pixel scale to place the text by: the previous mesh stays.
    if (font == nullptr) return;
    TextMeshGenerator* generator =
        GetTextMeshGenerator(UTF16String(m_Text.c_str()), font, m_Anchor, m_Alignment, m_RichText, false, m_Color,
                             m_FontSize, 0.0f, m_TabSize, m_LineSpacing, m_FontStyle);
    const float w = generator->GetRect().width, h = generator->GetRect().height;
    // The rectangle of width -w and height 2h makes GetTextOffset yield the shift that brings the
    // anchor point to the origin: x is 0, -w/2 or -w by column, y is 0, h/2 or h by row. With h =
    // 20 and a lower anchor, y = 40 - 20 = 20, which lifts the text above the origin once y is
    // flipped.
    const Vector2f offset = generator->GetTextOffset(Rectf(0, 0, -w, 2 * h));
    // Lines are laid out around x = 0, so a centred block begins at -w/2 and a right-aligned one
    // at -w; adding that back measures from the left edge. With w = 100, anchor 1 and centre
    // alignment, -50 + 50 = 0 and the block spans -50 to 50.
    float xo = offset.x;
    if (m_Alignment == 1)
        xo += w / 2;
    else if (m_Alignment == 2)
        xo += w;
    const float k = font->GetPixelScale() * m_CharacterSize;
    Matrix4x4f translation;
    // The scale acts first, so the offsets are multiplied by k here to match, while m_OffsetZ is
    // already in local units and does not change with the character size.
    translation.SetTranslate(Vector3f(xo * k, offset.y * k, m_OffsetZ));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(k, -k, k));
    const Matrix4x4f m = translation * scale;
    ++m_RebuildCount;
    if (Morva::Mesh* source = generator->GetMesh()) {
        mesh->CopyTransformed(*source, m);
        mesh->SetBounds(TransformAABB(source->GetBounds(), m));
    } else {
        // A generator whose font did not resolve has no mesh; clearing removes the previous text's
        // geometry.
        mesh->Clear(true);
    }
    if (Morva::MeshRenderer* renderer = TextMeshRendererOf(GetGameObjectPtr()))
        renderer->SetSharedMesh(PPtr<Morva::Mesh>(mesh));
}

void RefreshAllTextMeshes() {
    std::vector<Morva::Object*> meshes;
    FindObjectsOfClass(TextMesh::kClassID, &meshes, false);
    // Calls ApplyToMesh directly, since the setters would skip components whose values have not
    // changed.
    for (Morva::Object* mesh : meshes) static_cast<TextMesh*>(mesh)->ApplyToMesh();
}
