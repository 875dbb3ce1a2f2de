/*
 * Drops the key/value repository first, then empties the default storage slot.
 */
#include "storage/StorageReset.h"

#include "storage/KeyValueStore.h"
#include "storage/ObjectStorage.h"

void ResetStorageState() {
    KeyValueStore::SetRepository(nullptr);
    ObjectStorage::DefaultSlot().reset();
}
