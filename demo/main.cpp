// The demonstration program: the application's standard start-up around Form1.

#include <cstdio>
#include <cstring>

#include <BitmapControls/Application.h>
#include <BitmapControls/SdlBackend.h>
#include "Unit1.h"

using namespace bc;

int main(int argc, char** argv) {
  // For measuring start-up: the program ends once its first frame is on screen.
  const bool exitAfterFirstFrame =
      argc > 1 && std::strcmp(argv[1], "--exit-after-first-frame") == 0;
  std::string error;
  if (!InstallSdlBackend(error)) {
    std::fprintf(stderr, "demo: %s\n", error.c_str());
    return 1;
  }
  Application->Initialize();
  Application->Title = "Test TBtnAni";
  try {
    Application->CreateForm(Form1);
  } catch (const Exception& e) {
    std::fprintf(stderr, "demo: %s\n", e.Message().c_str());
    return 1;
  }
  if (exitAfterFirstFrame) {
    Form1->Show();
    Application->ProcessMessages();
    return 0;
  }
  Application->Run();
  return 0;
}
