// The demonstration program: the application's standard start-up around Form1.
//   demo [--assets DIR] [--exit-after-first-frame]
// The buttons' wave files are looked for in the current folder, then beside the program; DIR
// names their folder instead.

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <BitmapControls/Application.h>
#include <BitmapControls/Backend.h>
#include <BitmapControls/SdlBackend.h>
#include "DemoAssets.h"
#include "Unit1.h"

using namespace bc;
namespace fs = std::filesystem;

namespace {

// The form names its sounds relative to the current folder: start in the one that has them, or
// say once that the buttons will be silent.
void EnterAssetFolder(const char* given, const char* argv0) {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) program = fs::absolute(argv0, ec);
  const std::vector<fs::path> folders =
      given ? std::vector<fs::path>{given} : DemoAssetFolders(program);
  const fs::path found = FindDemoAssets(folders);
  if (found.empty()) {
    std::string where;
    for (const fs::path& f : folders)
      where += (where.empty() ? "" : ", ") + f.string();
    std::fprintf(stderr,
                 "demo: the wave files (Click.wav, MscSub00.wav, ...) are not in %s; the buttons "
                 "stay silent (demo --assets DIR names their folder)\n",
                 where.c_str());
    return;
  }
  fs::current_path(found, ec);
  if (ec) std::fprintf(stderr, "demo: cannot enter %s: %s\n", found.c_str(), ec.message().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // For measuring start-up: the program ends once its first frame is on screen.
  bool exitAfterFirstFrame = false;
  const char* assets = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--exit-after-first-frame") == 0) {
      exitAfterFirstFrame = true;
    } else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else {
      std::fprintf(stderr, "usage: demo [--assets DIR] [--exit-after-first-frame]\n");
      return 2;
    }
  }
  std::string error;
  if (!InstallSdlBackend(error)) {
    std::fprintf(stderr, "demo: %s\n", error.c_str());
    return 1;
  }
  EnterAssetFolder(assets, argv[0]);
  Application->Initialize();
  Application->Title = "Test TBtnAni";
  try {
    Application->CreateForm(Form1);
    if (exitAfterFirstFrame) {
      Form1->Show();
      Application->ProcessMessages();
      Application->DestroyForms();
      SetBackend(nullptr);
      return 0;
    }
    // Showing the form needs a window: without one there is nothing to run.
    Application->Run();
  } catch (const Exception& e) {
    std::fprintf(stderr, "demo: %s\n", e.Message().c_str());
    Application->DestroyForms();
    SetBackend(nullptr);
    return 1;
  }
  // The forms are gone; the backend goes while the display is still there.
  SetBackend(nullptr);
  return 0;
}
