// The simulated adverts network.
//
// Threads: everything the game touches runs on the main thread. Work that a real network
// would answer later is a job with a due time on the simulated clock. When Advance moves the
// clock past a job, the job goes to the worker thread, which raises the event and queues it
// for the main thread; Pump waits (bounded) until the worker has answered every job handed
// to it, then runs the callbacks. So an event always lands in the frame its due time falls
// in, however the threads are scheduled.
#include "platform/services/ads_sdk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "platform/base/current.h"
#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/registry/classdb.h"
#include "platform/scene/world.h"

namespace aha {
namespace {

// The kind given to Register decides which concrete class RunHook casts the AdObject pointer to,
// so each advert constructor must pass the kind that matches its own class.
enum Kind { kBanner = 0, kInterstitial = 1, kRewarded = 2 };
const char* KindName(int k) {
    return k == kBanner ? "banner" : k == kInterstitial ? "interstitial" : "rewarded";
}

enum class Ev { InitDone, Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed, LeftApp };
const char* EvName(Ev e) {
    switch (e) {
        case Ev::InitDone:
            return "initialized";
        case Ev::Loaded:
            return "loaded";
        case Ev::FailedToLoad:
            return "failed to load";
        case Ev::Opening:
            return "opening";
        case Ev::FailedToShow:
            return "failed to show";
        case Ev::EarnedReward:
            return "user earned reward";
        case Ev::Closed:
            return "closed";
        case Ev::LeftApp:
            return "leaving application";
    }
    return "?";
}

// Microseconds in a second. The simulated clock counts whole microseconds, so due times compare
// exactly and small frame steps don't pile up float error.
constexpr int64_t kUs = 1000000;
constexpr int64_t kLoadUs = kUs / 2;
constexpr int64_t kSlowLoadUs = 5 * kUs;
constexpr int64_t kRewardCountdownUs = 5 * kUs;
// Real time, unlike the other durations here, which run on the simulated clock. It is the longest
// one Pump blocks the main thread when the worker has not caught up.
constexpr auto kWorkerWait = std::chrono::seconds(2);
constexpr int kOverlaySortOrder = 30000;  // above every screen of the game

// A unit of work for the worker, and the event it raises. Plain data only: no game callback
// ever crosses to the worker.
struct Job {
    // Rises with each Post. It breaks ties between jobs due at the same instant and, for
    // initialisation, is the key of the callback in initCallbacks.
    uint64_t ticket = 0;
    int64_t dueUs = 0;
    int adId = 0;  // 0: initialisation
    // The advert's load count when the job was posted. Dispatch compares it with the current count
    // to recognise the result of an older load.
    int loadSerial = 0;
    Ev ev = Ev::Loaded;
    std::string message;
    Reward reward;
};
struct Event {
    Job job;
    std::thread::id raisedOn;
};

}  // namespace

// The overlay root's controller: its operations are what the advert's buttons call, and it
// notices when a scene load takes the overlay away.
class AdvertOverlay : public Controller {
  public:
    // Weak, so the node's controller does not keep the network alive, and OnDestroy can tell when
    // the network has already gone.
    std::weak_ptr<AdsSdk::Impl> sdk;
    AdsSdk* owner = nullptr;
    void Close() {
        if (owner) owner->CloseFullScreen();
    }
    void TapBanner() {
        if (owner) owner->TapBanner();
    }
    void TapAdvert() {
        if (owner) owner->TapFullScreen();
    }
    // Defined after Impl, because it calls into Impl and needs the complete type.
    void OnDestroy() override;
    static void Describe(ClassBuilder<AdvertOverlay>& b) {
        // Bind looks operations up by these names, so a renamed one must change there too. The
        // method Close goes by the name "CloseFullScreen".
        b.op("CloseFullScreen", &AdvertOverlay::Close)
            .op("TapBanner", &AdvertOverlay::TapBanner)
            .op("TapAdvert", &AdvertOverlay::TapAdvert);
    }
};

// The whole state of the network. Advert operations change the main-thread state and post jobs,
// Advance and Pump move jobs to the worker and back, and SyncNodes makes the scene match the
// result. Adverts and the overlay hold it only weakly.
struct AdsSdk::Impl {
    explicit Impl(AdsSdk* o) : owner(o), mainThread(std::this_thread::get_id()) {}
    ~Impl() {
        {
            // The flag is set under mu so the worker can't miss it between testing its condition
            // and going to sleep. The join then has to finish before the mutex, queues and
            // condition variables it uses are destroyed.
            std::lock_guard lk(mu);
            stop = true;
        }
        inCv.notify_all();
        if (worker.joinable()) worker.join();
    }

    AdsSdk* owner;
    std::thread::id mainThread;
    AdsFill fill = AdsFill::Fill;
    Reward reward{1, "Reward"};
    bool initialized = false;

