// The file-open dialog over a small folder tree of the test's own: what it lists and in which
// order, going into folders and back up, every way of choosing a file and of cancelling, names
// it refuses, folders it cannot read, the bound on a large folder and what a screen reader reads.

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <BitmapControls/Dialogs.h>
#include <BitmapControls/Edit.h>
#include <BitmapControls/FileDialog.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/ListBox.h>
#include "TestSupport.h"

using namespace bc;

using ::testing::ElementsAreArray;
using ::testing::StartsWith;

namespace fs = std::filesystem;

namespace {

// Makes a file of one byte. Its folder must exist already, since ofstream creates none; the
// temporary stream closes the file at the end of the statement.
void Touch(const fs::path& path) {
  std::ofstream(path).put('x');
}

// In the coordinates of the control's parent, so the point can be clicked on the dialog just for
// controls placed directly on it.
TPoint Centre(const TControl& c) {
  return {c.Left() + c.Width() / 2, c.Top() + c.Height() / 2};
}

// The first line equal to the text, with the slash a folder's line ends in; -1 if there is none.
int IndexOf(const TListBox& list, const std::string& line) {
  const auto& items = list.Items();
  const auto at = std::find(items.begin(), items.end(), line);
  return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

// Builds a small folder tree, opens the real dialog over it and drives it with simulated keys and
// clicks while Execute is running. Run installs the test's function as the backend's modal hook,
// so checks on the open dialog belong inside that function and checks on the answer after Run. An
// ASSERT that fails in the function or in a helper leaves just that one, not the test.
class PlatformFileDialog : public HeadlessTest {
 protected:
  // tree/: folders Alpha, beta (with inner.png), zed (with deep.txt), a link to beta and a hidden
  // one; files of several extensions and cases, a hidden one, a FIFO and a dangling link.
  void SetUp() override {
    HeadlessTest::SetUp();
    Root = TempPath("tree");
    // The first of these also creates Root itself, and the files below need their folders to be
    // there.
    for (const char* folder : {"Alpha", "beta", "zed", ".hidden"})
      fs::create_directories(Root + "/" + folder);
    // Extensions in both cases test the filter, first letters in both cases test the sorting, and
    // names with a leading dot must not be listed.
    for (const char* file : {"b.png", "A.BMP", "c.txt", "d.PNG", "Readme", ".dot.png",
                             "beta/inner.png", "zed/deep.txt", ".hidden/x.png"})
      Touch(Root + "/" + file);
    fs::create_directory_symlink(Root + "/beta", Root + "/link");
    // The link's target does not exist. Its name ends in .png, as the FIFO's does, so no filter on
    // png leaves it out: it has to be left out for not being a file.
    fs::create_symlink(Root + "/nowhere", Root + "/gone.png");
    ASSERT_EQ(::mkfifo((Root + "/pipe.png").c_str(), 0600), 0);
  }

  // Shows the dialog over the tree and lets act drive it while it is open; what Execute gave. A
  // dialog act leaves open is answered mrOk with nothing chosen, as the headless backend does.
  bool Run(TOpenDialog& dialog, const std::function<void(TOpenDialog&)>& act) {
    // A test that sets InitialDir keeps its own. Otherwise Root stays in the dialog, so a second
    // Run of the same one starts there as well.
    if (dialog.InitialDir.empty()) dialog.InitialDir = Root;
    // The hook is called for message boxes too, while the dialog is still open beneath them; the
    // cast lets act run for the dialog alone.
    Headless->OnModal = [&act](TCustomForm& form) {
      // A message box the dialog shows is left to be closed with its OK.
      if (auto* d = dynamic_cast<TOpenDialog*>(&form)) act(*d);
    };
    const bool chosen = dialog.Execute();
    // The hook refers to act, which is gone once Run returns, so it must not stay installed.
    Headless->OnModal = nullptr;
    return chosen;
  }
  // Selects the list's line with the keyboard: Home, then Down until it is selected.
  void SelectByKeys(TOpenDialog& d, const std::string& line) {
    // Keys go to the active control, so with the focus elsewhere Home and Down would not reach the
    // list.
    ASSERT_EQ(d.ActiveControl(), d.FileList());
    Headless->PressKey(d, VK_HOME);
    // Bounded by the number of lines: a line that is not there ends in the failed check below and
    // not in an endless loop.
    for (size_t i = 0; i < d.FileList()->Items().size() && d.FileList()->Text() != line; ++i)
      Headless->PressKey(d, VK_DOWN);
    ASSERT_EQ(d.FileList()->Text(), line);
  }
  void DoubleClickLine(TOpenDialog& d, const std::string& line) {
    const TListBox& list = *d.FileList();
    const int index = IndexOf(list, line);
    ASSERT_GE(index, 0) << line;
    // ItemRect counts from the list's own corner, so the list's position is added to get a point
    // on the dialog. Both clicks use the point worked out beforehand, as the second may already
    // change the folder and its lines.
    const TRect r = list.ItemRect(index);
    const int x = list.Left() + (r.Left + r.Right) / 2, y = list.Top() + (r.Top + r.Bottom) / 2;
    Headless->Click(d, x, y);
    Headless->Click(d, x, y);
  }
  void ClickOn(TOpenDialog& d, const TControl& c) {
    const TPoint p = Centre(c);
    Headless->Click(d, p.X, p.Y);
  }
  // Tab from the list to the name field, then the name typed.
  void TypeName(TOpenDialog& d, const std::string& name) {
    // Needs the focus on the list, from which one Tab leads to the name field. Tests that call
    // this repeatedly have to put the focus back, and empty the field.
    Headless->PressKey(d, VK_TAB);
    ASSERT_EQ(d.ActiveControl(), d.NameEdit());
    Headless->TypeText(d, name);
  }

  std::string Root;
};

TEST_F(PlatformFileDialog, ListsTheWayUpThenFoldersThenMatchingFilesEachSortedCaseAside) {
  const std::vector<std::string> folders{"..", "Alpha/", "beta/", "link/", "zed/"};
  // Puts the files after the folder lines, which are the same whatever the filter: it applies to
  // files and not to folders.
  const auto with = [&folders](std::vector<std::string> files) {
    std::vector<std::string> lines = folders;
    lines.insert(lines.end(), files.begin(), files.end());
    return lines;
  };
  struct TCase {
    std::vector<std::string> Filter;
    std::vector<std::string> Lines;
  };
  // Upper and lower case count as equal, both in sorting, where Readme comes after d.PNG, and in
  // the filter, where "PNG" finds b.png and "png" finds d.PNG. An empty filter lets through every
  // file, also Readme, which has no extension. The hidden names, the FIFO and the dangling link
  // turn up in no case.
  const TCase cases[] = {
      {{}, with({"A.BMP", "b.png", "c.txt", "d.PNG", "Readme"})},
      {{"png"}, with({"b.png", "d.PNG"})},
      {{"PNG", "bmp"}, with({"A.BMP", "b.png", "d.PNG"})},
      {{"txt"}, with({"c.txt"})},
      {{"gif"}, folders},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Filter));
    TOpenDialog dialog;
    dialog.Filter = c.Filter;
    Run(dialog, [&](TOpenDialog& d) {
      EXPECT_THAT(d.FileList()->Items(), ElementsAreArray(c.Lines));
      EXPECT_EQ(d.Folder(), Root);
      EXPECT_EQ(d.FolderLabel()->Caption(), Root);
      // Nothing is selected at first, so the name field has nothing to take over.
      EXPECT_EQ(d.FileList()->ItemIndex(), -1);
      EXPECT_EQ(d.ActiveControl(), d.FileList()) << "the list has the focus first";
    });
  }
  // At the root there is no way up.
  TOpenDialog dialog;
  dialog.InitialDir = "/";
  Run(dialog, [](TOpenDialog& d) {
    EXPECT_EQ(d.Folder(), "/");
    // Items()[0] below needs at least one line.
    ASSERT_FALSE(d.FileList()->Items().empty());
    EXPECT_NE(d.FileList()->Items()[0], "..");
  });
}

