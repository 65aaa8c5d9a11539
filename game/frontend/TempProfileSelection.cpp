/*
 * Runs a four-page form in which one page is active at a time and Next leads to the following
 * ProfileStep. Awake finds pages and controls by child name and fills parallel vectors of buttons
 * and highlights; OnEnable clears the choices and opens the country page. A tap or an edit changes
 * just the selection and whether Next is visible. ContinueToNextStep checks the current entry
 * again, stores it and calls ShowStep, and the avatar step ends in FinishWizard.
 */
#include "game/frontend/TempProfileSelection.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/WhiteSpace.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdsHelper.h"
#include "game/ads/Ads_Manager.h"
#include "game/frontend/PlayerProfile.h"

using engine::Prefs;
using engine::Ref;

namespace {
// The order must follow ProfileStep, because ShowStep compares a label's position with the step's
// number. The strings are looked up as children of Middle, so they must equal the names there
// letter for letter.
constexpr const char* kStepLabelNames[] = {"Coutry", "Age", "Name", "Avatar"};
}

// The whole text has to be used up: "12" gives 12, while "12a" stops at the letter and gives
// nothing. A number beyond 32 bits, such as 2147483648, makes from_chars report an error and gives
// nothing either.
std::optional<int32_t> TempProfileSelection::ParseWholeNumber(std::string_view text) {
    // from_chars takes a minus sign but not a plus; a plus must be followed by a digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without the digit test "+-5" would lose its plus and be read as -5.
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

engine::Transform* TempProfileSelection::Child(engine::Transform* parent, const char* name) {
    return parent ? parent->Find(name) : nullptr;
}

// A missing Middle disables the component, while another missing child just leaves its reference
// empty; later code tests these references before use.
void TempProfileSelection::Awake() {
    engine::Transform* middle = transform()->Find("Middle");
    if (!middle) {
        engine::Log::Error("OT Profile Selection is missing its Middle container.", this);
        enabled = false;
        return;
    }
    countriesData = Child(middle, "Countries Data");
    ageData = Child(middle, "Age Data");
    nameData = Child(middle, "Name Data");
    avatarData = Child(middle, "Avatar Data");
    if (engine::Transform* next = Child(middle, "Next button"))
        nextButton = next->GetComponent<engine::Button>();
    if (ageData) ageInput = ageData->gameObject()->GetComponentInChildren<engine::InputField>(true);
    if (nameData) nameInput = nameData->gameObject()->GetComponentInChildren<engine::InputField>(true);

    CacheChoiceButtons(countriesData.get(), countryButtons, countryHighlights,
                       &TempProfileSelection::SelectCountry);
    CacheChoiceButtons(Child(avatarData.get(), "Avatar"), avatarButtons, avatarHighlights,
                       &TempProfileSelection::SelectAvatar);
    for (const char* label : kStepLabelNames)
        CacheStepLabel(Child(middle, label));

    if (nextButton)
        nextListener = nextButton->onClick.AddListener(this, &TempProfileSelection::ContinueToNextStep);
    if (ageInput)
        ageListener = ageInput->onValueChanged.AddListener(this, &TempProfileSelection::OnAgeChanged);
    if (nameInput)
        nameListener = nameInput->onValueChanged.AddListener(this, &TempProfileSelection::OnNameChanged);
}

void TempProfileSelection::OnDestroy() {
    if (nextButton) nextButton->onClick.RemoveListener(nextListener);
    if (ageInput) ageInput->onValueChanged.RemoveListener(ageListener);
    if (nameInput) nameInput->onValueChanged.RemoveListener(nameListener);
}

// Each activation starts again from the country page. The fields are emptied without notification
// because ShowStep works out Next's visibility itself.
void TempProfileSelection::OnEnable() {
    selectedCountry = -1;
    selectedAvatar = -1;
    ClearChoiceHighlights(countryHighlights);
    ClearChoiceHighlights(avatarHighlights);
    if (ageInput) ageInput->SetTextWithoutNotify("");
    if (nameInput) nameInput->SetTextWithoutNotify("");
    ShowStep(ProfileStep::Country);
}

// The choice number is the position among the children that have a Button, not the child index:
// for button, plain child, button, the last one gets 1. Both vectors grow together, with an empty
// highlight where none is found, so one index serves both.
void TempProfileSelection::CacheChoiceButtons(engine::Transform* holder,
                                              std::vector<Ref<engine::Button>>& buttons,
                                              std::vector<Ref<engine::GameObject>>& highlights,
                                              void (TempProfileSelection::*callback)(int)) {
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i) {
        engine::Transform* child = holder->GetChild(i);
        auto* button = child->GetComponent<engine::Button>();
        if (!button) continue;
        const int choice = static_cast<int>(buttons.size());
        buttons.emplace_back(button);
        engine::Transform* highlight = child->Find("highlight");
        if (!highlight) highlight = child->Find("Highlight");
        highlights.emplace_back(highlight ? highlight->gameObject() : nullptr);
        // This listener's handle is not kept for OnDestroy, so the callback holds a Ref and tests
        // it before calling.
        Ref<TempProfileSelection> self = this;
        button->onClick.AddListener([self, callback, choice] {
            if (self) (self.get()->*callback)(choice);
        });
    }
}

// A missing label still adds an empty entry to both vectors, which keeps later labels at their
// step's number.
void TempProfileSelection::CacheStepLabel(engine::Transform* label) {
    engine::Transform* normal = Child(label, "CityNormal");
    engine::Transform* highlighted = Child(label, "CityHighlighted");
    normalStepLabels.emplace_back(normal ? normal->gameObject() : nullptr);
    highlightedStepLabels.emplace_back(highlighted ? highlighted->gameObject() : nullptr);
}

