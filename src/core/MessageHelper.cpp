#include "core/MessageHelper.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/Log.h"

namespace bg {
namespace {

using ListenerPtr = std::shared_ptr<const detail::MessageListener>;
using ListenerList = std::vector<ListenerPtr>;

struct MessageIdHash {
    size_t operator()(const detail::MessageId& id) const {
        return id.type.hash_code() * 31 + std::hash<int64_t>{}(id.value);
    }
};

// Function-local so that listeners registered by static initialisers find the table made.
std::unordered_map<detail::MessageId, ListenerList, MessageIdHash>& MessageTable() {
    static std::unordered_map<detail::MessageId, ListenerList, MessageIdHash> table;
    return table;
}

// Ids whose broadcasts are running, outermost first.
std::vector<detail::MessageId>& MessageBroadcasting() {
    static std::vector<detail::MessageId> running;
    return running;
}

}  // namespace

std::string detail::MessageKindName(std::initializer_list<std::string> argumentNames) {
    return fmt::format("MessageHandler<{0}>", fmt::join(argumentNames, ", "));
}

void MessageHelper::AddListenerTo(const detail::MessageId& message, ListenerPtr handler) {
    if (PreListenerAdding(message, *handler)) MessageTable()[message].push_back(std::move(handler));
}

bool MessageHelper::PreListenerAdding(const detail::MessageId& message,
                                      const detail::MessageListener& listenerForAdding) {
    const ListenerList& list = MessageTable()[message];
    if (list.empty()) return true;
    if (list.front()->kind() != listenerForAdding.kind()) {
        Log::Exception(fmt::format(
            "[MessageHelper] Pre-Adding listener for message-{0} failed, since type should be {1} but you "
            "gave {2}",
            message.name(), list.front()->kindName(), listenerForAdding.kindName()));
        return false;
    }
    // Pruning is lazy: a listener of a destroyed object may share its address with a new one and must
    // not keep the new one out.
    return std::none_of(list.begin(), list.end(), [&](const ListenerPtr& listener) {
        return !listener->IsEmpty() && listener->Equals(listenerForAdding);
    });
}

void MessageHelper::RemoveListenerFrom(const detail::MessageId& message,
                                       const detail::MessageListener& handler) {
    if (PreListenerRemoving(message, handler)) {
        ListenerList& list = MessageTable().find(message)->second;
        const auto last = std::find_if(list.rbegin(), list.rend(), [&](const ListenerPtr& listener) {
            return listener->Equals(handler);
        });
        if (last != list.rend()) list.erase(std::next(last).base());
    }
    PostListenerRemoving(message);
}

bool MessageHelper::PreListenerRemoving(const detail::MessageId& message,
                                        const detail::MessageListener& listenerForRemoving) {
    const auto entry = MessageTable().find(message);
    if (entry == MessageTable().end() || entry->second.empty()) return false;
    const detail::MessageListener& first = *entry->second.front();
    if (first.kind() != listenerForRemoving.kind()) {
        Log::Exception(
            fmt::format("[MessageHelper] Pre-Removing listener for message-{0} failed, since supported type "
                        "is {1} but you "
                        "try to remove type {2}!",
                        message.name(), first.kindName(), listenerForRemoving.kindName()));
        ClearInvalidDelegate(message);
        return false;
    }
    ClearInvalidDelegate(message);
    return true;
}

void MessageHelper::PostListenerRemoving(const detail::MessageId& message) {
    const auto entry = MessageTable().find(message);
    if (entry != MessageTable().end() && entry->second.empty()) MessageTable().erase(entry);
}

void MessageHelper::Dispatch(const detail::MessageId& message, std::type_index kind, Caller call,
                             const void* args) {
    if (CheckRecursiveCall(message)) return;
    ListenerList listeners;  // a copy: listeners may add and remove while it is walked
    if (PreBroadcasting(message)) {
        const ListenerList& list = MessageTable().find(message)->second;
        if (!list.empty() && list.front()->kind() == kind) listeners = list;
    }
    for (const ListenerPtr& listener : listeners) {
        // An earlier listener may have destroyed this one's object.
        if (listener->IsEmpty()) continue;
        try {
            call(*listener, args);
        } catch (const std::exception& e) {
            Log::Info(message.name());
            Log::Exception(e);
        } catch (...) {
            Log::Info(message.name());
            Log::Exception(fmt::format("a listener of message-{0} threw a value that is not an exception",
                                       message.name()));
        }
    }
    ClearRecursiveCallCheck(message);
}

bool MessageHelper::PreBroadcasting(const detail::MessageId& message) {
    const bool hasEntry = MessageTable().contains(message);
    ClearInvalidDelegate(message);
    return hasEntry;
}

void MessageHelper::ClearInvalidDelegate(const detail::MessageId& message) {
    const auto entry = MessageTable().find(message);
    if (entry == MessageTable().end()) return;
    std::erase_if(entry->second, [](const ListenerPtr& listener) { return listener->IsEmpty(); });
}

bool MessageHelper::CheckRecursiveCall(const detail::MessageId& messageName) {
    auto& running = MessageBroadcasting();
    const auto count = std::count(running.begin(), running.end(), messageName);
    if (count > 0) Log::Info("Message:{0} is called {1} times", messageName.name(), count);
    if (count > maxRecursiveCall) {
        // The running broadcasts keep their places: clearing them here would let the next re-post
        // start a fresh chain, and a listener re-posting twice would recurse without end.
        Log::Error("Message:{0} has been called more than {1} times", messageName.name(), maxRecursiveCall);
        return true;
    }
    running.push_back(messageName);
    return false;
}

void MessageHelper::ClearRecursiveCallCheck(const detail::MessageId& messageName) {
    // Only this broadcast's own place goes, so that a nested broadcast of another id does not hide the
    // running ones from the guard (A posting B then A would otherwise recurse until the stack ends).
    auto& running = MessageBroadcasting();
    const auto own = std::find(running.rbegin(), running.rend(), messageName);
    if (own != running.rend()) running.erase(std::next(own).base());
}

size_t MessageHelper::CountListeners(const detail::MessageId& message) {
    const auto entry = MessageTable().find(message);
    return entry == MessageTable().end() ? 0 : entry->second.size();
}

}  // namespace bg
