#pragma once

namespace engine {

// The settings record of a rig constraint (the bones and targets it works on), as the scene sets
// them. The rig builder only makes a job from valid data.
class IAnimationJobData {
public:
    virtual ~IAnimationJobData() = default;

    virtual bool IsValid() const = 0;
    // Puts every field back to its default (a new constraint starts from these).
    virtual void SetDefaultValues() = 0;

protected:
    IAnimationJobData() = default;
    IAnimationJobData(const IAnimationJobData&) = default;
    IAnimationJobData& operator=(const IAnimationJobData&) = default;
};

}  // namespace engine
