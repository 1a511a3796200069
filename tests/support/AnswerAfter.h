#pragma once
// Makes a share that holds a test answer after `seconds` whatever the test
// does (`answer`, on a thread of its own), so that a run where the windows
// wait for the share ends; called off when it goes out of scope first.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testenv {

class AnswerAfter {
public:
    AnswerAfter(double seconds, std::function<void()> answer)
        : thread_([this, seconds, answer = std::move(answer)] {
              std::unique_lock lock(mutex_);
              if (!wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return cancelled_; }))
                  answer();
          })
    {
    }
    ~AnswerAfter()
    {
        {
            const std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    AnswerAfter(const AnswerAfter&) = delete;
    AnswerAfter& operator=(const AnswerAfter&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool cancelled_ = false;
    std::thread thread_;
};

} // namespace testenv
