#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/interpolated.h"
#include "engine/physics/body_components.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
constexpr double kStepEpsilon = 1e-9;  // absorbs float rounding in the step accumulator
}

World::World(WorldSettings settings) : settings_(settings) {
    time_.fixedDeltaTime = settings.fixedDeltaTime;
}

World::~World() {
    // Services go after the objects (see the end of this destructor); objects may use them.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    for (auto& o : objects_) o->markDestroyed();
    components_.clear();
    unstarted_.clear();
    inputUpdaters_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    lateUpdaters_.clear();
    bodies_.clear();
    interpolated_.clear();
    objects_.clear();
    while (!services_.empty()) services_.pop_back();  // the newest kinds first
}

// --- The frame ---------------------------------------------------------------------------------

// The order of a frame, which the game relies on:
//  1. input: events are polled and pointer presses reach widgets (button handlers run here),
//     then the input callbacks of started components (keys set what a touch would);
//  2. physics steps owed by the scaled-time accumulator, each: fixed-step callbacks, then the
//     bodies take their requested moves, then begin-overlap contacts are delivered;
//  3. first-frame callbacks of components that have not had one;
//  4. per-frame callbacks;
//  5. routines whose wait has ended resume;
//  6. late per-frame callbacks (cameras), then drawing;
//  7. delayed destroys fall due, scene loads advance, and destroyed objects are removed.
// Removal comes last so that an object destroyed during the frame stays in memory (though every
// reference to it already reads as empty) until nothing of the frame can still touch it.
void World::runFrame(float dt) {
    inFrame_ = true;
    keepAwake_ = false;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += static_cast<double>(dt) * time_.timeScale;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    if (inputPhase) inputPhase(*this);
    runStarted(inputUpdaters_, &Component::inputUpdate);
    runPhysicsSteps();
    runStarts();
    runStarted(updaters_, &Component::update);
    runRoutines();
    runStarted(lateUpdaters_, &Component::lateUpdate);
    sampleMotion(false, time_.time);
    updateDrawTime();
    if (drawPhase) drawPhase(*this);
    runDelayedDestroys();
    advanceSceneLoads();
    removeDestroyed();
    inFrame_ = false;
}

void World::runPhysicsSteps() {
    accumulator_ += static_cast<double>(time_.unscaledDeltaTime) * time_.timeScale;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    while (accumulator_ + kStepEpsilon >= step && steps < settings_.maxStepsPerFrame) {
        physicsStep();
        accumulator_ -= step;
        ++steps;
        sampleMotion(true, time_.time - std::max(accumulator_, 0.0));
    }
    if (steps == settings_.maxStepsPerFrame && accumulator_ >= step) accumulator_ = 0;  // drop lag
    if (accumulator_ < 0) accumulator_ = 0;
}

void World::sampleMotion(bool physicsSteps, double at) {
    if (!motionSampling_) return;
    for (Interpolated* s : interpolated_) {
        if ((s->sampling == Interpolated::Sampling::PhysicsSteps) != physicsSteps) continue;
        if (s->enabled && s->gameObject().activeInHierarchy())
            s->sample(at);
        else
            s->clear();  // back in play, it starts from where it is then
    }
}

void World::setDrawLead(double seconds) {
    drawLead_ = seconds > 0 ? seconds : 0;
    updateDrawTime();
}

// Behind the newest state by a physics step and a logic frame: the newest body state is up to a
// step older than the frame, and a picture shown between frames is up to a frame later than it.
// So every moving thing has states on both sides of the moment drawn. While the game is held,
// the moment holds too.
void World::updateDrawTime() {
    const double behind =
        static_cast<double>(time_.fixedDeltaTime) + static_cast<double>(time_.unscaledDeltaTime);
    time_.drawTime = time_.time + drawLead_ * time_.timeScale - behind;
}

void World::physicsStep() {
    time_.inFixedStep = true;
    runStarted(fixedUpdaters_, &Component::fixedUpdate);
    for (Rigidbody* body : bodies_)
        if (!body->gameObject().destroyed()) body->applyPendingMove();
    physics_.updateContacts(
        [this](void* ownerA, physics::ColliderId a, void* ownerB, physics::ColliderId b) {
            deliverContact(ownerA, a, ownerB, b);
        });
    time_.inFixedStep = false;
}

void World::deliverContact(void* ownerA, physics::ColliderId, void* ownerB, physics::ColliderId) {
    auto* a = static_cast<Collider*>(ownerA);
    auto* b = static_cast<Collider*>(ownerB);
    auto deliver = [](Collider* self, Collider* other) {
        GameObject& obj = self->gameObject();
        for (std::size_t i = 0; i < obj.components().size(); ++i) {
            if (obj.destroyed() || other->gameObject().destroyed()) return;
            obj.components()[i]->onTriggerEnter(*other);
        }
    };
    deliver(a, b);
    deliver(b, a);
}

