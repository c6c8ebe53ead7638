// The tween library: ease curves, the frame on which tweens end and delayed calls fire, start
// values after a delay, callbacks, kills, punch and tweens that outlive their node.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace aha {
namespace {

// ---- eases -----------------------------------------------------------------------------------
constexpr Ease kAllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce};

// Equality is exact here because later tests compare final scales and colours with EXPECT_EQ. A
// curve that reached 0.9999999 at progress 1 would leave a tween just short of its target.
TEST(Ease, EveryCurveRunsFromExactlyZeroToExactlyOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);  // out-of-range progress is held at the ends
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    }
}

// Expected values are worked out in double and compared within 1e-5, which leaves room for float
// rounding inside the curve but not for a wrong constant or exponent.
TEST(Ease, ValuesMatchTheClosedForms) {
    const double pi = std::numbers::pi;
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    // Most samples sit at 0.5, where the forms are easy to check by hand. InExpo gives 2^(10 * 0.5
    // - 10) = 2^-5 = 1/32. InOutQuad is sampled on both sides of its middle because it has two
    // branches: 2 * 0.25^2 = 0.125 below it, and 1 - 2 * 0.25^2 = 0.875 above.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InOutQuad, 0.75f, 0.875},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuint, 0.5f, 1 - 1.0 / 32},
        {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4)},
        {Ease::InOutSine, 0.5f, 0.5},
        {Ease::InExpo, 0.5f, 1.0 / 32},
        {Ease::OutExpo, 0.5f, 1 - 1.0 / 32},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        {Ease::InBack, 0.5f, 0.25 * (2.70158 * 0.5 - 1.70158)},  // below zero: the wind-up
        {Ease::OutBack, 0.5f, 1 + 0.25 * (1.70158 - 2.70158 * 0.5)},
        {Ease::OutBounce, 0.5f, 0.765625},
        {Ease::InBounce, 0.5f, 0.234375},
        {Ease::OutElastic, 0.5f, 1 + 0.5 / 32},  // 2^-5 * sin(5pi/6 + 2pi k) + 1
        {Ease::InElastic, 0.5f, -0.5 / 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5);
    }
    // The Back curves must leave the 0 to 1 range, so clamping the result instead of the progress
    // would break them. InBack at 0.3 is 0.09 * (2.70158 * 0.3 - 1.70158), about -0.08, and
    // OutBack at 0.7 is its mirror, about 1.08.
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
}

// Out is In mirrored, and every InOut is point-symmetric about its middle. A typo in any one
// formula breaks one of these.
TEST(Ease, FamiliesAreMirrorImages) {
    // The column order In, Out, InOut matters: the loop below picks the curves by index.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(static_cast<int>(f[0]));
        for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.65f, 0.9f}) {
            // For the quadratic row at t = 0.25, Out is 1 - 0.75^2 = 0.4375, and In at 0.75 is
            // 0.5625, which is 1 - 0.4375.
            EXPECT_NEAR(EaseValue(f[1], t), 1 - EaseValue(f[0], 1 - t), 1e-5) << "t=" << t;
            EXPECT_NEAR(EaseValue(f[2], t), 1 - EaseValue(f[2], 1 - t), 1e-5) << "t=" << t;
        }
        EXPECT_NEAR(EaseValue(f[2], 0.5f), 0.5f, 1e-5);
    }
}

// ---- tweens on nodes ------------------------------------------------------------------------------
// Runs a function in its Update, as game code makes tweens.
class Hook : public Controller {
  public:
    // Holds work for one Update only. A test sets it between frames, and the next Update takes it
    // out.
    std::function<void()> onUpdate;
    void Update() override {
        // The function is moved out before it is called, so it runs once and stays alive in f
        // while running, even if it assigns a new onUpdate. An empty one tests false and is
        // skipped.
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};

class TweenTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Boot();
    }
    Node* Make(const std::string& name, Node* parent = nullptr) { return engine().CreateNode(name, parent); }
};

