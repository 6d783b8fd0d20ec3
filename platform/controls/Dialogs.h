#pragma once
// The modal message box: a small form of our own with a nested message loop, so timers keep
// ticking while it is shown, and a row of buttons that answer it.

#include <string>

#include <BitmapControls/Forms.h>

namespace bc {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// What choosing a button answers: mrYes, mrNo, mrOk or mrCancel.
int ModalResultOf(TMsgDlgBtn button);

// A push button of a dialog. Chosen by a click, by Enter or Space while it has the focus or by
// assistive technology's click, it raises OnClick and gives its form its modal result, which
// ends the form's modal loop. Left and Right move the focus to the button before or after it.
class TDialogButton : public TWinControl {
 public:
  TDialogButton(TComponent* AOwner, TMsgDlgBtn kind);
  const char* ClassName() const override { return "TDialogButton"; }

  TMsgDlgBtn Kind() const { return FKind; }
  // The kind's: "Yes", "No", "OK" or "Cancel", until a dialog gives the button one of its own.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  // What choosing the button answers its form: the kind's (ModalResultOf) until set. mrNone
  // leaves the form open, for a button whose OnClick decides whether the dialog is answered.
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  // Shows pressed: held down by the mouse with the pointer on it.
  bool Down() const { return FDown; }

  void PaintWindow(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CancelPress() override;
  void Click() override;
  bool WantsFocus() const override { return true; }
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DescribeAccessible(TAccessible& info) const override;
  bool AccessibleClick() override;

 private:
  void SetDown(bool value);
  TMsgDlgBtn FKind;
  std::string FCaption;
  int FModalResult;
  bool FHeld = false;
  bool FDown = false;
};

class TMessageBox : public TCustomForm {
 public:
  // One button for each of buttons, in the order Yes, No, OK, Cancel; none given shows OK. The
  // first is the default: it has the focus when the box is shown.
  TMessageBox(const std::string& text, const std::string& caption, TMsgDlgType kind,
              TMsgDlgButtons buttons = {});
  const char* ClassName() const override { return "TMessageBox"; }
  void DescribeAccessible(TAccessible& info) const override;

  const std::string& Text() const { return FText; }
  TMsgDlgType Kind() const { return FKind; }
  TMsgDlgButtons Buttons() const { return FButtons; }
  // The box's button of that kind; null when it has none.
  TDialogButton* Button(TMsgDlgBtn kind) const;
  // The OK button's bounds; empty when the box has none.
  TRect OkButtonRect() const;
  // What Escape and the window's close button stand for: Cancel where the box has it, else No,
  // else OK.
  TMsgDlgBtn CancelButton() const;

  void PaintWindow(TCanvas& canvas) override;
  // Escape, and Y and N where the box has Yes and No, choose their button wherever the focus is.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // A box closed by its window answers as its CancelButton.
  bool CloseQuery() override;

 protected:
  void Resize() override;

 private:
  // The buttons in a row, centred at the bottom.
  void PlaceButtons();
  std::string FText;
  TMsgDlgType FKind;
  TMsgDlgButtons FButtons;
};

// Puts a dialog about to be shown over the middle of the form the user is working with.
void PlaceOverActiveForm(TCustomForm& dialog);

// Shows the box with the caption of its kind ("Error" for mtError) and the buttons asked for, and
// waits until it is answered: the modal result of the button chosen.
int MessageDlg(const std::string& msg, TMsgDlgType kind, TMsgDlgButtons buttons);
// The same with a caption of the caller's and an OK button.
int ShowMessageBox(const std::string& msg, const std::string& caption, TMsgDlgType kind);

}  // namespace bc
