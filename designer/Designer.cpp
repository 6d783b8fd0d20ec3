/*
 * Runs a form editor over one live form: mouse and key input selects, moves, resizes, places,
 * copies and deletes components, and the form's text description serves for saving, undo and the
 * trial run alike. The designed form hands its keys, mouse and painting to the designer, which
 * answers whether it took them. The selection and drags are kept by component name and looked up
 * when needed, because restoring a state deletes the components and makes new ones. An edit takes
 * the description before touching the form and puts it on the undo stack; Restore turns such a
 * text back into components. A form must be there, through New or Open, before edits do anything,
 * and the classes must be registered before Place can find them.
 */
#include "Designer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include <BitmapControls/Application.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Clipboard.h>
#include <BitmapControls/ComboBox.h>
#include <BitmapControls/Dialogs.h>
#include <BitmapControls/Edit.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/Image.h>
#include <BitmapControls/ImageAni.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/ListBox.h>
#include <BitmapControls/Panel.h>
#include <BitmapControls/PanelBmp.h>
#include <BitmapControls/Streaming.h>
#include <BitmapControls/SysUtils.h>

using namespace bc;
namespace fs = std::filesystem;

namespace {

struct TClassEntry {
  std::string Name;
  TComponentFactory Make;
};

// The lambda captures nothing and returns TComponent* whatever T is, so every class gives a
// factory of the same signature.
template <class T>
TClassEntry Entry(const char* name) {
  return {name, [](TComponent* owner) -> TComponent* { return new T(owner); }};
}

// The one list behind both ComponentClasses and RegisterComponentClasses, so a class added here is
// listed and registered together. Built on first use, then kept.
const std::vector<TClassEntry>& ClassTable() {
  static const std::vector<TClassEntry> table{
      Entry<TImageAni>("TImageAni"), Entry<TBtnAni>("TBtnAni"), Entry<TPanelBmp>("TPanelBmp"),
      Entry<TPanel>("TPanel"),       Entry<TLabel>("TLabel"),   Entry<TImage>("TImage"),
      Entry<TTimer>("TTimer"),       Entry<TEdit>("TEdit"),     Entry<TListBox>("TListBox"),
      Entry<TComboBox>("TComboBox"),
  };
  return table;
}

// The class's name without its T, with the first number that gives a name not taken.
std::string FreeName(const std::string& className,
                     const std::function<bool(const std::string&)>& taken) {
  // Only a leading T followed by something is dropped: with Label1 and Label2 taken, TLabel gives
  // Label3, while a class named just T keeps its letter and gives T1.
  const std::string base =
      className.size() > 1 && className[0] == 'T' ? className.substr(1) : className;
  int n = 1;
  while (taken(base + std::to_string(n)))
    ++n;
  return base + std::to_string(n);
}

// The files a description names (pictures, sounds) are named relative to its own folder.
class TWorkingFolder {
 public:
  // The old folder is saved before the change. When the new one cannot be entered this throws, the
  // destructor does not run, and there is nothing to put back.
  explicit TWorkingFolder(const fs::path& folder) : FSaved(fs::current_path()) {
    fs::current_path(folder);
  }
  // The overload with an error code is used because the destructor may run while an exception is
  // passing, where a second throw would end the program.
  ~TWorkingFolder() {
    std::error_code ignored;
    fs::current_path(FSaved, ignored);
  }
  // A copy would put the old folder back a second time, at a moment of its own.
  TWorkingFolder(const TWorkingFolder&) = delete;
  TWorkingFolder& operator=(const TWorkingFolder&) = delete;

 private:
  fs::path FSaved;
};

}  // namespace

TDesignedForm::TDesignedForm(TDesigner& designer, std::string className)
    : TForm(Application), FDesigner(designer), FClassName(std::move(className)) {
  SetDesigning(true);
}

// A key the designer took is zeroed, which marks it as used up; others go on unchanged.
void TDesignedForm::KeyDown(uint16_t& key, TShiftState shift) {
  if (FDesigner.Key(key, shift)) key = 0;
}

bool TDesignedForm::CloseQuery() {
  // The form's window closes the designer, as its own window does.
  if (FDesigner.CanClose()) Application->Terminate();
  // The answer is no even when the designer may close: ending the application is what closes, so
  // the form is not closed on its own.
  return false;
}

bool TDesignedForm::PreviewMouse(const TMouseInput& input) {
  return FDesigner.Mouse(input);
}

void TDesignedForm::PaintOver(TCanvas& canvas, const TRect&) {
  FDesigner.PaintHandles(canvas);
}

