#pragma once
// Internal to the crypto folder: algorithms fetched once from OpenSSL's providers.
#include <openssl/evp.h>

#include "platform/managed/crypto/Hash.h"

namespace managed::crypto::detail {

// OpenSSL's name of the digest (also its HMAC "digest" parameter).
const char* DigestName(HashAlgorithm algorithm);
// The digest implementation, fetched once (implicit fetches cost a provider lookup per call).
const EVP_MD* Digest(HashAlgorithm algorithm);
// The HMAC implementation of the default provider.
EVP_MAC* HmacMac();
// DES comes only from the "legacy" provider; it is loaded into a library context of its own so the
// process-wide default context keeps its usual provider set. Null when the provider is missing.
const EVP_CIPHER* DesCipher(bool cbc);
// AES with the given key length in bytes (16, 24, 32).
const EVP_CIPHER* AesCipher(size_t keyBytes, bool cbc);

// The text of OpenSSL's most recent error on this thread, with `what` in front; clears the queue.
std::string LastError(const char* what);

// Stores `text` in the caller's error slot when it gave one.
inline void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace managed::crypto::detail
