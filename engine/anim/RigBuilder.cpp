/*
 * Flattens the constraints of all layers into one entry list at build time and walks that list at
 * each evaluation. Build hands every constraint a weight property bound to the animator, so the
 * job gets the combined weight through the stream. Clear undoes this and also runs at the start of
 * Build and on destruction.
 */
#include "engine/anim/RigBuilder.h"

#include "engine/anim/AnimationStream.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IWeightedAnimationJob.h"
#include "engine/anim/Rig.h"
#include "engine/anim/RigConstraintBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Entries, animator and built stay at their defaults, so the copy's Clear can't destroy jobs made
// for the original.
RigBuilder::RigBuilder(const RigBuilder& other) : Behaviour(other), layers(other.layers) {}

bool RigBuilder::Build() {
    // Comes before the animator check, so a failed build leaves no jobs of an earlier one behind.
    Clear();
    Animator* owner = GetComponent<Animator>();
    if (!owner) {
        Log::Error("RigBuilder needs an Animator on its object to build its rigs.", this);
        return false;
    }
    animator = owner;
    owner->animationStream().Clear();
    for (size_t l = 0; l < layers.size(); ++l) {
        Rig* rig = layers[l].rig.get();
        if (!rig) {
            Log::Warning("RigBuilder layer " + std::to_string(l) + " has no rig.", this);
            continue;
        }
        for (RigConstraintBase* constraint : rig->GetConstraints()) {
            if (!constraint->IsValid()) {
                Log::Warning("The rig constraint on " + constraint->gameObject()->name() +
                                 " is not set up completely and is left out of the rig.",
                             constraint);
                continue;
            }
            // The lambda outlives this loop, so it holds Refs and checks them at each read: a
            // weight of 0.5 in a rig at 0.5 gives 0.25, and 0 once either is gone.
            Ref<RigConstraintBase> c(constraint);
            Ref<Rig> r(rig);
            FloatProperty weight = FloatProperty::Bind(*owner, [c, r] {
                RigConstraintBase* cc = c.get();
                Rig* rr = r.get();
                return cc && rr ? cc->weight() * rr->weight() : 0.0f;
            });
            constraint->CreateJob(*owner, weight);
            // Storing the layer's index lets Evaluate read its active flag live, so switching a
            // layer needs no rebuild.
            entries.push_back({c, l});
        }
    }
    built = true;
    return true;
}

void RigBuilder::Clear() {
    for (Entry& e : entries) {
        if (RigConstraintBase* c = e.constraint.get()) c->DestroyJob();
    }
    entries.clear();
    if (Animator* a = animator.get()) a->animationStream().Clear();
    animator = nullptr;
    built = false;
}

void RigBuilder::OnDestroy() {
    Clear();
}

bool RigBuilder::LayerRuns(size_t layer) const {
    return layer < layers.size() && layers[layer].active && layers[layer].rig;
}

void RigBuilder::Evaluate(Animator& target, float deltaTime) {
    // Jobs hold indices into the stream of the animator they were built for, so any other animator
    // is refused.
    if (!built || !enabled || animator.get() != &target) return;
    AnimationStream& stream = target.animationStream();
    stream.deltaTime = deltaTime;
    stream.PullFloats();
    for (Entry& e : entries) {
        RigConstraintBase* c = e.constraint.get();
        if (!c || !LayerRuns(e.layer) || !c->enabled || !c->gameObject()->activeInHierarchy()) continue;
        IWeightedAnimationJob* job = c->job();
        if (!job) continue;
        // Lets the binder refresh the job from the constraint's current data before the job runs.
        c->UpdateJob();
        job->ProcessRootMotion(stream);
        job->ProcessAnimation(stream);
    }
}

}  // namespace engine