TEST_F(PlatformFileDialog, FoldersAreEnteredByEnterDoubleClickAndTypedNameAndLeftByTheWayUp) {
  TOpenDialog dialog;
  const bool chosen = Run(dialog, [&](TOpenDialog& d) {
    const std::vector<std::string> beta{"..", "inner.png"};
    // The focus must be back on the list after each folder entered from it, since SelectByKeys
    // checks this before it presses a key.
    SelectByKeys(d, "beta/");
    EXPECT_EQ(d.NameEdit()->Text(), "beta/") << "a selected folder's name goes into the field";
    Headless->PressKey(d, VK_RETURN);
    EXPECT_EQ(d.Folder(), Root + "/beta");
    EXPECT_EQ(d.FolderLabel()->Caption(), Root + "/beta");
    EXPECT_THAT(d.FileList()->Items(), ElementsAreArray(beta));
    EXPECT_EQ(d.NameEdit()->Text(), "") << "a new folder starts with an empty field";
    SelectByKeys(d, "..");
    Headless->PressKey(d, VK_RETURN);
    EXPECT_EQ(d.Folder(), Root);
    EXPECT_EQ(d.FileList()->Text(), "beta/") << "back up, the folder left is selected";
    // The mouse: a double click on a folder, then on the way up.
    DoubleClickLine(d, "Alpha/");
    EXPECT_EQ(d.Folder(), Root + "/Alpha");
    EXPECT_THAT(d.FileList()->Items(), ElementsAreArray({".."}));
    DoubleClickLine(d, "..");
    EXPECT_EQ(d.Folder(), Root);
    // A link to a folder is a folder.
    DoubleClickLine(d, "link/");
    // The path keeps the link's name and is not resolved to beta, though the lines are beta's.
    EXPECT_EQ(d.Folder(), Root + "/link");
    EXPECT_THAT(d.FileList()->Items(), ElementsAreArray(beta));
    // Typed names, relative to the folder shown and absolute.
    TypeName(d, "../zed/");
    Headless->PressKey(d, VK_RETURN);
    EXPECT_EQ(d.Folder(), Root + "/zed");
    EXPECT_THAT(d.FileList()->Items(), ElementsAreArray({"..", "deep.txt"}));
    // Typed without TypeName, because the focus is still in the name field after Enter there; a
    // Tab would move it on to Open. The field was emptied on entering zed, so the path is not
    // added to the old name.
    Headless->TypeText(d, Root + "/beta");
    Headless->PressKey(d, VK_RETURN);
    EXPECT_EQ(d.Folder(), Root + "/beta");
    EXPECT_EQ(d.ModalResult(), mrNone) << "going into folders answers nothing";
    EXPECT_TRUE(Headless->Boxes.empty());
  });
  // The dialog was left open and then answered mrOk by the backend, but without a file Execute
  // must still give false.
  EXPECT_FALSE(chosen);
  EXPECT_EQ(dialog.FileName(), "");
}

