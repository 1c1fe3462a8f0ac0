#include "relmo/callback_scope.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace kovo {
namespace zorv_sdk {
namespace relmo_detail {

namespace {

// How deep the thread is in scopes, and how often it has left the outermost
// one; shared so that the releaser can still read it after the thread ended.
struct ThreadScopes
{
    std::atomic<int> depth{0};
    std::atomic<uint64_t> exits{0};
};

std::shared_ptr<ThreadScopes> &threadScopes()
{
    thread_local std::shared_ptr<ThreadScopes> scopes = std::make_shared<ThreadScopes>();
    return scopes;
}

class Releaser
{
public:
    // Never freed: a thread may still post while the program exits (a
    // client's polling thread that ends its callback late). At exit it is
    // stopped instead.
    static Releaser &instance()
    {
        static Releaser *const releaser = new Releaser;
        static const StopAtExit stop{*releaser};
        return *releaser;
    }

    void post(std::shared_ptr<ThreadScopes> origin, uint64_t exits, std::vector<std::shared_ptr<void>> held)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                // The program ends: kept, as the poster, inside its
                // callback, may not let them go.
                kept_.push_back(std::move(held));
                return;
            }
            jobs_.push_back(Job{std::move(origin), exits, std::move(held)});
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { run(); });
            }
        }
        wake_.notify_all();
    }

private:
    struct Job
    {
        std::shared_ptr<ThreadScopes> origin;
        uint64_t exits;
        std::vector<std::shared_ptr<void>> held;
    };

    // Lets go of what is waiting whose poster has left its callback, keeps
    // the rest, and ends the thread.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    struct StopAtExit
    {
        Releaser &releaser;
        ~StopAtExit() { releaser.stop(); }
    };

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;
            }
            Job &job = jobs_.front();
            if (job.origin->exits.load() == job.exits) {
                if (stopping_) {
                    // The program ends with the poster still in its callback:
                    // kept, as what it hands over after the stop.
                    kept_.push_back(std::move(job.held));
                    jobs_.pop_front();
                    continue;
                }
                // The thread leaves its scope within its callback; a short
                // poll is enough and keeps the scopes free of any signalling.
                wake_.wait_for(lock, std::chrono::milliseconds(2));
                continue;
            }
            Job ready = std::move(job);
            jobs_.pop_front();
            lock.unlock();
            for (auto &held : ready.held) {
                held.reset();
            }
            ready.held.clear();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::vector<std::shared_ptr<void>>> kept_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

CallbackScope::CallbackScope()
{
    ++threadScopes()->depth;
}

CallbackScope::~CallbackScope()
{
    ThreadScopes &scopes = *threadScopes();
    if (--scopes.depth == 0) {
        ++scopes.exits;
    }
}

bool CallbackScope::active()
{
    return threadScopes()->depth.load() > 0;
}

void releaseOutsideCallbacks(std::vector<std::shared_ptr<void>> held)
{
    const std::shared_ptr<ThreadScopes> &scopes = threadScopes();
    if (scopes->depth.load() == 0) {
        for (auto &one : held) {
            one.reset();
        }
        return;
    }
    Releaser::instance().post(scopes, scopes->exits.load(), std::move(held));
}

}  // namespace relmo_detail
}  // namespace zorv_sdk
}  // namespace kovo