    // ---- main-thread state ----
    struct AdState {
        int kind = kBanner;
        AdObject* object = nullptr;
        std::string unit;
        // LoadAd leads to Loading, and the dispatched result to Loaded or Failed. A full-screen
        // advert goes on from Loaded to Showing and, once closed, to Used, after which it needs
        // another LoadAd before it can be shown. Banners stay in Loaded while visible.
        enum class St { Idle, Loading, Loaded, Failed, Showing, Used } st = St::Idle;
        int loadSerial = 0;
        // What the game asked for, kept apart from the load state: Show may come before the load
        // ends, and the banner then appears when the load succeeds.
        bool bannerVisible = false;
    };
    std::map<int, AdState> ads;
    // Starts at 1 because 0 means "no advert": initialisation jobs carry it, and AdObject uses it
    // for an object that has been unregistered. Ids are not reused, so a late event can't reach a
    // newer advert.
    int nextId = 1;
    int64_t nowUs = 0;
    uint64_t nextTicket = 1;
    std::vector<Job> pending;  // waiting for their due time
    std::map<uint64_t, std::function<void(const InitializationStatus&)>> initCallbacks;
    // A running log of requests, refusals and events in the order they happened, which
    // AdsSdk::calls() returns.
    std::vector<std::string> calls;
    int handedOver = 0;  // jobs given to the worker
    int delivered = 0;   // events run on the main thread
    bool warnedWrongThread = false;

    struct Screen {
        int adId = 0;
        int kind = kInterstitial;
        int64_t countdownUs = 0;
    };
    // The rest of the code treats screen as current only while this is true. CloseFullScreen still
    // reads the advert id and kind from it just after clearing the flag.
    bool screenUp = false;
    Screen screen;

    // The overlay nodes; null once the engine has destroyed them.
    Ref<Node> root, banner, full, countdown, closeButton;
    Ref<Controller> overlay;
    int fullFor = 0;  // the advert id the full-screen nodes were built for

    // ---- shared with the worker, under mu ----
    std::mutex mu;
    std::condition_variable inCv, outCv;
    std::deque<Job> inbox;
    std::deque<Event> outbox;
    // A running total like handedOver, not a count per frame. With 5 jobs handed over and 3
    // answered, Pump waits for 2 more, even if they were handed over in an earlier frame.
    int answered = 0;
    bool stop = false;
    std::thread worker;
    std::thread::id workerId;

    // Takes one job at a time from the front, so events reach the outbox in the order HandOverDue
    // sorted them. Stopping takes precedence over work: jobs still in the inbox are then left
    // unanswered.
    void WorkerLoop() {
        std::unique_lock lk(mu);
        for (;;) {
            inCv.wait(lk, [&] { return stop || !inbox.empty(); });
            if (stop) return;
            Job job = std::move(inbox.front());
            inbox.pop_front();
            // The event is built without the lock, so the main thread can add jobs meanwhile. The
            // worker touches only its own job here, no game state.
            lk.unlock();
            Event e{std::move(job), std::this_thread::get_id()};
            lk.lock();
            outbox.push_back(std::move(e));
            ++answered;
            outCv.notify_all();
        }
    }

    // Queues a job for nowUs + delayUs and calls nothing back itself. With no delay it becomes due
    // at the next HandOverDue, so a job posted by a hook during Pump waits for the next Advance or
    // Pump.
    void Post(int adId, Ev ev, int64_t delayUs = 0, std::string message = "") {
        Job j;
        j.ticket = nextTicket++;
        j.dueUs = nowUs + delayUs;
        j.adId = adId;
        j.ev = ev;
        j.message = std::move(message);
        // LoadAd must raise the serial before it posts, or its own result would look stale. For id
        // 0 no advert is found and the serial stays 0.
        if (auto it = ads.find(adId); it != ads.end()) j.loadSerial = it->second.loadSerial;
        // The reward is copied now, so a later SetReward does not change one already earned.
        if (ev == Ev::EarnedReward) j.reward = reward;
        pending.push_back(std::move(j));
    }

