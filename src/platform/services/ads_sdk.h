// A simulated mobile adverts network behind the operations a phone SDK offers: initialise,
// banner, interstitial, rewarded. Loads take time and can fail; events are raised on a
// worker thread and handed to the main thread through a queue drained once a frame.
//
// The advert objects (BannerView, InterstitialAd, RewardedAd) belong to the game; each one
// talks to the engine's network (Engine::Get().ads()) or to the one given. Their event hooks
// are plain std::function members, run only on the main thread from AdsSdk::Pump, in the
// order the events were raised. An object that is destroyed hears nothing more.
//
// Timing runs on the engine's simulated clock (Advance), never the wall clock:
//   fill   every load succeeds 0.5 s after LoadAd
//   slow   every load succeeds 5 s after LoadAd
//   nofill every load fails 0.5 s after LoadAd ("No fill.")
// The fill mode in force when LoadAd is called decides that load.
//
// On screen: an interstitial or rewarded advert shows a full-screen card (scene nodes under
// the overlay root "AdvertOverlay", drawn above everything). A rewarded advert counts down
// "Reward in 5" ... "Reward in 1", then raises the user-earned-reward event and lets its
// close control work. The banner is a strip at the bottom, shown once it is loaded and Show
// was called, until Hide or Destroy.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace aha {

enum class AdsFill { Fill, NoFill, Slow };
bool ParseAdsFill(const std::string& s, AdsFill& out);  // "fill", "nofill", "slow"
const char* AdsFillName(AdsFill f);

class AdsSdk;

// What initialisation reports; the game only uses its text form.
struct InitializationStatus {
    std::string adapter = "SimulatedNetwork";
    bool ready = true;
    std::string ToString() const;  // "SimulatedNetwork: READY"
};

// An ad request; made with its builder.
class AdRequest {
  public:
    class Builder {
      public:
        Builder& AddTestDevice(const std::string& deviceId);
        Builder& AddKeyword(const std::string& keyword);
        AdRequest Build() const;

      private:
        std::vector<std::string> testDevices_;
        std::vector<std::string> keywords_;
    };
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }

  private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
};

struct AdSize {
    int width = 320, height = 50;  // density-independent pixels
    static AdSize Banner() { return {320, 50}; }
};
enum class AdPosition { Top, Bottom };

struct Reward {
    double amount = 0;
    std::string type;
};

// Common plumbing of the advert objects: the link to the network and the object's id there.
class AdObject {
  public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    const std::string& adUnitId() const { return adUnitId_; }
    void LoadAd(const AdRequest& request);

  protected:
    AdObject(AdsSdk* sdk, std::string adUnitId, int kind);
    ~AdObject();
    void Unregister();
    bool Loaded() const;
    void ShowFullScreen();
    struct Link;
    std::shared_ptr<Link> link_;
    std::string adUnitId_;
    int id_ = 0;
};

class BannerView : public AdObject {
  public:
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    BannerView(AdsSdk& sdk, const std::string& adUnitId, AdSize size, AdPosition position);
    ~BannerView();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

    void Show();
    void Hide();
    void Destroy();  // off screen for good; no more events
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

  private:
    friend class AdsSdk;
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd : public AdObject {
  public:
    explicit InterstitialAd(const std::string& adUnitId);
    InterstitialAd(AdsSdk& sdk, const std::string& adUnitId);
    ~InterstitialAd();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

    bool IsLoaded() const { return Loaded(); }
    void Show() { ShowFullScreen(); }  // does nothing but log when not loaded
    void Destroy();                    // takes it off screen if shown; no more events

  private:
    friend class AdsSdk;
};

class RewardedAd : public AdObject {
  public:
    explicit RewardedAd(const std::string& adUnitId);
    RewardedAd(AdsSdk& sdk, const std::string& adUnitId);
    ~RewardedAd();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const std::string& message)> OnAdFailedToShow;
    std::function<void(const Reward& reward)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    bool IsLoaded() const { return Loaded(); }
    void Show() { ShowFullScreen(); }  // not loaded, or another advert on screen: OnAdFailedToShow

  private:
    friend class AdsSdk;
};

class AdsSdk {
  public:
    AdsSdk();
    ~AdsSdk();
    void SetFill(AdsFill f);
    AdsFill fill() const;
    // Starts the network; onComplete runs on the main thread at the next Pump.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const;
    // What a rewarded advert grants (default 1 "Reward").
    void SetReward(const Reward& r);

    // Runs the events handed over by the worker thread; called by the engine each frame.
    void Pump();
    // Seconds the engine's simulated clock moved on; the network's delays run on it.
    void Advance(float dt);

    // ---- what is on screen, for play scripts and tests ----
    const char* FullScreenKind() const;  // "interstitial", "rewarded" or "none"
    bool BannerShown() const;
    // A player's tap on the close control of the full-screen advert. A rewarded advert's
    // control works once its countdown has run. Returns whether an advert closed.
    bool CloseFullScreen();
    // A player's tap on the advert itself (the banner, or the full-screen card's picture):
    // the advertiser's page opens outside the app. Returns whether there was one to tap.
    bool TapBanner();
    bool TapFullScreen();
    int rewardSecondsLeft() const;  // the countdown on screen, 0 when none or done
    // Every call the game made and every event it was handed, in order, e.g.
    // "LoadAd interstitial unit-id", "event interstitial loaded".
    const std::vector<std::string>& calls() const;
    // The worker thread that raises the events (none before the first load), and how many
    // events it has handed over.
    std::thread::id workerThread() const;
    int eventsHandedOver() const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    friend class AdObject;
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardedAd;
    std::shared_ptr<Impl> impl_;
};

}  // namespace aha
