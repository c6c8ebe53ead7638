// Level 18: turtles lying on their backs. A tap only makes a turtle crawl to another free spot;
// laying the phone face down turns them all over, and then two taps - on any turtles, the same
// one twice included - win.
#pragma once
#include <vector>

#include "platform/registry/classdb.h"

namespace aha {

// Turns each of the turtles over: child 2 (on its feet) shown, child 1 (on its back) hidden.
void TurnTurtlesOver(const std::vector<Ref<Node>>& turtles);

class Level_18_FlipDevice : public Controller {
  public:
    static void Describe(ClassBuilder<Level_18_FlipDevice>& b);

    Ref<Node> text;                     // shows the phone's orientation
    bool isFlip = false;                // the phone was laid face down
    bool flipedTurtle = false;          // the turtles are on their feet
    int countTurtle = 0;                // taps counted since the turn
    Ref<Node> vPos;                     // where the win mark shows
    static Ref<Node> vPosSta;           // vPos, shared with the turtles
    std::vector<Ref<Node>> TurtleList;  // the turtles

    void Start() override;
    void Update() override;
    void FlipTurtle();
};

class Level_18_MoveAvoidCollider;

class Level_18_Turtle : public Controller {
  public:
    static void Describe(ClassBuilder<Level_18_Turtle>& b);

    static constexpr int kTries = 21;  // draws before a tap gives up

    Ref<Level_18_FlipDevice> Level18flip;
    std::vector<Ref<Level_18_MoveAvoidCollider>> pointCollider;  // the spots it may crawl to
    int rd = 0;                                                  // working: the last spot drawn

    void Move();  // bound to the tap on the turtle
};

// A spot a turtle can crawl to; taken while anything overlaps its trigger.
class Level_18_MoveAvoidCollider : public Controller {
  public:
    static void Describe(ClassBuilder<Level_18_MoveAvoidCollider>& b);

    bool canMove = true;

    void OnTriggerStay(Node*) override { canMove = false; }
    void OnTriggerExit(Node*) override { canMove = true; }
    void Move() {}
};

}  // namespace aha
