#include "platform/draw/picture_jobs.h"

#include <algorithm>

namespace aha {

// Alpha is the top byte, and a picture without pixels counts as opaque.
bool AllOpaque(const Pixels& p) {
    return std::all_of(p.argb.begin(), p.argb.end(), [](uint32_t v) { return v >> 24 == 255; });
}

PictureJobs::PictureJobs(bool threaded, int workers)
    : threaded_(threaded), workerCount_(std::max(1, workers)) {}

PictureJobs::~PictureJobs() {
    {
        std::lock_guard lk(mu_);
        stop_ = true;
        todo_.clear();
    }
    wake_.notify_all();
    for (std::thread& w : workers_) w.join();
}

void PictureJobs::SetIdle(std::function<void()> idle) {
    std::lock_guard lk(mu_);
    idle_ = std::move(idle);
}

void PictureJobs::SetMade(std::function<void(const Pixels&)> made) {
    std::lock_guard lk(mu_);
    made_ = std::move(made);
}

bool PictureJobs::Queue(std::string key, std::function<Pixels()> make, bool hold, bool first, bool soon) {
    if (!threaded_) return false;
    soon = soon && first;
    {
        std::lock_guard lk(mu_);
        if (stop_) return false;
        // A known key queued again with first moves up if it is still waiting. The comma drops
        // ToFront's answer, so a key being made or finished gives true as well.
        if (known_.count(key)) return first && (ToFront(key, soon), true);
        if (todo_.size() >= (first ? 2 * kLimit : kLimit)) return false;
        known_.insert(key);
        Job job{std::move(key), std::move(make), hold, first, soon};
        if (soon)
            todo_.insert(SoonEnd(), std::move(job));
        else if (first)
            todo_.push_front(std::move(job));
        else
            todo_.push_back(std::move(job));
        StartWorkers();
    }
    // all: the worker kept for first jobs would take the wake-up of another job and leave it
    wake_.notify_all();
    return true;
}

std::deque<PictureJobs::Job>::iterator PictureJobs::SoonEnd() {
    return std::find_if(todo_.begin(), todo_.end(), [](const Job& j) { return !j.first; });
}

bool PictureJobs::ToFront(const std::string& key, bool soon) {
    auto it = std::find_if(todo_.begin(), todo_.end(), [&](const Job& j) { return j.key == key; });
    if (it == todo_.end()) return false;
    if (soon && it->first) return true;  // ahead of the rest already
    Job job = std::move(*it);
    job.first = true;
    job.soon = soon;
    todo_.erase(it);
    if (soon)
        todo_.insert(SoonEnd(), std::move(job));
    else
        todo_.push_front(std::move(job));
    return true;
}

// With several workers, thread 0 takes only first jobs. A lone worker must take every kind, or
// plain jobs would never be made.
void PictureJobs::StartWorkers() {
    // Started with the first job, so a renderer that never looks ahead has no thread.
    if (workers_.empty())
        for (int i = 0; i < workerCount_; ++i)
            workers_.emplace_back([this, firstOnly = i == 0 && workerCount_ > 1] { Work(firstOnly); });
}

void PictureJobs::Discard(Pixels p) {
    // At four bytes a pixel the bound is 65,536 pixels: a buffer of 256 x 256 goes to a worker,
    // and a smaller one is freed with p on return.
    if (!threaded_ || p.argb.capacity() * sizeof(uint32_t) < kDiscardBytes) return;
    {
        std::lock_guard lk(mu_);
        if (stop_) return;
        discarded_.push_back(std::move(p.argb));
        StartWorkers();
    }
    wake_.notify_one();
}

bool PictureJobs::Has(const std::string& key) const {
    std::lock_guard lk(mu_);
    return known_.count(key) > 0;
}

size_t PictureJobs::queued() const {
    std::lock_guard lk(mu_);
    return todo_.size();
}

std::optional<MadePicture> PictureJobs::Take(const std::string& key) {
    std::unique_lock lk(mu_);
    if (!known_.count(key)) return std::nullopt;
    auto queued = std::find_if(todo_.begin(), todo_.end(), [&](const Job& j) { return j.key == key; });
    if (queued != todo_.end()) {
        todo_.erase(queued);
        known_.erase(key);
        return std::nullopt;
    }
    madeOne_.wait(lk, [&] { return std::find(running_.begin(), running_.end(), key) == running_.end(); });
    auto done =
        std::find_if(finished_.begin(), finished_.end(), [&](const auto& f) { return f.first == key; });
    if (done == finished_.end()) return std::nullopt;  // cleared meanwhile
    MadePicture out = std::move(done->second);
    finished_.erase(done);
    known_.erase(key);
    return out;
}

std::vector<std::pair<std::string, MadePicture>> PictureJobs::TakeFinished() {
    std::lock_guard lk(mu_);
    std::vector<std::pair<std::string, MadePicture>> out;
    out.swap(finished_);
    // Keys handed over can be queued again, while those still queued or being made stay known.
    for (auto& [key, made] : out) known_.erase(key);
    return out;
}

void PictureJobs::Clear() {
    std::unique_lock lk(mu_);
    todo_.clear();
    madeOne_.wait(lk, [&] { return busy_ == 0; });
    finished_.clear();
    known_.clear();
}

void PictureJobs::WaitIdle() {
    std::unique_lock lk(mu_);
    madeOne_.wait(lk, [&] { return busy_ == 0 && todo_.empty(); });
}

void PictureJobs::WaitFor(const std::vector<std::string>& keys) {
    std::unique_lock lk(mu_);
    madeOne_.wait(lk, [&] {
        return std::none_of(keys.begin(), keys.end(), [&](const std::string& k) {
            return std::find(running_.begin(), running_.end(), k) != running_.end() ||
                   std::any_of(todo_.begin(), todo_.end(), [&](const Job& j) { return j.key == k; });
        });
    });
}

void PictureJobs::Work(bool firstOnly) {
    std::unique_lock lk(mu_);
    for (;;) {
        // first jobs are at the front
        wake_.wait(lk, [&] {
            return stop_ || !discarded_.empty() || (!todo_.empty() && (!firstOnly || todo_.front().first));
        });
        if (stop_) return;
        if (!discarded_.empty()) {
            std::vector<std::vector<uint32_t>> bin;
            bin.swap(discarded_);
            lk.unlock();
            bin.clear();
            lk.lock();
            // The lock was released, so the queue may have changed and the wait condition must be
            // tested again before a job is taken.
            continue;
        }
        Job job = std::move(todo_.front());
        todo_.pop_front();
        running_.push_back(job.key);
        ++busy_;
        std::function<void(const Pixels&)> madeHook = made_;
        lk.unlock();
        MadePicture made;
        made.pixels = job.make();
        made.opaque = AllOpaque(made.pixels);
        made.hold = job.hold;
        if (madeHook) madeHook(made.pixels);
        lk.lock();
        // Must come before job.key is moved from below, as the search needs it.
        running_.erase(std::find(running_.begin(), running_.end(), job.key));
        // Cleared while it was made: its key is no longer known, and the pixels are let go.
        if (known_.count(job.key)) finished_.emplace_back(std::move(job.key), std::move(made));
        // Each worker that ends a job with the queue empty runs the hook, so two may be in it at
        // once.
        if (todo_.empty() && idle_) {
            // Still busy: Clear and WaitIdle wait for it, a Take of the picture does not.
            madeOne_.notify_all();
            lk.unlock();
            idle_();
            lk.lock();
        }
        --busy_;
        madeOne_.notify_all();
    }
}

}  // namespace aha
