/*
 * Drives a game from creation to shutdown: it builds node trees from prototypes, runs the
 * controllers' callbacks and steps the services once a frame. Scenes, templates and copies of
 * living nodes all pass through Instantiate, a living node being turned into a Proto by
 * CaptureProto first. A new tree is linked and filled before it is activated; activation runs
 * Awake and OnEnable and queues controllers for RunStarts, after which RunUpdates takes them up.
 * Destroy marks a subtree and leaves the deletion to the end of the step, where scene changes
 * asked for by LoadScene or LoadSceneAsync also happen. The engine constructed last is the current
 * one, and its destructor puts the one before it back.
 */
#include "platform/engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/base/current.h"
#include "platform/registry/classdb.h"

namespace aha {
namespace {
// The engine that Get returns. It is not owned here; MakeCurrent sets it together with the current
// services, so the two must not be changed apart.
Engine* gCurrent = nullptr;

std::string DefaultContentDir() {
    return std::string(AHA_SOURCE_DIR) + "/content";
}

// Copies the view's value into a new object, so nodes built from one prototype never share a view.
// An absent view leaves the node's pointer null.
template <class V>
void CopyView(const std::optional<V>& from, std::unique_ptr<V>& to) {
    if (from) to = std::make_unique<V>(*from);
}
template <class V>
void CaptureView(const std::unique_ptr<V>& from, std::optional<V>& to) {
    if (from) to = *from;
}

// Turns stored bindings, which name a node by its index in the tree and an operation by its name,
// into pointers to a live controller and its declaration. It needs the whole tree built, since a
// binding may point at a node later in the list. Order is kept, and bindings that find no target
// are left out.
Bindings ResolveBindings(const std::vector<ProtoBinding>& pbs, const std::vector<Node*>& nodes,
                         const Resolver& r, const std::string& where) {
    Bindings out;
    for (auto& pb : pbs) {
        // An index out of range, such as the -1 of an unset target, is dropped without a word; a
        // target that lacks the operation is logged below.
        Node* target = pb.node >= 0 && pb.node < static_cast<int>(nodes.size()) ? nodes[pb.node] : nullptr;
        if (!target) continue;
        Controller* ctl = nullptr;
        const OpDecl* op = nullptr;
        for (auto& c : target->controllers()) {
            // An empty class name lets any controller match, and a named one also admits derived
            // classes. The first controller that has the operation wins, so the order of
            // controllers on the node matters.
            if (!pb.className.empty() &&
                !(c->classInfo() && c->classInfo()->IsA(ClassDB::Find(pb.className))))
                continue;
            if (c->classInfo())
                if (auto* o = c->classInfo()->FindOp(pb.method)) {
                    ctl = c.get();
                    op = o;
                    break;
                }
        }
        if (!op) {
            LogWarning(where + ": no operation " + pb.method + " on " + target->name);
            continue;
        }
        Binding b;
        b.target = ctl;
        b.op = op;
        // The declared type picks which field of the stored argument is read. A node argument is
        // looked up through the resolver, so it ends up pointing into the new tree rather than at
        // the prototype.
        switch (pb.argType) {
            case ArgType::None:
                break;
            case ArgType::Int:
                b.arg = pb.arg.i;
                break;
            case ArgType::Float:
                b.arg = pb.arg.f;
                break;
            case ArgType::Text:
                b.arg = pb.arg.s;
                break;
            case ArgType::Node:
                b.arg = Ref<Node>(r.NodeAt(pb.arg));
                break;
        }
        out.push_back(std::move(b));
    }
    return out;
}

// The reverse of ResolveBindings: live pointers become an index, a class name and an operation
// name. A binding whose controller has gone is left out.
std::vector<ProtoBinding> CaptureBindings(const Bindings& bs, const Capturer& cap) {
    std::vector<ProtoBinding> out;
    for (auto& b : bs) {
        Controller* c = b.target.get();
        if (!c || !b.op) continue;
        ProtoBinding pb;
        pb.node = cap.indexOf(c->node());
        if (pb.node < 0) continue;  // bindings to outside the copy are not carried over
        pb.className = c->className();
        pb.method = b.op->name;
        pb.argType = b.op->arg;
        // At most one of these tests succeeds, as the variant holds one alternative; with none of
        // them the stored argument keeps its defaults.
        if (auto* i = std::get_if<int>(&b.arg)) pb.arg.i = *i;
        if (auto* f = std::get_if<float>(&b.arg)) pb.arg.f = *f;
        if (auto* s = std::get_if<std::string>(&b.arg)) pb.arg.s = *s;
        if (auto* n = std::get_if<Ref<Node>>(&b.arg)) pb.arg = CaptureNode(n->get(), cap);
        out.push_back(std::move(pb));
    }
    return out;
}
}  // namespace

// ---- engine -------------------------------------------------------------------------------
struct Engine::AsyncState {
    // Shared with the caller of LoadSceneAsync, who reads the progress from it and sets
    // allowActivation on it.
    std::shared_ptr<AsyncLoad> op;
    std::string file;
    // Null until StepAsyncLoad has taken the parsed file.
    std::shared_ptr<const Proto> proto;
    // Steps since the load was asked for, counted also while activation is held back.
    int frames = 0;
};

Engine::Engine(const EngineOptions& o)
    : options_(o), content_(o.contentDir.empty() ? DefaultContentDir() : o.contentDir) {
    // Remembered for the destructor. Engines therefore nest like a stack and have to be destroyed
    // in the reverse order of their creation.
    previous_ = gCurrent;
    // Done before the rest of the setup, so that whatever asks for the current engine or its
    // services during it gets this one.
    MakeCurrent(this);
    log_.SetEcho(o.echoLog);
    audio_.SetSoundDir(content_.dir() + "/sounds");
    random_.Seed(o.seed);
    if (!o.date.empty()) {
        int y, m, d;
        if (Clock::ParseDate(o.date, y, m, d))
            clock_.SetDate(y, m, d);
        else
            LogWarning("engine: --date wants YYYY-MM-DD, got " + o.date);
    }
    ads_.SetFill(o.ads);
    services_.SetDesktop(true, o.headless);
    std::string dir = o.dataDir;
    if (dir.empty()) {
        // SDL allocates the path and returns null when it has none to give. It must be freed with
        // SDL_free, hence the copy into dir first; the fallback is a folder relative to the
        // working directory.
        if (char* p = SDL_GetPrefPath("AhaGames", "Aha")) {
            dir = p;
            SDL_free(p);
        } else {
            dir = ".aha-data";
        }
    }
    prefs_.Open(dir);
    if (!o.storeTrace.empty()) prefs_.TraceSaves(o.storeTrace);
}

Engine::~Engine() {
    // Saving comes first, while everything is still alive. Tasks and tweens go before the nodes,
    // since their callbacks may refer to nodes about to be deleted.
    prefs_.Save();
    tasks_.Clear();
    tweens_.Clear();
    while (!roots_.empty()) {
        Node* r = roots_.back();
        // Taken off the list before the delete, so roots_ never holds a pointer to a node already
        // freed.
        roots_.pop_back();
        delete r;
    }
    // Last, so that code run by the deletions above still finds this engine as the current one.
    MakeCurrent(previous_);
}

// Switches the engine, the world and each current service as one set; null clears them all.
void Engine::MakeCurrent(Engine* e) {
    gCurrent = e;
    World::SetCurrent(e);
    Current<Log>::set(e ? &e->log_ : nullptr);
    Current<Tweens>::set(e ? &e->tweens_ : nullptr);
    Current<Tasks>::set(e ? &e->tasks_ : nullptr);
    Current<Random>::set(e ? &e->random_ : nullptr);
    Current<Physics>::set(e ? &e->physics_ : nullptr);
    Current<Animation>::set(e ? &e->animation_ : nullptr);
    Current<AdsSdk>::set(e ? &e->ads_ : nullptr);
}

// Needs a current engine, as the pointer is not checked; HasCurrent tells whether there is one.
Engine& Engine::Get() {
    return *gCurrent;
}
bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

// The new node is linked under its parent or, without one, among the roots, which the destructor
// deletes. No callbacks run here, as a fresh node has no controllers yet.
Node* Engine::CreateNode(const std::string& name, Node* parent) {
    Node* n = new Node(name);
    if (parent) {
        n->parent_ = parent;
        parent->children_.push_back(n);
    } else {
        roots_.push_back(n);
    }
    return n;
}

// Adding a node that is already a root changes nothing, so it is not walked or updated twice.
void Engine::AddRoot(Node* n) {
    if (std::find(roots_.begin(), roots_.end(), n) == roots_.end()) roots_.push_back(n);
}
void Engine::RemoveRoot(Node* n) {
    auto it = std::find(roots_.begin(), roots_.end(), n);
    if (it != roots_.end()) roots_.erase(it);
}

Node* Engine::Instantiate(const Template& t, Node* parent, bool keepWorld) {
    if (!t.proto) {
        LogWarning("engine: instantiate of an empty template" + (t.path.empty() ? "" : " " + t.path));
        return nullptr;
    }
    return Instantiate(*t.proto, parent, keepWorld);
}

// Builds in two passes. The first creates all nodes with their views and controllers; the second
// fills in controller fields and bindings, which may refer to any node of the tree, also one later
// in the list.
Node* Engine::Instantiate(const Proto& proto, Node* parent, bool keepWorld) {
    if (proto.nodes.empty()) return nullptr;
    std::vector<Node*> nodes;
    nodes.reserve(proto.nodes.size());
    for (auto& pn : proto.nodes) {
        Node* n = new Node(pn.name);
        // Set directly rather than through SetActive, so no callback runs on a half-built tree.
        n->active_ = pn.active;
        n->localPosition = pn.position;
        n->localRotation = pn.rotation;
        n->localScale = pn.scale;
        n->ui = pn.ui;
        n->rectSize = pn.rectSize;
        CopyView(pn.sprite, n->sprite);
        CopyView(pn.text, n->text);
        CopyView(pn.image, n->image);
        CopyView(pn.button, n->button);
        CopyView(pn.pointerEvents, n->pointerEvents);
        CopyView(pn.inputField, n->inputField);
        CopyView(pn.collider, n->collider);
        CopyView(pn.body, n->body);
        CopyView(pn.sortGroup, n->sortGroup);
        CopyView(pn.animator, n->animator);
        CopyView(pn.simpleAnimation, n->simpleAnimation);
        CopyView(pn.skeleton, n->skeleton);
        CopyView(pn.audio, n->audio);
        CopyView(pn.particles, n->particles);
        CopyView(pn.twist, n->twist);
        CopyView(pn.pinch, n->pinch);
        // Only nodes already made are in the list, so a parent must stand before its children in
        // the prototype. CaptureProto numbers them that way. Siblings keep the order of the list.
        if (pn.parent >= 0 && pn.parent < static_cast<int>(nodes.size())) {
            n->parent_ = nodes[pn.parent];
            nodes[pn.parent]->children_.push_back(n);
        }
        for (auto& pc : pn.controllers) {
            if (!pc.cls || !pc.cls->createController) continue;
            auto c = pc.cls->createController();
            c->node_ = n;
            c->classInfo_ = pc.cls;
            c->enabled_ = pc.enabled;
            n->controllers_.push_back(std::move(c));
        }
        nodes.push_back(n);
    }
    Resolver r;
    r.nodes = &nodes;
    r.templateAt = [this](const std::string& p) { return content_.GetTemplate(p); };
    r.assetAt = [this](const std::string& p) { return content_.GetAsset(p); };
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto& pn = proto.nodes[i];
        Node* n = nodes[i];
        for (size_t k = 0; k < pn.controllers.size() && k < n->controllers_.size(); ++k)
            for (auto& [decl, value] : pn.controllers[k].values)
                decl->apply(n->controllers_[k].get(), value, r);
        std::string where = proto.path + ": " + pn.name;
        // Bindings bring a button or pointer view into being where the prototype has none, whereas
        // onEndEdit is resolved only on a node that already has an input field.
        if (!pn.onClick.empty()) {
            if (!n->button) n->button = std::make_unique<ButtonView>();
            n->button->onClick = ResolveBindings(pn.onClick, nodes, r, where);
        }
        if (!pn.onDown.empty() || !pn.onUp.empty() || !pn.onSlide.empty()) {
            if (!n->pointerEvents) n->pointerEvents = std::make_unique<PointerEventsView>();
            n->pointerEvents->onDown = ResolveBindings(pn.onDown, nodes, r, where);
            n->pointerEvents->onUp = ResolveBindings(pn.onUp, nodes, r, where);
            n->pointerEvents->onSlide = ResolveBindings(pn.onSlide, nodes, r, where);
        }
        if (!pn.onEndEdit.empty() && n->inputField)
            n->inputField->onEndEdit = ResolveBindings(pn.onEndEdit, nodes, r, where);
    }
    Node* root = nodes[0];
    // With keepWorld the stored position is taken as a place in the world. The root is linked
    // first and positioned after, because the local position depends on the parent. Without
    // rotation or scale, a stored x of 6 under a parent at x = 2 becomes a local x of 4.
    if (keepWorld || !parent) {
        root->parent_ = nullptr;
        if (parent) {
            Vec3 wp = root->localPosition;
            root->parent_ = parent;
            parent->children_.push_back(root);
            root->SetPosition(wp);
        } else {
            roots_.push_back(root);
        }
    } else {
        root->parent_ = parent;
        parent->children_.push_back(root);
    }
    // Activation is the last step: an Awake run by it sees its fields filled, its bindings
    // resolved and the tree linked to its parent. Under an inactive parent it has to wait until
    // the parent is switched on.
    if (root->activeInHierarchy()) root->PropagateActive(true);
    return root;
}

