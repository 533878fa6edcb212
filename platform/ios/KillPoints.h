#pragma once
// Named moments at which a test may have the process killed outright (SIGKILL, as the system ends an app), so it
// can start the game again and see what such a kill leaves: the stores as written so far and the requests the
// servers saw. The environment variable MORVA_KILL_AT names one point, "NAME", "NAME:DETAIL" (DETAIL must occur
// in what the point reports, an API path or a file name) and optionally "#N" for its Nth reach (default the
// first). Unset, as in every shipped run, a point does nothing beyond one atomic read.
#include <string_view>

namespace ios {

// Points the game reaches (the detail each reports):
//   "api-answer"      a game server answer has arrived and is not handled yet (the request's address)
//   "defaults-write"  the preferences are written beside the store, not yet put in its place (the store's path)
//   "keystore-write"  the same for the key store
//   "store-write"     the same for the store's transaction queue and receipt
//   "file-write"      the same for a whole file the game replaces (the master database, its decrypted copy, an
//                     entry of the resource cache's index)
//   "download"        a download to a file has written its first piece and goes on (the address)
void ReachKillPoint(std::string_view name, std::string_view detail = {});
// Whether MORVA_KILL_AT names this point, so a caller makes its detail only then.
bool KillPointArmed(std::string_view name);
// Arms the point as MORVA_KILL_AT would, from now on (its reaches counted afresh); "" disarms. For a test that
// kills at a moment its own steps choose.
void SetKillPointForTests(std::string_view spec);

}  // namespace ios
