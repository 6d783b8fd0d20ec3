// Form descriptions: the text format, the reader through the class registry and the property
// tables, and the writer.

#include <BitmapControls/Application.h>
#include <BitmapControls/ImageAni.h>
#include <BitmapControls/Streaming.h>
#include "TestSupport.h"

using namespace bc;

namespace {

// Each test starts with a headless form from the base fixture that publishes one handler, Changed,
// which adds one to the count. The tests read descriptions into that form and look at what was
// made, or at the error and the state left after it.
class PlatformStreaming : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The reader makes components by looking up their class name in this registry, so both classes
    // must be registered before any description is read. An unknown name ends the read with a
    // "Class ... not found" error.
    RegisterClass<TImageAni>("TImageAni");
    RegisterClass<TWinControl>("TWinControl");
    Form->PublishMethod<TNotifyEvent>("Changed", [this](TObject*) { ++Changes; });
  }
  // Goes up once for each call of the published handler. A test that expects 1 therefore also
  // shows that reading the description itself did not run it.
  int Changes = 0;
};

// Img1 sits two levels deep, Img2 directly on the form. In Img1 the event comes after Frame on
// purpose to this order's effect: properties apply in the order written, so a Frame line below the
// event could run the handler during the read and upset the counts. In the Hint, the doubled quote
// stands for one quote and #9 for a tab.
const char* const kTwoImages = R"(object Form: TForm
  object Box: TWinControl
    Left = 5
    Top = 6
    Width = 100
    Height = 50
    object Img1: TImageAni
      Left = 1
      Top = 2
      Width = 40
      Height = 35
      Interval = 150
      FrameCount = 10
      StartFrame = 4
      StopFrame = 9
      Frame = 3
      Play = False
      Reverse = False
      Hint = 'It''s'#9'tabbed'
      OnChangeFrame = Changed
    end
  end
  object Img2: TImageAni
    Interval = 200
    Frame = 0
    Play = False
    Reverse = False
    Loop = False
  end
end
)";

// Ownership and nesting are checked apart: the form owns Img1 although Box is its parent. That is
// why FindComponent on the form finds a component at any depth of the description.
TEST_F(PlatformStreaming, ReaderCreatesNestsAppliesAndLinks) {
  ReadComponent(*Form, kTwoImages);
  auto* box = dynamic_cast<TWinControl*>(Form->FindComponent("Box"));
  auto* img1 = dynamic_cast<TImageAni*>(Form->FindComponent("Img1"));
  auto* img2 = dynamic_cast<TImageAni*>(Form->FindComponent("Img2"));
  ASSERT_TRUE(box && img1 && img2);
  EXPECT_EQ(Form->Name(), "Form");
  EXPECT_EQ(img1->Owner(), Form);
  EXPECT_EQ(img1->Parent(), box);
  EXPECT_EQ(img2->Parent(), Form);
  EXPECT_EQ(img1->StartFrame(), 4);
  EXPECT_EQ(img1->StopFrame(), 9);
  EXPECT_EQ(img1->Frame(), 3);
  EXPECT_EQ(img1->Hint(), "It's\ttabbed");
  EXPECT_FALSE(img2->Loop());
  // The loading state must be gone from the root as well as from its components once the read
  // returns.
  EXPECT_FALSE(img1->ComponentState().Contains(csLoading));
  EXPECT_FALSE(Form->ComponentState().Contains(csLoading));
  // Img1 was read with Frame 3, so 5 is a real change and fires the event once.
  img1->SetFrame(5);
  EXPECT_EQ(Changes, 1) << "OnChangeFrame linked to the form's handler";
  EXPECT_EQ(img1->OnChangeFrame.MethodName(), "Changed");
}

