#pragma once
// A small form of a user's program: one animated lamp button that counts its clicks.

#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Forms.h>

class TLampForm : public bc::TForm {
 public:
  explicit TLampForm(bc::TComponent* AOwner);
  const char* ClassName() const override { return "TLampForm"; }

  bc::TBtnAni* Lamp = nullptr;
  int Clicks = 0;
};