// A failure is reported at these lines, not at the caller's, so callers that loop over cases need
// SCOPED_TRACE to show which case failed.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// One second is sixty steps. The tween must still be active after 59 and finished after the
// sixtieth, so an end that drifts by one frame through summed rounding fails here.
TEST_F(TweenTest, EachPropertyLandsOnItsEndValueOnTheSixtiethFrame) {
    struct Case {
        const char* name;
        std::function<Tweener(Node*)> start;
        // Called twice, on the final frame and again five frames later, so it must only read the
        // node.
        std::function<void(Node*)> expectEnd;
    };
    const std::vector<Case> cases = {
        {"MoveTo",
         [](Node* n) {
             // The target is in world space. With the parent at (1, 2, 0) the node's local
             // position ends at (4, -5, 1), so a tween that wrote the target straight into
             // localPosition would fail.
             return tween::MoveTo(n, {5, -3, 1}, 1);
         },
         [](Node* n) {
             ExpectNear(n->position(), {5, -3, 1});
         }},
        {"MoveX", [](Node* n) { return tween::MoveX(n, 4, 1); },
         [](Node* n) {
             ExpectNear(n->position(), {4, 2, 0});
         }},  // y stays world 2
        {"MoveY", [](Node* n) { return tween::MoveY(n, -6, 1); },
         [](Node* n) {
             // The node starts at its parent's world position, so x must stay at 1 while y moves.
             ExpectNear(n->position(), {1, -6, 0});
         }},
        {"LocalMoveTo",
         [](Node* n) {
             return tween::LocalMoveTo(n, {2, 3, 0}, 1);
         },
         [](Node* n) {
             ExpectNear(n->localPosition, {2, 3, 0});
         }},
        {"LocalMoveX", [](Node* n) { return tween::LocalMoveX(n, 7, 1); },
         [](Node* n) {
             ExpectNear(n->localPosition, {7, 0, 0});
         }},
        {"LocalMoveY", [](Node* n) { return tween::LocalMoveY(n, 7, 1); },
         [](Node* n) {
             ExpectNear(n->localPosition, {0, 7, 0});
         }},
        {"AnchorMoveTo",
         [](Node* n) {
             return tween::AnchorMoveTo(n, {500, -96}, 1);
         },
         [](Node* n) {
             EXPECT_NEAR(n->anchoredPosition().x, 500, 1e-3);
             EXPECT_NEAR(n->anchoredPosition().y, -96, 1e-3);
         }},
        {"ScaleTo",
         [](Node* n) {
             return tween::ScaleTo(n, {1.3f, 0.5f, 1}, 1);
         },
         [](Node* n) { EXPECT_EQ(n->localScale, Vec3(1.3f, 0.5f, 1)); }},
        {"RotateTo", [](Node* n) { return tween::RotateTo(n, 90, 1); },
         [](Node* n) { EXPECT_NEAR(n->rotation(), 90, 1e-4); }},
        {"FadeTo", [](Node* n) { return tween::FadeTo(n, 0.25f, 1); },
         [](Node* n) {
             // The red set in the loop below must survive: only alpha may change. The comparison
             // is exact, so the last write has to be the end value itself.
             EXPECT_EQ(n->sprite->color, (Color{1, 0, 0, 0.25f}));
         }},
        {"ColorTo",
         [](Node* n) {
             return tween::ColorTo(n, {0, 0.5f, 1, 0.5f}, 1);
         },
         [](Node* n) {
             EXPECT_EQ(n->sprite->color, (Color{0, 0.5f, 1, 0.5f}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Under a moved parent, so world and local moves land in different places.
        Node* parent = Make(std::string("Parent") + c.name);
        parent->localPosition = {1, 2, 0};
        Node* n = Make(c.name, parent);
        n->sprite = std::make_unique<SpriteView>();
        n->sprite->color = {1, 0, 0, 1};
        int completions = 0;
        // The callback refers to a local of this loop pass. That holds because the tween ends on
        // frame 60, before the pass does.
        Tweener t = c.start(n).OnComplete([&] { ++completions; });
        Frames(59);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, 1);
        c.expectEnd(n);
        Frames(5);  // nothing more after the end
        EXPECT_EQ(completions, 1);
        c.expectEnd(n);
    }
}

// Tweens are stepped after the controllers' Update in the same frame. If that order were swapped,
// x would still be 0 after the first frame here, and the tween would run one frame late.
TEST_F(TweenTest, ATweenMadeInUpdateTakesItsFirstStepInThatFrame) {
    Node* n = Make("Mover");
    auto* hook = n->Add<Hook>();
    Frames(1);  // the hook starts
    hook->onUpdate = [n] { tween::LocalMoveX(n, 10, 1).SetEase(Ease::Linear); };
    Frames(1);
    EXPECT_NEAR(n->localPosition.x, 10.0f / 60, 1e-5);
    Frames(29);
    // Thirty steps in all, counting the one in the frame that made the tween: 10 * 30 / 60 = 5.
    EXPECT_NEAR(n->localPosition.x, 5, 1e-4);
}

TEST_F(TweenTest, DelayedCallOfTwoSecondsFiresOnTheHundredAndTwentiethStep) {
    Node* n = Make("Caller");
    auto* hook = n->Add<Hook>();
    Frames(1);
    uint64_t made = 0, fired = 0;
    int calls = 0;
    // The counters are captured by reference, in the inner function too, so they must live until
    // the call fires. Both are declared before the frames run.
    hook->onUpdate = [&] {
        made = engine().frame();
        tween::DelayedCall(2.0f, [&] {
            fired = engine().frame();
            ++calls;
        });
    };
    // Well past the 120 steps needed, so a call that fired again would show in the count.
    Frames(200);
    EXPECT_EQ(calls, 1);
    // The frame that makes the call already counts as its first step, so the 120th step falls 119
    // frames later.
    EXPECT_EQ(fired, made + 119);
}

// The delay lasts 30 frames and so does the tween. The node is moved to 4 during the wait, so half
// way it must be at 4 + (10 - 4) / 2 = 7. A start value taken at creation would give 5 instead.
TEST_F(TweenTest, StartValueIsTakenWhenTheDelayRunsOut) {
    Node* n = Make("Late");
    Tweener t = tween::LocalMoveX(n, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_EQ(n->localPosition.x, 0);  // waiting: no write
    n->localPosition.x = 4;            // moved elsewhere during the delay
    Frames(20 + 15);                   // delay over, then half of the tween
    EXPECT_NEAR(n->localPosition.x, 7, 1e-4);
    Frames(14);
    // That makes 29 of the tween's 30 steps, so one is left.
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(n->localPosition.x, 10);
}

// Three loops of 30 frames make 90. Frame 45 is half way through the second loop, at 1.5, and
// completion is due on frame 90 alone, not at the end of each loop.
TEST_F(TweenTest, LoopsRestartFromTheStartAndCompleteOnce) {
    Node* n = Make("Looper");
    n->localScale = {1, 1, 1};
    int completions = 0;
    float scaleInCallback = 0;
    tween::ScaleTo(n, 2, 0.5f).SetLoops(3).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
        // Copied inside the callback, because reading the scale after the frame could not tell
        // whether the last write came before the callback or after it.
        scaleInCallback = n->localScale.x;
    });
    Frames(30);
    EXPECT_NEAR(n->localScale.x, 1, 1e-4);  // the second loop begins at the start value
    Frames(15);
    EXPECT_NEAR(n->localScale.x, 1.5f, 1e-4);
    Frames(44);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scaleInCallback, 2.0f);  // the callback sees the last write
}

// Both kinds of tween lose their node: by frame 10 the move is running and the fade is still in
// its 30-frame delay. The 120 frames that follow outlast both, so a completion that was merely
// postponed would be caught.
TEST_F(TweenTest, ADestroyedTargetEndsTheTweenSilently) {
    Node* n = Make("Doomed");
    n->sprite = std::make_unique<SpriteView>();
    int completions = 0;
    Tweener move = tween::MoveTo(n, {3, 3, 0}, 1).OnComplete([&] { ++completions; });
    Tweener fade = tween::FadeTo(n, 0, 0.1f).SetDelay(0.5f).OnComplete([&] { ++completions; });
    Frames(10);
    engine().Destroy(n);
    // Passing null must not match the tweens that have just lost their node.
    EXPECT_EQ(tween::KillTweensOf(nullptr), 0);
    Frames(120);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    move.Kill(true);  // a handle to a finished tween does nothing
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    Node* a = Make("A");
    Node* b = Make("B");
    int doneA = 0, doneB = 0, doneOther = 0;
    Tweener ta = tween::LocalMoveX(a, 10, 1).OnComplete([&] { ++doneA; });
    Tweener tb = tween::LocalMoveX(b, 10, 1).SetDelay(2).OnComplete([&] { ++doneB; });
    tween::ScaleTo(b, 3, 3).OnComplete([&] { ++doneOther; });
    Frames(30);
    // Read back, not written as 5, because the tween sets no ease and its value half way depends
    // on the default.
    const float halfway = a->localPosition.x;
    ta.Kill();
    Frames(60);
    EXPECT_EQ(doneA, 0);
    // A plain kill leaves the node where it was, neither finishing the move nor undoing it.
    EXPECT_EQ(a->localPosition.x, halfway);

    // Completing a tween still in its delay jumps straight to the end.
    EXPECT_EQ(tween::ActiveCount(), 2);
    // The count covers both the waiting move (90 frames into a 120-frame delay) and the scale,
    // which is half way through its 180 frames. Passing true writes the end values and runs the
    // callbacks before the call returns, as the checks below run without another frame.
    EXPECT_EQ(tween::KillTweensOf(b, true), 2);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(doneOther, 1);
    EXPECT_EQ(b->localPosition.x, 10);
    EXPECT_EQ(b->localScale, Vec3(3, 3, 3));
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// The thirtieth frame does the work: "first" fires, stops the victim before its turn in that step,
// and completes "later" on the spot. Creation order matters, since the victim must come after
// "first" for the kill to reach it in time.
TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Node* n = Make("N");
    std::vector<std::string> order;
    Tweener later = tween::DelayedCall(1, [&] { order.push_back("later"); });
    // An empty handle for now. The callback below captures it by reference, and it is assigned
    // before any frame runs.
    Tweener victim;
    uint64_t chainedAt = 0;
    tween::DelayedCall(0.5f, [&] {
        order.push_back("first");
        victim.Kill();
        later.Kill(true);  // completes at once, from inside another callback
        tween::DelayedCall(0, [&] {
            order.push_back("chained");
            chainedAt = engine().frame();
        });
        // If the step held a reference into the store across a callback, this growth could leave
        // it dangling.
        for (int i = 0; i < 50; ++i) tween::ScaleTo(n, 2, 1);  // grows the store mid-step
    });
    victim = tween::DelayedCall(0.5f, [&] { order.push_back("victim"); });  // after, in the same step
    Frames(29);
    // Between frames, frame() gives the number of the frame about to run, here the thirtieth, on
    // which "first" fires.
    const uint64_t firstAt = engine().frame();
    // One frame for "first", one for the chained call, and one spare in which a wrongly surviving
    // "victim" could show up.
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "later", "chained"}));
    EXPECT_EQ(chainedAt, firstAt + 1);  // made during the step: first stepped next frame
    EXPECT_EQ(tween::ActiveCount(), 50);
}

