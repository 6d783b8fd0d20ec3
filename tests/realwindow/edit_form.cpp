// Two edits in a real window, for the typing test: the caption, "Edits" at first, shows both
// texts once one changes, "first|second", so that the test reads them with xdotool. Escape disables
// both; characters typed then reach the form, which shows them as "keys:...".

#include <BitmapControls/Application.h>
#include <BitmapControls/Edit.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/SdlBackend.h>

#include <cstdio>

using namespace bc;

int main() {
  std::string error;
  if (!InstallSdlBackend(error)) {
    std::fprintf(stderr, "edit_form: %s\n", error.c_str());
    return 1;
  }
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetClientSize(260, 80);
  TEdit* edits[2];
  for (int i = 0; i < 2; ++i) {
    edits[i] = new TEdit(form);
    edits[i]->SetParent(form);
    edits[i]->SetBounds(10, 10 + 32 * i, 240, 24);
    edits[i]->OnChange = [form, &edits](TObject*) {
      form->SetCaption(edits[0]->Text() + "|" + edits[1]->Text());
    };
  }
  form->SetCaption("Edits");
  form->SetKeyPreview(true);
  form->OnKeyDown = [&edits](TObject*, uint16_t& key, TShiftState) {
    if (key != VK_ESCAPE) return;
    for (TEdit* e : edits)
      e->SetEnabled(false);
  };
  std::string keys;
  form->OnKeyPress = [form, &keys](TObject*, char& key) {
    if (form->ActiveControl() || static_cast<unsigned char>(key) < 0x20) return;
    keys += key;
    form->SetCaption("keys:" + keys);
  };
  form->Show();
  edits[0]->SetFocus();
  Application->Run();
  return 0;
}