TEST_F(PlatformFileDialog, AFileIsChosenByEnterDoubleClickOpenAndATypedName) {
  // Choose does the choosing in the open dialog; File is the path expected, relative to Root.
  struct TWay {
    const char* Name;
    std::function<void(TOpenDialog&)> Choose;
    std::string File;
  };
  // Between them the cases use list, field and button. The second Tab from the list reaches Open,
  // as the name field comes between. "zed/../Readme" must come out as Root/Readme, since FileName
  // is compared as text and not as the file it leads to.
  const TWay ways[] = {
      {"Enter on a file in the list",
       [this](TOpenDialog& d) {
         SelectByKeys(d, "d.PNG");
         Headless->PressKey(d, VK_RETURN);
       },
       "d.PNG"},
      {"double click", [this](TOpenDialog& d) { DoubleClickLine(d, "b.png"); }, "b.png"},
      {"a click on Open",
       [this](TOpenDialog& d) {
         SelectByKeys(d, "c.txt");
         EXPECT_EQ(d.NameEdit()->Text(), "c.txt") << "a selected file's name goes into the field";
         ClickOn(d, *d.OpenButton());
       },
       "c.txt"},
      {"Tab to Open, Enter",
       [this](TOpenDialog& d) {
         SelectByKeys(d, "A.BMP");
         Headless->PressKey(d, VK_TAB);
         Headless->PressKey(d, VK_TAB);
         ASSERT_EQ(d.ActiveControl(), d.OpenButton());
         Headless->PressKey(d, VK_RETURN);
       },
       "A.BMP"},
      {"a relative name typed",
       [this](TOpenDialog& d) {
         TypeName(d, "beta/inner.png");
         Headless->PressKey(d, VK_RETURN);
       },
       "beta/inner.png"},
      {"a name typed through the way up",
       [this](TOpenDialog& d) {
         TypeName(d, "zed/../Readme");
         Headless->PressKey(d, VK_RETURN);
       },
       "Readme"},
      {"an absolute name typed, whatever the filter",
       [this](TOpenDialog& d) {
         TypeName(d, Root + "/zed/deep.txt");
         ClickOn(d, *d.OpenButton());
       },
       "zed/deep.txt"},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    TOpenDialog dialog;
    dialog.Filter = {"png", "bmp", "txt"};
    EXPECT_TRUE(Run(dialog, [&](TOpenDialog& d) {
      way.Choose(d);
      // Has to be checked here, while act runs: a dialog left open is answered mrOk afterwards
      // too, so the result alone would not show which of the two happened.
      EXPECT_EQ(d.ModalResult(), mrOk) << "answered at once";
    }));
    EXPECT_EQ(dialog.FileName(), Root + "/" + way.File);
    EXPECT_TRUE(Headless->Boxes.empty());
  }
}

