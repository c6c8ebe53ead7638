// The boat screen: a boat built part by part from the wood won in levels. Every level finished
// for the first time gives a piece of wood; with five in hand the win screen hands over here and
// PlayAnim flies the five pieces into the boat's next part.
#pragma once
#include <vector>

#include "platform/registry/classdb.h"

namespace aha {

class DongThuyen : public Controller {
  public:
    static void Describe(ClassBuilder<DongThuyen>& b);

    // content
    Template particleStar;            // burst of stars when a part is finished
    std::vector<Ref<Node>> woodList;  // the boat's parts in building order; entry k-1 is phase k's
    Ref<Node> wood;                   // the piece drawn by the counter: template and start of the flights
    Ref<Node> nextLevel;              // leads on to the next level; shown only at the end of PlayAnim
    Ref<Node> woodRemove;             // the five-piece picture that rises and fades ("5woodFadeOut")
    Ref<Node> woodText;               // the wood counter
    Ref<Node> woodpos;                // where woodRemove starts

    static constexpr int kPieces = 5;

    void OnEnable() override;
    void PlayAnim();

  private:
    void Launch(int piece, int phase);
    void Arrive(int piece, int phase, const Ref<Node>& copy);
    Node* Part(int phase) const;  // woodList entry phase-1, null outside the list
    void SetCounter(int value);
    bool building_ = false;  // from PlayAnim to the last piece's landing
    int phaseBefore_ = 0;    // the parts built before this build
};

}  // namespace aha