// The round trip is compared as text: form to text, text to a second form, and that form to text
// again. A property that the writer leaves out both times would pass unseen, so the picture's
// width and transparent colour are also checked on the copy.
TEST_F(PlatformStreaming, WrittenDescriptionReadsBackToTheSameForm) {
  ReadComponent(*Form, kTwoImages);
  auto* img2 = dynamic_cast<TImageAni*>(Form->FindComponent("Img2"));
  auto strip = MakeStripPicture(4, 3, {clRed, clBlue}, {clLime});
  img2->SetPicture(strip.get());
  img2->SetTransparent(true);
  const std::string written = WriteComponent(*Form);
  // This looks for a substring, so the four blanks also match within the deeper indent of a
  // component nested in Box.
  EXPECT_NE(written.find("    OnChangeFrame = Changed\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Picture.Data = {\n"), std::string::npos);

  auto* copy = new TForm(Application);
  // The handler does nothing but has to exist, because a form that is not being designed refuses
  // an event whose handler it does not publish.
  copy->PublishMethod<TNotifyEvent>("Changed", [](TObject*) {});
  ReadComponent(*copy, written);
  EXPECT_EQ(WriteComponent(*copy), written);
  auto* img2copy = dynamic_cast<TImageAni*>(copy->FindComponent("Img2"));
  ASSERT_NE(img2copy, nullptr);
  // The strip holds two frames, each 4 wide, side by side: 2 * 4 = 8.
  EXPECT_EQ(img2copy->Picture()->Width(), 8);
  EXPECT_EQ(img2copy->TransparentColor(), 0x0200FF00);
}

// The names of a node's children, each followed by its own in brackets.
std::string Nesting(const TFormNode& node) {
  // Works depth first, with a blank between siblings. A box holding Early and Late, followed by
  // Top, gives "Box[Early Late] Top"; a node without children gets no brackets.
  std::string out;
  for (const TFormNode& child : node.Children) {
    out += (out.empty() ? "" : " ") + child.Name;
    if (!child.Children.empty()) out += "[" + Nesting(child) + "]";
  }
  return out;
}

// A component that notes whether it was in the design state when its property was applied.
class TDesignProbe : public TComponent {
 public:
  using TComponent::TComponent;
  const char* ClassName() const override { return "TDesignProbe"; }
  int32_t Seen() const { return FSeen; }
  // The value passed in is ignored. What is stored is the state at the moment of the call, so
  // "Seen = 5" in a description leaves 1 in a designed component and 0 in any other.
  void SetSeen(int32_t) { FSeen = ComponentState().Contains(csDesigning) ? 1 : 0; }
  // The list is built once, on the first call, and extends the base class's list, so inherited
  // properties stay readable. The reader reaches it through the virtual PublishedProperties.
  static const TPropList& ClassProperties() {
    static const TPropList props(
        TComponent::ClassProperties(),
        {Prop::Integer<TDesignProbe>("Seen", &TDesignProbe::Seen, &TDesignProbe::SetSeen, 0)});
    return props;
  }
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

 private:
  // Stays -1 until the setter runs, which tells "never applied" from "applied outside the design
  // state".
  int32_t FSeen = -1;
};

