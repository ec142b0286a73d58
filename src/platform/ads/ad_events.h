#pragma once
// The five events every ad sends, and what a handler receives: the ad that sent the event and the
// event's arguments. Handlers run on the main thread, in the order they were added.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace flagrunner::ads {

class Ad;

struct AdEventArgs {};

struct AdFailedToLoadEventArgs : AdEventArgs {
    std::string message;  // the network's reason, as it gives it
};

template <class Args>
class AdEvent {
  public:
    using Handler = std::function<void(Ad* sender, const Args& args)>;

    void add(Handler handler) { handlers_.push_back(std::move(handler)); }
    std::size_t size() const { return handlers_.size(); }

    // Calls every handler on a copy of the list, so a handler may add handlers or let go of the
    // ad that sent the event (the sender stays alive while the SDK delivers it).
    void invoke(Ad* sender, const Args& args) const {
        const std::vector<Handler> copy = handlers_;
        for (const Handler& h : copy)
            if (h) h(sender, args);
    }

  private:
    std::vector<Handler> handlers_;
};

struct AdEvents {
    AdEvent<AdEventArgs> onLoaded;
    AdEvent<AdFailedToLoadEventArgs> onFailedToLoad;
    AdEvent<AdEventArgs> onOpened;  // the ad now covers the app
    AdEvent<AdEventArgs> onClosed;  // an opened ad went away again
    AdEvent<AdEventArgs> onLeavingApplication;
};

}  // namespace flagrunner::ads