TEST_F(PlatformFileDialog, ANameThatIsNoFileIsRefusedWithAMessageAndTheDialogStays) {
  // Typed goes into the field; Shown is the full path the message must give.
  struct TCase {
    const char* Typed;
    std::string Shown;
  };
  // Two names do not exist under Root, one is a FIFO, one a link that leads nowhere, and one is
  // absolute. Relative names are shown joined to the folder, and the absolute one as typed.
  const TCase cases[] = {
      {"nope.png", Root + "/nope.png"},       {"Alpha/nothing", Root + "/Alpha/nothing"},
      {"pipe.png", Root + "/pipe.png"},       {"gone.png", Root + "/gone.png"},
      {"/nowhere/at/all", "/nowhere/at/all"},
  };
  TOpenDialog dialog;
  EXPECT_TRUE(Run(dialog, [&](TOpenDialog& d) {
    for (const TCase& c : cases)
      for (const bool byOpen : {false, true}) {
        SCOPED_TRACE(std::string(c.Typed) + (byOpen ? ", Open" : ", Enter"));
        Headless->Boxes.clear();
        TypeName(d, c.Typed);
        if (byOpen)
          ClickOn(d, *d.OpenButton());
        else
          Headless->PressKey(d, VK_RETURN);
        // The message box has been closed with its OK by now, as Run's hook leaves it alone.
        ASSERT_EQ(Headless->Boxes.size(), 1u);
        EXPECT_EQ(Headless->Boxes[0].Text, "No such file: " + c.Shown);
        EXPECT_EQ(Headless->Boxes[0].Kind, mtError);
        EXPECT_EQ(d.ModalResult(), mrNone) << "the dialog stays open";
        EXPECT_EQ(d.Folder(), Root);
        EXPECT_EQ(d.NameEdit()->Text(), c.Typed) << "the name is kept to be mended";
        // Readies the next round: TypeName starts from the list and expects an empty field, but a
        // refused name stays in it.
        d.NameEdit()->SetText("");
        d.FileList()->SetFocus();
      }
    // A file gone since the folder was read is refused when chosen in the list.
    Headless->Boxes.clear();
    // The list still has the line after the file is removed, so the check must be made at the
    // moment of choosing and not rely on what was read earlier.
    SelectByKeys(d, "c.txt");
    fs::remove(Root + "/c.txt");
    Headless->PressKey(d, VK_RETURN);
    ASSERT_EQ(Headless->Boxes.size(), 1u);
    EXPECT_EQ(Headless->Boxes[0].Text, "No such file: " + Root + "/c.txt");
    EXPECT_EQ(d.ModalResult(), mrNone);
    // And a file is still chosen afterwards.
    DoubleClickLine(d, "b.png");
  }));
  EXPECT_EQ(dialog.FileName(), Root + "/b.png");
}

