/*
 * Builds the daily reward's widgets and hands them to the two components that run them.
 * Check_Daily_Reward goes on the pop-up panel and gets pointers to the day buttons, received
 * icons, countdown, note and claim popup; DailyRewardButtonTimer goes on the menu button and gets
 * its label. Except for the popup's close button, no click is wired here. Parts that depend on the
 * reward's state start hidden or empty.
 */
#include "content/menu/DailyRewardPanel.h"

#include <string>

#include "content/kit/UiKit.h"
#include "content/pictures/Pictures.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "game/frontend/Check_Daily_Reward.h"
#include "game/frontend/DailyRewardButtonTimer.h"

namespace content {

using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace {

// kDay, kAccent and kQuiet hold the same values as the main menu's kButton, kAccent and kQuiet, as
// separate copies: a change of colour scheme has to be made in both places.
const Color kDay(0.22f, 0.45f, 0.85f, 1);
const Color kWindow(0.08f, 0.1f, 0.16f, 0.98f);
const Color kAccent(0.95f, 0.62f, 0.15f, 1);
const Color kQuiet(0.35f, 0.38f, 0.45f, 1);

void Caption(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
             const std::string& text, int fontSize) {
    AddText(UiObject(name, parent, anchor, position, size)->gameObject(), text, fontSize, Color::white())
        ->raycastTarget = false;
}

// The popup that offers the plain or the doubled amount, over the whole pop-up.
void BuildClaimPopup(Check_Daily_Reward* reward, Transform* panel) {
    auto* popup = Stretched("Reward Popup", panel);
    AddImage(popup->gameObject(), Color(0, 0, 0, 0.6f));
    auto* window = UiObject("Popup Window", popup, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(620, 320));
    AddImage(window->gameObject(), kWindow);
    auto* text = UiObject("Popup Text", window, Vector2(0.5f, 1), Vector2(0, -90), Vector2(580, 90));
    reward->rewardPopupText = AddRichText(text->gameObject(), "", 30, Color::white());
    // Both claim buttons are 240 wide and centred at -140 and 140, so they span -260 to -20 and 20
    // to 260, with 40 between them.
    reward->claimButton = MakeButton("Claim Button", window, Vector2(0.5f, 0), Vector2(-140, 40),
                                     Vector2(240, 80), "Claim", kDay);
    reward->claim2xButton = MakeButton("Claim 2x Button", window, Vector2(0.5f, 0), Vector2(140, 40),
                                       Vector2(240, 80), "Claim 2x (Ad)", kAccent);
    // A way out when no ad grants the doubled claim: the day stays unclaimed.
    MakeButton("Popup Close Button", window, Vector2(1, 1), Vector2(-10, -10), Vector2(56, 56), "X", kQuiet)
        ->onClick.AddPersistentListener(popup->gameObject(), &engine::GameObject::SetActive, false);
    reward->rewardPopupPanel = popup->gameObject();
    popup->gameObject()->SetActive(false);
}

}  // namespace

void BuildDailyRewardPanel(engine::GameObject* panel, Transform* window, engine::Button* menuButton) {
    auto* reward = panel->AddComponent<Check_Daily_Reward>();
    for (int i = 0; i < Check_Daily_Reward::MaxRewardDays; ++i) {
        // Seven days centre on the window: day 1 at -321, day 4 at 0, day 7 at 321. At 96 wide the
        // buttons leave gaps of 11; another number of days would need a new start or step.
        const float x = -321.0f + 107.0f * static_cast<float>(i);
        engine::Button* day = MakeButton("Day " + std::to_string(i + 1), window, Vector2(0.5f, 0.5f),
                                         Vector2(x, 70), Vector2(96, 130), "", kDay);
        Caption("Day Label", day->transform(), Vector2(0.5f, 1), Vector2(0, -22), Vector2(96, 30),
                "Day " + std::to_string(i + 1), 20);
        // Amounts are looked up by the zero-based index, while the names and labels count from 1.
        Caption("Amount", day->transform(), Vector2(0.5f, 0), Vector2(0, 26), Vector2(96, 34),
                std::to_string(Check_Daily_Reward::GetRewardAmount(i)), 26);
        auto* received =
            UiObject("Received Icon", day->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(60, 60));
        AddImage(received->gameObject(), Color::white(),
                 CircleSprite("Received", Color(0.3f, 0.8f, 0.4f, 1), 64))
            ->raycastTarget = false;
        received->gameObject()->SetActive(false);
        // Both lists grow together once per day, so the same index finds a day's button and its
        // icon: index 0 is "Day 1".
        reward->dayWiseData.claimButtons.emplace_back(day);
        reward->dayWiseData.receivedIcons.emplace_back(received->gameObject());
    }

    auto* countdown = UiObject("Countdown", window, Vector2(0.5f, 0.5f), Vector2(0, -100), Vector2(400, 50));
    reward->message = AddRichText(countdown->gameObject(), "", 34, Color::white());
    reward->message->raycastTarget = false;
    auto* claimed =
        UiObject("Already Claimed Panel", window, Vector2(0.5f, 0.5f), Vector2(0, -50), Vector2(560, 44));
    AddImage(claimed->gameObject(), kQuiet)->raycastTarget = false;
    Caption("Text", claimed, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(560, 44),
            "Come back when the next reward unlocks!", 24);
    claimed->gameObject()->SetActive(false);
    reward->alreadyClaimedPanel = claimed->gameObject();
    BuildClaimPopup(reward, panel->transform());

    // The menu button counts down; its label's pulse starts switched off.
    if (!menuButton) return;
    // By now the panel is complete, so a missing menu button or label costs only the countdown on
    // the menu. The label is the "Text" child that MakeButton makes for a non-empty caption.
    Transform* label = menuButton->transform()->Find("Text");
    if (!label) return;
    auto* pulse = label->gameObject()->AddComponent<engine::TweenAnimation>();
    pulse->to = engine::Vector3(1.1f, 1.1f, 1.1f);
    pulse->enabled = false;
    auto* timer = menuButton->gameObject()->AddComponent<DailyRewardButtonTimer>();
    timer->timerText = label->GetComponent<engine::Text>();
}

}  // namespace content
