#pragma once
// UiEvent: a list of handlers that a widget calls when something happens to it (a press, a click,
// a new value). Handlers run in the order they were added.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Handler = std::function<void(Args...)>;

    void add(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    // Calls every handler. It works on a copy, so a handler may add handlers, or destroy the
    // widget that owns this event, without invalidating the loop.
    void invoke(Args... args) const {
        if (handlers_.empty()) return;
        const std::vector<Handler> copy = handlers_;
        for (const Handler& h : copy)
            if (h) h(args...);
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