const std::vector<std::string>& TDesigner::ComponentClasses() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const TClassEntry& e : ClassTable())
      n.push_back(e.Name);
    return n;
  }();
  return names;
}

void TDesigner::RegisterComponentClasses() {
  for (const TClassEntry& e : ClassTable())
    RegisterClass(e.Name, e.Make);
}

// The reference is null once the form has been destroyed elsewhere, and deleting null does
// nothing.
TDesigner::~TDesigner() {
  delete FForm.Get();
}

// Takes ownership of form and drops all state that belonged to the old one. Callers finish
// everything that can fail in reading before they come here, since the old form is deleted first.
// An empty undo stack with a saved depth of 0 makes the new form count as unmodified.
void TDesigner::Replace(TDesignedForm* form, std::string fileName) {
  delete FForm.Get();
  FForm = form;
  FFileName = std::move(fileName);
  FSelection.clear();
  FUndo.clear();
  FRedo.clear();
  FSavedDepth = 0;
  FDrag = dkNone;
  FPlacing.clear();
  FRunning.reset();
  form->Show();
  Changed();
}

void TDesigner::New(const std::string& fileName) {
  auto form = std::make_unique<TDesignedForm>(*this, "TForm1");
  form->SetName("Form1");
  form->SetCaption("Form1");
  form->SetBounds(100, 100, 400, 300);
  Replace(form.release(), fileName.empty() ? std::string() : fs::absolute(fileName).string());
}

// The form is held by unique_ptr while it is read, so a description that fails halfway takes its
// partly built form with it. The class name is copied out before the description is moved on.
std::unique_ptr<TDesignedForm> TDesigner::Read(TFormNode description) {
  auto form = std::make_unique<TDesignedForm>(*this, description.ClassName);
  ReadComponent(*form, std::move(description));
  return form;
}

void TDesigner::Open(const std::string& fileName) {
  // Made absolute before the working folder changes below, since a relative name would afterwards
  // point somewhere else.
  const fs::path path = fs::absolute(fileName);
  const std::string text = ReadFormFile(path);
  const TWorkingFolder folder(path.parent_path());
  std::unique_ptr<TDesignedForm> read = Read(ParseFormText(text));
  // Some state comes only with a value applied (an image's transparent colour written gives it
  // an empty bitmap, which is then stored), so the form a description gives may write another
  // description. The form is made again from its own: what is shown is what is saved, and a
  // saved form saved again writes the same bytes.
  std::unique_ptr<TDesignedForm> form = Read(ParseFormText(WriteComponent(*read)));
  // The first reading has served its purpose once its description is written, so it goes before
  // the second form is shown.
  read.reset();
  Replace(form.release(), path.string());
}

std::string TDesigner::Description() const {
  return WriteComponent(*FForm);
}

void TDesigner::Save() {
  if (FFileName.empty())
    throw EInvalidOperation("The form has no file to be saved in: bcdesign FILE.form names one");
  WriteFileWhole(FFileName, Description());
  // Reached only when the write did not throw, so a failed save leaves the form modified. The
  // depth is compared with the undo stack's size: undoing back to it makes the form unmodified
  // again.
  FSavedDepth = FUndo.size();
}

bool TDesigner::SaveReporting() {
  try {
    Save();
    return true;
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK});
    return false;
  }
}

// Names that find no component, or one that is not a control, are skipped, so the result can be
// shorter than SelectedComponents.
std::vector<TControl*> TDesigner::Selection() const {
  std::vector<TControl*> controls;
  if (!FForm) return controls;
  for (const std::string& name : FSelection)
    if (auto* c = dynamic_cast<TControl*>(FForm->FindComponent(name))) controls.push_back(c);
  return controls;
}

void TDesigner::Select(const std::vector<TControl*>& controls) {
  SelectComponents({controls.begin(), controls.end()});
}

std::vector<TComponent*> TDesigner::SelectedComponents() const {
  std::vector<TComponent*> components;
  if (!FForm) return components;
  for (const std::string& name : FSelection)
    if (TComponent* c = FForm->FindComponent(name)) components.push_back(c);
  return components;
}

// Drops nulls, the form itself and repeats, keeping the first place of each name. EndBand relies
// on this when a band touches controls already selected.
void TDesigner::SelectComponents(const std::vector<TComponent*>& components) {
  std::vector<std::string> names;
  for (TComponent* c : components)
    if (c && c != FForm.Get() && std::find(names.begin(), names.end(), c->Name()) == names.end())
      names.push_back(c->Name());
  SelectNames(std::move(names));
}