// From 1.2 with a push of 0.5, the peak must lie between 1.55 and 1.7. Elasticity decides what
// happens on the way back: at 1 the scale drops below 1.0, at 0 it does not go under the start.
TEST_F(TweenTest, PunchSwingsAroundTheStartAndEndsExactlyThere) {
    struct Case {
        float elasticity;
        bool swingsBelow;
    };
    for (Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.elasticity);
        Node* n = Make("Punched");
        n->localScale = {1.2f, 1.2f, 1};
        tween::PunchScale(n, {0.5f, 0.5f, 0}, 1, 5, c.elasticity);
        // Placeholders outside the range the scale can reach, so the first frame replaces both.
        float lo = 10, hi = -10;
        int crossings = 0;
        bool above = false;
        for (int i = 0; i < 59; ++i) {
            Frames(1);
            float x = n->localScale.x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            // The small margin keeps rounding noise around 1.2 from counting as a crossing.
            if ((x > 1.2f + 1e-4f) != above) {
                above = !above;
                // Adds 1 when the scale has just risen above the start and 0 when it has just
                // fallen back, so only rises are counted.
                crossings += above;
            }
            EXPECT_EQ(n->localScale.z, 1);  // an axis without punch is untouched
        }
        EXPECT_GT(hi, 1.2f + 0.35f);  // pushed most of the way early on
        EXPECT_LE(hi, 1.2f + 0.5f + 1e-5f);
        EXPECT_EQ(crossings, 5);  // one rise above the start per vibrato
        if (c.swingsBelow) {
            EXPECT_LT(lo, 1.2f - 0.2f);
        } else {
            EXPECT_GE(lo, 1.2f - 1e-5f);
        }
        // The sixtieth frame is run apart from the loop, because the swing checks cover the motion
        // and this one needs the exact resting value.
        Frames(1);
        EXPECT_EQ(n->localScale, Vec3(1.2f, 1.2f, 1));
    }
}

