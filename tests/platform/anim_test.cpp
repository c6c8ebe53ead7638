// Animation players: layered states with exact poses per frame, rebind and defaults, events
// (once per pass, also when a step jumps past them), nodes dying mid-clip, skeletal tracks,
// simple clips and particle emitters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace aha {
namespace {

std::vector<std::string> gMarks;

// Events land here as "what@frame"; other operations play states or remove the node.
class AnimProbe : public Controller {
  public:
    static void Describe(ClassBuilder<AnimProbe>& b) {
        b.op("Mark", &AnimProbe::Mark)
            .op("Amount", &AnimProbe::Amount)
            .op("PlayState", &AnimProbe::PlayState)
            .op("DestroySelf", &AnimProbe::DestroySelf);
    }
    void OnEnable() override {
        if (!playOnEnable.empty()) anim::Play(node(), playOnEnable);
    }
    void Mark(std::string what) { gMarks.push_back(what + "@" + std::to_string(Engine::Get().frame())); }
    void Amount(float f) { gMarks.push_back("amount " + std::to_string(static_cast<int>(f * 10))); }
    void PlayState(std::string s) { anim::Play(node(), s); }
    void DestroySelf() { Engine::Get().Destroy(node()); }

    std::string playOnEnable;
};

using P = Track::Property;

Track::Key K(float t, float a, float b = 0, float c = 0, float d = 0) {
    return {t, {a, b, c, d}};
}

Track T(const std::string& path, P prop, std::vector<Track::Key> keys, bool step = false) {
    Track t;
    t.path = path;
    t.property = prop;
    t.keys = std::move(keys);
    t.step = step || prop == P::Active;
    return t;
}

AnimEvent E(float time, const std::string& method, OpArg arg = {}) {
    return {time, method, std::move(arg)};
}

ClipPtr C(float length, bool loop, std::vector<Track> tracks, std::vector<AnimEvent> events = {}) {
    auto c = std::make_shared<Clip>();
    c->length = length;
    c->loop = loop;
    c->tracks = std::move(tracks);
    c->events = std::move(events);
    return c;
}

// Moves "Box" along x from 0 to `to` over one second.
ClipPtr SlideX(float to, bool loop = false) {
    return C(1, loop, {T("Box", P::Position, {K(0, 0), K(1, to)})});
}

class AnimTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterController<AnimProbe>("TestAnimEvents");
        gMarks.clear();
        Boot();
        root = engine().CreateNode("Root");
        box = engine().CreateNode("Box", root);
        probe = root->Add<AnimProbe>();
        root->animator = std::make_unique<AnimatorView>();
    }
    void AddState(const std::string& name, int layer, ClipPtr clip) {
        root->animator->states.push_back({name, layer, std::move(clip)});
    }
    float BoxX() const { return box->localPosition.x; }

    Node* root = nullptr;
    Node* box = nullptr;
    AnimProbe* probe = nullptr;
};

TEST_F(AnimTest, StatesShowTheirFirstPoseAtOnceThenAdvanceOneFrameAtATime) {
    AddState("Slide", 0, SlideX(6));
    AddState("Spin", 1, C(1, true, {T("Box", P::Rotation, {K(0, 0), K(1, 360)})}));
    box->localPosition = {9, 9, 0};
    anim::Play(root, "Slide");
    anim::Play(root, "Spin");
    EXPECT_FLOAT_EQ(BoxX(), 0);  // before any frame
    Frames(30);
    EXPECT_NEAR(BoxX(), 3, 1e-4);
    EXPECT_TRUE(anim::IsPlaying(root, "Slide"));
    Frames(45);  // 1.25 s: the slide holds its last key, the loop is a quarter into its second pass
    EXPECT_NEAR(BoxX(), 6, 1e-4);
    EXPECT_NEAR(box->localRotation, 90, 0.05);
    EXPECT_FALSE(anim::IsPlaying(root, "Slide"));
    EXPECT_TRUE(anim::IsPlaying(root, "Spin"));
    EXPECT_FALSE(anim::IsPlaying(root, "Nothing"));
}

