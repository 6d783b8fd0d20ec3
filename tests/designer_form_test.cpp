// The designer: a form description opened in the design state, shown as it will look, refused
// with the reader's message when it cannot be read, and saved as a fixed point of the writer.

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <BitmapControls/BtnAni.h>
#include <BitmapControls/ImageAni.h>
#include "Designer.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, which the comparisons of saved descriptions
// below rest on. A file that cannot be opened gives empty text, not an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An existing file is replaced. The stream is a temporary that closes at the end of the statement,
// so the text is written out before the designer opens the file.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Lists the folder itself, without descending into folders inside it. The set sorts the names, so
// listings taken before and after a save compare equal whatever order the directory yields them
// in.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// A playing strip named by a file beside the description, an image without a picture, one never
// painted, and a form event whose handler no program of the designer's has.
const char* const kStrips = R"(object Strips: TStripForm
  Left = 0
  Top = 0
  Width = 208
  Height = 127
  Caption = 'Strips'
  OnCreate = StripsCreate
  object Playing: TImageAni
    Left = 10
    Top = 10
    Width = 10
    Height = 10
    Interval = 100
    FrameCount = 4
    FileName = 'strip.bmp'
    Play = True
    OnChangeFrame = FrameChanged
  end
  object Outlined: TImageAni
    Left = 50
    Top = 10
    Width = 30
    Height = 30
    Play = False
  end
  object Hidden: TImageAni
    Left = 100
    Top = 10
    Play = False
    Visible = False
  end
end
)";
// One colour for each frame, in playing order. The count must agree with FrameCount = 4 in
// kStrips, and the frames are made 10 by 10, the size given to Playing.
const std::vector<TColor> kStripColors{clRed, clLime, clBlue, clYellow};

class DesignerForm : public HeadlessTest {
 protected:
  // Runs before each test, so registering the classes has to bear repeating. It comes before the
  // first Open because the reader looks classes up by name.
  void SetUp() override {
    HeadlessTest::SetUp();
    TDesigner::RegisterComponentClasses();
  }
  // The strips' description and its picture in the test's folder.
  std::string WriteStrips() {
    // The picture has to lie in the same folder as the description, since FileName in kStrips is a
    // bare name without a path.
    WriteFile(TempPath("strip.bmp"), MakeStrip(10, 10, kStripColors)->SaveToBytes());
    WriteText(TempPath("strips.form"), kStrips);
    return TempPath("strips.form");
  }
  // The demonstration's description, copied into the test's folder with the sounds it names.
  std::string CopyDemoForm() {
    // copy_file throws when the target exists, so a test can call this once for its folder.
    fs::copy_file(DEMO_FORM_FILE, TempPath("Unit1.form"));
    for (const char* sound : {"Click.wav", "MscSub00.wav", "MscSub01.wav", "MscSub02.wav"})
      fs::copy_file(fs::path(DEMO_ASSETS_DIR) / sound, TempPath(sound));
    return TempPath("Unit1.form");
  }
  // Opened and painted, as the designer shows it.
  TDesignedForm& OpenShown(const std::string& file) {
    Designer.Open(file);
    // Opening alone does not suffice for the tests that read pixels; they need the form painted
    // first.
    Settle();
    return *Designer.Form();
  }
  template <class T = TControl>
  T* Find(const char* name) {
    // Null both when no component has the name and when it is of another class, so callers assert
    // the result before using it. A form must be open.
    return dynamic_cast<T*>(Designer.Form()->FindComponent(name));
  }
  // Coordinates are the form's own, and the colour is that of the last painting.
  TColor Pixel(int x, int y) { return Designer.Form()->Surface().Pixel(x, y); }

  TDesigner Designer;
};

TEST_F(DesignerForm, EveryComponentIsInTheDesignStateAndItsEventsAreKeptByName) {
  TDesignedForm& form = OpenShown(CopyDemoForm());
  EXPECT_EQ(form.ComponentCount(), 12);
  EXPECT_TRUE(form.ComponentState().Contains(csDesigning));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    SCOPED_TRACE(form.Components(i)->Name());
    EXPECT_TRUE(form.Components(i)->ComponentState().Contains(csDesigning));
    // A component still marked as loading would mean that the reader had not finished with it.
    EXPECT_FALSE(form.Components(i)->ComponentState().Contains(csLoading));
  }
  auto* button = Find<TBtnAni>("BtnAni1");
  ASSERT_NE(button, nullptr);
  // The event holds the handler's name but is itself empty: the name is what a save writes back,
  // and the false value in the next check shows that nothing is bound to it.
  EXPECT_EQ(button->OnClick.MethodName(), "BtnClick");
  EXPECT_FALSE(button->OnClick) << "no handler runs in a designer";
  EXPECT_EQ(form.OnCreate.MethodName(), "FormCreate");
  EXPECT_STREQ(form.ClassName(), "TForm1");
}

