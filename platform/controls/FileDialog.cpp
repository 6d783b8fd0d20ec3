#include <BitmapControls/FileDialog.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include <BitmapControls/Dialogs.h>
#include <BitmapControls/Edit.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/ListBox.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

namespace fs = std::filesystem;

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kLabelHeight = 16;
constexpr int kEditHeight = 21;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 320;

bool Matches(const std::string& name, const std::vector<std::string>& filter) {
  if (filter.empty()) return true;
  const std::string ext = ExtractFileExt(name);
  if (ext.size() < 2) return false;
  return std::any_of(filter.begin(), filter.end(),
                     [&ext](const std::string& f) { return CompareText(ext.substr(1), f) == 0; });
}

bool IsRoot(const fs::path& folder) {
  return !folder.has_relative_path();
}

// Without "." and "..", and without a trailing separator except the root's.
fs::path Normal(const fs::path& p) {
  fs::path n = p.lexically_normal();
  if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
  return n;
}

bool NameOrder(const TFileEntry& a, const TFileEntry& b) {
  const int c = CompareText(a.Name, b.Name);
  return c != 0 ? c < 0 : a.Name < b.Name;
}

// The entries the dialog lists for folder, at most cap of them (the first ones read) with a line
// counting the others; false, with error, when the folder cannot be read. The names are looked
// at, never opened: a FIFO or a device is simply not listed.
bool ListFolder(const fs::path& folder, const std::vector<std::string>& filter, size_t cap,
                std::vector<TFileEntry>& out, std::string& error) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  std::vector<TFileEntry> folders, files;
  size_t leftOut = 0;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // An entry whose type cannot be told (a dangling link) is neither.
    std::error_code typeError;
    TFileEntryKind kind;
    if (it->is_directory(typeError))
      kind = fekFolder;
    else if (Matches(name, filter) && it->is_regular_file(typeError))
      kind = fekFile;
    else
      continue;
    if (folders.size() + files.size() >= cap) {
      ++leftOut;
      continue;
    }
    (kind == fekFolder ? folders : files).push_back({std::move(name), kind});
  }
  if (ec) {
    error = ec.message();
    return false;
  }
  std::sort(folders.begin(), folders.end(), NameOrder);
  std::sort(files.begin(), files.end(), NameOrder);
  out.clear();
  if (!IsRoot(folder)) out.push_back({"..", fekParent});
  out.insert(out.end(), folders.begin(), folders.end());
  out.insert(out.end(), files.begin(), files.end());
  if (leftOut > 0) out.push_back({"(" + std::to_string(leftOut) + " more not shown)", fekLeftOut});
  return true;
}

std::string LineOf(const TFileEntry& e) {
  return e.Kind == fekFolder ? e.Name + "/" : e.Name;
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCustomForm(AOwner) {
  // Escape and Enter answer wherever the focus is.
  SetKeyPreview(true);
  FFolderLabel = new TLabel(this);
  FFolderLabel->SetName("FolderLabel");
  FFolderLabel->SetAutoSize(false);
  FFolderLabel->SetParent(this);
  FList = new TListBox(this);
  FList->SetName("FileList");
  FList->SetHint("Files|The folders and files of the folder named above");
  FList->SetParent(this);
  FList->OnChange = [this](TObject*) { EntrySelected(); };
  FList->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
    FListPress = {x, y};
  };
  FList->OnDblClick = [this](TObject*) {
    if (const int index = FList->ItemAtPos(FListPress); index >= 0 && index == FList->ItemIndex())
      ActivateEntry(index);
  };
  FNameEdit = new TEdit(this);
  FNameEdit->SetName("NameEdit");
  FNameEdit->SetHint("File name|The name of the file to open, or of a folder to go to");
  FNameEdit->SetParent(this);
  FOpen = new TDialogButton(this, mbOK);
  FOpen->SetName("OpenButton");
  FOpen->SetCaption("Open");
  // Open answers the dialog only once the name is found to be a file.
  FOpen->SetModalResult(mrNone);
  FOpen->OnClick = [this](TObject*) { OpenName(FNameEdit->Text()); };
  FOpen->SetParent(this);
  FCancel = new TDialogButton(this, mbCancel);
  FCancel->SetName("CancelButton");
  FCancel->SetParent(this);
  SetClientSize(kClientWidth, kClientHeight);
  SetConstraints({kClientWidth / 2, kClientHeight / 2, 0, 0});
  PlaceControls();
}

