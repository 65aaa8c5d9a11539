#pragma once

namespace engine {
class Skeleton;
}

namespace content {

// Puts a ragdoll on the skeleton's bones: rigid bodies on the hips, chest, head, upper and
// lower arms and legs (about 60 kg in all), box, sphere and capsule colliders on them that hold
// the body's shape (the forearm's reaches over the hand, the shin carries a box for the foot), and
// character joints to each body's parent body with limits a human body allows. It starts
// frozen, the way a living character needs it: kinematic (the bodies follow the animated bones),
// no gravity, no collision detection, colliders off. Catching a character wakes it: colliders
// on, bodies dynamic with gravity and collisions, the animator off.
void AddHumanoidRagdoll(engine::Skeleton& skeleton);

}  // namespace content
