// A form for the accessibility test of what the demonstration does not have: a hint with a long
// part, and buttons that cannot be clicked (disabled, on a disabled panel, on a hidden panel).
// Each click a button reports is added to the caption of the panel Clicks.
//   accessible_form

#include <cstdio>
#include <string>

#include <BitmapControls/Application.h>
#include <BitmapControls/Backend.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Panel.h>
#include <BitmapControls/SdlBackend.h>
#include <BitmapControls/Streaming.h>

using namespace bc;

namespace {

const char* const kForm = R"(
object ControlsForm: TControlsForm
  Left = 100
  Top = 100
  Width = 300
  Height = 200
  Caption = 'Accessible controls'
  object Play: TBtnAni
    Left = 10
    Top = 10
    Hint = 'Play|Starts the film from its first frame'
    OnClick = Clicked
  end
  object Stop: TBtnAni
    Left = 50
    Top = 10
    Hint = 'Stop'
    Enabled = False
    OnClick = Clicked
  end
  object PanelOff: TPanel
    Left = 10
    Top = 50
    Width = 60
    Height = 50
    Enabled = False
    object Inner: TBtnAni
      Left = 5
      Top = 5
      Hint = 'Inner'
      OnClick = Clicked
    end
  end
  object PanelHidden: TPanel
    Left = 80
    Top = 50
    Width = 60
    Height = 50
    Visible = False
    object Hidden: TBtnAni
      Left = 5
      Top = 5
      Hint = 'Hidden'
      OnClick = Clicked
    end
  end
  object Clicks: TPanel
    Left = 0
    Top = 120
    Width = 292
    Height = 21
    Caption = 'clicked:'
  end
end
)";

class TControlsForm : public TForm {
 public:
  explicit TControlsForm(TComponent* AOwner) : TForm(AOwner) {
    RegisterClass<TBtnAni>("TBtnAni");
    RegisterClass<TPanel>("TPanel");
    PublishField("Clicks", Clicks);
    PublishMethod<TNotifyEvent>("Clicked", [this](TObject* sender) {
      Clicks->SetCaption(Clicks->Caption() + " " + static_cast<TComponent*>(sender)->Name());
    });
    LoadDescription(kForm);
  }
  const char* ClassName() const override { return "TControlsForm"; }

  TPanel* Clicks = nullptr;
};

TControlsForm* ControlsForm = nullptr;

}  // namespace

int main() {
  std::string error;
  if (!InstallSdlBackend(error)) {
    std::fprintf(stderr, "accessible_form: %s\n", error.c_str());
    return 1;
  }
  Application->Initialize();
  Application->Title = "Accessible controls";
  Application->CreateForm(ControlsForm);
  Application->Run();
  SetBackend(nullptr);
  return 0;
}
