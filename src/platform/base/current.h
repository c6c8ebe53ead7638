// The running engine's instance of a service, for code in the layers below the engine, which
// may not include it: the engine sets each of its services here while it is the current one.
// Null when no engine runs.
#pragma once

namespace aha {

template <class T>
class Current {
  public:
    static T* get() { return instance_; }
    static void set(T* t) { instance_ = t; }

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace aha
