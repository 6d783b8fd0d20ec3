#pragma once
// The modal file-open dialog: a form of the library's own controls that lets a person find a
// file in the folders with the mouse or the keyboard alone. It only lists folders and names a
// file; it opens none, so what is done with the name is the caller's.

#include <cstddef>
#include <string>
#include <vector>

#include <BitmapControls/Forms.h>

namespace bc {

class TDialogButton;
class TEdit;
class TLabel;
class TListBox;

// What a line of the dialog's list stands for.
enum TFileEntryKind { fekParent, fekFolder, fekFile, fekLeftOut };

struct TFileEntry {
  std::string Name;
  TFileEntryKind Kind;
};

// The folder shown above a list of its entries: ".." first (except at the root), then its
// sub-folders with a trailing "/", then its files that match Filter, each part sorted with case
// aside; names starting with a dot are left out. Choosing a file or a folder in the list puts its
// name into the name field below; Enter or a double click on a folder goes into it, on a file
// chooses it. Open (or Enter in the field) takes the field's name, relative to the folder shown:
// a folder is gone into, an existing regular file chosen, anything else refused with a message
// box. Escape, Cancel and the window's close button choose nothing. Tab moves between the list,
// the field and the buttons.
class TOpenDialog : public TCustomForm {
 public:
  // Beyond this many entries a folder's listing stops growing: its last line tells how many more
  // there are.
  static constexpr size_t DefaultMaxEntries = 10000;

  explicit TOpenDialog(TComponent* AOwner = nullptr);
  const char* ClassName() const override { return "TOpenDialog"; }

  // Read when Execute shows the dialog.
  std::string Title = "Open";
  // The folder shown first; empty for the current folder.
  std::string InitialDir;
  // The extensions of the files listed, without dots, case aside; empty lists every file.
  std::vector<std::string> Filter;
  size_t MaxEntries = DefaultMaxEntries;

  // Shows the dialog and waits until it is answered: true when a file was chosen, which
  // FileName then gives; false, with FileName unchanged, when the dialog was cancelled.
  bool Execute();
  // The absolute name of the file chosen last; empty until one was.
  const std::string& FileName() const { return FFileName; }

  // The folder shown, absolute.
  const std::string& Folder() const { return FFolder; }
  // The entries of Folder, one for each line of the list.
  const std::vector<TFileEntry>& Entries() const { return FEntries; }
  TLabel* FolderLabel() const { return FFolderLabel; }
  TListBox* FileList() const { return FList; }
  TEdit* NameEdit() const { return FNameEdit; }
  TDialogButton* OpenButton() const { return FOpen; }
  TDialogButton* CancelButton() const { return FCancel; }

  // Escape cancels, and Enter acts on the list's entry or the field's name, wherever the focus is
  // among the list and the field.
  void KeyDown(uint16_t& key, TShiftState shift) override;

 protected:
  void Resize() override;

 private:
  // Placed again whenever the window is resized; none before the last is made.
  void PlaceControls();
  // Shows folder's listing; false, with the error in the label and the listing as it was, when
  // the folder cannot be read.
  bool GoTo(const std::string& folder);
  // Puts entries of folder into the list, nothing selected (but the folder left, going up) and
  // the name field empty.
  void ShowListing(const std::string& folder, std::vector<TFileEntry> entries);
  // What Enter and a double click do to the list's selected entry.
  void ActivateEntry(int index);
  void EntrySelected();
  // What Open does with a name typed or put in the field.
  void OpenName(const std::string& name);
  void Choose(const std::string& file);

  TLabel* FFolderLabel = nullptr;
  TListBox* FList = nullptr;
  TEdit* FNameEdit = nullptr;
  TDialogButton* FOpen = nullptr;
  TDialogButton* FCancel = nullptr;
  std::string FFolder;
  std::vector<TFileEntry> FEntries;
  std::string FChosen;
  std::string FFileName;
  // Where the last press on the list was, so that a double click beside its items does nothing.
  TPoint FListPress;
};

}  // namespace bc
