#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct ListenerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ListenerHandle&) const = default;
};

// A list of listeners raised in the order they were added. Listeners can be removed by handle or,
// for member functions, by (object, method) identity. Raising is safe while a listener adds or
// removes listeners: removed ones are skipped at once, added ones wait for the next raise.
template <class... Args>
class Event {
public:
    Event() = default;
    // Copies (an instantiated template) get their own copies of the listeners.
    Event(const Event& other) : nextId(other.nextId) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            listeners.clear();
            nextId = other.nextId;
            CopyFrom(other);
        }
        return *this;
    }

    ListenerHandle Add(std::function<void(Args...)> fn) {
        ListenerHandle h{nextId++};
        listeners.push_back(std::make_shared<Listener>(Listener{h.id, std::move(fn), nullptr, {}}));
        return h;
    }

    template <class T>
    ListenerHandle Add(T* target, void (T::*method)(Args...)) {
        ListenerHandle h{nextId++};
        listeners.push_back(std::make_shared<Listener>(
            Listener{h.id, [target, method](Args... args) { (target->*method)(args...); }, target,
                     MethodKey(method)}));
        return h;
    }

    void Remove(ListenerHandle handle) {
        for (auto& l : listeners) {
            if (l->id == handle.id) l->id = 0;
        }
        Compact();
    }

    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        auto key = MethodKey(method);
        for (auto& l : listeners) {
            if (l->id != 0 && l->target == target && l->method == key) {
                l->id = 0;
                break;
            }
        }
        Compact();
    }

    void Clear() {
        for (auto& l : listeners)
            l->id = 0;
        Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners)
            n += l->id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++raising;
        const size_t count = listeners.size();
        for (size_t i = 0; i < count && i < listeners.size(); ++i) {
            // Hold the listener: one added meanwhile may move the list, one removed is only marked.
            std::shared_ptr<Listener> l = listeners[i];
            if (l->id == 0) continue;
            l->fn(args...);
        }
        --raising;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Listener {
        uint64_t id;
        std::function<void(Args...)> fn;
        const void* target;
        std::vector<unsigned char> method;
    };

    template <class M>
    static std::vector<unsigned char> MethodKey(M method) {
        std::vector<unsigned char> key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    void CopyFrom(const Event& other) {
        for (const auto& l : other.listeners) {
            if (l->id != 0) listeners.push_back(std::make_shared<Listener>(*l));
        }
    }

    void Compact() {
        if (raising) return;
        std::erase_if(listeners, [](const std::shared_ptr<Listener>& l) { return l->id == 0; });
    }

    std::vector<std::shared_ptr<Listener>> listeners;
    uint64_t nextId = 1;
    int raising = 0;
};

}  // namespace engine
