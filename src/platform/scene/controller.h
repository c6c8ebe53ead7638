// Controllers are the game's classes attached to nodes. The engine calls their lifecycle
// steps; see engine.h for the order within a frame.
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/base/object.h"

namespace aha {

class Node;
struct ClassInfo;

// The scene names and finds controllers by their registered class, but the class registry
// sits in the layer above it: the registry fills these in when its first class is added.
// Until then no class is known by name or type.
struct ClassLookup {
    const std::string& (*nameOf)(const ClassInfo*) = nullptr;
    const ClassInfo* (*named)(std::string_view) = nullptr;
    const ClassInfo* (*ofType)(const std::type_info&) = nullptr;
    bool (*isA)(const ClassInfo* c, const ClassInfo* ancestor) = nullptr;

    static inline ClassLookup* installed = nullptr;
};

class Controller : public Object {
  public:
    ~Controller() override;

    Node* node() const { return node_; }
    const ClassInfo* classInfo() const { return classInfo_; }
    const std::string& className() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active and enabled: the node is active in the hierarchy and the controller enabled.
    bool isActiveAndEnabled() const;

    // ---- lifecycle ----
    virtual void Awake() {}      // on creation (first time the node is active)
    virtual void Start() {}      // before the first Update, once active
    virtual void Update() {}     // every frame
    virtual void OnEnable() {}   // on activation
    virtual void OnDisable() {}  // on deactivation
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Node* /*other*/) {}
    virtual void OnTriggerStay(Node* /*other*/) {}
    virtual void OnTriggerExit(Node* /*other*/) {}
    virtual void OnCollisionEnter(Node* /*other*/) {}
    virtual void OnCollisionStay(Node* /*other*/) {}
    virtual void OnCollisionExit(Node* /*other*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

  private:
    friend class Node;
    friend class Engine;
    friend struct ClassInfo;
    Node* node_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace aha
