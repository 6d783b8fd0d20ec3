#pragma once
// The designer's core: the form being designed, read from its description file in the design
// state and written back to it through the library's writer. The program around it (main.cpp)
// only shows the form; the tests drive this on the headless backend.

#include <memory>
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

 private:
  std::unique_ptr<TDesignedForm> Read(bc::TFormNode description);
  void Replace(TDesignedForm* form, std::string fileName);

  bc::TComponentRef<TDesignedForm> FForm;
  std::string FFileName;
};