    // Moves the jobs whose time has come out of pending and on to the worker. Both Advance and
    // Pump call it; a job leaves pending when it is handed over, so it goes only once.
    void HandOverDue() {
        std::vector<Job> due;
        // Jobs still in the future keep the front of the vector and the due ones gather at the
        // back, ready to be moved out. A job due exactly at nowUs counts as due.
        auto split = std::stable_partition(pending.begin(), pending.end(),
                                           [&](const Job& j) { return j.dueUs > nowUs; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pending.end()));
        pending.erase(split, pending.end());
        if (due.empty()) return;
        // One long step can pass several due times, so the jobs are put in the order they would
        // have happened. Equal times fall back to the ticket: a banner tap's Opening, LeftApp and
        // Closed share one due time and must arrive in that order.
        std::stable_sort(due.begin(), due.end(), [](const Job& a, const Job& b) {
            return a.dueUs != b.dueUs ? a.dueUs < b.dueUs : a.ticket < b.ticket;
        });
        // With no worker there is no one to share the outbox with, so no lock is taken. Raising
        // answered and handedOver by the same amount lets Pump's wait finish at once.
        if (!kHasThreads) {  // no network thread: the events are raised here, delivered as usual
            for (auto& j : due) {
                outbox.push_back(Event{std::move(j), std::this_thread::get_id()});
                ++answered;
            }
            handedOver += static_cast<int>(due.size());
            return;
        }
        // The worker starts with the first due job, so a network that is never used starts no
        // thread.
        if (!worker.joinable()) {
            worker = std::thread([this] { WorkerLoop(); });
            workerId = worker.get_id();
        }
        {
            std::lock_guard lk(mu);
            for (auto& j : due) inbox.push_back(std::move(j));
        }
        handedOver += static_cast<int>(due.size());
        inCv.notify_all();
    }

    // Collects the worker's answers and runs the game's callbacks, on the main thread only.
    // Advance just hands jobs over, so without Pump no callback runs.
    void Pump() {
        if (std::this_thread::get_id() != mainThread) {
            if (!warnedWrongThread) LogError("ads: Pump called off the main thread; events stay queued");
            warnedWrongThread = true;
            return;
        }
        HandOverDue();
        std::deque<Event> got;
        {
            std::unique_lock lk(mu);
            // The wait releases mu, so the worker can go on filling the outbox. On a timeout the
            // events that are ready are still taken, and the totals make the next Pump wait for
            // the rest.
            if (!outCv.wait_for(lk, kWorkerWait, [&] { return answered >= handedOver; }))
                LogWarning("ads: the network thread is late; its events come in a later frame");
            got.swap(outbox);
        }
        // The hooks run with mu released. They may call back into the network, and a nested
        // HandOverDue would otherwise lock a mutex this thread already holds.
        for (auto& e : got) Dispatch(e);
        SyncNodes();
    }

    // Turns an event into a state change, a log line and then a hook, in that order, so a hook
    // that asks Loaded() sees the new state.
    void Dispatch(const Event& e) {
        // Counted before the checks below, so events that are dropped count as well.
        ++delivered;
        const Job& j = e.job;
        if (j.ev == Ev::InitDone) {
            initialized = true;
            calls.push_back("event initialized");
            auto it = initCallbacks.find(j.ticket);
            if (it == initCallbacks.end()) return;
            // The callback is taken out of the map before it runs, so it may call Initialize again
            // and add an entry. An empty callback is skipped, but initialized is still set.
            auto cb = std::move(it->second);
            initCallbacks.erase(it);
            InitializationStatus status;
            if (cb) cb(status);
            return;
        }
        auto it = ads.find(j.adId);
        if (it == ads.end()) return;  // destroyed meanwhile: it hears nothing more
        AdState& st = it->second;
        // Only load results are matched by serial. If the game closes an advert and calls LoadAd
        // at once, the serial goes from 1 to 2 while the Closed event still carries 1, and that
        // event must get through.
        if ((j.ev == Ev::Loaded || j.ev == Ev::FailedToLoad) && j.loadSerial != st.loadSerial)
            return;  // stale
        if (j.ev == Ev::Loaded) st.st = AdState::St::Loaded;
        if (j.ev == Ev::FailedToLoad) st.st = AdState::St::Failed;
        calls.push_back(std::string("event ") + KindName(st.kind) + " " + EvName(j.ev) +
                        (j.message.empty() ? "" : ": " + j.message));
        // This has to stay last: the hook may destroy the advert, which erases the map entry st
        // refers to. The kind and the object pointer are passed by value for that reason.
        RunHook(st.kind, st.object, j);
    }

    // Copies the hook before running it: the hook may destroy the advert object it belongs to.
    template <class A>
    static void Run(A* a, Ev ev, const Job& j) {
        auto simple = [](const std::function<void()>& f) {
            if (auto copy = f) copy();
        };
        auto withMessage = [&](const std::function<void(const std::string&)>& f) {
            if (auto copy = f) copy(j.message);
        };
        switch (ev) {
            case Ev::Loaded:
                simple(a->OnAdLoaded);
                break;
            case Ev::FailedToLoad:
                withMessage(a->OnAdFailedToLoad);
                break;
            case Ev::Opening:
                simple(a->OnAdOpening);
                break;
            case Ev::Closed:
                simple(a->OnAdClosed);
                break;
            default:
                break;
        }
        // Decided at compile time, since the two branches use hooks that the other class need not
        // have.
        if constexpr (std::is_same_v<A, RewardedAd>) {
            if (ev == Ev::FailedToShow) withMessage(a->OnAdFailedToShow);
            if (ev == Ev::EarnedReward)
                if (auto copy = a->OnUserEarnedReward) copy(j.reward);
        } else {
            if (ev == Ev::LeftApp) simple(a->OnAdLeavingApplication);
        }
    }
    // The cast is unchecked and relies on the kind stored by Register. A new kind needs a line
    // here, or its events are logged but reach no hook.
    static void RunHook(int kind, AdObject* o, const Job& j) {
        if (kind == kBanner) Run(static_cast<BannerView*>(o), j.ev, j);
        if (kind == kInterstitial) Run(static_cast<InterstitialAd*>(o), j.ev, j);
        if (kind == kRewarded) Run(static_cast<RewardedAd*>(o), j.ev, j);
    }

