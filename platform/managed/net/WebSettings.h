#pragma once
// Settings of the class library's web client that the engine shares or the game sets.

#include <cstddef>
#include <cstdint>
#include <string>

namespace managed::net {

// Where the certificate-authority file the application trusts besides the system's comes from:
// the engine installs its own setting, so its web requests and this client trust the same file.
// Null (or an empty answer) trusts the system's authorities only.
void SetCertificateAuthoritiesSource(std::string (*source)());
std::string CurrentCertificateAuthorities();

// The largest response body the client reads into memory (256 MiB by default); a larger one fails
// with a web error. Bodies written to files are not limited.
void SetInMemoryBodyLimit(size_t bytes);
size_t InMemoryBodyLimit();

}  // namespace managed::net
