// Block ciphers: FIPS 197 and SP 800-38A vectors, the general Rijndael against libmcrypt for the
// 192- and 256-bit blocks, paddings, streaming transforms, DES through the legacy provider.
#include <gtest/gtest.h>
#include <mcrypt.h>

#include "platform/managed/crypto/RijndaelCore.h"
#include "platform/managed/crypto/Symmetric.h"
#include "platform/managed/crypto/tests/TestBytes.h"

namespace managed::crypto {
namespace {

using test::Counting;
using test::Hex;

// Encrypts known, random and deliberately ill-sized data and checks the bytes, the lengths and the
// error texts. The block core is tested alone first, then through SymmetricAlgorithm, which holds
// mode, padding, key and IV and makes the streaming transforms. Where no standard vector applies,
// as with wide Rijndael blocks, the result is compared with a second library. Most cases also
// decrypt again with the same object, which works only if encrypting leaves its key and IV
// unchanged. The four 16-byte blocks defined here are the plaintext for the vector table below.
const Bytes kSpPlain =
    Hex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51 30c81c46a35ce411e5fbc1191a0a52ef "
        "f69f2445df4f9b17ad2b417be66c3710");
// Bytes 0 to 15, the starting IV of the CBC vectors. It is also set for the ECB rows, where it has
// no influence on the result.
const Bytes kSpIV = Counting(0, 16);

// Key and cipher are hex. The key length selects the AES variant: 32 digits give 16 bytes, which
// is AES-128. The spaces between cipher blocks only help reading, so Hex has to skip them.
struct SpCase {
    const char* name;
    CipherMode mode;
    std::string key;
    std::string cipher;
};

// The ECB rows serve two tests: AES through the algorithm object, and the bare block core with a
// 16-byte block. The CBC rows apply to the first only.
const SpCase kSpCases[] = {
    {"ECB-AES128", CipherMode::ECB, "2b7e151628aed2a6abf7158809cf4f3c",
     "3ad77bb40d7a3660a89ecaf32466ef97 f5d3d58503b9699de785895a96fdbaaf 43b1cd7f598ece23881b00e3ed030688 "
     "7b0c785e27e8ad3f8223207104725dd4"},
    {"ECB-AES256", CipherMode::ECB, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f3eed1bdb5d2a03c064b5a7e3db181f8 591ccb10d410ed26dc5ba74a31362870 b6ed21b99ca6f4f9f153e7b1beafed1d "
     "23304b7a39f9f3ff067d8d8f9e24ecc7"},
    {"CBC-AES128", CipherMode::CBC, "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2 73bed6b8e3c1743b7116e69e22229516 "
     "3ff1caa1681fac09120eca307586e1a7"},
    {"CBC-AES192", CipherMode::CBC, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8 b4d9ada9ad7dedf4e5e738763f69145a 571b242012fb7ae07fa9baac3df102e0 "
     "08b0e27988598881d920a9e64f5615cd"},
    {"CBC-AES256", CipherMode::CBC, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d 39f23369a9d9bacfa530e26304231461 "
     "b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

// Returns an algorithm that still has its own generated key and IV, which callers may replace.
// Setting the block size also changes the IV length, so a caller's IV must be set after this. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
std::unique_ptr<SymmetricAlgorithm> MakeRijndael(int blockBits, CipherMode mode, PaddingMode padding) {
    auto alg = SymmetricAlgorithm::Create(CipherAlgorithm::Rijndael);
    EXPECT_TRUE(alg->SetBlockSize(blockBits));
    alg->SetMode(mode);
    alg->SetPadding(padding);
    return alg;
}

TEST(Aes, MatchesSp80038AVectorsBothWays) {
    for (const auto& c : kSpCases) {
        auto aes = SymmetricAlgorithm::CreateAes();
        aes->SetMode(c.mode);
        // The plaintext is four whole blocks. PKCS #7 would add a fifth and the output would no
        // longer equal the vector.
        aes->SetPadding(PaddingMode::None);
        std::string error;
        ASSERT_TRUE(aes->SetKey(Hex(c.key), &error)) << error;
        ASSERT_TRUE(aes->SetIV(kSpIV, &error)) << error;
        Bytes cipher, plain;
        ASSERT_TRUE(aes->Encrypt(kSpPlain, cipher, &error)) << c.name << ": " << error;
        EXPECT_EQ(cipher, Hex(c.cipher)) << c.name;
        // The IV is not set again. CBC decryption gives the plaintext only because Encrypt left
        // the stored IV as it was.
        ASSERT_TRUE(aes->Decrypt(cipher, plain, &error)) << c.name << ": " << error;
        EXPECT_EQ(plain, kSpPlain) << c.name;
    }
}

// The general cipher with the 128-bit block must agree with AES, so its key schedule and rounds are
// checked against the FIPS 197 examples and the SP 800-38A ECB vectors.
TEST(RijndaelCore, General128BitBlockMatchesFips197) {
    struct {
        size_t keyBytes;
        const char* cipher;
    } cases[] = {{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                 {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                 {32, "8ea2b7ca516745bfeafc49904b496089"}};
    const Bytes plain = Hex("00112233445566778899aabbccddeeff");
    for (const auto& c : cases) {
        RijndaelCore core;
        // The keys are the bytes 0, 1, 2 and so on, so the three cases differ only in key length
        // and thus in the number of rounds: 10, 12 and 14.
        Bytes key = Counting(0, c.keyBytes);
        // Init takes the key length and the block length in bytes, not bits.
        ASSERT_TRUE(core.Init(key.data(), key.size(), 16));
        Bytes out(16), back(16);
        core.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(out, Hex(c.cipher)) << c.keyBytes;
        core.DecryptBlock(out.data(), back.data());
        EXPECT_EQ(back, plain);
    }
    for (const auto& c : kSpCases) {
        // The core encrypts single blocks and does no chaining, so the CBC rows cannot be checked
        // here.
        if (c.mode != CipherMode::ECB) continue;
        RijndaelCore core;
        Bytes key = Hex(c.key);
        ASSERT_TRUE(core.Init(key.data(), key.size(), 16));
        Bytes out(kSpPlain.size());
        // Four separate calls, at offsets 0, 16, 32 and 48. In ECB no block depends on another, so
        // the results simply stand side by side.
        for (size_t i = 0; i < kSpPlain.size(); i += 16) core.EncryptBlock(kSpPlain.data() + i, out.data() + i);
        EXPECT_EQ(out, Hex(c.cipher)) << c.name;
    }
}

TEST(RijndaelCore, RefusesIllegalSizes) {
    // As large as the longest length passed below, so even the refused 40-byte call names memory
    // that exists.
    uint8_t key[40] = {};
    RijndaelCore core;
    // Sizes of 20 bytes are refused for key and block alike, although Rijndael as designed also
    // has 160-bit sizes. The core takes 16, 24 and 32 bytes.
    EXPECT_FALSE(core.Init(key, 20, 16));
    EXPECT_FALSE(core.Init(key, 16, 20));
    EXPECT_FALSE(core.Init(key, 40, 32));
    EXPECT_TRUE(core.Init(key, 32, 32));
    // Rijndael uses 6 rounds more than the larger of key and block length in 32-bit words: 8 + 6 =
    // 14. The same object initializes correctly after the three refusals.
    EXPECT_EQ(core.Rounds(), 14);
}

// libmcrypt's Rijndael with 192- and 256-bit blocks is an independent implementation to check against.
Bytes McryptEncrypt(const char* algorithm, const char* mode, const Bytes& key, const Bytes& iv, Bytes data) {
    // The C interface takes non-const strings, hence the casts. The null directories select the
    // default module locations.
    MCRYPT td = mcrypt_module_open(const_cast<char*>(algorithm), nullptr, const_cast<char*>(mode), nullptr);
    EXPECT_TRUE(td != MCRYPT_FAILED);
    // The EXPECT above records the failure but does not leave the function, so this return keeps
    // the failed handle from being used.
    if (td == MCRYPT_FAILED) return {};
    Bytes ivCopy = iv;
    // An empty IV is passed as null, which is what the ECB calls rely on. The key length is in
    // bytes.
    EXPECT_EQ(mcrypt_generic_init(td, const_cast<uint8_t*>(key.data()), static_cast<int>(key.size()),
                                  ivCopy.empty() ? nullptr : ivCopy.data()),
              0);
    // Encrypts in place. The data parameter was taken by value, so the caller's plaintext stays
    // intact for the later comparison. The length must be a multiple of the block size, as nothing
    // is padded here.
    EXPECT_EQ(mcrypt_generic(td, data.data(), static_cast<int>(data.size())), 0);
    // The cipher state must be released before the module that owns it is closed.
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return data;
}

TEST(Rijndael, WideBlocksMatchLibmcrypt) {
    const struct {
        int blockBits;
        const char* name;
    } blocks[] = {{192, "rijndael-192"}, {256, "rijndael-256"}};
    // Two block sizes, three key lengths and two modes give 12 combinations. Key, IV and plaintext
    // are drawn anew for each, so the inputs differ from run to run.
    for (const auto& block : blocks) {
        for (size_t keyBytes : {16u, 24u, 32u}) {
            for (CipherMode mode : {CipherMode::ECB, CipherMode::CBC}) {
                // 192 bits are 24 bytes and 256 bits are 32, which is also the IV length.
                const size_t blockBytes = static_cast<size_t>(block.blockBits / 8);
                Bytes key = RandomBytes(keyBytes);
                Bytes iv = RandomBytes(blockBytes);
                // 37 whole blocks, 888 or 1184 bytes, so both sides can work without padding and
                // the outputs can be compared byte for byte.
                Bytes plain = RandomBytes(blockBytes * 37);
                auto alg = MakeRijndael(block.blockBits, mode, PaddingMode::None);
                std::string error;
                ASSERT_TRUE(alg->SetKey(key, &error)) << error;
                ASSERT_TRUE(alg->SetIV(iv, &error)) << error;
                Bytes ours, back;
                ASSERT_TRUE(alg->Encrypt(plain, ours, &error)) << error;
                // The ECB call gets no IV while our object has one set, so equal output also shows
                // that the object ignores its IV in ECB.
                Bytes theirs = McryptEncrypt(block.name, mode == CipherMode::ECB ? "ecb" : "cbc", key,
                                             mode == CipherMode::ECB ? Bytes{} : iv, plain);
                EXPECT_EQ(ours, theirs) << block.name << " key " << keyBytes
                                        << (mode == CipherMode::ECB ? " ecb" : " cbc");
                ASSERT_TRUE(alg->Decrypt(ours, back, &error)) << error;
                EXPECT_EQ(back, plain);
            }
        }
    }
}

// The block size is in bits and the two lengths are in bytes. The cipher length is signed so that
// it can hold the failure marker.
struct PaddingCase {
    int blockBits;
    PaddingMode padding;
    size_t plainBytes;
    long cipherBytes;  // -1: encryption fails
};

TEST(SymmetricPadding, CipherLengthsFollowThePadding) {
    // PKCS #7 adds between one byte and a whole block: 31 bytes become 32, but 32 become 64. Zeros
    // adds only what is missing, so 32 stay 32, 33 become 64 and an empty input stays empty. None
    // accepts whole blocks only, so 23 bytes fail with a 24-byte block.
    const PaddingCase cases[] = {
        {128, PaddingMode::PKCS7, 0, 16},  {128, PaddingMode::PKCS7, 5, 16},  {128, PaddingMode::PKCS7, 16, 32},
        {128, PaddingMode::PKCS7, 17, 32}, {256, PaddingMode::PKCS7, 31, 32}, {256, PaddingMode::PKCS7, 32, 64},
        {256, PaddingMode::Zeros, 0, 0},   {256, PaddingMode::Zeros, 5, 32},  {256, PaddingMode::Zeros, 32, 32},
        {256, PaddingMode::Zeros, 33, 64}, {128, PaddingMode::None, 32, 32},  {128, PaddingMode::None, 5, -1},
        {192, PaddingMode::None, 23, -1},
    };
    for (const auto& c : cases) {
        auto alg = MakeRijndael(c.blockBits, CipherMode::CBC, c.padding);
        // Counting starts at 1 so that the data of these short inputs holds no zero byte that
        // could be mistaken for zero padding.
        Bytes plain = Counting(1, c.plainBytes);
        Bytes cipher;
        std::string error;
        bool ok = alg->Encrypt(plain, cipher, &error);
        // Adds the case to the message of each failure below it, until the end of this loop pass.
        SCOPED_TRACE(testing::Message() << c.blockBits << "-bit block, " << c.plainBytes << " bytes");
        if (c.cipherBytes < 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "Length of the data to encrypt is invalid.");
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(cipher.size(), static_cast<size_t>(c.cipherBytes));
        Bytes back;
        ASSERT_TRUE(alg->Decrypt(cipher, back, &error)) << error;
        if (c.padding == PaddingMode::Zeros) {
            // Zero padding cannot be told from data, so it stays.
            ASSERT_EQ(back.size(), cipher.size());
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), back.begin()));
            // Five bytes in a 32-byte block leave 27 zeros to check. When the data fills its
            // blocks exactly the range is empty and the check passes.
            EXPECT_TRUE(std::all_of(back.begin() + static_cast<long>(plain.size()), back.end(),
                                    [](uint8_t b) { return b == 0; }));
        } else {
            EXPECT_EQ(back, plain);
        }
    }
}

TEST(SymmetricPadding, DecryptionRefusesBadPaddingAndPartialBlocks) {
    auto aes = SymmetricAlgorithm::CreateAes();
    Bytes cipher;
    // The 20 bytes become two blocks, the second ending in 12 padding bytes of value 12. The steps
    // below depend on this layout.
    ASSERT_TRUE(aes->Encrypt(Counting(0, 20), cipher));
    std::string error;
    Bytes out;

    // 31 of the 32 bytes. The length is refused before padding is considered, which the separate
    // error text shows.
    Bytes partial(cipher.begin(), cipher.end() - 1);
    EXPECT_FALSE(aes->Decrypt(partial, out, &error));
    EXPECT_EQ(error, "The input data is not a complete block.");

    // Flipping a bit of the second-to-last block flips the same bit of the last plaintext block's pad.
    Bytes tampered = cipher;
    // Index 32 - 17 = 15 is the last byte of the first block. CBC XORs that block into the second
    // after decryption, so the last padding byte turns from 12 into 13. Thirteen equal bytes are
    // not there, as the byte before the padding is data, so removal fails.
    tampered[tampered.size() - 17] ^= 0x01;
    EXPECT_FALSE(aes->Decrypt(tampered, out, &error));
    EXPECT_EQ(error, "Padding is invalid and cannot be removed.");
    // A failed decryption hands out no partial plaintext.
    EXPECT_TRUE(out.empty());

    // A wrong key almost never yields valid padding; a correct decrypt after failures still works.
    auto other = SymmetricAlgorithm::CreateAes();
    // Both objects share the IV, so the key is the only difference.
    ASSERT_TRUE(other->SetIV(aes->IV()));
    int failures = 0;
    for (int i = 0; i < 8; ++i) {
        other->GenerateKey();
        failures += other->Decrypt(cipher, out) ? 0 : 1;
    }
    // A wrong key gives random-looking bytes, and about one time in 256 these end in valid
    // padding. Allowing two such successes in eight keeps the test from failing by chance.
    EXPECT_GE(failures, 6);
    ASSERT_TRUE(aes->Decrypt(cipher, out, &error)) << error;
    EXPECT_EQ(out, Counting(0, 20));
}

TEST(SymmetricTransform, StreamedBlocksEqualOneShot) {
    for (int blockBits : {128, 256}) {
        auto alg = MakeRijndael(blockBits, CipherMode::CBC, PaddingMode::PKCS7);
        const size_t b = static_cast<size_t>(blockBits / 8);
        // Ten blocks and 7 bytes, so PKCS #7 rounds up to 11 blocks: 167 bytes become 176 with
        // 16-byte blocks.
        Bytes plain = RandomBytes(b * 10 + 7);
        Bytes oneShot;
        ASSERT_TRUE(alg->Encrypt(plain, oneShot));

        auto enc = alg->CreateEncryptor();
        ASSERT_TRUE(enc);
        Bytes streamed;
        // The transform calls append to the output vector and do not replace it, which is why the
        // three results build up in one buffer.
        ASSERT_TRUE(enc->TransformBlock(ByteView(plain).first(b * 3), streamed));
        ASSERT_TRUE(enc->TransformBlock(ByteView(plain).subspan(b * 3, b * 6), streamed));
        // The final call still gets one whole block and 7 bytes, so it must encrypt the whole
        // block before padding the rest.
        ASSERT_TRUE(enc->TransformFinalBlock(ByteView(plain).subspan(b * 9), streamed));
        EXPECT_EQ(streamed, oneShot) << blockBits;

        // The transform starts again from the IV after its final block.
        Bytes again;
        // Passes the full plaintext in one final call, with no TransformBlock before it. A
        // chaining value left over from the first message would change the first block.
        ASSERT_TRUE(enc->TransformFinalBlock(plain, again));
        EXPECT_EQ(again, oneShot);

        auto dec = alg->CreateDecryptor();
        Bytes back;
        // Four blocks go in and three come out, since any block might be the last and carry the
        // padding.
        ASSERT_TRUE(dec->TransformBlock(ByteView(oneShot).first(b * 4), back));
        EXPECT_EQ(back.size(), b * 3) << "the last block waits for the padding check";
        // The remaining 7 of the 11 blocks. The block held back earlier comes out first, and the
        // last one is now held instead.
        ASSERT_TRUE(dec->TransformBlock(ByteView(oneShot).subspan(b * 4, b * 7), back));
        // No input is left, so this call only releases the held block and removes its padding, 9
        // bytes for the small block or 25 for the large one.
        ASSERT_TRUE(dec->TransformFinalBlock({}, back));
        EXPECT_EQ(back, plain);

        std::string error;
        // TransformBlock takes whole blocks only, so 17 or 33 bytes are refused. Only the final
        // call may receive a partial block, and only when encrypting.
        EXPECT_FALSE(dec->TransformBlock(ByteView(oneShot).first(b + 1), back, &error));
        EXPECT_EQ(error, "The input data is not a complete block.");
    }
}

TEST(SymmetricSettings, SizesAreChecked) {
    auto aes = SymmetricAlgorithm::CreateAes();
    std::string error;
    EXPECT_FALSE(aes->SetBlockSize(256, &error));
    EXPECT_EQ(error, "Specified block size is not valid for this algorithm.");
    EXPECT_FALSE(aes->SetIV(Counting(0, 15), &error));
    EXPECT_EQ(error, "Specified initialization vector (IV) does not match the block size for this algorithm.");
    EXPECT_FALSE(aes->SetKey(Counting(0, 31), &error));
    EXPECT_EQ(error, "Specified key is not a valid size for this algorithm.");
    // The key and IV given to CreateEncryptor are checked by the same size rules as the setters.
    // Here the key fits and the IV is one byte short; the next line has them the other way round.
    EXPECT_FALSE(aes->CreateEncryptor(Counting(0, 32), Counting(0, 15), &error));
    EXPECT_FALSE(aes->CreateEncryptor(Counting(0, 33), Counting(0, 16), &error));
    // A 24-byte key is accepted although the object's own key has 32 bytes, so the key passed in
    // need not match the current key size.
    EXPECT_TRUE(aes->CreateEncryptor(Counting(0, 24), Counting(0, 16), &error)) << error;

    auto rijndael = SymmetricAlgorithm::Create(CipherAlgorithm::Rijndael);
    EXPECT_TRUE(rijndael->SetBlockSize(256));
    // 160 bits is not accepted, and the refusal leaves the earlier 256-bit setting in place.
    EXPECT_FALSE(rijndael->SetBlockSize(160));
    EXPECT_EQ(rijndael->BlockSize(), 256);
    // The IV follows the block size: after the change to 256 bits it has 32 bytes, with no
    // separate call to generate it.
    EXPECT_EQ(rijndael->IV().size(), 32u);
    // ECB needs no IV.
    rijndael->SetMode(CipherMode::ECB);
    EXPECT_TRUE(rijndael->CreateDecryptor(Counting(0, 32), {}, &error)) << error;
}

TEST(SymmetricSettings, GeneratedKeysAndIVsAreRandomAndSized) {
    auto a = SymmetricAlgorithm::CreateAes();
    auto b = SymmetricAlgorithm::CreateAes();
    EXPECT_EQ(a->Key().size(), 32u);
    EXPECT_EQ(a->IV().size(), 16u);
    EXPECT_NE(a->Key(), b->Key());
    EXPECT_NE(a->IV(), b->IV());
    // Keeps a copy of the IV, since GenerateIV replaces the one in the object.
    Bytes first = a->IV();
    ASSERT_TRUE(a->GenerateIV());
    EXPECT_NE(a->IV(), first);
    // Changing the key size also replaces the key, so a key that must survive has to be set after
    // the size.
    ASSERT_TRUE(a->SetKeySize(128));
    EXPECT_EQ(a->Key().size(), 16u);
}

TEST(Des, MatchesKnownVectorAndRoundTripsInCbcWithPkcs7) {
    auto des = SymmetricAlgorithm::Create(CipherAlgorithm::DES);
    // Counted in bits. DES works on 8-byte blocks, so its IV has 8 bytes as well.
    EXPECT_EQ(des->BlockSize(), 64);
    EXPECT_EQ(des->Mode(), CipherMode::CBC);
    EXPECT_EQ(des->Padding(), PaddingMode::PKCS7);
    std::string error;

    // The classic worked example: key 133457799BBCDFF1, block 0123456789ABCDEF.
    des->SetMode(CipherMode::ECB);
    // The vector is a single full block, and padding would append a second one to the output.
    des->SetPadding(PaddingMode::None);
    ASSERT_TRUE(des->SetKey(Hex("133457799BBCDFF1"), &error)) << error;
    Bytes out;
    ASSERT_TRUE(des->Encrypt(Hex("0123456789ABCDEF"), out, &error)) << error;
    EXPECT_EQ(out, Hex("85E813540F0AB405"));

    // CBC with PKCS #7, the key bytes also serving as the IV as the bundle defaults do.
    des->SetMode(CipherMode::CBC);
    des->SetPadding(PaddingMode::PKCS7);
    const Bytes key = test::Text("k3y-iv!8");
    ASSERT_TRUE(des->SetKey(key, &error)) << error;
    ASSERT_TRUE(des->SetIV(key, &error)) << error;
    Bytes plain = Counting(3, 100);
    Bytes cipher, back;
    ASSERT_TRUE(des->Encrypt(plain, cipher, &error)) << error;
    // 100 bytes leave 4 over after twelve blocks, so 4 padding bytes complete the thirteenth: 13 *
    // 8 = 104.
    EXPECT_EQ(cipher.size(), 104u);
    ASSERT_TRUE(des->Decrypt(cipher, back, &error)) << error;
    EXPECT_EQ(back, plain);

    // The first block of CBC under a zero IV is the ECB block.
    auto ecb = SymmetricAlgorithm::Create(CipherAlgorithm::DES);
    ecb->SetMode(CipherMode::ECB);
    ecb->SetPadding(PaddingMode::None);
    ASSERT_TRUE(ecb->SetKey(key));
    Bytes firstBlock(plain.begin(), plain.begin() + 8);
    // CBC XORs the IV into the first plaintext block before encrypting it. The IV equals the key
    // in this test, so doing that XOR by hand and encrypting with ECB must give the first CBC
    // block.
    for (size_t i = 0; i < 8; ++i) firstBlock[i] ^= key[i];
    Bytes ecbOut;
    ASSERT_TRUE(ecb->Encrypt(firstBlock, ecbOut));
    EXPECT_EQ(ecbOut, Bytes(cipher.begin(), cipher.begin() + 8));
}

TEST(Des, RefusesWeakKeysAndWrongSizes) {
    auto des = SymmetricAlgorithm::Create(CipherAlgorithm::DES);
    std::string error;
    EXPECT_FALSE(des->CreateEncryptor(Hex("0101010101010101"), Counting(0, 8), &error));
    EXPECT_EQ(error, "Specified key is a known weak key for 'DES' and cannot be used.");
    // This key alternates two byte values, so the refusal covers more than keys made of one
    // repeated byte.
    EXPECT_FALSE(des->CreateEncryptor(Hex("01FE01FE01FE01FE"), Counting(0, 8), &error));
    EXPECT_FALSE(des->CreateEncryptor(Hex("0000000000000000"), Counting(0, 8), &error)) << "parity bits ignored";
    // DES takes exactly 8 key bytes. A 16-byte key is refused, not cut to its first half.
    EXPECT_FALSE(des->SetKey(Counting(0, 16), &error));
    EXPECT_FALSE(des->SetBlockSize(128, &error));
    // The refused calls above have not changed the object, which still holds the 8-byte key it was
    // created with.
    EXPECT_EQ(des->Key().size(), 8u);
}

}  // namespace
}  // namespace managed::crypto
