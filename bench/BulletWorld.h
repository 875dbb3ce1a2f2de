// A bare Bullet dynamics world as Bullet's own examples set it up, for the benchmarks' references.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace bench {

struct BulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace bench
