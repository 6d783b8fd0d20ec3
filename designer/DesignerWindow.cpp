/*
 * Builds the window's controls once, then keeps them in step with the designer both ways. A choice
 * or key press goes to FDesigner, or to FEditor for property values; the designer's OnChanged
 * comes back through DesignerChanged, which starts a timer whose tick rereads the state in
 * UpdateViews. FRows and FStructureNames are filled together with the lines of their lists, so a
 * list's item index is also an index into them. FEditing holds the name of the property in the
 * value field, which lets the edit survive a refill of the rows.
 */
#include "DesignerWindow.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include <BitmapControls/Backend.h>
#include <BitmapControls/Dialogs.h>
#include <BitmapControls/FileDialog.h>
#include <BitmapControls/Panel.h>
#include <BitmapControls/Picture.h>
#include "Designer.h"

using namespace bc;

namespace {

constexpr int kWidth = 300;
constexpr int kMargin = 4;
constexpr int kFieldHeight = 24;
// Where a component placed from the keyboard lands in its parent.
constexpr int kKeyboardPlace = 8;
// The structure's indent per level, in spaces.
constexpr int kIndent = 2;

// The value of a row as the value field offers it: a choice from a list where the value can be
// nothing else, typed text otherwise (colours take numbers too, sets several names).
bool OffersChoice(const TPropertyRow& row) {
  return !row.Choices.empty() &&
         (row.Kind == TPropKind::Boolean || row.Kind == TPropKind::Enumeration);
}

}  // namespace

TDesignerWindow::TDesignerWindow(TDesigner& designer)
    : TForm(nullptr), FDesigner(designer), FEditor(designer) {
  SetName("DesignerWindow");
  SetCaption("bcdesign");
  // Lets the form see a key before the focused control does; the shortcuts in KeyDown depend on
  // it.
  SetKeyPreview(true);
  // Room for every view while they are laid out, from the top down; the height is set at the end.
  SetClientSize(kWidth, TCustomForm::MaxSide);
  // The running y position: every view is placed at top and adds its own height, so the final
  // value is the client height needed.
  int top = 0;
  // One line more than there are classes, for NoPlacing. With 4 classes the list is 5 rows high,
  // with 15 it stops at 10.
  const int rows = static_cast<int>(TDesigner::ComponentClasses().size()) + 1;
  Heading("Components", top);
  FPalette = List("Components|The class a click on the form places", std::min(rows, 10), top);
  std::vector<std::string> classes{NoPlacing};
  for (const std::string& name : TDesigner::ComponentClasses())
    classes.push_back(name);
  FPalette->SetItems(std::move(classes));
  FPalette->SetItemIndex(0);
  FPalette->OnChange = [this](TObject*) {
    const int i = FPalette->ItemIndex();
    FDesigner.SetPlacing(i > 0 ? FPalette->Items()[static_cast<size_t>(i)] : std::string());
  };
  Heading("Structure", top);
  FStructure = List("Structure|The form's components; choosing one selects it", 8, top);
  FStructure->OnChange = [this](TObject*) {
    const int i = FStructure->ItemIndex();
    if (i < 0 || i >= static_cast<int>(FStructureNames.size()) || !FDesigner.Form()) return;
    TComponent* c = i == 0 ? nullptr : FDesigner.Form()->FindComponent(FStructureNames[i]);
    FDesigner.SelectComponents(c ? std::vector<TComponent*>{c} : std::vector<TComponent*>{});
  };
  Heading("Properties", top);
  FProperties = List("Properties|The selected components' properties", 16, top);
  // The inspector takes what the window's height leaves.
  FProperties->SetAlign(alClient);
  FProperties->OnChange = [this](TObject*) { EditProperty(FProperties->ItemIndex()); };
  // A double click on a Boolean turns it over, on a picture opens a file for it.
  FProperties->OnDblClick = [this](TObject*) {
    const int i = FProperties->ItemIndex();
    if (i < 0 || i >= static_cast<int>(FRows.size())) return;
    // A copy, so the row stays valid if UpdateProperties replaces FRows before the action is over.
    const TPropertyRow row = FRows[static_cast<size_t>(i)];
    // A mixed row has an empty Value, which is not "True", so the double click makes the property
    // True in every target.
    if (row.Kind == TPropKind::Boolean)
      Reporting([&] { FEditor.Apply(row.Name, row.Value == "True" ? "False" : "True"); });
    else if (row.Kind == TPropKind::Binary)
      OpenPicture(row.Name);
  };

  // The status line lies at the bottom, the value field above it.
  FStatus = new TLabel(this);
  FStatus->SetParent(this);
  FStatus->SetAutoSize(false);
  FStatus->SetBounds(0, top, kWidth, FStatus->Height() + kMargin);
  FStatus->SetAlign(alBottom);
  top += FStatus->Height();

  // Holds both value controls in the same place, each filling it; EditProperty shows one and hides
  // the other.
  FValuePanel = new TPanel(this);
  FValuePanel->SetParent(this);
  FValuePanel->SetBevelOuter(bvNone);
  FValuePanel->SetBounds(0, top, kWidth, kFieldHeight);
  FValuePanel->SetAlign(alBottom);
  top += kFieldHeight;
  FValueField = new TEdit(this);
  FValueField->SetParent(FValuePanel);
  FValueField->SetHint("Value|Enter writes it into the property, Escape takes it back");
  FValueField->SetAlign(alClient);
  FValueChoice = new TComboBox(this);
  FValueChoice->SetParent(FValuePanel);
  FValueChoice->SetHint("Value|Choosing one writes it into the property");
  FValueChoice->SetAlign(alClient);
  FValueChoice->SetVisible(false);
  FValueChoice->OnChange = [this](TObject*) { ApplyValue(); };

  FViewTimer = new TTimer(this);
  FViewTimer->SetEnabled(false);
  FViewTimer->SetInterval(ViewDelayMs);
  // Switched off first to make it fire once per start; DesignerChanged starts it again.
  FViewTimer->SetOnTimer([this](TObject*) {
    FViewTimer->SetEnabled(false);
    UpdateViews();
  });
  SetClientSize(kWidth, top);
  // Connected only now, because DesignerChanged uses the timer and the status line, which must
  // exist by then.
  FDesigner.OnChanged = [this] { DesignerChanged(); };
  UpdateViews();
}

