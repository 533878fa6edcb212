// The account values: store keys from the hash text of the bundle identifier, the device id and counter
// in the preferences, the common key in the key store (moved there from an earlier client's
// preferences, never taken for absent when the key store cannot be read), the session key in memory,
// the two unmaskings, and the random strings and request ids.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/AccountsConfig.h"
#include "framework/accounts/Signatures.h"
#include "framework/accounts/tests/AccountsTestSupport.h"
#include "framework/core/platform/Platform.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/KeyStore.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/ManagedCrypto.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace {

namespace Acc = Pinwale::Accounts;
using accountstest::B64;
using accountstest::FreshInstallation;
using accountstest::XorBytes;
using MorvaEngine::PlayerPrefs;

// Makes a managed string from UTF-8. Embedded text such as " \t\n" passes through unchanged, which
// the blank cases rely on.
System::String* Text(const std::string& utf8) { return System::String::New(utf8); }
// A null string becomes the text "<null>", so an unexpected null shows up as a failed comparison
// instead of a crash.
std::string Utf8(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }
// Copies the array by its length, so key bytes of value zero do not cut the result short. The
// array must not be null.
std::string Bytes(Acc::ByteArray* bytes) { return std::string(bytes->begin(), bytes->end()); }

// "Class: message" of what fn raised, or "nothing raised".
template <class F>
std::string Raised(F&& fn) {
    // A null result from CatchManaged means that fn returned normally. Tests compare the whole
    // text, so the exception class and the message are both pinned.
    System::Exception* ex = managed::CatchManaged(fn);
    if (ex == nullptr) return "nothing raised";
    return ex->GetClass()->GetFullName() + ": " + Utf8(ex->get_Message());
}

// These keys are spelled out and not computed by the tests, because installed applications already
// hold values under them: a change in the hash or the suffix would orphan a stored id, counter or
// key.
constexpr const char* kDeviceIdKey = "-1535858154";   // hash text of the bundle id + "_DeviceId"
constexpr const char* kAuthCountKey = "1042746594";   // + "_AuthCount"
constexpr const char* kCommonKeyKey = "-1877970673";  // + "_CommonKey", the empty suffix

