// The designer's own window: the structure and the palette following the designer and choosing
// for it, the trial run, and the question before closing with unsaved changes.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Dialogs.h>
#include <BitmapControls/FileDialog.h>
#include "DesignerFixture.h"
#include "DesignerWindow.h"

namespace {

const char* const kNested = R"(object Nested: TForm1
  Left = 0
  Top = 0
  Width = 308
  Height = 227
  object Host: TPanel
    Left = 16
    Top = 16
    Width = 120
    Height = 60
    object Child: TPanel
      Left = 8
      Top = 8
      Width = 32
      Height = 16
    end
  end
  object Clock: TTimer
  end
end
)";

class DesignerWindow : public DesignerTest {
 protected:
  void Open(const std::string& file) {
    Designer.Open(file);
    Window = std::make_unique<TDesignerWindow>(Designer);
    Window->Show();
    Settle();
  }
  void TearDown() override {
    Window.reset();
    DesignerTest::TearDown();
  }
  // The person's answer to the next message box, and the boxes asked.
  void Answer(int result) {
    Headless->OnModal = [result](TCustomForm& box) { box.SetModalResult(result); };
  }
  // The inspector's row of a property chosen, as a click on it would.
  void ChooseRow(const std::string& property) {
    const auto& rows = Window->Properties().Items();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) {
      return r.starts_with(property + " = ");
    });
    ASSERT_NE(row, rows.end()) << property;
    Window->Properties().SetItemIndex(static_cast<int>(row - rows.begin()));
    Window->EditProperty(Window->Properties().ItemIndex());
  }
  std::string Saved() {
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string File;
  std::unique_ptr<TDesignerWindow> Window;
};

TEST_F(DesignerWindow, TheStructureShowsTheTreeAndChoosingALineSelectsItsComponent) {
  Open(File = Write("nested.form", kNested));
  const std::vector<std::string> tree{"Nested: TForm1", "  Host: TPanel", "    Child: TPanel",
                                      "  Clock: TTimer"};
  EXPECT_EQ(Window->Structure().Items(), tree);
  EXPECT_EQ(Window->Structure().ItemIndex(), 0) << "nothing selected: the form";

  // A click on a line, as a person chooses it.
  TListBox& structure = Window->Structure();
  for (int line : {2, 3, 0}) {
    SCOPED_TRACE(line);
    const TRect r = structure.ItemRect(line);
    const TPoint at = structure.FormOrigin();
    Headless->MouseDown(*Window, mbLeft, at.X + r.Left + 4, at.Y + r.Top + 2);
    Headless->MouseUp(*Window, mbLeft, at.X + r.Left + 4, at.Y + r.Top + 2);
    Settle();
    const Names expected = line == 0 ? Names{} : Names{line == 2 ? "Child" : "Clock"};
    Names selected;
    for (TComponent* c : Designer.SelectedComponents())
      selected.push_back(c->Name());
    EXPECT_EQ(selected, expected);
  }

  // A selection made on the form shows in the structure once the views follow.
  ClickOn("Host");
  Window->UpdateViews();
  EXPECT_EQ(Window->Structure().ItemIndex(), 1);
  EXPECT_NE(Window->StatusText().find("1 selected"), std::string::npos) << Window->StatusText();

  // A deleted component leaves the structure; the status line tells of the change.
  Headless->PressKey(Form(), VK_DELETE);
  Window->UpdateViews();
  EXPECT_EQ(Window->Structure().Items(),
            (std::vector<std::string>{"Nested: TForm1", "  Clock: TTimer"}));
  EXPECT_NE(Window->StatusText().find("nested.form *"), std::string::npos) << Window->StatusText();
}

TEST_F(DesignerWindow, ThePalettesLineIsTheClassTheNextClickPlaces) {
  Open(File = Write("nested.form", kNested));
  TListBox& palette = Window->Palette();
  ASSERT_EQ(palette.Items().size(), TDesigner::ComponentClasses().size() + 1);
  EXPECT_EQ(palette.Items()[0], TDesignerWindow::NoPlacing);
  Window->SetActiveControl(&palette);
  Headless->PressKey(*Window, VK_DOWN);
  EXPECT_EQ(Designer.Placing(), TDesigner::ComponentClasses()[0]);
  EXPECT_NE(Window->StatusText().find("place a " + Designer.Placing()), std::string::npos);
  Headless->PressKey(*Window, VK_UP);
  EXPECT_EQ(Designer.Placing(), "");
  // Set by the designer (its Escape, its placing done), the palette follows.
  Designer.SetPlacing("TPanel");
  Window->UpdateViews();
  EXPECT_EQ(palette.Text(), "TPanel");
}