// Every change of selection ends here. The overlay is invalidated twice, first where the old
// handles were and then where the new ones come, and names without a component are dropped in
// between.
void TDesigner::SelectNames(std::vector<std::string> names) {
  if (!FForm) return;
  InvalidateOverlay();
  FSelection = std::move(names);
  std::erase_if(FSelection,
                [this](const std::string& name) { return !FForm->FindComponent(name); });
  InvalidateOverlay();
  Changed();
}

// Walks the whole chain of parents, so a button two panels deep in a selected panel is left out
// too. Moving or deleting a container takes its contents along; listing both would move the inner
// control twice or delete it twice. Components that are not controls have no parent and always
// stay in.
std::vector<TComponent*> TDesigner::OutermostComponents() const {
  const std::vector<TComponent*> selected = SelectedComponents();
  std::vector<TComponent*> outer;
  for (TComponent* c : selected) {
    bool inside = false;
    if (auto* control = dynamic_cast<TControl*>(c))
      for (TWinControl* p = control->Parent(); p && !inside; p = p->Parent())
        inside = std::find(selected.begin(), selected.end(), p) != selected.end();
    if (!inside) outer.push_back(c);
  }
  return outer;
}

std::vector<TControl*> TDesigner::Outermost() const {
  std::vector<TControl*> controls;
  for (TComponent* c : OutermostComponents())
    if (auto* control = dynamic_cast<TControl*>(c)) controls.push_back(control);
  return controls;
}

// The owner must be the form, which keeps out windowed controls that some other component owns.
// True also guarantees that AsWinControl is not null, which ContainerAt and TargetParent depend on
// when they dereference it.
bool TDesigner::HoldsControls(const TControl& control) const {
  if (&control == FForm.Get()) return true;
  return control.Owner() == FForm.Get() && control.AsWinControl() &&
         control.ControlStyle().Contains(csAcceptsControls);
}

TWinControl& TDesigner::ContainerAt(TPoint p) const {
  TControl* c = FForm->DeepControlAtPos(p, true);
  while (c && !HoldsControls(*c))
    c = c->Parent();
  return c ? *c->AsWinControl() : *FForm;
}

// An empty name stands for the form. A name is looked up again at each call, so a container
// deleted or remade during a drag gives null or its successor, not a dangling pointer.
TWinControl* TDesigner::BandParent() const {
  if (FBandParent.empty()) return FForm.Get();
  auto* c = dynamic_cast<TWinControl*>(FForm->FindComponent(FBandParent));
  return c && HoldsControls(*c) ? c : nullptr;
}

// Each handle is 5 by 5 around a centre on the control's outermost pixels. A control at 10 with
// width 21 has its right edge at 30 and its middle at 20, so the left handles span 8 to 12 and the
// right ones 28 to 32. Drag interprets the index in this array, so the order must not change
// alone.
std::vector<TRect> TDesigner::Handles(const TControl& control) {
  const TPoint o = control.FormOrigin();
  const int left = o.X, top = o.Y, right = o.X + control.Width() - 1,
            bottom = o.Y + control.Height() - 1;
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  const TPoint centres[] = {{left, top},     {midX, top},    {right, top},   {right, midY},
                            {right, bottom}, {midX, bottom}, {left, bottom}, {left, midY}};
  std::vector<TRect> handles;
  for (const TPoint& c : centres)
    handles.push_back(Bounds(c.X - 2, c.Y - 2, 5, 5));
  return handles;
}

// Must be called both before and after a change of bounds, selection or band: it works from the
// present state, so the first call covers what is to vanish and the second what is to appear.
void TDesigner::InvalidateOverlay() {
  if (!FForm) return;
  // The control with its handles, which reach two pixels beyond its edges.
  for (TControl* c : Selection()) {
    const TPoint o = c->FormOrigin();
    FForm->InvalidateRect(Bounds(o.X - 2, o.Y - 2, c->Width() + 4, c->Height() + 4));
  }
  // The band's outline only: what it covers stays as painted.
  if (Banding()) {
    const TRect& b = FBand;
    for (const TRect& edge :
         {Rect(b.Left, b.Top, b.Right, b.Top + 1), Rect(b.Left, b.Bottom - 1, b.Right, b.Bottom),
          Rect(b.Left, b.Top, b.Left + 1, b.Bottom), Rect(b.Right - 1, b.Top, b.Right, b.Bottom)})
      FForm->InvalidateRect(edge);
  }
}

