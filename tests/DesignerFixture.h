#pragma once
// The designer on the headless backend, with a form description of the test's open: the designed
// controls by name, and the clicks a person makes on them.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Designer.h"
#include "TestSupport.h"

// Two panels side by side, and a third holding a fourth, on a white form; more objects, when
// given, lie after them.
inline std::string BoxesForm(const std::string& more = {}) {
  return R"(object Boxes: TForm1
  Left = 0
  Top = 0
  Width = 308
  Height = 227
  Color = clWhite
  object A: TPanel
    Left = 16
    Top = 16
    Width = 40
    Height = 24
  end
  object B: TPanel
    Left = 80
    Top = 16
    Width = 40
    Height = 24
  end
  object Host: TPanel
    Left = 16
    Top = 64
    Width = 120
    Height = 60
    object Child: TPanel
      Left = 8
      Top = 8
      Width = 32
      Height = 16
    end
  end
)" + more +
         "end\n";
}

class DesignerTest : public HeadlessTest {
 protected:
  using Names = std::vector<std::string>;

  void SetUp() override {
    HeadlessTest::SetUp();
    TDesigner::RegisterComponentClasses();
  }
  // text as the file name in the test's folder; its path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The demonstration's description, copied into the test's folder with the sounds it names.
  std::string CopyDemoForm() {
    namespace fs = std::filesystem;
    fs::copy_file(DEMO_FORM_FILE, TempPath("Unit1.form"));
    for (const char* sound : {"Click.wav", "MscSub00.wav", "MscSub01.wav", "MscSub02.wav"})
      fs::copy_file(fs::path(DEMO_ASSETS_DIR) / sound, TempPath(sound));
    return TempPath("Unit1.form");
  }
  TDesignedForm& Form() { return *Designer.Form(); }
  TControl* Find(const char* name, TDesigner* designer = nullptr) {
    return dynamic_cast<TControl*>((designer ? designer : &Designer)->Form()->FindComponent(name));
  }
  TControl& Get(const char* name, TDesigner* designer = nullptr) {
    TControl* c = Find(name, designer);
    if (!c) throw std::runtime_error(std::string("no ") + name);
    return *c;
  }
  TPoint Centre(const char* name) {
    const TControl& c = Get(name);
    const TPoint o = c.FormOrigin();
    return {o.X + c.Width() / 2, o.Y + c.Height() / 2};
  }
  void ClickAt(TPoint p, TShiftState shift = {}) {
    Headless->MouseMove(Form(), p.X, p.Y);
    Headless->MouseDown(Form(), mbLeft, p.X, p.Y, shift);
    Headless->MouseUp(Form(), mbLeft, p.X, p.Y, shift);
    Settle();
  }
  void ClickOn(const char* name, TShiftState shift = {}) { ClickAt(Centre(name), shift); }
  Names Selected(TDesigner* designer = nullptr) {
    Names names;
    for (TControl* c : (designer ? designer : &Designer)->Selection())
      names.push_back(c->Name());
    return names;
  }

  TDesigner Designer;
};
