/*
 * Finds a store by name, or builds and loads it before keeping it, so a later call returns the
 * same object.
 */
#include "storage/KeyValueStoreRepository.h"

KeyValueStore& KeyValueStoreRepository::Get(std::string_view name) {
    if (!stores) stores = std::make_unique<std::map<std::string, std::unique_ptr<KeyValueStore>, std::less<>>>();
    // The map holds pointers, so references handed out earlier survive later inserts.
    if (auto it = stores->find(name); it != stores->end()) return *it->second;
    auto store = std::make_unique<KeyValueStore>(std::string(name), storage);
    store->AutoSave = true;
    store->Load();
    return *stores->emplace(std::string(name), std::move(store)).first->second;
}
