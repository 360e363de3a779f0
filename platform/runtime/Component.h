#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/runtime/Exceptions.h"

// A non-visual component: created by its owner (CreateComponent), which holds it, completes
// the load step of its components in creation order and destroys them with itself, the
// last-created first. A component keeps no link back to its owner.
class TComponent {
 public:
  explicit TComponent(TComponent* /*owner*/) {}
  virtual ~TComponent() { DestroyComponents(); }
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Creates a component owned by this one: T's constructor takes the owner first.
  template <class T, class... Args>
  T& CreateComponent(Args&&... args) try {
    auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
    T& result = *component;
    components_.push_back(std::move(component));
    return result;
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory();
  }

  // The load step of each owned component, in creation order.
  void LoadComponents() {
    for (auto& component : components_) component->Loaded();
  }

  // Destroys the owned components, the last-created first.
  void DestroyComponents() {
    while (!components_.empty()) components_.pop_back();
  }

 protected:
  // Completes loading once the owner's stored values are applied.
  virtual void Loaded() {}

 private:
  std::vector<std::unique_ptr<TComponent>> components_;
};
