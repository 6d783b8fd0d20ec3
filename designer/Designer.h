#pragma once
// The designer's core: the form being designed, read from its description file in the design
// state, edited, and written back to it through the library's writer. The program (main.cpp)
// shows the form and the designer's window (DesignerWindow.h) beside it; the tests drive both
// on the headless backend.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <BitmapControls/FormText.h>
#include <BitmapControls/Forms.h>

class TDesigner;

// The form under design. It is in the design state (csDesigning) from its creation, so every
// component the reader makes for it is too, before any property is applied; it keeps the class
// name its description gives, so that it is written back under the same header.
class TDesignedForm : public bc::TForm {
 public:
  TDesignedForm(TDesigner& designer, std::string className);
  const char* ClassName() const override { return FClassName.c_str(); }
  // The designer's keys; the form's own handlers do not run in a designer.
  void KeyDown(uint16_t& key, bc::TShiftState shift) override;
  // Closing the form's window closes the designer, asking first about unsaved changes.
  bool CloseQuery() override;

 protected:
  // The mouse is the designer's: the designed controls never hear of it.
  bool PreviewMouse(const bc::TMouseInput& input) override;
  void PaintOver(bc::TCanvas& canvas, const bc::TRect& area) override;

 private:
  TDesigner& FDesigner;
  std::string FClassName;
};

class TDesigner {
 public:
  // The component classes the library has, each registered with the form reader by this name.
  static const std::vector<std::string>& ComponentClasses();
  static void RegisterComponentClasses();

  TDesigner() = default;
  ~TDesigner();
  TDesigner(const TDesigner&) = delete;
  TDesigner& operator=(const TDesigner&) = delete;

  // A new empty form, shown, to be saved as fileName (none: it cannot be saved yet).
  void New(const std::string& fileName = {});
  // Reads the description in fileName, files it names looked up in its folder, and shows the form
  // in place of the one that was open. On an error the reader's exception goes on and the form
  // that was open stays as it was.
  void Open(const std::string& fileName);
  // Writes the description to a temporary file beside the form's file, renamed over it once it is
  // whole: a failure leaves the file that was there. EFCreateError says why.
  void Save();
  // Ctrl+S: Save, with a failure shown in an error box; true when saved.
  bool SaveReporting();

  // Null before the first New or Open, and once the application has destroyed its forms.
  TDesignedForm* Form() const { return FForm.Get(); }
  // Absolute; empty for a new form given none.
  const std::string& FileName() const { return FFileName; }
  // The description as Save writes it.
  std::string Description() const;

  // Editing on the form. The selected controls, in the order they were selected; the form
  // itself is never selected.
  std::vector<bc::TControl*> Selection() const;
  void Select(const std::vector<bc::TControl*>& controls);
  // The selection with the components that are not controls (a timer), which only the
  // structure view selects.
  std::vector<bc::TComponent*> SelectedComponents() const;
  void SelectComponents(const std::vector<bc::TComponent*>& components);
  // Runs change as one change that can be undone. When it throws, the form is made again as it
  // was before and the exception goes on, so a refused edit leaves nothing of itself behind.
  void Change(const std::function<void()>& change);
  // Told after each change of the form, of its components or of the selection, for the views
  // beside the form (the structure, the inspector).
  std::function<void()> OnChanged;

