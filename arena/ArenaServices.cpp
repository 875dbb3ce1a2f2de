/*
 * Hands one and the same set of managers to pools, fields and rules.
 */
#include "arena/ArenaServices.h"

#include "arena/FieldManager.h"
#include "arena/GameRuleController.h"
#include "arena/PoolManager.h"

void BindManagers(const ArenaServices& services) {
    services.pools.Bind(services);
    services.fields.Bind(services);
    services.rules.Bind(services);
}