// The legs take 30 and 60 frames. The second starts stepping on frame 31 and lands on frame 90, so
// handing over from leg to leg loses no time.
TEST_F(TweenTest, MovePathWalksLegByLegAndStopsWithItsNode) {
    Node* n = Make("Walker");
    tween::MovePath(n, {{{1, 0, 0}, 0.5f}, {{1, 2, 0}, 1.0f}});
    Frames(30);
    ExpectNear(n->position(), {1, 0, 0});
    // The next leg is made in the first leg's callback and takes its first step a frame later.
    Frames(59);
    EXPECT_LT(n->position().y, 2.0f);
    Frames(1);
    ExpectNear(n->position(), {1, 2, 0});
    EXPECT_EQ(tween::ActiveCount(), 0);

    Node* doomed = Make("Doomed");
    // Each leg takes 12 frames, so the node is destroyed during the first. The next leg is made in
    // the first one's callback, which does not run for a destroyed node, so the walk ends there.
    tween::MovePath(doomed, {{{3, 0, 0}, 0.2f}, {{3, 3, 0}, 0.2f}});
    Frames(5);
    engine().Destroy(doomed);
    Frames(30);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ColourGoesToSpriteThenImageThenTextLabel) {
    Node* both = Make("SpriteAndText");
    both->sprite = std::make_unique<SpriteView>();
    both->text = std::make_unique<TextView>();
    Node* label = Make("Label");
    label->text = std::make_unique<TextView>();
    label->text->color = {0.2f, 0.3f, 0.4f, 1};
    Node* picture = Make("Picture");
    picture->image = std::make_unique<ImageView>();
    picture->text = std::make_unique<TextView>();
    Node* bare = Make("Bare");
    int bareDone = 0;
    // Two of these nodes carry a text label next to a sprite or an image. One view takes the fade
    // and the text keeps its alpha of 1; the label alone fades its text.
    for (Node* n : {both, label, picture}) tween::FadeTo(n, 0, 0.5f);
    tween::FadeTo(bare, 0, 0.5f).OnComplete([&] { ++bareDone; });
    Frames(30);
    EXPECT_EQ(both->sprite->color.a, 0);
    EXPECT_EQ(both->text->color.a, 1);
    EXPECT_EQ(label->text->color, (Color{0.2f, 0.3f, 0.4f, 0}));  // fade keeps the colour
    EXPECT_EQ(picture->image->color.a, 0);
    EXPECT_EQ(picture->text->color.a, 1);
    EXPECT_EQ(bareDone, 1);  // nothing to colour: still runs its course
    // A node without a view to colour is reported in the log by name, while its completion
    // callback still runs.
    EXPECT_TRUE(LogHas("*FadeTo on Bare*"));
}