TDesignerWindow::~TDesignerWindow() {
  // The callback captures this, and the designer outlives the window, so it must not stay
  // connected.
  FDesigner.OnChanged = nullptr;
}

void TDesignerWindow::Heading(const std::string& caption, int& top) {
  auto* label = new TLabel(this);
  label->SetParent(this);
  label->SetCaption(caption);
  label->SetAutoSize(false);
  label->SetBounds(0, top, kWidth, label->Height() + kMargin);
  label->SetAlign(alTop);
  top += label->Height();
}

// The height is whole rows plus the frame at top and bottom: 8 rows of 16 pixels give 128 plus
// twice FrameWidth.
TListBox* TDesignerWindow::List(const std::string& hint, int rows, int& top) {
  auto* list = new TListBox(this);
  list->SetParent(this);
  list->SetHint(hint);
  list->SetBounds(0, top, kWidth, rows * list->ItemHeight() + 2 * TListBox::FrameWidth);
  list->SetAlign(alTop);
  top += list->Height();
  return list;
}

void TDesignerWindow::PlaceBeside(const TCustomForm& form) {
  const TRect screen = Backend().ScreenRect();
  const TRect f = form.ScreenBounds();
  const int height = std::min(Height(), screen.Height());
  int left = f.Right + kMargin;
  // On a screen 1920 wide, a form from 1500 to 1800 would put a window of width 300 at 1804,
  // ending at 2104; it goes to 1500 - 4 - 300 = 1196 instead.
  if (left + Width() > screen.Right) left = f.Left - kMargin - Width();
  if (left < screen.Left) left = screen.Right - Width();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  const int top = std::clamp(f.Top, screen.Top, std::max(screen.Bottom - height, screen.Top));
  SetBounds(std::max(left, screen.Left), top, Width(), height);
}

// A message lasts until the next change, so it is dropped here. The status line is cheap and
// follows at once, while the lists wait for the timer.
void TDesignerWindow::DesignerChanged() {
  FMessage.clear();
  // Many changes come at once (every step of a drag): the views follow once they rest.
  if (!FViewTimer->Enabled()) FViewTimer->SetEnabled(true);
  UpdateStatus();
}

void TDesignerWindow::UpdateViews() {
  const std::string& placing = FDesigner.Placing();
  const auto& items = FPalette->Items();
  const auto at = std::find(items.begin(), items.end(), placing);
  FPalette->SetItemIndex(
      placing.empty() || at == items.end() ? 0 : static_cast<int>(at - items.begin()));
  UpdateStructure();
  UpdateProperties();
  UpdateStatus();
}