void World::runStarts() {
    // By index and up to the count at the start: components created meanwhile wait their turn.
    const std::size_t count = unstarted_.size();
    bool anyStarted = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = unstarted_[i];
        if (!c->started_ && c->awoken_ && c->enabled && c->object_->activeInHierarchy()) {
            c->started_ = true;
            anyStarted = true;
            c->start();
        }
    }
    if (anyStarted) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void World::runStarted(const std::vector<Component*>& list, void (Component::*callback)()) {
    // By index and up to the count at the start: components created meanwhile wait their turn.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabled && c->object_->activeInHierarchy()) (c->*callback)();
    }
}

void World::runRoutines() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = routines_[i];
        if (!entry.handle) continue;
        if (!entry.owner->alive) {
            entry.handle.destroy();
            entry.handle = {};
            continue;
        }
        auto& p = entry.handle.promise();
        bool due = false;
        switch (p.wait) {
            case WaitKind::Seconds:
                due = time_.time + kStepEpsilon >= p.resumeAt;
                break;
            case WaitKind::Frame:
                due = time_.frameCount >= p.resumeFrame;
                break;
            case WaitKind::Operation:
                due = p.operation->isDone();
                break;
            case WaitKind::None:
                due = true;
                break;
        }
        if (!due) continue;
        Routine::Handle h = entry.handle;
        p.wait = WaitKind::None;
        h.resume();  // may start routines, which appends to routines_
        if (h.done()) {
            h.destroy();
            routines_[i].handle = {};
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& e) { return !e.handle; }),
                    routines_.end());
}

void World::startRoutine(GameObject& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (owner.destroyed()) {
        h.destroy();
        return;
    }
    h.promise().world = this;
    routines_.push_back({h, owner.lifeToken()});
    const std::size_t index = routines_.size() - 1;
    h.resume();  // the first step runs at once
    if (h.done()) {
        h.destroy();
        routines_[index].handle = {};
    }
}

// --- Objects -----------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    hierarchyChanged();  // a new object may be what a find answers
    if (parent) o.setParent(parent, false);
    return o;
}

void World::registerComponent(Component* c) {
    components_.push_back(c);
    unstarted_.push_back(c);
    if (c->callbacks_ & Component::kInputUpdate) inputUpdaters_.push_back(c);
    if (c->callbacks_ & Component::kUpdate) updaters_.push_back(c);
    if (c->callbacks_ & Component::kFixedUpdate) fixedUpdaters_.push_back(c);
    if (c->callbacks_ & Component::kLateUpdate) lateUpdaters_.push_back(c);
    if (auto* body = dynamic_cast<Rigidbody*>(c)) bodies_.push_back(body);
    if (auto* smooth = dynamic_cast<Interpolated*>(c)) interpolated_.push_back(smooth);
    if (awakeDepth_ > 0) {
        pendingAwake_.push_back(c);
    } else {
        wake(c);
    }
}

void World::wake(Component* c) {
    c->awoken_ = true;
    ++inAwake_;
    c->awake();
    --inAwake_;
}

void World::flushAwake() {
    ++awakeDepth_;  // components created by an awake join the queue
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (c->object_->destroyed() || c->awoken_) continue;
        wake(c);
    }
    pendingAwake_.clear();
    --awakeDepth_;
}

GameObject* World::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy()) found.push_back(o.get());
    return found;
}

std::size_t World::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const auto& o) { return !o->destroyed(); }));
}

void World::destroy(GameObject* object) {
    if (!object || object->destroyed()) return;
    object->markDestroyed();
    anyDestroyed_ = true;
    // Outside a frame memory goes at once, except from inside an awake: the caller still holds
    // the object (addComponent returns into it, flushAwake walks its queue). It then goes at the
    // next removal (the next destroy from outside, frame end or scene switch).
    if (!inFrame_ && inAwake_ == 0) removeDestroyed();
}

void World::destroy(GameObject* object, float seconds) {
    if (!object || object->destroyed()) return;
    delayedDestroys_.push_back({time_.time + seconds, object->ref()});
}

