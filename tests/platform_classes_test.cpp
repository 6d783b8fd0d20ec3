// Ownership and parenting of components, the run-time helpers and the published-property
// tables with their storing rule.

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <BitmapControls/Classes.h>
#include <BitmapControls/Controls.h>
#include <BitmapControls/Properties.h>
#include <BitmapControls/SysUtils.h>
#include "TestSupport.h"

using namespace bc;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

// Records its name in a shared log as its destruction begins, before its own components go.
template <class TBase>
class TLoggedAs : public TBase {
 public:
  TLoggedAs(TComponent* owner, std::string name, std::vector<std::string>& log)
      : TBase(owner), FLog(log) {
    this->SetName(std::move(name));
  }
  ~TLoggedAs() override { FLog.push_back(this->Name()); }

 private:
  std::vector<std::string>& FLog;
};
using TLogged = TLoggedAs<TComponent>;
using TLoggedControl = TLoggedAs<TGraphicControl>;

}  // namespace

class PlatformComponent : public HeadlessTest {};

TEST_F(PlatformComponent, OwnerDestroysWhatItOwnsLastCreatedFirst) {
  std::vector<std::string> log;
  auto* owner = new TLogged(nullptr, "owner", log);
  new TLogged(owner, "a", log);
  auto* b = new TLogged(owner, "b", log);
  new TLogged(b, "b1", log);
  new TLogged(owner, "c", log);
  ASSERT_EQ(owner->ComponentCount(), 3);
  delete owner;
  // Last created first; b takes its own component with it before a goes.
  EXPECT_THAT(log, ElementsAre("owner", "c", "b", "b1", "a"));
}

TEST_F(PlatformComponent, DestroyedDirectlyLeavesItsOwnersList) {
  std::vector<std::string> log;
  auto owner = std::make_unique<TLogged>(nullptr, "owner", log);
  auto* a = new TLogged(owner.get(), "a", log);
  new TLogged(owner.get(), "b", log);
  delete a;
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0)->Name(), "b");
  EXPECT_EQ(owner->FindComponent("A"), nullptr);
  EXPECT_NE(owner->FindComponent("B"), nullptr);
  owner.reset();
  // The owner did not destroy the one already gone a second time.
  EXPECT_THAT(log, ElementsAre("a", "owner", "b"));
}

TEST_F(PlatformComponent, DestroyedControlLeavesItsParentsControls) {
  std::vector<std::string> log;
  auto* panel = new TWinControl(Form);
  panel->SetParent(Form);
  auto* g1 = new TLoggedControl(Form, "g1", log);
  auto* g2 = new TLoggedControl(Form, "g2", log);
  g1->SetParent(panel);
  g2->SetParent(panel);
  auto* inner = new TWinControl(Form);
  inner->SetParent(panel);
  ASSERT_EQ(panel->ControlCount(), 3);

  delete g1;
  ASSERT_EQ(panel->ControlCount(), 2);
  EXPECT_EQ(panel->Controls(0), g2);
  EXPECT_EQ(panel->Controls(1), inner);
  delete inner;
  ASSERT_EQ(panel->ControlCount(), 1);
  EXPECT_EQ(panel->Controls(0), g2);
  EXPECT_THROW(panel->Controls(1), EInvalidOperation);

  const int formControls = Form->ControlCount();
  delete panel;
  EXPECT_EQ(Form->ControlCount(), formControls - 1);
  // g2 is owned by the form, not by its parent: it stays, without a parent.
  EXPECT_EQ(g2->Parent(), nullptr);
  Settle();
  delete g2;
  EXPECT_THAT(log, ElementsAre("g1", "g2"));
}

