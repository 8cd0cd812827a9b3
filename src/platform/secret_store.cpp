/*
 * Keeps named secrets in the desktop's secret service when one is running, and otherwise in a
 * shared object, encrypted with libsodium under a key file in the same storage folder. Storing
 * tries the service first and falls back to the file; loading looks in the same order, and erasing
 * clears both places. The choice of backend and the test for a running service are shared by the
 * whole process.
 */
#include "platform/secret_store.hpp"

#include "platform/shared_object.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <libsecret/secret.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vz::platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* KEY_FILE = "secret.key";
constexpr const char* CIPHER_STORE = "secrets";
// Marks the format of a sealed entry; unseal refuses text without it, so changing it makes
// existing entries unreadable.
constexpr std::string_view CIPHER_PREFIX = "sb1:";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// File rules the service out; with another value useService goes by whether the service runs.
// Changing it moves no secrets already stored.
SecretStore::Backend chosen = SecretStore::Backend::Automatic;

void report(const std::string& line) {
    std::cerr << "vocabrazor: " << line << '\n';
}

// --- The desktop's secret service -----------------------------------------------------------

const SecretSchema* schema() {
    // Items are matched by the schema's name and the "name" attribute, so changing either would
    // leave stored secrets unfindable. The null entry ends the attribute list.
    static const SecretSchema s = {
        .name = "org.vocabrazor.Secret",
        .flags = SECRET_SCHEMA_NONE,
        .attributes = {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
    };
    return &s;
}

// Asks the session bus whether the service has an owner, without starting one: a machine without
// a keyring must not wait for D-Bus activation or an X11 bus launch.
bool secretServiceRunning() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // Without an address, a socket must exist at the usual place: XDG_RUNTIME_DIR of
    // /run/user/1000 means /run/user/1000/bus. The error code keeps exists from throwing.
    if ((!address || !*address) && (!runtimeDir || !fs::exists(fs::path(runtimeDir) / "bus", ec)))
        return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    // The call takes over the floating argument variant. A failure or the two-second timeout gives
    // no reply, which leaves owned false.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, &error);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_object_unref(bus);
    return owned;
}

bool useService() {
    // Tested before the static below, so choosing File early means the bus is never contacted.
    if (chosen == SecretStore::Backend::File) return false;
    // Asked once per process: a service that starts or stops later is not noticed here.
    static const bool running = secretServiceRunning();
    return running;
}

// Reports a failed call once per run; answers whether it succeeded.
bool serviceCall(GError* error) {
    // Takes over the error and frees it, so callers must not use it afterwards.
    if (!error) return true;
    static bool reported = false;
    if (!reported) {
        reported = true;
        report(std::string("the secret service failed (") + error->message +
               "); keeping secrets in the encrypted file instead");
    }
    g_error_free(error);
    return false;
}

bool serviceStore(const std::string& name, const std::string& secret) {
    GError* error = nullptr;
    const std::string label = "Vocabrazor " + name;
    // The attributes are pairs of name and value, and the closing nullptr ends the variable
    // argument list.
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                               nullptr, &error, "name", name.c_str(), nullptr);
    return serviceCall(error);
}

// Answers nullopt when the service failed, an empty optional inside when it holds nothing.
std::optional<std::optional<std::string>> serviceLoad(const std::string& name) {
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (!serviceCall(error)) return std::nullopt;
    // Typed on purpose: std::nullopt here would read as a failed call, while this sets the outer
    // optional and leaves the inner one empty.
    if (!found) return std::optional<std::string>();
    std::optional<std::string> secret(found);
    // libsecret's own release function, which also wipes the text.
    secret_password_free(found);
    return secret;
}

bool serviceErase(const std::string& name) {
    GError* error = nullptr;
    // The return value is also false when nothing matched, so success is judged by the error alone
    // and erasing an absent name succeeds.
    secret_password_clear_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
    return serviceCall(error);
}

// --- The encrypted file ---------------------------------------------------------------------

bool sodiumReady() {
    // sodium_init answers 1 when the library is already initialised and -1 on failure, hence the
    // comparison with 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool readKey(const std::string& path, Key& key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat info {};
    // Only a regular file of exactly the key's 32 bytes is accepted; a truncated one counts as no
    // key. O_NOFOLLOW above already refuses a symbolic link.
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              info.st_size == static_cast<off_t>(key.size()) &&
              ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    // Only the user may read it.
    if (ok && (info.st_mode & 077) != 0) fchmod(fd, 0600);
    ::close(fd);
    return ok;
}

