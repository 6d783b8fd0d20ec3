#pragma once
// The designer's own window, made of the library's controls: the palette of component classes,
// the structure of the designed form, the object inspector with its value field, and a status
// line. Everything it shows comes from the designer, and every edit goes back through it.

#include <string>
#include <vector>

#include <BitmapControls/ComboBox.h>
#include <BitmapControls/Edit.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/ListBox.h>
#include <BitmapControls/Panel.h>
#include "PropertyEditor.h"

class TDesigner;

class TDesignerWindow : public bc::TForm {
 public:
  // The views follow the designer's changes this long after the last one, so a drag shows the
  // form at every step and the inspector once it rests.
  static constexpr uint32_t ViewDelayMs = 40;
  // The palette's first line: clicks on the form select.
  static constexpr const char* NoPlacing = "(select)";

  explicit TDesignerWindow(TDesigner& designer);
  ~TDesignerWindow() override;
  const char* ClassName() const override { return "TDesignerWindow"; }

  // On the screen beside form: on its right where there is room, else on its left, else at the
  // screen's right edge; no taller than the screen.
  void PlaceBeside(const bc::TCustomForm& form);
  // Shows the designer's state: the structure, the selected components' properties, the
  // palette's class and the status line.
  void UpdateViews();
  // The property at index of the inspector into the value field.
  void EditProperty(int index);
  // The value field's text (or chosen value) written into the property being edited; what is
  // refused is shown in an error box and the status line, the field keeping what was typed.
  void ApplyValue();
  // The status line's message until the next change.
  void ShowStatus(const std::string& message);

  bc::TListBox& Palette() const { return *FPalette; }
  bc::TListBox& Structure() const { return *FStructure; }
  bc::TListBox& Properties() const { return *FProperties; }
  bc::TEdit& ValueField() const { return *FValueField; }
  bc::TComboBox& ValueChoice() const { return *FValueChoice; }
  const std::string& StatusText() const { return FStatus->Caption(); }

  // F9, F11 (to the inspector), Ctrl+S, Ctrl+Z and Ctrl+Y wherever the focus is; Enter in the
  // palette places its class, Delete and Ctrl+C, X, V in the structure act on the selection,
  // Enter in the inspector goes to the value field (on a picture, opens a file for it), where
  // Enter and Escape apply and take back what was typed.
  void KeyDown(uint16_t& key, bc::TShiftState shift) override;
  bool CloseQuery() override;

 private:
  void Heading(const std::string& caption, int& top);
  bc::TListBox* List(const std::string& hint, int rows, int& top);
  void DesignerChanged();
  void UpdateStructure();
  void UpdateProperties();
  void UpdateStatus();
  void PlaceFromPalette();
  // The file dialog, in the form's folder, for a picture property; the file chosen is loaded
  // into it.
  void OpenPicture(const std::string& property);
  // Runs an action of the designer, its error shown in a box and the status line.
  template <class F>
  void Reporting(F action);

  TDesigner& FDesigner;
  TPropertyEditor FEditor;
  bc::TListBox* FPalette;
  bc::TListBox* FStructure;
  bc::TListBox* FProperties;
  bc::TPanel* FValuePanel;
  bc::TEdit* FValueField;
  bc::TComboBox* FValueChoice;
  bc::TLabel* FStatus;
  bc::TTimer* FViewTimer;
  std::vector<TPropertyRow> FRows;
  // The structure's lines, by component name; the first is the form.
  std::vector<std::string> FStructureNames;
  // The property the value field edits.
  std::string FEditing;
  std::string FMessage;
};
