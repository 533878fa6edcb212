// A stored particle system (a level's or bundle's file holds it) through its binary read: the
// settings, all sixteen modules with their curves, gradients, burst slots and references; then the
// checks, a few steps of the simulation (every module acting) and emission, bounds, render data,
// script access to the particles, and the system written back and read again.
// Input: a selector byte (bit 0: read as an in-memory object copy; bit 1: world-space steps; bit 2:
// a procedural fast-forward), then the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

using Morva::ParticleSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce({Morva::RegisterParticleClasses}, 0, nullptr);
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    ParticleSystem* system = CreateObject<ParticleSystem>();
    ReadObjectFromVector(*system, bytes, (selector & 1) ? uint32_t(kIsCloningObject) : 0u);
    system->AwakeAfterLoad(2);

    // The harness keeps memory in reach; the limit from the file is honoured below it.
    Morva::InitialModule& initial = system->GetInitialModule();
    initial.maxNumParticles = std::min(initial.maxNumParticles, 5000);
    // The stored speed multiplies the simulated time; a fast system runs one fixed step per slice of it,
    // so thousands of steps over thousands of particles are correct and only slow. Kept at most 10 here.
    system->GetSettings().speed = std::min(system->GetSettings().speed, 10.0f);
    if (selector & 2) system->GetSettings().moveWithTransform = false;
    system->ComputeSupportsProcedural();
    system->GetRunState().playing = true;
    for (int step = 0; step < 4; ++step) {
        system->PrepareForUpdate(false, 0.05f);
        system->Update(system->GetParticles(), false, false, 0, 0.05f);
        system->FinishUpdate();
    }
    system->Emit(3);
    system->UpdateBounds();
    // Drawing: the colour, size and sheet modules over the stored curves and gradients.
    const size_t live = system->GetParticles().GetSize();
    std::vector<ColorRGBA32> colors(live);
    std::vector<float> sizes(live), sheet(live);
    system->EvaluateRenderData(system->GetParticles(), colors.data(), sizes.data(), 0, live, sheet.data());
    if (selector & 4) {
        // The procedural fast-forward: shape placement and the integrated module forms.
        system->PrepareForUpdate(true, 0.3f);
        system->Update(system->GetParticles(), true, true, 0, 0.3f);
        system->FinishUpdate();
    }
    std::vector<Morva::ParticleRecord> records(size_t(system->GetParticleCount()));
    const int got = system->GetParticles(records.data(), int(records.size()));
    system->SetParticles(records.data(), got);
    int tilesX = 0, tilesY = 0;
    system->GetTextureSheetTiles(tilesX, tilesY);

    std::vector<uint8_t> written;
    WriteObjectToVector(*system, written, 0);
    ParticleSystem* again = CreateObject<ParticleSystem>();
    ReadObjectFromVector(*again, written, 0);
    DestroySingleObject(again);
    DestroySingleObject(system);
    return 0;
}
