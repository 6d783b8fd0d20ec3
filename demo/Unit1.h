#pragma once
// The demonstration form: two groups of animated buttons on two bitmap panels, and two status
// lines that report the hint under the pointer and the push buttons' clicks, entries and exits.

#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/Panel.h>
#include <BitmapControls/PanelBmp.h>

class TForm1 : public bc::TForm {
 public:
  // Creates the form from its description, which the program carries compiled in.
  explicit TForm1(bc::TComponent* AOwner);
  const char* ClassName() const override { return "TForm1"; }

  bc::TPanel* PanelHint = nullptr;
  bc::TPanel* PanelClick = nullptr;
  bc::TPanelBmp* PanelBmp1 = nullptr;
  bc::TBtnAni* BtnAni1 = nullptr;
  bc::TBtnAni* BtnAni2 = nullptr;
  bc::TBtnAni* BtnAni3 = nullptr;
  bc::TLabel* Label1 = nullptr;
  bc::TPanelBmp* PnlPrim = nullptr;
  bc::TBtnAni* BtnAni6 = nullptr;
  bc::TBtnAni* BtnAni4 = nullptr;
  bc::TBtnAni* BtnAni5 = nullptr;
  bc::TLabel* Label2 = nullptr;

  void FormCreate(bc::TObject* Sender);
  void MyOnHint(bc::TObject* Sender);
  void BtnClick(bc::TObject* Sender);
  void BtnLeave(bc::TObject* Sender);
  void BtnEnter(bc::TObject* Sender);

 protected:
  // Above scale 1 the pictures take their variants, once.
  void ScaleChanged() override;

 private:
  bool FVariantsTaken = false;
};

extern TForm1* Form1;
// The form's description as the program carries it.
extern const char* const Unit1FormText;
// The variants of the description's pictures, drawn at higher densities, which the program
// carries beside it: Object names the component whose picture each belongs to.
struct TPictureVariantBytes {
  const char* Object;
  int Density;
  const unsigned char* Bytes;
  size_t Size;
};
extern const TPictureVariantBytes Unit1Variants[];
extern const size_t Unit1VariantCount;
// Makes the classes of the description known to the form reader.
void RegisterUnit1Classes();
