// One button of the level grid: its number, its look (locked, finished, current) and the
// start of its level.
#pragma once
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

class LevelBtn : public Controller {
  public:
    static void Describe(ClassBuilder<LevelBtn>& b) { b.op("StartGame", &LevelBtn::StartGame); }

    std::string myLevel;  // two digits at least
    int myLevelInt = 0;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void StartGame();
};

}  // namespace aha
