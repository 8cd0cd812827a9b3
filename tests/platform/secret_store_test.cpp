/*
 * Checks that secrets kept in files survive reopening, do not lie in the folder as plain text, and
 * read as absent once their key or text is spoiled. The encrypted texts are entries of the shared
 * object "secrets" and the key is a file beside them, so a test can damage either one. Each test
 * gets a temporary folder of its own. `reopen` closes the shared objects, so that the next load
 * starts from the files and not from memory.
 */
#include "platform/secret_store.hpp"
#include "platform/shared_object.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
namespace pf = vz::platform;
using pf::SecretStore;
using pf::SharedObject;

class SecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Chosen explicitly, because the tests read and damage the files that this backend writes.
        SecretStore::setBackend(SecretStore::Backend::File);
        std::string pattern = (fs::temp_directory_path() / "vz_secret_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, which then
        // holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SharedObject::setStorageFolder(folder.string());
    }
    void TearDown() override {
        SharedObject::setStorageFolder("");
        fs::remove_all(folder);
    }

    // Every byte the storage folder holds.
    std::string everythingOnDisk() const {
        std::string all;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            all += (std::ostringstream() << in.rdbuf()).str();
        }
        return all;
    }
    static void reopen() { SharedObject::closeAll(); }

    fs::path folder;
};

TEST_F(SecretStoreTest, SecretsAreKeptEncryptedUnderAPrivateKey) {
    // Forty characters are too many to turn up by chance in the searched files.
    const std::string hash = "0123456789abcdef0123456789abcdef01234567";
    ASSERT_TRUE(SecretStore::store("persistPasswordHash", hash));
    ASSERT_TRUE(SecretStore::store("other", "second"));
    reopen();
    EXPECT_EQ(SecretStore::load("persistPasswordHash"), hash);
    EXPECT_EQ(SecretStore::load("other"), "second");
    EXPECT_EQ(SecretStore::load("never stored"), std::nullopt);

    // Searched while the secret is still stored, before the erase below.
    EXPECT_EQ(everythingOnDisk().find(hash), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((folder / "secret.key").c_str(), &info), 0);
    // The mask keeps the permission bits: the owner may read and write, nobody else anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(SecretStore::store("other", "replaced"));
    ASSERT_TRUE(SecretStore::erase("persistPasswordHash"));
    reopen();
    EXPECT_EQ(SecretStore::load("persistPasswordHash"), std::nullopt);
    EXPECT_EQ(SecretStore::load("other"), "replaced");
}

TEST_F(SecretStoreTest, ASecretThatCannotBeOpenedReadsAsNone) {
    // The first three cases touch the key file, the last two the encrypted entry.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"another key",
         [](const fs::path& f) { std::ofstream(f / "secret.key") << std::string(32, 'k'); }},
        {"a damaged key", [](const fs::path& f) { std::ofstream(f / "secret.key") << "short"; }},
        {"no key", [](const fs::path& f) { fs::remove(f / "secret.key"); }},
        {"moved to another name",
         [](const fs::path&) {
             auto store = SharedObject::getLocal("secrets");
             // The decoy's text is valid under the same key, but it must not open here: a text is
             // bound to the name it was stored under.
             store->set("name", store->get("decoy"));
             ASSERT_TRUE(store->flush());
         }},
        {"damaged text",
         [](const fs::path&) {
             auto store = SharedObject::getLocal("secrets");
             std::string text = store->get("name").asString();
             // Changes one bit in the middle; that alone must make the secret unreadable, not just
             // slightly different.
             text[text.size() / 2] ^= 1;
             store->set("name", pf::Value(text));
             ASSERT_TRUE(store->flush());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are stored anew for each case, since the case before may have changed the key or
        // the entries.
        ASSERT_TRUE(SecretStore::store("name", "secret"));
        ASSERT_TRUE(SecretStore::store("decoy", "other secret"));
        c.spoil(folder);
        reopen();
        // The output is captured to keep it out of the test log, and then dropped; the return
        // values are what counts.
        testing::internal::CaptureStderr();
        EXPECT_EQ(SecretStore::load("name"), std::nullopt);
        testing::internal::GetCapturedStderr();
        // A new secret can be kept again.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(SecretStore::store("name", "fresh"));
        testing::internal::GetCapturedStderr();
        reopen();
        EXPECT_EQ(SecretStore::load("name"), "fresh");
    }
}

TEST_F(SecretStoreTest, WithoutUsableStorageNothingIsKept) {
    // No folder can be made below a plain file, whatever rights the user has, so this also fails
    // for root.
    std::ofstream(folder / "plain-file") << "x";
    SharedObject::setStorageFolder((folder / "plain-file" / "sub").string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SecretStore::store("name", "secret"));
    testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace vz::test