void TDesigner::PaintHandles(TCanvas& canvas) const {
  if (Running()) return;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clBlack;
  for (TControl* c : Selection())
    if (c->Visible())
      for (const TRect& h : Handles(*c))
        canvas.FillRect(h);
  // A band starts as an empty rectangle at the press and is not drawn until the pointer has moved
  // both ways.
  if (Banding() && !FBand.IsEmpty()) {
    canvas.Brush.Style = bsClear;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psDot;
    canvas.Rectangle(FBand);
  }
}

// For callers that already know they will change something. It must come before the first
// modification, and unlike Change it does not check afterwards whether the description differs.
void TDesigner::BeginChange() {
  Record({Description(), FSelection});
}

void TDesigner::Record(TState before) {
  // A saved state that was undone cannot be reached again once another change is made.
  if (FSavedDepth > FUndo.size()) FSavedDepth = SIZE_MAX;
  FUndo.push_back(std::move(before));
  FRedo.clear();
}

// Keeps the form object itself and replaces only its components and properties, so the window
// stays. The undo and redo stacks are left to the caller.
void TDesigner::Restore(const TState& state) {
  std::optional<TWorkingFolder> folder;
  if (!FFileName.empty()) folder.emplace(fs::path(FFileName).parent_path());
  TFormNode description = ParseFormText(state.Text);
  // Read aside first: a description that no longer reads (a picture file it names is broken since)
  // throws here, with the form as it was.
  Read(description);
  TDesignedForm& form = *FForm;
  InvalidateOverlay();
  FSelection.clear();
  // A drag under way ends here, as the controls it was moving are about to be deleted.
  FDrag = dkNone;
  // Taken from the end, with the count read anew each time, because a deletion can take further
  // components off the list.
  while (form.ComponentCount() > 0)
    delete form.Components(form.ComponentCount() - 1);
  ReadComponent(form, std::move(description));
  form.Invalidate();
  SelectNames(state.Selection);
}

// Works by comparing descriptions: a change that leaves the text the same is neither recorded nor
// announced, so it adds no empty undo step and keeps the redo stack.
void TDesigner::Change(const std::function<void()>& change) {
  if (!FForm) return;
  TState before{Description(), FSelection};
  try {
    change();
  } catch (...) {
    // Restore is costly and remakes every component, so it is skipped when the failed change left
    // no trace in the description.
    if (FForm && Description() != before.Text) Restore(before);
    throw;
  }
  if (Description() == before.Text) return;
  Record(std::move(before));
  InvalidateOverlay();
  Changed();
}

void TDesigner::SetPlacing(std::string className) {
  FPlacing = std::move(className);
  Changed();
}

// The component is looked up by name at the end. An exception from Change leaves before the
// selection is touched, so the old selection stands.
TComponent* TDesigner::Place(const std::string& className, TWinControl& parent, TRect bounds) {
  if (!FForm) throw EInvalidOperation("There is no form to place a component on");
  TDesignedForm& form = *FForm;
  if (!HoldsControls(parent))
    throw EInvalidOperation((parent.Name().empty() ? parent.ClassName() : parent.Name()) +
                            " cannot hold the controls of " + form.Name());
  const TComponentFactory make = FindClass(className);
  if (!make) throw EInvalidOperation("Class " + className + " not found");
  std::string name;
  Change([&] {
    // Taken back when a writer below throws: Change then makes the form again as it was.
    std::unique_ptr<TComponent> made(make(&form));
    // Made as the reader makes it, so that what is placed is what is saved and read back (a
    // label sizes itself to its caption once loaded).
    made->SetLoading();
    name = FreeName(className, [&](const std::string& n) {
      // The form's name is compared apart because FindComponent looks among the components the
      // form owns. CompareText ignores case, so label1 also takes Label1.
      return CompareText(n, form.Name()) == 0 || form.FindComponent(n);
    });
    made->SetName(name);
    if (auto* control = dynamic_cast<TControl*>(made.get())) {
      if (!control->SetParentComponent(&parent))
        throw EInvalidOperation(className + " cannot be placed on " + parent.Name());
      if (bounds.IsEmpty())
        control->SetBounds(bounds.Left, bounds.Top, control->Width(), control->Height());
      else
        control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    }
    // Ownership passes to the form here; until this point an exception deletes the component
    // through made.
    made.release()->Loaded();
  });
  SelectNames({name});
  return form.FindComponent(name);
}

