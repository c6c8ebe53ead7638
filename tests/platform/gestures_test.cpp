#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "support/temp_dir.h"

using namespace aha;

namespace {

class GestureTest : public ::testing::Test {
  protected:
    GestureTest() : dir("aha-gesture"), engine(test::HeadlessOptions(dir.path)) {
        node = engine.CreateNode("Tiger");
        node->collider = std::make_unique<ColliderView>();
        node->collider->size = {2, 2};
        node->twist = std::make_unique<TwistGestureView>();
        node->pinch = std::make_unique<PinchGestureView>();
    }

    Vec2 Screen(Vec2 w) { return engine.camera().WorldToScreenPoint({w.x, w.y, 0}).xy(); }
    // Two fingers at centre +- r along angle degrees.
    void Fingers(Vec2 centre, float r, float degrees, bool down = true) {
        float a = degrees * 3.14159265f / 180;
        Vec2 d{r * std::cos(a), r * std::sin(a)};
        engine.input().SetFinger(0, down, Screen(centre + d));
        engine.input().SetFinger(1, down, Screen(centre - d));
    }
    // Places the fingers, moves them in steps to the end pose, lifts them.
    void Gesture(Vec2 centre, float r0, float r1, float deg0, float deg1, int steps = 10) {
        Fingers(centre, r0, deg0);
        engine.Step();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            Fingers(centre, r0 + (r1 - r0) * t, deg0 + (deg1 - deg0) * t);
            engine.Step();
        }
        Fingers(centre, r1, deg1, false);
        engine.Step();
        engine.Step();
    }

    test::TempDir dir;
    Engine engine;
    Node* node = nullptr;
};

TEST_F(GestureTest, TwistTurnsAndPinchScalesTheNodeUnderTheFingers) {
    node->pinch->enabled = false;
    Gesture({0, 0}, 0.5f, 0.5f, 0, 60);
    EXPECT_NEAR(node->localRotation, 60, 0.01f);
    EXPECT_FALSE(node->twist->active);  // over once the fingers lift

    node->pinch->enabled = true;
    node->twist->enabled = false;
    Gesture({0, 0}, 0.5f, 1.0f, 0, 30);
    EXPECT_NEAR(node->localRotation, 60, 0.01f);  // twist off: no turn
    EXPECT_NEAR(node->localScale.x, 2, 1e-3f);
    EXPECT_NEAR(node->localScale.y, 2, 1e-3f);
    EXPECT_EQ(node->localScale.z, 1);
}

TEST_F(GestureTest, TurnIsUnwrappedPastHalfACircle) {
    node->pinch->enabled = false;
    Gesture({0, 0}, 0.5f, 0.5f, 0, 270, 30);
    EXPECT_NEAR(node->localRotation, 270, 0.05f);
    Gesture({0, 0}, 0.5f, 0.5f, 170, -170, 10);  // across the +-180 seam, counter-clockwise is +
    EXPECT_NEAR(node->localRotation, 270 - 340, 0.05f);
}

TEST_F(GestureTest, LimitsAndSensitivity) {
    struct Case {
        float sensitivity, r1, deg1;
        float minAngle, maxAngle, minScale, maxScale;
        float rotation, scale;
    };
    const Case cases[] = {
        {1, 1.0f, 90, -1e9f, 45, 0.1f, 1.5f, 45, 1.5f},  // both clamped above
        {2, 1.0f, 20, -1e9f, 1e9f, 0.1f, 10, 40, 4},     // doubled turn, squared ratio
        {1, 0.05f, -90, -30, 30, 0.2f, 10, -30, 0.2f},   // clamped below
        {0.5f, 2.0f, 0, -1e9f, 1e9f, 0.1f, 10, 0, 2},    // square root of 4
    };
    for (const auto& c : cases) {
        node->localRotation = 0;
        node->localScale = {1, 1, 1};
        node->twist->sensitivity = node->pinch->sensitivity = c.sensitivity;
        node->twist->minAngle = c.minAngle;
        node->twist->maxAngle = c.maxAngle;
        node->pinch->minScale = c.minScale;
        node->pinch->maxScale = c.maxScale;
        Gesture({0, 0}, 0.5f, c.r1, 0, c.deg1);
        EXPECT_NEAR(node->localRotation, c.rotation, 0.05f) << c.sensitivity << " " << c.deg1;
        EXPECT_NEAR(node->localScale.y, c.scale, 1e-3f) << c.sensitivity << " " << c.r1;
    }
}

