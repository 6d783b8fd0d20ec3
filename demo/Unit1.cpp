/*
 * Builds the form from its compiled-in text and turns hint and button events into captions on two
 * panels. The constructor publishes fields, handlers and classes under text names, then parses the
 * description and loads it, so those names must be registered before loading. Higher-density
 * pictures stay out of this path until the scale rises above 1.
 */
#include "Unit1.h"

#include <cstring>
#include <utility>

#include <BitmapControls/Application.h>
#include <BitmapControls/Bitmap.h>
#include <BitmapControls/Streaming.h>
#include "FilePages.h"

using namespace bc;

TForm1* Form1 = nullptr;

void RegisterUnit1Classes() {
  RegisterClass<TPanel>("TPanel");
  RegisterClass<TLabel>("TLabel");
  RegisterClass<TPanelBmp>("TPanelBmp");
  RegisterClass<TBtnAni>("TBtnAni");
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  PublishField("PanelHint", PanelHint);
  PublishField("PanelClick", PanelClick);
  PublishField("PanelBmp1", PanelBmp1);
  PublishField("BtnAni1", BtnAni1);
  PublishField("BtnAni2", BtnAni2);
  PublishField("BtnAni3", BtnAni3);
  PublishField("Label1", Label1);
  PublishField("PnlPrim", PnlPrim);
  PublishField("BtnAni6", BtnAni6);
  PublishField("BtnAni4", BtnAni4);
  PublishField("BtnAni5", BtnAni5);
  PublishField("Label2", Label2);
  PublishMethod<TNotifyEvent>("FormCreate", [this](TObject* s) { FormCreate(s); });
  PublishMethod<TNotifyEvent>("MyOnHint", [this](TObject* s) { MyOnHint(s); });
  PublishMethod<TNotifyEvent>("BtnClick", [this](TObject* s) { BtnClick(s); });
  PublishMethod<TNotifyEvent>("BtnLeave", [this](TObject* s) { BtnLeave(s); });
  PublishMethod<TNotifyEvent>("BtnEnter", [this](TObject* s) { BtnEnter(s); });
  RegisterUnit1Classes();
  // The compiled-in description is read once; its half a megabyte need not stay resident while
  // its pictures are made (the program's peak is 0.4 MB lower, of 12.6 MB).
  TFormNode description = ParseFormText(Unit1FormText);
  // strlen reads the text through once more, but as an argument it finishes before the pages are
  // dropped.
  ReleaseFilePages(Unit1FormText, std::strlen(Unit1FormText));
  LoadDescription(std::move(description));
}

// The flag is set before the loop, so a variant that throws is not tried again, nor does a later
// scale change repeat the work. A scale of 1.5 takes the variants of every density in the table,
// not just the nearest.
void TForm1::ScaleChanged() {
  if (FVariantsTaken || Scale() <= 1) return;
  FVariantsTaken = true;
  for (size_t i = 0; i < Unit1VariantCount; ++i) {
    const TPictureVariantBytes& v = Unit1Variants[i];
    TPicture* picture = nullptr;
    if (auto* image = dynamic_cast<TImageAni*>(FindComponent(v.Object)))
      picture = image->Picture();
    else if (auto* panel = dynamic_cast<TPanelBmp*>(FindComponent(v.Object)))
      picture = panel->Picture();
    // An entry whose name finds neither an animated image nor a bitmap panel is passed over.
    if (!picture) continue;
    TBitmap variant;
    variant.LoadFromBytes(TBinary(v.Bytes, v.Bytes + v.Size));
    picture->SetVariant(v.Density, &variant);
  }
}

// The handler captures this form, so it must not fire once the form is gone.
void TForm1::FormCreate(TObject*) {
  Application->OnHint = [this](TObject* s) { MyOnHint(s); };
}

// The text comes from Application, so the sender does not matter.
void TForm1::MyOnHint(TObject*) {
  PanelHint->SetCaption(Application->Hint());
}

// The cast is unchecked: Sender must be a TControl, here and in the two handlers below. A hint of
// "Play" gives "Play Button Clicked".
void TForm1::BtnClick(TObject* Sender) {
  PanelClick->SetCaption(static_cast<TControl*>(Sender)->Hint() + " Button Clicked");
}

void TForm1::BtnLeave(TObject* Sender) {
  PanelClick->SetCaption(static_cast<TControl*>(Sender)->Hint() + " Button Mouse Leave");
}

void TForm1::BtnEnter(TObject* Sender) {
  PanelClick->SetCaption(static_cast<TControl*>(Sender)->Hint() + " Button Mouse Enter");
}
