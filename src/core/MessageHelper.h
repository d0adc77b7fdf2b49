#pragma once
// The event bus of one device: listeners registered for an event id are called at once, in
// registration order, when that id is posted with the argument types they take. Posters and
// listeners never hold references to each other, so game logic can talk to dialogs that come and go.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/MessageName.h"
#include "engine/Delegate.h"
#include "engine/Enum.h"
#include "engine/TypeName.h"

namespace bg {

// A listener kind: up to four arguments, each taken by value or by const reference. The kind is fixed
// by the arguments' value types, so a `const std::string&` listener hears a posted `std::string`.
template <typename... Args>
using MessageHandler = Delegate<void(Args...)>;

namespace detail {

// An event id of any named enumeration; ids of different enumerations never match.
struct MessageId {
    std::type_index type;
    int64_t value;
    std::string (*nameOf)(int64_t value);

    std::string name() const { return nameOf(value); }
    friend bool operator==(const MessageId& a, const MessageId& b) {
        return a.type == b.type && a.value == b.value;
    }
};

class MessageListener {
public:
    virtual ~MessageListener() = default;
    virtual std::type_index kind() const = 0;
    virtual std::string kindName() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool Equals(const MessageListener& other) const = 0;
};

std::string MessageKindName(std::initializer_list<std::string> argumentNames);

template <typename T>
std::string MessageArgumentName() {
    if constexpr (std::is_same_v<T, std::string>) {
        return "std::string";
    } else {
        return TypeName<T>();
    }
}

// Every listener of one kind, callable with that kind's argument values.
template <typename... Values>
class MessageListenerOf : public MessageListener {
public:
    std::type_index kind() const final { return typeid(MessageListenerOf); }
    std::string kindName() const final { return MessageKindName({MessageArgumentName<Values>()...}); }
    virtual void Call(const Values&... args) const = 0;
};

template <typename T>
inline constexpr bool kValueOrConstRef =
    !std::is_reference_v<T> || (std::is_lvalue_reference_v<T> && std::is_const_v<std::remove_reference_t<T>>);

template <typename... Args>
class MessageListenerFor final : public MessageListenerOf<std::remove_cvref_t<Args>...> {
    static_assert(sizeof...(Args) <= 4, "a listener takes at most four arguments");
    static_assert((kValueOrConstRef<Args> && ...),
                  "listener arguments are taken by value or const reference");

public:
    explicit MessageListenerFor(MessageHandler<Args...> handler) : m_handler(std::move(handler)) {}

    bool IsEmpty() const override { return m_handler.IsEmpty(); }
    bool Equals(const MessageListener& other) const override {
        const auto* same = dynamic_cast<const MessageListenerFor*>(&other);
        return same && same->m_handler == m_handler;
    }
    void Call(const std::remove_cvref_t<Args>&... args) const override { m_handler(args...); }

private:
    MessageHandler<Args...> m_handler;
};

// A posted text literal counts as a std::string, so that it reaches `std::string` listeners.
template <typename T>
inline constexpr bool kIsTextPointer =
    std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>;
template <typename T>
using PostedValue = std::conditional_t<kIsTextPointer<T>, std::string, std::decay_t<T>>;
template <typename T>
using PostedRef = std::conditional_t<kIsTextPointer<T>, std::string, T&&>;

}  // namespace detail

class MessageHelper {
public:
    // How many broadcasts of one id may already be running when a further one of it starts.
    static constexpr int maxRecursiveCall = 5;

    // An empty handler is ignored; a handler of another kind than the id's listeners is refused
    // with a log line; one equal to a registered listener is not added twice.
    template <NamedEnum E, typename... Args>
    static void AddListener(E message, const MessageHandler<Args...>& handler) {
        if (handler.IsEmpty()) return;
        AddListenerTo(Id(message), std::make_shared<const detail::MessageListenerFor<Args...>>(handler));
    }

    // Unregisters the last listener equal to `handler`. The id's entry goes once it has no listeners,
    // so that a listener of another kind may be added afterwards.
    template <NamedEnum E, typename... Args>
    static void RemoveListener(E message, const MessageHandler<Args...>& handler) {
        RemoveListenerFrom(Id(message), detail::MessageListenerFor<Args...>(handler));
    }

    // Calls the id's listeners if they are of the kind these arguments make; listeners of another
    // kind are silently not called. A listener that throws is logged; the others still run.
    template <NamedEnum E, typename... Args>
    static void Broadcast(E message, Args&&... args) {
        static_assert(sizeof...(Args) <= 4, "a broadcast carries at most four arguments");
        using Kind = detail::MessageListenerOf<detail::PostedValue<Args>...>;
        using Pack = std::tuple<detail::PostedRef<Args>...>;
        const Pack pack(std::forward<Args>(args)...);
        Dispatch(
            Id(message), typeid(Kind),
            [](const detail::MessageListener& listener, const void* packed) {
                std::apply([&listener](const auto&... a) { static_cast<const Kind&>(listener).Call(a...); },
                           *static_cast<const Pack*>(packed));
            },
            &pack);
    }

    // Listeners registered for the id, those of destroyed objects included until they are pruned.
    template <NamedEnum E>
    static size_t ListenerCount(E message) {
        return CountListeners(Id(message));
    }

private:
    using Caller = void (*)(const detail::MessageListener& listener, const void* args);

    template <NamedEnum E>
    static detail::MessageId Id(E message) {
        return {typeid(E), static_cast<int64_t>(message),
                [](int64_t value) { return EnumName(static_cast<E>(value)); }};
    }

    static void AddListenerTo(const detail::MessageId& message,
                              std::shared_ptr<const detail::MessageListener> handler);
    static void RemoveListenerFrom(const detail::MessageId& message, const detail::MessageListener& handler);
    static void Dispatch(const detail::MessageId& message, std::type_index kind, Caller call,
                         const void* args);
    static size_t CountListeners(const detail::MessageId& message);

    static bool PreListenerAdding(const detail::MessageId& message,
                                  const detail::MessageListener& listenerForAdding);
    static bool PreListenerRemoving(const detail::MessageId& message,
                                    const detail::MessageListener& listenerForRemoving);
    static void PostListenerRemoving(const detail::MessageId& message);
    static bool PreBroadcasting(const detail::MessageId& message);
    static void ClearInvalidDelegate(const detail::MessageId& message);
    static bool CheckRecursiveCall(const detail::MessageId& messageName);
    static void ClearRecursiveCallCheck(const detail::MessageId& messageName);
};

}  // namespace bg