// A designer reads into a root in the design state: what the reader makes for it is designed
// before its first property, and an event keeps the handler's name only, whether the root has
// such a handler or not, to be written back as it was.
TEST_F(PlatformStreaming, ADesignedRootsComponentsAreDesignedFromTheStartAndKeepEventsByName) {
  RegisterClass<TDesignProbe>("TDesignProbe");
  const std::string text =
      "object Form: TForm\n"
      "  object Probe: TDesignProbe\n    Seen = 5\n  end\n"
      "  object Img: TImageAni\n    Play = False\n    OnChangeFrame = Changed\n"
      "    OnClick = NoSuchHandler\n  end\nend\n";
  // Must come before the read: the reader passes the root's design state on to what it creates,
  // and the probe records it only when its property is applied.
  Form->SetDesigning(true);
  ReadComponent(*Form, text);
  auto* probe = dynamic_cast<TDesignProbe*>(Form->FindComponent("Probe"));
  auto* img = dynamic_cast<TImageAni*>(Form->FindComponent("Img"));
  ASSERT_TRUE(probe && img);
  EXPECT_EQ(probe->Seen(), 1);
  EXPECT_TRUE(img->ComponentState().Contains(csDesigning));
  EXPECT_EQ(img->OnChangeFrame.MethodName(), "Changed");
  EXPECT_EQ(img->OnClick.MethodName(), "NoSuchHandler");
  // An event tests false while it has only a name and nothing to call, although MethodName still
  // returns the text that was read.
  EXPECT_FALSE(img->OnChangeFrame);
  // Two different frames in a row make sure that at least one call changes the frame, whatever
  // frame the image starts on.
  img->SetFrame(0);
  img->SetFrame(1);
  EXPECT_EQ(Changes, 0) << "the form's handler is not linked in a designer";
  const std::string written = WriteComponent(*Form);
  for (const char* line : {"    OnChangeFrame = Changed\n", "    OnClick = NoSuchHandler\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line;

  // Read while the program runs, a handler that does not exist is an error.
  auto* running = new TForm(Application);
  EXPECT_THROW(ReadComponent(*running, text), EReadError);
  EXPECT_EQ(running->ComponentCount(), 0);
}

// The expected order follows creation among siblings, while nesting follows the parent. Early is
// made first yet appears inside Box, because that is its parent when the form is written.
TEST_F(PlatformStreaming, WriterNestsEachComponentInTheParentItsRootOwns) {
  // One made before the box that holds it, one held by a box of another owner, one not shown.
  auto* early = new TImageAni(Form);
  early->SetName("Early");
  auto* box = new TWinControl(Form);
  box->SetName("Box");
  box->SetParent(Form);
  early->SetParent(box);
  auto* late = new TImageAni(Form);
  late->SetName("Late");
  late->SetParent(box);
  // Application owns this box, so the form's description leaves it out. Foreign is owned by the
  // form but sits on this box, and with no written parent to go under it appears at the top level.
  auto* other = new TWinControl(Application);
  other->SetParent(Form);
  auto* foreign = new TImageAni(Form);
  foreign->SetName("Foreign");
  foreign->SetParent(other);
  // Not a control, so it has no parent; it is still written because the form owns it.
  auto* plain = new TComponent(Form);
  plain->SetName("Plain");
  auto* top = new TImageAni(Form);
  top->SetName("Top");
  top->SetParent(Form);

  EXPECT_EQ(Nesting(ParseFormText(WriteComponent(*Form))), "Box[Early Late] Foreign Plain Top");
  delete other;
}

TEST_F(PlatformStreaming, BrokenDescriptionsAreRefusedAndLeaveNothingBehind) {
  // Each error names what is wrong and where.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"object Form: TForm\n  object X: TNoSuchClass\n  end\nend\n",
       "Class TNoSuchClass not found at line 2, column 3"},
      {"object Form: TForm\n  object I: TImageAni\n    Bogus = 1\n  end\nend\n",
       "I.Bogus at line 3, column 5: Property does not exist"},
      {"object Form: TForm\n  object I: TImageAni\n    Frame = 'text'\n  end\nend\n",
       "I.Frame at line 3, column 5: Invalid property value"},
      {"object Form: TForm\n  object I: TImageAni\n    OnChangeFrame = Nowhere\n  end\nend\n",
       "line 3, column 5: Invalid property value: no handler Nowhere"},
      {"object Form: TForm\n  object I: TImageAni\n    Hint = 'open\n  end\nend\n",
       "Unterminated string at line 3, column 17"},
      {"object Form: TForm\n  object I: TImageAni\n    Picture.Data = {0754}\n  end\nend\n",
       "I.Picture.Data at line 3, column 5: Picture data is not valid"},
      {"object Form: TForm\n  object I: TImageAni\n    Picture.Data = {07Z4}\n  end\nend\n",
       "Invalid binary value at line 3, column 23"},
      {"object Form: TForm\n  object I: TImageAni\n    Picture.Data = {0754\n",
       "'}' expected at line 4, column 1"},
      {"object Form: TForm\n  object I: TImageAni\n    Interval = 99999999999\n  end\nend\n",
       "Number out of range at line 3"},
      {"object Form: TForm\n  object I: TImageAni\n  end\n", "'end' expected at line 4"},
      {"object Form: TForm\n  object I: TImageAni\n    object J: TImageAni\n    end\n  end\nend\n",
       "J cannot be placed on I at line 3, column 5"},
      {"garbage", "'object' expected at line 1"},
      {std::string(200, '{'), "at line 1, column 1"},
  };
  for (const auto& [text, message] : cases) {
    // One form serves all the cases, so each must leave it as it was, or the next would start from
    // a changed form.
    const int before = Form->ComponentCount();
    try {
      ReadComponent(*Form, text);
      ADD_FAILURE() << "read: " << text;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(message), std::string::npos) << e.Message() << " | " << message;
    }
    EXPECT_EQ(Form->ComponentCount(), before) << text;
    // The descriptions name their root Form, yet the name must still be empty after a failure: a
    // refused description may not rename the root.
    EXPECT_EQ(Form->Name(), "") << "the form keeps its name: " << text;
    EXPECT_FALSE(Form->ComponentState().Contains(csLoading));
  }
}

