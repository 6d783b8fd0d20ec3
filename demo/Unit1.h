#pragma once
// The demonstration form: two groups of animated buttons on two bitmap panels, and two status
// lines that report the hint under the pointer and the push buttons' clicks, entries and exits.

#include "BtnAni.h"
#include "Forms.h"
#include "Label.h"
#include "Panel.h"
#include "PanelBmp.h"

class TForm1 : public TForm {
 public:
  // Creates the form from its description, which the program carries compiled in.
  explicit TForm1(TComponent* AOwner);
  const char* ClassName() const override { return "TForm1"; }

  TPanel* PanelHint = nullptr;
  TPanel* PanelClick = nullptr;
  TPanelBmp* PanelBmp1 = nullptr;
  TBtnAni* BtnAni1 = nullptr;
  TBtnAni* BtnAni2 = nullptr;
  TBtnAni* BtnAni3 = nullptr;
  TLabel* Label1 = nullptr;
  TPanelBmp* PnlPrim = nullptr;
  TBtnAni* BtnAni6 = nullptr;
  TBtnAni* BtnAni4 = nullptr;
  TBtnAni* BtnAni5 = nullptr;
  TLabel* Label2 = nullptr;

  void FormCreate(TObject* Sender);
  void MyOnHint(TObject* Sender);
  void BtnClick(TObject* Sender);
  void BtnLeave(TObject* Sender);
  void BtnEnter(TObject* Sender);
};

extern TForm1* Form1;
// The form's description as the program carries it.
extern const char* const Unit1FormText;
// Makes the classes of the description known to the form reader.
void RegisterUnit1Classes();
