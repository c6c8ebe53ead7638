/*
 * Runs panels that a function key shows or hides: a frame-rate line and a set of advert buttons.
 * DevToggle compares the key's press count with the last one it saw on each frame and flips its
 * panel; the derived panels decide through ShownAtStart whether they begin visible. The frame
 * display measures only while its panel is up, and the advert panel hands requests to the ads
 * facade and reports them as text.
 */
#include "screens/dev_aids.h"

#include <cstdio>

#include "ads/ad_helper.h"
#include "platform/app/render.h"
#include "platform/engine.h"

namespace aha {

void DevToggle::Describe(ClassBuilder<DevToggle>& b) {
    b.field("panel", &DevToggle::panel).field("key", &DevToggle::key);
    b.op("Toggle", &DevToggle::Toggle);
}

void DevToggle::Start() {
    // Presses made before the start count as seen, or the first Update would toggle the panel for
    // them.
    seenPresses_ = Engine::Get().input().functionKeyPresses(key);
    if (panel) panel->SetActive(ShownAtStart());
    if (shown()) OnShown();
}

void DevToggle::Update() {
    int presses = Engine::Get().input().functionKeyPresses(key);
    // An even number of presses between two frames leaves the panel as it was.
    if ((presses - seenPresses_) % 2 == 1) Toggle();
    seenPresses_ = presses;
}

void DevToggle::Toggle() {
    if (!panel) return;
    panel->SetActive(!panel->activeSelf());
    if (shown()) OnShown();
}

// ---- frame rate ----
void FpsDisplay::Describe(ClassBuilder<FpsDisplay>& b) {
    b.field("label", &FpsDisplay::label);
}

bool FpsDisplay::ShownAtStart() const {
    return Engine::Get().options().showFps;
}

void FpsDisplay::OnShown() {
    meter_ = FrameMeter{};  // no stale figures from the last time it was up
    // A window number kept from last time could match one of the fresh meter and hold its figures
    // back.
    shownWindows_ = -1;
    if (label)
        if (auto* t = label->FindText()) t->text = "… fps";
}

void FpsDisplay::Update() {
    // The key is read before the early return below, since a hidden panel could otherwise never be
    // brought up again.
    DevToggle::Update();
    if (!shown()) return;
    meter_.Tick();
    // The text changes once per finished window, not on every frame.
    if (meter_.windows() == shownWindows_ || meter_.windows() == 0) return;
    shownWindows_ = meter_.windows();
    char line[112];
    int n = std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  worst %.1f ms", meter_.fps(),
                          meter_.averageMs(), meter_.worstMs());
    // The picture cache's hit rate over the same half second: a rate that sinks while the
    // screen stands still means pictures are rasterised again and again.
    if (Renderer* r = Engine::Get().renderer()) {
        // The renderer's counts are running totals, so the rate comes from their growth since the
        // last figures: 90 more hits and 10 more misses give 90%.
        long hits = r->stats().cacheHits - cacheHits_, misses = r->stats().cacheMisses - cacheMisses_;
        cacheHits_ = r->stats().cacheHits;
        cacheMisses_ = r->stats().cacheMisses;
        // snprintf returns the length it wanted, which can exceed the buffer; the check keeps line
        // + n inside it and the remaining size from wrapping round.
        if (hits + misses > 0 && n > 0 && n < static_cast<int>(sizeof line))
            std::snprintf(line + n, sizeof line - n, "  cache %.0f%%",
                          100.0 * static_cast<double>(hits) / static_cast<double>(hits + misses));
    }
    if (label)
        if (auto* t = label->FindText()) t->text = line;
}

// ---- adverts ----
void AdTestPanel::Describe(ClassBuilder<AdTestPanel>& b) {
    b.field("ads", &AdTestPanel::ads).field("status", &AdTestPanel::status);
    b.op("ShowBanner", &AdTestPanel::ShowBanner).op("HideBanner", &AdTestPanel::HideBanner);
    b.op("ShowInters", &AdTestPanel::ShowInters).op("CallVideoAd", &AdTestPanel::CallVideoAd);
}

bool AdTestPanel::ShownAtStart() const {
    return Engine::Get().options().showAdPanel;
}

// The log gets the message even when there is no status label. The texts tell what was asked for,
// not whether an advert appeared.
void AdTestPanel::Say(const std::string& what) {
    LogInfo("ad panel: " + what);
    if (status)
        if (auto* t = status->FindText()) t->text = what;
}

void AdTestPanel::ShowBanner() {
    if (!ads) return Say("no ads facade in this scene");
    ads->ShowBanner();
    Say("banner: show asked");
}

void AdTestPanel::HideBanner() {
    if (!ads) return Say("no ads facade in this scene");
    ads->HideBanner();
    Say("banner: hide asked");
}

void AdTestPanel::ShowInters() {
    if (!ads) return Say("no ads facade in this scene");
    ads->ShowInters();
    Say("interstitial asked");
}

void AdTestPanel::CallVideoAd() {
    if (!ads) return Say("no ads facade in this scene");
    ads->CallVideoAd();
    Say("rewarded video asked");
}

}  // namespace aha