TEST_F(DesignerWindow, F9RunsTheFormAsInTheProgramAndLeavingPutsItBackAsItWas) {
  Open(File = CopyDemoForm());
  const std::string designed = Designer.Description();
  const std::filesystem::path folder = std::filesystem::current_path();
  ClickOn("BtnAni1");
  const Names selection = Selected();
  auto& checkBox = dynamic_cast<TBtnAni&>(Get("BtnAni4"));
  ASSERT_FALSE(checkBox.Checked());

  Headless->PressKey(Form(), VK_F9);
  ASSERT_TRUE(Designer.Running());
  EXPECT_FALSE(Form().ComponentState().Contains(csDesigning));
  EXPECT_FALSE(checkBox.ComponentState().Contains(csDesigning));
  EXPECT_NE(Window->StatusText().find("Running"), std::string::npos);
  // The controls hear the mouse now: a click checks the box instead of selecting it, and plays
  // its sound, named from the form's folder.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(File).parent_path());
  ClickOn("BtnAni4");
  EXPECT_TRUE(checkBox.Checked());
  EXPECT_EQ(Headless->Sounds, std::vector<std::string>{"Click.wav"});
  EXPECT_EQ(Selected(), selection);
  // Nor do the designer's keys edit the running form.
  Headless->PressKey(Form(), VK_DELETE);
  EXPECT_NE(Find("BtnAni1"), nullptr);

  // F9 in the designer's window ends the run too.
  Headless->PressKey(*Window, VK_F9);
  ASSERT_FALSE(Designer.Running());
  EXPECT_TRUE(Form().ComponentState().Contains(csDesigning));
  EXPECT_FALSE(Form().KeyPreview());
  EXPECT_EQ(std::filesystem::current_path(), folder);
  EXPECT_EQ(Designer.Description(), designed);
  EXPECT_FALSE(dynamic_cast<TBtnAni&>(Get("BtnAni4")).Checked());
  EXPECT_TRUE(Get("BtnAni4").ComponentState().Contains(csDesigning));
  EXPECT_EQ(Selected(), selection);
  EXPECT_FALSE(Designer.Modified()) << "a trial run is no change";
  EXPECT_FALSE(Designer.CanUndo());
}

TEST_F(DesignerWindow, ClosingWithUnsavedChangesAsksAndDoesWhatThePersonChose) {
  Open(File = Write("nested.form", kNested));
  const std::string original = Saved();
  // Nothing changed: nothing asked.
  EXPECT_TRUE(Window->CloseQuery());
  EXPECT_TRUE(Headless->Boxes.empty());

  ClickOn("Host");
  Headless->PressKey(Form(), VK_RIGHT);
  ASSERT_TRUE(Designer.Modified());
  struct Case {
    int Answer;
    bool Closes;
    bool Saves;
  };
  for (const Case& c : {Case{mrCancel, false, false}, Case{mrNo, true, false}}) {
    SCOPED_TRACE(c.Answer);
    Headless->Boxes.clear();
    Answer(c.Answer);
    EXPECT_EQ(Window->CloseQuery(), c.Closes);
    ASSERT_EQ(Headless->Boxes.size(), 1u);
    EXPECT_EQ(Headless->Boxes[0].Text, "Save changes to nested.form?");
    EXPECT_EQ(Saved(), original);
    EXPECT_TRUE(Designer.Modified());
  }
  // The designed form's own window asks the same.
  Answer(mrCancel);
  Headless->CloseWindow(Form());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(Form().Visible());

  Answer(mrYes);
  EXPECT_TRUE(Window->CloseQuery());
  EXPECT_FALSE(Designer.Modified());
  EXPECT_NE(Saved(), original);
  EXPECT_EQ(Saved(), Designer.Description());
}

}  // namespace