    // Moves the clock and hands over what became due, with dt in seconds: 0.016 adds 16000
    // microseconds. The callbacks follow in the next Pump.
    void Advance(float dt) {
        int64_t us = std::llround(static_cast<double>(dt) * kUs);
        nowUs += us;
        // The countdown runs only while the rewarded advert is on screen. The test for more than
        // zero makes the reward post once: after the step that reaches zero, this block is no
        // longer entered.
        if (screenUp && screen.kind == kRewarded && screen.countdownUs > 0) {
            screen.countdownUs -= us;
            if (screen.countdownUs <= 0) {
                screen.countdownUs = 0;
                // Posted with no delay before HandOverDue below, so the reward leaves in the same
                // step that ends the countdown.
                Post(screen.adId, Ev::EarnedReward);
            }
        }
        HandOverDue();
        SyncNodes();
    }

    // ---- advert operations ----
    int Register(AdObject* o, int kind, const std::string& unit) {
        int id = nextId++;
        AdState st;
        st.kind = kind;
        st.object = o;
        st.unit = unit;
        ads[id] = st;
        calls.push_back(std::string("create ") + KindName(kind) + " " + unit);
        return id;
    }

    // Jobs already queued for the advert are left alone; Dispatch finds no entry for their id and
    // drops them. The entry is erased before SyncNodes, so a destroyed banner no longer counts as
    // shown.
    void Unregister(int id) {
        auto it = ads.find(id);
        if (it == ads.end()) return;
        calls.push_back(std::string("destroy ") + KindName(it->second.kind));
        if (screenUp && screen.adId == id) screenUp = false;  // gone without a closed event
        ads.erase(it);
        SyncNodes();
    }

    // Starts a load unless one is running or the advert is on screen. From any other state it
    // begins afresh, so an advert that was already loaded reports not loaded until the new result
    // arrives.
    void LoadAd(int id, const AdRequest& request) {
        auto it = ads.find(id);
        if (it == ads.end()) return;
        AdState& st = it->second;
        std::string line = std::string("LoadAd ") + KindName(st.kind) + " " + st.unit;
        for (auto& d : request.testDevices()) line += " test:" + d;
        if (st.st == AdState::St::Loading || st.st == AdState::St::Showing) {
            calls.push_back(line + " (ignored: " +
                            (st.st == AdState::St::Loading ? "already loading" : "on screen") + ")");
            return;
        }
        calls.push_back(line);
        ++st.loadSerial;
        st.st = AdState::St::Loading;
        // The fill mode is read once, here. Changing it afterwards affects later loads, not the
        // result already queued.
        switch (fill) {
            case AdsFill::Fill:
                Post(id, Ev::Loaded, kLoadUs);
                break;
            case AdsFill::Slow:
                Post(id, Ev::Loaded, kSlowLoadUs);
                break;
            case AdsFill::NoFill:
                Post(id, Ev::FailedToLoad, kLoadUs, "No fill.");
                break;
        }
    }

    bool IsLoaded(int id) const {
        auto it = ads.find(id);
        return it != ads.end() && it->second.st == AdState::St::Loaded;
    }

    // Shows the advert only if it is loaded and nothing else is on screen. A refusal leaves the
    // state as it was, so an advert refused because of another one is still loaded and can be
    // shown later.
    void ShowFullScreen(int id) {
        auto it = ads.find(id);
        if (it == ads.end()) return;
        AdState& st = it->second;
        calls.push_back(std::string("Show ") + KindName(st.kind));
        const char* refusal = nullptr;
        if (st.st != AdState::St::Loaded)
            refusal = "The advert is not ready.";
        else if (screenUp)
            refusal = "Another advert is already on screen.";
        if (refusal) {
            calls.push_back(std::string("Show ") + KindName(st.kind) + " refused: " + refusal);
            // Only the rewarded branch of Run has a hook for a failed show. For an interstitial
            // the refusal appears in the log alone.
            if (st.kind == kRewarded) Post(id, Ev::FailedToShow, 0, refusal);
            return;
        }
        st.st = AdState::St::Showing;
        screenUp = true;
        // An interstitial starts with no countdown and can be closed at once; a rewarded advert
        // must run its 5 seconds first.
        screen = Screen{id, st.kind, st.kind == kRewarded ? kRewardCountdownUs : 0};
        Post(id, Ev::Opening);
        SyncNodes();
    }