void World::runDelayedDestroys() {
    for (auto& d : delayedDestroys_) {
        if (!d.object) continue;
        if (time_.time + kStepEpsilon >= d.at) {
            destroy(d.object.get());
            d.object.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
}

void World::removeDestroyed() {
    if (!anyDestroyed_ || removing_) return;  // a destructor that destroys waits for the next
    anyDestroyed_ = false;
    removing_ = true;
    // Routines of destroyed objects go first: their frames may refer to the components.
    for (auto& r : routines_) {
        if (r.handle && !r.owner->alive) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
    const auto gone = [](const Component* c) { return c->object_->destroyed(); };
    for (auto* list :
         {&components_, &unstarted_, &inputUpdaters_, &updaters_, &fixedUpdaters_, &lateUpdaters_})
        std::erase_if(*list, gone);
    std::erase_if(pendingAwake_, [](Component* c) { return c->object_->destroyed(); });
    std::erase_if(bodies_, [](Rigidbody* b) { return b->gameObject().destroyed(); });
    std::erase_if(interpolated_, [](Interpolated* s) { return s->gameObject().destroyed(); });
    for (auto& o : objects_) {
        if (!o->destroyed()) {
            std::erase_if(o->children_, [](GameObject* c) { return c->destroyed(); });
        } else if (o->parent_ && !o->parent_->destroyed()) {
            o->parent_ = nullptr;
            hierarchyChanged();
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed(); });
    removing_ = false;
}

// --- Templates ---------------------------------------------------------------------------------

void World::registerTemplate(const std::string& path, TemplateBuilder builder) {
    templates_[path] = std::move(builder);
}

void World::addTemplateResolver(TemplateResolver resolver) {
    resolvers_.push_back(std::move(resolver));
}

bool World::hasTemplate(const std::string& path) const {
    return templates_.count(path) != 0;
}

GameObject* World::instantiate(const std::string& path, Vec3 position, float rotation) {
    AwakeBatch batch(*this);
    GameObject* root = nullptr;
    if (auto it = templates_.find(path); it != templates_.end()) {
        root = &it->second(*this);
    } else {
        std::string error;
        for (auto& resolve : resolvers_) {
            error.clear();
            root = resolve(*this, path, error);
            if (root || !error.empty()) break;
        }
        if (!root) {
            setError(error.empty() ? "unknown template '" + path + "'" : error);
            return nullptr;
        }
    }
    root->setPosition(position);
    root->setRotation(rotation);
    return root;
}

// --- Scenes ------------------------------------------------------------------------------------

void World::registerScene(const std::string& name, SceneDef def) {
    scenes_[name] = std::move(def);
}

bool World::hasScene(const std::string& name) const {
    return scenes_.count(name) != 0;
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, def] : scenes_) names.push_back(name);
    return names;
}

bool World::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        setError("unknown scene '" + name + "'");
        return false;
    }
    if (inFrame_) {
        pendingScene_ = name;
    } else {
        for (auto& step : scenes_[name].loadSteps) step(*this);
        switchScene(name);
    }
    return true;
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(const std::string& name) {
    if (!hasScene(name)) {
        setError("unknown scene '" + name + "'");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    asyncLoads_.push_back(op);
    return op;
}

void World::advanceSceneLoads() {
    if (pendingScene_) {
        std::string name = *pendingScene_;
        pendingScene_.reset();
        asyncLoads_.clear();
        for (auto& step : scenes_[name].loadSteps) step(*this);
        switchScene(name);
        return;
    }
    if (asyncLoads_.empty()) return;
    auto op = asyncLoads_.front();
    const auto& steps = scenes_[op->scene_].loadSteps;
    if (op->stepsDone_ < steps.size()) {
        steps[op->stepsDone_++](*this);
        op->progress_ = static_cast<float>(op->stepsDone_) / static_cast<float>(steps.size() + 1);
        return;
    }
    asyncLoads_.erase(asyncLoads_.begin());
    op->progress_ = 1;
    op->done_ = true;
    switchScene(op->scene_);
}

void World::switchScene(const std::string& name) {
    for (auto& o : objects_) {
        const GameObject* root = o.get();
        while (root->parent_) root = root->parent_;
        if (!root->keepOnSceneLoad) o->markDestroyed();
    }
    anyDestroyed_ = true;
    removeDestroyed();
    activeScene_ = name;
    // A scene starts with no physics time owed, so that it plays the same however long the
    // frames before it ran.
    accumulator_ = 0;
    if (onSceneSwitch) onSceneSwitch(*this, name);
    AwakeBatch batch(*this);
    if (scenes_[name].build) scenes_[name].build(*this);
}

void World::setError(std::string message) {
    lastError_ = std::move(message);
}

void World::stopWithError(std::string message) {
    if (!fatalError_.empty()) return;
    log().error(message);
    fatalError_ = std::move(message);
}

}  // namespace engine
