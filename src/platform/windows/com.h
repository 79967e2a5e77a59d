#pragma once
// Windows' COM interfaces are reference-counted by hand; this owner releases one when it goes.

#include <unknwn.h>

namespace vyk {

namespace platform {

template <class T>
class Com {
  public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (pointer_) pointer_->Release();
    }
    T** out() { return &pointer_; }
    void** out_void() { return reinterpret_cast<void**>(&pointer_); }
    T* operator->() const { return pointer_; }
    T* get() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

  private:
    T* pointer_ = nullptr;
};

}  // namespace platform

}  // namespace vyk