TEST_F(PlatformComponent, ReparentingMovesTheControlBetweenLists) {
  auto* left = new TWinControl(Form);
  auto* right = new TWinControl(Form);
  left->SetParent(Form);
  right->SetParent(Form);
  auto* child = new TGraphicControl(Form);
  child->SetParent(left);
  child->SetParent(right);
  EXPECT_EQ(left->ControlCount(), 0);
  ASSERT_EQ(right->ControlCount(), 1);
  EXPECT_EQ(right->Controls(0), child);
  EXPECT_EQ(child->Parent(), right);
  EXPECT_THROW(right->SetParent(right), EInvalidOperation);
}

TEST_F(PlatformComponent, ParentFormIsFoundThroughNestedParents) {
  auto* panel = new TWinControl(Form);
  panel->SetParent(Form);
  auto* child = new TGraphicControl(Form);
  child->SetParent(panel);
  auto* loose = new TGraphicControl(Form);
  EXPECT_EQ(GetParentForm(child), Form);
  EXPECT_EQ(GetParentForm(Form), Form);
  EXPECT_EQ(GetParentForm(loose), nullptr);
  EXPECT_TRUE(Form->HandleAllocated());
  EXPECT_TRUE(Form->Active());
}

// ---- Run-time helpers ----

class PlatformSysUtils : public HeadlessTest {};

TEST_F(PlatformSysUtils, FileExistsOnlyForRegularFiles) {
  const std::string file = TempPath("present.bin");
  WriteFile(file, {1, 2, 3});
  std::filesystem::create_directories(TempPath("folder"));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(TempPath("folder")));
  EXPECT_FALSE(FileExists(TempPath("missing.bin")));
  EXPECT_FALSE(FileExists(""));
}

struct TCompareCase {
  const char* A;
  const char* B;
  int Sign;
};

TEST(PlatformSysUtilsCompareText, IgnoresTheCaseOfAsciiLettersOnly) {
  const TCompareCase cases[] = {
      {"", "", 0},
      {"BtnAni1", "btnani1", 0},
      {"abcxyz", "ABCXYZ", 0},
      {"a", "b", -1},
      {"B", "a", 1},
      {"abc", "ab", 1},
      {"", "a", -1},
      // Letters compare as upper case, so 'a' sorts before '['.
      {"a", "[", -1},
      // Bytes outside a..z keep their value: Latin-1 umlauts differ by case.
      {"\xE4", "\xC4", 1},
      {"\xC3\xA4", "\xC3\x84", 1},
  };
  for (const auto& c : cases) {
    const int r = CompareText(c.A, c.B);
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << '"' << c.A << "\" vs \"" << c.B << '"';
    const int back = CompareText(c.B, c.A);
    EXPECT_EQ((back > 0) - (back < 0), -c.Sign) << '"' << c.B << "\" vs \"" << c.A << '"';
  }
}

TEST(PlatformSysUtilsFileNames, ExtractFileNameKeepsThePartAfterTheLastSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Sounds\\Click.wav", "Click.wav"},
      {"/usr/share/sounds/hover.wav", "hover.wav"},
      {"mixed/dir\\name.bmp", "name.bmp"},
      {"C:strip.bmp", "strip.bmp"},
      {"strip.bmp", "strip.bmp"},
      {"folder/", ""},
      {"", ""},
  };
  for (const auto& [path, name] : cases)
    EXPECT_EQ(ExtractFileName(path), name) << path;
}

TEST(PlatformSysUtilsUpperCase, ChangesOnlyAsciiLowerCaseLetters) {
  EXPECT_EQ(UpperCase("abc xyz_09{`}"), "ABC XYZ_09{`}");
  EXPECT_EQ(UpperCase("MiXeD"), "MIXED");
  EXPECT_EQ(UpperCase("\xE4\xC3\xA9"), "\xE4\xC3\xA9");
  EXPECT_EQ(UpperCase(""), "");
}

// ---- Published properties ----

using TStored = std::vector<std::pair<std::string, std::string>>;

struct TStoreCase {
  const char* Name;
  std::function<void(TControl&)> Setup;
  TStored Expected;
};

class PlatformStoredProperties : public HeadlessTest {};