TEST_F(PlatformFileDialog, EscapeCancelAndTheWindowsCloseChooseNothingAndKeepTheFileName) {
  TOpenDialog dialog;
  // A first successful choice gives FileName a value, which each way of cancelling must then leave
  // as it is.
  ASSERT_TRUE(Run(dialog, [this](TOpenDialog& d) { DoubleClickLine(d, "b.png"); }));
  const std::string first = Root + "/b.png";
  ASSERT_EQ(dialog.FileName(), first);
  struct TWay {
    const char* Name;
    std::function<void(TOpenDialog&)> Cancel;
  };
  // Some ways name or select c.txt before cancelling, so a dialog that stored the name too early
  // would end up with c.txt instead of b.png.
  const TWay ways[] = {
      {"Escape in the list",
       [this](TOpenDialog& d) {
         SelectByKeys(d, "c.txt");
         Headless->PressKey(d, VK_ESCAPE);
       }},
      {"Escape in the field with a name typed",
       [this](TOpenDialog& d) {
         TypeName(d, "c.txt");
         Headless->PressKey(d, VK_ESCAPE);
       }},
      {"a click on Cancel",
       [this](TOpenDialog& d) {
         SelectByKeys(d, "c.txt");
         ClickOn(d, *d.CancelButton());
       }},
      {"Tab to Cancel, Space",
       [this](TOpenDialog& d) {
         SelectByKeys(d, "c.txt");
         // The three Tabs pass the name field and Open and end at Cancel.
         for (int i = 0; i < 3; ++i)
           Headless->PressKey(d, VK_TAB);
         ASSERT_EQ(d.ActiveControl(), d.CancelButton());
         Headless->PressKey(d, VK_SPACE);
       }},
      {"the window's close button", [this](TOpenDialog& d) { Headless->CloseWindow(d); }},
      {"left unanswered", [](TOpenDialog&) {}},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    EXPECT_FALSE(Run(dialog, [&](TOpenDialog& d) {
      // The same dialog object is used throughout, so this also shows that a name from the last
      // time is not carried over.
      EXPECT_EQ(d.NameEdit()->Text(), "") << "shown again, the field starts empty";
      way.Cancel(d);
    }));
    EXPECT_EQ(dialog.FileName(), first);
  }
  EXPECT_TRUE(Headless->Boxes.empty());
}

