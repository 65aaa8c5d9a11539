// The two banner slots and the medium rectangle: the second network standing in and stepping
// back, the rate-limited re-creation, no reachability, the slots' unit identifiers, positions and
// sizes, and one view per slot.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/KVX_AdIDs.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace ads_test;
using engine::AdFormat;

namespace {

// Returns a reference into the current script, so writing to its fields changes how later
// mediation banner loads behave. Tests set it before LoadAds so that the first loads are covered
// too.
engine::LocalServiceScript::Format& MediationBanners() {
    return engine::LocalServiceScript::Current().mediation[AdFormat::Banner];
}

// The handler (for the display events) and the ad manager, authored by `author` before they wake.
Ads_Manager* LoadAds(TestWorld& world, const std::function<void(Ads_Manager&)>& author = {}) {
    engine::SceneManager::RegisterScene("Splash", content::BuildSplashScene);
    world.LoadScene("Ads Fixture", [author](engine::Scene&) {
        content::MakeFirebaseHandler();
        auto* ads = content::MakeAdsManager()->GetComponent<Ads_Manager>();
        // The default author is an empty std::function, and calling one of those throws, hence the
        // check.
        if (author) author(*ads);
    });
    return Ads_Manager::instance();
}

// The local networks' views that are on the scene, by name ("Banner Ad second", ...).
std::vector<engine::GameObject*> Views(const std::string& name) {
    // Walks every loaded scene from its roots, inactive objects included, so a hidden view still
    // counts. A view being destroyed is left out, since otherwise a re-created banner could be
    // counted twice.
    std::vector<engine::GameObject*> out;
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        if (t->gameObject()->name() == name && !t->gameObject()->IsDestroying())
            out.push_back(t->gameObject());
        for (int i = 0; i < t->childCount(); ++i)
            walk(t->GetChild(i));
    };
    for (engine::Scene* scene : engine::Engine::Current().LoadedScenes())
        for (auto* root : scene->GetRootGameObjects())
            walk(root->transform());
    return out;
}

// Counts only the views that are themselves active; set against the size of Views, this tells
// hidden views from absent ones.
int Shown(const std::string& name) {
    int n = 0;
    for (auto* v : Views(name))
        n += v->activeSelf();
    return n;
}

int EventCount(const std::string& name) {
    int n = 0;
    for (const auto& e : engine::LocalAnalytics::Current().events())
        n += e.name == name;
    return n;
}

// Compares whole messages, so a line that merely contains the text is not counted.
int LogCount(const engine::LogCapture& log, const std::string& line) {
    int n = 0;
    for (const auto& e : log.Entries())
        n += e.message == line;
    return n;
}

}  // namespace

TEST(Banners, TheSecondNetworkStandsInForAFailingSlotAndStepsBackWhenTheMediationBannerLoads) {
    GameHooks hooks;
    TestWorld world;
    MediationBanners().failLoads = 2;  // the first load of each slot fails, the refresh fills
    Ads_Manager* ads = LoadAds(world);
    ads->ShowSmallBanner();
    // Eight seconds cover the mediation start, the failed first loads and the second network's own
    // load.
    world.Advance(8.0f);
    EXPECT_TRUE(ads->admobServesBanner1());
    EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
    ASSERT_EQ(Views("Banner Ad second").size(), 1u) << "only the wanted slot asks the second network";
    engine::GameObject* view = Views("Banner Ad second")[0];
    EXPECT_TRUE(view->activeSelf());
    auto* rect = engine::RectTransform::Of(view->transform());
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(1, 1)) << "top right";
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(320, 50));
    // The event belongs to the mediation banner, so the second network's view being up does not
    // send it.
    EXPECT_EQ(EventCount("banner_shown_right_dw"), 0);

    // The refresh 30 s after the failure fills: the second network's view steps back.
    world.Advance(30.0f);
    EXPECT_TRUE(ads->IsMaxSmallBanner1Loaded());
    EXPECT_FALSE(ads->admobServesBanner1());
    EXPECT_FALSE(view->activeSelf());
    EXPECT_TRUE(world.Log().Contains("QV >> Admob:smallBanner:Hide"));
    EXPECT_TRUE(engine::LocalAdMediation::Current().IsAdViewShown(AdFormat::Banner, ads->LovinBanner));
    EXPECT_EQ(EventCount("banner_shown_right_dw"), 1);
    // Slot 2's banner is asked about separately because loading does not imply showing: a slot is
    // shown only when it is wanted.
    EXPECT_FALSE(engine::LocalAdMediation::Current().IsAdViewShown(AdFormat::Banner, ads->LovinBanner2))
        << "slot 2 was never asked for";

    // Every load while the slot is wanted sends the event, each refresh included; slot 2 too.
    ads->ShowSmallBanner2();
    // In 61 seconds two more 30-second refreshes fit, which takes slot 1's count from 1 to 3.
    world.Advance(61.0f);
    EXPECT_EQ(EventCount("banner_shown_right_dw"), 3);
    EXPECT_GE(EventCount("banner_shown_left_dw"), 2);
}

