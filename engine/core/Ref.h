#pragma once
// Ref and Ptr: intrusive reference counting for nodes and actions.
//
// A node owns its children through Ptr; a Ptr held on the stack keeps an object alive while one of its
// own callbacks runs, so a callback may remove the very node that runs it. Counting is not atomic:
// everything lives on the engine's main thread.
#include <cassert>
#include <cstddef>
#include <utility>

namespace eng {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() const { ++refs_; }
    void release() const {
        assert(refs_ > 0);
        if (--refs_ == 0)
            delete this;
    }
    int referenceCount() const { return refs_; }

  private:
    mutable int refs_ = 0;
};

template <typename T> class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) { acquire(); }
    Ptr(const Ptr& o) : p_(o.p_) { acquire(); }
    Ptr(Ptr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <typename U> Ptr(const Ptr<U>& o) : p_(o.get()) { acquire(); }
    ~Ptr() { drop(); }

    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { Ptr().swap(*this); }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }

  private:
    void acquire() {
        if (p_)
            p_->retain();
    }
    void drop() {
        if (p_)
            p_->release();
    }
    T* p_ = nullptr;
};

template <typename T, typename U> bool operator==(const Ptr<T>& a, const Ptr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U> bool operator!=(const Ptr<T>& a, const Ptr<U>& b) {
    return a.get() != b.get();
}
template <typename T> bool operator==(const Ptr<T>& a, std::nullptr_t) {
    return !a;
}
template <typename T> bool operator!=(const Ptr<T>& a, std::nullptr_t) {
    return static_cast<bool>(a);
}

// Creates a counted object; the only way objects of the engine are made.
template <typename T, typename... Args> Ptr<T> make(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

template <typename T, typename U> Ptr<T> dynamicPtrCast(const Ptr<U>& p) {
    return Ptr<T>(dynamic_cast<T*>(p.get()));
}

} // namespace eng