TEST_F(PlatformStoredProperties, ControlFollowsTheStoringRule) {
  const TStoreCase cases[] = {
      // Left, Top, Width and Height have no default: always written, even 0.
      {"fresh", [](TControl&) {}, {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}}},
      {"bounds and tag",
       [](TControl& c) {
         c.SetBounds(5, -3, 40, 20);
         c.SetTag(7);
       },
       {{"Tag", "7"}, {"Left", "5"}, {"Top", "-3"}, {"Width", "40"}, {"Height", "20"}}},
      {"known cursor",
       [](TControl& c) { c.SetCursor(crHandPoint); },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}, {"Cursor", "crHandPoint"}}},
      {"cursor without a name",
       [](TControl& c) { c.SetCursor(-5); },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}, {"Cursor", "-5"}}},
      {"cursor back to its default",
       [](TControl& c) {
         c.SetCursor(crHandPoint);
         c.SetCursor(crDefault);
       },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}}},
      {"hint with a quote",
       [](TControl& c) { c.SetHint("It's on"); },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}, {"Hint", "'It''s on'"}}},
      {"hint with a line break",
       [](TControl& c) { c.SetHint("a\nb"); },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}, {"Hint", "'a'#10'b'"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TControl control(nullptr);
    c.Setup(control);
    EXPECT_EQ(StoredProperties(control), c.Expected);
  }
}

TEST_F(PlatformStoredProperties, ComponentStoresItsTagOnlyWhenNotDefault) {
  TComponent c(nullptr);
  c.SetName("Timer1");
  // The name belongs to the object header, not to the property lines.
  EXPECT_THAT(StoredProperties(c), IsEmpty());
  c.SetTag(-2);
  EXPECT_THAT(StoredProperties(c), ElementsAre(Pair("Tag", "-2")));
}

TEST_F(PlatformStoredProperties, PlatformEntriesWithDefaultsAndOwnRules) {
  struct TEntryCase {
    const char* Name;
    TPropInfo Info;
    std::function<void(TWinControl&)> Change;
    const char* Text;
  };
  const TEntryCase cases[] = {
      {"Visible", ControlProps::Visible(), [](TWinControl& c) { c.SetVisible(false); }, "False"},
      {"Enabled", ControlProps::Enabled(), [](TWinControl& c) { c.SetEnabled(false); }, "False"},
      {"Align", ControlProps::Align(), [](TWinControl& c) { c.SetAlign(alClient); }, "alClient"},
      {"Color", ControlProps::Color(), [](TWinControl& c) { c.SetColor(clRed); }, "clRed"},
      {"Color", ControlProps::Color(), [](TWinControl& c) { c.SetColor(0x123456); }, "1193046"},
      // ShowHint is stored when the control's own setting counts, whatever its value.
      {"ShowHint", ControlProps::ShowHint(), [](TWinControl& c) { c.SetShowHint(false); }, "False"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TWinControl panel(nullptr);
    EXPECT_FALSE(c.Info.IsStored(panel)) << c.Name;
    c.Change(panel);
    EXPECT_TRUE(c.Info.IsStored(panel)) << c.Name;
    EXPECT_EQ(c.Info.ValueText(panel), c.Text) << c.Name;
  }
}

TEST_F(PlatformStoredProperties, RepublishedPropertyKeepsItsPlace) {
  TPropList list(TControl::ClassProperties(), {});
  list.Republish("Width", [](TPropInfo& p) { p.Default = 30; });
  ASSERT_EQ(list.size(), TControl::ClassProperties().size());
  EXPECT_EQ(list[4].Name, "Width");
  EXPECT_EQ(list.Find("width"), &list[4]);
  TControl control(nullptr);
  control.SetWidth(30);
  EXPECT_FALSE(list[4].IsStored(control));
  control.SetWidth(31);
  EXPECT_TRUE(list[4].IsStored(control));
  EXPECT_THROW(list.Republish("Missing", [](TPropInfo&) {}), EInvalidOperation);
}