bool TDesigner::CanClose() {
  // A trial run is ended first, so that what is compared and saved is the designed form and not
  // what the run made of it.
  SetRunning(false);
  if (!FForm || !Modified()) return true;
  const std::string name =
      FFileName.empty() ? FForm->Name() : fs::path(FFileName).filename().string();
  switch (MessageDlg("Save changes to " + name + "?", mtConfirmation, {mbYes, mbNo, mbCancel})) {
    case mrYes:
      return SaveReporting();
    case mrNo:
      return true;
    default:
      return false;
  }
}

// Entering keeps the description and leaving rebuilds the form from it, so whatever the controls
// did in between is discarded. Neither way touches the undo stack, so Modified answers the same
// after a run as before it.
void TDesigner::SetRunning(bool value) {
  if (!FForm || value == Running()) return;
  TDesignedForm& form = *FForm;
  if (value) {
    // Called while the handles still count as shown; once FRunning is set PaintHandles draws
    // nothing, and this repaint wipes them.
    InvalidateOverlay();
    FDrag = dkNone;
    FRunning = TState{Description(), FSelection};
    std::error_code ignored;
    FRunFolder = fs::current_path(ignored).string();
    // A folder that cannot be entered does not stop the run; the error is dropped and the working
    // folder stays.
    if (!FFileName.empty()) fs::current_path(fs::path(FFileName).parent_path(), ignored);
    // The form's keys come to it first, so that F9 ends the run wherever the focus is.
    form.SetKeyPreview(true);
    form.SetDesigning(false);
    form.Invalidate();
  } else {
    // Moved out and reset before anything else, so that Running is already false when the calls
    // below lead back into the designer and its painting.
    const TState before = std::move(*FRunning);
    FRunning.reset();
    std::error_code ignored;
    fs::current_path(FRunFolder, ignored);
    form.SetActiveControl(nullptr);
    // The pointer is the designer's again: the control it was over hears of its exit, and the
    // one made in its place does not hear of an entry.
    Application->RouteMouse(form, TMouseInput{maLeave, mbLeft, {}, {}});
    form.SetDesigning(true);
    // The description gives KeyPreview back only where it was stored.
    form.SetKeyPreview(false);
    Restore(before);
  }
  Changed();
}

// The present state is taken before Restore, and the stacks change only after it. When Restore
// throws, both are as they were and the step can be tried again. Redo mirrors this.
void TDesigner::Undo() {
  if (FUndo.empty()) return;
  TState now{Description(), FSelection};
  Restore(FUndo.back());
  FUndo.pop_back();
  FRedo.push_back(std::move(now));
}

void TDesigner::Redo() {
  if (FRedo.empty()) return;
  TState now{Description(), FSelection};
  Restore(FRedo.back());
  FRedo.pop_back();
  FUndo.push_back(std::move(now));
}

void TDesigner::Nudge(int dx, int dy, bool resize) {
  const std::vector<TControl*> controls = Outermost();
  if (controls.empty()) return;
  BeginChange();
  InvalidateOverlay();
  // Outermost controls only, since a child moves with its parent. A size does not fall below 1:
  // width 1 with dx -1 stays 1.
  for (TControl* c : controls) {
    if (resize)
      c->SetBounds(c->Left(), c->Top(), std::max(c->Width() + dx, 1),
                   std::max(c->Height() + dy, 1));
    else
      c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  }
  InvalidateOverlay();
  Changed();
}

namespace {

// Children go first, from the last to the first. The loop ends only because deleting a child takes
// it off its parent, which is why the count is read again on each pass.
void DeleteTree(TComponent* component) {
  if (auto* w = dynamic_cast<TWinControl*>(component))
    while (w->ControlCount() > 0)
      DeleteTree(w->Controls(w->ControlCount() - 1));
  delete component;
}

// Rounds to the nearest multiple of the grid, with halves going to the greater value on both sides
// of zero. Division truncates toward zero, hence the separate negative case: with a grid of 8, 11
// gives 8 and 12 gives 16, while -4 gives 0 and -5 gives -8.
int Snapped(int v) {
  const int g = TDesigner::GridSize;
  return (v >= 0 ? v + g / 2 : v - g / 2 + 1) / g * g;
}

// A placing drag smaller than this both ways is a click.
constexpr int kPlaceDragMin = 3;

}  // namespace

void TDesigner::DeleteSelection() {
  const std::vector<TComponent*> components = OutermostComponents();
  if (components.empty()) return;
  BeginChange();
  InvalidateOverlay();
  // Cleared after the overlay was invalidated, which needs the selection, and before the
  // deletions, so no name of a deleted component stays selected.
  FSelection.clear();
  for (TComponent* c : components)
    DeleteTree(c);
  Changed();
}

