#pragma once
// World: owns the objects, runs the frame loop, and holds the engine's services (time, physics,
// routines, scenes, templates, random numbers, clock, log and preferences).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rates.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Interpolated;
class Prefs;
class Rigidbody;

// Builds an object tree; returns its root.
using TemplateBuilder = std::function<GameObject&(World&)>;
// Resolves a template path the registry does not know (e.g. "Levels/..." from asset files).
// Returns nullptr and writes `error` when it cannot.
using TemplateResolver =
    std::function<GameObject*(World&, const std::string& path, std::string& error)>;

struct WorldSettings {
    float fixedDeltaTime = static_cast<float>(1 / kDefaultPhysicsRate);  // physics step length
    int maxStepsPerFrame = kMaxStepsPerFrame;  // catch-up cap; lag beyond it is dropped
};

class World {
  public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- The frame -------------------------------------------------------------------------
    // Runs one frame of `dt` real seconds: input, physics steps, first frames, updates,
    // routines, late updates and drawing, then removal of destroyed objects and scene switches.
    void runFrame(float dt);
    // Hooks for the front end: events and pointer delivery (step 1), drawing (end of step 6).
    std::function<void(World&)> inputPhase;
    std::function<void(World&)> drawPhase;

    const Time& time() const { return time_; }
    // Something that moves in real time while the game's time is held (a countdown, a load
    // under way) asks for the next frame: a held window that is otherwise still waits for
    // events instead of running frames. Asked again each frame it is needed.
    void keepAwake() { keepAwake_ = true; }
    bool keptAwake() const { return keepAwake_; }
    // Real seconds between the newest logic frame and the moment the next picture is shown
    // (the front end's pacer knows; 0 when pictures come with logic frames): sets drawTime.
    void setDrawLead(double seconds);
    // Whether Interpolated objects keep their history (on by default): a run that draws no
    // pictures in motion (the logic alone, or only a last picture) need not pay for it.
    void setMotionSampling(bool on) { motionSampling_ = on; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // Logic frames the front end runs for each one real time owes: 1 as a rule, more to play a
    // recording back fast, 0 to hold it. Unlike the time scale it leaves every frame as it is,
    // so a recording played back at any speed stays true to itself.
    void setLogicFramesPerFrame(int n) { logicFramesPerFrame_ = n < 0 ? 0 : n; }
    int logicFramesPerFrame() const { return logicFramesPerFrame_; }
    void setFixedDeltaTime(float dt) { time_.fixedDeltaTime = dt; }

    // --- Objects ---------------------------------------------------------------------------
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Live objects (not destroyed), in creation order.
    GameObject* find(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    // Counts changes to any object's activity, parent or life: objects keep their
    // activeInHierarchy answer until it moves.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void hierarchyChanged() { ++hierarchyVersion_; }
    // Marks the object and its children destroyed at once; memory is released at frame end
    // (outside a frame at once, or at the next removal when called from an awake).
    void destroy(GameObject* object);
    // Destroys the object after `seconds` of scaled time (if it still exists then).
    void destroy(GameObject* object, float seconds);
    std::size_t objectCount() const;  // live objects

    // --- Templates ---------------------------------------------------------------------------
    void registerTemplate(const std::string& path, TemplateBuilder builder);
    void addTemplateResolver(TemplateResolver resolver);
    bool hasTemplate(const std::string& path) const;
    // Builds the template at a world position and rotation; awake runs on all its components
    // once the whole tree exists. Returns nullptr (and sets lastError) for an unknown path.
    GameObject* instantiate(const std::string& path, Vec3 position = {}, float rotation = 0);

    // Groups object creation so that awake runs once the whole group has been built.
    class AwakeBatch {
      public:
        explicit AwakeBatch(World& w) : world_(w) { ++world_.awakeDepth_; }
        ~AwakeBatch() {
            if (--world_.awakeDepth_ == 0) world_.flushAwake();
        }

      private:
        World& world_;
    };

    // --- Scenes ------------------------------------------------------------------------------
    void registerScene(const std::string& name, SceneDef def);
    bool hasScene(const std::string& name) const;
    // The registered scenes' names, in alphabetical order.
    std::vector<std::string> sceneNames() const;
    // Switches scene at the end of the current frame (or at once when no frame is running).
    // Returns false (and sets lastError) for an unknown scene.
    bool loadScene(const std::string& name);
    // Starts an asynchronous load; nullptr for an unknown scene.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    // Called as a scene is switched to: the old scene's objects are gone, the new one's not yet
    // built.
    std::function<void(World&, const std::string&)> onSceneSwitch;

    // --- Routines ----------------------------------------------------------------------------
    void startRoutine(GameObject& owner, Routine routine);
    std::size_t routineCount() const { return routines_.size(); }

    // --- Services ----------------------------------------------------------------------------
    physics::World& physics() { return physics_; }
    Random& random() { return random_; }
    Clock& clock() { return clock_; }
    Log& log() { return log_; }
    // Persistent preferences; nullptr until a store is attached.
    Prefs* prefs() const { return prefs_; }
    void setPrefs(Prefs* prefs) { prefs_ = prefs; }

    // Front-end services (assets, input, audio, interface, screen) by type; nullptr when absent.
    // The world owns them and releases them after its objects.
    // Looked up by a number each type draws once: components look services up every frame.
    template <class T>
    T* service() const {
        const std::size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
    }
    template <class T>
    T& setService(std::shared_ptr<T> s) {
        T& ref = *s;
        const std::size_t slot = serviceSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1);
        services_[slot] = std::shared_ptr<void>(std::move(s));
        return ref;
    }

    // The last error of a failed lookup (template, scene), for the caller to report.
    const std::string& lastError() const { return lastError_; }
    void setError(std::string message);

    // A fault that leaves nothing worth running (an asset the game cannot play without): the
    // message is logged, and the app stops after this frame and exits with it. The first one
    // counts.
    void stopWithError(std::string message);
    const std::string& fatalError() const { return fatalError_; }

  private:
    friend class Component;
    friend class GameObject;
    friend class Collider;
    friend struct WaitForSeconds;
    friend struct NextFrame;
    friend struct WaitForOperation;

    void registerComponent(Component* c);
    void flushAwake();
    void wake(Component* c);  // runs its awake, marked as inside one
    void runPhysicsSteps();
    // Interpolated objects of one sampling take their positions, holding for game time `at`.
    void sampleMotion(bool physicsSteps, double at);
    void updateDrawTime();
    void physicsStep();
    void runStarts();
    // Calls `callback` on every started, active component of `list`, in creation order.
    void runStarted(const std::vector<Component*>& list, void (Component::*callback)());
    void runRoutines();
    void runDelayedDestroys();
    void removeDestroyed();
    void advanceSceneLoads();
    void switchScene(const std::string& name);
    void deliverContact(void* ownerA, physics::ColliderId a, void* ownerB, physics::ColliderId b);

    struct RoutineEntry {
        Routine::Handle handle;
        std::shared_ptr<LifeToken> owner;
    };
    struct DelayedDestroy {
        double at;
        Ref<GameObject> object;
    };

    Time time_;
    WorldSettings settings_;
    double accumulator_ = 0;
    bool inFrame_ = false;
    bool keepAwake_ = false;

    std::uint64_t hierarchyVersion_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // In creation order, as components_: those not started yet, and those that declare each
    // per-frame callback (most declare one or two of the four).
    std::vector<Component*> unstarted_;
    std::vector<Component*> inputUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingAwake_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Interpolated*> interpolated_;
    double drawLead_ = 0;
    bool motionSampling_ = true;
    int logicFramesPerFrame_ = 1;
    int awakeDepth_ = 0;
    int inAwake_ = 0;  // awake callbacks running
    bool anyDestroyed_ = false;
    bool removing_ = false;  // inside removeDestroyed
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<RoutineEntry> routines_;

    std::map<std::string, TemplateBuilder> templates_;
    std::vector<TemplateResolver> resolvers_;
    std::map<std::string, SceneDef> scenes_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

    physics::World physics_;
    Random random_;
    Clock clock_;
    Log log_;
    Prefs* prefs_ = nullptr;
    std::string lastError_;
    std::string fatalError_;
    // Inline, so that code using services links without the rest of the world (fuzz targets).
    static std::size_t nextServiceSlot() {
        static std::atomic<std::size_t> next{0};
        return next++;
    }
    template <class T>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }
    std::vector<std::shared_ptr<void>> services_;  // by serviceSlot<T>()
};

}  // namespace engine