TEST_F(PlatformStreaming, ObjectsReadIntoAParentOfAFormThatIsThere) {
  ReadComponent(*Form, kTwoImages);
  auto* box = dynamic_cast<TWinControl*>(Form->FindComponent("Box"));
  ASSERT_TRUE(box);
  // Takes a list of objects without a root around them. The first argument becomes the owner and
  // supplies the handlers, the second becomes the parent of the outermost objects.
  ReadComponents(
      *Form, *box,
      ParseFormObjects(
          "object Img3: TImageAni\n  Left = 7\n  FrameCount = 4\n  OnChangeFrame = Changed\n"
          "end\nobject Inner: TWinControl\n  object Img4: TImageAni\n"
          "  end\nend\n"));
  auto* img3 = dynamic_cast<TImageAni*>(Form->FindComponent("Img3"));
  auto* img4 = dynamic_cast<TImageAni*>(Form->FindComponent("Img4"));
  ASSERT_TRUE(img3 && img4);
  EXPECT_EQ(Form->Name(), "Form") << "the form keeps its name";
  EXPECT_EQ(img3->Owner(), Form);
  EXPECT_EQ(img3->Parent(), box);
  EXPECT_EQ(img3->Left(), 7);
  EXPECT_EQ(img4->Parent(), Form->FindComponent("Inner"));
  EXPECT_FALSE(img4->ComponentState().Contains(csLoading));
  img3->SetFrame(2);
  EXPECT_EQ(Changes, 1) << "events link to the form's handlers";

  // The second object's name is taken: the first goes again with it, and the form is as it was.
  const std::string before = WriteComponent(*Form);
  try {
    ReadComponents(*Form, *Form,
                   ParseFormObjects("object Img5: TImageAni\nend\nobject Img3: TImageAni\nend\n"));
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("A component named Img3 already exists at line 3"),
              std::string::npos)
        << e.Message();
  }
  EXPECT_EQ(WriteComponent(*Form), before);
  // The text must consist of objects to its end, and must hold at least one.
  EXPECT_THROW(ParseFormObjects("object A: TImageAni\nend\nthen garbage"), EReadError);
  EXPECT_THROW(ParseFormObjects(""), EReadError);
  // This control is neither the form nor placed on it, so it cannot serve as a parent for the
  // form's components. That is a wrong call and not a wrong text, hence the other exception type.
  TWinControl stranger(nullptr);
  EXPECT_THROW(ReadComponents(*Form, stranger, ParseFormObjects("object A: TImageAni\nend\n")),
               EInvalidOperation);
}

TEST_F(PlatformStreaming, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  std::string text;
  // None of the 10000 objects is closed, so the depth limit has to act on the way down. A parser
  // that first went to the end of the text would report a missing 'end' instead, or run out of
  // stack.
  for (int i = 0; i < 10000; ++i)
    text += "object A" + std::to_string(i) + ": TWinControl\n";
  try {
    ReadComponent(*Form, text);
    FAIL() << "read";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("nested too deeply"), std::string::npos);
  }
}

// Parsing alone needs no registered class, so "A: B" will do. Each kind of value arrives as its
// own alternative of the variant, and std::get throws if the parser chose another one.
TEST_F(PlatformStreaming, ValuesOfEveryShape) {
  const TFormNode node = ParseFormText(
      "object A: B\n  N = -21\n  S = 'a'#13#10'b' +\n    'c'\n  E = [fsBold, fsItalic]\n"
      "  D = {0A0b}\n  I = clNone\nend\n");
  ASSERT_EQ(node.Props.size(), 5u);
  EXPECT_EQ(std::get<int64_t>(node.Props[0].Value), -21);
  // Quoted parts and character codes that touch form one string, and a plus carries it on to the
  // next line: 'a', #13, #10, 'b' and 'c' give "a\r\nbc".
  EXPECT_EQ(std::get<std::string>(node.Props[1].Value), "a\r\nbc");
  EXPECT_EQ(std::get<TSetValue>(node.Props[2].Value).Names,
            (std::vector<std::string>{"fsBold", "fsItalic"}));
  EXPECT_EQ(std::get<TBinary>(node.Props[3].Value), (TBinary{0x0A, 0x0B}));
  EXPECT_EQ(std::get<TIdent>(node.Props[4].Value).Name, "clNone");
  EXPECT_EQ(FormatValue(std::string("x'y\n")), "'x''y'#10");
}

