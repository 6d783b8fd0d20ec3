// A form with one animated push button, built against the installed BitmapControls package.
//   hello_button             opens the window
//   hello_button --headless  runs the form offscreen: hovers the button, clicks it, prints what
//                            the form shows and exits (0 when the click was reported)

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <BitmapControls/Application.h>
#include <BitmapControls/Bitmap.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/HeadlessBackend.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/SdlBackend.h>
#include <BitmapControls/Streaming.h>

using namespace bc;

namespace {

// Bounds, texts and events come from a form description, as a designer would have stored them.
// The film strip is drawn in code below instead of being stored as Picture.Data = { ... }.
const char* const kHelloForm = R"(
object HelloForm: THelloForm
  Left = 120
  Top = 120
  Width = 268
  Height = 147
  Caption = 'Hello, TBtnAni'
  object Label1: TLabel
    Left = 16
    Top = 80
    Caption = 'Point at the button, then click it.'
  end
  object Button1: TBtnAni
    Left = 16
    Top = 16
    Width = 96
    Height = 48
    Hint = 'Say hello'
    FrameCount = 10
    StartFrame = 4
    StopFrame = 9
    Interval = 80
    Transparent = True
    OnClick = ButtonClick
  end
end
)";

constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 48;
constexpr TColor kKey = clFuchsia;

// A push button's strip: 0 disabled, 1 pressed, 2 highlighted, 3 resting, then the hover
// animation. The key colour around the face is left out when the button is drawn.
std::unique_ptr<TBitmap> MakeStrip() {
  auto strip = std::make_unique<TBitmap>();
  strip->SetSize(kFrameWidth * 10, kFrameHeight);
  TCanvas* c = strip->Canvas();
  c->Brush.Color = kKey;
  c->FillRect(Rect(0, 0, strip->Width(), kFrameHeight));
  for (int i = 0; i < 10; ++i) {
    // The hover frames pulse from blue to teal and back.
    const int step = i < 4 ? 0 : (i - 4 < 3 ? i - 4 : 9 - i) + 1;
    TColor face = RGB(0x30, 0x60 + 0x20 * step, 0xC0);
    if (i == 0) face = RGB(0x90, 0x90, 0x90);
    if (i == 1) face = RGB(0x20, 0x40, 0x80);
    const int left = i * kFrameWidth;
    const int inset = i == 1 ? 5 : 3;
    c->Pen.Color = RGB(0x10, 0x20, 0x40);
    c->Brush.Color = face;
    c->Rectangle(left + inset, inset, left + kFrameWidth - inset, kFrameHeight - inset);
    c->Brush.Style = bsClear;
    c->Font.Color = clWhite;
    c->Font.Height = -16;
    const std::string text = "Hello";
    c->TextOut(left + (kFrameWidth - c->TextWidth(text)) / 2,
               (kFrameHeight - c->TextHeight(text)) / 2, text);
    c->Brush.Style = bsSolid;
  }
  return strip;
}

class THelloForm : public TForm {
 public:
  explicit THelloForm(TComponent* AOwner) : TForm(AOwner) {
    // What the description may refer to: its classes, the fields it fills and the handlers its
    // events name.
    RegisterClass<TLabel>("TLabel");
    RegisterClass<TBtnAni>("TBtnAni");
    PublishField("Label1", Label1);
    PublishField("Button1", Button1);
    PublishMethod<TNotifyEvent>("ButtonClick", [this](TObject*) { ButtonClick(); });
    LoadDescription(kHelloForm);
    Button1->Picture()->SetGraphic(MakeStrip().get());
  }
  const char* ClassName() const override { return "THelloForm"; }

  TLabel* Label1 = nullptr;
  TBtnAni* Button1 = nullptr;
  int Clicks = 0;

 private:
  void ButtonClick() {
    ++Clicks;
    Label1->SetCaption("Hello! Clicked " + std::to_string(Clicks) +
                       (Clicks == 1 ? " time." : " times."));
  }
};

THelloForm* HelloForm = nullptr;

// The form offscreen, used as a person would: the pointer rests on the button while the hover
// animation plays, then a click.
int RunHeadless() {
  THeadlessBackend& headless = InstallHeadlessBackend();
  Application->CreateForm(HelloForm);
  HelloForm->Show();
  Application->ProcessMessages();
  const int x = HelloForm->Button1->Left() + kFrameWidth / 2;
  const int y = HelloForm->Button1->Top() + kFrameHeight / 2;
  headless.MouseMove(*HelloForm, x, y);
  const int hoverFrame = HelloForm->Button1->Frame();
  headless.Advance(200);
  const int laterFrame = HelloForm->Button1->Frame();
  headless.Click(*HelloForm, x, y);
  std::printf("hover frames %d, %d; label: %s\n", hoverFrame, laterFrame,
              HelloForm->Label1->Caption().c_str());
  const bool clicked = HelloForm->Clicks == 1;
  Application->DestroyForms();
  SetBackend(nullptr);
  return clicked ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--headless") == 0) return RunHeadless();
  if (argc != 1) {
    std::fprintf(stderr, "usage: hello_button [--headless]\n");
    return 2;
  }
  std::string error;
  if (!InstallSdlBackend(error)) {
    std::fprintf(stderr, "hello_button: %s\n", error.c_str());
    return 1;
  }
  Application->Initialize();
  Application->Title = "Hello, TBtnAni";
  Application->CreateForm(HelloForm);
  Application->Run();
  SetBackend(nullptr);
  return 0;
}
