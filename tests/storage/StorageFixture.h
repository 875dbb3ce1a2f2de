// A fresh data directory per test with the process-wide storage objects forgotten before and after,
// and a counter of completed file writes (atomic writes end in a rename into the directory).
#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "storage/CipherSettings.h"
#include "storage/Enc.h"
#include "storage/StorageReset.h"
#include "tests/support/TempDir.h"

class WriteCounter {
public:
    explicit WriteCounter(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteCounter() { ::close(fd_); }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;

    // Completed writes of `name` since the last call.
    int Take(const std::string& name) {
        int count = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return count;
            for (char* p = buffer; p < buffer + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if (e->len > 0 && name == e->name) ++count;
                p += sizeof(inotify_event) + e->len;
            }
        }
    }

private:
    int fd_ = -1;
};

class StorageTest : public ::testing::Test {
protected:
    StorageTest() {
        data.UseAsDataDirectory();
        ResetStorageState();
    }
    ~StorageTest() override { ResetStorageState(); }

    std::filesystem::path StoreDir() const { return data / std::string(CipherSettings::kDefaultStorageDirectory); }
    std::filesystem::path StoreFile(const std::string& name) const { return StoreDir() / name; }
    // The decrypted text of a file of the default storage ("" when missing or unreadable).
    std::string DecryptedFile(const std::string& name) const {
        Enc enc(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
        return enc.DecryptString(data.Read(StoreFile(name).lexically_relative(data.path()))).value_or("");
    }
    void WriteEncrypted(const std::string& name, const std::string& plain) const {
        Enc enc(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
        data.Write(StoreFile(name).lexically_relative(data.path()), enc.EncryptString(plain));
    }
    std::vector<std::string> AsideFiles(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& f : data.List(StoreDir().filename()))
            if (f.rfind(name + ".corrupt-", 0) == 0) found.push_back(f);
        return found;
    }

    testing_support::TempDir data;
};