TEST_F(GestureTest, ScaleLimitsKeepTheAspect) {
    node->localScale = {1, 4, 1};
    node->pinch->maxScale = 6;
    node->twist->enabled = false;
    Gesture({0, 0}, 0.5f, 2, 0, 0);
    EXPECT_NEAR(node->localScale.y, 6, 1e-3f);
    EXPECT_NEAR(node->localScale.x, 1.5f, 1e-3f);
}

// A level that wins at "0.1 or less" must see 0.1 when the pinch stops at a limit of 0.1,
// not the start scale times a factor that rounds a hair above it.
TEST_F(GestureTest, AnAxisHeldAtALimitReadsExactlyThatLimit) {
    node->twist->enabled = false;
    for (float start : {1.3f, 0.7f, 3.1f, -1.7f}) {
        node->localScale = {start, start, 1};
        Gesture({0, 0}, 0.5f, 0.01f, 0, 0);
        EXPECT_EQ(std::fabs(node->localScale.y), 0.1f) << start;
        EXPECT_EQ(std::fabs(node->localScale.x), 0.1f) << start;
        EXPECT_EQ(node->localScale.y < 0, start < 0) << start;  // a flipped node stays flipped
        node->localScale = {start, start, 1};
        Gesture({0, 0}, 0.05f, 2.0f, 0, 0);
        EXPECT_EQ(std::fabs(node->localScale.y), 10.0f) << start;
    }
    // With unequal axes only the one that meets the limit is pinned; the other keeps the aspect.
    node->localScale = {0.3f, 1.3f, 1};
    Gesture({0, 0}, 0.5f, 0.01f, 0, 0);
    EXPECT_EQ(node->localScale.x, 0.1f);
    EXPECT_NEAR(node->localScale.y, 1.3f / 3, 1e-5f);
}

TEST_F(GestureTest, FingersAwayFromTheNodeDoNothing) {
    Gesture({2, 3.5f}, 0.3f, 0.8f, 0, 90);
    EXPECT_EQ(node->localRotation, 0);
    EXPECT_EQ(node->localScale.x, 1);
    // Fingers either side of a small node still catch it through the point between them.
    node->collider->size = {0.2f, 0.2f};
    Gesture({0, 0}, 0.5f, 0.5f, 0, 30);
    EXPECT_NEAR(node->localRotation, 30, 0.05f);
}

TEST_F(GestureTest, DisabledDuringAGestureStopsAtOnce) {
    node->pinch->enabled = false;
    Fingers({0, 0}, 0.5f, 0);
    engine.Step();
    Fingers({0, 0}, 0.5f, 20);
    engine.Step();
    EXPECT_NEAR(node->localRotation, 20, 0.05f);
    EXPECT_TRUE(node->twist->active);
    node->twist->enabled = false;
    Fingers({0, 0}, 0.5f, 40);
    engine.Step();
    node->twist->enabled = true;  // back on: waits for the next gesture
    Fingers({0, 0}, 0.5f, 60);
    engine.Step();
    EXPECT_NEAR(node->localRotation, 20, 0.05f);
    EXPECT_FALSE(node->twist->active);
}

TEST_F(GestureTest, OneFingerNeverTurnsAndAThirdDoesNotRestart) {
    engine.input().SetFinger(0, true, Screen({0.5f, 0}));
    engine.Step();
    engine.input().SetFinger(0, true, Screen({0, 0.5f}));
    engine.Step();
    EXPECT_EQ(node->localRotation, 0);
    engine.input().SetFinger(0, false, Screen({0, 0.5f}));
    engine.Step();
    engine.Step();

    node->pinch->enabled = false;
    Fingers({0, 0}, 0.5f, 0);
    engine.Step();
    engine.input().SetFinger(2, true, Screen({1, -1}));
    Fingers({0, 0}, 0.5f, 45);
    engine.Step();
    EXPECT_NEAR(node->localRotation, 45, 0.05f);
}

TEST_F(GestureTest, NodeWithNoTouchAreaTakesEveryGesture) {
    node->collider.reset();
    node->pinch->enabled = false;
    Gesture({2, 3.5f}, 0.3f, 0.3f, 0, 45);
    EXPECT_NEAR(node->localRotation, 45, 0.05f);
}

}  // namespace