TEST_F(PlatformStreaming, BinaryValuesAcrossLinesAndBlanks) {
  // Blanks and line ends may stand anywhere, even between the two digits of a byte: in the last
  // case "0 1" is the byte 0x01, and eight single digits make four bytes.
  const std::vector<std::pair<std::string, TBinary>> cases{
      {"{}", {}},
      {"{0a0B}", {0x0A, 0x0B}},
      {"{\n    0A0B\n    ff\n  }", {0x0A, 0x0B, 0xFF}},
      {"{0A 0B\t0\r\nC}", {0x0A, 0x0B, 0x0C}},
      {"{0 1 2 3 4 5 6 7}", {0x01, 0x23, 0x45, 0x67}},
  };
  for (const auto& [text, bytes] : cases) {
    const TFormNode node = ParseFormText("object A: B\n  D = " + text + "\nend\n");
    ASSERT_EQ(node.Props.size(), 1u) << text;
    EXPECT_EQ(std::get<TBinary>(node.Props[0].Value), bytes) << text;
  }
  // Lines inside a value still count for the place of a later error.
  const std::vector<std::pair<std::string, std::string>> broken{
      {"object A: B\n  D = {0A0}\nend\n", "Odd number of hex digits"},
      {"object A: B\n  D = {\n  0A\n  0B}\n  S = 'open\nend\n",
       "Unterminated string at line 5, column 12"},
      {"object A: B\n  D = {\n  0A0B0G}\nend\n", "Invalid binary value at line 3, column 8"},
  };
  for (const auto& [text, message] : broken) {
    try {
      ParseFormText(text);
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(message), std::string::npos) << e.Message() << " | " << message;
    }
  }
}

// Pictures are long runs of digits, which the reader takes many at a time: every byte value in
// either case, runs broken at every place, and a stray character at every place of a run.
TEST_F(PlatformStreaming, LongRunsOfHexDigits) {
  // Since 7 is odd, i * 7 + 3 modulo 256 takes each byte value exactly once, in mixed order: 3,
  // 10, 17 and so on, with 255 at i = 36 followed by 6.
  TBinary every(256);
  for (size_t i = 0; i < every.size(); ++i)
    every[i] = static_cast<uint8_t>(i * 7 + 3);
  const std::string upper = FormatValue(every);
  std::string lower = upper;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Blanks and line ends between bytes and between the two digits of one.
  std::string ragged = "{";
  for (size_t i = 0; i < every.size(); ++i) {
    // The formatted value of one byte has four characters before its two digits, so the pair
    // starts at index 4.
    const std::string pair = FormatValue(TBinary{every[i]}).substr(4, 2);
    // The three periods share no factor, so the unbroken stretches vary in length. Byte 5 is
    // followed by a blank, byte 7 by a line end, and byte 11 has a tab between its digits.
    ragged += pair.substr(0, 1) + (i % 29 == 11 ? "\t" : "") + pair.substr(1) +
              (i % 19 == 5 ? " " : "") + (i % 23 == 7 ? "\r\n    " : "");
  }
  ragged += "}";
  for (const std::string& text : {upper, lower, ragged}) {
    const TFormNode node = ParseFormText("object A: B\n  D = " + text + "\nend\n");
    ASSERT_EQ(node.Props.size(), 1u);
    EXPECT_EQ(std::get<TBinary>(node.Props[0].Value), every) << text;
  }
  // One digit's place taken by another character, anywhere in a run of 40 digits.
  const std::string run(40, 'a');
  // Most of these lie right beside a valid range: '/' and ':' around the digits, '@' and '`'
  // before the letters, 'G' and 'g' after them. The two bytes above 0x7F catch a check that drops
  // the high bit, since 0xE1 without it is 'a'. The zero byte must not end the text early.
  for (const char stray : {'g', 'G', '/', ':', '@', '`', '\x80', '\xe1', '\0'}) {
    for (size_t at = 0; at < run.size(); ++at) {
      std::string text = run;
      text[at] = stray;
      // "  D = {" takes seven columns, so the first digit is at column 8 and the last of the 40 at
      // column 47.
      const std::string column = "column " + std::to_string(8 + at);
      try {
        ParseFormText("object A: B\n  D = {" + text + "}\nend\n");
        ADD_FAILURE() << int(stray) << " at " << at;
      } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Invalid binary value at line 2, " + column), std::string::npos)
            << e.Message() << " | " << int(stray) << " at " << at;
      }
    }
  }
  // An odd count after a long run, and a run that reaches the end of the text.
  EXPECT_THROW(ParseFormText("object A: B\n  D = {" + run + "a}\nend\n"), EReadError);
  EXPECT_THROW(ParseFormText("object A: B\n  D = {" + run), EReadError);
}