TEST_F(AnimTest, EveryPropertyIsInterpolatedOrStepped) {
    box->sprite = std::make_unique<SpriteView>();
    box->text = std::make_unique<TextView>();
    struct Case {
        const char* what;
        Track track;
        std::function<float()> read;
        float atHalf;
    };
    std::vector<Case> cases = {
        {"position y", T("Box", P::Position, {K(0, 0, 2, 1), K(1, 0, 4, 3)}),
         [&] { return box->localPosition.y; }, 3},
        {"position z", T("Box", P::Position, {K(0, 0, 2, 1), K(1, 0, 4, 3)}),
         [&] { return box->localPosition.z; }, 2},
        {"anchored", T("Box", P::AnchoredPosition, {K(0, 0, 0), K(1, 384, 0)}),
         [&] { return box->localPosition.x; }, 1},
        {"scale", T("Box", P::Scale, {K(0, 1, 1, 1), K(1, 3, 1, 1)}), [&] { return box->localScale.x; }, 2},
        {"rotation", T("Box", P::Rotation, {K(0, 0), K(1, -90)}), [&] { return box->localRotation; }, -45},
        {"colour on the sprite", T("Box", P::Color, {K(0, 0, 0, 0, 1), K(1, 1, 0, 0, 0)}),
         [&] { return box->sprite->color.r; }, 0.5f},
        {"colour on the label", T("Box", P::Color, {K(0, 0, 0, 0, 1), K(1, 1, 0, 0, 0)}),
         [&] { return box->text->color.a; }, 0.5f},
        {"alpha", T("Box", P::Alpha, {K(0, 1), K(1, 0)}), [&] { return box->sprite->color.a; }, 0.5f},
        {"stepped rotation", T("Box", P::Rotation, {K(0, 10), K(0.6f, 20), K(1, 30)}, true),
         [&] { return box->localRotation; }, 10},
        {"before the first key", T("Box", P::Rotation, {K(0.75f, 5), K(1, 7)}),
         [&] { return box->localRotation; }, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        root->animator->states = {{"S", 0, C(1, false, {c.track})}};
        anim::Play(root, "S");
        Frames(30);
        EXPECT_NEAR(c.read(), c.atHalf, 1e-3);
    }
}

TEST_F(AnimTest, ActiveFlagTracksSwitchAtTheirKeyFrame) {
    Node* lamp = engine().CreateNode("Lamp", box);
    lamp->SetActive(false);
    AddState("Blink", 0, C(1, false, {T("Box/Lamp", P::Active, {K(0, 0), K(0.5f, 1)})}));
    anim::Play(root, "Blink");
    Frames(29);
    EXPECT_FALSE(lamp->activeSelf());
    Frames(1);
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(AnimTest, HigherLayersWinAndAGivenLayerOverridesTheStatesOwn) {
    AddState("Low", 0, SlideX(6));
    AddState("High", 2, C(1, false, {T("Box", P::Position, {K(0, -1), K(1, -1)})}));
    anim::Play(root, "High");
    anim::Play(root, "Low");  // played last, yet layer 2 still holds the box
    EXPECT_FLOAT_EQ(BoxX(), -1);
    Frames(30);
    EXPECT_FLOAT_EQ(BoxX(), -1);
    anim::Play(root, "Low", 3);  // now above "High"
    EXPECT_FLOAT_EQ(BoxX(), 0);
    Frames(30);
    EXPECT_NEAR(BoxX(), 3, 1e-4);
    EXPECT_EQ(root->animator->layers[3].state, 0);
    EXPECT_EQ(root->animator->layers[0].state, 0);  // the earlier play of it on layer 0 goes on
}

// Two layers with a state of the same name: a play on a layer takes that layer's own, a play
// without one the first listed, and a layer with none of the name takes the first too.
TEST_F(AnimTest, AGivenLayerPicksItsOwnStateOfASharedName) {
    AddState("In", 0, SlideX(6));
    AddState("In", 2, C(1, false, {T("Box", P::Position, {K(0, -2), K(1, -2)})}));
    anim::Play(root, "In", 2);
    EXPECT_EQ(root->animator->layers[2].state, 1);
    EXPECT_FLOAT_EQ(BoxX(), -2);
    anim::Play(root, "In");
    EXPECT_EQ(root->animator->layers[0].state, 0);
    anim::Play(root, "In", 1);
    EXPECT_EQ(root->animator->layers[1].state, 0);
}

TEST_F(AnimTest, RebindStartsEveryLayersDefaultAtOnce) {
    AddState("Home", 0, C(1, false, {T("Box", P::Position, {K(0, 5), K(1, 7)})}));
    AddState("Away", 0, SlideX(-6));
    AddState("Boat", 3, C(1, false, {T("Box", P::Scale, {K(0, 2, 2, 2), K(1, 2, 2, 2)})}));
    root->animator->defaultStates = {"Home", "", "", ""};
    anim::Play(root, "Away");
    anim::Play(root, "Boat");
    Frames(40);
    anim::Rebind(root);
    EXPECT_FLOAT_EQ(BoxX(), 5);  // Home's first pose, in the same frame
    EXPECT_EQ(root->animator->layers[3].state, -1);
    EXPECT_FALSE(anim::IsPlaying(root, "Boat"));
    Frames(30);
    EXPECT_NEAR(BoxX(), 6, 1e-4);
}

TEST_F(AnimTest, DefaultsStartOnActivationUnlessSwitchedOff) {
    AddState("Idle", 0, SlideX(6));
    AddState("Wave", 0, SlideX(-6));
    root->animator->defaultStates = {"Idle"};
    root->SetActive(false);
    box->localPosition.x = 9;
    root->SetActive(true);
    EXPECT_FLOAT_EQ(BoxX(), 0);
    EXPECT_TRUE(anim::IsPlaying(root, "Idle"));

    anim::Play(root, "Wave");
    root->animator->applyDefaultsOnEnable = false;
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(anim::IsPlaying(root, "Wave"));
    Frames(1);

    // A state a controller plays as the node comes on is what the game asked for.
    root->animator->applyDefaultsOnEnable = true;
    probe->playOnEnable = "Wave";
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(anim::IsPlaying(root, "Wave"));
    EXPECT_FALSE(anim::IsPlaying(root, "Idle"));
}

TEST_F(AnimTest, InactiveNodesDoNotAdvance) {
    AddState("Slide", 0, SlideX(6));
    anim::Play(root, "Slide");
    Frames(15);
    root->SetActive(false);
    Frames(30);
    EXPECT_NEAR(root->animator->layers[0].time, 0.25f, 1e-4);
}

TEST_F(AnimTest, UnknownNamesWarnAndChangeNothing) {
    AddState("Slide", 0, SlideX(6));
    anim::Play(root, "Slide");
    Frames(30);
    anim::Play(root, "Slid");
    anim::Play(box, "Slide");  // no player there
    EXPECT_TRUE(LogHas("*no animation state \"Slid\"*"));
    EXPECT_TRUE(LogHas("*Box has no animation player*"));
    EXPECT_NEAR(BoxX(), 3, 1e-4);
    EXPECT_TRUE(anim::IsPlaying(root, "Slide"));
}

TEST_F(AnimTest, EventsFireOnceAtTheirFrame) {
    AddState("Show", 0,
             C(1, false, {},
               {E(0, "Mark", std::string("start")), E(0.5f, "Mark", std::string("half")),
                E(0.51f, "Mark", std::string("between frames")), E(1, "Mark", std::string("end")),
                E(0.2f, "Amount", 3)}));
    anim::Play(root, "Show");
    EXPECT_TRUE(gMarks.empty());  // time 0 is reached by the first step
    Frames(120);
    // frame() counts finished frames: the 30th step runs in frame 29.
    EXPECT_EQ(gMarks,
              (std::vector<std::string>{"start@0", "amount 30", "half@29", "between frames@30", "end@59"}));
}

TEST_F(AnimTest, AStepThatJumpsPastEventsFiresEachOnce) {
    AddState("Show", 0,
             C(1, false, {}, {E(0.1f, "Mark", std::string("a")), E(0.3f, "Mark", std::string("b"))}));
    anim::Play(root, "Show");
    engine().animation().Step(0.5f);
    engine().animation().Step(0.5f);
    EXPECT_EQ(gMarks, (std::vector<std::string>{"a@0", "b@0"}));
}

TEST_F(AnimTest, LoopingClipsFireTheirEventsEveryPass) {
    AddState("Tick", 0,
             C(0.5f, true, {}, {E(0, "Mark", std::string("top")), E(0.25f, "Mark", std::string("mid"))}));
    anim::Play(root, "Tick");
    Frames(60);
    EXPECT_EQ(gMarks, (std::vector<std::string>{"top@0", "mid@14", "top@29", "mid@44", "top@59"}));
}

TEST_F(AnimTest, AnEventThatReplaysTheStateDropsTheRestOfTheOldPass) {
    AddState("First", 0,
             C(1, false, {T("Box", P::Position, {K(0, 1), K(1, 1)})},
               {E(0.5f, "PlayState", std::string("Second")), E(0.5f, "Mark", std::string("stale"))}));
    AddState(
        "Second", 0,
        C(1, false, {T("Box", P::Position, {K(0, 8), K(1, 8)})}, {E(0.25f, "Mark", std::string("second"))}));
    anim::Play(root, "First");
    Frames(30);
    EXPECT_FLOAT_EQ(BoxX(), 8);  // the new state's pose shows in the frame it was played
    Frames(60);
    EXPECT_EQ(gMarks, (std::vector<std::string>{"second@44"}));
}

TEST_F(AnimTest, NodesDestroyedMidClipAreLeftAlone) {
    Node* other = engine().CreateNode("Other", root);
    AddState(
        "Both", 0,
        C(1, false, {T("Box", P::Position, {K(0, 0), K(1, 6)}), T("Other", P::Rotation, {K(0, 0), K(1, 60)})},
          {E(0.5f, "DestroySelf"), E(0.5f, "Mark", std::string("after"))}));
    anim::Play(root, "Both");
    Frames(10);
    engine().Destroy(box);
    Frames(10);  // the box goes at the end of a frame; the other track goes on
    EXPECT_NEAR(other->localRotation, 20, 1e-3);
    Ref<Node> rootRef(root);
    Frames(20);  // the event removes the animated node itself; the event after it stays silent
    EXPECT_FALSE(rootRef);
    EXPECT_TRUE(gMarks.empty());
    Frames(2);
    EXPECT_EQ(engine().animation().trackedNodes(), 0u);
}

// ---- skeletal views ----

class SkeletonTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        rig = engine().CreateNode("Rig");
        leg = engine().CreateNode("Leg", rig);
        arm = engine().CreateNode("Arm", rig);
        rig->skeleton = std::make_unique<SkeletonView>();
        auto& a = rig->skeleton->animations;
        a["walk"] = C(1, false, {T("Leg", P::Rotation, {K(0, 0), K(1, 90)})});
        a["wave"] = C(1, false, {T("Arm", P::Rotation, {K(0, 0), K(1, 30)})});
        a["kick"] = C(1, false, {T("Leg", P::Rotation, {K(0, -10), K(1, -10)})});
    }
    Node *rig = nullptr, *leg = nullptr, *arm = nullptr;
};