namespace {

// Depth first, the node itself before its children, ignoring case; null when the name is nowhere
// in the tree.
TFormNode* FindNode(TFormNode& node, const std::string& name) {
  if (CompareText(node.Name, name) == 0) return &node;
  for (TFormNode& child : node.Children)
    if (TFormNode* found = FindNode(child, name)) return found;
  return nullptr;
}

// Touches only this node's own Left and Top, and only where they are stored as integers. Children
// lie relative to their parent and so move along.
void Offset(TFormNode& node, int by) {
  for (TFormProp& prop : node.Props)
    if (CompareText(prop.Path, "Left") == 0 || CompareText(prop.Path, "Top") == 0)
      if (auto* v = std::get_if<int64_t>(&prop.Value)) *v += by;
}

}  // namespace

void TDesigner::Copy() {
  const std::vector<TComponent*> components = OutermostComponents();
  if (components.empty()) return;
  // The description is parsed again so that each selected component's node brings its children
  // with it. The objects' texts are joined one after another, the form Paste reads back.
  TFormNode form = ParseFormText(Description());
  std::string text;
  for (TComponent* c : components)
    if (const TFormNode* node = FindNode(form, c->Name())) text += FormatFormText(*node);
  SetClipboardText(text);
}

void TDesigner::Cut() {
  Copy();
  DeleteSelection();
}

TWinControl& TDesigner::TargetParent() const {
  if (const std::vector<TComponent*> selected = SelectedComponents(); selected.size() == 1)
    if (auto* control = dynamic_cast<TControl*>(selected[0]))
      return HoldsControls(*control) ? *control->AsWinControl() : *control->Parent();
  return *FForm;
}

void TDesigner::Paste() {
  if (!FForm) return;
  const std::string text = ClipboardText();
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
  // Parsed before anything is touched, so text that does not read throws with the form and the
  // undo stack unchanged.
  std::vector<TFormNode> objects = ParseFormObjects(text);
  TDesignedForm& form = *FForm;
  TWinControl* parent = &TargetParent();
  std::vector<std::string> given;
  // Also checks the names handed out earlier in this same paste, which are not components yet.
  // Without that, two pasted labels could both become Label3.
  const auto taken = [&](const std::string& name) {
    return CompareText(name, form.Name()) == 0 || form.FindComponent(name) ||
           std::any_of(given.begin(), given.end(),
                       [&](const std::string& g) { return CompareText(g, name) == 0; });
  };
  // Passed to itself as self because a lambda cannot name itself. A node's name is settled before
  // its children's, so a clash inside the pasted tree is found as well.
  const auto rename = [&](auto& self, TFormNode& node) -> void {
    if (node.Name.empty() || taken(node.Name)) node.Name = FreeName(node.ClassName, taken);
    given.push_back(node.Name);
    for (TFormNode& child : node.Children)
      self(self, child);
  };
  std::vector<std::string> pasted;
  for (TFormNode& node : objects) {
    auto* original = dynamic_cast<TControl*>(form.FindComponent(node.Name));
    // Must come before the renaming, as the original is found by the copied name. A panel at Left
    // 16 pasted beside itself lands at 24; pasted into another parent it keeps 16.
    if (original && original->Parent() == parent) Offset(node, 8);
    rename(rename, node);
    pasted.push_back(node.Name);
  }
  TState before{Description(), FSelection};
  std::optional<TWorkingFolder> folder;
  if (!FFileName.empty()) folder.emplace(fs::path(FFileName).parent_path());
  try {
    ReadComponents(form, *parent, std::move(objects));
  } catch (...) {
    // The reader takes back what it made; what its writers did to the others (a group's other
    // buttons raised) goes with the form made again.
    if (Description() != before.Text) Restore(before);
    throw;
  }
  Record(std::move(before));
  SelectNames(std::move(pasted));
}