    // Returns false when nothing is on screen or the reward countdown is still running. By the
    // time a rewarded advert can close, its EarnedReward job has been posted, so the reward hook
    // runs before the closed hook.
    bool CloseFullScreen() {
        if (!screenUp) return false;
        if (screen.kind == kRewarded && screen.countdownUs > 0) {
            calls.push_back("close refused: the reward countdown is running");
            return false;
        }
        screenUp = false;
        if (auto it = ads.find(screen.adId); it != ads.end()) it->second.st = AdState::St::Used;
        calls.push_back(std::string("close ") + KindName(screen.kind));
        Post(screen.adId, Ev::Closed);
        SyncNodes();
        return true;
    }

    void SetBannerVisible(int id, bool visible) {
        auto it = ads.find(id);
        if (it == ads.end()) return;
        calls.push_back(visible ? "Show banner" : "Hide banner");
        it->second.bannerVisible = visible;
        SyncNodes();
    }

    // A banner needs both a Show request and a finished load. One strip in the overlay serves
    // every banner, so a single match is enough.
    bool BannerShown() const {
        for (auto& [id, st] : ads)
            if (st.kind == kBanner && st.bannerVisible && st.st == AdState::St::Loaded) return true;
        return false;
    }

    // Taps the shown banner with the lowest id and posts the whole visit at once: opening, leaving
    // the application, closed. The banner's own state does not change, so it stays visible.
    bool TapBanner() {
        for (auto& [id, st] : ads)
            if (st.kind == kBanner && st.bannerVisible && st.st == AdState::St::Loaded) {
                calls.push_back("tap banner");
                Post(id, Ev::Opening);
                Post(id, Ev::LeftApp);
                Post(id, Ev::Closed);
                return true;
            }
        return false;
    }

    // Only an interstitial reacts to a tap, and the tap does not close it. It stays up until
    // CloseFullScreen.
    bool TapFullScreen() {
        if (!screenUp || screen.kind != kInterstitial) return false;
        calls.push_back("tap interstitial");
        Post(screen.adId, Ev::LeftApp);
        return true;
    }

    int RewardSecondsLeft() const {
        if (!screenUp || screen.kind != kRewarded) return 0;
        // Rounds up, so 0 appears only when the countdown is over. 4000001 microseconds left gives
        // 5, 4000000 gives 4, and a single microsecond still gives 1.
        return static_cast<int>((screen.countdownUs + kUs - 1) / kUs);
    }

    // ---- scene nodes ----
    bool OwnsCurrentEngine() const { return World::current() && Current<AdsSdk>::get() == owner; }

    // Forgets the nodes and lets SyncNodes build new ones. What is on screen and the time left on
    // the countdown live in Impl, so a rebuilt advert carries on where it was. root must be
    // cleared first, or EnsureRoot would return early.
    void OverlayLost() {
        root = nullptr;
        banner = nullptr;
        full = nullptr;
        countdown = nullptr;
        closeButton = nullptr;
        overlay = nullptr;
        fullFor = 0;
        SyncNodes();
    }

    static Node* Box(World& e, const std::string& name, Node* parent, Vec2 px, Vec2 sizePx) {
        Node* n = e.CreateNode(name, parent);
        n->ui = true;
        n->rectSize = sizePx;
        n->SetAnchoredPosition(px);
        return n;
    }
    // Takes the sprite's size from rectSize, converted from pixels to world units, so the node's
    // rect must be set first. It replaces the whole sprite, so extras such as the banner's outline
    // have to be added afterwards.
    static void Paint(Node* n, Shape::Kind kind, Color fill, float corner = 0) {
        n->sprite = std::make_unique<SpriteView>();
        n->sprite->picture.kind = Picture::Kind::Shape;
        n->sprite->picture.shape.kind = kind;
        n->sprite->picture.shape.fill = fill;
        n->sprite->picture.shape.cornerRadius = corner;
        n->sprite->size = {n->rectSize.x / kPixelsPerUnit, n->rectSize.y / kPixelsPerUnit};
    }
    static Node* Label(World& e, const std::string& name, Node* parent, Vec2 px, Vec2 sizePx,
                       const std::string& text, float fontSize, Color color, bool bold = false) {
        Node* n = Box(e, name, parent, px, sizePx);
        n->text = std::make_unique<TextView>();
        n->text->text = text;
        n->text->fontSize = fontSize;
        n->text->color = color;
        n->text->bold = bold;
        return n;
    }
    // Needs overlay to be set and the class to be registered. Without class information the
    // binding keeps a null operation.
    Binding Bind(const char* op) const {
        Binding b;
        b.target = overlay;
        if (auto* info = ClassOf<AdvertOverlay>::info) b.op = info->FindOp(op);
        return b;
    }

