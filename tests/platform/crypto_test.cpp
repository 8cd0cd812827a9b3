/*
 * Checks the SHA-1 and MD5 hex helpers against fixed digests and against OpenSSL run on explicitly
 * listed bytes, and checks that random seeds vary. Listing the bytes pins down how each helper
 * turns text into hash input, which differs between the two.
 */
#include "platform/crypto.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <set>
#include <vector>

namespace vz::test {
namespace {

namespace pf = vz::platform;

// Hashes the bytes in one OpenSSL call and writes each digest byte as two lowercase hex digits, so
// 20 bytes of SHA-1 become 40 characters. The pair buffer holds two digits and the terminating
// null.
std::string expectedDigest(const EVP_MD* md, const std::vector<unsigned char>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

TEST(Sha1Hex, HashesTheLowByteOfEachUtf16Unit) {
    EXPECT_EQ(pf::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(pf::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // Some literals are split because a hex escape takes in every hex digit that follows: "\xAC"
    // directly before "1" would be read as one longer escape.
    const struct {
        const char* what;
        std::string text;
        std::vector<unsigned char> units;
    } cases[] = {
        // U+00E9 fits in a byte and stays whole.
        {"latin-1", "caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
        // U+20AC and U+0100 keep only their low bytes 0xAC and 0x00.
        {"above U+00FF",
         "\xE2\x82\xAC"
         "1\xC4\x80",
         {0xAC, '1', 0x00}},
        // U+1F600 is the surrogates D83D DE00, each reduced to its low byte.
        {"outside the BMP",
         "a\xF0\x9F\x98\x80"
         "b",
         {'a', 0x3D, 0x00, 'b'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pf::sha1Hex(c.text), expectedDigest(EVP_sha1(), c.units)) << c.what;
}

TEST(Md5Hex, HashesTheUtf8Bytes) {
    EXPECT_EQ(pf::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(pf::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(pf::md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // Here é counts as its two UTF-8 bytes, C3 A9, where sha1Hex hashes the single byte E9.
    EXPECT_EQ(pf::md5Hex("caf\xC3\xA9"), expectedDigest(EVP_md5(), {'c', 'a', 'f', 0xC3, 0xA9}));
}

TEST(RandomSeed, VariesBetweenCalls) {
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 8; ++i)
        seen.insert(pf::randomSeed());
    // Repeats among the eight draws are allowed; the test fails only if all of them are equal.
    EXPECT_GT(seen.size(), 1u);
}

} // namespace
} // namespace vz::test