// Reads one property of the form from a description and gives the value text it stores.
std::string ReadBack(TForm& form, const std::string& prop, const std::string& value) {
  // The property belongs to the root itself, so the value lands in the form passed in, and the
  // same form can be read into again and again. A dotted name such as Font.Charset reaches into a
  // part of the form.
  ReadComponent(form, "object Form: TForm\n  " + prop + " = " + value + "\nend\n");
  return StoredValue(form, prop);
}

TEST_F(PlatformStreaming, FontCharsetTakesThePlatformsCharsetsAndAnyByte) {
  // Read is the text in the description, Value the number stored, Written the text given back.
  // Names are taken in any case of letters but come back in capitals; a number without a name,
  // such as 3, stays a number.
  const struct {
    const char* Read;
    int Value;
    const char* Written;
  } cases[] = {
      {"ANSI_CHARSET", 0, "ANSI_CHARSET"},
      {"DEFAULT_CHARSET", 1, "DEFAULT_CHARSET"},
      {"SYMBOL_CHARSET", 2, "SYMBOL_CHARSET"},
      {"MAC_CHARSET", 77, "MAC_CHARSET"},
      {"SHIFTJIS_CHARSET", 128, "SHIFTJIS_CHARSET"},
      {"HANGEUL_CHARSET", 129, "HANGEUL_CHARSET"},
      {"JOHAB_CHARSET", 130, "JOHAB_CHARSET"},
      {"GB2312_CHARSET", 134, "GB2312_CHARSET"},
      {"CHINESEBIG5_CHARSET", 136, "CHINESEBIG5_CHARSET"},
      {"GREEK_CHARSET", 161, "GREEK_CHARSET"},
      {"TURKISH_CHARSET", 162, "TURKISH_CHARSET"},
      {"VIETNAMESE_CHARSET", 163, "VIETNAMESE_CHARSET"},
      {"HEBREW_CHARSET", 177, "HEBREW_CHARSET"},
      {"ARABIC_CHARSET", 178, "ARABIC_CHARSET"},
      {"BALTIC_CHARSET", 186, "BALTIC_CHARSET"},
      {"RUSSIAN_CHARSET", 204, "RUSSIAN_CHARSET"},
      {"THAI_CHARSET", 222, "THAI_CHARSET"},
      {"EASTEUROPE_CHARSET", 238, "EASTEUROPE_CHARSET"},
      {"OEM_CHARSET", 255, "OEM_CHARSET"},
      {"easteurope_charset", 238, "EASTEUROPE_CHARSET"},
      // A number with a name is written as the name, as a colour is.
      {"238", 238, "EASTEUROPE_CHARSET"},
      {"3", 3, "3"},
      {"254", 254, "254"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Read);
    EXPECT_EQ(ReadBack(*Form, "Font.Charset", c.Read), c.Written);
    EXPECT_EQ(Form->Font.Charset, c.Value);
  }
  // 255 is 0x0000FF, and a colour keeps red in its lowest byte.
  EXPECT_EQ(ReadBack(*Form, "Color", "255"), "clRed") << "the rule colours follow";

  // The first two lie just outside the range of a byte, 0 to 255; the third is a name that is not
  // in the table.
  for (const char* bad : {"256", "-1", "NO_CHARSET"}) {
    SCOPED_TRACE(bad);
    // Set to a known charset first, so that a refused value that was stored all the same would
    // show.
    Form->Font.Charset = 186;
    try {
      ReadComponent(*Form, std::string("object Form: TForm\n  Font.Charset = ") + bad + "\nend\n");
      ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
      EXPECT_NE(
          e.Message().find(std::string("Invalid property value ") + bad + " for Font.Charset"),
          std::string::npos)
          << e.Message();
    }
    EXPECT_EQ(Form->Font.Charset, 186);
  }
}

}  // namespace