TEST_F(SkeletonTest, TracksLoopOrHoldAndHigherTracksWin) {
    anim::SetAnimation(rig, 0, "walk", true);
    anim::SetAnimation(rig, 1, "wave", false);
    Frames(90);
    EXPECT_NEAR(leg->localRotation, 45, 0.05);  // a second pass, half way
    EXPECT_NEAR(arm->localRotation, 30, 1e-4);  // held at its end
    anim::SetAnimation(rig, 2, "kick", false);
    EXPECT_FLOAT_EQ(leg->localRotation, -10);
    Frames(30);
    EXPECT_FLOAT_EQ(leg->localRotation, -10);
    anim::SetAnimation(rig, 0, "walk", false);  // restarts from its start, still under the kick
    EXPECT_FLOAT_EQ(rig->skeleton->tracks[0].time, 0);
    anim::SetAnimation(rig, 0, "run", true);
    EXPECT_TRUE(LogHas("*no skeletal animation \"run\"*"));
    EXPECT_EQ(rig->skeleton->tracks[0].animation, "walk");
}

// ---- simple animations ----

TEST_F(AnimTest, SimpleClipsPlayOnEnableAndLetGoAtTheirEnd) {
    box->simpleAnimation = std::make_unique<SimpleAnimationView>();
    box->simpleAnimation->clip = C(0.5f, false, {T("", P::Scale, {K(0, 1, 1, 1), K(0.5f, 2, 2, 2)})});
    box->SetActive(false);
    box->SetActive(true);
    EXPECT_TRUE(box->simpleAnimation->playing);
    Frames(15);
    EXPECT_NEAR(box->localScale.x, 1.5f, 1e-4);
    Frames(15);
    EXPECT_FALSE(box->simpleAnimation->playing);
    EXPECT_FLOAT_EQ(box->localScale.x, 2);
    box->localScale = {5, 5, 5};  // a finished clip no longer writes
    Frames(5);
    EXPECT_FLOAT_EQ(box->localScale.x, 5);
    anim::PlaySimple(box);
    EXPECT_FLOAT_EQ(box->localScale.x, 1);
}