TEST_F(PlatformFileDialog, AFolderThatCannotBeReadShowsItsErrorAndKeepsTheListing) {
  TOpenDialog dialog;
  Run(dialog, [&](TOpenDialog& d) {
    // A copy and not a reference, as it is compared with the list after the failed attempt.
    const std::vector<std::string> lines = d.FileList()->Items();
    // Gone since it was listed: entering it fails as reading it does.
    SelectByKeys(d, "zed/");
    fs::remove_all(Root + "/zed");
    Headless->PressKey(d, VK_RETURN);
    // The label shows the error in place of the path. What follows the colon is the system's
    // reason and is left out of the check.
    EXPECT_THAT(d.FolderLabel()->Caption(), StartsWith("Cannot read " + Root + "/zed: "));
    // Folder and lines change together or not at all: had one gone over to zed, the lines would no
    // longer belong to the folder.
    EXPECT_EQ(d.Folder(), Root);
    EXPECT_EQ(d.FileList()->Items(), lines);
    EXPECT_EQ(d.ModalResult(), mrNone);
    // The next folder that can be read is shown as ever.
    DoubleClickLine(d, "beta/");
    EXPECT_EQ(d.FolderLabel()->Caption(), Root + "/beta");
  });
  // A first folder that cannot be read is shown empty but for the way up, which works.
  dialog.InitialDir = Root + "/missing";
  EXPECT_TRUE(Run(dialog, [&](TOpenDialog& d) {
    EXPECT_THAT(d.FolderLabel()->Caption(), StartsWith("Cannot read " + Root + "/missing: "));
    // Unlike a folder entered later, the first one has no earlier listing to fall back on, so the
    // missing folder itself becomes the one shown.
    EXPECT_EQ(d.Folder(), Root + "/missing");
    EXPECT_THAT(d.FileList()->Items(), ElementsAreArray({".."}));
    SelectByKeys(d, "..");
    // The way up follows from the path and not from reading the folder: Root/missing leads to Root
    // although it does not exist.
    Headless->PressKey(d, VK_RETURN);
    EXPECT_EQ(d.Folder(), Root);
    DoubleClickLine(d, "Readme");
  }));
  EXPECT_EQ(dialog.FileName(), Root + "/Readme");
}

TEST_F(PlatformFileDialog, AFolderWithoutReadPermissionShowsItsError) {
  // Root may read a folder of any mode, so the error would not appear.
  if (::geteuid() == 0)
    GTEST_SKIP() << "running as root, where a folder's mode does not stop reading it";
  // With mode 0 Alpha can be seen in Root but not read. This comes before the dialog opens, so the
  // first listing must have its line all the same, or DoubleClickLine below would fail.
  ASSERT_EQ(::chmod((Root + "/Alpha").c_str(), 0), 0);
  TOpenDialog dialog;
  Run(dialog, [&](TOpenDialog& d) {
    const std::vector<std::string> lines = d.FileList()->Items();
    DoubleClickLine(d, "Alpha/");
    EXPECT_THAT(d.FolderLabel()->Caption(), StartsWith("Cannot read " + Root + "/Alpha: "));
    EXPECT_EQ(d.Folder(), Root);
    EXPECT_EQ(d.FileList()->Items(), lines);
  });
  // The folder is removed with the test's temporary folder.
  ::chmod((Root + "/Alpha").c_str(), 0700);
}

