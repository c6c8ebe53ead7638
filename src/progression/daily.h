// The seven-day daily bonus of ideas. One cell a calendar day: the cell of the stored day index
// is offered whenever the stored date of the last bonus differs from today; tapping it flies a
// light bulb to the idea counter and moves the index on (7 wraps to 1).
#pragma once
#include <string>
#include <vector>

#include "platform/registry/classdb.h"

namespace aha {

class Daily : public Controller {
  public:
    static void Describe(ClassBuilder<Daily>& b);

    // content
    Ref<Node> canvas;                   // the main scene's root: animation player and dimmer
    std::vector<Ref<Node>> DailyBonus;  // the seven day cells, day 1 first
    Template bongDen;                   // the light bulb that flies when a bonus is taken
    Ref<Node> bongDenPos;               // where it flies to: the idea counter
    // Optional "already taken" stamps over the cells, one per cell: shown on the days of this
    // week that lie before the cell offered or taken today, so a player sees how far the week
    // has come. They sit outside the cells, whose own look only Refresh's two rules change.
    std::vector<Ref<Node>> doneMarks;

    // working state
    bool canGetDaily = false;
    std::string today;  // "MM/dd"

    static constexpr int kDays = 7;

    void Refresh();
    void GetDailyBonus(int value);
    void Back();

  private:
    Node* Cell(int index) const;  // null outside the list
    void ShowDoneMarks(int before);
};

}  // namespace aha
