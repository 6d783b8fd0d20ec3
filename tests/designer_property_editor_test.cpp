// The object inspector's core: the selection's shared properties as the writer stores them, and
// edits of every kind written through the reader's writers as one change, refused with the
// reader's message and nothing left of them.

#include <algorithm>
#include <filesystem>

#include <BitmapControls/BtnAni.h>
#include <BitmapControls/ImageAni.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/Picture.h>
#include "DesignerFixture.h"
#include "PropertyEditor.h"

namespace fs = std::filesystem;

namespace {

// Two buttons that differ in their places and handlers, a label with a font of its own and a
// quote in its caption, an image without a picture and a timer.
const char* const kShop = R"(object Shop: TForm1
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  Caption = 'Shop'
  OnCreate = ShopCreate
  object Title: TLabel
    Left = 8
    Top = 8
    Width = 80
    Height = 13
    Caption = 'It''s open'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -11
    Font.Name = 'Sans'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Go: TBtnAni
    Left = 8
    Top = 40
    FrameCount = 2
    OnClick = GoClick
  end
  object Stop: TBtnAni
    Left = 60
    Top = 40
    FrameCount = 3
  end
  object Shot: TImageAni
    Left = 120
    Top = 40
    Width = 50
    Height = 50
  end
  object Tick: TTimer
  end
end
)";

