#pragma once
// The accessibility module's ATK objects of the forms and controls (AtkObjects.cpp): the
// application's object is ATK's root, and each form and control gets an object when the bus
// first asks for it, which reads its control afresh through the host at each question.

#include <memory>

#include <BitmapControls/AtkModule.h>

namespace bc {

class TAtkTree {
 public:
  explicit TAtkTree(TAtkHost& host);
  ~TAtkTree();
  TAtkTree(const TAtkTree&) = delete;
  TAtkTree& operator=(const TAtkTree&) = delete;

  void FormShown(TControl& form);
  void FormHidden(TControl& form);
  // The form's window took or lost the keyboard: the frame's activate or deactivate.
  void FormActivated(const TControl& form, bool active);
  // Emits ATK's signals for the change: state-change, property-change, children-changed.
  void Changed(const TControl& control, TAccessibleChange change);

  // What ATK's callbacks reach, in AtkObjects.cpp.
  struct TImpl;

 private:
  std::unique_ptr<TImpl> F;
};

}  // namespace bc