// Each UTF-16 unit is added to 31 times the running hash, which wraps at 32 bits and is printed
// signed. For "abc": 97, then 97 * 31 + 98 = 3105, then 3105 * 31 + 99 = 96354.
TEST(AccountHashText, IsTheSignedDecimalOfTheThirtyOneMultiplierHash) {
    // The surrogate pair D83D DE00 shows that units are hashed and not code points: 55357 * 31 +
    // 56832 = 1772899. The last two rows wrap past the positive range and come out negative.
    const std::pair<std::u16string, const char*> cases[] = {
        {u"abc", "96354"},
        {u"", "0"},
        {u"\u00e9", "233"},
        {u"\U0001F600", "1772899"},  // two UTF-16 units
        {u"com.morva.accounts.test_DeviceId", kDeviceIdKey},
        {u"com.morva.accounts.test_CommonKeysecond", "-944738749"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(Utf8(Acc::HashText(System::String::NewUtf16(text))), want);
}

class AccountValuesTest : public ::testing::Test {
  protected:
    // Built before each test body and destroyed after it, so every test of this fixture starts
    // with empty stores in a folder of its own.
    FreshInstallation installation_;
};

// Covers the defaults of the configuration and how its setters treat blank, null and odd values.
TEST_F(AccountValuesTest, StoreKeysComeFromTheBundleIdentifierOnceAndBlanksRestoreThem) {
    EXPECT_EQ(Utf8(Acc::Config::get_DeviceIdStoreKey()), kDeviceIdKey);
    EXPECT_EQ(Utf8(Acc::Config::get_AuthCountStoreKey()), kAuthCountKey);
    // The common key has a prefix in plain text and not a finished key, because the caller's
    // suffix is appended before hashing.
    EXPECT_EQ(Utf8(Acc::Config::get_CommonKeyStoreKeyPrefix()), "com.morva.accounts.test_CommonKey");
    // Computed once: a later bundle identifier does not move the keys.
    ios::SetMainBundleInfo("CFBundleIdentifier", "com.example.other");
    // Drops the platform's cached identifier as well, so the unchanged key below cannot be
    // explained by that cache.
    Pinwale::IosPlatform::ResetCachedValues();
    EXPECT_EQ(Utf8(Acc::Config::get_DefaultDeviceIdStoreKey()), kDeviceIdKey);

    struct Case {
        const char* name;
        System::String* value;
        const char* want;
    };
    // Blank, empty and null all mean "restore the default", while text with some visible character
    // is stored untrimmed. The custom value comes first so that the blank case has something to
    // undo.
    const Case cases[] = {
        {"kept with its blanks", Text(" k "), " k "},
        {"blanks", Text(" \t\n"), kDeviceIdKey},
        {"empty", Text(""), kDeviceIdKey},
        {"none", nullptr, kDeviceIdKey},
    };
    for (const Case& c : cases) {
        Acc::Config::set_DeviceIdStoreKey(c.value);
        EXPECT_EQ(Utf8(Acc::Config::get_DeviceIdStoreKey()), c.want) << c.name;
    }
    Acc::Config::set_AuthCountStoreKey(Text("counter"));
    EXPECT_EQ(Utf8(Acc::Config::get_AuthCountStoreKey()), "counter");
    Acc::Config::set_AuthCountStoreKey(Text(" "));
    EXPECT_EQ(Utf8(Acc::Config::get_AuthCountStoreKey()), kAuthCountKey);
    Acc::Config::set_CommonKeyStoreKeyPrefix(Text("  "));
    EXPECT_EQ(Utf8(Acc::Config::get_CommonKeyStoreKeyPrefix()), "com.morva.accounts.test_CommonKey");

    // Null restores the default factory, in the same way as a blank store key.
    Acc::Config::set_HmacFactory(nullptr);
    EXPECT_EQ(Acc::Config::get_HmacFactory(), Acc::Config::get_DefaultHmacFactory());
    // The setter does not check the size; 7 is no usable RSA size and is still returned as set.
    Acc::Config::set_RsaKeySize(7);  // kept as given
    EXPECT_EQ(Acc::Config::get_RsaKeySize(), 7);
    EXPECT_FALSE(Acc::Config::get_UseRsaOaepPadding());
}

TEST_F(AccountValuesTest, TheDeviceIdIsMadeSavedAndKeptByTheFirstResolve) {
    Acc::DeviceId* first = Acc::DeviceId::Resolve();
    const std::string id = Utf8(first->ToString());
    // The canonical GUID form: groups of 8, 4, 4, 4 and 12 digits with dashes at indexes 8, 13, 18
    // and 23, which makes 36 characters.
    ASSERT_EQ(id.size(), 36u);
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isxdigit is undefined for negative char values. Upper-case
        // digits are refused, since the id is compared and signed as text.
        EXPECT_TRUE(dash ? id[i] == '-' : std::isxdigit(static_cast<unsigned char>(id[i])) && !std::isupper(id[i]))
            << id;
    }
    // The second call must find the id that the first one stored; a fresh one would differ.
    EXPECT_TRUE(Acc::DeviceId::Resolve()->Equals(first));
    // Saved at once: the next run of the application finds it.
    installation_.Restart();
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(Text(kDeviceIdKey))), id);
    EXPECT_TRUE(Acc::DeviceId::Resolve()->Equals(first));

    // No save follows, so the restart below also proves that Delete writes the preferences itself.
    Acc::DeviceId::Delete();
    installation_.Restart();
    // Has to be checked before the next Resolve, which would store a new id under the same key.
    EXPECT_FALSE(PlayerPrefs::HasKey(Text(kDeviceIdKey)));
    EXPECT_FALSE(Acc::DeviceId::Resolve()->Equals(first));
}