// Describes a live subtree as a prototype. The first walk gives each node its index; only then are
// views, bindings and fields captured, as these may refer to nodes anywhere in the subtree.
Proto CaptureProto(const Node* root) {
    Proto p;
    std::unordered_map<const Node*, int> index;
    std::vector<const Node*> order;
    std::vector<std::pair<const Node*, int>> stack{{root, -1}};
    while (!stack.empty()) {
        auto [n, parent] = stack.back();
        stack.pop_back();
        int i = static_cast<int>(order.size());
        index[n] = i;
        order.push_back(n);
        ProtoNode pn;
        pn.name = n->name;
        pn.parent = parent;
        pn.active = n->activeSelf();
        pn.position = n->localPosition;
        pn.rotation = n->localRotation;
        pn.scale = n->localScale;
        pn.ui = n->ui;
        pn.rectSize = n->rectSize;
        p.nodes.push_back(std::move(pn));
        auto& ch = n->children();
        // Pushed in reverse because the stack hands back the last one first. For children A and B
        // the order is root, A, A's subtree, B: parents come before children and siblings keep
        // their order.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back({*it, i});
    }
    Capturer cap;
    // Gives -1 for a node outside the captured subtree. The lambda refers to the local index map,
    // so the capturer must not outlive this call.
    cap.indexOf = [&](const Node* n) {
        auto it = index.find(n);
        return it == index.end() ? -1 : it->second;
    };
    for (size_t i = 0; i < order.size(); ++i) {
        const Node* n = order[i];
        ProtoNode& pn = p.nodes[i];
        CaptureView(n->sprite, pn.sprite);
        CaptureView(n->text, pn.text);
        CaptureView(n->image, pn.image);
        CaptureView(n->button, pn.button);
        CaptureView(n->pointerEvents, pn.pointerEvents);
        CaptureView(n->inputField, pn.inputField);
        CaptureView(n->collider, pn.collider);
        CaptureView(n->body, pn.body);
        CaptureView(n->sortGroup, pn.sortGroup);
        CaptureView(n->animator, pn.animator);
        CaptureView(n->simpleAnimation, pn.simpleAnimation);
        CaptureView(n->skeleton, pn.skeleton);
        CaptureView(n->audio, pn.audio);
        CaptureView(n->particles, pn.particles);
        CaptureView(n->twist, pn.twist);
        CaptureView(n->pinch, pn.pinch);
        if (n->button) pn.onClick = CaptureBindings(n->button->onClick, cap);
        if (n->pointerEvents) {
            pn.onDown = CaptureBindings(n->pointerEvents->onDown, cap);
            pn.onUp = CaptureBindings(n->pointerEvents->onUp, cap);
            pn.onSlide = CaptureBindings(n->pointerEvents->onSlide, cap);
        }
        if (n->inputField) pn.onEndEdit = CaptureBindings(n->inputField->onEndEdit, cap);
        // The copied views still hold live bindings to the original's controllers. Instantiate
        // overwrites a list only when there are captured bindings for it, so without this a button
        // bound solely to nodes outside the copy would keep its old targets.
        if (pn.button) pn.button->onClick.clear();
        if (pn.pointerEvents)
            pn.pointerEvents->onDown.clear(), pn.pointerEvents->onUp.clear(),
                pn.pointerEvents->onSlide.clear();
        if (pn.inputField) pn.inputField->onEndEdit.clear();
        for (auto& c : n->controllers()) {
            if (!c->classInfo()) continue;
            ProtoController pc;
            pc.cls = c->classInfo();
            pc.enabled = c->enabled();
            c->classInfo()->ForEachField(
                [&](const FieldDecl& f) { pc.values.emplace_back(&f, f.capture(c.get(), cap)); });
            pn.controllers.push_back(std::move(pc));
        }
    }
    return p;
}

