/*
 * Passes values between threads through a mutex-guarded queue, first in, first out. Sender and
 * Receiver are thin handles that share ownership of one Channel, so the queue lives as long as
 * either end does. There is no closed state: an empty result means that nothing is waiting, not
 * that the senders are gone.
 */
#pragma once
// An unbounded multi-producer channel: senders never block, the one receiver takes messages
// without blocking or with a timeout.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace vyk {

template <typename T>
class Channel {
  public:
    void send(T value) {
        {
            // The inner scope frees the mutex before the notify, so the woken receiver does not at
            // once block on it.
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(value));
        }
        ready_.notify_one();
    }

    std::optional<T> try_receive() {
        std::lock_guard lock(mutex_);
        return pop_locked();
    }

    std::optional<T> receive_for(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        // The predicate absorbs spurious wake-ups and skips the wait if a message is already
        // queued. After a timeout with an empty queue, pop_locked yields nothing.
        ready_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
        return pop_locked();
    }

  private:
    // The caller must hold mutex_.
    std::optional<T> pop_locked() {
        if (queue_.empty()) return std::nullopt;
        T value = std::move(queue_.front());
        queue_.pop_front();
        return value;
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> queue_;
};

template <typename T>
class Sender {
  public:
    // Without a channel, send discards its value.
    Sender() = default;
    explicit Sender(std::shared_ptr<Channel<T>> channel) : channel_(std::move(channel)) {}
    void send(T value) const {
        if (channel_) channel_->send(std::move(value));
    }

  private:
    std::shared_ptr<Channel<T>> channel_;
};

template <typename T>
class Receiver {
  public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<Channel<T>> channel) : channel_(std::move(channel)) {}
    std::optional<T> try_receive() const {
        return channel_ ? channel_->try_receive() : std::nullopt;
    }
    std::optional<T> receive_for(std::chrono::milliseconds timeout) const {
        return channel_ ? channel_->receive_for(timeout) : std::nullopt;
    }

  private:
    std::shared_ptr<Channel<T>> channel_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto channel = std::make_shared<Channel<T>>();
    return {Sender<T>(channel), Receiver<T>(channel)};
}

}  // namespace vyk
