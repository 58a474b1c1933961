#include "platform/base/Keychain.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <spdlog/spdlog.h>

#include "platform/base/AppFolders.h"
#include "platform/base/AtomicFile.h"

namespace base {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = GCM_DIGEST_SIZE;
constexpr std::string_view kMagic = "QVKC";
constexpr unsigned char kFormatVersion = 1;
constexpr std::size_t kHeaderSize = kMagic.size() + 1;

using Key = std::array<std::uint8_t, kKeySize>;
using Accounts = std::map<std::string, std::string, std::less<>>;
using Items = std::map<std::string, Accounts, std::less<>>;

Error keychainError(KeychainErrorCode code, std::string message) {
    return Error(std::string(kKeychainErrorDomain), static_cast<std::int64_t>(code), message);
}

void wipe(std::string& bytes) {
    ::explicit_bzero(bytes.data(), bytes.size());
    bytes.clear();
}

bool fillRandom(std::uint8_t* out, std::size_t size) {
    while (size > 0) {
        ssize_t got = ::getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// --- the items as bytes: a count, then (service, account, data) triples, each
// --- a little-endian u32 length and the bytes.

void putLength(std::string& out, std::size_t length) {
    auto value = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string encodeItems(const Items& items) {
    std::size_t size = 4, count = 0;
    for (const auto& [service, accounts] : items)
        for (const auto& [account, data] : accounts) {
            size += 12 + service.size() + account.size() + data.size();
            ++count;
        }
    std::string out;
    out.reserve(size);  // one buffer, so no stray copy of a secret is left in freed memory
    putLength(out, count);
    for (const auto& [service, accounts] : items)
        for (const auto& [account, data] : accounts) {
            for (const std::string* field : {&service, &account, &data}) {
                putLength(out, field->size());
                out += *field;
            }
        }
    return out;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::optional<std::uint32_t> length() {
        if (bytes_.size() < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t(static_cast<unsigned char>(bytes_[i])) << (8 * i);
        bytes_.remove_prefix(4);
        return value;
    }
    std::optional<std::string_view> field() {
        auto size = length();
        if (!size || *size > bytes_.size()) return std::nullopt;
        std::string_view out = bytes_.substr(0, *size);
        bytes_.remove_prefix(*size);
        return out;
    }
    bool atEnd() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

std::optional<Items> decodeItems(std::string_view bytes) {
    Reader reader(bytes);
    auto count = reader.length();
    if (!count) return std::nullopt;
    Items items;
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto service = reader.field();
        auto account = service ? reader.field() : std::nullopt;
        auto data = account ? reader.field() : std::nullopt;
        if (!data) return std::nullopt;
        items[std::string(*service)][std::string(*account)] = std::string(*data);
    }
    if (!reader.atEnd()) return std::nullopt;
    return items;
}

// --- sealing: magic, version, nonce, ciphertext, tag; the header is
// --- authenticated as associated data.

std::optional<std::string> seal(const Key& key, const std::string& plaintext) {
    std::array<std::uint8_t, kNonceSize> nonce{};
    if (!fillRandom(nonce.data(), nonce.size())) return std::nullopt;

    std::string out;
    out.reserve(kHeaderSize + kNonceSize + plaintext.size() + kTagSize);
    out.append(kMagic);
    out.push_back(static_cast<char>(kFormatVersion));
    out.append(reinterpret_cast<const char*>(nonce.data()), nonce.size());
    std::size_t bodyStart = out.size();
    out.resize(bodyStart + plaintext.size() + kTagSize);
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());

    gcm_aes256_ctx context;
    gcm_aes256_set_key(&context, key.data());
    gcm_aes256_set_iv(&context, nonce.size(), nonce.data());
    gcm_aes256_update(&context, kHeaderSize, bytes);
    gcm_aes256_encrypt(&context, plaintext.size(), bytes + bodyStart,
                       reinterpret_cast<const std::uint8_t*>(plaintext.data()));
    gcm_aes256_digest(&context, kTagSize, bytes + bodyStart + plaintext.size());
    ::explicit_bzero(&context, sizeof context);
    return out;
}

std::optional<std::string> unseal(const Key& key, std::string_view sealed) {
    if (sealed.size() < kHeaderSize + kNonceSize + kTagSize) return std::nullopt;
    if (sealed.substr(0, kMagic.size()) != kMagic || static_cast<unsigned char>(sealed[kMagic.size()]) != kFormatVersion)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sealed.data());
    const std::uint8_t* nonce = bytes + kHeaderSize;
    const std::uint8_t* body = nonce + kNonceSize;
    std::size_t bodySize = sealed.size() - kHeaderSize - kNonceSize - kTagSize;

    std::string plaintext(bodySize, '\0');
    std::array<std::uint8_t, kTagSize> tag{};
    gcm_aes256_ctx context;
    gcm_aes256_set_key(&context, key.data());
    gcm_aes256_set_iv(&context, kNonceSize, nonce);
    gcm_aes256_update(&context, kHeaderSize, bytes);
    gcm_aes256_decrypt(&context, bodySize, reinterpret_cast<std::uint8_t*>(plaintext.data()), body);
    gcm_aes256_digest(&context, kTagSize, tag.data());
    ::explicit_bzero(&context, sizeof context);
    if (!nettle_memeql_sec(tag.data(), body + bodySize, kTagSize)) {
        wipe(plaintext);
        return std::nullopt;
    }
    return plaintext;
}

// --- the key file

enum class KeyRead { ok, missing, damaged, failed };

KeyRead readKey(const fs::path& path, Key& key) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return KeyRead::missing;
        if (errno == ELOOP) return KeyRead::damaged;  // a symlink is not our key
        spdlog::error("cannot open keychain key {}: {}", path.string(), std::strerror(errno));
        return KeyRead::failed;
    }
    struct stat info {};
    KeyRead result = KeyRead::ok;
    if (::fstat(fd, &info) != 0) {
        result = KeyRead::failed;
    } else if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(kKeySize)) {
        result = KeyRead::damaged;
    } else {
        if ((info.st_mode & 077) != 0) {
            spdlog::warn("keychain key {} was readable by others; restricting it to its owner", path.string());
            ::fchmod(fd, 0600);
        }
        std::size_t done = 0;
        while (done < kKeySize) {
            ssize_t got = ::read(fd, key.data() + done, kKeySize - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        if (done != kKeySize) result = KeyRead::damaged;
    }
    ::close(fd);
    return result;
}

// Creates a new random key; losing a race to another creator is fine, the
// caller reads back whichever key won.
bool createKey(const fs::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        spdlog::error("cannot create keychain key {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    Key fresh{};
    bool ok = fillRandom(fresh.data(), fresh.size());
    std::size_t done = 0;
    while (ok && done < kKeySize) {
        ssize_t got = ::write(fd, fresh.data() + done, kKeySize - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) ok = false;
        else done += static_cast<std::size_t>(got);
    }
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    ::explicit_bzero(fresh.data(), fresh.size());
    if (!ok) {
        spdlog::error("cannot write keychain key {}", path.string());
        ::unlink(path.c_str());
    }
    return ok;
}

std::optional<Key> loadOrCreateKey(const fs::path& path) {
    Key key{};
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (readKey(path, key)) {
        case KeyRead::ok: return key;
        case KeyRead::failed: return std::nullopt;
        case KeyRead::damaged:
            if (!setAsideDamagedFile(path)) return std::nullopt;
            [[fallthrough]];
        case KeyRead::missing:
            if (!createKey(path)) return std::nullopt;
            break;
        }
    }
    return std::nullopt;
}

} // namespace

struct Keychain::State {
    std::optional<fs::path> fixedFolder;  // empty: follow the data root

