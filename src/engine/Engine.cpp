/*
 * Drives a scene frame by frame and owns its objects, component lists and routines. Step and Run
 * both lead to Frame, which runs the phases in a fixed order and destroys queued targets near its
 * end. Component lists, the object list and routines are walked by index while hooks change them,
 * so a removal leaves an empty entry in place and the gaps close later, once the walk is over.
 * Slot numbers kept in components and objects must match those lists at all times. Component and
 * frame hooks run inside Guarded, so one that throws is logged and the frame goes on.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/platform/Platform.h"

namespace bg {
namespace {

Engine* s_current = nullptr;

// Owns the engine that Instance() makes when there is none. Engines made elsewhere belong to their
// makers and are reached through s_current alone.
std::unique_ptr<Engine>& DefaultEngine() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

template <typename Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("unknown exception");
    }
}

// With many roles a walk reads more components, objects and transforms than the caches hold. Asking for those
// a few slots ahead lets their loads overlap the hooks that run meanwhile: first the component, then (once it
// has arrived) the transform of its object, which most hooks read.
constexpr size_t kComponentAhead = 8;
constexpr size_t kTransformAhead = 4;

// A hook list entry's component, none for a hole or a sleeping one.
Component* AwakeIn(uintptr_t e) {
    return e & 1 ? nullptr : reinterpret_cast<Component*>(e);
}

// Inlined: prefetches have no effect the compiler sees, so a call of its own would be dropped.
[[gnu::always_inline]] inline void PrefetchAhead(const std::vector<uintptr_t>& v, size_t i, size_t n) {
    // The bound keeps the look-ahead inside the walk: with n = 10, i = 1 still asks for entry 9
    // and i = 2 asks for nothing.
    if (i + kComponentAhead < n)
        if (const auto* next = reinterpret_cast<const char*>(AwakeIn(v[i + kComponentAhead]))) {
            // Two lines: the engine's part of the component and the start of its own members.
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
    if (i + kTransformAhead < n)
        if (const Component* c = AwakeIn(v[i + kTransformAhead])) __builtin_prefetch(&c->transform());
}

// Parents come before their children, so walking the result backwards reaches each child before
// its parent.
void CollectSubtree(SceneObject* root, std::vector<SceneObject*>& out) {
    out.push_back(root);
    for (Transform* child : root->transform().children())
        CollectSubtree(&child->gameObject(), out);
}

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : m_clock(clock ? std::move(clock) : std::make_unique<SystemClock>()) {
    if (s_current) Log::Error("Engine: a second engine was made; it replaces the first as the current one.");
    s_current = this;
    m_lastRealTime = m_clock->Seconds();
}

// Routine frames go first, while the components they may refer to still exist. s_current is
// cleared last, so OnDisable and OnDestroy hooks that call Instance() still find an engine, and
// only if it is this one, so that a newer engine stays current.
Engine::~Engine() {
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    m_routines.clear();
    for (SceneObject* root : RootObjects())
        DestroyObjectNow(root);
    m_objects.clear();
    if (s_current == this) s_current = nullptr;
}

Engine& Engine::Instance() {
    if (!s_current) DefaultEngine() = std::make_unique<Engine>();
    return *s_current;
}

bool Engine::HasInstance() {
    return s_current != nullptr;
}

// Clock first, so that hooks reading it during the frame see the time at the frame's end.
void Engine::Step(double dt) {
    m_clock->Advance(dt);
    Frame(dt);
}

void Engine::Run(int64_t maxFrames) {
    // Taken anew, so time spent before Run does not count as part of a frame. The first frame has
    // no predecessor to measure from and gets the nominal length, 1/60 s at the default rate.
    m_lastRealTime = m_clock->Seconds();
    double nextFrameAt = m_lastRealTime;
    bool first = true;
    for (int64_t frames = 0; !m_quit && !Platform::IsQuitRequested();) {
        const double now = m_clock->Seconds();
        const double frameSeconds = 1.0 / std::max(1, m_timing.targetFrameRate);
        const double dt = first ? frameSeconds : now - m_lastRealTime;
        first = false;
        m_lastRealTime = now;
        Frame(dt);
        if (maxFrames > 0 && ++frames >= maxFrames) break;
        // The deadline moves on from the previous deadline, not from now, so a late frame shortens
        // the next wait. At 50 frames per second with deadlines 0.02 and 0.04, a frame ending at
        // 0.03 is followed by a wait of 0.01.
        nextFrameAt += frameSeconds;
        // After a long stall, start counting again instead of racing to catch up.
        if (nextFrameAt < m_clock->Seconds() - 0.25) nextFrameAt = m_clock->Seconds();
        IdleUntil(nextFrameAt);
    }
}

// The idle wait may return early after handling an event, so it is called again with what is left
// until the deadline passes or Quit() is called.
void Engine::IdleUntil(double seconds) {
    if (m_idleWait && m_clock->runsByItself())
        for (double left = seconds - m_clock->Seconds(); left > 0 && !m_quit;
             left = seconds - m_clock->Seconds())
            Guarded([&] { m_idleWait(left); });
    m_clock->SleepUntil(seconds);
}

void Engine::Frame(double realDt) {
    auto& t = m_timing;
    // A stall is cut to maximumDeltaTime: with the default, a 2 s gap counts as a third of a
    // second, which also bounds the fixed steps below. A negative gap counts as 0.
    const double unscaled = std::clamp(realDt, 0.0, static_cast<double>(t.maximumDeltaTime));
    t.unscaledDeltaTime = static_cast<float>(unscaled);
    t.deltaTime = static_cast<float>(unscaled * t.timeScale);
    t.unscaledTime += unscaled;
    t.time += t.deltaTime;
    ++t.frameCount;

    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Transport);

    // What is left over carries into the next frame: 0.05 s with steps of 0.02 gives two steps and
    // keeps 0.01. With timeScale 0 nothing is added.
    t.fixedAccumulator += t.deltaTime;
    // A tiny tolerance so that 0.04 s of frames gives two steps despite rounding.
    while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-7) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        // Repeated in each step, so that a component made by an earlier step can have its Start
        // before its first FixedUpdate.
        RunPendingStarts();
        RunHookList(Component::kFixedUpdateList, &Component::FixedUpdate);
        RunHooks(FramePhase::PhysicsStep);
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = false;
    }
    // The tolerance can let the last step take slightly more than was there; that tiny debt is
    // dropped.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    RunPendingStarts();
    RunHookList(Component::kUpdateList, &Component::Update);
    RunRoutines();
    RunHookList(Component::kLateUpdateList, &Component::LateUpdate);

    RunHooks(FramePhase::EndOfFrame);
    // Destruction leaves holes, so Compact follows it. Compact renumbers slots and must not run
    // during a walk of the lists.
    ProcessPendingDestroy();
    Compact();
    RunHooks(FramePhase::Render);
}

void Engine::RunHookList(Component::List list, void (Component::*hook)()) {
    std::vector<ListEntry>& v = m_lists[list];
    const size_t n = v.size();  // components added during the walk wait for the next one
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(v, i, n);
        Component* c = AwakeIn(v[i]);
        if (!c || !c->m_enableNotified || !c->m_started) continue;
        // The hook may destroy c, so the entry is compared before c is read again: Unlist has then
        // left 0 there. A component that fell asleep in its hook differs too, by its low bit, and
        // stays listed.
        Guarded([c, hook] { (c->*hook)(); });
        // Still listed (not destroyed by its own hook), and the hook was the base's: never again.
        if (v[i] == reinterpret_cast<ListEntry>(c) && (c->m_baseHooks & (1u << list))) Unlist(c, list);
    }
}

void Engine::RunPendingStarts() {
    std::vector<ListEntry>& v = m_lists[Component::kPendingStartList];
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = AwakeIn(v[i]);
        if (!c || !c->m_enableNotified) continue;  // a disabled one waits until it is enabled
        // Unlisted and marked before the call, so Start runs once even if it throws.
        Unlist(c, Component::kPendingStartList);
        c->m_started = true;
        Guarded([c] { c->Start(); });
    }
}

void Engine::Unlist(Component* c, Component::List list) {
    uint32_t& slot = c->m_listSlot[list];
    if (slot == Component::kNotListed) return;
    // Emptied instead of erased: erasing would shift the entries behind it, making their stored
    // slots wrong and upsetting a walk in progress.
    m_lists[list][slot] = 0;
    slot = Component::kNotListed;
    ++m_listHoles[list];
}

void Engine::SetAsleep(Component* c, Component::List list, bool asleep) {
    const auto bit = static_cast<uint8_t>(1u << list);
    // Remembered on the component as well, so that RegisterComponent can apply it when the
    // component is not listed yet.
    c->m_sleeping = asleep ? c->m_sleeping | bit : c->m_sleeping & ~bit;
    // The entry keeps its place, so that the component wakes where it was in the order.
    if (const uint32_t slot = c->m_listSlot[list]; slot != Component::kNotListed)
        m_lists[list][slot] = reinterpret_cast<ListEntry>(c) | (asleep ? kAsleep : 0);
}

void Engine::UnlistAll(Component* c) {
    for (int list = 0; list < Component::kListCount; ++list)
        Unlist(c, static_cast<Component::List>(list));
}

void Engine::RunHooks(FramePhase phase) {
    // Hooks added meanwhile wait for the next run; the second bound in the loop covers removals
    // that shorten the list.
    const size_t n = m_hooks.size();
    for (size_t i = 0; i < n && i < m_hooks.size(); ++i) {
        if (m_hooks[i].phase != phase || !m_hooks[i].fn) continue;
        auto fn = m_hooks[i].fn;  // a hook may remove itself
        Guarded(fn);
    }
}

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    m_hooks.push_back({m_nextHookId, phase, std::move(hook)});
    return m_nextHookId++;
}

void Engine::RemoveFrameHook(HookId id) {
    std::erase_if(m_hooks, [id](const Hook& h) { return h.id == id; });
}

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* raw = obj.get();
    raw->m_engineSlot = m_objects.size();
    m_objects.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

// Every component enters every list, the pending starts included; RunHookList drops it from those
// whose hook it does not override. The shift brings the list's own sleep bit down to the lowest
// place: m_sleeping 4 gives 1 for list 2 and 0 for list 1.
void Engine::RegisterComponent(Component* c) {
    for (int list = 0; list < Component::kListCount; ++list) {
        c->m_listSlot[list] = static_cast<uint32_t>(m_lists[list].size());
        m_lists[list].push_back(reinterpret_cast<ListEntry>(c) | ((c->m_sleeping >> list) & kAsleep));
    }
}

// The pending mark makes a second call do nothing and hides an object from the Find functions at
// once, though it lives on until the end of the frame.
void Engine::Destroy(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* obj = dynamic_cast<SceneObject*>(target)) {
        if (obj->m_pendingDestroy) return;
        obj->m_pendingDestroy = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->m_pendingDestroy) return;
        c->m_pendingDestroy = true;
    }
    m_pendingDestroy.push_back(target);
}

void Engine::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* obj = dynamic_cast<SceneObject*>(target))
        DestroyObjectNow(obj);
    else if (auto* c = dynamic_cast<Component*>(target))
        DestroyComponentNow(c);
}

// The kept flag is read on roots alone; children share the fate of their root.
void Engine::ResetScene() {
    for (SceneObject* root : RootObjects())
        if (!root->keptAcrossScenes()) Destroy(root);
}

void Engine::ProcessPendingDestroy() {
    // Hooks may destroy more; keep going until nothing is pending. The list holds liveness refs
    // because destroying a parent may already have taken a pending child with it.
    while (!m_pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        batch.reserve(m_pendingDestroy.size());
        for (Object* o : m_pendingDestroy)
            batch.emplace_back(o);
        // Cleared before any hook runs, so whatever the hooks queue forms the next batch.
        m_pendingDestroy.clear();
        for (auto& ref : batch)
            if (Object* o = ref.get()) DestroyImmediate(o);
    }
}

// Works in passes over the whole subtree: every OnDisable, then every OnDestroy, then the freeing.
// A hook can therefore still reach the other members of the subtree. Each mark is cleared before
// its OnDisable, so a nested destroy does not call it twice, and a component that never awoke gets
// no OnDestroy.
void Engine::DestroyObjectNow(SceneObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    obj->m_pendingDestroy = true;
    std::vector<SceneObject*> subtree;
    CollectSubtree(obj, subtree);
    for (SceneObject* o : subtree) {
        for (auto& c : o->m_components) {
            if (c->m_enableNotified) {
                c->m_enableNotified = false;
                Guarded([&] { c->OnDisable(); });
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& c : o->m_components) {
            StopRoutines(*c);
            if (c->m_awoken) Guarded([&] { c->OnDestroy(); });
        }
    }
    // The hooks may have added children; take everything that is under the object now.
    subtree.clear();
    CollectSubtree(obj, subtree);
    if (Transform* parent = obj->transform().parent()) parent->DetachChild(&obj->transform());
    obj->transform().m_parent = nullptr;
    obj->transform().Changed();
    // Children are freed before parents: A with child B and grandchild C goes C, B, A. Components
    // leave the lists before their memory goes, so no entry points to freed memory.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->m_components) {
            c->MarkDead();
            UnlistAll(c.get());
        }
        o->MarkDead();
        m_objects[o->m_engineSlot].reset();
        ++m_objectHoles;
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c || !c->IsAlive()) return;
    c->m_pendingDestroy = true;
    if (c->m_enableNotified) {
        c->m_enableNotified = false;
        Guarded([&] { c->OnDisable(); });
    }
    StopRoutines(*c);
    if (c->m_awoken) Guarded([&] { c->OnDestroy(); });
    c->MarkDead();
    UnlistAll(c);
    auto& list = c->m_owner->m_components;
    // Frees c, so nothing may use it afterwards; the lists were cleared of it above.
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Engine::Compact() {
    // Closing the holes once they are half of a list costs at most one move per removal.
    for (int list = 0; list < Component::kListCount; ++list) {
        std::vector<ListEntry>& v = m_lists[list];
        // With 10 entries, 4 holes are left alone and 5 are closed.
        if (m_listHoles[list] == 0 || m_listHoles[list] * 2 < v.size()) continue;
        m_listHoles[list] = 0;
        size_t kept = 0;
        for (ListEntry e : v)
            if (e) {
                // The sleep bit is masked off to get the address, but the entry moves with it, so
                // a sleeper stays asleep.
                reinterpret_cast<Component*>(e & ~kAsleep)->m_listSlot[list] = static_cast<uint32_t>(kept);
                v[kept++] = e;
            }
        v.resize(kept);
    }
    if (m_objectHoles == 0 || m_objectHoles * 2 < m_objects.size()) return;
    m_objectHoles = 0;
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return !o; });
    for (size_t i = 0; i < m_objects.size(); ++i)
        m_objects[i]->m_engineSlot = i;
}

SceneObject* Engine::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& o : m_objects) {
        if (!o || o->pendingDestroy() || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (o->name() == nameOrPath) return o.get();
            continue;
        }
        // A root that has the name but not the rest of the path does not end the search; a later
        // root of the same name may have it.
        if (o->transform().parent() || o->name() != rootName) continue;
        if (Transform* t = o->transform().Find(nameOrPath.substr(slash + 1));
            t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : m_objects)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

size_t Engine::objectCount() const {
    return static_cast<size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o != nullptr; }));
}

// ---- routines ----

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    // The coroutine frame is ours from here: each way out must destroy it or hand it to
    // m_routines.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
        Log::Error("Routine could not be started: the object \"{}\" is inactive.", owner.gameObject().name());
        h.destroy();
        return 0;
    }
    const RoutineId id = m_nextRoutineId++;
    m_routines.push_back({id, &owner, owner.lifeToken(), h});
    // Runs to its first wait before StartRoutine returns. The entry is already listed, so the
    // routine can be stopped from within; the id returned may belong to one that has already
    // finished.
    ResumeRoutine(m_routines.size() - 1, h);
    return id;
}

void Engine::StopEntry(RoutineEntry& e) {
    if (!e.handle) return;
    // A routine stopping itself is still executing in its frame, so it is only flagged;
    // ResumeRoutine destroys the frame once control is back.
    if (e.id == m_runningRoutine) {
        e.stopRequested = true;
        return;
    }
    e.handle.destroy();
    // An empty handle marks the entry as finished. It stays in place until RunRoutines ends,
    // because indexes into the list are in use.
    e.handle = {};
}

void Engine::StopRoutine(RoutineId id) {
    for (auto& e : m_routines)
        if (e.id == id) StopEntry(e);
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& e : m_routines)
        if (e.owner == &owner) StopEntry(e);
}

bool Engine::IsRoutineReady(const RoutineWait& w) const {
    // Even a wait of zero lasts until the next frame.
    if (m_timing.frameCount <= w.suspendedFrame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return m_timing.time >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return m_clock->Seconds() >= w.until;
        case RoutineWait::Kind::Frames:
            return m_timing.frameCount >= w.frame;
        case RoutineWait::Kind::Until: {
            bool ready = true;
            // An empty condition counts as met, and so does one that throws, since ready keeps its
            // starting value: the error is logged and the routine goes on.
            Guarded([&] { ready = !w.condition || w.condition(); });
            return ready;
        }
    }
    return true;
}

void Engine::ResumeRoutine(size_t index, Routine::Handle h) {
    const RoutineId id = m_routines[index].id;
    // A routine may start another, which runs inside this call, so the outer id is put back
    // afterwards.
    const RoutineId outer = m_runningRoutine;
    m_runningRoutine = id;
    h.resume();
    m_runningRoutine = outer;
    // Entries may have been added while it ran; find it again by position and id.
    RoutineEntry& e = m_routines[index];
    if (e.id != id || !e.handle) return;
    if (e.stopRequested || e.handle.done()) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Engine::RunRoutines() {
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle top = m_routines[i].handle;
        if (!top) continue;
        // The entry shares the life token, so this can be asked even after the owner's memory is
        // gone.
        if (!m_routines[i].ownerLife->alive) {
            StopEntry(m_routines[i]);
            continue;
        }
        // When a routine awaits another, the innermost one holds the wait and is the one to
        // resume. For A awaiting B awaiting C, C is resumed under A's entry.
        Routine::Handle leaf = top;
        while (leaf.promise().child)
            leaf = leaf.promise().child;
        if (!IsRoutineReady(leaf.promise().wait)) continue;
        leaf.promise().wait = {};
        ResumeRoutine(i, leaf);
    }
    std::erase_if(m_routines, [](const RoutineEntry& e) { return !e.handle; });
}

}  // namespace bg