// The common start of the tests: a form opened from a file and an editor on the same designer. The
// helpers go by name and ask Editor.Rows() anew at each call, so a test has only to change the
// selection or apply an edit and ask again.
class DesignerPropertyEditor : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Designer.Open(Write("shop.form", kShop));
    Settle();
    // Taken from the writer once the form has settled, not from kShop, so later comparisons do not
    // hang on how the text above is laid out.
    Original = Designer.Description();
  }
  // Throws instead of returning null, so a misspelt name ends the test with that name in the
  // message.
  TComponent& Component(const char* name) {
    TComponent* c = Form().FindComponent(name);
    if (!c) throw std::runtime_error(std::string("no ") + name);
    return *c;
  }
  void SelectNamed(const Names& names) {
    std::vector<TComponent*> components;
    for (const std::string& n : names)
      components.push_back(&Component(n.c_str()));
    Designer.SelectComponents(components);
  }
  // A copy of the row as it stands now, or nullopt when the selection has no such row, which is
  // how the tests check that a property is left out.
  std::optional<TPropertyRow> Row(const std::string& name) {
    for (TPropertyRow& row : Editor.Rows())
      if (row.Name == name) return row;
    return std::nullopt;
  }
  // The row's value as a description line holds it: a string quoted.
  std::string RowLine(const std::string& name) {
    // A missing row becomes a text of its own, so a failed comparison names the property. A string
    // is quoted again: Title's caption reads It's open in the row and 'It''s open' here.
    const std::optional<TPropertyRow> row = Row(name);
    if (!row) return "no row " + name;
    return row->Kind == TPropKind::String ? QuoteString(row->Value) : row->Value;
  }
  Names RowNames() {
    Names names;
    for (const TPropertyRow& row : Editor.Rows())
      names.push_back(row.Name);
    return names;
  }
  // The message of what Apply refused, or "" when it was applied.
  std::string Refusal(const std::string& property, const std::string& text) {
    // Only the library's Exception counts as a refusal; anything else thrown goes on and fails the
    // test.
    try {
      Editor.Apply(property, text);
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  // Made before SetUp opens the form, so it holds on to the designer and must find the form and
  // the selection when it is asked, not when it is constructed.
  TPropertyEditor Editor{Designer};
  std::string Original;
};

// What gives a property its row: a getter to show it and a way to write it, either a setter or a
// link. An entry with a getter alone is left out of the expected rows.
bool Writable(const TPropInfo& p) {
  return p.Get && (p.Set || p.Link);
}

TEST_F(DesignerPropertyEditor, RowsFollowTheTableWithTheValuesTheWriterStores) {
  for (const char* name : {"Title", "Go"}) {
    SCOPED_TRACE(name);
    TComponent& c = Component(name);
    SelectNamed({name});
    ASSERT_EQ(Editor.Targets(), std::vector<TComponent*>{&c});
    // The name is expected as a row ahead of the published table, so it is put in by hand before
    // the loop.
    Names expected{"Name"};
    for (const TPropInfo& p : c.PublishedProperties())
      if (Writable(p)) expected.push_back(p.Name);
    EXPECT_EQ(RowNames(), expected) << "table order, without what cannot be written";
    EXPECT_FALSE(Row("PopupMenu")) << "a reference that is never set has no writer";
    EXPECT_EQ(Row("Name")->Value, name);
    // Every stored line reads in the row: strings without their quotes.
    for (const auto& [property, text] : StoredProperties(c)) {
      // The writer stores a picture under Picture.Data, while its row is called Picture and shows
      // a summary such as TBitmap 0 x 0, so the two cannot be compared line by line.
      if (property != "Picture.Data") {
        EXPECT_EQ(RowLine(property), text);
      }
    }
  }

  SelectNamed({"Title"});
  EXPECT_EQ(Row("Caption")->Value, "It's open");
  EXPECT_EQ(Row("Font.Style")->Value, "[fsBold]");
  EXPECT_EQ(Row("Font.Style")->Choices,
            (Names{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
  EXPECT_EQ(Row("Font.Charset")->Value, "DEFAULT_CHARSET");
  EXPECT_EQ(Row("Font.Charset")->Choices.front(), "ANSI_CHARSET");
  EXPECT_EQ(Row("Font.Height")->Value, "-11");
  // A plain number has nothing to choose from, and an empty list of choices says so.
  EXPECT_TRUE(Row("Font.Height")->Choices.empty());
  EXPECT_EQ(Row("Font.Color")->Value, "clBlue");
  EXPECT_NE(std::ranges::find(Row("Font.Color")->Choices, "clRed"),
            Row("Font.Color")->Choices.end());
  EXPECT_EQ(Row("Alignment")->Value, "taLeftJustify") << "a default is shown, though not stored";
  EXPECT_EQ(Row("Alignment")->Choices, (Names{"taLeftJustify", "taRightJustify", "taCenter"}));
  SelectNamed({"Go"});
  EXPECT_EQ(Row("OnClick")->Value, "GoClick");
  // An event without a handler still has its row, with an empty value, so that a handler can be
  // typed in.
  EXPECT_EQ(Row("OnDblClick")->Value, "");
  EXPECT_EQ(Row("Enabled")->Choices, (Names{"False", "True"}));
  EXPECT_EQ(Row("Cursor")->Value, "crDefault");
  // A button's picture is an empty bitmap from its making, and stored as one.
  EXPECT_EQ(Row("Picture")->Value, "TBitmap 0 x 0");
  EXPECT_NE(StoredValue(Component("Go"), "Picture.Data"), "");
  EXPECT_EQ(Row("Picture")->Kind, TPropKind::Binary);

  // Nothing selected: the form.
  Designer.SelectComponents({});
  EXPECT_EQ(Editor.Targets(), std::vector<TComponent*>{&Form()});
  EXPECT_EQ(Row("Name")->Value, "Shop");
  EXPECT_EQ(Row("Caption")->Value, "Shop");
  EXPECT_EQ(Row("OnCreate")->Value, "ShopCreate");
  EXPECT_TRUE(Row("BorderStyle"));
}

// Each case is applied to its component, checked against the writer's line, undone and redone.
TEST_F(DesignerPropertyEditor, EveryKindOfEditIsStoredAsTheWriterWritesItAndUndoneInOneStep) {
  struct TCase {
    const char* Component;
    const char* Property;
    const char* Text;
    const char* Stored;  // "" for a value that is not stored
  };
  // A value may be given by name or by number and comes back as the writer prefers. 255 is
  // $0000FF, the value of clRed, and is stored by that name; 1193046 has no name and stays a
  // number, as does charset 3. Blanks around the text are dropped, and a set is taken with or
  // without its brackets. Empty text differs by kind: a caption or handler is then not stored at
  // all, while a font style is stored as [].
  const TCase cases[] = {
      {"Go", "Left", " 33 ", "33"},
      {"Go", "Tag", "-7", "-7"},
      {"Go", "Enabled", "False", "False"},
      {"Go", "Enabled", "0", "False"},
      {"Go", "BtnType", "bbChkBox", "bbChkBox"},
      {"Go", "BtnType", "1", "bbChkBox"},
      {"Go", "Cursor", "crHandPoint", "crHandPoint"},
      {"Title", "Color", "clRed", "clRed"},
      {"Title", "Color", "255", "clRed"},
      {"Title", "Color", "1193046", "1193046"},
      {"Title", "Caption", "Bob's 'best'", "'Bob''s ''best'''"},
      {"Title", "Caption", "", ""},
      {"Title", "Font.Style", "fsItalic, fsUnderline", "[fsItalic, fsUnderline]"},
      {"Title", "Font.Style", "[fsStrikeOut]", "[fsStrikeOut]"},
      {"Title", "Font.Style", "", "[]"},
      {"Title", "Font.Charset", "RUSSIAN_CHARSET", "RUSSIAN_CHARSET"},
      {"Title", "Font.Charset", "3", "3"},
      {"Go", "OnClick", "GoPressed", "GoPressed"},
      {"Go", "OnClick", "", ""},
      {"Go", "OnMouseEnter", " Hovered ", "Hovered"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Component) + "." + c.Property + " = " + c.Text);
    TComponent& target = Component(c.Component);
    SelectNamed({c.Component});
    const std::string before = StoredValue(target, c.Property);
    Editor.Apply(c.Property, c.Text);
    EXPECT_EQ(StoredValue(target, c.Property), c.Stored);
    // RowLine quotes a string even when it is empty, so an emptied caption would not equal the ""
    // that stands for an unstored value. Such cases are checked by StoredValue alone.
    if (*c.Stored) {
      EXPECT_EQ(RowLine(c.Property), c.Stored);
    }
    ASSERT_TRUE(Designer.CanUndo());
    Designer.Undo();
    EXPECT_EQ(Designer.Description(), Original);
    EXPECT_FALSE(Designer.CanUndo()) << "one edit is one change";
    Designer.Redo();
    // Looked up again by name, not through target, because the undo and redo in between may have
    // put another object in its place.
    EXPECT_EQ(StoredValue(*Form().FindComponent(c.Component), c.Property), c.Stored);
    // Back to the original form, so the next case starts from the same text with nothing to undo.
    Designer.Undo();
    EXPECT_EQ(Selected(), Names{c.Component});
  }
  EXPECT_TRUE(Headless->Boxes.empty());

  // The value a component has already is no change.
  SelectNamed({"Go"});
  // Go stands at 8 already and bbBtn is its type without being stored. The loop left nothing to
  // undo, so a change recorded by either line would show in CanUndo.
  Editor.Apply("Left", "8");
  Editor.Apply("BtnType", "bbBtn");
  EXPECT_FALSE(Designer.CanUndo());
}

TEST_F(DesignerPropertyEditor, APictureFileIsStoredAsPictureDataAndUndoneAndABadOneRefused) {
  // Two colours make two frames of 10 x 10 side by side, which is the 20 x 10 the row reports
  // below.
  WriteFile(TempPath("strip.bmp"), MakeStrip(10, 10, {clRed, clLime})->SaveToBytes());
  // The same file loaded without the editor gives the bytes that the stored value must match.
  TPicture direct;
  direct.LoadFromFile(TempPath("strip.bmp"));
  const fs::path folder = fs::path(TempPath("strip.bmp")).parent_path();
  // If the tests ran in the form's folder, the bare file name would be found there anyway and the
  // lookup beside the form's file would not be tested.
  ASSERT_NE(fs::current_path(), folder);
  SelectNamed({"Shot"});
  const std::string none = Row("Picture")->Value;
  Editor.Apply("Picture", "strip.bmp");
  EXPECT_EQ(Row("Picture")->Value, "TBitmap 20 x 10") << "found beside the form's file";
  EXPECT_EQ(StoredValue(Component("Shot"), "Picture.Data"), FormatValue(direct.Data()));
  EXPECT_NE(Designer.Description().find("Picture.Data = {"), std::string::npos);
  Designer.Undo();
  EXPECT_EQ(Designer.Description(), Original);
  EXPECT_EQ(Row("Picture")->Value, none);
  Designer.Redo();
  EXPECT_EQ(Row("Picture")->Value, "TBitmap 20 x 10");

  // Empty text and "(none)" empty it; an absolute name is taken as it is.
  Editor.Apply("Picture", "(none)");
  EXPECT_EQ(Row("Picture")->Value, "(none)");
  EXPECT_EQ(StoredValue(Component("Shot"), "Picture.Data"), "");
  Editor.LoadPicture("Picture", TempPath("strip.bmp"));
  EXPECT_EQ(Row("Picture")->Value, "TBitmap 20 x 10");
  Editor.Apply("Picture", "");
  EXPECT_EQ(Row("Picture")->Value, "(none)");

  // A missing or broken file: the loader's own error, nothing changed or recorded.
  WriteFile(TempPath("broken.bmp"), TBinary{'B', 'M', 1, 2, 3});
  // The load, the two emptyings and the load by absolute name are four changes. All are taken
  // back, since the checks below compare with Original and expect nothing to undo.
  while (Designer.CanUndo())
    Designer.Undo();
  for (const char* file : {"missing.bmp", "broken.bmp"}) {
    SCOPED_TRACE(file);
    // The expected message is taken from the loader itself, so the test does not depend on its
    // wording.
    std::string loaderSays;
    try {
      TPicture().LoadFromFile(TempPath(file));
    } catch (const Exception& e) {
      loaderSays = e.Message();
    }
    // Had the file loaded after all, both messages would be empty and the comparison below would
    // pass without a refusal.
    ASSERT_FALSE(loaderSays.empty());
    EXPECT_EQ(Refusal("Picture", file), loaderSays);
    EXPECT_EQ(Designer.Description(), Original);
    EXPECT_FALSE(Designer.CanUndo());
  }

  // A new form without a file takes names from the current folder.
  const fs::path working = fs::current_path();
  TDesigner fresh;
  fresh.New();
  auto* image = new TImageAni(fresh.Form());
  image->SetName("Image1");
  image->SetParent(fresh.Form());
  fresh.SelectComponents({image});
  TPropertyEditor inspector(fresh);
  // The current folder belongs to the whole process, so it is changed just for this one call and
  // put back right after.
  fs::current_path(folder);
  // EXPECT_NO_THROW catches what Apply might throw, so the next line still runs and later tests do
  // not start in the wrong folder.
  EXPECT_NO_THROW(inspector.Apply("Picture", "strip.bmp"));
  fs::current_path(working);
  EXPECT_EQ(StoredValue(*image, "Picture.Data"), FormatValue(direct.Data()));
}

// Every refusal carries the reader's message, and every target keeps its value.
TEST_F(DesignerPropertyEditor, RefusedValuesLeaveEveryTargetAsItWasAndNothingToUndo) {
  struct TCase {
    Names Targets;
    const char* Property;
    const char* Text;
    const char* Message;
  };
  // There are two sorts of message. Text that does not parse is reported by its place: in "10 20"
  // the second number starts at column 4, "[fsBold" has 7 characters and lacks its comma at column
  // 8, and the 11 digits of the large number are reported at column 12. Text that parses but does
  // not suit the property is reported with the component and the property.
  const TCase cases[] = {
      {{"Title"},
       "Font.Charset",
       "256",
       "Error reading Title.Font.Charset: Invalid property value 256 for Font.Charset"},
      {{"Title"},
       "Font.Charset",
       "-1",
       "Error reading Title.Font.Charset: Invalid property value -1 for Font.Charset"},
      {{"Go", "Stop"},
       "BtnType",
       "bbRadio",
       "Error reading Go.BtnType: Invalid property value bbRadio for BtnType"},
      {{"Go"}, "BtnType", "7", "Error reading Go.BtnType: Invalid property value 7 for BtnType"},
      {{"Go"}, "Left", "'ten'", "Error reading Go.Left: Invalid property value"},
      {{"Go"}, "Left", "10 20", "Text after the value at line 1, column 4"},
      {{"Go"}, "Left", "", "Value expected at line 1, column 1"},
      {{"Go"}, "Left", "99999999999", "Number out of range at line 1, column 12"},
      {{"Go"},
       "Enabled",
       "Maybe",
       "Error reading Go.Enabled: Invalid property value Maybe for Enabled"},
      {{"Title"},
       "Color",
       "clNoSuch",
       "Error reading Title.Color: Invalid property value clNoSuch for Color"},
      {{"Title"},
       "Font.Style",
       "fsBold, fsHeavy",
       "Error reading Title.Font.Style: Invalid font style fsHeavy"},
      {{"Title"}, "Font.Style", "[fsBold", "',' expected at line 1, column 8"},
      {{"Go"}, "OnClick", "Go Click", "Text after the value at line 1, column 4"},
      {{"Go"}, "OnClick", "'GoClick'", "Error reading Go.OnClick: Invalid property value"},
      {{"Go"}, "OnClick", "Shop.GoClick", "Error reading Go.OnClick: Invalid property value"},
      {{"Go"}, "Caption", "x", "Error reading Go.Caption: Property does not exist"},
      // The label takes it, the button has none: the label is made again as it was.
      {{"Title", "Go"}, "Caption", "x", "Error reading Go.Caption: Property does not exist"},
      {{"Go"}, "Name", "Stop", "A component named Stop already exists"},
      {{"Go"}, "Name", "shop", "A component named shop already exists"},
      {{"Go"}, "Name", "2go", "Invalid component name '2go'"},
      {{"Go"}, "Name", "", "Invalid component name ''"},
      {{"Go", "Stop"}, "Name", "Both", "A component named Both already exists"},
      {{}, "Name", "Title", "A component named Title already exists"},
  };
  // Names are compared without regard to case, so shop clashes with the form Shop. For Go and Stop
  // together, no component is called Both beforehand: the first takes the name, the second clashes
  // with it, and the first must get its old name back.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Targets.empty() ? "the form"
                                   : c.Targets[0] + (c.Targets.size() > 1 ? "..." : ""));
    SCOPED_TRACE(std::string(c.Property) + " = " + c.Text);
    SelectNamed(c.Targets);
    EXPECT_EQ(Refusal(c.Property, c.Text), c.Message);
    EXPECT_EQ(Designer.Description(), Original);
    // The selection must survive the refusal as well, even where a target had to be made again.
    EXPECT_EQ(Selected(), c.Targets);
    EXPECT_FALSE(Designer.CanUndo());
  }
  // Read from the control itself, as the other checks see the label only through the writer's
  // text.
  EXPECT_EQ(dynamic_cast<TLabel&>(Component("Title")).Caption(), "It's open");

  // A frame count out of range is the control's own error box while reading too: the count
  // stays, and there is nothing to undo.
  SelectNamed({"Shot"});
  Editor.Apply("FrameCount", "0");
  // Exactly one box also shows that none of the refusals above opened one; they were thrown to the
  // caller.
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Text, "FrameCount out of range(1~999)");
  EXPECT_EQ(Designer.Description(), Original);
  EXPECT_FALSE(Designer.CanUndo());
}