namespace {

TEST_F(DesignerWindow, TheKeyboardAloneFindsPlacesSelectsEditsAndSaves) {
  Open(File = Write("nested.form", kNested));
  // Shown, the window's focus is on the palette, the first in its Tab order.
  ASSERT_EQ(Window->ActiveControl(), &Window->Palette());
  // The structure's Host selected, a panel placed into it from the palette.
  Headless->PressKey(*Window, VK_TAB);
  ASSERT_EQ(Window->ActiveControl(), &Window->Structure());
  Headless->PressKey(*Window, VK_DOWN);
  ASSERT_EQ(Selected(), Names{"Host"});
  Headless->PressKey(*Window, VK_TAB, {ssShift});
  const auto& classes = TDesigner::ComponentClasses();
  const auto panel = std::find(classes.begin(), classes.end(), "TPanel");
  ASSERT_NE(panel, classes.end());
  Window->Palette().SetItemIndex(static_cast<int>(panel - classes.begin()) + 1);
  Headless->PressKey(*Window, VK_RETURN);
  ASSERT_EQ(Selected(), Names{"Panel1"});
  EXPECT_EQ(Get("Panel1").Parent(), &Get("Host"));
  EXPECT_EQ(Get("Panel1").Left(), 8);

  // F11 to the inspector, its Caption row, Enter to the field, a new caption, Enter.
  Window->UpdateViews();
  Headless->PressKey(*Window, VK_F11);
  ASSERT_EQ(Window->ActiveControl(), &Window->Properties());
  ChooseRow("Caption");
  Headless->PressKey(*Window, VK_RETURN);
  ASSERT_EQ(Window->ActiveControl(), &Window->ValueField());
  Headless->PressKey(*Window, 'A', {ssCtrl});
  Headless->TypeText(*Window, "Typed it");
  Headless->PressKey(*Window, VK_RETURN);
  EXPECT_EQ(dynamic_cast<TPanel&>(Get("Panel1")).Caption(), "Typed it");

  // A refused value: the reader's message in a box and the status line, the field keeping it.
  Window->UpdateViews();
  ChooseRow("Left");
  Window->SetActiveControl(&Window->ValueField());
  Window->ValueField().SetText("left");
  Headless->PressKey(*Window, VK_RETURN);
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_NE(Headless->Boxes[0].Text.find("Invalid property value"), std::string::npos)
      << Headless->Boxes[0].Text;
  EXPECT_EQ(Window->StatusText(), Headless->Boxes[0].Text);
  EXPECT_EQ(Window->ValueField().Text(), "left");
  EXPECT_EQ(Get("Panel1").Left(), 8);

  // Ctrl+S wherever the focus is.
  Headless->PressKey(*Window, 'S', {ssCtrl});
  EXPECT_FALSE(Designer.Modified());
  EXPECT_EQ(Saved(), Designer.Description());
}

TEST_F(DesignerWindow, ItsViewsAreOnTheAccessibilityTreeWithWhatTheyAreFor) {
  Open(File = Write("nested.form", kNested));
  const TAccessibleNode tree = AccessibleTree(*Window);
  std::vector<std::pair<TAccessibleRole, std::string>> views;
  const auto walk = [&](auto& self, const TAccessibleNode& node) -> void {
    if (node.Info.Role == arList || node.Info.Role == arText || node.Info.Role == arComboBox)
      views.emplace_back(node.Info.Role, node.Info.Description);
    for (const TAccessibleNode& child : node.Children)
      self(self, child);
  };
  walk(walk, tree);
  const std::vector<std::pair<TAccessibleRole, std::string>> expected{
      {arList, "The class a click on the form places"},
      {arList, "The form's components; choosing one selects it"},
      {arList, "The selected components' properties"},
      {arText, "Enter writes it into the property, Escape takes it back"},
      {arComboBox, "Choosing one writes it into the property"}};
  EXPECT_EQ(views, expected);
}

}  // namespace

namespace {

const char* const kImage = R"(object Pictured: TForm1
  Left = 0
  Top = 0
  Width = 308
  Height = 227
  object Strip: TImageAni
    Left = 16
    Top = 16
    Width = 40
    Height = 40
  end
end
)";

TEST_F(DesignerWindow, APicturesRowOpensTheFileDialogInTheFormsFolderAndLoadsTheFileChosen) {
  Open(File = Write("pictured.form", kImage));
  WriteFile(TempPath("strip.bmp"), MakeStrip(10, 10, {clRed, clLime, clBlue})->SaveToBytes());
  ClickOn("Strip");
  Window->UpdateViews();
  ChooseRow("Picture");
  const std::string before = Designer.Description();
  std::vector<std::string> shown;
  Headless->OnModal = [&](TCustomForm& form) {
    auto* dialog = dynamic_cast<TOpenDialog*>(&form);
    if (!dialog) return;
    shown.push_back(dialog->Folder());
    for (const TFileEntry& e : dialog->Entries())
      shown.push_back(e.Name);
    dialog->NameEdit()->SetText("strip.bmp");
    dialog->SetActiveControl(dialog->NameEdit());
    Headless->PressKey(*dialog, VK_RETURN);
  };
  Window->SetActiveControl(&Window->Properties());
  Headless->PressKey(*Window, VK_RETURN);
  Headless->OnModal = nullptr;
  // Only the pictures of the form's folder are offered.
  const std::vector<std::string> expected{std::filesystem::path(File).parent_path().string(), "..",
                                          "strip.bmp"};
  EXPECT_EQ(shown, expected);
  EXPECT_NE(Designer.Description(), before);
  Window->UpdateViews();
  EXPECT_EQ(Window->ValueField().Text(), "TBitmap 30 x 10");
  Headless->PressKey(Form(), 'Z', {ssCtrl});
  EXPECT_EQ(Designer.Description(), before) << "the load is one change to undo";
}

}  // namespace
