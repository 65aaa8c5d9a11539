#pragma once

#include "engine/core/Behaviour.h"

// The player in the hunter role: first-person aim and shots.
class PlayerHunterController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(PlayerHunterController, 50)

    void SetRoleActive(bool active) { roleActive = active; }
    void SetCombatEnabled(bool active) { combatEnabled = active; }
    bool IsRoleActive() const { return roleActive; }
    bool IsCombatEnabled() const { return combatEnabled; }

private:
    bool roleActive = false;
    bool combatEnabled = false;
};