TEST_F(DesignerPropertyEditor, SeveralSelectedShowWhatTheyShareMixedWhereTheyDifferAndTakeOneEdit) {
  SelectNamed({"Go", "Title"});
  const Names shared = RowNames();
  EXPECT_EQ(Row("Left")->Value, "8");
  EXPECT_TRUE(Row("Top")->Mixed);
  // A mixed row has an empty value, just like an event without a handler, so Mixed must be asked
  // to tell the two apart.
  EXPECT_EQ(Row("Top")->Value, "");
  EXPECT_EQ(Row("Visible")->Value, "True");
  EXPECT_TRUE(Row("OnClick")->Mixed);
  for (const char* own : {"Name", "Caption", "BtnType", "Font.Style", "FrameCount", "Picture"})
    EXPECT_FALSE(Row(own)) << own;
  // In the first one's table order, and each in the other's table with the same kind.
  const TPropList& go = Component("Go").PublishedProperties();
  const TPropList& title = Component("Title").PublishedProperties();
  std::vector<size_t> places;
  for (const std::string& name : shared) {
    const TPropInfo* p = go.Find(name);
    const TPropInfo* q = title.Find(name);
    // Both pointers are needed below, and a shared row missing from either table ends the test
    // here before they are used.
    ASSERT_TRUE(p && q) << name;
    EXPECT_EQ(p->Kind, q->Kind) << name;
    // Find points into the table, so the distance from its first entry is the property's position
    // there. Positions in rising order mean the rows keep the table's order.
    places.push_back(static_cast<size_t>(p - &go[0]));
  }
  EXPECT_TRUE(std::ranges::is_sorted(places));
  // With few or no shared rows the loop above would prove little, so a fair number of them is
  // required.
  EXPECT_GT(shared.size(), 10u);

  Editor.Apply("Top", "100");
  EXPECT_EQ(Get("Go").Top(), 100);
  EXPECT_EQ(Get("Title").Top(), 100);
  EXPECT_EQ(Row("Top")->Value, "100");
  EXPECT_FALSE(Row("Top")->Mixed);
  // One undo takes the new Top back from both components, as an edit of several is a single
  // change.
  Designer.Undo();
  EXPECT_EQ(Designer.Description(), Original);
  EXPECT_FALSE(Designer.CanUndo());

  SelectNamed({"Go", "Stop"});
  EXPECT_TRUE(Row("Left")->Mixed);
  EXPECT_EQ(Row("BtnType")->Value, "bbBtn");
  // The two differ in place, frame count and handler, so each of these edits replaces a mixed
  // value with one that both store.
  Editor.Apply("Left", "200");
  Editor.Apply("FrameCount", "5");
  Editor.Apply("OnClick", "AnyClick");
  for (const char* name : {"Go", "Stop"}) {
    EXPECT_EQ(StoredValue(Component(name), "Left"), "200") << name;
    EXPECT_EQ(StoredValue(Component(name), "FrameCount"), "5") << name;
    EXPECT_EQ(StoredValue(Component(name), "OnClick"), "AnyClick") << name;
  }
  EXPECT_EQ(Row("OnClick")->Value, "AnyClick");

  // A timer and a control share little more than a tag.
  SelectNamed({"Tick", "Go"});
  EXPECT_TRUE(Row("Tag"));
  EXPECT_FALSE(Row("Left"));
}