void TOpenDialog::PlaceControls() {
  if (!FCancel) return;
  const int w = std::max(ClientWidth() - 2 * kMargin, 0);
  const int buttonsTop = ClientHeight() - kMargin - kButtonHeight;
  const int editTop = buttonsTop - kGap - kEditHeight;
  const int listTop = kMargin + kLabelHeight + kGap;
  const int cancelLeft = kMargin + w - kButtonWidth;
  const std::pair<TControl*, TRect> places[] = {
      {FFolderLabel, Bounds(kMargin, kMargin, w, kLabelHeight)},
      {FList, Bounds(kMargin, listTop, w, std::max(editTop - kGap - listTop, 0))},
      {FNameEdit, Bounds(kMargin, editTop, w, kEditHeight)},
      {FOpen, Bounds(cancelLeft - kGap - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight)},
      {FCancel, Bounds(cancelLeft, buttonsTop, kButtonWidth, kButtonHeight)},
  };
  // The controls' OnResize may destroy the dialog.
  const TComponentRef self(this);
  for (const auto& [control, r] : places)
    if (self) control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TOpenDialog::Resize() {
  const TComponentRef self(this);
  PlaceControls();
  if (self) TCustomForm::Resize();
}

bool TOpenDialog::Execute() {
  SetCaption(Title);
  FChosen.clear();
  std::error_code ec;
  fs::path start = InitialDir.empty() ? fs::current_path(ec) : fs::absolute(InitialDir, ec);
  if (ec) start = fs::path("/");
  start = Normal(start);
  if (!GoTo(start.string())) {
    // Nothing shown yet to keep: the folder asked for is shown empty but for the way up, the
    // error in the label.
    std::vector<TFileEntry> up;
    if (!IsRoot(start)) up.push_back({"..", fekParent});
    ShowListing(start.string(), std::move(up));
  }
  // Shown without a focus, the dialog gives it to the list, first in the tab order.
  SetActiveControl(nullptr);
  PlaceOverActiveForm(*this);
  const TComponentRef self(this);
  const int result = ShowModal();
  if (!self || result != mrOk || FChosen.empty()) return false;
  FFileName = FChosen;
  return true;
}

bool TOpenDialog::GoTo(const std::string& folder) {
  std::vector<TFileEntry> entries;
  std::string error;
  if (!ListFolder(folder, Filter, MaxEntries, entries, error)) {
    FFolderLabel->SetCaption("Cannot read " + folder + ": " + error);
    return false;
  }
  ShowListing(folder, std::move(entries));
  FFolderLabel->SetCaption(FFolder);
  return true;
}

void TOpenDialog::ShowListing(const std::string& folder, std::vector<TFileEntry> entries) {
  std::vector<std::string> lines;
  lines.reserve(entries.size());
  for (const TFileEntry& e : entries)
    lines.push_back(LineOf(e));
  const fs::path from = FFolder;
  FFolder = folder;
  FEntries = std::move(entries);
  FList->SetItemIndex(-1);
  FList->SetItems(std::move(lines));
  FList->SetTopIndex(0);
  FNameEdit->SetText("");
  // Coming back up, the folder left is selected, so that the way back down is Enter.
  if (Normal(from.parent_path()) != fs::path(FFolder)) return;
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].Kind == fekFolder && FEntries[i].Name == from.filename().string())
      FList->SetItemIndex(static_cast<int32_t>(i));
}

void TOpenDialog::EntrySelected() {
  const int index = FList->ItemIndex();
  if (index < 0 || index >= static_cast<int>(FEntries.size())) return;
  if (FEntries[index].Kind != fekLeftOut) FNameEdit->SetText(FList->Text());
}

void TOpenDialog::ActivateEntry(int index) {
  if (index < 0 || index >= static_cast<int>(FEntries.size())) return;
  const TFileEntry entry = FEntries[index];
  switch (entry.Kind) {
    case fekParent:
      GoTo(Normal(fs::path(FFolder).parent_path()).string());
      return;
    case fekFolder:
      GoTo((fs::path(FFolder) / entry.Name).string());
      return;
    case fekFile:
      // Looked at again: it may have gone since the folder was read.
      OpenName(entry.Name);
      return;
    default:
      return;
  }
}

void TOpenDialog::OpenName(const std::string& name) {
  if (name.empty()) {
    ActivateEntry(FList->ItemIndex());
    return;
  }
  const std::string full = Normal(fs::path(FFolder) / fs::path(name)).string();
  // The system would read a name only up to a NUL: such a name names nothing.
  const bool whole = name.find('\0') == std::string::npos;
  std::error_code ec;
  if (whole && fs::is_directory(full, ec)) {
    GoTo(full);
    return;
  }
  if (FileExists(full)) {
    Choose(full);
    return;
  }
  ShowMessageBox("No such file: " + full, Title, mtError);
}

void TOpenDialog::Choose(const std::string& file) {
  FChosen = file;
  SetModalResult(mrOk);
}

void TOpenDialog::KeyDown(uint16_t& key, TShiftState shift) {
  // OnKeyDown may use the key or destroy the dialog.
  const TComponentRef self(this);
  TCustomForm::KeyDown(key, shift);
  if (!self || shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return;
  if (key == VK_ESCAPE) {
    key = 0;
    FCancel->Click();
  } else if (key == VK_RETURN && ActiveControl() == FList) {
    key = 0;
    ActivateEntry(FList->ItemIndex());
  } else if (key == VK_RETURN && ActiveControl() == FNameEdit) {
    key = 0;
    OpenName(FNameEdit->Text());
  }
}

}  // namespace bc