// An old file goes first because O_EXCL demands that none exists, and creating it anew applies
// mode 0600 from the start. fsync puts the key on disk before anything sealed under it is stored.
bool writeKey(const std::string& path, const Key& key) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool ok =
        ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(fd) == 0;
    ::close(fd);
    // A partly written key would be taken for a damaged one on the next run.
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// The key of this installation. `create` makes one when there is none (or it is damaged, in which
// case the secrets under it are lost anyway).
std::optional<Key> fileKey(bool create) {
    if (!sodiumReady()) return std::nullopt;
    // Opening the store makes the storage folder.
    SharedObject::getLocal(CIPHER_STORE);
    const std::string folder = SharedObject::storageFolder();
    if (folder.empty()) return std::nullopt;
    const std::string path = (fs::path(folder) / KEY_FILE).string();
    Key key{};
    if (readKey(path, key)) return key;
    // Loading ends here: a fresh key could not open what an older one sealed.
    if (!create) return std::nullopt;
    std::error_code ec;
    if (fs::exists(path, ec)) report("secret key " + path + " is unusable; making a new one");
    randombytes_buf(key.data(), key.size());
    if (writeKey(path, key)) return key;
    report("cannot write the secret key " + path + ": " + std::strerror(errno));
    return std::nullopt;
}

// The plain text is the name, a zero byte and the secret, so a ciphertext moved to another name
// does not read.
std::string seal(const Key& key, const std::string& name, const std::string& secret) {
    // Sealing a 10-byte secret as "token" gives 5 + 1 + 10 = 16 bytes of plain text, a box of 24
    // (nonce) + 16 (tag) + 16 = 56 bytes, and 76 base64 characters after the prefix.
    std::string plain = name + '\0' + secret;
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   plain.size());
    // A nonce must not repeat under one key, so each sealing draws a new one. It is no secret and
    // travels in front of the ciphertext.
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                          box.data(), key.data());
    sodium_memzero(plain.data(), plain.size());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts the closing zero byte, which is cut off here.
    text.resize(std::strlen(text.c_str()));
    return std::string(CIPHER_PREFIX) + text;
}

// Answers nullopt for a missing prefix, bad base64, a box that is too short, a wrong key, altered
// data or another entry's name.
std::optional<std::string> unseal(const Key& key, const std::string& name, std::string_view text) {
    if (!text.starts_with(CIPHER_PREFIX)) return std::nullopt;
    text.remove_prefix(CIPHER_PREFIX.size());
    // Decoded base64 is shorter than its text, so this is room enough.
    std::vector<unsigned char> box(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    // The length check above keeps these subtractions from wrapping: 56 bytes leave 32 sealed and
    // 16 of plain text.
    const std::size_t sealed = length - crypto_secretbox_NONCEBYTES;
    std::string plain(sealed - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES, sealed, box.data(),
                                   key.data()) != 0)
        return std::nullopt;
    std::optional<std::string> secret;
    // The zero byte matters as well as the prefix: an entry sealed for "token" and moved to "to"
    // starts with the right letters but has "k" where the zero belongs.
    if (plain.size() > name.size() && plain.compare(0, name.size(), name) == 0 &&
        plain[name.size()] == '\0')
        secret = plain.substr(name.size() + 1);
    sodium_memzero(plain.data(), plain.size());
    return secret;
}

bool fileStore(const std::string& name, const std::string& secret) {
    const std::optional<Key> key = fileKey(true);
    if (!key) return false;
    auto store = SharedObject::getLocal(CIPHER_STORE);
    store->set(name, Value(seal(*key, name, secret)));
    return store->flush();
}

std::optional<std::string> fileLoad(const std::string& name) {
    // Looked up before the key, so an absent secret does not touch the key file.
    const Value sealed = SharedObject::getLocal(CIPHER_STORE)->get(name);
    if (!sealed.isString()) return std::nullopt;
    const std::optional<Key> key = fileKey(false);
    return key ? unseal(*key, name, sealed.asString()) : std::nullopt;
}

bool fileErase(const std::string& name) {
    auto store = SharedObject::getLocal(CIPHER_STORE);
    // Nothing to erase is a success and needs no write.
    if (store->get(name).isNull()) return true;
    store->remove(name);
    return store->flush();
}

} // namespace

void SecretStore::setBackend(Backend backend) {
    chosen = backend;
}

bool SecretStore::store(const std::string& name, const std::string& secret) {
    if (useService() && serviceStore(name, secret)) {
        // An older copy in the file would otherwise come back from load once the service is
        // unavailable.
        fileErase(name);
        return true;
    }
    return fileStore(name, secret);
}

std::optional<std::string> SecretStore::load(const std::string& name) {
    if (useService()) {
        // A failed call and an empty answer both go on to the file, where secrets land when the
        // service cannot take them.
        if (auto held = serviceLoad(name); held && *held) return *held;
    }
    return fileLoad(name);
}

bool SecretStore::erase(const std::string& name) {
    // An unused service counts as erased. Its result is kept aside so that the file copy is
    // removed even when the service fails.
    const bool service = !useService() || serviceErase(name);
    return fileErase(name) && service;
}

} // namespace vz::platform
