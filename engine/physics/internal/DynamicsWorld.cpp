/*
 * Decides once per step which bodies may fall asleep, timing how long each one's kinetic energy
 * per kilogram stays below the limit.
 */
#include "engine/physics/internal/DynamicsWorld.h"

namespace engine::detail {

btScalar DynamicsWorld::EnergyPerKilogram(const btRigidBody& body) {
    if (body.getInvMass() <= 0) return 0;
    btScalar moving = body.getLinearVelocity().length2();
    // The turn in the body's principal frame, where its inertia is diagonal.
    btVector3 turn = body.getWorldTransform().getBasis().transpose() * body.getAngularVelocity();
    // Holds the inverse of each principal inertia, so dividing by it multiplies by the inertia;
    // the inverse mass at the end makes the sum per kilogram.
    btVector3 inverseInertia = body.getInvInertiaDiagLocal();
    btScalar turning = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // An inverse of zero means the body can't turn about that axis, so it adds nothing and
        // isn't divided by.
        if (inverseInertia[axis] > 0) turning += turn[axis] * turn[axis] / inverseInertia[axis];
    }
    return btScalar(0.5) * (moving + turning * body.getInvMass());
}

void DynamicsWorld::updateActivationState(btScalar timeStep) {
    // Bullet's pass, with the energy test in place of btRigidBody::updateDeactivation.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body) continue;
        int state = body->getActivationState();
        if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION) {
            if (EnergyPerKilogram(*body) < kSleepEnergy) {
                body->setDeactivationTime(body->getDeactivationTime() + timeStep);
            } else {
                body->setDeactivationTime(0);
                // Bullet's wantsSleeping stays true for a body marked WANTS_DEACTIVATION whatever
                // its timer says, so the mark must go too; the last branch then sets ACTIVE_TAG.
                body->setActivationState(0);
            }
        }
        if (body->wantsSleeping()) {
            if (body->isStaticOrKinematicObject()) {
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

}  // namespace engine::detail
