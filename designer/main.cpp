// bcdesign, the form designer (kUsage says how to call it).

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <BitmapControls/Application.h>
#include <BitmapControls/Backend.h>
#include <BitmapControls/HeadlessBackend.h>
#include <BitmapControls/SdlBackend.h>
#include "Designer.h"
#include "DesignerWindow.h"

using namespace bc;

namespace {

// Starts the form designer from the command line and turns what happens into an exit status: 0 for
// success or help, 1 for a backend or form that failed, 2 for wrong arguments. main reads the
// arguments, installs a backend, registers the component classes, and only then builds the
// designer and the window that works on it. That window is the application's main form, so closing
// it ends the loop. Teardown runs in reverse, with the backend removed last.
constexpr const char* kUsage =
    "usage: bcdesign [--headless | --exit-after-first-frame] [FILE.form]\n"
    "Shows the form that FILE describes as it will look, every component in the design state;\n"
    "a FILE that does not exist yet is a new empty form, saved there. Without FILE, a new empty\n"
    "form that cannot be saved. Pictures and sounds the form names are looked for beside FILE.\n"
    "  click, Shift+click  select a control, add or take one out; drag a band from the background\n"
    "  Ctrl+drag          a band inside the panel under the press, selecting its controls\n"
    "  placing a class    a click places it at its own size, a drag with the dragged bounds,\n"
    "                     in the panel under the press; Escape drops the class\n"
    "  drag               moves the selection; on a handle, resizes its control\n"
    "  arrows             move the selection by one pixel; Shift+arrows resize it by one\n"
    "  Ctrl+G             snap grid of 8 pixels on or off, for drags\n"
    "  Delete             removes the selection with what it holds\n"
    "  Ctrl+C, Ctrl+X     copy, cut the selection to the clipboard as description text\n"
    "  Ctrl+V             pastes it into the selected panel (else the form), names made unique\n"
    "  Ctrl+Z, Ctrl+Y     undo, redo\n"
    "  Ctrl+S             saves the form into FILE\n"
    "  F9                 runs the form as in the program; F9 again designs it as it was\n"
    "The designer's window beside the form: the palette (choose a class, then click or drag on\n"
    "the form to place it), the structure (choose a line to select it), the inspector (F11; Enter\n"
    "edits the chosen property) and the status line.\n"
    "  --headless         reads FILE as the designer does, without a window, and ends\n"
    "  --exit-after-first-frame  ends once both windows are first shown (for measuring)\n";

// Hands the status back so that main can print and return in one statement; help that was asked
// for goes to stdout, a usage error to stderr.
int Usage(FILE* to, int status) {
  std::fputs(kUsage, to);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false, exitAfterFirstFrame = false;
  std::string file;
  // A lone "-" is too short to count as an option and is taken as the file name. A second name is
  // an error: "a.form b.form" ends with status 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage(stdout, 0);
    if (arg == "--headless")
      headless = true;
    else if (arg == "--exit-after-first-frame")
      exitAfterFirstFrame = true;
    else if (arg.size() > 1 && arg[0] == '-')
      return Usage(stderr, 2);
    else if (file.empty())
      file = arg;
    else
      return Usage(stderr, 2);
  }
  // If both options are given, headless decides the backend.
  if (headless) {
    InstallHeadlessBackend();
  } else if (std::string error; !InstallSdlBackend(error)) {
    std::fprintf(stderr, "bcdesign: %s\n", error.c_str());
    return 1;
  }
  Application->Initialize();
  Application->Title = "bcdesign";
  TDesigner::RegisterComponentClasses();
  int status = 0;
  {
    // Declared outside the try block, so it outlives the window that refers to it, also when an
    // exception unwinds.
    TDesigner designer;
    try {
      // With an error code, exists() returns false instead of throwing, so a path that cannot be
      // examined takes the New branch.
      std::error_code ec;
      if (file.empty() || !std::filesystem::exists(file, ec))
        designer.New(file);
      else
        designer.Open(file);
      TDesignerWindow window(designer);
      window.PlaceBeside(*designer.Form());
      Application->SetMainForm(&window);
      window.Show();
      // One pass over the pending messages replaces the loop, so neither mode waits for the window
      // to be closed.
      if (headless || exitAfterFirstFrame)
        Application->ProcessMessages();
      else
        Application->Run();
    } catch (const Exception& e) {
      std::fprintf(stderr, "bcdesign: %s: %s\n", file.c_str(), e.Message().c_str());
      // Recorded rather than returned, so the cleanup below still runs.
      status = 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bcdesign: %s: %s\n", file.c_str(), e.what());
      status = 1;
    }
  }
  // The forms go while the backend and its display are still there.
  Application->DestroyForms();
  SetBackend(nullptr);
  return status;
}