void TDesignerWindow::UpdateStructure() {
  FStructureNames.clear();
  std::vector<std::string> lines;
  TDesignedForm* form = FDesigner.Form();
  if (!form) {
    FStructure->SetItems({});
    return;
  }
  // Controls under their parent, in the form's own order of its components; sorted out once.
  std::unordered_map<const TComponent*, std::vector<TComponent*>> held;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* child = form->Components(i);
    const TComponent* parent = child->GetParentComponent();
    // A component without a parent component is listed directly under the form.
    held[parent ? parent : form].push_back(child);
  }
  // Writes a component, then its children one level deeper. The lambda receives itself as self
  // because it cannot name itself. At depth 1 a line reads "  Button1: TButton".
  const auto add = [&](auto& self, TComponent& c, int depth) -> void {
    FStructureNames.push_back(c.Name());
    lines.push_back(std::string(static_cast<size_t>(depth * kIndent), ' ') + c.Name() + ": " +
                    c.ClassName());
    if (const auto children = held.find(&c); children != held.end())
      for (TComponent* child : children->second)
        self(self, *child, depth + 1);
  };
  add(add, *form, 0);
  FStructure->SetItems(std::move(lines));
  const std::vector<TComponent*> selected = FDesigner.SelectedComponents();
  // With nothing selected the form's line is marked. Of several selected components only the first
  // is, and -1 marks none if its name is not listed.
  int index = 0;
  if (!selected.empty()) {
    const auto at =
        std::find(FStructureNames.begin(), FStructureNames.end(), selected.front()->Name());
    index = at == FStructureNames.end() ? -1 : static_cast<int>(at - FStructureNames.begin());
  }
  FStructure->SetItemIndex(index);
}

void TDesignerWindow::UpdateProperties() {
  FRows = FDesigner.Form() ? FEditor.Rows() : std::vector<TPropertyRow>{};
  std::vector<std::string> lines;
  int editing = -1;
  for (const TPropertyRow& row : FRows) {
    // Found again by name, since another selection can move the property to another row. If it is
    // gone, editing stays -1 and EditProperty clears FEditing.
    if (row.Name == FEditing) editing = static_cast<int>(lines.size());
    lines.push_back(row.Name + " = " + (row.Mixed ? "..." : row.Value));
  }
  FProperties->SetItems(std::move(lines));
  FProperties->SetItemIndex(editing);
  EditProperty(editing);
}

void TDesignerWindow::EditProperty(int index) {
  const bool valid = index >= 0 && index < static_cast<int>(FRows.size());
  const TPropertyRow* row = valid ? &FRows[static_cast<size_t>(index)] : nullptr;
  FEditing = row ? row->Name : std::string();
  const bool choice = row && OffersChoice(*row);
  FValueChoice->SetVisible(choice);
  FValueField->SetVisible(!choice);
  FValueField->SetEnabled(row != nullptr);
  if (choice) {
    FValueChoice->SetItems(row->Choices);
    const auto at = std::find(row->Choices.begin(), row->Choices.end(), row->Value);
    // A mixed row's empty Value matches no choice, so nothing is marked and any choice is a
    // change.
    FValueChoice->SetItemIndex(
        at == row->Choices.end() ? -1 : static_cast<int>(at - row->Choices.begin()));
  } else {
    FValueField->SetText(row ? row->Value : std::string());
    FValueField->SelectAll();
  }
}

void TDesignerWindow::ApplyValue() {
  if (FEditing.empty()) return;
  const std::string text = FValueChoice->Visible() ? FValueChoice->Text() : FValueField->Text();
  // A copy, because a refresh during the action may assign FEditing.
  const std::string name = FEditing;
  // The value as shown is no edit (a picture's row shows its kind and size, not a file name).
  const auto row = std::find_if(FRows.begin(), FRows.end(),
                                [&](const TPropertyRow& r) { return r.Name == name; });
  // A mixed row is exempt: its Value is empty only because the targets differ, so empty text is a
  // real edit there.
  if (row != FRows.end() && !row->Mixed && row->Value == text) return;
  Reporting([&] { FEditor.Apply(name, text); });
}

template <class F>
void TDesignerWindow::Reporting(F action) {
  try {
    action();
  } catch (const Exception& e) {
    // Set before the box opens, so the status line already shows the error while the box waits.
    ShowStatus(e.Message());
    MessageDlg(e.Message(), mtError, {mbOK});
  }
}

void TDesignerWindow::ShowStatus(const std::string& message) {
  FMessage = message;
  UpdateStatus();
}