// Copies a living node by way of a temporary prototype. The copy gets its own views and
// controllers, and references captured by index lead into the copy.
Node* Engine::Instantiate(const Node* original, Node* parent, bool keepWorld) {
    if (!original) return nullptr;
    Proto p = CaptureProto(original);
    p.nodes[0].active = original->activeSelf();
    // Instantiate reads the root's position as a world position when keepWorld is set, so the
    // local one captured above is replaced.
    if (keepWorld) p.nodes[0].position = original->position();
    return Instantiate(p, parent, keepWorld);
}

// Marks the whole subtree at once but deletes nothing until FlushDestroys, so pointers held during
// the step stay usable. After a parent has been destroyed, a call for its child returns early, as
// the child is already marked.
void Engine::Destroy(Node* n) {
    if (!n || n->destroyed_) return;
    n->Walk([](Node* d) { d->destroyed_ = true; });
    pendingDestroy_.push_back(n);
}

// Returns the first match in walking order, or null. The walk is not cut short, so the callback
// ignores further nodes once one is found. An empty part matches any name.
Node* Engine::FindContains(const std::string& part, bool includeInactive) const {
    Node* found = nullptr;
    WalkAll([&](Node* n) {
        if (found || n->destroyed_) return;
        if (!includeInactive && !n->activeInHierarchy()) return;
        if (n->name.find(part) != std::string::npos) found = n;
    });
    return found;
}