TEST_F(DesignerPropertyEditor, ARenameKeepsTheRenamedSelectedAndIsUndoneWithItsSelection) {
  SelectNamed({"Go"});
  Editor.Apply("Name", "Start");
  EXPECT_EQ(Selected(), Names{"Start"});
  EXPECT_EQ(Form().FindComponent("Go"), nullptr);
  EXPECT_EQ(Row("Name")->Value, "Start");
  EXPECT_NE(Designer.Description().find("object Start: TBtnAni"), std::string::npos);
  Designer.Undo();
  EXPECT_EQ(Selected(), Names{"Go"});
  EXPECT_EQ(Designer.Description(), Original);
  Designer.Redo();
  EXPECT_EQ(Selected(), Names{"Start"});
  Editor.Apply("Name", "Start");
  // This takes back the rename to Start. Had applying the same name been recorded, that would have
  // been undone instead and the rename would still be left to undo.
  Designer.Undo();
  EXPECT_FALSE(Designer.CanUndo()) << "the same name is no change";

  // The form, with nothing selected, is renamed under the class its description gives.
  Designer.SelectComponents({});
  Editor.Apply("Name", "Store");
  EXPECT_EQ(Form().Name(), "Store");
  // Renaming the form must not select it: an empty selection is what stands for the form.
  EXPECT_TRUE(Selected().empty());
  // A search from the end limited to position 0 matches at the very start or not at all, so this
  // checks the first line. The class stays TForm1 and does not follow the new name.
  EXPECT_EQ(Designer.Description().rfind("object Store: TForm1\n", 0), 0u);
}

}  // namespace
