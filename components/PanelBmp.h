#pragma once
// TPanelBmp is a panel that shows a picture over its client area, behind the controls placed on
// it, and can make itself exactly as large as the picture plus its border and bevels.

#include <string>

#include <BitmapControls/Image.h>
#include <BitmapControls/Panel.h>

namespace bc {

class TPanelBmp : public TPanel {
 public:
  explicit TPanelBmp(TComponent* AOwner);
  ~TPanelBmp() override;
  const char* ClassName() const override { return "TPanelBmp"; }
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  // On: the picture at its natural size, and the panel fits itself to it when it paints. Off:
  // the panel keeps its size and the picture is stretched over the client area.
  bool AutoSize() const { return FImage->AutoSize(); }
  void SetAutoSize(bool Value);
  // The image's own picture object, not a copy.
  TPicture* Picture() const { return FImage->Picture(); }
  // Copies Value's content; null empties the picture.
  void SetPicture(const TPicture* Value);
  // The file last loaded; empty when none was, after a missing file and after a failed load.
  const std::string& FileName() const { return FFileName; }
  // A missing file (or an empty name) empties the picture; the current name in any letter case
  // reads nothing; a file that cannot be loaded keeps the picture and passes the error on.
  void SetFileName(const std::string& Value);

  // Paints, then fits the panel to the picture. A request that arrives while one is handled is
  // not served. An aligned panel sizes itself only along the axis its alignment leaves free:
  // its height at the top or bottom, its width at the left or right, nothing filling the client.
  void WMPaint(TSurface& surface, TPoint origin, const TRect& clip) override;

 protected:
  std::string FFileName;
  TImage* FImage = nullptr;
  bool FPainting = false;
};

}  // namespace bc