// ---- lifecycle ------------------------------------------------------------------------------
void Engine::NodeActivated(Node* n) {
    // Awake and OnEnable may switch the node off or delete it. The weak reference is tested before
    // the node is touched again, and the loop goes by index because controllers may be added
    // meanwhile.
    Ref<Node> ref(n);
    for (size_t i = 0; i < n->controllers_.size(); ++i) {
        Ref<Controller> c(n->controllers_[i].get());
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (!ref || !n->activeInHierarchy()) return;  // Awake switched it off again
        // enabledCalled_ pairs each OnEnable with one OnDisable, so a nested activation does not
        // call it twice. Start is only queued here, to run in RunStarts.
        if (c && c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
            if (!c->started_) pendingStart_.push_back(c);
        }
        if (!ref || !n->activeInHierarchy()) return;
    }
    // Reached only if the node is still active after all the callbacks.
    animation_.NodeEnabled(n);
}

// OnDisable goes only to controllers that had OnEnable, but tasks are stopped for each controller,
// including disabled ones.
void Engine::NodeDeactivated(Node* n) {
    for (size_t i = 0; i < n->controllers_.size(); ++i) {
        Controller* c = n->controllers_[i].get();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        tasks_.OwnerStopped(c);
    }
}

// Brings a controller added to an active node through Awake and OnEnable at once. On an inactive
// node nothing happens; NodeActivated does the same work when the node is switched on.
void Engine::ControllerAdded(Controller* c) {
    if (!c->node_ || !c->node_->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && c->node_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) pendingStart_.push_back(c);
    }
}

