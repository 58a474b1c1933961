#include "platform/base/Keychain.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {
namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> damagedFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
    return found;
}

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

TEST(Keychain, ItemsSurviveAFreshKeychainOnTheSameFolder) {
    testing::TempFolder folder;
    const std::string binary("\0\x01\xff secret\n", 11);
    {
        Keychain keychain(folder.path());
        ASSERT_TRUE(keychain.setData("com.korvu.quenVar", "UUID", "0F1E2D3C"));
        ASSERT_TRUE(keychain.setData("com.korvu.quenVar", "token", binary));
        ASSERT_TRUE(keychain.setData("other", "UUID", "unrelated"));
        ASSERT_TRUE(keychain.setData("com.korvu.quenVar", "UUID", "replaced"));
    }
    Keychain reopened(folder.path());
    EXPECT_EQ(reopened.data("com.korvu.quenVar", "UUID"), "replaced");
    EXPECT_EQ(reopened.data("com.korvu.quenVar", "token"), binary);
    EXPECT_EQ(reopened.data("other", "UUID"), "unrelated");
    EXPECT_EQ(reopened.data("com.korvu.quenVar", "missing"), std::nullopt);
    EXPECT_EQ(reopened.accounts("com.korvu.quenVar"), (std::vector<std::string>{"UUID", "token"}));
    EXPECT_TRUE(reopened.accounts("nobody").empty());
}

TEST(Keychain, RemovingItemsIsWrittenThrough) {
    testing::TempFolder folder;
    Keychain keychain(folder.path());
    ASSERT_TRUE(keychain.setData("svc", "a", "1"));
    ASSERT_TRUE(keychain.setData("svc", "b", "2"));
    ASSERT_TRUE(keychain.setData("keep", "c", "3"));

    ASSERT_TRUE(keychain.remove("svc", "a"));
    auto again = keychain.remove("svc", "a");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().domain, kKeychainErrorDomain);
    EXPECT_EQ(again.error().code, static_cast<std::int64_t>(KeychainErrorCode::itemNotFound));

    ASSERT_TRUE(keychain.removeAll("svc"));
    EXPECT_TRUE(keychain.removeAll("svc")) << "removing nothing is not an error";

    Keychain reopened(folder.path());
    EXPECT_TRUE(reopened.accounts("svc").empty());
    EXPECT_EQ(reopened.data("keep", "c"), "3");
}

TEST(Keychain, NoFileInTheFolderHoldsTheSecretInTheClear) {
    testing::TempFolder folder;
    const std::string secret = "hunter2-very-secret-token-value";
    const std::string account = "account-name-visible";
    {
        Keychain keychain(folder.path());
        ASSERT_TRUE(keychain.setData("svc", account, secret));
        ASSERT_TRUE(keychain.setData("svc", "second", secret + secret));
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::string bytes = fileBytes(entry.path());
        EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(account), std::string::npos) << entry.path() << " shows item names";
    }
    EXPECT_EQ(files, 2) << "only the store and the key, no temp files left behind";
}

TEST(Keychain, KeyAndStoreAreOwnerOnly) {
    testing::TempFolder folder;
    Keychain keychain(folder.path());
    ASSERT_TRUE(keychain.setData("svc", "acct", "x"));
    EXPECT_EQ(modeOf(folder / Keychain::kKeyFileName), 0600u);
    EXPECT_EQ(modeOf(folder / Keychain::kStoreFileName), 0600u);
    EXPECT_EQ(fs::file_size(folder / Keychain::kKeyFileName), 32u);
}

TEST(Keychain, EveryWriteUsesAFreshNonce) {
    testing::TempFolder folder;
    Keychain keychain(folder.path());
    ASSERT_TRUE(keychain.setData("svc", "acct", "same"));
    std::string first = fileBytes(folder / Keychain::kStoreFileName);
    ASSERT_TRUE(keychain.setData("svc", "acct", "same"));
    std::string second = fileBytes(folder / Keychain::kStoreFileName);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& folder);
};

void flipOneCiphertextByte(const fs::path& folder) {
    fs::path store = folder / Keychain::kStoreFileName;
    std::string bytes = fileBytes(store);
    bytes[bytes.size() / 2] ^= 0x20;
    ASSERT_TRUE(writeFileAtomically(store, bytes));
}
void truncateStore(const fs::path& folder) {
    fs::resize_file(folder / Keychain::kStoreFileName, 10);
}
void replaceStoreWithText(const fs::path& folder) {
    ASSERT_TRUE(writeFileAtomically(folder / Keychain::kStoreFileName, "service=svc\naccount=acct\n"));
}
void loseTheKey(const fs::path& folder) {
    fs::remove(folder / Keychain::kKeyFileName);
}
void shortenTheKey(const fs::path& folder) {
    fs::resize_file(folder / Keychain::kKeyFileName, 7);
}

TEST(Keychain, UnreadableStoreIsSetAsideAndTheKeychainStartsEmpty) {
    const std::vector<DamageCase> cases = {
        {"tampered ciphertext", flipOneCiphertextByte},
        {"truncated store", truncateStore},
        {"not a store", replaceStoreWithText},
        {"key lost", loseTheKey},
        {"key damaged", shortenTheKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        {
            Keychain keychain(folder.path());
            ASSERT_TRUE(keychain.setData("svc", "acct", "secret"));
        }
        c.damage(folder.path());

        Keychain reopened(folder.path());
        EXPECT_EQ(reopened.data("svc", "acct"), std::nullopt);
        EXPECT_TRUE(reopened.accounts("svc").empty());
        EXPECT_FALSE(damagedFiles(folder.path()).empty());

        // ...and keeps working from the empty state.
        ASSERT_TRUE(reopened.setData("svc", "acct", "new"));
        Keychain third(folder.path());
        EXPECT_EQ(third.data("svc", "acct"), "new");
    }
}

TEST(Keychain, SharedKeychainFollowsTheDataRoot) {
    testing::ScopedDataRoot first;
    ASSERT_TRUE(Keychain::shared().setData("svc", "acct", "in first"));
    EXPECT_TRUE(fs::exists(first.root() / "Library/Keychains" / Keychain::kStoreFileName));
    {
        testing::ScopedDataRoot second;
        EXPECT_EQ(Keychain::shared().data("svc", "acct"), std::nullopt);
    }
    AppFolders::setDataRoot(first.root());
    EXPECT_EQ(Keychain::shared().data("svc", "acct"), "in first");
}

} // namespace
} // namespace base