    Vec2 ScreenPx() const {
        Camera& cam = World::current()->camera();
        return {cam.worldWidth() * kPixelsPerUnit, cam.worldHeight() * kPixelsPerUnit};
    }

    // Builds the overlay's root and the hidden banner strip once; later calls return at once until
    // the root is lost.
    void EnsureRoot(std::shared_ptr<Impl> self) {
        if (root) return;
        World& e = *World::current();
        Vec2 screenPx = ScreenPx();
        Node* r = e.CreateNode("AdvertOverlay");
        r->ui = true;
        r->rectSize = screenPx;
        r->localPosition = {e.camera().position.x, e.camera().position.y, 0};
        r->sortGroup = std::make_unique<SortGroupView>();
        r->sortGroup->order = kOverlaySortOrder;
        root = r;
        auto* ctl = r->Add<AdvertOverlay>();
        ctl->sdk = self;
        ctl->owner = owner;
        // Set before the first button is made, because Bind copies it as the target.
        overlay = ctl;

        // The banner: a strip along the bottom edge.
        const float bannerH = kAdBannerHeightPx;
        // Positions are measured from the centre. On a screen 1920 high with a strip of, say, 150,
        // the centre lies at -(1920 - 150) / 2 = -885, so its lower edge is at -960, the bottom of
        // the screen.
        Node* b = Box(e, "AdvertBanner", r, {0, -(screenPx.y - bannerH) / 2}, {screenPx.x, bannerH});
        Paint(b, Shape::Kind::Rect, Color{0.93f, 0.93f, 0.95f, 1});
        b->sprite->picture.shape.outline = Color{0.6f, 0.6f, 0.65f, 1};
        b->sprite->picture.shape.outlineWidth = 3;
        b->button = std::make_unique<ButtonView>();
        b->button->onClick.push_back(Bind("TapBanner"));
        Label(e, "AdvertBannerText", b, {0, 0}, {screenPx.x, bannerH}, "Advert", 40,
              Color{0.35f, 0.35f, 0.4f, 1});
        // Starts hidden; SyncNodes turns it on in the same call if a banner is due.
        b->SetActive(false);
        banner = b;
    }

    // Builds the dimmed backdrop, card, picture, text and close button for the advert in screen.
    // It expects EnsureRoot to have run and no earlier full-screen nodes to be in place, which
    // SyncNodes arranges.
    void BuildFullScreen() {
        World& e = *World::current();
        Vec2 screenPx = ScreenPx();
        Node* f = Box(e, "AdvertFullScreen", root, {0, 0}, screenPx);
        Paint(f, Shape::Kind::Rect, Color{0, 0, 0, 0.72f});
        f->pointerEvents = std::make_unique<PointerEventsView>();  // the game beneath takes no presses
        full = f;
        fullFor = screen.adId;

        Vec2 cardPx{screenPx.x * 0.84f, screenPx.y * 0.6f};
        Node* card = Box(e, "AdvertCard", f, {0, 0}, cardPx);
        Paint(card, Shape::Kind::RoundRect, Color::White(), 0.06f);
        // Only an interstitial's card is a button, matching TapFullScreen, which ignores taps on a
        // rewarded advert.
        if (screen.kind == kInterstitial) {
            card->button = std::make_unique<ButtonView>();
            card->button->onClick.push_back(Bind("TapAdvert"));
        }
        bool rewarded = screen.kind == kRewarded;
        Label(e, "AdvertTitle", card, {0, cardPx.y * 0.36f}, {cardPx.x * 0.8f, 120},
              rewarded ? "Rewarded video" : "Advert", 72, Color{0.15f, 0.15f, 0.2f, 1}, true);
        Node* pic = Box(e, "AdvertPicture", card, {0, 0}, {360, 360});
        pic->sprite = std::make_unique<SpriteView>();
        pic->sprite->picture.kind = Picture::Kind::Emoji;
        pic->sprite->picture.emoji = rewarded ? "\xf0\x9f\x8e\x81" : "\xf0\x9f\x93\xba";  // gift / television
        pic->sprite->size = {360 / kPixelsPerUnit, 360 / kPixelsPerUnit};
        // Empty for a rewarded advert because SyncNodes writes the countdown text straight after
        // building.
        countdown = Label(e, "AdvertCountdown", card, {0, -cardPx.y * 0.34f}, {cardPx.x * 0.8f, 100},
                          rewarded ? "" : "Tap X to continue", 52, Color{0.3f, 0.3f, 0.35f, 1});

        const float closePx = 120;
        // The centre sits 0.75 * 120 = 90 pixels in from the card's top and right edges. The
        // circle's radius is 60, which leaves a 30 pixel margin.
        Node* c = Box(e, "AdvertClose", card,
                      {cardPx.x / 2 - closePx * 0.75f, cardPx.y / 2 - closePx * 0.75f}, {closePx, closePx});
        Paint(c, Shape::Kind::Circle, Color{0.25f, 0.25f, 0.3f, 1});
        c->button = std::make_unique<ButtonView>();
        c->button->onClick.push_back(Bind("CloseFullScreen"));
        Label(e, "AdvertCloseText", c, {0, 0}, {closePx, closePx}, "X", 64, Color::White(), true);
        closeButton = c;
    }

