#include "Designer.h"

#include <filesystem>
#include <memory>

#include <BitmapControls/Application.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Dialogs.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/Image.h>
#include <BitmapControls/ImageAni.h>
#include <BitmapControls/Label.h>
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

template <class T>
TClassEntry Entry(const char* name) {
  return {name, [](TComponent* owner) -> TComponent* { return new T(owner); }};
}

const std::vector<TClassEntry>& ClassTable() {
  static const std::vector<TClassEntry> table{
      Entry<TImageAni>("TImageAni"), Entry<TBtnAni>("TBtnAni"), Entry<TPanelBmp>("TPanelBmp"),
      Entry<TPanel>("TPanel"),       Entry<TLabel>("TLabel"),   Entry<TImage>("TImage"),
      Entry<TTimer>("TTimer"),
  };
  return table;
}

// The files a description names (pictures, sounds) are named relative to its own folder.
class TWorkingFolder {
 public:
  explicit TWorkingFolder(const fs::path& folder) : FSaved(fs::current_path()) {
    fs::current_path(folder);
  }
  ~TWorkingFolder() {
    std::error_code ignored;
    fs::current_path(FSaved, ignored);
  }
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

void TDesignedForm::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == 'S' && shift == TShiftState{ssCtrl}) {
    key = 0;
    FDesigner.SaveReporting();
  }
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

TDesigner::~TDesigner() {
  delete FForm.Get();
}

void TDesigner::Replace(TDesignedForm* form, std::string fileName) {
  delete FForm.Get();
  FForm = form;
  FFileName = std::move(fileName);
  form->Show();
}

void TDesigner::New(const std::string& fileName) {
  auto form = std::make_unique<TDesignedForm>(*this, "TForm1");
  form->SetName("Form1");
  form->SetCaption("Form1");
  form->SetBounds(100, 100, 400, 300);
  Replace(form.release(), fileName.empty() ? std::string() : fs::absolute(fileName).string());
}

std::unique_ptr<TDesignedForm> TDesigner::Read(TFormNode description) {
  auto form = std::make_unique<TDesignedForm>(*this, description.ClassName);
  ReadComponent(*form, std::move(description));
  return form;
}

void TDesigner::Open(const std::string& fileName) {
  const fs::path path = fs::absolute(fileName);
  const std::string text = ReadFormFile(path);
  const TWorkingFolder folder(path.parent_path());
  std::unique_ptr<TDesignedForm> read = Read(ParseFormText(text));
  // Some state comes only with a value applied (an image's transparent colour written gives it
  // an empty bitmap, which is then stored), so the form a description gives may write another
  // description. The form is made again from its own: what is shown is what is saved, and a
  // saved form saved again writes the same bytes.
  std::unique_ptr<TDesignedForm> form = Read(ParseFormText(WriteComponent(*read)));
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