bool TDesigner::Key(uint16_t key, TShiftState shift) {
  // Tested before the check for a run, so that the same key also ends it. During a run every other
  // key is refused here and goes to the form's controls.
  if (key == VK_F9 && shift == TShiftState{}) {
    SetRunning(!Running());
    return true;
  }
  if (Running()) return false;
  const TShiftState ctrl{ssCtrl};
  if (shift == ctrl) {
    switch (key) {
      case 'S':
        SaveReporting();
        return true;
      case 'Z':
        Undo();
        return true;
      case 'Y':
        Redo();
        return true;
      case 'G':
        FSnap = !FSnap;
        return true;
      case 'C':
        Copy();
        return true;
      case 'X':
        Cut();
        return true;
      case 'V':
        Paste();
        return true;
      default:
        return false;
    }
  }
  // Whatever else is held: the mouse button too, in the middle of a placing drag.
  if (key == VK_ESCAPE && !FPlacing.empty()) {
    // The band's outline is invalidated while FDrag still says there is one; afterwards the
    // overlay would no longer include it.
    InvalidateOverlay();
    if (FDrag == dkPlace) FDrag = dkNone;
    SetPlacing({});
    return true;
  }
  if (key == VK_DELETE && shift == TShiftState{}) {
    DeleteSelection();
    return true;
  }
  if (shift != TShiftState{} && shift != TShiftState{ssShift}) return false;
  const bool resize = shift == TShiftState{ssShift};
  switch (key) {
    case VK_LEFT:
      Nudge(-1, 0, resize);
      return true;
    case VK_RIGHT:
      Nudge(1, 0, resize);
      return true;
    case VK_UP:
      Nudge(0, -1, resize);
      return true;
    case VK_DOWN:
      Nudge(0, 1, resize);
      return true;
    default:
      return false;
  }
}

// True means the designer took the input. That holds for the other buttons and for idle moves too,
// which do nothing here but are still kept from the designed controls.
bool TDesigner::Mouse(const TMouseInput& input) {
  if (!FForm || Running()) return false;
  const TPoint p = input.Pos;
  switch (input.Action) {
    case maLeave:
      // The host's own note that the pointer left.
      return false;
    case maMove:
      if (FDrag != dkNone) Drag(p);
      return true;
    case maUp:
      if (input.Button != mbLeft) return true;
      // EndBand and PlaceDragged set FDrag back themselves, so at most one of them runs. A move or
      // resize has already been applied by Drag and only needs ending.
      if (FDrag == dkBand) EndBand();
      if (FDrag == dkPlace) PlaceDragged();
      FDrag = dkNone;
      return true;
    case maDown:
      break;
  }
  if (input.Button != mbLeft) return true;
  FDragFrom = p;
  FDragChanged = false;
  FDragStart.clear();
  const auto startBand = [&](TDragKind kind, const TWinControl& parent) {
    FDrag = kind;
    FBandParent = &parent == FForm.Get() ? std::string() : parent.Name();
    FBand = Rect(p.X, p.Y, p.X, p.Y);
  };
  // While a class is set, a press begins a placing band even on top of a handle or a selected
  // control.
  if (!FPlacing.empty()) {
    startBand(dkPlace, ContainerAt(p));
    return true;
  }
  // Handles come before the hit test because they reach beyond the control's edge, where the test
  // would find a neighbour or the form. Only the control whose handle was pressed is resized, even
  // with several selected.
  for (TControl* c : Selection()) {
    const std::vector<TRect> handles = Handles(*c);
    for (size_t i = 0; i < handles.size(); ++i) {
      if (handles[i].Contains(p)) {
        FDrag = dkResize;
        FHandle = static_cast<int>(i);
        FDragStart.push_back({c->Name(), c->BoundsRect()});
        return true;
      }
    }
  }
  TControl* hit = FForm->DeepControlAtPos(p, true);
  const bool adding = input.Shift.Contains(ssShift);
  // Ctrl: the band of the container under the press, among its children.
  const bool inside = input.Shift.Contains(ssCtrl);
  if (!hit || hit == FForm.Get() || inside) {
    if (!adding) Select({});
    startBand(dkBand, inside ? ContainerAt(p) : *FForm);
    return true;
  }
  std::vector<TComponent*> selected = SelectedComponents();
  const auto at = std::find(selected.begin(), selected.end(), hit);
  if (adding) {
    if (at == selected.end())
      selected.push_back(hit);
    else
      selected.erase(at);
    SelectComponents(selected);
    return true;
  }
  // A press on a control that is already selected keeps the whole selection, so that several can
  // be dragged together.
  if (at == selected.end()) Select({hit});
  FDrag = dkMove;
  for (TControl* c : Outermost())
    FDragStart.push_back({c->Name(), c->BoundsRect()});
  return true;
}

// The band is in the form's coordinates and the children's bounds in their parent's, so each is
// shifted by the parent's origin before the comparison. The selection there is, left by a press
// with Shift, is kept and added to.
void TDesigner::EndBand() {
  InvalidateOverlay();
  std::vector<TComponent*> touched = SelectedComponents();
  if (TWinControl* parent = BandParent()) {
    const TPoint o = parent->FormOrigin();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      if (c->Visible() && c->BoundsRect().Offset(o.X, o.Y).Intersects(FBand)) touched.push_back(c);
    }
  }
  FDrag = dkNone;
  SelectComponents(touched);
}