    // Lets SyncNodes give the overlay a pointer to this object. AdsSdk's constructor fills it in,
    // since Impl can't know its owning pointer while it is being made.
    std::weak_ptr<Impl> weakSelf;

    // Brings the nodes into line with the state. It can be called at any time and changes only
    // what differs, so each operation that affects what is shown simply ends with it.
    void SyncNodes() {
        if (!OwnsCurrentEngine()) return;
        bool wantBanner = BannerShown();
        if (!root && !wantBanner && !screenUp) return;  // nothing to show yet
        EnsureRoot(weakSelf.lock());
        // Keep the overlay after the scene's own root, so the scene root stays the first root
        // even when the overlay was rebuilt during a scene load.
        auto& roots = World::current()->roots();
        if (!roots.empty() && roots.back() != root.get()) {
            World::current()->RemoveRoot(root);
            World::current()->AddRoot(root);
        }
        // Switched only on a change, so repeated calls don't activate or deactivate the node
        // again.
        if (banner && banner->activeSelf() != wantBanner) banner->SetActive(wantBanner);
        // The title, picture and card button depend on the advert, so another advert gets new
        // nodes. Destroy takes effect at the end of the frame; clearing the references now lets
        // the replacement be built in this same call.
        if (full && (!screenUp || fullFor != screen.adId)) {
            World::current()->Destroy(full);
            full = nullptr;
            countdown = nullptr;
            closeButton = nullptr;
            fullFor = 0;
        }
        if (screenUp && !full) BuildFullScreen();
        if (screenUp && screen.kind == kRewarded) {
            int left = RewardSecondsLeft();
            if (countdown && countdown->text)
                countdown->text->text = left > 0 ? "Reward in " + std::to_string(left) : "Reward granted";
            if (closeButton && closeButton->button) {
                // The same condition under which CloseFullScreen accepts, so the button never
                // looks usable while a press would be refused.
                closeButton->button->interactable = left == 0;
                if (closeButton->sprite)
                    closeButton->sprite->color = left == 0 ? Color::White() : Color{1, 1, 1, 0.35f};
            }
        }
    }
};

void AdvertOverlay::OnDestroy() {
    // A scene load takes every root away, the adverts' overlay too: build it again at once so
    // the banner or the advert on screen does not blink out.
    if (auto s = sdk.lock()) s->OverlayLost();
}

namespace {
void RegisterOverlayClass() {
    // A static initialiser runs once per process, so creating several AdsSdk objects registers the
    // class a single time.
    static bool done = [] {
        RegisterController<AdvertOverlay>("AdvertOverlay");
        return true;
    }();
    (void)done;
}
}  // namespace

// ---- small types ----------------------------------------------------------------------------
bool ParseAdsFill(const std::string& s, AdsFill& out) {
    if (s == "fill")
        out = AdsFill::Fill;
    else if (s == "nofill")
        out = AdsFill::NoFill;
    else if (s == "slow")
        out = AdsFill::Slow;
    else
        return false;
    return true;
}

const char* AdsFillName(AdsFill f) {
    return f == AdsFill::Fill ? "fill" : f == AdsFill::NoFill ? "nofill" : "slow";
}

std::string InitializationStatus::ToString() const {
    return adapter + (ready ? ": READY" : ": NOT_READY");
}

AdRequest::Builder& AdRequest::Builder::AddTestDevice(const std::string& id) {
    testDevices_.push_back(id);
    return *this;
}
AdRequest::Builder& AdRequest::Builder::AddKeyword(const std::string& k) {
    keywords_.push_back(k);
    return *this;
}
// Copies the lists, so the builder can be extended and used again without changing requests
// already built.
AdRequest AdRequest::Builder::Build() const {
    AdRequest r;
    r.testDevices_ = testDevices_;
    r.keywords_ = keywords_;
    return r;
}

// ---- advert objects -------------------------------------------------------------------------
struct AdObject::Link {
    // Weak, so an advert object may outlive the network. Its calls then do nothing, and Loaded
    // returns false.
    std::weak_ptr<AdsSdk::Impl> sdk;
};

namespace {
// Used by the advert constructors that take no AdsSdk, so one must be current before such an
// advert is created.
AdsSdk& CurrentSdk() {
    return *Current<AdsSdk>::get();
}
}  // namespace

AdObject::AdObject(AdsSdk* sdk, std::string unit, int kind)
    : link_(std::make_shared<Link>()), adUnitId_(std::move(unit)) {
    link_->sdk = sdk->impl_;
    // Passes adUnitId_ and not unit, which was moved from in the initialiser list.
    id_ = sdk->impl_->Register(this, kind, adUnitId_);
}
AdObject::~AdObject() {
    Unregister();
}
// May be called more than once: a derived destructor calls it through Destroy and the base
// destructor calls it again, when the id is already 0. After that the object's other calls do
// nothing.
void AdObject::Unregister() {
    if (id_ == 0) return;
    if (auto s = link_->sdk.lock()) s->Unregister(id_);
    id_ = 0;
}

void AdObject::LoadAd(const AdRequest& r) {
    if (auto s = link_->sdk.lock(); s && id_) s->LoadAd(id_, r);
}
bool AdObject::Loaded() const {
    auto s = link_->sdk.lock();
    return s && id_ && s->IsLoaded(id_);
}
void AdObject::ShowFullScreen() {
    if (auto s = link_->sdk.lock(); s && id_) s->ShowFullScreen(id_);
}

BannerView::BannerView(const std::string& unit, AdSize size, AdPosition position)
    : BannerView(CurrentSdk(), unit, size, position) {}
BannerView::BannerView(AdsSdk& sdk, const std::string& unit, AdSize size, AdPosition position)
    : AdObject(&sdk, unit, kBanner), size_(size), position_(position) {}
BannerView::~BannerView() {
    Destroy();
}
void BannerView::Show() {
    if (auto s = link_->sdk.lock(); s && id_) s->SetBannerVisible(id_, true);
}
void BannerView::Hide() {
    if (auto s = link_->sdk.lock(); s && id_) s->SetBannerVisible(id_, false);
}
void BannerView::Destroy() {
    Unregister();
}

InterstitialAd::InterstitialAd(const std::string& unit) : InterstitialAd(CurrentSdk(), unit) {}
InterstitialAd::InterstitialAd(AdsSdk& sdk, const std::string& unit) : AdObject(&sdk, unit, kInterstitial) {}
InterstitialAd::~InterstitialAd() {
    Destroy();
}
void InterstitialAd::Destroy() {
    Unregister();
}

RewardedAd::RewardedAd(const std::string& unit) : RewardedAd(CurrentSdk(), unit) {}
RewardedAd::RewardedAd(AdsSdk& sdk, const std::string& unit) : AdObject(&sdk, unit, kRewarded) {}
RewardedAd::~RewardedAd() = default;  // the base takes it off the network

// ---- the network ----------------------------------------------------------------------------
AdsSdk::AdsSdk() : impl_(std::make_shared<Impl>(this)) {
    // Must be set before anything can reach SyncNodes, which locks it to build the overlay.
    impl_->weakSelf = impl_;
    // Registration comes before the first overlay is built, so that Bind can find the operations.
    RegisterOverlayClass();
}
AdsSdk::~AdsSdk() = default;

void AdsSdk::SetFill(AdsFill f) {
    // Logged only when the mode really changes.
    if (f != impl_->fill) impl_->calls.push_back(std::string("fill ") + AdsFillName(f));
    impl_->fill = f;
}
AdsFill AdsSdk::fill() const {
    return impl_->fill;
}

void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    impl_->calls.push_back("Initialize");
    // Reads the ticket the next Post will take, so the callback is stored under the number its
    // InitDone job carries. Nothing may post between this line and the Post below.
    uint64_t ticket = impl_->nextTicket;
    impl_->initCallbacks[ticket] = std::move(onComplete);
    impl_->Post(0, Ev::InitDone);
}
bool AdsSdk::initialized() const {
    return impl_->initialized;
}
void AdsSdk::SetReward(const Reward& r) {
    impl_->reward = r;
}

void AdsSdk::Pump() {
    impl_->Pump();
}
void AdsSdk::Advance(float dt) {
    impl_->Advance(dt);
}

const char* AdsSdk::FullScreenKind() const {
    if (!impl_->screenUp) return "none";
    return impl_->screen.kind == kRewarded ? "rewarded" : "interstitial";
}
bool AdsSdk::BannerShown() const {
    return impl_->BannerShown();
}
bool AdsSdk::CloseFullScreen() {
    return impl_->CloseFullScreen();
}
bool AdsSdk::TapBanner() {
    return impl_->TapBanner();
}
bool AdsSdk::TapFullScreen() {
    return impl_->TapFullScreen();
}
int AdsSdk::rewardSecondsLeft() const {
    return impl_->RewardSecondsLeft();
}
const std::vector<std::string>& AdsSdk::calls() const {
    return impl_->calls;
}
// A default id until the first due job starts the worker, and for good on a platform without
// threads.
std::thread::id AdsSdk::workerThread() const {
    return impl_->workerId;
}
// Returns the events dispatched on the main thread, not Impl's handedOver, which counts jobs given
// to the worker and can be ahead of it.
int AdsSdk::eventsHandedOver() const {
    return impl_->delivered;
}

}  // namespace aha