  // The palette's class: while one is set, a click on the form places a component of it, and a
  // drag places it with the dragged bounds, inside the windowed control under the press; then
  // it is cleared. Empty: clicks select. Escape clears it.
  const std::string& Placing() const { return FPlacing; }
  void SetPlacing(std::string className);
  // Makes a component of className inside parent (the form or a windowed control of it), at
  // bounds in parent's client coordinates (a control's; others have none), with the class's
  // name without its T and the first free number, as one change, and selects it. Bounds with
  // no width or no height keep the size the class gives a new control, at their top left. A
  // parent that is not the form nor a control of it that holds controls (a panel) is refused
  // with EInvalidOperation, as is a class that is not registered.
  bc::TComponent* Place(const std::string& className, bc::TWinControl& parent, bc::TRect bounds);
  // Moves the selection by dx, dy, or resizes it (its right and bottom edges), as one change.
  void Nudge(int dx, int dy, bool resize);
  // Removes the selection with the controls inside it, as one change.
  void DeleteSelection();
  // The selection with what it holds, as the description's objects, on the desktop's clipboard.
  void Copy();
  // Where a paste or a placement from the keyboard goes: the selected control when it holds
  // controls (a panel), else its parent; the form when none or several are selected. Only while
  // there is a form.
  bc::TWinControl& TargetParent() const;
  // Copy, then DeleteSelection.
  void Cut();
  // Reads the clipboard's objects, as one change, into the selected control that holds controls
  // (a panel; a selected control's parent otherwise; with none, several or a component that is
  // not a control selected, the form) and selects them. A name that is taken becomes the
  // class's (its T left off) with the first free number; objects that come from the same parent
  // lie 8, 8 beside their originals. Text that does not read is refused with the reader's
  // exception (the keys: in an error box) and the form as it was.
  void Paste();
  // Drags snap to a grid of GridSize pixels while SnapToGrid.
  static constexpr int GridSize = 8;
  bool SnapToGrid() const { return FSnap; }
  void SetSnapToGrid(bool value) { FSnap = value; }
  // Every change can be undone, and what was undone redone, until the next change. A state that
  // no longer reads (a picture file it names is broken since) is refused with the reader's
  // exception, the form and what can be undone and redone as they were.
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  void Undo();
  void Redo();
  // Changed since it was opened or last saved.
  bool Modified() const { return FUndo.size() != FSavedDepth; }
  // Closing: true when there is nothing unsaved, or the person chose to save (and it was saved)
  // or to drop the changes; false when they chose to go on.
  bool CanClose();

  // F9: the form out of the design state in place, its controls working as in a program (no
  // handler runs: the program's code is not here), and back. Leaving puts the form back as it
  // was before: nothing of the trial run stays, nor is it saved.
  bool Running() const { return FRunning.has_value(); }
  void SetRunning(bool value);

  // The designed form's input, in its client coordinates.
  bool Mouse(const bc::TMouseInput& input);
  bool Key(uint16_t key, bc::TShiftState shift);
  void PaintHandles(bc::TCanvas& canvas) const;
  // The eight handles of a control, in the form's client coordinates: corners and edge middles
  // clockwise from the top left.
  static std::vector<bc::TRect> Handles(const bc::TControl& control);

 private:
  // The form's description with the selection of the time.
  struct TState {
    std::string Text;
    std::vector<std::string> Selection;
  };
  std::unique_ptr<TDesignedForm> Read(bc::TFormNode description);
  void Replace(TDesignedForm* form, std::string fileName);
  // The form as it is, kept for Undo before a change.
  void BeginChange();
  // A state before a change, made undoable once the change is made.
  void Record(TState before);
  // The form's components made again from a state's description, with its selection.
  void Restore(const TState& state);
  void SelectNames(std::vector<std::string> names);
  void Changed() const {
    if (OnChanged) OnChanged();
  }
  void InvalidateOverlay();
  // The selection without the controls that lie inside another selected one; its controls.
  std::vector<bc::TComponent*> OutermostComponents() const;
  std::vector<bc::TControl*> Outermost() const;
  // The form, or a windowed control of it that takes controls inside it (a panel).
  bool HoldsControls(const bc::TControl& control) const;
  // The deepest control under p (the form's client coordinates) that holds controls.
  bc::TWinControl& ContainerAt(bc::TPoint p) const;
  // Where a band's drag lies: the form, or the container named FBandParent while that is still
  // there (null once it is not).
  bc::TWinControl* BandParent() const;
  bool Banding() const { return FDrag == dkBand || FDrag == dkPlace; }
  void EndBand();
  void PlaceDragged();
  void Drag(bc::TPoint p);

  bc::TComponentRef<TDesignedForm> FForm;
  std::string FFileName;
  std::vector<std::string> FSelection;
  bool FSnap = false;
  std::string FPlacing;
  // The form as it was when the trial run began, and the working folder of that time: the run
  // has the form's folder, where the sounds a button plays are named from.
  std::optional<TState> FRunning;
  std::string FRunFolder;
  std::vector<TState> FUndo, FRedo;
  // FUndo's depth at the last save; none when that state can no longer be reached.
  size_t FSavedDepth = 0;

  // A band selects the children of its parent it touches; a placing band gives the bounds of
  // the component placed in its parent.
  enum TDragKind { dkNone, dkMove, dkResize, dkBand, dkPlace };
  struct TDragStart {
    std::string Name;
    bc::TRect Bounds;
  };
  TDragKind FDrag = dkNone;
  bc::TPoint FDragFrom;
  // Which handle a resize drags (Handles' order).
  int FHandle = 0;
  std::vector<TDragStart> FDragStart;
  bool FDragChanged = false;
  bc::TRect FBand;
  // The container a band lies in, by name; empty for the form.
  std::string FBandParent;
};
