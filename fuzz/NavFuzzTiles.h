#pragma once
// Navigation tiles written by the tile store's own writer, for the seeds of the navigation mesh target
// and the floor the navigation components' target walks on.

#include <cstdint>
#include <vector>

namespace fuzzsupport {

// A 10 x 10 square navigation tile at grid column x with a portal on its inner border; tile 0 also
// carries an off-mesh connection.
std::vector<uint8_t> NavFuzzTile(int x);
// A mesh set of tiles 0 and 1 joined by their portal (a 20 x 10 floor).
std::vector<uint8_t> NavFuzzFloor();

}  // namespace fuzzsupport
