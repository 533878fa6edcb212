/*
 * Builds enemy formations as offset lists and holds the small runtime parts of a quest map. The
 * inline, triangle and block formations lay out rows from z = 0 and then pass through Centred,
 * while the circle is built around its origin directly. The map's camera range is static and
 * outlasts any one map, and the fog works through the engine's global render settings, so both
 * carry over until something sets them again. Trigger boxes forward touches to a callback, and the
 * audio listener follows the camera each frame.
 */
#include "game/battle/quest/QuestMapComponents.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/RenderSettings.h"

namespace Vantor::Games::QuestBattle::Map {

namespace {
using MorvaEngine::Vector3;
using Positions = FormationsPositions::Positions;

// Shifted by the negated average, so the group's centroid is its spawn point.
Positions* Centred(Positions* positions) {
    // The centre is taken once, before the loop overwrites the list in place; the list returned is
    // the one passed in.
    const Vector3 centre = FormationsPositions::GetFormationCenterPoint(positions);
    for (int32_t i = 0; i < positions->Count(); ++i) positions->set_Item(i, (*positions)[i] - centre);
    return positions;
}
}  // namespace

// Fills pairs left and right, row by row. Three at spacing 2 start as (-1, 0), (1, 0), (-1, 2) in
// x and z; their average (-0.33, 0.67) is then taken off each.
Positions* FormationsPositions::GetInlineFormation(int32_t count, float spacing) {
    auto* out = managed::New<Positions>();
    for (int32_t i = 0; i < count; ++i)
        out->Add(Vector3{(i % 2 == 0 ? -0.5f : 0.5f) * spacing, 0, spacing * static_cast<float>(i / 2)});
    return Centred(out);
}

// Row r holds r + 1 places, and the last row fills from its left end. Four at spacing 2 put the
// fourth at x = -2, z = 4, so the centring also shifts the group sideways by 0.5.
Positions* FormationsPositions::GetTriangleFormation(int32_t count, float spacing) {
    auto* out = managed::New<Positions>();
    for (int32_t row = 0, placed = 0; placed < count; ++row) {
        const int32_t n = row + 1;
        for (int32_t k = 0; k < n && placed < count; ++k, ++placed)
            out->Add(Vector3{k * spacing - (n - 1) * spacing * 0.5f, 0, row * spacing});
    }
    return Centred(out);
}

Positions* FormationsPositions::GetBlockFormation(int32_t count, float spacing) {
    auto* out = managed::New<Positions>();
    for (int32_t i = 0; i < count; ++i) {
        // The tenth stands alone in the middle of a fourth row; later ones count on as if it stood first.
        const int32_t column = i == 9 ? 1 : i % 3;
        // For ten at spacing 2, index 9 gets row 3 and column 1, hence x = 0 and z = 6 before
        // centring.
        const int32_t row = i / 3;
        out->Add(Vector3{(column - 1) * spacing, 0, spacing * static_cast<float>(row)});
    }
    return Centred(out);
}

// One stands in the middle and count - 1 share the ring: five give steps of 90 degrees. With a
// count of 1 or less the loop never runs, so nothing is divided by zero and the middle position is
// still returned.
Positions* FormationsPositions::GetCircleFormation(int32_t count, float radius) {
    auto* out = managed::New<Positions>();
    out->Add(Vector3{0, 0, 0});
    for (int32_t j = 0; j + 1 < count; ++j) {
        const double theta = (360.0 / (count - 1)) * j * 3.14159265358979323846 / 180.0;
        out->Add(
            Vector3{static_cast<float>(std::cos(theta)) * radius, 0, static_cast<float>(std::sin(theta)) * radius});
    }
    return out;
}

Vector3 FormationsPositions::GetFormationCenterPoint(Positions* positions) {
    // Guards the division below.
    if (positions == nullptr || positions->Count() == 0) return Vector3{};
    Vector3 sum{};
    for (int32_t i = 0; i < positions->Count(); ++i) sum = sum + (*positions)[i];
    return sum * (1.0f / static_cast<float>(positions->Count()));
}

void MapSize::SetDefaultValues() { SetValues(40, 60, 0, 0); }
// Leaves the offsets as the last map set them; the overload with four values replaces them too.
void MapSize::SetValues(float height, float width) {
    Height = height;
    Width = width;
}
void MapSize::SetValues(float height, float width, float offsetX, float offsetZ) {
    SetValues(height, width);
    OffsetX = offsetX;
    OffsetZ = offsetZ;
}

// OnDestroy does not clear the reference, so a destroyed override is filtered out here.
FogOverride* FogOverride::get_instance() {
    FogOverride* fog = instance.Get();
    return managed::IsAlive(fog) ? fog : nullptr;
}

void FogOverride::Awake() { instance = this; }

void FogOverride::Start() {
    MorvaEngine::RenderSettings::set_fog(true);
    MorvaEngine::RenderSettings::set_fogColor(FogColor);
    MorvaEngine::RenderSettings::set_fogStartDistance(FogStartDistance);
    MorvaEngine::RenderSettings::set_fogEndDistance(FogEndDistance);
}

void FogOverride::OnDestroy() { FogHide(); }
// Only the switch changes; colour and distances stay, which is why FogShow need not set them
// again.
void FogOverride::FogHide() { MorvaEngine::RenderSettings::set_fog(false); }
void FogOverride::FogShow() {
    if (get_instance() != nullptr) MorvaEngine::RenderSettings::set_fog(true);
}

// There is no latch: the callback runs on every entry, with the values set on the box and not the
// collider.
void EventBox::OnTriggerEnter(MorvaEngine::Collider*) {
    if (BoxHasBeenTouched != nullptr) BoxHasBeenTouched->Invoke(EventType, EventTypeParameter);
}

MORVA_BIND(FormationsPositions) {
    MORVA_METHOD(GetInlineFormation).Params("count, spacing");
    MORVA_METHOD(GetTriangleFormation).Params("count, spacing");
    MORVA_METHOD(GetBlockFormation).Params("count, spacing");
    MORVA_METHOD(GetCircleFormation).Params("count, radius");
    MORVA_METHOD(GetFormationCenterPoint).Params("positions");
}
MORVA_BIND(MapSize) {
    MORVA_METHOD(SetDefaultValues);
    // The two overloads share a name, so each is bound by its signature.
    MORVA_OVERLOAD(SetValues, (void(float, float))).Params("height, width");
    MORVA_OVERLOAD(SetValues, (void(float, float, float, float))).Params("height, width, offsetX, offsetZ");
    MORVA_STATIC_FIELD(Width);
    MORVA_STATIC_FIELD(Height);
    MORVA_STATIC_FIELD(OffsetX);
    MORVA_STATIC_FIELD(OffsetZ);
}
MORVA_BIND(FogOverride) {
    MORVA_GETTER(instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(FogHide);
    MORVA_METHOD(FogShow);
    MORVA_FIELD(FogColor);
    MORVA_FIELD(FogStartDistance);
    MORVA_FIELD(FogEndDistance);
}
MORVA_BIND(EventBox) {
    MORVA_METHOD(OnTriggerEnter).Params("other");
    MORVA_FIELD(BoxHasBeenTouched);
    MORVA_FIELD(EventType);
    MORVA_FIELD(EventTypeParameter);
    MORVA_FIELD(Position);
}
MORVA_BIND(Barricade) { MORVA_FIELD(IsDestroyable); }

}  // namespace Vantor::Games::QuestBattle::Map

namespace Vantor::Games::QuestBattle {
using MorvaEngine::Vector3;

void RepositionAudioListener::Update() {
    if (!camera) return;
    const Vector3 origin = camera->get_position();
    const Vector3 forward = camera->get_forward();
    float fy = forward.y;
    // A camera looking level would never meet the ground: its slope counts as at least 0.01 either way.
    if (fy > 0 && fy < 0.01f) fy = 0.01f;
    if (fy > -0.01f && fy <= 0) fy = -0.01f;
    // Steps along the view until y = 0. From height 10 with a forward y of -0.5, t is 20; a level
    // view, taken as -0.01, gives 1000.
    const float t = (0 - origin.y) / fy;
    Vector3 point = origin + forward * t;
    point.y = Distance;
    MorvaEngine::Transform* self = get_transform();
    self->set_position(point);
    self->set_rotation(MorvaEngine::Quaternion::Euler(90, -180, 0));
}

MORVA_BIND(RepositionAudioListener) {
    MORVA_METHOD(Update);
    MORVA_FIELD(camera);
}

}  // namespace Vantor::Games::QuestBattle

MORVA_BIND(ButtonAttribute) {
    MORVA_FIELD(Function);
    MORVA_FIELD(Name);
    MORVA_FIELD(Parameters);
}
