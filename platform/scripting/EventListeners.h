#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace pv {

/// The listeners of one event of an event component, called in the order they were attached. A
/// listener detached while the event is being raised is not called any more.
template <class... Args>
class EventListeners {
public:
    using Listener = std::function<void(Args...)>;

    int Attach(Listener listener) {
        entries_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void Detach(int id) {
        for (Entry& e : entries_)
            if (e.id == id) e.listener = nullptr;
        if (raising_ == 0) Compact();
    }
    bool Empty() const { return entries_.empty(); }

    void Raise(Args... args) {
        ++raising_;
        // Listeners attached during the raise wait for the next event.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (entries_[i].listener) entries_[i].listener(args...);
        if (--raising_ == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int raising_ = 0;
};

} // namespace pv
