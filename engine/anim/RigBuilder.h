#pragma once

#include <vector>

#include "engine/anim/Rig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class RigConstraintBase;

// One rig of a builder and whether it runs.
struct RigLayer {
    Ref<Rig> rig;
    bool active = true;

    RigLayer() = default;
    RigLayer(Rig* rig, bool active = true) : rig(rig), active(active) {}
};

// Runs rigs of constraints on an animated object, after its animator's pose and IK pass, in
// layer order. Build gathers the constraints below each layer's rig and makes their jobs; it is
// called by hand (after the rig objects exist), not on enable. Layers and rigs added after a
// build run after the next one. A disabled builder leaves the pose alone.
class RigBuilder final : public Behaviour {
public:
    PLEXO_COMPONENT(RigBuilder, 0)
    PLEXO_SINGLE_INSTANCE()

    RigBuilder() = default;
    // A copy keeps the layers but is not built.
    RigBuilder(const RigBuilder& other);

    std::vector<RigLayer> layers;

    // Clears any earlier build, then makes a job for every valid constraint of every layer's rig.
    // False (with an error) without an Animator on this object; invalid constraints are left out
    // with a warning each.
    bool Build();
    // Releases every job; the rig objects stay.
    void Clear();
    bool isBuilt() const { return built; }

    // The animator's step after its IK pass: every built constraint of an active layer, on an
    // active object and enabled, runs its job at its weight times its rig's weight.
    void Evaluate(Animator& animator, float deltaTime);

protected:
    void OnDestroy() override;

private:
    struct Entry {
        Ref<RigConstraintBase> constraint;
        size_t layer = 0;
    };
    bool LayerRuns(size_t layer) const;

    std::vector<Entry> entries;
    Ref<Animator> animator;
    bool built = false;
};

}  // namespace engine
