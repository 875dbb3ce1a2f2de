// Hands out key/value stores by name, each loaded once and then shared by every caller. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "storage/KeyValueStore.h"
#include "storage/ObjectStorage.h"

class IKeyValueStoreRepository {
public:
    virtual ~IKeyValueStoreRepository() = default;
    virtual KeyValueStore& Get(std::string_view name) = 0;
};

class KeyValueStoreRepository : public IKeyValueStoreRepository {
public:
    explicit KeyValueStoreRepository(std::shared_ptr<ObjectStorage> storage) : storage(std::move(storage)) {}
    KeyValueStore& Get(std::string_view name) override;

private:
    std::shared_ptr<ObjectStorage> storage;
    std::unique_ptr<std::map<std::string, std::unique_ptr<KeyValueStore>, std::less<>>> stores;
};