// The first that applies wins: message, running, class being placed, file. A changed file with two
// components selected reads "Main.txt *, 2 selected".
void TDesignerWindow::UpdateStatus() {
  std::string text;
  if (!FMessage.empty()) {
    text = FMessage;
  } else if (FDesigner.Running()) {
    text = "Running: F9 goes back to designing";
  } else if (!FDesigner.Placing().empty()) {
    text = "Click or drag on the form to place a " + FDesigner.Placing();
  } else {
    const std::string& file = FDesigner.FileName();
    text = file.empty() ? "(new form)" : std::filesystem::path(file).filename().string();
    if (FDesigner.Modified()) text += " *";
    const size_t selected = FDesigner.SelectedComponents().size();
    if (selected > 0) text += ", " + std::to_string(selected) + " selected";
  }
  FStatus->SetCaption(text);
}

void TDesignerWindow::OpenPicture(const std::string& property) {
  TOpenDialog dialog;
  dialog.Title = "Picture for " + property;
  dialog.Filter = GraphicFileExtensions();
  if (!FDesigner.FileName().empty())
    dialog.InitialDir = std::filesystem::path(FDesigner.FileName()).parent_path().string();
  // Cancelling changes nothing; a file that fails to load is reported like a refused value.
  if (dialog.Execute()) Reporting([&] { FEditor.LoadPicture(property, dialog.FileName()); });
}

void TDesignerWindow::PlaceFromPalette() {
  const int i = FPalette->ItemIndex();
  if (i <= 0 || !FDesigner.Form()) return;
  const std::string className = FPalette->Items()[static_cast<size_t>(i)];
  TWinControl& parent = FDesigner.TargetParent();
  Reporting([&] {
    FDesigner.Place(className, parent, Bounds(kKeyboardPlace, kKeyboardPlace, 0, 0));
    // Reached only if Place did not throw, so a refused class stays chosen in the palette.
    FDesigner.SetPlacing({});
  });
}

// F9 is tested before the running check because it must also end running; while running, all other
// keys pass through to the form's controls.
void TDesignerWindow::KeyDown(uint16_t& key, TShiftState shift) {
  const TShiftState none{}, ctrl{ssCtrl};
  TControl* focused = ActiveControl();
  bool used = true;
  if (key == VK_F9 && shift == none) {
    FDesigner.SetRunning(!FDesigner.Running());
  } else if (FDesigner.Running()) {
    used = false;
  } else if (shift == ctrl && key == 'S') {
    if (FDesigner.SaveReporting()) ShowStatus("Saved " + FDesigner.FileName());
  } else if (shift == ctrl && (key == 'Z' || key == 'Y')) {
    Reporting([&] { key == 'Z' ? FDesigner.Undo() : FDesigner.Redo(); });
  } else if (key == VK_F11 && shift == none) {
    SetActiveControl(FProperties);
  } else if (focused == FProperties && key == VK_RETURN && shift == none) {
    TWinControl* field =
        FValueChoice->Visible() ? static_cast<TWinControl*>(FValueChoice) : FValueField;
    const int i = FProperties->ItemIndex();
    // A picture has no text to type, so Enter opens a file for it instead of moving to the value
    // field.
    if (i >= 0 && FRows[static_cast<size_t>(i)].Kind == TPropKind::Binary)
      OpenPicture(FRows[static_cast<size_t>(i)].Name);
    else if (field->Enabled())
      SetActiveControl(field);
  } else if (focused == FPalette && key == VK_RETURN && shift == none) {
    PlaceFromPalette();
  } else if (focused == FStructure && key == VK_DELETE && shift == none) {
    FDesigner.DeleteSelection();
  } else if (focused == FStructure && shift == ctrl && (key == 'C' || key == 'X' || key == 'V')) {
    Reporting([&] {
      key == 'C' ? FDesigner.Copy() : key == 'X' ? FDesigner.Cut() : FDesigner.Paste();
    });
  } else if (focused == FValueField && key == VK_RETURN && shift == none) {
    ApplyValue();
  } else if (focused == FValueField && key == VK_ESCAPE && shift == none) {
    // Refills the field from the row, which still holds the value from before the typing.
    EditProperty(FProperties->ItemIndex());
  } else {
    used = false;
  }
  // A zeroed key counts as handled and does not reach the focused control; unmatched keys go on
  // unchanged.
  if (used) key = 0;
}

bool TDesignerWindow::CloseQuery() {
  // The designer is asked only once the form itself agrees to close.
  return TForm::CloseQuery() && FDesigner.CanClose();
}
