/*
 * Holds the digest, Base64 and JSON writing routines to fixed inputs and outputs. The settings
 * code builds its stored token forms and its file bytes from these routines, so a changed result
 * here would also change what is written to disk or accepted from it. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "settings/base64.h"
#include "settings/digest.h"
#include "text/json_writer.h"

namespace pellum::settings {
namespace {

// Turns each pair of digits into one byte, so "0102" gives the bytes 1 and 2. An odd last digit is
// dropped, and a pair that does not start like a number makes std::stoi throw.
std::string from_hex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

TEST(Hmac, MatchesRfc4231) {
    // The 131-byte keys exceed the 64-byte block of SHA-256, so they take the path where the key
    // itself is hashed first; the shorter keys are used as they are.
    const struct { std::string key, data; const char* mac; } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {from_hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const auto& c : cases) EXPECT_EQ(lower_hex(hmac_sha256(c.key, c.data)), c.mac);
}

TEST(Hmac, TagsCompareExactly) {
    EXPECT_TRUE(constant_time_equal("abc", "abc"));
    EXPECT_FALSE(constant_time_equal("abc", "abd"));
    EXPECT_FALSE(constant_time_equal("abc", "ABC"));
    // Unequal lengths must fail even though the shorter text is a prefix of the longer one.
    EXPECT_FALSE(constant_time_equal("abc", "abcd"));
}

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64_encode(plain), encoded);
        // The empty text must decode to a present, empty value, which differs from the missing
        // value given for bad input.
        EXPECT_EQ(base64_decode(encoded), plain);
    }
    // The slashes show that the standard alphabet is used, not the URL one with its underscore.
    EXPECT_EQ(base64_encode("\xff\xfe\xfd"), "//79");
}

TEST(Base64, SkipsForeignCharactersButNotBadLengthOrPadding) {
    EXPECT_EQ(base64_decode("Zm9v\r\nYmFy"), "foobar");
    // Foreign characters are dropped before the symbols are grouped by four, so this reads as
    // "Zm9vYmFy".
    EXPECT_EQ(base64_decode("Zm9v*YmFy!"), "foobar");
    // One symbol is left over after the first group of four. The next inputs fail for a short
    // group, for a symbol after padding, and for a lone symbol, whose 6 bits cannot fill a byte.
    EXPECT_FALSE(base64_decode("Zm9vY"));
    EXPECT_FALSE(base64_decode("Zg="));
    EXPECT_FALSE(base64_decode("Zg=a"));
    EXPECT_FALSE(base64_decode("Z==="));
}

TEST(JsonWriter, EscapesAsTheSettingsFileAlwaysHad) {
    nlohmann::ordered_json v = nlohmann::ordered_json::object();
    // The emoji lies above U+FFFF, so pure ASCII output needs a surrogate pair for it; 0x7f is
    // escaped too, although JSON does not demand that.
    v["s"] = "a\"b\\c\n\t\x01\x7f é 😀";
    v["n"] = -12;
    v["f"] = 1.5;
    v["b"] = true;
    v["z"] = nullptr;
    v["e"] = nlohmann::ordered_json::array();
    v["o"] = nlohmann::ordered_json::object();
    EXPECT_EQ(text::write_ascii_json(v, text::JsonLayout::one_line),
              R"({"s": "a\"b\\c\n\t\u0001\u007f \u00e9 \ud83d\ude00", "n": -12, "f": 1.5, "b": true, "z": null, "e": [], "o": {}})");
}

TEST(JsonWriter, IndentsNestedValuesWithCrLf) {
    const auto v = nlohmann::ordered_json::parse(R"({"a": {"b": [1, {"c": "d"}]}, "e": []})");
    EXPECT_EQ(text::write_ascii_json(v, text::JsonLayout::indented_crlf),
              "{\r\n  \"a\": {\r\n    \"b\": [\r\n      1,\r\n      {\r\n        \"c\": \"d\"\r\n      }\r\n    ]\r\n  },\r\n"
              "  \"e\": []\r\n}");
    EXPECT_EQ(text::write_ascii_json(nlohmann::ordered_json::object(), text::JsonLayout::indented_crlf), "{}");
}

TEST(JsonWriter, WritesNestingFarDeeperThanTheCallStackCouldHold) {
    constexpr std::size_t kDepth = 1000000;
    nlohmann::ordered_json v = "x";
    for (std::size_t i = 0; i < kDepth; ++i) {
        // Even steps wrap in an object and odd ones in an array. The last step, 999999, is odd, so
        // the text begins with "[{" and holds 500000 such pairs.
        nlohmann::ordered_json wrapper = i % 2 ? nlohmann::ordered_json::array() : nlohmann::ordered_json::object();
        if (i % 2) wrapper.push_back(std::move(v));
        else wrapper["k"] = std::move(v);
        // Moving instead of copying keeps each step from duplicating the whole nest built so far.
        v = std::move(wrapper);
    }
    std::string expected;
    for (std::size_t i = 0; i < kDepth / 2; ++i) expected += "[{\"k\": ";
    expected += "\"x\"";
    for (std::size_t i = 0; i < kDepth / 2; ++i) expected += "}]";
    EXPECT_EQ(text::write_ascii_json(v, text::JsonLayout::one_line), expected);
}

}  // namespace
}  // namespace pellum::settings
