// Level 19: birds over the seed field and a boy with a slingshot. Press on the boy, aim with
// the finger and let go to shoot a stone. A stone that hits a bird brings it down, the others
// fly off and the level starts again; the trick is to shoot the question line itself, which
// falls down and wins. A stone that hits nothing comes back to the slingshot.
#pragma once
#include <vector>

#include "levels/drag_drop.h"
#include "levels/level_33.h"
#include "platform/scene/views.h"

namespace aha {

class Level_19_ShootBird : public Controller {
  public:
    static void Describe(ClassBuilder<Level_19_ShootBird>& b);

    Ref<Node> player, pivot, stone, textFire, winEff;
    Ref<Node> text;  // shows count
    Vec2 mousePos;
    Vec3 mouseMove;
    std::vector<RayHit> hits;
    bool isTouch = false, isFire = false;
    int count = 0;

    void Start() override;
    void Update() override;
    void Add();
    void Remove();
    void Ok();
    // A shot that hit nothing: the stone back on the slingshot, ready for the next one.
    void Reload();

  private:
    Ref<Node> stoneHome_;
    Vec3 stoneLocalPos_;
    float stoneLocalRot_ = 0;
    Vec3 stoneLocalScale_{1, 1, 1};
};

// On the stone.
class Level_19_UpdateRock : public Controller {
  public:
    static void Describe(ClassBuilder<Level_19_UpdateRock>& b);

    static constexpr float kSpeed = 7;  // units per second along its own -y
    static constexpr float kLifeSeconds = 6;

    Ref<Node> winEff;
    std::vector<Ref<Node>> birdList;
    Ref<Node> text;
    Ref<Level_19_ShootBird> shooter;  // takes the stone back after a miss
    int count = 0;
    bool isWin = false;
    bool hitSomething = false;  // working: this shot has had its outcome

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Node* other) override;
    void Add();
    void Remove();
    void Ok();

  private:
    int shot_ = 0;
};

// Touching a bird sends the other birds flying; every drag is a wrong drop.
class Level_19_DragDropAllFalse : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_19_DragDropAllFalse>& b);
    Level_19_DragDropAllFalse() : LevelDragDrop(DefaultDragRules(DragInput::Touch)) {}

    std::vector<Ref<Node>> BirdList;
    Ref<Node> stone, focus, pause;

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void PlayerFire();

  protected:
    void OnTouchBegan() override;
    void OnTouchMoved() override;
    void OnTouchEnded() override;

  private:
    void AllBirdsAway();
};

// The numbered signs and the rat of level 33, kept by this level with no win of its own: a
// drag always goes back, without a word, and input never stops.
class Level_19_DragMove : public Level_33_DragDropWin {
  public:
    static void Describe(ClassBuilder<Level_19_DragMove>&) {}

    void Update() override { LevelDragDrop::Update(); }

  protected:
    void OnPointerDrop() override { ReturnHeld(); }
};

}  // namespace aha
