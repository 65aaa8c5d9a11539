#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lines its active children up from left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    PLEXO_COMPONENT(HorizontalLayoutGroup, 0)
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
