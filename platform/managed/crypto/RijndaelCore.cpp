/*
 * Encrypts and decrypts single Rijndael blocks of 16, 24 or 32 bytes, using lookup tables built at
 * compile time. Init expands the key into enc_ and derives dec_ from it, so it must succeed before
 * either block function is used. EncryptBlock and DecryptBlock pick a template instance by nb_,
 * the block width in 32-bit columns, and only read the schedules. Chaining and padding are left to
 * the caller.
 */
#include "platform/managed/crypto/RijndaelCore.h"

#include <array>
#include <bit>

#include "platform/managed/crypto/Hash.h"

namespace managed::crypto {
namespace {

// Doubles an element of GF(2^8). A bit shifted out of the top is folded back with 0x1B, so 0x80
// becomes 0x1B.
constexpr uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

// Shift-and-add multiplication in the same field, where addition is XOR: Mul(0x80, 3) is 0x80 ^
// 0x1B = 0x9B.
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

constexpr uint8_t Rotl8(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }

struct Tables {
    std::array<uint8_t, 256> s{};
    std::array<uint8_t, 256> si{};
    std::array<std::array<uint32_t, 256>, 4> te{};
    std::array<std::array<uint32_t, 256>, 4> td{};
};

constexpr Tables MakeTables() {
    Tables t{};
    // Walk the multiplicative group with generator 3 and its inverse to get each element's inverse,
    // then apply the affine map.
    uint8_t p = 1, q = 1;
    // Each pass multiplies p by 3 and divides q by 3, so q stays the inverse of p. The first pass
    // gives p = 0x03 and q = 0xF6, hence s[3] = 0x7B. The test sits at the end because p starts at
    // 1 and returns to it only after all 255 nonzero values.
    do {
        p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
        q = static_cast<uint8_t>(q ^ (q << 1));
        q = static_cast<uint8_t>(q ^ (q << 2));
        q = static_cast<uint8_t>(q ^ (q << 4));
        if (q & 0x80) q ^= 0x09;
        uint8_t x = static_cast<uint8_t>(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4));
        t.s[p] = static_cast<uint8_t>(x ^ 0x63);
    } while (p != 1);
    // Zero has no inverse and the walk never reaches it. It has to be filled in before the next
    // loop inverts the table.
    t.s[0] = 0x63;
    for (int i = 0; i < 256; ++i) t.si[t.s[i]] = static_cast<uint8_t>(i);
    for (int i = 0; i < 256; ++i) {
        uint8_t s = t.s[i];
        // One entry joins the S-box with a MixColumns column (2, 1, 1, 3). For i = 0, s is 0x63
        // and e is 0xC66363A5; te[1][0] is that rotated by one byte, 0xA5C66363, for the next row.
        uint32_t e = (uint32_t(Mul(s, 2)) << 24) | (uint32_t(s) << 16) | (uint32_t(s) << 8) | Mul(s, 3);
        uint8_t si = t.si[i];
        uint32_t d =
            (uint32_t(Mul(si, 14)) << 24) | (uint32_t(Mul(si, 9)) << 16) | (uint32_t(Mul(si, 13)) << 8) | Mul(si, 11);
        for (int k = 0; k < 4; ++k) {
            t.te[k][i] = std::rotr(e, 8 * k);
            t.td[k][i] = std::rotr(d, 8 * k);
        }
    }
    return t;
}

constexpr Tables kT = MakeTables();

// Big-endian on any host, so row 0 of a column is the top byte, as the tables expect.
inline uint32_t Load(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void Store(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint32_t SubWord(uint32_t w) {
    return (uint32_t(kT.s[w >> 24]) << 24) | (uint32_t(kT.s[(w >> 16) & 0xFF]) << 16) |
           (uint32_t(kT.s[(w >> 8) & 0xFF]) << 8) | kT.s[w & 0xFF];
}

// The td tables include the inverse S-box, so sending each byte through s first cancels it and
// leaves only the InvMixColumns multiplication.
uint32_t InvMixColumn(uint32_t w) {
    return kT.td[0][kT.s[w >> 24]] ^ kT.td[1][kT.s[(w >> 16) & 0xFF]] ^ kT.td[2][kT.s[(w >> 8) & 0xFF]] ^
           kT.td[3][kT.s[w & 0xFF]];
}

// Row shifts depend on the block length: 1, 2, 3 for four and six columns, 1, 3, 4 for eight.
template <int NB>
struct Shift {
    static constexpr int c1 = 1;
    static constexpr int c2 = NB == 8 ? 3 : 2;
    static constexpr int c3 = NB == 8 ? 4 : 3;
};

template <int NB>
void Encrypt(const uint32_t* rk, int rounds, const uint8_t* in, uint8_t* out) {
    constexpr int c1 = Shift<NB>::c1, c2 = Shift<NB>::c2, c3 = Shift<NB>::c3;
    uint32_t s[NB], t[NB];
    for (int j = 0; j < NB; ++j) s[j] = Load(in + 4 * j) ^ rk[j];
    rk += NB;
    for (int round = 1; round < rounds; ++round, rk += NB) {
#pragma GCC unroll 8
        // Every new column reads four old ones, so results collect in t and are copied back only
        // when the row of columns is complete.
        for (int j = 0; j < NB; ++j) {
            t[j] = kT.te[0][s[j] >> 24] ^ kT.te[1][(s[(j + c1) % NB] >> 16) & 0xFF] ^
                   kT.te[2][(s[(j + c2) % NB] >> 8) & 0xFF] ^ kT.te[3][s[(j + c3) % NB] & 0xFF] ^ rk[j];
        }
#pragma GCC unroll 8
        for (int j = 0; j < NB; ++j) s[j] = t[j];
    }
    // The last round has no MixColumns, so it uses the plain S-box. Output is written only here,
    // after the whole input was loaded, so `in` and `out` may be the same buffer.
    for (int j = 0; j < NB; ++j) {
        uint32_t v = (uint32_t(kT.s[s[j] >> 24]) << 24) | (uint32_t(kT.s[(s[(j + c1) % NB] >> 16) & 0xFF]) << 16) |
                     (uint32_t(kT.s[(s[(j + c2) % NB] >> 8) & 0xFF]) << 8) | kT.s[s[(j + c3) % NB] & 0xFF];
        Store(out + 4 * j, v ^ rk[j]);
    }
}

template <int NB>
void Decrypt(const uint32_t* rk, int rounds, const uint8_t* in, uint8_t* out) {
    // Undoes the row shifts by going the other way round. Subtracting from NB keeps the index
    // non-negative: for eight columns 1, 3, 4 become 7, 5, 4.
    constexpr int c1 = NB - Shift<NB>::c1, c2 = NB - Shift<NB>::c2, c3 = NB - Shift<NB>::c3;
    uint32_t s[NB], t[NB];
    for (int j = 0; j < NB; ++j) s[j] = Load(in + 4 * j) ^ rk[j];
    rk += NB;
    for (int round = 1; round < rounds; ++round, rk += NB) {
#pragma GCC unroll 8
        for (int j = 0; j < NB; ++j) {
            t[j] = kT.td[0][s[j] >> 24] ^ kT.td[1][(s[(j + c1) % NB] >> 16) & 0xFF] ^
                   kT.td[2][(s[(j + c2) % NB] >> 8) & 0xFF] ^ kT.td[3][s[(j + c3) % NB] & 0xFF] ^ rk[j];
        }
#pragma GCC unroll 8
        for (int j = 0; j < NB; ++j) s[j] = t[j];
    }
    for (int j = 0; j < NB; ++j) {
        uint32_t v = (uint32_t(kT.si[s[j] >> 24]) << 24) | (uint32_t(kT.si[(s[(j + c1) % NB] >> 16) & 0xFF]) << 16) |
                     (uint32_t(kT.si[(s[(j + c2) % NB] >> 8) & 0xFF]) << 8) | kT.si[s[(j + c3) % NB] & 0xFF];
        Store(out + 4 * j, v ^ rk[j]);
    }
}

}  // namespace

bool RijndaelCore::Init(const uint8_t* key, size_t keyBytes, size_t blockBytes) {
    // A bad length is refused before any member changes, so an earlier schedule survives a failed
    // call.
    if ((keyBytes != 16 && keyBytes != 24 && keyBytes != 32) ||
        (blockBytes != 16 && blockBytes != 24 && blockBytes != 32)) {
        return false;
    }
    const int nk = static_cast<int>(keyBytes / 4);
    nb_ = static_cast<int>(blockBytes / 4);
    // The larger of key and block sets the round count. A 16-byte key with a 32-byte block gives 8
    // + 6 = 14 rounds and 8 * 15 = 120 words, the most either schedule must hold.
    rounds_ = (nk > nb_ ? nk : nb_) + 6;
    const int total = nb_ * (rounds_ + 1);

    for (int i = 0; i < nk; ++i) enc_[i] = Load(key + 4 * i);
    uint8_t rcon = 1;
    for (int i = nk; i < total; ++i) {
        uint32_t temp = enc_[i - 1];
        if (i % nk == 0) {
            temp = SubWord(std::rotl(temp, 8)) ^ (uint32_t(rcon) << 24);
            // Wide blocks with short keys use more than eight constants, so this must be a field
            // doubling: after 0x80 comes 0x1B, where a plain shift would give 0.
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 32-byte keys get this extra substitution, halfway through each group of eight
            // words, first at i = 12.
            temp = SubWord(temp);
        }
        enc_[i] = enc_[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse order, the inner ones through InvMixColumns.
    for (int r = 0; r <= rounds_; ++r) {
        const uint32_t* src = enc_ + (rounds_ - r) * nb_;
        uint32_t* dst = dec_ + r * nb_;
        // Decrypt applies InvMixColumns before adding an inner round key, so those keys need the
        // same transform. The first and last additions have no such step and take the key
        // unchanged.
        for (int j = 0; j < nb_; ++j) dst[j] = (r == 0 || r == rounds_) ? src[j] : InvMixColumn(src[j]);
    }
    return true;
}

RijndaelCore::~RijndaelCore() {
    // The first words of enc_ are the cipher key itself, and dec_ is computed from enc_, so both
    // are wiped.
    SecureZero(enc_, sizeof(enc_));
    SecureZero(dec_, sizeof(dec_));
}

void RijndaelCore::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    // Passing the width as a template argument fixes the loop counts and shifts at compile time.
    // Any other nb_ leaves `out` untouched.
    switch (nb_) {
        case 4:
            Encrypt<4>(enc_, rounds_, in, out);
            break;
        case 6:
            Encrypt<6>(enc_, rounds_, in, out);
            break;
        case 8:
            Encrypt<8>(enc_, rounds_, in, out);
            break;
        default:
            break;
    }
}

void RijndaelCore::DecryptBlock(const uint8_t* in, uint8_t* out) const {
    switch (nb_) {
        case 4:
            Decrypt<4>(dec_, rounds_, in, out);
            break;
        case 6:
            Decrypt<6>(dec_, rounds_, in, out);
            break;
        case 8:
            Decrypt<8>(dec_, rounds_, in, out);
            break;
        default:
            break;
    }
}

}  // namespace managed::crypto
