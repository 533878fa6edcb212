#pragma once
// The Rijndael block cipher with 128-, 192- and 256-bit blocks and keys. OpenSSL offers only the
// 128-bit block (AES), and the game's files use the 256-bit one, so the general cipher lives here.
#include <cstddef>
#include <cstdint>

namespace managed::crypto {

class RijndaelCore {
  public:
    // Block and key lengths in bytes: 16, 24 or 32 each. False for any other length.
    bool Init(const uint8_t* key, size_t keyBytes, size_t blockBytes);
    ~RijndaelCore();

    size_t BlockBytes() const { return nb_ * 4; }
    int Rounds() const { return rounds_; }

    // One block each; `in` and `out` may be the same buffer.
    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DecryptBlock(const uint8_t* in, uint8_t* out) const;

  private:
    uint32_t enc_[120] = {};  // (rounds + 1) * Nb words, at most 15 * 8
    uint32_t dec_[120] = {};
    int nb_ = 0;
    int rounds_ = 0;
};

}  // namespace managed::crypto
