#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

// The first-launch profile wizard: country, age, name and avatar, one step at a time, with a Next
// button that shows only for a valid entry. Each Next stores its step's value at once; after the
// avatar the wizard hides itself and shows an interstitial behind the pre-ad panel.
class TempProfileSelection final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(TempProfileSelection, 0)

    enum class ProfileStep : int32_t { Country = 0, Age = 1, Name = 2, Avatar = 3 };

    static constexpr const char* CountryKey = "PlayerProfile.CountryIndex";
    static constexpr const char* AgeKey = "PlayerProfile.Age";
    static constexpr int kMinAge = 1;
    static constexpr int kMaxAge = 120;

    void ContinueToNextStep();
    void SelectCountry(int index);
    void SelectAvatar(int index);
    void OnAgeChanged(const std::string& value);
    void OnNameChanged(const std::string& value);
    bool TryGetValidAge(int& age) const;

    // A whole decimal 32-bit number with an optional sign and nothing else around it.
    static std::optional<int32_t> ParseWholeNumber(std::string_view text);

    // Raised when the avatar step's Next has stored the profile, before the wizard hides.
    engine::Event<> Finished;

    // Read by tests.
    ProfileStep CurrentStep() const { return currentStep; }
    int CountryChoices() const { return static_cast<int>(countryButtons.size()); }
    bool NextVisible() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowStep(ProfileStep step);
    void SetNextButtonVisible(bool visible);
    static void SetExclusiveHighlight(const std::vector<engine::Ref<engine::GameObject>>& highlights,
                                      int selectedIndex);
    static void ClearChoiceHighlights(const std::vector<engine::Ref<engine::GameObject>>& highlights);
    void CacheChoiceButtons(engine::Transform* holder, std::vector<engine::Ref<engine::Button>>& buttons,
                            std::vector<engine::Ref<engine::GameObject>>& highlights,
                            void (TempProfileSelection::*callback)(int));
    void CacheStepLabel(engine::Transform* label);
    void FinishWizard();
    static engine::Transform* Child(engine::Transform* parent, const char* name);

    engine::Ref<engine::Transform> countriesData, ageData, nameData, avatarData;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::InputField> ageInput, nameInput;
    std::vector<engine::Ref<engine::Button>> countryButtons, avatarButtons;
    std::vector<engine::Ref<engine::GameObject>> countryHighlights, avatarHighlights;
    std::vector<engine::Ref<engine::GameObject>> normalStepLabels, highlightedStepLabels;
    ProfileStep currentStep = ProfileStep::Country;
    int selectedCountry = -1;
    int selectedAvatar = -1;
    engine::ListenerHandle nextListener, ageListener, nameListener;
};