// Before its first property: a group number read is no selection, as while the program runs.
TEST_F(DesignerForm, ReadButtonsStartUnselectedAndANewGroupNumberSelectsAsInADesigner) {
  OpenShown(CopyDemoForm());
  auto* b1 = Find<TBtnAni>("BtnAni1");
  auto* b2 = Find<TBtnAni>("BtnAni2");
  ASSERT_TRUE(b1 && b2);
  EXPECT_FALSE(b1->Down());
  EXPECT_FALSE(b2->Down());
  // The order matters: b2 enters group 7 while it is empty and goes down; b1 then enters the same
  // group, goes down in turn and releases b2.
  b2->SetGroupIndex(7);
  EXPECT_TRUE(b2->Down()) << "alone in its new group";
  b1->SetGroupIndex(7);
  EXPECT_TRUE(b1->Down());
  EXPECT_FALSE(b2->Down()) << "the group's other member is released";
}

TEST_F(DesignerForm, AStoredPlayAnimatesAndAnImageWithoutPictureShowsItsDashedOutline) {
  // Taken before the opening, so that a working folder changed for the reading and not restored
  // would show.
  const fs::path before = fs::current_path();
  OpenShown(WriteStrips());
  EXPECT_EQ(fs::current_path(), before) << "the working folder is the file's only while it is read";
  auto* playing = Find<TImageAni>("Playing");
  ASSERT_NE(playing, nullptr);
  EXPECT_EQ(playing->FileName(), "strip.bmp") << "found beside the description";
  EXPECT_TRUE(playing->Play());
  std::vector<TColor> shown;
  // The pixel is read before the clock moves, so the first sample is the frame shown at the start.
  // Each step equals the strip's Interval of 100: five samples give frames 0, 1, 2, 3 and then 0
  // again, which proves that the strip starts over. The point (15, 15) lies in the middle of
  // Playing, which covers 10 to 19 both ways.
  for (int tick = 0; tick < 5; ++tick) {
    shown.push_back(Pixel(15, 15));
    Advance(100);
  }
  EXPECT_EQ(shown, (std::vector<TColor>{clRed, clLime, clBlue, clYellow, clRed}));

  // The outline, in the canvas's pen colour, starts with a dash at the corner; the brush is clear.
  const TColor background = Pixel(150, 80);
  // Outlined is 30 by 30 at (50, 10), so (50, 10) and (79, 39) are its opposite corners. The point
  // (57, 10) falls in a gap between dashes on the top edge, and (65, 25) is the middle, where the
  // form must show through.
  EXPECT_EQ(Pixel(50, 10), clBlack);
  EXPECT_EQ(Pixel(51, 10), clBlack);
  EXPECT_EQ(Pixel(57, 10), background);
  EXPECT_EQ(Pixel(79, 39), clBlack);
  EXPECT_EQ(Pixel(65, 25), background);
}

TEST_F(DesignerForm, EveryClassOfTheLibraryIsReadDesignedAndWrittenBackUnderItsOwnName) {
  // Builds a description with one bare object for each class in the table, named C0, C1 and so on,
  // so that component i of the opened form belongs to class i of the table.
  std::string text = "object Form1: TForm1\n";
  const std::vector<std::string>& classes = TDesigner::ComponentClasses();
  for (size_t i = 0; i < classes.size(); ++i)
    text += "  object C" + std::to_string(i) + ": " + classes[i] + "\n  end\n";
  WriteText(TempPath("all.form"), text + "end\n");
  TDesignedForm& form = OpenShown(TempPath("all.form"));
  // Asserted, since the loop below uses a component's index to look into the table. Equal counts
  // also show that no class adds parts of its own to the form's components.
  ASSERT_EQ(form.ComponentCount(), static_cast<int>(classes.size()));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    EXPECT_EQ(form.Components(i)->ClassName(), classes[static_cast<size_t>(i)]);
    EXPECT_TRUE(form.Components(i)->ComponentState().Contains(csDesigning));
  }
  // The loop above would pass with an empty table, so these names are looked for one by one.
  for (const char* name : {"TImageAni", "TBtnAni", "TPanelBmp", "TPanel", "TLabel", "TImage"})
    EXPECT_NE(std::find(classes.begin(), classes.end(), name), classes.end()) << name;
  Designer.Save();
  // The first save sets the text; opening that text again must describe the form in the same
  // bytes.
  const std::string once = ReadText(TempPath("all.form"));
  OpenShown(TempPath("all.form"));
  EXPECT_EQ(Designer.Description(), once);
}

