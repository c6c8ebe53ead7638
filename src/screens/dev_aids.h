// Development aids, hidden unless switched on: a frame-rate and frame-time display (F3 or
// --fps) and an advert test panel with one button per kind of advert (F4 or --ad-panel).
// Each controller sits on an always-active holder node and shows or hides its `panel` child.
#pragma once
#include "platform/draw/frame_meter.h"
#include "platform/registry/classdb.h"

namespace aha {

class AdHelper;

// Shows or hides a panel on the press of one development key.
class DevToggle : public Controller {
  public:
    static void Describe(ClassBuilder<DevToggle>& b);
    Ref<Node> panel;
    int key = 0;  // F-key number

    void Start() override;
    void Update() override;
    void Toggle();
    bool shown() const { return panel && panel->activeSelf(); }

  protected:
    virtual bool ShownAtStart() const { return false; }
    virtual void OnShown() {}

  private:
    int seenPresses_ = 0;
};

class FpsDisplay : public DevToggle {
  public:
    static void Describe(ClassBuilder<FpsDisplay>& b);
    Ref<Node> label;  // "60 fps  16.7 ms  worst 18.0 ms  cache 100%"
    FpsDisplay() { key = 3; }
    void Update() override;
    const FrameMeter& meter() const { return meter_; }

  protected:
    bool ShownAtStart() const override;
    void OnShown() override;

  private:
    FrameMeter meter_;
    int shownWindows_ = -1;
    long cacheHits_ = 0, cacheMisses_ = 0;  // the renderer's counts at the last figures
};

class AdTestPanel : public DevToggle {
  public:
    static void Describe(ClassBuilder<AdTestPanel>& b);
    Ref<AdHelper> ads;
    Ref<Node> status;  // the last thing asked for, and what the banner does
    AdTestPanel() { key = 4; }

    void ShowBanner();
    void HideBanner();
    void ShowInters();
    void CallVideoAd();

  protected:
    bool ShownAtStart() const override;

  private:
    void Say(const std::string& what);
};

}  // namespace aha
