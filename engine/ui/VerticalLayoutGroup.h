#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Stacks its active children from the top down.
class VerticalLayoutGroup : public LayoutGroup {
public:
    PLEXO_COMPONENT(VerticalLayoutGroup, 0)
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
