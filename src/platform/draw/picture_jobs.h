// Pictures made ahead of the frame that shows them, on threads of their own: the next
// level under a closed curtain, a level sliding in from the side, the steps of a popup's
// growth, the screen a loading splash is about to show. A job is a pure function that
// makes pixels (the rasteriser's), filed under the texture cache's key for the picture, so
// a texture made from a job's pixels is the one a miss would have made.
//
// The frame that needs a picture still in the queue makes it itself (the job is dropped);
// one being made is waited for. Where the build has no threads there is no worker, and
// Queue refuses everything: pictures are then made when they are first drawn, as before.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/draw/render_raster.h"

namespace aha {

struct MadePicture {
    Pixels pixels;
    bool opaque = false;  // every pixel opaque
    bool hold = false;    // as queued: worth keeping until it is drawn
};

// Whether every pixel of p is opaque.
bool AllOpaque(const Pixels& p);

class PictureJobs {
  public:
    // workers: how many threads make the jobs, each the oldest job queued when it is free.
    // Of two or more, one makes only jobs queued `first` (what the next frames need): however
    // many pictures of screens to come the others are making, one is free for those.
    explicit PictureJobs(bool threaded, int workers = 1);
    ~PictureJobs();
    PictureJobs(const PictureJobs&) = delete;
    PictureJobs& operator=(const PictureJobs&) = delete;

    // Queues make() under key. False when it is not taken: no worker, the key is already
    // queued, being made or made and not yet handed over, or the queue holds kLimit jobs
    // (twice that for one queued first: what the next frames need goes ahead of a full queue).
    // hold: handed back with the pixels (a picture of a coming screen, not a passing step).
    // first: the next job a worker takes, before those queued earlier (a picture the frame
    // being drawn needs); a job already queued under key is moved there, and true returned
    // for one queued, being made or made. first and soon: after the jobs queued first but
    // not soon, and after those queued soon before it, ahead of the rest (a part of the scene
    // about to show: its pictures in the order it draws them, its backdrop first).
    bool Queue(std::string key, std::function<Pixels()> make, bool hold = true, bool first = false,
               bool soon = false);
    bool Has(const std::string& key) const;
    // The picture under key for a frame that needs it now: a finished one, or one being
    // made (waited for). A job still queued is dropped and nullopt returned, as for a key
    // never queued: the caller makes it.
    std::optional<MadePicture> Take(const std::string& key);
    // The pictures finished since the last call, oldest first, handed over.
    std::vector<std::pair<std::string, MadePicture>> TakeFinished();
    // Drops everything queued or finished; waits for those being made.
    void Clear();
    // Run on a worker each time it has made the last job queued, before it waits for more
    // (what that worker's jobs hold open between them can be let go there); Clear and WaitIdle
    // wait for it.
    void SetIdle(std::function<void()> idle);
    // Run on a worker with each picture it has made, before the picture is handed over.
    void SetMade(std::function<void(const Pixels&)> made);
    // Pixels a frame is done with, let go on a worker: freeing a buffer of a quarter of a
    // megabyte or more hands its pages back to the system, which costs the thread that does it
    // a few hundred microseconds. Smaller ones, and all where there is no worker, are let go
    // here and now.
    void Discard(Pixels p);
    // Waits until nothing is queued or being made.
    void WaitIdle();
    // Waits until none of keys is queued or being made: they are made by the workers, side
    // by side, rather than taken back by a frame that needs them all at once.
    void WaitFor(const std::vector<std::string>& keys);
    size_t queued() const;
    bool threaded() const { return threaded_; }

    static constexpr size_t kLimit = 256;
    static constexpr size_t kDiscardBytes = 256u << 10;

  private:
    struct Job {
        std::string key;
        std::function<Pixels()> make;
        bool hold;
        bool first = false;
        bool soon = false;
    };
    void Work(bool firstOnly);
    void StartWorkers();  // under the lock
    // Under the lock: a queued job moved to the front, or (soon) to the end of those queued
    // soon unless it is ahead of them already.
    bool ToFront(const std::string& key, bool soon);
    std::deque<Job>::iterator SoonEnd();  // under the lock: past the jobs queued first

    bool threaded_;
    mutable std::mutex mu_;
    std::condition_variable wake_, madeOne_;
    std::deque<Job> todo_;
    std::vector<std::string> running_;  // the keys being made
    int busy_ = 0;                      // workers making a job or running the idle hook
    std::vector<std::pair<std::string, MadePicture>> finished_;
    std::vector<std::vector<uint32_t>> discarded_;  // to be let go on a worker
    std::unordered_set<std::string> known_;         // queued, running or finished
    bool stop_ = false;
    std::function<void()> idle_;
    std::function<void(const Pixels&)> made_;
    int workerCount_;
    std::vector<std::thread> workers_;
};

}  // namespace aha