// Two kinds of failure are run, no reachability at normal speed and no fill at triple speed. At
// scale 3, ten real minutes are 1800 scaled seconds, which a 60-second limit alone would let
// through about 30 times. The expected 18 to 21 shows that the limit is a floor between
// re-creations and not what sets their pace.
TEST(Banners, AKeptFailingBannerIsMadeAnewAfterTwoFailuresThenAtMostOnceAMinuteOfGameTime) {
    struct Case {
        float timeScale;
        bool offline;
        int least, most;  // re-creations of slot 1 in ten real minutes
    };
    for (const Case c : {Case{1.0f, true, 8, 11}, Case{3.0f, false, 18, 21}}) {
        GameHooks hooks;
        TestWorld world;
        if (c.offline) {
            engine::ApplicationServices::SetInternetReachable(false);
        } else {
            // With the second network switched off here and unreachable in the other case, no view
            // of it may appear in either, which the check on its views relies on.
            KVX_AdIDs::UseAdmobBanner = false;
            MediationBanners().fill = false;
        }
        Ads_Manager* ads = LoadAds(world);
        ads->ShowSmallBanner();
        engine::Time::SetTimeScale(c.timeScale);
        // The recorder starts after the manager is loaded and the banner asked for, so the events
        // read below all come from the ten minutes that follow.
        TraceRecorder trace;
        world.Advance(600.0f);
        std::vector<double> at;
        int failuresBeforeFirst = 0;
        for (const auto& e : trace.Events("log")) {
            // The re-creation is stored before failures are counted, so only failures logged ahead
            // of the first one add to the count. The rfind from position 0 is a prefix test, as
            // the failure's reason follows the colon.
            if (e["msg"] == "Recreating MAX Banner1 (rate-limited)") at.push_back(e["t"].get<double>());
            const std::string msg = e["msg"];
            if (at.empty() && msg.rfind("MaxBanner1 failed: ", 0) == 0) ++failuresBeforeFirst;
        }
        EXPECT_EQ(failuresBeforeFirst, 2) << "made anew at the second failure";
        EXPECT_GE(static_cast<int>(at.size()), c.least) << c.timeScale;
        EXPECT_LE(static_cast<int>(at.size()), c.most) << c.timeScale;
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_GT(at[i] - at[i - 1], 60.0) << "scaled seconds between re-creations";
        // Each re-creation must be paired with one forced retry; a view made anew without a new
        // load would leave the counts unequal.
        EXPECT_EQ(LogCount(world.Log(), "Force retry MAX Banner1..."), static_cast<int>(at.size()));
        EXPECT_EQ(ads->admobServesBanner1(), c.offline) << "offline it may, but asks nobody";
        EXPECT_TRUE(Views("Banner Ad second").empty());
        EXPECT_LE(Views("Banner Ad mediation").size(), 2u) << "one mediation view a slot";
    }
}

TEST(Banners, WithoutReachabilityOnlyTheWishIsKeptAndTheSecondNetworkIsNotAsked) {
    GameHooks hooks;
    TestWorld world;
    engine::ApplicationServices::SetInternetReachable(false);
    Ads_Manager* ads = LoadAds(world);
    // Start-up is allowed to pass before recording begins, so the trace holds only what the two
    // show calls and the 40 seconds after them cause.
    world.Advance(8.0f);
    TraceRecorder trace;
    ads->ShowSmallBanner();
    ads->ShowSmallBanner2();
    world.Advance(40.0f);
    // The wishes are kept although nothing can be shown, and the view counts below show that
    // keeping them puts up no view.
    EXPECT_TRUE(ads->wantsBanner1());
    EXPECT_TRUE(ads->wantsBanner2());
    EXPECT_EQ(Shown("Banner Ad mediation"), 0);
    EXPECT_TRUE(Views("Banner Ad second").empty());
    // Reads the network trace and not just the views, since a request that failed would leave no
    // view behind.
    for (const auto& e : trace.Events("ad"))
        EXPECT_FALSE(e["net"] == "second" && e["what"] == "request") << e.dump();
    EXPECT_EQ(LinesStartingWith(world.Log(), "QV >> Admob:smallBanner").size(), 0u);
}

// Notifications carry only a unit identifier. When both slots share one, slot 1 takes them all, so
// slot 2 never counts as loaded and sends no event even though it was the slot asked for.
TEST(Banners, WithEqualUnitIdentifiersEveryEventIsSlotOnes) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = LoadAds(world, [](Ads_Manager& a) { a.LovinBanner = a.LovinBanner2 = "same-unit"; });
    ads->ShowSmallBanner2();
    world.Advance(8.0f);
    EXPECT_GE(LogCount(world.Log(), "MaxBanner1 ad loaded"), 1);
    EXPECT_EQ(LogCount(world.Log(), "MaxBanner2 ad loaded"), 0);
    EXPECT_FALSE(ads->IsMaxSmallBanner_2Loaded());
    EXPECT_EQ(EventCount("banner_shown_left_dw"), 0);
}