void TempProfileSelection::ShowStep(ProfileStep step) {
    // Has to be set before the handlers at the end are called, since they ignore a step that is
    // not current.
    currentStep = step;
    const Ref<engine::Transform> pages[] = {countriesData, ageData, nameData, avatarData};
    for (int i = 0; i < 4; ++i)
        if (pages[i]) pages[i]->gameObject()->SetActive(i == static_cast<int>(step));
    for (size_t i = 0; i < normalStepLabels.size(); ++i) {
        const bool current = static_cast<int>(i) == static_cast<int>(step);
        if (normalStepLabels[i]) normalStepLabels[i]->SetActive(!current);
        if (highlightedStepLabels[i]) highlightedStepLabels[i]->SetActive(current);
    }
    // Next starts hidden on each page. The two text pages then check what their field already
    // holds, while country and avatar wait for a tap.
    SetNextButtonVisible(false);
    if (step == ProfileStep::Name) OnNameChanged(nameInput ? nameInput->text() : std::string());
    if (step == ProfileStep::Age) OnAgeChanged(ageInput ? ageInput->text() : std::string());
}

void TempProfileSelection::SetNextButtonVisible(bool visible) {
    if (nextButton) nextButton->gameObject()->SetActive(visible);
}

bool TempProfileSelection::NextVisible() const {
    return nextButton && nextButton->gameObject()->activeSelf();
}

// An index of -1 matches no entry and so turns all highlights off, which ClearChoiceHighlights
// relies on.
void TempProfileSelection::SetExclusiveHighlight(const std::vector<Ref<engine::GameObject>>& highlights,
                                                 int selectedIndex) {
    for (size_t i = 0; i < highlights.size(); ++i)
        if (highlights[i]) highlights[i]->SetActive(static_cast<int>(i) == selectedIndex);
}

void TempProfileSelection::ClearChoiceHighlights(const std::vector<Ref<engine::GameObject>>& highlights) {
    SetExclusiveHighlight(highlights, -1);
}

void TempProfileSelection::SelectCountry(int index) {
    selectedCountry = index;
    SetExclusiveHighlight(countryHighlights, index);
    SetNextButtonVisible(true);
}

void TempProfileSelection::SelectAvatar(int index) {
    SetExclusiveHighlight(avatarHighlights, index);
    selectedAvatar = index;
    SetNextButtonVisible(true);
}

// The argument is ignored: TryGetValidAge reads the field, so typing and pressing Next go through
// the same check.
void TempProfileSelection::OnAgeChanged(const std::string&) {
    if (currentStep != ProfileStep::Age) return;
    int age = 0;
    SetNextButtonVisible(TryGetValidAge(age));
}

void TempProfileSelection::OnNameChanged(const std::string& value) {
    if (currentStep != ProfileStep::Name) return;
    SetNextButtonVisible(!engine::WhiteSpace::IsBlank(value));
}

// Writes age only on success. Both limits are included: 1 and 120 pass, while 0, 121 and "12.5"
// fail.
bool TempProfileSelection::TryGetValidAge(int& age) const {
    const std::string_view text =
        engine::WhiteSpace::Trim(ageInput ? std::string_view(ageInput->text()) : "");
    const std::optional<int32_t> parsed = ParseWholeNumber(text);
    if (!parsed || *parsed < kMinAge || *parsed > kMaxAge) return false;
    age = *parsed;
    return true;
}

// Checks each entry again whether or not Next was visible. An invalid entry returns early and
// leaves both the step and the stored values as they were.
void TempProfileSelection::ContinueToNextStep() {
    switch (currentStep) {
        case ProfileStep::Country:
            if (selectedCountry < 0) return;
            Prefs::SetInt(CountryKey, selectedCountry);
            ShowStep(ProfileStep::Age);
            Prefs::Save();
            return;
        case ProfileStep::Age: {
            int age = 0;
            if (!TryGetValidAge(age)) return;
            Prefs::SetInt(AgeKey, age);
            ShowStep(ProfileStep::Name);
            Prefs::Save();
            return;
        }
        case ProfileStep::Name: {
            const std::string name(
                engine::WhiteSpace::Trim(nameInput ? std::string_view(nameInput->text()) : ""));
            if (name.empty()) return;
            PlayerProfile::SetPlayerName(name);
            ShowStep(ProfileStep::Avatar);
            Prefs::Save();
            return;
        }
        case ProfileStep::Avatar:
            if (selectedAvatar >= 0) FinishWizard();
            return;
    }
}

void TempProfileSelection::FinishWizard() {
    // The position among the avatar buttons is the fallback. A button whose object name is a whole
    // number stores that number less one: "5" at position 0 stores 4, while a name that is no
    // number stores 0.
    int index = selectedAvatar;
    if (selectedAvatar < static_cast<int>(avatarButtons.size()) && avatarButtons[selectedAvatar]) {
        if (std::optional<int32_t> n =
                ParseWholeNumber(avatarButtons[selectedAvatar]->gameObject()->name())) {
            // n - 1 in 64 bits: a button named with the least 32-bit number must not wrap.
            index = static_cast<int>(std::clamp<int64_t>(int64_t{*n} - 1, INT_MIN, INT_MAX));
        }
    }
    PlayerProfile::SetAvatarIndex(index);
    Prefs::Save();
    Finished.Invoke();
    gameObject()->SetActive(false);
    if (Ads_Manager::instance() && AdsHelper::instance()) {
        // The action outlives the wizard: it holds nothing of it.
        AdsHelper::instance()->RunWithPanelDelay(
            [] {
                // Looked up again because the manager seen when the action was handed over may be
                // gone when it runs.
                if (Ads_Manager* ads = Ads_Manager::instance()) ads->ShowAdmobInterstitial();
            },
            false);
    }
}