    std::mutex mutex;
    bool loaded = false;
    std::uint64_t generation = 0;
    fs::path folder;
    Key key{};
    Items items;

    ~State() { ::explicit_bzero(key.data(), key.size()); }

    // Loads the store on first use and whenever the data root moved. False
    // when the keychain cannot be used now (it tries again next time).
    bool ready() {
        if (fixedFolder) {
            if (loaded) return true;
            std::error_code ec;
            fs::create_directories(*fixedFolder, ec);
            return load(*fixedFolder);
        }
        std::uint64_t current = AppFolders::generation();
        if (loaded && generation == current) return true;
        bool ok = load(AppFolders::keychains());
        generation = current;
        return ok;
    }

    bool load(const fs::path& where) {
        loaded = false;
        items.clear();
        folder = where;
        auto loadedKey = loadOrCreateKey(folder / kKeyFileName);
        if (!loadedKey) return false;
        key = *loadedKey;

        fs::path store = folder / kStoreFileName;
        auto sealed = readWholeFile(store);
        if (!sealed) {
            if (sealed.error().code != ENOENT) {
                spdlog::error("cannot read keychain store: {}", sealed.error().localizedDescription());
                return false;
            }
        } else if (auto plaintext = unseal(key, *sealed)) {
            auto decoded = decodeItems(*plaintext);
            wipe(*plaintext);
            if (decoded) items = std::move(*decoded);
            else setAside(store, "does not hold keychain items");
        } else {
            setAside(store, "failed to decrypt (damaged, tampered with, or its key was lost)");
        }
        loaded = true;
        return true;
    }