TEST(Banners, PositionsAndSizesOfTheSecondNetworkFollowItsOwnTables) {
    using engine::AdPosition;
    struct Position {
        int pos;
        AdPosition code;
    };
    // Codes 0 to 5 each have their own position, while 7 has none and falls back to Top. An odd
    // value authored in the field is thus mapped, whereas SetBannerPos leaves the position as it
    // was.
    for (const Position p :
         {Position{0, AdPosition::Top}, Position{1, AdPosition::TopLeft}, Position{2, AdPosition::TopRight},
          Position{3, AdPosition::Bottom}, Position{4, AdPosition::BottomLeft},
          Position{5, AdPosition::BottomRight}, Position{7, AdPosition::Top}}) {
        GameHooks hooks;
        TestWorld world;
        Ads_Manager* ads = LoadAds(world, [&p](Ads_Manager& a) {
            a._AdmobBannerPos = static_cast<BannerPos>(p.pos);
            a._AdmobBanner2Pos = static_cast<BannerPos>(p.pos);
        });
        EXPECT_EQ(ads->admobBannerPosition(), p.code) << p.pos;
        EXPECT_EQ(ads->admobBanner2Position(), p.code) << p.pos;
        ads->SetBannerPos(BannerPos::BottomRight);
        // The valid call just before makes this visible: had 9 been accepted, BottomRight would
        // not survive.
        ads->SetBannerPos(static_cast<BannerPos>(9));  // out of range: ignored
        EXPECT_EQ(ads->admobBannerPosition(), AdPosition::BottomRight);
    }
    struct Size {
        BannerSize size;
        const char* name;
    };
    for (const Size s :
         {Size{BannerSize::Small, "Banner"}, Size{BannerSize::Smart, "SmartBanner"},
          Size{BannerSize::LeaderBoard, "Leaderboard"}, Size{BannerSize::Adaptive, "Adaptive"}}) {
        GameHooks hooks;
        TestWorld world;
        // Only slot 2 is authored, so slot 1 staying at "Banner" shows that the two sizes are held
        // separately.
        Ads_Manager* ads = LoadAds(world, [&s](Ads_Manager& a) { a._AdmobBanner2Size = s.size; });
        EXPECT_EQ(ads->admobBanner2Size().name, s.name);
        EXPECT_EQ(ads->admobBannerSize().name, "Banner");
    }
}

TEST(Banners, ASlotHasAtMostOneViewOfEachNetwork) {
    GameHooks hooks;
    TestWorld world;
    // Mediation never fills in this test, so the second network keeps both slots for the whole run
    // and its views stay up to be counted.
    MediationBanners().fill = false;
    Ads_Manager* ads = LoadAds(world);
    world.Advance(8.0f);
    // Five rounds 20 seconds apart ask for both slots again, and for slot 1's second-network view
    // directly. After 100 seconds of this there must still be one view per slot and network.
    for (int i = 0; i < 5; ++i) {
        ads->ShowSmallBanner();
        ads->ShowSmallBanner2();
        ads->ShowAdmobSmallBanner();
        world.Advance(20.0f);
    }
    EXPECT_EQ(Views("Banner Ad second").size(), 2u);
    EXPECT_EQ(Views("Banner Ad mediation").size(), 2u);
    EXPECT_EQ(Shown("Banner Ad second"), 2);
    EXPECT_EQ(LogCount(world.Log(), "QV >> Admob:smallBanner:LoadRequest"), 1)
        << "a slot with a ready view asks for no other";
    // Hiding slot 1 takes the shown views from two to one and drops its wish; slot 2 is left
    // alone.
    ads->HideSmallBanner();
    EXPECT_EQ(Shown("Banner Ad second"), 1);
    EXPECT_FALSE(ads->wantsBanner1());
}

TEST(Banners, TheMediumRectangleSendsItsEventAtEveryLoadButShowsOnlyWhenAskedAfterALoad) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = LoadAds(world);
    world.Advance(2.5f);  // the mediation SDK has started; the rectangle is loading
    ads->ShowMediumBanner();
    world.Advance(3.0f);
    ASSERT_TRUE(ads->mrecLoaded());
    // The event is tied to the load and not to the showing, so it has been sent once while the
    // rectangle is still hidden.
    EXPECT_EQ(EventCount("medium_banner_shown_dw"), 1);
    auto& sdk = engine::LocalAdMediation::Current();
    EXPECT_FALSE(sdk.IsAdViewShown(AdFormat::MRec, ads->LovinMRec)) << "the early call is not kept";
    world.Advance(30.0f);
    EXPECT_EQ(EventCount("medium_banner_shown_dw"), 2) << "the refresh, hidden, sends it too";
    // The same call that had no effect before the load works now, because the rectangle is ready.
    ads->ShowMediumBanner();
    EXPECT_TRUE(sdk.IsAdViewShown(AdFormat::MRec, ads->LovinMRec));
    ads->HideMRec();
    EXPECT_FALSE(sdk.IsAdViewShown(AdFormat::MRec, ads->LovinMRec));
}
