#pragma once
// The modal message box: a small form of our own with a nested message loop, so timers keep
// ticking while it is shown.

#include <string>

#include <BitmapControls/Forms.h>

namespace bc {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

class TMessageBox : public TCustomForm {
 public:
  TMessageBox(const std::string& text, const std::string& caption, TMsgDlgType kind);
  const char* ClassName() const override { return "TMessageBox"; }

  const std::string& Text() const { return FText; }
  TMsgDlgType Kind() const { return FKind; }
  TRect OkButtonRect() const;

  void PaintWindow(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;

 private:
  std::string FText;
  TMsgDlgType FKind;
  bool FOkDown = false;
};

// Shows the box with the caption of its kind ("Error" for mtError) and waits until it is closed.
int MessageDlg(const std::string& msg, TMsgDlgType kind, TMsgDlgButtons buttons);
// The same with a caption of the caller's.
int ShowMessageBox(const std::string& msg, const std::string& caption, TMsgDlgType kind);

}  // namespace bc
