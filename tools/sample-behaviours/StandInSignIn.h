#pragma once
// The stand-in title's sign-in against the game server, until the title's own start-up commands replace
// it: the account the device holds is resumed, or a new one is created when it holds none or the server
// no longer knows it, and the login leaves the session key the signed requests need.

#include "framework/core/lang/Callables.h"

namespace System {
class String;
}

namespace Sample {

// `publicKey` is the server's account key text. `done(ok)` runs once, on the main thread, after a line
// saying how it went; no credential is logged.
void SignInSamplePlayer(System::String* publicKey, Pinwale::Action<bool>* done);

}  // namespace Sample
