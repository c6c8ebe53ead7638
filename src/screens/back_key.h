// The phone's back key: on every screen, also during a level, it opens a quit popup, and the
// next press closes it again. The popup's own buttons quit the app or close it.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class BackKeyHandle : public Controller {
  public:
    static void Describe(ClassBuilder<BackKeyHandle>& b);
    static constexpr float kGuardSeconds = 0.6f;  // presses during an open or close are ignored

    Ref<Node> quitGO;              // the quit popup
    Ref<Node> root;                // the scene root (its audio controller gives the click)
    Ref<Node> pauseTransparentBG;  // dark backdrop behind the popup

    void Update() override;
    void BackButtonHandle();
    bool isDoing() const { return isDoing_; }

  private:
    void Click();
    bool isDoing_ = false;
};

class QuitPopup : public Controller {
  public:
    static void Describe(ClassBuilder<QuitPopup>& b);
    Ref<Node> bgTrans;  // the backdrop faded out on close
    void QUit();
    void Cancel();
};

// Small helpers the content can bind to.
class Utils : public Controller {
  public:
    static void Describe(ClassBuilder<Utils>& b) { b.op("ReloadScene", &Utils::ReloadScene); }
    void ReloadScene();
};

}  // namespace aha
