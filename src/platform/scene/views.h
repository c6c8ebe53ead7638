// The views a node can carry. They are plain data: the scene loader fills them from content
// files, game code reads and writes them, and the renderer, mixer, input and animation
// systems act on them each frame.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"

namespace aha {

class Node;
class Controller;
struct OpDecl;

// ---- pictures --------------------------------------------------------------------------
struct Shape {
    enum class Kind { Rect, RoundRect, Circle, Ellipse, Polygon, Line };
    Kind kind = Kind::Rect;
    Color fill = Color::White();
    Color fillBottom = Color::White();  // used when gradient is set: vertical, fill at the top
    bool gradient = false;
    Color outline = Color::Clear();
    float outlineWidth = 0;    // in pixels of the reference canvas
    float cornerRadius = 0;    // RoundRect, fraction of the shorter side (0..0.5)
    std::vector<Vec2> points;  // Polygon / Line: in unit box coordinates, -0.5..0.5
    bool operator==(const Shape&) const = default;
};

// What a sprite or image shows. The renderer rasterises each (picture, pixel size) once.
struct Picture {
    enum class Kind { None, Emoji, Shape, Image };
    Kind kind = Kind::None;
    std::string emoji;  // any emoji sequence
    Shape shape;
    std::string file;  // image file under content/, PNG or SVG
    bool operator==(const Picture&) const = default;
};

// ---- bindings: content wires a button or event to a controller operation ---------------
using OpArg = std::variant<std::monostate, int, float, std::string, Ref<Node>>;
struct Binding {
    Ref<Controller> target;
    const OpDecl* op = nullptr;
    OpArg arg;
};
using Bindings = std::vector<Binding>;
void Invoke(const Bindings& bindings);

// ---- views -----------------------------------------------------------------------------
struct SpriteView {
    Picture picture;
    Vec2 size{1, 1};  // world units
    Color color = Color::White();
    bool flipX = false, flipY = false;
    enum class Mask { None, VisibleInside, VisibleOutside, VisibleOutsideRound } mask = Mask::None;
    // The mask is the parent's picture, unless maskByNode: then it is maskNode's, a node
    // anywhere in the scene, which masks only while it is active in the hierarchy.
    bool maskByNode = false;
    Ref<Node> maskNode;
};

struct TextView {
    std::string text;
    float fontSize = 48;  // reference-canvas pixels
    Color color = Color::Black();
    enum class Align { Left, Center, Right } align = Align::Center;
    float wrapWidth = 0;  // reference-canvas pixels, 0: no wrapping
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    bool bold = false;
};

struct ImageView {  // an interface picture, sized by the node's rect
    Picture picture;
    Color color = Color::White();
    bool raycastTarget = true;  // stops interface picking
};

struct ButtonView {
    bool interactable = true;
    Bindings onClick;
};

struct PointerEventsView {  // pointer-down / pointer-up bindings on any pickable node
    Bindings onDown, onUp;
    // A slide (a rub, a stir): finger 0 moving over the node, or a descendant's collider, by at
    // least slideDistance world units within slideTime seconds runs onSlide, once per stroke.
    Bindings onSlide;
    float slideDistance = 0.6f;
    float slideTime = 0.25f;
};

struct InputFieldView {
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
    bool numeric = false;
    bool focused = false;
    // The whole text is selected when the field takes the focus: the first key typed replaces
    // it and Backspace clears it, as phone keyboards do with a field's old answer.
    bool selectOnFocus = false;
    bool selected = false;  // working: the text is selected
    float fontSize = 56;
    Color textColor = Color::Black();
    Bindings onEndEdit;
};

struct ColliderView {
    enum class Kind { Box, Circle, Polygon } kind = Kind::Box;
    Vec2 size{1, 1};  // Box: world units before the node's scale
    Vec2 offset{0, 0};
    float radius = 0.5f;
    std::vector<Vec2> points;  // Polygon, local coordinates
    bool isTrigger = false;
    bool enabled = true;
};

struct BodyView {  // a node with a body takes part in contacts
    enum class Type { Static, Kinematic, Dynamic } type = Type::Kinematic;
    float gravityScale = 0;
    Vec2 velocity{0, 0};
    bool simulated = true;
};

struct SortGroupView {
    int order = 0;
};

// Keyframed animation of a node subtree.
struct Track {
    std::string path;  // from the animated node; "" is the node itself
    enum class Property {
        Position,
        AnchoredPosition,
        Scale,
        Rotation,
        Color,
        Alpha,
        Active,
        TakesPresses  // Node::takesPresses
    } property = Property::Position;
    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
    };
    std::vector<Key> keys;
    bool step = false;  // no interpolation between keys
};
struct AnimEvent {
    float time = 0;
    std::string method;  // operation name, found on the animated node's controllers
    OpArg arg;
};
struct Clip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<AnimEvent> events;
};
using ClipPtr = std::shared_ptr<const Clip>;

struct AnimatorView {
    struct State {
        std::string name;
        int layer = 0;
        ClipPtr clip;
    };
    std::vector<State> states;
    std::vector<std::string> defaultStates;  // per layer, "" none
    struct LayerPlay {
        int state = -1;  // index into states
        float time = 0;
        bool done = false;
    };
    std::vector<LayerPlay> layers = std::vector<LayerPlay>(4);
    bool applyDefaultsOnEnable = true;
};

struct SimpleAnimationView {
    ClipPtr clip;
    bool playOnEnable = true;
    bool playing = false;
    float time = 0;
};

struct SkeletonView {  // named animations on tracks, driving child "bone" nodes
    std::map<std::string, ClipPtr> animations;
    struct TrackPlay {
        std::string animation;
        bool loop = false;
        float time = 0;
    };
    std::vector<TrackPlay> tracks = std::vector<TrackPlay>(1);
};

struct AudioView {
    std::string clip;  // clip name, synthesised from content/sounds
    bool loop = false;
    float volume = 1;
    bool playOnEnable = false;
    bool playing = false;
    int channel = -1;  // mixer channel while playing
};

struct ParticleView {
    Picture picture;
    int burst = 20;      // particles at start
    float rate = 0;      // particles per second afterwards
    float duration = 1;  // emission time for rate > 0
    float speed = 3, speedSpread = 1;
    float spreadDegrees = 360;
    float directionDegrees = 90;
    float lifetime = 1;
    float startSize = 0.3f;
    float gravity = 0;
    bool fade = true;
    bool destroyWhenDone = false;
    bool playOnEnable = true;
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, size = 0.3f;
    };
    std::vector<Particle> particles;
    float time = 0;
    bool playing = false;
};

struct TwistGestureView {
    bool enabled = true;
    float sensitivity = 1;
    float minAngle = -1e9f, maxAngle = 1e9f;  // degrees of the node's local rotation
    bool active = false;                      // a twist is under way
};

struct PinchGestureView {
    bool enabled = true;
    float sensitivity = 1;
    float minScale = 0.1f, maxScale = 10;
    bool active = false;
};

}  // namespace aha