namespace {

TEST_F(PlatformStreaming, PublishedFieldsAreBoundByNameAndClearedOnFailure) {
  TImageAni* img1 = nullptr;
  TWinControl* box = nullptr;
  // Ties the variable to a component name before the read; the reader then stores the component it
  // makes under that name in it.
  Form->PublishField("Img1", img1);
  Form->PublishField("Box", box);
  ReadComponent(*Form, kTwoImages);
  EXPECT_EQ(img1, Form->FindComponent("Img1"));
  EXPECT_EQ(box, Form->FindComponent("Box"));

  auto* other = new TForm(Application);
  // Box is a TWinControl in the description below, which does not fit a TImageAni pointer, so
  // binding it fails. First stands ahead of it and is undone along with it.
  TImageAni* wrong = nullptr;
  TImageAni* first = nullptr;
  other->PublishField("First", first);
  other->PublishField("Box", wrong);
  EXPECT_THROW(ReadComponent(*other,
                             "object F: TForm\n  object First: TImageAni\n  end\n"
                             "  object Box: TWinControl\n  end\nend\n"),
               EReadError);
  EXPECT_EQ(first, nullptr) << "the rolled-back component's field is cleared";
  EXPECT_EQ(other->ComponentCount(), 0);
}

// A handler linked earlier in the description runs while the rest is read; it may destroy the
// component being read, its parent or the form. The reader stops with an error, touches nothing
// freed, and leaves nothing half-made behind.
TEST_F(PlatformStreaming, HandlerDestroyingWhatIsBeingReadStopsTheReader) {
  // The order in Img1 matters: the event is linked before Frame = 3 fires it, and Interval is
  // still to be applied when the handler has destroyed the component. Img3 and Img2 give the
  // reader more work after that point, in the box and in the form.
  const char* const text = R"(object Root: TForm
  object Box: TWinControl
    object Img1: TImageAni
      FrameCount = 10
      OnChangeFrame = Kill
      Frame = 3
      Interval = 150
    end
    object Img3: TImageAni
    end
  end
  object Img2: TImageAni
  end
end
)";
  struct Case {
    const char* victim;
    const char* message;
  };
  // Destroying the form is reported under Img1, the component whose property was being applied,
  // while destroying Box is reported under Box itself.
  for (const Case& c : {Case{"Img1", "Img1 was destroyed while it was read"},
                        Case{"Box", "Box was destroyed while it was read"},
                        Case{"Root", "Img1 was destroyed while it was read"}}) {
    SCOPED_TRACE(c.victim);
    auto* root = new TForm(Application);
    // The raw pointer says nothing once the handler has deleted the form. This reference turns
    // empty then, so it decides below whether the form may still be touched.
    const TComponentRef<TForm> alive(root);
    const std::string victim = c.victim;
    // The name is captured by value, so the handler holds its own copy. It uses nothing it
    // captured after the delete, which for Root also destroys the form it was published on.
    root->PublishMethod<TNotifyEvent>("Kill", [root, victim](TObject*) {
      delete (victim == "Root" ? root : root->FindComponent(victim));
    });
    try {
      ReadComponent(*root, text);
      ADD_FAILURE() << "read through";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
    EXPECT_EQ(bool(alive), victim != "Root");
    if (alive) {
      EXPECT_EQ(root->ComponentCount(), 0);
    }
    // Removes a form that outlived its case. For Root the reference is empty, and deleting a null
    // pointer does nothing.
    delete alive.Get();
  }
}

}  // namespace