TEST_F(PlatformFileDialog, ALargeFolderIsListedUpToTheBoundWithALineCountingTheRest) {
  const std::string many = Root + "/many";
  // Two folders and ten png files make the twelve entries. The hidden file and the txt file must
  // not be counted among those left out either.
  fs::create_directories(many + "/sub1");
  fs::create_directories(many + "/sub2");
  for (int i = 0; i < 10; ++i)
    Touch(many + "/f" + std::to_string(i) + ".png");
  Touch(many + "/.hidden.png");
  Touch(many + "/other.txt");
  // Of twelve entries listed (the hidden one and the one the filter leaves out are none).
  struct TCase {
    size_t Max;
    std::string LastLine;
  };
  // 12 - 5 = 7 and 12 - 11 = 1 are left out. At 12 the bound is met exactly and no counting line
  // may appear. The default bound must be 12 or more for its case to hold.
  const TCase cases[] = {
      {5, "(7 more not shown)"},
      {11, "(1 more not shown)"},
      {12, ""},
      {TOpenDialog::DefaultMaxEntries, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Max);
    TOpenDialog dialog;
    dialog.InitialDir = many;
    dialog.Filter = {"png"};
    dialog.MaxEntries = c.Max;
    Run(dialog, [&](TOpenDialog& d) {
      const auto& lines = d.FileList()->Items();
      const size_t listed = std::min<size_t>(c.Max, 12);
      // One line for the way up, which the bound does not count, then the entries, then 1 more if
      // a counting line is expected. With Max 5 that makes 1 + 5 + 1 = 7 lines.
      ASSERT_EQ(lines.size(), 1 + listed + !c.LastLine.empty());
      // Entries and lines run in parallel, so the last entry tells what kind the last line is.
      ASSERT_EQ(d.Entries().size(), lines.size());
      if (c.LastLine.empty()) {
        EXPECT_NE(d.Entries().back().Kind, fekLeftOut);
        // Leaves this case's function alone; the loop goes on with the next bound.
        return;
      }
      EXPECT_EQ(lines.back(), c.LastLine);
      EXPECT_EQ(d.Entries().back().Kind, fekLeftOut);
      // The counting line is neither a file nor a folder.
      Headless->PressKey(d, VK_END);
      EXPECT_EQ(d.NameEdit()->Text(), "");
      Headless->PressKey(d, VK_RETURN);
      EXPECT_EQ(d.ModalResult(), mrNone);
      EXPECT_EQ(d.Folder(), many);
      EXPECT_TRUE(Headless->Boxes.empty());
    });
  }
}

TEST_F(PlatformFileDialog, TabMovesAroundAndAScreenReaderReadsEachPart) {
  TOpenDialog dialog;
  dialog.Title = "Choose a picture";
  Run(dialog, [&](TOpenDialog& d) {
    // Starts after the list, which has the focus first, and ends with it, so the round is closed
    // and SelectByKeys can use the list below.
    const TControl* const order[] = {d.NameEdit(), d.OpenButton(), d.CancelButton(), d.FileList()};
    for (const TControl* next : order) {
      Headless->PressKey(d, VK_TAB);
      EXPECT_EQ(d.ActiveControl(), next);
    }
    // Both the list and the name field now stand for b.png, which is why they have the same name
    // in the parts expected.
    SelectByKeys(d, "b.png");
    const TAccessibleNode tree = AccessibleTree(d);
    EXPECT_EQ(tree.Info.Role, arFrame);
    EXPECT_EQ(tree.Info.Name, "Choose a picture");
    struct TPart {
      TAccessibleRole Role;
      std::string Name;
      bool Described;
    };
    // In the order of the tree's children, which differs from the Tab order: the label comes first
    // and the list before the field. Described says whether the part has a description, not what
    // it reads.
    const TPart parts[] = {{arLabel, Root, false},
                           {arList, "b.png", true},
                           {arText, "b.png", true},
                           {arPushButton, "Open", false},
                           {arPushButton, "Cancel", false}};
    // Comes before the loop, which uses the same index for both.
    ASSERT_EQ(tree.Children.size(), std::size(parts));
    for (size_t i = 0; i < std::size(parts); ++i) {
      SCOPED_TRACE(i);
      const TAccessible& info = tree.Children[i].Info;
      EXPECT_EQ(info.Role, parts[i].Role);
      EXPECT_EQ(info.Name, parts[i].Name);
      EXPECT_EQ(!info.Description.empty(), parts[i].Described);
    }
    EXPECT_TRUE(tree.Children[1].Info.States.Contains(asFocused));
    // The reader's click on Open chooses the file named.
    EXPECT_TRUE(tree.Children[3].Control->AccessibleClick());
    EXPECT_EQ(d.ModalResult(), mrOk);
  });
  EXPECT_EQ(dialog.FileName(), Root + "/b.png");
}

}  // namespace