// Where a clip that turns its node leaves it (a boulder tumbling to rest): the rotation the
// frames give once it has ended; nothing for a looping clip, one without a rotation track on
// the node, or once the play is over.
TEST_F(AnimTest, ASimpleClipSaysTheRotationItLeaves) {
    box->simpleAnimation = std::make_unique<SimpleAnimationView>();
    box->simpleAnimation->clip =
        C(0.6f, false,
          {T("", P::Scale, {K(0, 1, 1, 1)}), T("", P::Rotation, {K(0, 0), K(0.35f, 17.5f), K(0.6f, 25)})});
    box->SetActive(false);
    box->SetActive(true);
    std::optional<float> end = anim::RotationAtEnd(box);
    ASSERT_TRUE(end.has_value());
    Frames(2);
    EXPECT_NE(box->localRotation, *end) << "still turning";
    EXPECT_EQ(anim::RotationAtEnd(box), end);
    Frames(60);
    EXPECT_FALSE(box->simpleAnimation->playing);
    EXPECT_EQ(box->localRotation, *end);
    EXPECT_FALSE(anim::RotationAtEnd(box).has_value()) << "over";

    box->simpleAnimation->clip = C(0.6f, true, {T("", P::Rotation, {K(0, 0), K(0.6f, 25)})});
    anim::PlaySimple(box);
    EXPECT_FALSE(anim::RotationAtEnd(box).has_value()) << "a loop has no end";
    box->simpleAnimation->clip = C(0.6f, false, {T("", P::Scale, {K(0, 1, 1, 1), K(0.6f, 2, 2, 2)})});
    anim::PlaySimple(box);
    EXPECT_FALSE(anim::RotationAtEnd(box).has_value()) << "it does not turn";
}

