// A node tree ready to be built: what a scene or template file holds once it is parsed, and
// what copying a live node captures. Node i's parent is an earlier index; node 0 is the root.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/classdb.h"

namespace aha {

struct ProtoBinding {
    int node = -1;          // the node that carries the target controller
    std::string className;  // the controller class on it ("" : the first with such an operation)
    std::string method;
    ArgType argType = ArgType::None;
    Value arg;  // Int / Float / Text / Node
};

struct ProtoController {
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldDecl*, Value>> values;  // only those the content sets
};

struct ProtoNode {
    std::string name = "Node";
    int parent = -1;
    bool active = true;
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    bool ui = false;
    Vec2 rectSize{100, 100};

    std::optional<SpriteView> sprite;
    std::optional<TextView> text;
    std::optional<ImageView> image;
    std::optional<ButtonView> button;  // onClick built from onClick below
    std::optional<PointerEventsView> pointerEvents;
    std::optional<InputFieldView> inputField;
    std::optional<ColliderView> collider;
    std::optional<BodyView> body;
    std::optional<SortGroupView> sortGroup;
    std::optional<AnimatorView> animator;
    std::optional<SimpleAnimationView> simpleAnimation;
    std::optional<SkeletonView> skeleton;
    std::optional<AudioView> audio;
    std::optional<ParticleView> particles;
    std::optional<TwistGestureView> twist;
    std::optional<PinchGestureView> pinch;

    std::vector<ProtoBinding> onClick, onDown, onUp, onSlide, onEndEdit;
    std::vector<ProtoController> controllers;
};

struct Proto {
    std::string path;
    std::vector<ProtoNode> nodes;
};

// Captures a live subtree (with its controllers' current field values) as a Proto.
Proto CaptureProto(const Node* root);

}  // namespace aha