void Engine::ControllerStopped(Controller* c) {
    tasks_.OwnerStopped(c);
}

void Engine::RunStarts() {
    // By index and with the size read anew each time: a Start that activates further controllers
    // appends to this list, and those are started in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Controller* c = pendingStart_[i].get();
        // A controller switched off before its Start is dropped from the list; enabling it again
        // queues it anew, since started_ is still false. The same flag stops a second Start when
        // it was queued twice.
        if (!c || c->started_ || !c->isActiveAndEnabled() || c->node_->destroyed_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

// Collects the controllers first and calls them afterwards, since an Update may create, move or
// delete nodes. Those that appear during the pass wait for the next step.
void Engine::RunUpdates() {
    std::vector<Ref<Controller>> list;
    // Reversed, like the children below, so that the stack yields roots and siblings in their own
    // order, each parent before its children.
    std::vector<Node*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->active_) continue;
        for (auto& c : n->controllers_)
            if (c->enabled_ && c->started_) list.emplace_back(c.get());
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
    for (auto& r : list) {
        // Checked again because an earlier Update in this pass may have deleted the controller or
        // switched it off.
        Controller* c = r.get();
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

// Deletes a subtree now: first the OnDisable callbacks, then OnDestroy for controllers that were
// awoken, then unlinking and deletion. Callbacks may delete the node themselves, hence the weak
// reference checked after each stage.
void Engine::DestroyNow(Node* n) {
    Ref<Node> ref(n);
    if (n->activeInHierarchy()) n->SetActive(false);  // the deactivation callbacks of the subtree
    if (!ref) return;
    n->Walk([&](Node* d) {
        for (auto& c : d->controllers_) {
            tasks_.OwnerStopped(c.get());
            if (c->awoken_) c->OnDestroy();
        }
    });
    if (!ref) return;
    n->DetachFromParent();
    delete n;
}

void Engine::FlushDestroys() {
    // Repeats until nothing is left, as an OnDestroy may destroy further nodes. The list is moved
    // out first so that those additions do not disturb the loop over it.
    while (!pendingDestroy_.empty()) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : list)
            if (Node* n = r.get()) DestroyNow(n);
    }
}

// ---- scenes ------------------------------------------------------------------------------------
bool Engine::LoadScene(const std::string& name) {
    std::string file = content_.SceneFile(name);
    if (file.empty()) {
        LogError("engine: no scene named " + name);
        return false;
    }
    pendingScene_ = file;
    pendingSceneName_ = name;
    return true;
}

// Switches within the call. The old roots are deleted before it returns, so a controller under one
// of them must not touch its own members afterwards.
bool Engine::LoadSceneNow(const std::string& name) {
    std::string file = content_.SceneFile(name);
    if (file.empty()) {
        LogError("engine: no scene named " + name);
        return false;
    }
    SwitchScene(file, name);
    return true;
}

void Engine::SwitchScene(const std::string& file, const std::string& name) {
    // Loaded before anything is destroyed, so a file that cannot be read leaves the old scene
    // running.
    auto proto = content_.LoadProto(file);
    if (!proto) {
        LogError("engine: scene " + name + " could not be loaded from " + file);
        return;
    }
    // A copy, because callbacks run by DestroyNow can change roots_, for instance through
    // CreateNode.
    auto old = roots_;
    for (auto* r : old) DestroyNow(r);
    // Drops starts queued by the old scene. This has to come before Instantiate, which queues
    // those of the new one.
    pendingStart_.clear();
    sceneName_ = name;
    ++sceneLoads_;
    sceneStartTime_ = unscaledTime_;
    Instantiate(*proto, nullptr);
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene = name;
    std::string file = content_.SceneFile(name);
    if (file.empty()) {
        LogError("engine: no scene named " + name);
        return op;  // never completes: the splash stays
    }
    // Replaces a load still under way, whose handle then gets no further progress.
    async_ = std::make_unique<AsyncState>();
    async_->op = op;
    async_->file = file;
    content_.Prefetch(file);  // read on a worker while the loading screen shows
    return op;
}

void Engine::Foresee(const Template& t, Node* parent) {
    if (t.proto) Foresee(t.proto, parent);
}

void Engine::Foresee(std::shared_ptr<const Proto> proto, Node* parent) {
    // A null parent can mean a root or a parent deleted since; asRoot tells the two apart, so a
    // new root is not taken for an old entry whose parent has gone.
    for (const Coming& c : coming_)
        if (c.proto == proto && c.parent.get() == parent && c.asRoot == !parent) return;  // told already
    Tell({std::move(proto), Ref<Node>(parent), !parent, 0, Ref<Node>()});
}

void Engine::ForeseePart(Node* part) {
    if (!part) return;
    // told again: the newest, looked over again
    std::erase_if(coming_, [&](const Coming& c) { return c.part.get() == part; });
    Tell({nullptr, Ref<Node>(), false, 0, Ref<Node>(part)});
}

// The newest of the few screens and parts kept as told.
void Engine::Tell(Coming c) {
    constexpr size_t kKept = 4;
    // The oldest entry stands first: with four kept, telling a fifth drops the one told longest
    // ago.
    if (coming_.size() >= kKept) coming_.erase(coming_.begin());
    // Ids only count up, so an entry keeps its own while its index shifts as older ones are
    // dropped.
    c.id = ++comingIds_;
    coming_.push_back(std::move(c));
}

// A loading screen that is over in a few frames is only a flash: a load lasts at least this
// many frames, its progress the slower of the work and the clock (in twentieths, so a bar
// fills in steps a player can follow), and the full bar stays up a few frames before the
// new scene takes over (a bar is drawn from the progress two steps behind).
constexpr int kMinAsyncLoadFrames = 60;
constexpr int kFullBarFrames = 4;

void Engine::StepAsyncLoad() {
    if (!async_) return;
    auto& a = *async_;
    ++a.frames;
    // Rounded down to twentieths: at frame 31, 31 / 60 * 20 is 10.33, which gives 10 / 20 = 0.5.
    // From frame 60 it stays at 1.
    float clock = std::floor(20.0f * std::min(1.0f, float(a.frames) / kMinAsyncLoadFrames)) / 20.0f;
    // The file is read on a worker and taken once it is read; the scene is built on the frame
    // it is due whether or not the worker was done by then (then that frame waits), so a run
    // takes the same frames however fast the worker is.
    bool due = a.op->allowActivation && a.frames >= kMinAsyncLoadFrames + kFullBarFrames;
    // Once due, LoadProto is called even if the worker has not finished; before that only a
    // finished read is taken, so the loading screen does not stall.
    if (!a.proto && (due || content_.Prefetched(a.file))) {
        a.proto = content_.LoadProto(a.file);
        if (!a.proto) {
            async_.reset();
            return;
        }
        Foresee(a.proto, nullptr);  // its pictures are made while the splash shows
    }
    if (!due) {
        // While activation is held back the progress stops at 0.9. Allowed from the start, it
        // shows 1 from frame 60 to 63 and the scene changes on frame 64.
        a.op->progress = a.op->allowActivation ? clock : std::min(0.9f, clock);
        return;
    }
    // The handle and the prototype are copied out because the reset frees the state that a refers
    // to. Resetting before Instantiate also lets an Awake in the new scene begin another load
    // without losing it.
    auto op = a.op;
    auto proto = a.proto;
    async_.reset();
    auto old = roots_;
    for (auto* r : old) DestroyNow(r);
    pendingStart_.clear();
    sceneName_ = op->scene;
    ++sceneLoads_;
    sceneStartTime_ = unscaledTime_;
    Instantiate(*proto, nullptr);
    op->progress = 1;
    op->isDone = true;
}

// ---- frame ---------------------------------------------------------------------------------------
void Engine::Step() {
    if (frameHooks_.before) frameHooks_.before(*this);
    input_.BeginFrame();
    RunStarts();
    RunUpdates();
    tweens_.Step(kFrameSeconds);
    tasks_.Step(kFrameSeconds);
    animation_.Step(kFrameSeconds);
    physics_.Step(kFrameSeconds);
    audio_.Step();
    ads_.Advance(kFrameSeconds);
    ads_.Pump();
    services_.Advance(kFrameSeconds);
    FlushDestroys();
    if (!pendingScene_.empty()) {
        // Moved out before the switch, so that a LoadScene called while the new scene wakes up is
        // kept for the next step rather than cleared.
        std::string f = std::move(pendingScene_), n = std::move(pendingSceneName_);
        pendingScene_.clear();
        SwitchScene(f, n);
    }
    StepAsyncLoad();
    prefs_.FlushIfDirty();
    if (prefs_.saveFailing() && !storeNoticeShown_) TellStoreCannotSave();
    ++frame_;
    unscaledTime_ += kFrameSeconds;
    time_ += kFrameSeconds;
    clock_.Advance(kFrameSeconds);
    if (frameHooks_.after) frameHooks_.after(*this);
}

// The store could not be written (a data folder without write access, a full disk): besides
// the log line the player is told once, on screen, and plays on; the store keeps trying.
// The note sits above the game near the top for a few seconds and takes no presses.
void Engine::TellStoreCannotSave() {
    // Set before anything is built, so Step does not come here again while saving keeps failing.
    storeNoticeShown_ = true;
    Node* root = CreateNode("StoreNotice");
    root->ui = true;
    root->rectSize = {camera_.worldWidth() * kPixelsPerUnit, camera_.worldHeight() * kPixelsPerUnit};
    // Centred on where the camera stands now; the position is not updated afterwards.
    root->localPosition = {camera_.position.x, camera_.position.y, 0};
    root->sortGroup = std::make_unique<SortGroupView>();
    root->sortGroup->order = 29000;  // over the game's screens, under an advert on screen
    Node* card = CreateNode("Card", root);
    card->ui = true;
    card->rectSize = {1000, 170};
    card->SetAnchoredPosition({0, 640});
    card->sprite = std::make_unique<SpriteView>();
    card->sprite->picture.kind = Picture::Kind::Shape;
    card->sprite->picture.shape.kind = Shape::Kind::RoundRect;
    card->sprite->picture.shape.fill = Color{0.17f, 0.18f, 0.26f, 0.92f};
    card->sprite->picture.shape.cornerRadius = 0.2f;
    // The sprite's size is in world units while the rectangle is in pixels, hence the division.
    card->sprite->size = {card->rectSize.x / kPixelsPerUnit, card->rectSize.y / kPixelsPerUnit};
    Node* text = CreateNode("Text", card);
    text->ui = true;
    text->rectSize = card->rectSize;
    text->text = std::make_unique<TextView>();
    text->text->text = "Your progress cannot be saved: the game's data folder cannot be written.";
    text->text->fontSize = 42;
    // 60 less than the card's width of 1000, which keeps the lines off its edges.
    text->text->wrapWidth = 940;
    text->text->color = Color::White();
    // A weak reference: the note is a root, so a scene change within the six seconds deletes it
    // and the delayed call then finds nothing to destroy.
    Ref<Node> note(root);
    tween::DelayedCall(6.0f, [note] {
        if (note) Engine::Get().Destroy(note.get());
    });
}

void Engine::SetFocus(bool focused) {
    // Saved before the callbacks, since a mobile system may end an app in the background without
    // further notice.
    if (!focused) prefs_.Save();
    // Gathered first, as a callback may change the tree being walked; each controller is checked
    // again before its turn.
    std::vector<Ref<Controller>> list;
    WalkAll([&](Node* n) {
        if (n->activeInHierarchy())
            for (auto& c : n->controllers_) list.emplace_back(c.get());
    });
    for (auto& r : list)
        if (r && r->isActiveAndEnabled()) r->OnApplicationFocus(focused);
}

// Works as SetFocus does, saving on the way into the pause and then telling the controllers that
// are still active.
void Engine::SetPaused(bool paused) {
    if (paused) prefs_.Save();
    std::vector<Ref<Controller>> list;
    WalkAll([&](Node* n) {
        if (n->activeInHierarchy())
            for (auto& c : n->controllers_) list.emplace_back(c.get());
    });
    for (auto& r : list)
        if (r && r->isActiveAndEnabled()) r->OnApplicationPause(paused);
}

void Engine::Quit() {
    // Saved before the services are told to quit, as nothing here runs after that.
    prefs_.Save();
    services_.Quit();
}

}  // namespace aha
