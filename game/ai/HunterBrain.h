#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTriangulation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/HiderTarget.h"

class HunterAimRig;

// The AI hunter. It cuts the arena's navigation mesh into floors and sectors when it first runs
// and patrols them: sector to sector, searching each by turning on the spot, preferring sectors
// it has not seen for longest and that lie near, moving to the floor it searched least recently
// after a while on one. Every `perceptionInterval` it looks for hiders in its view cone and
// recognises the nearest one gradually (at once close by, faster when it moves), and listens for
// moving hiders when it sees none; what it heard, and the AI hiders' whistles, it investigates.
// A recognised hider it chases, and within `shootingDistance` it stops, aims and shoots. The match releases
// it through `startHunting` and pauses it with `SetPaused`; its timers run on scaled time, which the match
// pause does not stop, so resuming shifts them by the paused span.
class HunterBrain final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HunterBrain, 0)
    PLEXO_SINGLE_INSTANCE()

    enum class HunterState {
        Dormant = 0,
        PatrolTravel = 1,
        PatrolSearch = 2,
        FloorTransition = 3,
        InvestigateTravel = 4,
        InvestigateSearch = 5,
        Chase = 6,
        Attack = 7,
    };
    static const char* StateName(HunterState state);

    // The sectors and floors of a navigation mesh, lowest first. Parallel lists by sector and by
    // floor number; a time of -100000 means never.
    struct PatrolLayout {
        std::vector<engine::Vector3> patrolPoints;
        std::vector<float> patrolLastVisited;
        std::vector<int> patrolFloorIndices;
        std::set<std::tuple<int, int, int>> patrolCells;  // (cell x, floor, cell z)
        std::vector<float> floorHeights;
        std::vector<float> floorLastSearched;
    };
    static constexpr float kNever = -100000.0f;

    // Floors and sectors of a triangulation: every complete triangle sloping by about 34.9
    // degrees or less gives its centroid; the centroids, by height, make floors within
    // `sameFloorHeightTolerance` of each other and one sector per cell of `patrolCellSize`.
    static PatrolLayout BuildPatrolLayout(const engine::NavMeshTriangulation& triangulation,
                                          float patrolCellSize, float sameFloorHeightTolerance);
    // The floor nearest to `height`, the lower on a tie; -1 without floors.
    static int FindClosestFloorIndex(const std::vector<float>& floorHeights, float height);
    // Along the path's corners; 0 for fewer than two.
    static float CalculatePathLength(const engine::NavMeshPath& path);
    // Of the floors other than `excludedFloor`, the one searched longest ago (the lower on a tie);
    // `excludedFloor` itself when there is no other.
    static int ChooseLeastRecentlySearchedFloor(const std::vector<float>& floorLastSearched,
                                                int excludedFloor);
    // The sector of `floorIndex` the patrol goes to next from `from` at `now`: the longest unvisited
    // (never visited first), the nearer (up to 100 m), then a fixed noise of the sector's number;
    // the active sector is left out and its neighbours within 0.8 cells count 20 s fresher. The
    // lower number wins a tie; -1 when the floor has none.
    static int BestPatrolSector(const PatrolLayout& layout, int floorIndex, int activeSector,
                                engine::Vector3 from, float now, float patrolCellSize);

    // "Activation"
    bool startHunting = false;  // true starts a hunt, false sends the hunter back to dormant

    // "Hunter References"
    engine::Ref<engine::Animator> animator;
    engine::Ref<HunterAimRig> aimRig;

    // "Navigation"
    float moveSpeed = 2.35f;                           // m/s
    float acceleration = 10.0f;                        // m/s²
    float chaseRepathInterval = 0.25f;                 // s
    float turnSpeed = 420.0f;                          // degrees/s
    float patrolStoppingDistance = 0.65f;              // m
    engine::Vector2 sectorSearchDuration{2.2f, 3.8f};  // s, bounds in either order
    float minimumFloorResidence = 18.0f;               // s
    float idleScanTurnSpeed = 55.0f;                   // degrees/s
    float navMeshSampleRadius = 3.0f;                  // m
    float patrolCellSize = 4.0f;                       // m
    int cornersBeforeFloorChange = 3;
    float sameFloorHeightTolerance = 1.5f;  // m

    // "Natural Perception"
    int hiderMask = 1 << 7;
    int visibilityMask = ~0;
    float viewDistance = 20.0f;
    float fieldOfView = 125.0f;
    float verticalFieldOfView = 180.0f;
    float closeRevealDistance = 1.4f;
    float perceptionInterval = 0.12f;
    float recognitionTime = 0.45f;
    float movingRecognitionMultiplier = 0.9f;
    float lastSeenMemory = 6.0f;
    float investigationDuration = 5.0f;
    float investigationRadius = 4.5f;
    int investigationSearchPoints = 3;
    float investigationScanDuration = 1.8f;

    // "Natural Hearing"
    float hearingDistance = 10.0f;
    float minimumAudibleSpeed = 0.25f;
    float hearingReactionCooldown = 1.25f;

    // "Shooting"
    float shootingDistance = 12.0f;
    float aimBeforeShotDelay = 0.45f;
    float shotCooldown = 1.35f;
    float projectileSpeed = 18.0f;
    float projectileRadius = 0.075f;
    float projectileLifetime = 3.0f;
    engine::Color projectileColor{1.0f, 0.8f, 0.12f, 1.0f};
    int projectileCollisionMask = ~0;

    void SetPaused(bool paused);
    // Sends the hunter to the mesh near `desiredPosition` on `floorIndex` (sampled within at most
    // 1.25 m), else to the sector of that floor that is nearest horizontally plus 8 % of its path.
    bool TrySetFloorDestinationNear(engine::Vector3 desiredPosition, int floorIndex,
                                    float horizontalSearchRadius, float stoppingDistance, float& pathLength);
    bool SetDestinationNear(engine::Vector3 desiredPosition, float sampleRadius, float stoppingDistance);
    // A whistle of `source` at `soundPosition`, audible within `audibleDistance` metres.
    void HearWhistle(HiderTarget* source, engine::Vector3 soundPosition, float audibleDistance);
    // One shot at `aimPoint` from the gun's muzzle.
    void FireProjectile(engine::Vector3 aimPoint);

    // One perception tick now: sight, recognition and, when nothing is seen, hearing. The frame
    // runs one every `perceptionInterval` while the hunter hunts.
    void PerceptionTick();
    // The first of the seven sample points of `hider`'s box that a ray from the eye reaches
    // (the centre first); false when it is out of range, outside the view cone or hidden.
    bool TryGetVisiblePoint(HiderTarget* hider, engine::Vector3& visiblePoint);

    bool IsHunting() const { return startHunting && state != HunterState::Dormant && !huntComplete; }
    bool IsPaused() const { return isPaused; }
    bool HuntComplete() const { return huntComplete; }
    HiderTarget* CurrentTarget() const { return currentTarget.get(); }
    HunterState State() const { return state; }
    std::string CurrentState() const { return StateName(state); }
    engine::Vector3 EyePosition() const;

    // The timers that the pause shifts, seconds of scaled game time.
    struct Timers {
        float lastSeenTime = 0.0f;
        float nextPerceptionTime = 0.0f;
        float nextShotTime = 0.0f;
        float attackReadyTime = 0.0f;
        float patrolWaitUntil = 0.0f;
        float nextRepathTime = 0.0f;
        float nextHearingReactionTime = 0.0f;
        float nextWhistleReactionTime = 0.0f;
        float floorCommitUntil = 0.0f;
        float stateDeadline = 0.0f;
    };
    const Timers& PauseShiftedTimers() const { return timers; }
    const PatrolLayout& Patrol() const { return patrol; }
    int CommittedFloorIndex() const { return committedFloorIndex; }
    int ActivePatrolSectorIndex() const { return activePatrolSectorIndex; }
    int CornersChosenOnCommittedFloor() const { return cornersChosenOnCommittedFloor; }
    engine::NavMeshAgent* Agent() const { return agent.get(); }
    // What the senses left at the last perception tick.
    HiderTarget* SuspectedTarget() const { return suspectedTarget.get(); }
    float RecognitionProgress() const { return recognitionProgress; }
    bool CurrentTargetVisible() const { return currentTargetVisible; }
    engine::Vector3 CurrentVisibleAimPoint() const { return currentVisibleAimPoint; }
    engine::Vector3 LastSeenPosition() const { return lastSeenPosition; }
    engine::Vector3 InvestigationCenter() const { return investigationCenter; }
    int InvestigationFloorIndex() const { return investigationFloorIndex; }
    int InvestigationPointsRemaining() const { return investigationPointsRemaining; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Life cycle and the frame.
    void BeginHunting();
    bool PlaceAgentOnMesh();
    void EnterDormant();
    void Decide();
    void ForgetCaughtTarget();
    void Face();
    void StepAnimationSpeed(float speed);
    void SetState(HunterState next);
    void RelaxAim();
    bool AgentOnMesh() const;
    // Lets the agent walk, unless the match holds the hunter paused: the resume does it then.
    void SetAgentMoving();

    // Senses.
    HiderTarget* FindNearestVisibleCandidate(engine::Vector3& visiblePoint);
    void FillVisibilitySamplePoints(const engine::Bounds& box, engine::Vector3 toCentre);
    bool HasLineOfSight(const HiderTarget* hider, engine::Vector3 point);
    void AcquireTarget(HiderTarget* hider, engine::Vector3 visiblePoint);
    void ListenForMovement();
    // The one place the current target changes; `why` goes to the trace.
    void SetTarget(HiderTarget* next, const char* why);
    void DropDestroyedTarget();
    void TraceRecognition(float level, float seenDistance) const;

    // Patrol.
    void BuildPatrolPoints();
    int FindClosestFloorIndex(float height) const;
    int GetCurrentFloorIndex() const;
    void CommitToFloor(int floorIndex, bool resetCornerCount);
    void CommitToCurrentFloor(bool resetCornerCount);
    float GetSectorSearchDuration() const;
    void EnterPatrol(bool chooseImmediately);
    void UpdatePatrol();
    void PatrolSearchStep();
    void CompletePatrolSectorSearch();
    void ChoosePatrolDestination();
    void StopForSearch();
    void RotateSearchView();
    bool HasArrived() const;
    bool TrySetReachableDestination(engine::Vector3 destination, float stoppingDistance);

    // Investigation, chase and attack.
    void BeginInvestigation(engine::Vector3 center);
    void UpdateInvestigation();
    // A whistle while no target is held: re-centres a running investigation near it on the same
    // floor, else begins one there. Returns true for the re-centring.
    bool InvestigateWhistle(engine::Vector3 at);
    void EnterChase(engine::Vector3 destination);
    void EnterAttack();
    void UpdateAttack();
    // The visible point when the target showed at the last tick, else its aim point.
    engine::Vector3 AttackAimPoint() const;

    bool huntComplete = false;
    bool isPaused = false;
    bool observedHuntingFlag = false;
    bool missingReferences = false;
    HunterState state = HunterState::Dormant;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::NavMeshPath navigationPath;
    engine::NavMeshPath candidatePath;
    engine::NavMeshTriangulation levelTriangulation;
    PatrolLayout patrol;

    engine::Ref<HiderTarget> currentTarget;
    bool targetHeld = false;  // tells a destroyed target from none
    bool currentTargetVisible = false;
    engine::Vector3 currentVisibleAimPoint;
    engine::Vector3 lastSeenPosition;
    engine::Ref<HiderTarget> suspectedTarget;
    engine::Vector3 suspectedVisibleAimPoint;
    float recognitionProgress = 0.0f;

    engine::Vector3 investigationCenter;
    int investigationFloorIndex = -1;
    int investigationPointsRemaining = 0;

    Timers timers;
    int cornersChosenOnCommittedFloor = 0;
    int committedFloorIndex = -1;
    int activePatrolSectorIndex = -1;
    float pauseStartedAt = 0.0f;

    // Sight and hearing write into these, made once with the brain.
    std::array<engine::Ref<engine::Collider>, 128> perceptionHits;
    std::array<engine::RaycastHit, 32> lineOfSightHits;
    std::array<engine::Vector3, 7> visibilitySamplePoints;
};