// What a growing popup's pictures are made ahead at: the scale its own clip writes a few
// frames on, the very one the frames give, held at the end; nothing for a clip that scales
// another node, or once the play is over.
TEST_F(AnimTest, ASimpleClipSaysTheScaleItWillWrite) {
    box->simpleAnimation = std::make_unique<SimpleAnimationView>();
    box->simpleAnimation->clip = C(
        0.35f, false, {T("", P::Scale, {K(0, 0.6f, 0.6f, 1), K(0.2f, 1.08f, 1.08f, 1), K(0.35f, 1, 1, 1)})});
    box->SetActive(false);
    box->SetActive(true);
    for (int frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE(frame);
        std::optional<Vec3> soon[4];
        for (int k = 1; k <= 3; ++k) soon[k] = anim::ScaleAfter(box, k, 1.0f / 60);
        if (!box->simpleAnimation->playing) {
            EXPECT_FALSE(soon[1].has_value());
            break;
        }
        for (int k = 1; k <= 3; ++k) {
            ASSERT_TRUE(soon[k].has_value());
        }
        Vec3 before = box->localScale;
        Frames(1);
        EXPECT_EQ(soon[1]->x, box->localScale.x);
        EXPECT_EQ(soon[1]->y, box->localScale.y);
        if (frame == 0) {
            EXPECT_NE(before.x, box->localScale.x) << "it grows";
        }
        EXPECT_EQ(anim::ScaleAfter(box, 1, 1.0f / 60).value_or(box->localScale).x,
                  soon[2].value_or(box->localScale).x);
    }
    EXPECT_FALSE(box->simpleAnimation->playing) << "the clip ran to its end";
    EXPECT_FLOAT_EQ(box->localScale.x, 1);

    root->simpleAnimation = std::make_unique<SimpleAnimationView>();
    root->simpleAnimation->clip = C(1, false, {T("Box", P::Scale, {K(0, 1, 1, 1), K(1, 2, 2, 2)})});
    anim::PlaySimple(root);
    EXPECT_FALSE(anim::ScaleAfter(root, 1, 1.0f / 60).has_value()) << "it scales the box, not itself";
    EXPECT_FALSE(anim::ScaleAfter(box, 1, 1.0f / 60).has_value()) << "nor the box, whose own clip is over";
}