TEST_F(DesignerForm, KeysGoToTheDesignerNotToTheControls) {
  const std::string file = CopyDemoForm();
  TDesignedForm& form = OpenShown(file);
  // In a running form Tab would move the focus to a control; here no control may become active.
  Headless->PressKey(form, VK_TAB);
  EXPECT_EQ(form.ActiveControl(), nullptr);
  Headless->Click(form, 50, 47);
  EXPECT_EQ(form.ActiveControl(), nullptr) << "a press gives a designed button no focus";
  // With the file gone, the text read back below can only come from the save that Ctrl+S makes.
  fs::remove(file);
  Headless->PressKey(form, 'S', {ssCtrl});
  // A save that failed would have shown an error box.
  EXPECT_TRUE(Headless->Boxes.empty());
  EXPECT_EQ(ReadText(file), Designer.Description()) << "Ctrl+S saved the form";
}

// The reader's own message, naming the line and the property; the form that was open stays, and
// no file is written or left behind.
TEST_F(DesignerForm, ABrokenDescriptionIsRefusedWithTheReadersMessage) {
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"unknown property", "object F: TForm1\n  object I: TImageAni\n    Bogus = 1\n  end\nend\n",
       "Error reading I.Bogus at line 3, column 5: Property does not exist"},
      {"unknown class", "object F: TForm1\n  object X: TNoSuchClass\n  end\nend\n",
       "Class TNoSuchClass not found at line 2, column 3"},
      {"value of another kind",
       "object F: TForm1\n  object I: TImageAni\n    Interval = 'fast'\n  end\nend\n",
       "Error reading I.Interval at line 3, column 5: Invalid property value"},
  };
  const std::string good = WriteStrips();
  // Kept as a reference so that its address can be compared later: the same form object must stay,
  // not one equal to it.
  TDesignedForm& open = OpenShown(good);
  const std::string openText = Designer.Description();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = TempPath("broken.form");
    WriteText(file, c.text);
    // Listed after the broken description is written, so a difference later can come only from the
    // attempt to open it.
    const std::set<std::string> files = FilesIn(TempDir);
    try {
      Designer.Open(file);
      // Records the failure without leaving the test, so the checks after the catch still run for
      // this case.
      ADD_FAILURE() << "read";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(Designer.Form(), &open);
    EXPECT_EQ(Designer.FileName(), good);
    EXPECT_EQ(Designer.Description(), openText);
    EXPECT_EQ(ReadText(file), c.text);
    EXPECT_EQ(FilesIn(TempDir), files);
  }
  try {
    Designer.Open(TempPath("none.form"));
    ADD_FAILURE() << "read";
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find("none.form"), std::string::npos) << e.Message();
  }
}

TEST_F(DesignerForm, SavedTwiceTheDescriptionIsTheSameBytes) {
  // Both descriptions are written before the first pass begins, so the listing of the folder holds
  // the files of both in each pass.
  for (const std::string& file : {WriteStrips(), CopyDemoForm()}) {
    SCOPED_TRACE(file);
    ::chmod(file.c_str(), 0640);
    const std::set<std::string> files = FilesIn(TempDir);
    OpenShown(file);
    Designer.Save();
    // The first save may lay the text out differently from the one opened; from then on a save
    // must change nothing.
    const std::string once = ReadText(file);
    OpenShown(file);
    Designer.Save();
    EXPECT_EQ(ReadText(file), once);
    EXPECT_EQ(FilesIn(TempDir), files) << "no temporary file is left";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits. A newly created file would
    // commonly get 0644, so 0640 shows whether the mode was carried over.
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its mode";
  }
  // The stored Play, the event names and the file the strip came from are all written back.
  const std::string strips = ReadText(TempPath("strips.form"));
  for (const char* line :
       {"    Play = True\n", "    OnChangeFrame = FrameChanged\n", "  OnCreate = StripsCreate\n",
        "    FileName = 'strip.bmp'\n", "object Strips: TStripForm\n"})
    EXPECT_NE(strips.find(line), std::string::npos) << line;
}

// A description's objects with their property lines, whatever the order of the lines.
std::string Outline(const TFormNode& node, const std::string& indent = "") {
  // The set sorts the lines: Outlined gives Height, Left, Play, Top, Width whatever order they
  // were written in. Children keep the order of the description, so a changed order of objects
  // still shows as a difference.
  std::set<std::string> lines;
  for (const TFormProp& p : node.Props)
    lines.insert(indent + "  " + p.Path + " = " + FormatValue(p.Value) + "\n");
  std::string out = indent + node.Name + ": " + node.ClassName + "\n";
  for (const std::string& line : lines)
    out += line;
  for (const TFormNode& child : node.Children)
    out += Outline(child, indent + "  ");
  return out;
}

