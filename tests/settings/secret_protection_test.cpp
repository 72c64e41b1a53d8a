/*
 * Exercises the stored forms of a secret: the protected form behind "DPAPI:", the older sealed
 * form behind "SEAL:" and plain text. A fake machine supplies the identity from which the sealing
 * key is derived, and XDG_CONFIG_HOME decides where the protector keeps its key file, so each test
 * controls both before it encrypts or decrypts. A form that cannot be read gives the empty text
 * instead of an error. The last tests run the Linux identity and protector directly, including the
 * repair of a damaged or too widely readable key file.
 */
#include "settings/secret_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "doubles.h"
#include "platform/seam.h"
#include "settings/base64.h"
#include "temp_folder.h"

namespace pellum::settings {
namespace {

using platform::MachineIdentity;
using platform::Override;
using platform::SecretProtector;

// The length is passed explicitly because a key may contain zero bytes, which would end a C string
// early.
std::string key_text(const Digest& d) { return std::string(reinterpret_cast<const char*>(d.data()), d.size()); }

// Builds the sealed form for the identity the fake machine has at the time of the call. The tag
// covers the Base64 text, not the plain text, and is written as 64 lower-case hex digits.
std::string sealed(std::string_view text) {
    const std::string encoded = base64_encode(text);
    return "SEAL:" + lower_hex(hmac_sha256(key_text(_get_local_hmac_key()), encoded)) + ":" + encoded;
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class SecretProtection : public ::testing::Test {
protected:
    // The variable belongs to the whole process, so each test points it at its own temporary
    // folder before a key file can be made.
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1); }
    test::TempFolder tmp;
    // Shared with the override below, so a test that changes a field here changes what the key
    // derivation sees at its next call. It must be declared before the override, which is
    // initialised from it.
    std::shared_ptr<test::FakeMachine> machine = std::make_shared<test::FakeMachine>();
    Override<MachineIdentity> machine_override{machine};
};

TEST_F(SecretProtection, RoundTripKeepsTheTextAndTheFormIsAsciiBehindItsPrefix) {
    // The second text brings in multi-byte characters, which must survive although the stored form
    // is ASCII only.
    for (const std::string text : {"123456:ABC-def_ghi", "rahasia Ñandú 😀"}) {
        const std::string form = dpapi_encrypt_text(text);
        ASSERT_TRUE(form.starts_with("DPAPI:")) << form;
        for (char c : form) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        EXPECT_EQ(form.find(text), std::string::npos);
        EXPECT_EQ(dpapi_decrypt_text(form), text);
        EXPECT_EQ(dpapi_decrypt_text(" \t" + form + "\r\n"), text);
    }
    EXPECT_NE(dpapi_encrypt_text("same"), dpapi_encrypt_text("same")) << "a fresh nonce every time";
}

TEST_F(SecretProtection, KeyLivesInTheUsersConfigFolderReadableByTheUserAlone) {
    // The key file comes into being with the first encryption, so this call has to precede the
    // stat.
    ASSERT_FALSE(dpapi_encrypt_text("x").empty());
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "config" / "pellum" / "secret.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST_F(SecretProtection, AnotherUsersFormGivesTheEmptyText) {
    const std::string form = dpapi_encrypt_text("123456:ABC");
    ::setenv("XDG_CONFIG_HOME", (tmp / "other-user").c_str(), 1);
    // The variable now names a folder without a key, so the form made under the first folder
    // cannot be opened.
    EXPECT_EQ(dpapi_decrypt_text(form), "");
    EXPECT_FALSE(std::filesystem::exists(tmp / "other-user" / "pellum" / "secret.key")) << "reading makes no key";
}

TEST_F(SecretProtection, AnAlteredFormGivesTheEmptyText) {
    // Skips the six characters of "DPAPI:" to reach the raw blob. One flipped bit, encoded again,
    // is still valid Base64, so the refusal has to come from the integrity check and not from the
    // decoder.
    std::string blob = *base64_decode(dpapi_encrypt_text("123456:ABC").substr(6));
    blob[blob.size() / 2] ^= 1;
    EXPECT_EQ(dpapi_decrypt_text("DPAPI:" + base64_encode(blob)), "");
}

TEST_F(SecretProtection, DecryptsEveryStoredForm) {
    Override<SecretProtector> protector(std::make_shared<test::ReversingProtector>());
    const std::string good_seal = sealed("123:seal");
    // "SEAL:" takes positions 0 to 4 and the tag 5 to 68, so substr(69) below keeps the second
    // colon and the Base64 part.
    const std::string tag = good_seal.substr(5, 64);
    // A form with a known prefix gives its text or nothing, while text without one is trimmed and
    // returned as plain. The two non-UTF-8 rows unprotect or verify correctly, so only the check
    // of the resulting text can refuse them.
    const struct {
        const char* name;
        std::string stored;
        std::string expected;
    } cases[] = {
        {"empty", "", ""},
        {"blanks only", "  \t ", ""},
        {"plain", "  123:plain \n", "123:plain"},
        {"protected", "DPAPI:" + base64_encode("rev:tset"), "test"},
        {"protected, blanks around", "  DPAPI:" + base64_encode("rev:tset") + " ", "test"},
        {"protected, stray characters skipped", "DPAPI:" + base64_encode("rev:tset").insert(3, "\n*"), "test"},
        {"protected, bad Base64", "DPAPI:abc", ""},
        {"protected, not ours", "DPAPI:" + base64_encode("other blob"), ""},
        {"protected, not UTF-8", "DPAPI:" + base64_encode("rev:\xff\xfe"), ""},
        {"lower-case prefix is plain", "dpapi:" + base64_encode("rev:tset"), "dpapi:" + base64_encode("rev:tset")},
        {"sealed", good_seal, "123:seal"},
        {"sealed, upper-case tag", "SEAL:" + upper(tag) + good_seal.substr(69), ""},
        {"sealed, wrong tag", "SEAL:" + std::string(64, '0') + good_seal.substr(69), ""},
        {"sealed, two parts", "SEAL:" + tag, ""},
        {"sealed, colon in the Base64 part", sealed("a") + ":", ""},
        {"sealed, not UTF-8", sealed("\xc3\x28"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dpapi_decrypt_text(c.stored), c.expected) << c.name;
}

TEST_F(SecretProtection, ASealedValueDiesWithAChangeOfHostName) {
    const std::string value = sealed("123:seal");
    EXPECT_EQ(dpapi_decrypt_text(value), "123:seal");
    // The host name goes into the sealing key, so the tag computed now no longer matches the one
    // stored in the value.
    machine->host = "KANTOR-PC-2";
    EXPECT_EQ(dpapi_decrypt_text(value), "");
}

TEST_F(SecretProtection, WithoutProtectionNothingReadableIsProduced) {
    Override<SecretProtector> protector(std::make_shared<test::UnavailableProtector>());
    // The empty result tells the caller that protection failed; the text must never come back in
    // plain form instead.
    for (const char* text : {"123:abc", "x", " "}) EXPECT_EQ(dpapi_encrypt_text(text), "") << text;
    EXPECT_EQ(dpapi_encrypt_text(""), "");
}

TEST_F(SecretProtection, MachineIdentifierFallsBackInOrder) {
    EXPECT_EQ(_get_machine_registry_guid(), "4c4c4544-0042-3510-8052-b4c04f4e4b31");
    // An identifier of blanks counts as missing, so the hardware address is next, written in
    // decimal: 0x0242ac110002 becomes "2485377892354".
    machine->guid = "  \t";
    EXPECT_EQ(_get_machine_registry_guid(), std::to_string(0x0242ac110002ULL));
    const Digest from_mac = _get_local_hmac_key();
    EXPECT_EQ(_get_local_hmac_key(), from_mac) << "the same key at every call";
    machine->mac.reset();
    // With neither source left, a fixed identifier of 18 characters is used.
    EXPECT_EQ(_get_machine_registry_guid().size(), 18u);
    EXPECT_NE(_get_local_hmac_key(), from_mac);
}

// Keys and a seal worked out apart from the program for the fake machine: a
// change of the label, the separator or the fallback identifier would leave every
// sealed token of an earlier installation unreadable.
TEST_F(SecretProtection, SealsOfAKnownMachineKeepTheirKeyAcrossVersions) {
    // The rows build on each other: the second removes the installation id, and the third removes
    // the address while the id is still gone. Reordering them would break the expected keys.
    const struct {
        const char* source;
        std::function<void()> set_up;
        const char* key;
    } cases[] = {
        {"installation id", [] {}, "45042334b08b87856dc20e12a4f06e8e24783fee4a8d98ec866ba0e511256364"},
        {"hardware address", [&] { machine->guid.reset(); }, "b7e2cccdf96dab7ebf9cfde2abf84d1c153f680305c564d002113c438b8f210f"},
        {"fixed fallback", [&] { machine->mac.reset(); }, "ed58fb11e5b2330b7a9c54c76a92a5f8f1f20e57bd6fe8f4a2a57478eb3af15c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        c.set_up();
        EXPECT_EQ(lower_hex(_get_local_hmac_key()), c.key);
    }
    // The address stays removed, but the installation id is asked first, so the key of the first
    // row is in force again.
    machine->guid = "4c4c4544-0042-3510-8052-b4c04f4e4b31";
    EXPECT_EQ(dpapi_decrypt_text("SEAL:30260002e5e128ca8e5fadd02afa0a56e197c56cf1f5a972145a08cf710b37db:MTIzOnNlYWwgw7w="),
              "123:seal \u00fc");
}

TEST_F(SecretProtection, SealingKeyDependsOnEveryPartOfTheSeed) {
    const Digest base = _get_local_hmac_key();
    machine->os = "Linux";
    const Digest other_os = _get_local_hmac_key();
    // Putting the system name back leaves the identifier as the only difference from the base key
    // in the last comparison.
    machine->os = "Windows";
    machine->guid = "other";
    EXPECT_NE(base, other_os);
    EXPECT_NE(base, _get_local_hmac_key());
}

}  // namespace
}  // namespace pellum::settings

namespace pellum::platform {
namespace {

TEST(LinuxMachineIdentity, InstallationIdIsTheMachinesOwnIdentityFile) {
    std::string expected;
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        // Reading one word drops the trailing newline; a file that is missing or empty fails here
        // and lets the loop try the next.
        if (in >> expected) break;
    }
    if (expected.empty()) GTEST_SKIP() << "this machine has no identity file";
    EXPECT_EQ(MachineIdentity::system()->machine_guid(), expected);
}

TEST(LinuxMachineIdentity, AnswersTheSameAtEveryCall) {
    auto machine = MachineIdentity::system();
    EXPECT_EQ(machine->os_name(), "Linux");
    EXPECT_EQ(machine->machine_guid(), machine->machine_guid());
    EXPECT_EQ(machine->hardware_address(), machine->hardware_address());
    if (auto mac = machine->hardware_address()) {
        // A hardware address has 48 bits, so the upper 16 of the number must be zero. A machine
        // without an address is allowed.
        EXPECT_LT(*mac, 1ULL << 48);
    }
    EXPECT_FALSE(machine->host_name().empty());
}

TEST(LinuxSecretProtector, AKeyFileThatCannotServeIsReplacedAndWhatItProtectedStaysUnreadable) {
    // A key must be exactly 32 bytes; these contents have 5, 0 and 33.
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", "short"},
        {"empty", ""},
        {"a byte too long", std::string(33, 'k')},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        test::TempFolder tmp;
        ::setenv("XDG_CONFIG_HOME", tmp.path().c_str(), 1);
        const auto key = tmp / "pellum" / "secret.key";
        auto protector = SecretProtector::system();
        // Protecting once creates a valid key, which is then overwritten with the damaged content.
        const auto before = protector->protect("123:old");
        ASSERT_TRUE(before);
        test::write_file(key, content);
        EXPECT_FALSE(protector->unprotect(*before)) << "a damaged key is never used";

        const auto after = protector->protect("123:new");
        ASSERT_TRUE(after) << "a new key takes the damaged one's place";
        EXPECT_EQ(protector->unprotect(*after), "123:new");
        // The replacement key is a different one, so text protected under the lost key cannot come
        // back.
        EXPECT_FALSE(protector->unprotect(*before));
        EXPECT_EQ(std::filesystem::file_size(key), 32u);
        EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

TEST(LinuxSecretProtector, AKeyOthersCouldReadIsMadePrivate) {
    test::TempFolder tmp;
    ::setenv("XDG_CONFIG_HOME", tmp.path().c_str(), 1);
    auto protector = SecretProtector::system();
    const auto blob = protector->protect("123:abc");
    ASSERT_TRUE(blob);
    const auto key = tmp / "pellum" / "secret.key";
    // Leaves mode 0404, readable by others and not writable by the owner. Unprotecting must still
    // work and must bring the mode to 0600.
    std::filesystem::permissions(key, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    EXPECT_EQ(protector->unprotect(*blob), "123:abc");
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace pellum::platform