// ---- particles ----

class ParticleTest : public AnimTest {
  protected:
    Node* Emitter(int burst, float rate, float duration, float lifetime) {
        Node* n = engine().CreateNode("Sparks");
        n->localPosition = {2, 3, 0};
        n->particles = std::make_unique<ParticleView>();
        auto& p = *n->particles;
        p.burst = burst;
        p.rate = rate;
        p.duration = duration;
        p.lifetime = lifetime;
        p.playOnEnable = false;
        return n;
    }
};

TEST_F(ParticleTest, BurstStartsAtTheEmitterAndDiesAfterItsLifetime) {
    Node* n = Emitter(20, 0, 1, 1);
    n->particles->speed = 3;
    n->particles->speedSpread = 1;
    anim::PlayParticles(n);
    ASSERT_EQ(n->particles->particles.size(), 20u);
    for (auto& p : n->particles->particles) {
        EXPECT_EQ(p.pos, Vec2(2, 3));
        float speed = p.vel.length();
        EXPECT_GE(speed, 2 - 1e-4);
        EXPECT_LE(speed, 4 + 1e-4);
    }
    Frames(59);
    EXPECT_EQ(n->particles->particles.size(), 20u);
    Frames(1);
    EXPECT_TRUE(n->particles->particles.empty());
    EXPECT_FALSE(n->destroyed());  // not asked to go
}

TEST_F(ParticleTest, StreamFollowsTheEmitterWhileEarlierParticlesStayInTheWorld) {
    Node* n = Emitter(0, 10, 1, 5);
    auto& v = *n->particles;
    v.speed = 0;
    v.speedSpread = 0;
    anim::PlayParticles(n);
    Frames(30);
    EXPECT_EQ(v.particles.size(), 5u);
    n->localPosition = {-4, 0, 0};
    Frames(40);  // emission is over at 1 s
    ASSERT_EQ(v.particles.size(), 10u);
    EXPECT_FALSE(v.playing);
    EXPECT_EQ(v.particles.front().pos, Vec2(2, 3));
    EXPECT_EQ(v.particles.back().pos, Vec2(-4, 0));
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
    Node* n = Emitter(1, 0, 1, 5);
    n->particles->speed = 0;
    n->particles->speedSpread = 0;
    n->particles->gravity = 2;
    anim::PlayParticles(n);
    Frames(60);
    EXPECT_NEAR(n->particles->particles[0].vel.y, -2, 1e-3);
    EXPECT_LT(n->particles->particles[0].pos.y, 3 - 0.9f);
}

TEST_F(ParticleTest, DestroyWhenDoneWaitsForTheEndOfEmissionAndTheLastParticle) {
    // Short-lived particles leave gaps in the stream: no particle is alive between 0.1 s and
    // 0.2 s, yet the emitter keeps emitting until 1 s and its last particle lives to 1.1 s.
    Node* n = Emitter(3, 5, 1, 0.1f);
    n->particles->destroyWhenDone = true;
    n->particles->playOnEnable = true;
    Ref<Node> ref(n);
    n->SetActive(false);
    n->SetActive(true);  // plays on activation, from the next animation step
    EXPECT_TRUE(n->particles->particles.empty());
    Frames(1);
    EXPECT_EQ(n->particles->particles.size(), 3u);
    Frames(7);
    EXPECT_TRUE(n->particles->particles.empty());
    Frames(57);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(n->particles->playing);
    Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace aha