// A label sizes itself to its text in the font at hand: its stored width is the one it shows.
TFormNode WithoutLabelWidths(TFormNode node) {
  // The node is taken by value, so the caller's tree keeps its widths.
  if (node.ClassName == "TLabel")
    std::erase_if(node.Props, [](const TFormProp& p) { return p.Path == "Width"; });
  // Each child is moved into the call and its stripped version put back in the same place, which
  // keeps the order of the children.
  for (TFormNode& child : node.Children)
    child = WithoutLabelWidths(std::move(child));
  return node;
}

TEST_F(DesignerForm, TheDemonstrationsDescriptionSavedReadsBackIntoTheSameForm) {
  const std::string file = CopyDemoForm();
  const std::string original = ReadText(file);
  OpenShown(file);
  // Taken before the save, to be compared with the form read back from the saved file.
  const std::string opened = Designer.Description();
  Designer.Save();
  const std::string saved = ReadText(file);
  // Compares parsed trees, not bytes, since the saved text may order its properties differently
  // from the original.
  EXPECT_EQ(Outline(WithoutLabelWidths(ParseFormText(saved))),
            Outline(WithoutLabelWidths(ParseFormText(original))));
  OpenShown(file);
  EXPECT_EQ(Designer.Description(), opened);
  EXPECT_EQ(Designer.Form()->ComponentCount(), 12);
}

TEST_F(DesignerForm, ANewFormIsSavedOnlyWhereAFileIsNamed) {
  Designer.New();
  // Without a file name the call throws; the same save asked for by Ctrl+S below must end in an
  // error box instead.
  EXPECT_THROW(Designer.Save(), EInvalidOperation);
  Designer.Form()->Show();
  Headless->PressKey(*Designer.Form(), 'S', {ssCtrl});
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Kind, mtError);

  // The folder "gone" is not created, so the file cannot be written there.
  const std::string lost = TempPath("gone/new.form");
  Designer.New(lost);
  EXPECT_FALSE(Designer.SaveReporting());
  // Two, because the box from the Ctrl+S above is still in the list.
  ASSERT_EQ(Headless->Boxes.size(), 2u);
  EXPECT_NE(Headless->Boxes[1].Text.find("Cannot write \"" + lost + "\""), std::string::npos)
      << Headless->Boxes[1].Text;

  const std::string file = TempPath("new.form");
  Designer.New(file);
  Designer.Save();
  const std::string saved = ReadText(file);
  EXPECT_EQ(saved.substr(0, saved.find('\n')), "object Form1: TForm1");
  Designer.Open(file);
  EXPECT_EQ(Designer.Description(), saved);
}

// What a finished run left behind: its exit code and the whole of its standard error.
struct TRun {
  int Status;
  std::string Err;
};

// Runs the program through the shell and waits for it, so the error text is complete when it is
// read. The inner quotes keep a path with spaces in one piece; callers quote the paths within args
// themselves.
TRun RunDesigner(const std::string& args, const std::string& errFile) {
  const std::string command = "'" BCDESIGN_PATH "' " + args + " 2>'" + errFile + "'";
  TRun r{};
  // The value system returns is a wait status, not the exit code, which has to be taken out of it.
  r.Status = WEXITSTATUS(std::system(command.c_str()));
  r.Err = ReadText(errFile);
  return r;
}

TEST_F(DesignerForm, TheProgramRefusesABrokenDescriptionWithTheReadersMessage) {
  const std::string broken = TempPath("broken.form");
  const std::string text = "object F: TForm1\n  object I: TImageAni\n    Bogus = 1\n  end\nend\n";
  WriteText(broken, text);
  const TRun refused = RunDesigner("--headless '" + broken + "'", TempPath("err.txt"));
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Err,
            "bcdesign: " + broken +
                ": Error reading I.Bogus at line 3, column 5: Property does not exist\n");
  // Refusing a description must leave it on disk as it was.
  EXPECT_EQ(ReadText(broken), text);
  // The same error file serves again: the shell empties it before the run, so the first run's
  // message cannot be mistaken for this one's.
  const TRun read = RunDesigner("--headless '" + CopyDemoForm() + "'", TempPath("err.txt"));
  EXPECT_EQ(read.Status, 0);
  EXPECT_EQ(read.Err, "");
}

}  // namespace
