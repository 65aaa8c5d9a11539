/*
 * Runs the Firebase handler from its start through dependency check, remote defaults, fetch,
 * activation and storing of values to the hand-off to the "Splash" scene. The local analytics
 * script decides how each stage ends and a written configuration supplies the remote values.
 * Results are read from log lines, from the static ad settings and from the traced scene changes.
 * Two further tests cover the event methods, which stay silent until the handler counts as
 * initialized, and the rule that the first handler stays the instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/services/ApplicationServices.h"
#include "game/ads/KVX_AdIDs.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace ads_test;

namespace {

// The nine lines every run logs once the dependencies are available, up to the start of the fetch.
// Tests below add what follows, and one of them cuts the log at index 9, so a line added here
// moves that cut.
const std::vector<std::string> kChainStart{
    "QV >> KVX_FirebaseHandler Awake, instance set.",
    "QV >> initializeFB: Checking Firebase dependencies...",
    "QV >> Firebase dependencies available. Initializing Firebase...",
    "QV >> Enabling data collection Firebase Analytics.",
    "QV >> Initializing Firebase RemoteConfig...",
    "QV >> InitRemoteConfig: Setting RemoteConfig defaults...",
    "QV >> RemoteConfig defaults applied.",
    "QV >> Entering FetchRemoteData coroutine...",
    "QV >> FetchDataAsync: starting FirebaseRemoteConfig.FetchAsync...",
};

// The first list is taken by value, so appending leaves the shared prefix untouched.
std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::string ActiveScene() {
    return engine::SceneManager::GetActiveScene().name();
}

}  // namespace

TEST(KVX_FirebaseHandler, TheChainLogsItsStepsInOrderAndStopsWhereAnOutcomeEndsIt) {
    struct Case {
        const char* what;
        const char* dependency;
        const char* outcome;
        bool offline;
        std::vector<std::string> lines;
    };
    // Being offline and a faulted fetch end in the same line. A failed or pending last fetch first
    // logs that the fetch completed, since the task itself did finish, and only then the status
    // that stops the chain. Without the SDK the chain ends after the second line, before any
    // remote configuration work.
    const Case cases[] = {
        {"offline", "Available", "success", true, With(kChainStart, {"QV >> Fetch encountered an error."})},
        {"a faulted fetch", "Available", "error", false,
         With(kChainStart, {"QV >> Fetch encountered an error."})},
        {"cancelled", "Available", "cancelled", false, With(kChainStart, {"QV >> Fetch canceled."})},
        {"a failed last fetch", "Available", "failure", false,
         With(kChainStart, {"QV >> Fetch completed successfully!", "QV >> LastFetchStatus.Failure: Error"})},
        {"pending", "Available", "pending", false,
         With(kChainStart, {"QV >> Fetch completed successfully!",
                            "QV >> LastFetchStatus.Pending: Fetch still pending."})},
        {"no SDK",
         "UnavailableMissing",
         "success",
         false,
         {kChainStart[0], kChainStart[1],
          "QV >> Could not resolve all Firebase dependencies: UnavailableMissing"}},
    };
    for (const Case& c : cases) {
        GameHooks hooks;
        TestWorld world;
        WriteRemoteConfig("{}");
        engine::LocalServiceScript::Current().analytics.dependency = c.dependency;
        engine::LocalServiceScript::Current().analytics.fetchOutcome = c.outcome;
        engine::ApplicationServices::SetInternetReachable(!c.offline);
        LoadHandler(world);
        world.Advance(2);
        // The whole list is compared, so a step that runs on after the end of the chain fails the
        // row as well as a missing one.
        EXPECT_EQ(LinesStartingWith(world.Log(), "QV >> "), c.lines) << c.what;
        EXPECT_FALSE(KVX_FirebaseHandler::FetchDataComplete) << c.what;
        // The built-in 120 and 5 tell that nothing was stored: activating even an empty
        // configuration would have replaced them with the remote defaults 60 and 3.
        EXPECT_EQ(KVX_AdIDs::idleAdTime, 120) << c.what;
        EXPECT_EQ(KVX_AdIDs::IntersitialCount, 5) << c.what;
        // The flag follows the dependency check alone, so it is set even where the fetch fails or
        // is cancelled.
        EXPECT_EQ(KVX_FirebaseHandler::Instance()->firebaseInitialized,
                  std::string(c.dependency) == "Available");
    }
    // The check itself throws: one error, and the hand-off still comes at the deadline.
    GameHooks hooks;
    TestWorld world;
    engine::LocalServiceScript::Current().analytics.throwOnCheck = true;
    LoadHandler(world);
    // Long enough for the deadline to pass. The exception must be caught and logged by the
    // handler, or the game would stay in the boot scene.
    world.Advance(3.4f);
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{
                  "QV >> initializeFB Exception: the local analytics SDK could not start its check"});
    EXPECT_EQ(ActiveScene(), "Splash");
}

TEST(KVX_FirebaseHandler, AnActivatedEmptyConfigurationStoresTheRemoteDefaultsAndDumpsThem) {
    GameHooks hooks;
    TestWorld world;
    TraceRecorder trace;
    // An empty object still activates, which is different from a failed fetch: every key then
    // falls back to its remote default.
    WriteRemoteConfig("{}");
    LoadHandler(world);
    world.Advance(1.5f);
    ASSERT_TRUE(KVX_FirebaseHandler::FetchDataComplete);
    const auto qv = LinesStartingWith(world.Log(), "QV >> ");
    // Nine lines of prefix and five more: index 9 for the fetch, 10 for the status, and 11 to 13
    // for activation, storing and the heading of the dump.
    ASSERT_EQ(qv.size(), kChainStart.size() + 5);
    EXPECT_EQ(std::vector<std::string>(qv.begin(), qv.begin() + 9), kChainStart);
    EXPECT_EQ(qv[9], "QV >> Fetch completed successfully!");
    // The fetch time differs from run to run, so only the text before it is compared.
    EXPECT_EQ(qv[10].rfind("QV >> LastFetchStatus.Success (FetchTime: ", 0), 0u) << qv[10];
    EXPECT_EQ(std::vector<std::string>(qv.begin() + 11, qv.end()),
              (std::vector<std::string>{"QV >> RemoteConfig ActivateAsync completed.",
                                        "QV >> StoreRemoteValues() called. Init=True, Fetch=True",
                                        "QV >> RemoteConfig Values Loaded:"}));
    // The lines of the dump are told apart by their two leading spaces. Several values differ from
    // the built-ins, such as idleAdTime 60 against 120, App_open_percent 100 against 40 and
    // IntersitialCount 3 against 5, which shows that the remote defaults were really stored. The
    // uneven padding is part of the compared text.
    EXPECT_EQ(LinesStartingWith(world.Log(), "  "),
              (std::vector<std::string>{"  AppOpenAfterRewardedOccurance = 1",
                                        "  idleAdTime                    = 60",
                                        "  notificationScheduleHours    = 2,4,8,24",
                                        "  notificationTestMinutes      = 0",
                                        "  App_open_percent              = 100",
                                        "  App_open_percent_For_Inter    = 100",
                                        "  App_open_count                = 1",
                                        "  App_open_count_For_InterCross = 1",
                                        "  restartCount                  = 1",
                                        "  IfNeedAppOpen                 = True",
                                        "  IfneedBanner                  = True",
                                        "  Ifsend_admob_duplicate_rev    = False",
                                        "  Ifsend_max_duplicate_rev      = False",
                                        "  IfUseSmallBanner              = True",
                                        "  IfUseMRec                     = True",
                                        "  IfUseInetstitial              = True",
                                        "  ifUseAppOpen                  = True",
                                        "  revenue_multiplier            = 1",
                                        "  IntersitialCount            = 3",
                                        "  isFirstIntersitialMax      = True",
                                        "  isSecondIntersitialMax      = True",
                                        "  isThirdIntersitialMax      = True",
                                        "  isFourthIntersitialMax      = True",
                                        "  isFifthIntersitialMax      = True",
                                        "  isSixthIntersitialMax      = True",
                                        "  isSeventhIntersitialMax      = True",
                                        "  showAppOpenBeforeInter      = False",
                                        "  UseadmobAppOpen      = True",
                                        "  UseMaxAppOpen      = False",
                                        "  UseAppOpenOnSplash      = True",
                                        "  UseAdmobBanner      = True",
                                        "  UseAdmobInter      = True",
                                        "  isPreBuild      = True"}));
    // The settings are traced when the handler is made and again when the values are stored.
    const auto settings = trace.Events("settings");
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0]["values"]["idleAdTime"], 120);
    EXPECT_EQ(settings[1]["values"]["idleAdTime"], 60);
    EXPECT_EQ(settings[1]["values"]["App_open_percent"], 100);
    EXPECT_EQ(settings[1]["values"]["revenue_multiplier"], "1");
    // The trace carries all 46 settings, more than the 33 in the dump, because settings without a
    // remote key are traced too.
    EXPECT_EQ(settings[1]["values"].size(), 46u);
}

TEST(KVX_FirebaseHandler, ActivatedValuesOverwriteTheKeyedFieldsOnlyThroughTheKeyNames) {
    struct Case {
        const char* file;
        int64_t idle;
        int64_t count;
        bool useMaxAppOpen;
        const char* multiplier;
    };
    // The second row renames a key: 45 is read from "renamed_idle", and 999 under the usual name
    // is ignored. Its quoted "7" and "true" are converted to a number and a switch. In the third
    // row "soon" and 2.5 are not whole numbers, so the remote defaults 60 and 3 are kept, not the
    // built-in 120 and 5.
    for (const Case& c : {Case{"{}", 60, 3, false, "1"},
                          Case{R"({"renamed_idle": 45, "IntersitialCount": "7", "UseMaxAppOpen": "true",
                                   "revenue_multiplier": "1.5", "idle_ad_time": 999})",
                               45, 7, true, "1.5"},
                          Case{R"({"renamed_idle": "soon", "IntersitialCount": 2.5})", 60, 3, false, "1"}}) {
        GameHooks hooks;
        TestWorld world;
        WriteRemoteConfig(c.file);
        // The handler leaves for this scene once its values are in, so it has to be registered
        // before the boot scene runs.
        engine::SceneManager::RegisterScene("Splash", content::BuildSplashScene);
        // The key name is changed while the scene is being built, before the handler has read any
        // value through it.
        world.LoadScene("Boot", [](engine::Scene&) {
            content::MakeFirebaseHandler()->GetComponent<KVX_FirebaseHandler>()->idle_ad_time =
                "renamed_idle";
        });
        world.Advance(1.5f);
        EXPECT_EQ(KVX_AdIDs::idleAdTime, c.idle) << c.file;
        EXPECT_EQ(KVX_AdIDs::IntersitialCount, c.count) << c.file;
        EXPECT_EQ(KVX_AdIDs::UseMaxAppOpen, c.useMaxAppOpen) << c.file;
        EXPECT_EQ(KVX_AdIDs::revenue_multiplier, c.multiplier) << c.file;
        EXPECT_TRUE(KVX_AdIDs::UseCrossPermotion) << "switches without a key keep their built-in value";
        // The second row gives no schedule, and the remote default has the same text as the
        // built-in value.
        EXPECT_EQ(KVX_AdIDs::notificationScheduleHours, "2,4,8,24");
    }
}

TEST(KVX_FirebaseHandler, HandsOverToSplashOnceWhenTheValuesAreInOrAtTheDeadline) {
    struct Case {
        const char* what;
        bool online;
        double fetchSeconds;
        float timeout;
        float notYet, by;  // real seconds: still in the boot scene at notYet, in "Splash" by `by`
    };
    // Each row brackets the hand-off between two times. With a 0.5 s fetch it falls between 0.7
    // and 0.95 s, and with a time-out of 3 s between 3.2 and 3.32 s. A time-out of 0.2 s gives 1.2
    // to 1.32 s, the same distance after 1 s, so shorter time-outs are raised to 1 s.
    for (const Case& c :
         {Case{"values in time", true, 0.5, 3, 0.7f, 0.95f}, Case{"no values", false, 0.5, 3, 3.2f, 3.32f},
          Case{"values late", true, 5, 3, 3.2f, 3.32f},
          Case{"a time-out below 1 s", false, 0.5, 0.2f, 1.2f, 1.32f}}) {
        GameHooks hooks;
        TestWorld world;
        TraceRecorder trace;
        WriteRemoteConfig("{\"idle_ad_time\": 30}");
        engine::ApplicationServices::SetInternetReachable(c.online);
        // At 5 s the fetch outlasts the 3 s time-out, which makes the values arrive after the
        // scene has already changed.
        engine::LocalServiceScript::Current().analytics.fetchSeconds = c.fetchSeconds;
        LoadHandler(world, c.timeout);
        world.Advance(c.notYet);
        EXPECT_EQ(ActiveScene(), "Boot") << c.what;
        // Advances by the difference, so that `by` is measured from the start and not from the
        // first check.
        world.Advance(c.by - c.notYet);
        EXPECT_EQ(ActiveScene(), "Splash") << c.what;
        // Gives the 5 s fetch time to finish and a second hand-off time to show up. The trace must
        // still hold just the two scenes, and the late value 30 must be stored.
        world.Advance(6);
        EXPECT_EQ(trace.Strings("scene", "name"), (std::vector<std::string>{"Boot", "Splash"})) << c.what;
        EXPECT_EQ(KVX_AdIDs::idleAdTime, c.online ? 30 : 120) << c.what << ": a late fetch still lands";
        ASSERT_NE(KVX_FirebaseHandler::Instance(), nullptr) << "it persists";
    }
    // Started in "Splash" already: nothing is loaded.
    GameHooks hooks;
    TestWorld world;
    TraceRecorder trace;
    // With "Splash" already active, neither the timed hand-off nor a direct RestartScene() may
    // load it again; a reload would add a second scene event.
    LoadHandler(world, 3, "Splash");
    world.Advance(5);
    KVX_FirebaseHandler::Instance()->RestartScene();
    world.Step(2);
    EXPECT_EQ(trace.Strings("scene", "name"), std::vector<std::string>{"Splash"});
}

TEST(KVX_FirebaseHandler, EventMethodsLogOneEventAndOneLineOnlyOnceCollectionIsOn) {
    GameHooks hooks;
    TestWorld world;
    // A failed dependency check leaves collection off, so the call below must drop its event and
    // its log line.
    engine::LocalServiceScript::Current().analytics.dependency = "UnavailableOther";
    KVX_FirebaseHandler* h = LoadHandler(world);
    world.Advance(1);
    h->DesignEvent("quiet");
    EXPECT_TRUE(engine::LocalAnalytics::Current().events().empty());
    EXPECT_FALSE(world.Log().Contains("FB_Design_quiet"));

    // Set by hand to open the gate without running the chain again. The flag alone decides whether
    // the event methods log.
    h->firebaseInitialized = true;
    struct Case {
        std::function<void()> call;
        const char* event;
        const char* line;
    };
    // DesignEvent and LogEventPlay send the bare name and add a prefix in the log line only, while
    // the Analytics_ methods send the prefixed text as the event name as well. Numbers are joined
    // as they are: "w" and 2 give "FB_w2", and -4 keeps its sign. The level method takes no text,
    // hence the two underscores in "FB__Mode_2_Level_3".
    const Case cases[] = {
        {[h] { h->DesignEvent("banner_shown_right_dw"); }, "banner_shown_right_dw",
         "FB_Design_banner_shown_right_dw"},
        {[h] { h->LogEventPlay("w"); }, "w", "FB_Play_w"},
        {[h] { h->Analytics_DesignEvent("e"); }, "FB_e", "FB_e"},
        {[h] { h->Analytics_ProgressionEvent_Mode("w", 2); }, "FB_w2", "FB_w2"},
        {[h] { h->Analytics_ProgressionEvent_Level(2, 3); }, "FB__Mode_2_Level_3", "FB__Mode_2_Level_3"},
        {[h] { h->Analytics_ProgressionEvent_GamePlay("x", 1, 4); }, "FB_xCharacter1Skin4",
         "FB_xCharacter1Skin4"},
        {[h] { h->Analytics_ProgressionEvent_StartWorking("x", 1, -4); }, "FB_x_Mode_1_Level_-4",
         "FB_x_Mode_1_Level_-4"},
        {[h] { h->Analytics_ProgressionEvent_CheckPoint("x", 1, 2, 3, 4); }, "FB_x_M_1_L_2_W_3_C_4",
         "FB_x_M_1_L_2_W_3_C_4"},
    };
    for (const Case& c : cases) {
        world.Log().Clear();
        // Recorded events pile up over the rows while the log is cleared, so events are compared
        // by growth and lines by the full list.
        const size_t before = engine::LocalAnalytics::Current().events().size();
        c.call();
        ASSERT_EQ(engine::LocalAnalytics::Current().events().size(), before + 1) << c.event;
        EXPECT_EQ(engine::LocalAnalytics::Current().events().back().name, c.event);
        EXPECT_EQ(world.Log().Infos(), std::vector<std::string>{c.line});
    }
}

TEST(KVX_FirebaseHandler, ALaterHandlerDestroysItselfAndTheFirstKeepsGoing) {
    GameHooks hooks;
    TestWorld world;
    KVX_FirebaseHandler* first = LoadHandler(world);
    // Held through a Ref because the object is expected to go: after the step the reference
    // compares equal to null, where a plain pointer would dangle.
    engine::Ref<engine::GameObject> second = content::MakeFirebaseHandler();
    world.Step();
    EXPECT_EQ(KVX_FirebaseHandler::Instance(), first);
    EXPECT_EQ(second, nullptr);
    // The second handler must leave before it logs its start, so it cannot begin a chain of its
    // own.
    EXPECT_EQ(LinesStartingWith(world.Log(), "QV >> KVX_FirebaseHandler Awake").size(), 1u);
}