TEST_F(AccountValuesTest, TheCounterIsStoredOnlyWhenAskedAndSavedOnlyWhenImmediate) {
    // With nothing stored, Resolve yields a counter of 0 and not null.
    Acc::AuthCount* none = Acc::AuthCount::Resolve();
    EXPECT_EQ(Utf8(none->ToString()), "0");
    // Increment returns a new counter and leaves its receiver at 0. Nothing reaches the
    // preferences until Store is called, so a caller that forgets Store would reuse the count.
    EXPECT_EQ(Utf8(none->Increment()->ToString()), "1");
    EXPECT_EQ(Utf8(none->ToString()), "0");
    EXPECT_EQ(Utf8(Acc::AuthCount::Resolve()->ToString()), "0");

    // With false the value is visible to this run but stays in memory, so the restart drops it and
    // the counter falls back to 0.
    Acc::AuthCount::Store(Acc::AuthCount::Create(4), false);
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 4);
    installation_.Restart();  // not saved
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 0);
    Acc::AuthCount::Store(Acc::AuthCount::Create(4), true);
    installation_.Restart();
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 4);
    // The counter is kept as an integer preference, readable without AuthCount.
    EXPECT_EQ(PlayerPrefs::GetInt(Text(kAuthCountKey)), 4);
    Acc::AuthCount::Delete(true);
    installation_.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey(Text(kAuthCountKey)));

    // The text "authCount was null" stands where the managed message puts the parameter name, so
    // it is expected after "Parameter name:".
    EXPECT_EQ(Raised([] { Acc::AuthCount::Store(nullptr, true); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: authCount was null");
    EXPECT_EQ(Raised([] { Acc::CommonKey::Store(nullptr, Text(""), true); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: commonKey was null");
    EXPECT_EQ(Raised([] { Acc::SessionKey::Store(nullptr); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: sessionKey was null");
    // The refused null must not leave a session behind.
    EXPECT_FALSE(Acc::SessionKey::Exists());
}

TEST_F(AccountValuesTest, TheCommonKeyLivesInTheOwnerOnlyKeyStoreNeverInThePreferences) {
    const std::string secret = B64("common key bytes of the account!");
    EXPECT_FALSE(Acc::CommonKey::Exists(Text("")));
    // A missing common key resolves to an object with empty text and not to null, so callers tell
    // the two states apart with Exists.
    EXPECT_EQ(Utf8(Acc::CommonKey::Resolve(Text(""))->ToString()), "");
    // Stored without the immediate flag, yet expected after the restart below, as is the second
    // key stored with it.
    Acc::CommonKey::Store(managed::New<Acc::CommonKey>(Text(secret)), Text(""), false);
    Acc::CommonKey::Store(managed::New<Acc::CommonKey>(Text(B64("second"))), Text("second"), true);
    // Writes the preferences out, so that the search of their file further down would catch a key
    // that had been put there.
    PlayerPrefs::Save();

    installation_.Restart();
    EXPECT_TRUE(Acc::CommonKey::Exists(Text("")));
    EXPECT_TRUE(Acc::CommonKey::Exists(nullptr));  // a missing suffix is the empty one
    EXPECT_EQ(Utf8(Acc::CommonKey::Resolve(Text(""))->ToString()), secret);
    EXPECT_EQ(Utf8(Acc::CommonKey::Resolve(Text("second"))->ToString()), B64("second"));
    EXPECT_EQ(Bytes(Acc::CommonKey::Resolve(Text(""))->ToBytes()), "common key bytes of the account!");

    std::string stored;
    // Reads the entry past CommonKey: the service is the bundle identifier, the account is the
    // hashed key, and the value is the Base64 text itself.
    ASSERT_EQ(ios::KeyStore::Default().Read(accountstest::kTestBundleIdentifier, kCommonKeyKey, stored),
              ios::KeyStoreStatus::Success);
    EXPECT_EQ(stored, secret);
    struct stat info {};
    ASSERT_EQ(::stat(installation_.KeyStorePath().c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(PlayerPrefs::HasKey(Text(kCommonKeyKey)));
    EXPECT_EQ(accountstest::FileBytes(installation_.PreferencesPath()).find(secret), std::string::npos);

    // Deleting one suffix must leave the keys under other suffixes in place.
    Acc::CommonKey::Delete(Text(""), true);
    EXPECT_FALSE(Acc::CommonKey::Exists(Text("")));
    EXPECT_TRUE(Acc::CommonKey::Exists(Text("second")));
}

TEST_F(AccountValuesTest, AKeyAnEarlierClientKeptInThePreferencesMovesIntoTheKeyStoreOnce) {
    const std::string secret = B64("a key stored by an earlier client");
    // Recreates what the earlier client left: the same hashed key, but in the preferences. The key
    // store is still empty.
    PlayerPrefs::SetString(Text(kCommonKeyKey), Text(secret));
    PlayerPrefs::Save();
    installation_.Restart();

    // Asking whether the key exists is enough to trigger the move; no Resolve or Store is needed
    // first.
    EXPECT_TRUE(Acc::CommonKey::Exists(Text("")));
    installation_.Restart();  // the move was saved
    EXPECT_FALSE(PlayerPrefs::HasKey(Text(kCommonKeyKey)));
    // The entry must be gone from the file on disk too, not just from the loaded preferences.
    EXPECT_EQ(accountstest::FileBytes(installation_.PreferencesPath()).find(secret), std::string::npos);
    EXPECT_EQ(Utf8(Acc::CommonKey::Resolve(Text(""))->ToString()), secret);

    // A key stored anew replaces a preference entry left beside it.
    PlayerPrefs::SetString(Text(kCommonKeyKey), Text(B64("stale")));
    // Store has to remove the preference entry under the same key, or a later lookup could bring
    // the stale key back.
    Acc::CommonKey::Store(managed::New<Acc::CommonKey>(Text(B64("fresh"))), Text(""), true);
    installation_.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey(Text(kCommonKeyKey)));
    EXPECT_EQ(Utf8(Acc::CommonKey::Resolve(Text(""))->ToString()), B64("fresh"));
}

TEST_F(AccountValuesTest, AKeyStoreThatCannotBeReadIsNeverTakenForAnInstallationWithoutAccount) {
    Acc::CommonKey::Store(managed::New<Acc::CommonKey>(Text(B64("kept"))), Text(""), true);
    // The trap of this test: if a failed read counted as "no key", the move would copy this old
    // value over the kept one.
    PlayerPrefs::SetString(Text(kCommonKeyKey), Text(B64("old copy")));
    ios::KeyStore::Default().SetReadFailure(true);
    const std::string unreadable = "System.InvalidOperationException: The key store could not be read";
    // Both lookups raise instead of answering "absent", since a caller told that there is no key
    // might register a new account and lose the existing one.
    EXPECT_EQ(Raised([] { Acc::CommonKey::Exists(Text("")); }), unreadable);
    EXPECT_EQ(Raised([] { Acc::CommonKey::Resolve(Text("")); }), unreadable);
    ios::KeyStore::Default().SetReadFailure(false);
    // Nothing was moved or lost meanwhile.
    EXPECT_TRUE(PlayerPrefs::HasKey(Text(kCommonKeyKey)));
    // Once reading works again, the key store's value wins over the copy in the preferences.
    EXPECT_EQ(Utf8(Acc::CommonKey::Resolve(Text(""))->ToString()), B64("kept"));
}

TEST_F(AccountValuesTest, TheServersKeysAreUnmaskedWithTheRandomStringAndTheCommonKey) {
    const std::string random = "0123456789abcdefghijklmnopqrstuv";
    auto* randomString = managed::New<Acc::RandomString>(Text(random));
    std::string key40;
    // Forty distinct bytes: 3, 10, 17 and so on, wrapping after 255 to 6. Values above 127 show
    // that the key is handled as bytes and not as text.
    for (int i = 0; i < 40; ++i) key40.push_back(static_cast<char>(i * 7 + 3));
    // 16 bytes use the random string's first 16 characters; 40 use it again from byte 32.
    for (const std::string& key : {key40.substr(0, 16), key40}) {
        std::string masked = key;
        // XOR is its own inverse, so masking here is the same step as the unmasking under test.
        // Byte 32 of the long key is 227 and meets random[0], '0' (48), giving 211.
        for (size_t i = 0; i < masked.size(); ++i) masked[i] = static_cast<char>(masked[i] ^ random[i % 32]);
        Acc::CommonKey* common = Acc::CommonKey::Create(Text(B64(masked)), randomString);
        EXPECT_EQ(Bytes(common->ToBytes()), key) << key.size();
    }

    const std::string common = key40.substr(0, 32);
    const std::string session = "the session key of this login!!!";
    const std::string loginRandom = "zyxwvutsrqponmlkjihgfedcba987654";
    // The session key is masked twice, with the common key's bytes and with the login's random
    // string. All three are 32 bytes long, so neither mask repeats.
    const std::string header = B64(XorBytes(XorBytes(session, common), loginRandom));
    Acc::SessionKey* sessionKey = Acc::SessionKey::Create(Text(header), managed::New<Acc::CommonKey>(Text(B64(common))),
                                                          managed::New<Acc::RandomString>(Text(loginRandom)));
    EXPECT_EQ(Bytes(sessionKey->ToBytes()), session);
    EXPECT_EQ(Utf8(sessionKey->ToString()), B64(session));

    // Unlike the common key, a missing session key resolves to null.
    EXPECT_EQ(Acc::SessionKey::Resolve(), nullptr);
    Acc::SessionKey::Store(sessionKey);
    EXPECT_TRUE(Acc::SessionKey::Exists());
    // Compares pointers: the store hands back the very object it was given.
    EXPECT_EQ(Acc::SessionKey::Resolve(), sessionKey);
    Acc::SessionKey::Delete();
    EXPECT_FALSE(Acc::SessionKey::Exists());
}

TEST_F(AccountValuesTest, EmptyKeysAndTextThatIsNotBase64AreRefused) {
    // A valid random string, so that the failures below come from the argument under test.
    auto* random = managed::New<Acc::RandomString>(Text("0123456789abcdefghijklmnopqrstuv"));
    auto* empty = managed::New<Acc::RandomString>(Text(""));
    auto* common = managed::New<Acc::CommonKey>(Text(B64("common")));
    const std::string masked = B64("masked key");
    // A mask is repeated over the data, which is impossible with no bytes; the empty one is
    // refused rather than leaving the key masked.
    EXPECT_EQ(Raised([&] { Acc::CommonKey::Create(Text(masked), empty); }),
              "System.ArgumentException: randomString was empty");
    EXPECT_EQ(Raised([&] { Acc::SessionKey::Create(Text(masked), common, empty); }),
              "System.ArgumentException: randomString was empty");
    EXPECT_EQ(Raised([&] { Acc::SessionKey::Create(Text(masked), managed::New<Acc::CommonKey>(Text("")), random); }),
              "System.ArgumentException: commonKey was empty");
    // Three ways to break Base64: characters outside the alphabet, a length that is no multiple of
    // four, and padding before the last character.
    for (const char* text : {"not base64!", "abc", "ab=c"}) {
        // rfind with position 0 tests for a prefix, so the class name is pinned while the wording
        // of the message stays free.
        EXPECT_EQ(Raised([&] { Acc::CommonKey::Create(Text(text), random); }).rfind("System.FormatException", 0), 0u)
            << text;
        EXPECT_EQ(
            Raised([&] { Acc::SessionKey::Create(Text(text), common, random); }).rfind("System.FormatException", 0), 0u)
            << text;
        // Building a CommonKey from such text succeeds; the text is decoded, and refused, when its
        // bytes are asked for.
        EXPECT_EQ(
            Raised([&] { managed::New<Acc::CommonKey>(Text(text))->ToBytes(); }).rfind("System.FormatException", 0), 0u)
            << text;
    }
}

TEST(AccountRandomValues, RandomStringsAndRequestIdsAreFreshAndOfTheirAlphabet) {
    const std::string seed = Acc::RandomString::Seed;
    ASSERT_EQ(seed.size(), 36u);
    std::map<char, int> counts;
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = Utf8(Acc::RandomString::Create(36)->ToString());
        ASSERT_EQ(text.size(), 36u);
        seen.insert(text);
        for (char c : text) ++counts[c];
    }
    EXPECT_EQ(seen.size(), 1000u);
    // The map holds just the characters that occurred. With 36 of them, each found in the
    // 36-character seed below, the whole alphabet is in use and nothing else.
    ASSERT_EQ(counts.size(), 36u);
    // 1000 draws per character: uniform draws stay well inside these bounds.
    for (const auto& [c, n] : counts) {
        EXPECT_NE(seed.find(c), std::string::npos);
        // 36000 draws over 36 characters give 1000 each with a standard deviation of about 31, so
        // the bounds lie nearly six deviations away. A biased choice, such as a plain modulo of a
        // random byte, would favour some characters: 256 = 7 * 36 + 4.
        EXPECT_GT(n, 820) << c;
        EXPECT_LT(n, 1180) << c;
    }
    Acc::RandomString* random = Acc::RandomString::Create(32);
    // One byte per character, so the requested length is also the length of the mask.
    EXPECT_EQ(random->ToBytes()->Length(), 32);
    EXPECT_TRUE(random->Equals(random->ToString()));
    EXPECT_EQ(Utf8(Acc::RandomString::Create(0)->ToString()), "");

    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) {
        // The default constructor draws the id: 32 lower-case hexadecimal digits without dashes.
        const std::string id = Utf8(managed::New<Acc::RequestId>()->ToString());
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100u);
}

TEST(AccountValueEquality, ValuesCompareByValue) {
    auto* a = managed::New<Acc::DeviceId>(Text("a"));
    EXPECT_TRUE(a->Equals(managed::New<Acc::DeviceId>(Text("a"))));
    EXPECT_FALSE(a->Equals(managed::New<Acc::DeviceId>(Text("b"))));
    // The cast selects the typed overload; a bare nullptr would fit more than one Equals.
    EXPECT_FALSE(a->Equals(static_cast<Acc::DeviceId*>(nullptr)));
    // Goes through the Object overload, which must agree with the typed one, as must the hash code
    // below.
    EXPECT_TRUE(a->Equals(static_cast<System::Object*>(managed::New<Acc::DeviceId>(Text("a")))));
    EXPECT_EQ(a->GetHashCode(), managed::New<Acc::DeviceId>(Text("a"))->GetHashCode());
    EXPECT_TRUE(Acc::AuthCount::Create(3)->Equals(Acc::AuthCount::Create(2)->Increment()));
    EXPECT_FALSE(Acc::AuthCount::Create(3)->Equals(static_cast<Acc::AuthCount*>(nullptr)));
    EXPECT_TRUE(managed::New<Acc::CommonKey>(Text("x"))->Equals(managed::New<Acc::CommonKey>(Text("x"))));
    auto* bytes = managed::Array<uint8_t>::New(2);
    auto* same = managed::Array<uint8_t>::New(2);
    (*bytes)[0] = (*same)[0] = 9;
    // Two separate arrays with the same bytes count as equal, so the comparison is by content and
    // not by reference.
    EXPECT_TRUE(managed::New<Acc::SessionKey>(bytes)->Equals(managed::New<Acc::SessionKey>(same)));
    (*same)[1] = 1;
    EXPECT_FALSE(managed::New<Acc::SessionKey>(bytes)->Equals(managed::New<Acc::SessionKey>(same)));
    auto* random = managed::New<Acc::RandomString>(Text("r"));
    EXPECT_TRUE(random->Equals(Text("r")));
    EXPECT_FALSE(random->Equals(static_cast<System::String*>(nullptr)));
    auto* id = managed::New<Acc::RequestId>();
    // Two ids made one after the other differ, while an id equals itself.
    EXPECT_FALSE(id->Equals(managed::New<Acc::RequestId>()));
    EXPECT_TRUE(id->Equals(id));
}

}  // namespace