// What the renderer asks to make a growing picture's sizes ahead: the scale a node's tweens
// will have written some frames on is the one they do write then, to the bit, through a
// delay (none written before it ends), the end, loops and a punch, with two tweens of one
// node; a node whose tweens only move it has none.
TEST_F(TweenTest, TheScaleSomeFramesOnIsTheOneWrittenThen) {
    struct Case {
        const char* name;
        std::function<void(Node*)> start;
    };
    const Case cases[] = {
        {"pops in", [](Node* n) { tween::ScaleTo(n, 1.3f, 0.4f).SetEase(Ease::OutBack); }},
        {"shrinks away", [](Node* n) { tween::ScaleTo(n, 0.0f, 0.3f).SetEase(Ease::InBack); }},
        {"after a delay",
         [](Node* n) {
             tween::ScaleTo(n, {2, 0.5f, 1}, 0.2f).SetDelay(0.1f);
         }},
        {"loops", [](Node* n) { tween::ScaleTo(n, 2, 0.1f).SetLoops(3).SetEase(Ease::Linear); }},
        {"punch",
         [](Node* n) {
             tween::PunchScale(n, {0.4f, 0.4f, 0}, 0.3f, 4, 0.5f);
         }},
        {"the later wins",
         [](Node* n) {
             tween::ScaleTo(n, 3, 0.5f);
             // Both tweens write the same scale. After a delay of 3 frames this one, made second,
             // overwrites the first for 12 frames. When it ends, the first is still running and
             // takes over again until frame 30, so the forecast has to follow both changes.
             tween::ScaleTo(n, 0.5f, 0.2f).SetDelay(0.05f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Make(c.name);
        n->localScale = {0.25f, 0.25f, 1};
        c.start(n);
        // Gives the node a tween that does not touch its scale, which the forecast must pass over.
        tween::MoveTo(n, {1, 1, 0}, 0.5f);
        std::vector<std::optional<Vec3>> foreseen;
        // The whole forecast is taken before any frame runs, so asking must not advance the
        // tweens. Forty frames reach beyond the longest case, 30 frames, and so cover what is
        // foreseen after the end.
        for (int k = 1; k <= 40; ++k) foreseen.push_back(engine().tweens().ScaleAfter(n, k, kFrameSeconds));
        for (int k = 1; k <= 40; ++k) {
            Frames(1);
            // No value means nothing has written the scale by that frame, so the starting 0.25
            // still stands. After a tween has ended, the forecast must go on giving its end value,
            // or this fallback would wrongly bring back the start.
            EXPECT_EQ(foreseen[k - 1].value_or(Vec3{0.25f, 0.25f, 1}), n->localScale) << "frame " << k;
        }
    }
    Node* still = Make("Still");
    tween::MoveTo(still, {1, 1, 0}, 0.5f);
    EXPECT_FALSE(engine().tweens().ScaleAfter(still, 1, kFrameSeconds));
}

// A quarter of a second is 15 steps, and the setter runs once in each. It is not called with the
// start value: the first value seen is 10 - 12 / 15 = 9.2. The five frames beyond the end show
// that the calls stop.
TEST_F(TweenTest, FloatRunsFromAToBAndEndsOnB) {
    std::vector<float> seen;
    tween::Float(10, -2, 0.25f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(20);
    // Must stop the test on failure, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_NEAR(seen.front(), 10 - 12.0f / 15, 1e-4);
    EXPECT_EQ(seen.back(), -2.0f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
}

}  // namespace
}  // namespace aha
