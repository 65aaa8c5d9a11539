/*
 * Checks that the arm chain is complete and in order, and clears it.
 */
#include "game/ai/HunterTwoBoneIKData.h"

bool HunterTwoBoneIKData::IsValid() const {
    // Comes first because the next line dereferences the bones.
    if (!root || !mid || !tip || !target || !hint) return false;
    return tip->IsChildOf(mid.get()) && mid->IsChildOf(root.get());
}

void HunterTwoBoneIKData::SetDefaultValues() {
    root = nullptr;
    mid = nullptr;
    tip = nullptr;
    target = nullptr;
    hint = nullptr;
}
