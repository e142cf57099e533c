#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace quantum::cli {

// Hands items from one thread to another, holding at most `capacity` of them
// so that a fast giver waits for a slow taker and memory stays bounded.
template <typename T> class Handoff {
public:
    explicit Handoff(std::size_t capacity) : m_capacity(capacity) {}

    // False when the taker has stopped: the item is dropped.
    bool put(T item)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopped || m_items.size() < m_capacity; });
        if (m_stopped)
            return false;
        m_items.push_back(std::move(item));
        m_changed.notify_all();
        return true;
    }

    // The next item; nothing once the giver has finished and all are taken,
    // or once the taker has stopped.
    std::optional<T> take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopped || m_finished || !m_items.empty(); });
        if (m_stopped || m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        m_changed.notify_all();
        return item;
    }

    // The giver gives no more.
    void finish()
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }

    // The taker takes no more; what is held is dropped.
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_items.clear();
        m_changed.notify_all();
    }

private:
    std::size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_items;
    bool m_finished = false;
    bool m_stopped = false;
};

} // namespace quantum::cli