    void setAside(const fs::path& store, std::string_view why) {
        spdlog::error("keychain store {} {}; starting with an empty keychain", store.string(), why);
        setAsideDamagedFile(store);
    }

    // Writes `next` through and adopts it only when the write succeeded.
    Result<void> save(Items next) {
        std::string plaintext = encodeItems(next);
        auto sealed = seal(key, plaintext);
        wipe(plaintext);
        if (!sealed) return keychainError(KeychainErrorCode::unavailable, "no random nonce available");
        auto written = writeFileAtomically(folder / kStoreFileName, *sealed, 0600);
        if (!written) {
            spdlog::error("cannot write keychain store: {}", written.error().localizedDescription());
            return keychainError(KeychainErrorCode::unavailable, written.error().localizedDescription());
        }
        items = std::move(next);
        return {};
    }
};

Keychain& Keychain::shared() {
    static Keychain keychain;
    return keychain;
}

Keychain::Keychain() : state_(std::make_unique<State>()) {}

Keychain::Keychain(fs::path folder) : state_(std::make_unique<State>()) {
    state_->fixedFolder = std::move(folder);
}

Keychain::~Keychain() = default;

Result<void> Keychain::setData(std::string_view service, std::string_view account, std::string_view bytes) {
    std::lock_guard lock(state_->mutex);
    if (!state_->ready()) return keychainError(KeychainErrorCode::unavailable, "the keychain cannot be opened");
    Items next = state_->items;
    next[std::string(service)][std::string(account)] = std::string(bytes);
    auto saved = state_->save(std::move(next));
    if (saved) spdlog::debug("keychain: stored item for service \"{}\" account \"{}\"", service, account);
    return saved;
}

std::optional<std::string> Keychain::data(std::string_view service, std::string_view account) const {
    std::lock_guard lock(state_->mutex);
    if (!state_->ready()) return std::nullopt;
    auto accounts = state_->items.find(service);
    if (accounts == state_->items.end()) return std::nullopt;
    auto item = accounts->second.find(account);
    if (item == accounts->second.end()) return std::nullopt;
    return item->second;
}

Result<void> Keychain::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(state_->mutex);
    if (!state_->ready()) return keychainError(KeychainErrorCode::unavailable, "the keychain cannot be opened");
    auto accounts = state_->items.find(service);
    if (accounts == state_->items.end() || !accounts->second.contains(account))
        return keychainError(KeychainErrorCode::itemNotFound, "no such keychain item");
    Items next = state_->items;
    auto& nextAccounts = next.find(service)->second;
    nextAccounts.erase(nextAccounts.find(account));
    if (nextAccounts.empty()) next.erase(next.find(service));
    return state_->save(std::move(next));
}

Result<void> Keychain::removeAll(std::string_view service) {
    std::lock_guard lock(state_->mutex);
    if (!state_->ready()) return keychainError(KeychainErrorCode::unavailable, "the keychain cannot be opened");
    auto accounts = state_->items.find(service);
    if (accounts == state_->items.end()) return {};
    Items next = state_->items;
    next.erase(next.find(service));
    return state_->save(std::move(next));
}

std::vector<std::string> Keychain::accounts(std::string_view service) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> names;
    if (!state_->ready()) return names;
    auto accounts = state_->items.find(service);
    if (accounts == state_->items.end()) return names;
    for (const auto& [account, data] : accounts->second) names.push_back(account);
    return names;
}

} // namespace base