void TDesigner::PlaceDragged() {
  InvalidateOverlay();
  FDrag = dkNone;
  // The class is cleared before the placing is tried, so a refused placement also returns the
  // mouse to selecting.
  const std::string className = std::exchange(FPlacing, {});
  Changed();
  TWinControl* parent = BandParent();
  if (!parent) return;
  // In the parent's client coordinates, where the grid lies too.
  const TPoint o = parent->FormOrigin();
  TRect r = FBand.Offset(-o.X, -o.Y);
  const auto snap = [this](int v) { return FSnap ? Snapped(v) : v; };
  // Both sides must be small: 2 by 2 is a click, while 20 by 1 is a drag. The empty rectangle made
  // for a click tells Place to keep the class's own size.
  if (r.Width() < kPlaceDragMin && r.Height() < kPlaceDragMin) {
    // A click: the class's own size at the press.
    const TPoint at{snap(FDragFrom.X - o.X), snap(FDragFrom.Y - o.Y)};
    r = Rect(at.X, at.Y, at.X, at.Y);
  } else {
    const int least = FSnap ? GridSize : 1;
    r = Rect(snap(r.Left), snap(r.Top), snap(r.Right), snap(r.Bottom));
    // Both edges can snap to the same line: 5 to 11 becomes 8 to 8, which is widened to 8 to 16.
    // An empty rectangle would be taken by Place for a click.
    r.Right = std::max(r.Right, r.Left + least);
    r.Bottom = std::max(r.Bottom, r.Top + least);
  }
  Place(className, *parent, r);
}

// New bounds are worked out from those at the press, not from the current ones, so rounding to the
// grid does not add up from one move to the next.
void TDesigner::Drag(TPoint p) {
  if (Banding()) {
    InvalidateOverlay();
    FBand = Rect(std::min(p.X, FDragFrom.X), std::min(p.Y, FDragFrom.Y), std::max(p.X, FDragFrom.X),
                 std::max(p.Y, FDragFrom.Y));
    InvalidateOverlay();
    return;
  }
  if (FDragStart.empty()) return;
  const auto snap = [this](int v) { return FSnap ? Snapped(v) : v; };
  int dx = p.X - FDragFrom.X, dy = p.Y - FDragFrom.Y;
  std::vector<std::pair<TControl*, TRect>> moves;
  if (FDrag == dkMove) {
    // The first control snaps to the grid; the others keep their places relative to it.
    const TRect& first = FDragStart[0].Bounds;
    // With the grid on, a first control at 10 dragged by 3 goes to 16, so dx becomes 6 and a
    // second one at 21 goes to 27, off the grid but at the same distance.
    dx = snap(first.Left + dx) - first.Left;
    dy = snap(first.Top + dy) - first.Top;
    for (const TDragStart& s : FDragStart)
      moves.emplace_back(dynamic_cast<TControl*>(FForm->FindComponent(s.Name)),
                         s.Bounds.Offset(dx, dy));
  } else {
    TRect r = FDragStart[0].Bounds;
    const int h = FHandle;
    // Indexes follow Handles: 0, 6 and 7 hold the left edge, 2 to 4 the right, 0 to 2 the top and
    // 4 to 6 the bottom, so a corner moves two edges. The opposite edge stops each one: Left
    // dragged to 72 with Right at 50 stays at 49, leaving width 1.
    if (h == 0 || h == 6 || h == 7) r.Left = std::min(snap(r.Left + dx), r.Right - 1);
    if (h >= 2 && h <= 4) r.Right = std::max(snap(r.Right + dx), r.Left + 1);
    if (h <= 2) r.Top = std::min(snap(r.Top + dy), r.Bottom - 1);
    if (h >= 4 && h <= 6) r.Bottom = std::max(snap(r.Bottom + dy), r.Top + 1);
    moves.emplace_back(dynamic_cast<TControl*>(FForm->FindComponent(FDragStart[0].Name)), r);
  }
  // Drops controls that are gone and those already in place, so small moves within one grid step
  // do nothing.
  std::erase_if(moves, [](const auto& m) { return !m.first || m.first->BoundsRect() == m.second; });
  if (moves.empty()) return;
  // The state is recorded once, just before the first real movement. A whole drag is thus one undo
  // step, and a press that moves nothing leaves none.
  if (!std::exchange(FDragChanged, true)) BeginChange();
  InvalidateOverlay();
  for (const auto& [c, r] : moves)
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  InvalidateOverlay();
  Changed();
}
