// Every progress value of the game goes through these operations over the progress store.
#pragma once
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

class Storage : public Controller {
  public:
    static void Describe(ClassBuilder<Storage>&) {}
    void Awake() override;

    static int GetIdea();
    static void AddIdea(int value);
    static void Remove1Idea();
    static int GetMaxLevel();
    static void SetMaxLevel(int number);
    static int GetCurrentLevel();
    static void SetCurrentLevel(int number);
    static int GetWood();
    static void SetMoreWood1();
    static void SetWood(int value);
    static int GetWoodPhase();
    static void SetWoodPhase(int value);
    static int GetIsShowNewLevelComingSoon();
    static void SetIsShowNewLevelComingSoon();
    static std::string GetDayTakeBonus();
    static void SetDayTakeBonus(const std::string& a);
    static int GetDailyIndex();
    static void SetDailyIndex();
    static int GetBoardPiece();
    static void AddBoardPiece();
};

// Keeps the text label of its node at the stored idea count while the label is shown. Every
// counter of ideas carries one: some changes of the count (a skip, a hint, a gift that lands
// while another screen's counter is in sight) refresh no label of their own.
class IdeaCount : public Controller {
  public:
    static void Describe(ClassBuilder<IdeaCount>&) {}
    void OnEnable() override { Show(); }
    void Update() override { Show(); }

  private:
    void Show();
    int shown_ = -1;
};

}  // namespace aha
