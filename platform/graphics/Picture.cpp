#include <BitmapControls/Picture.h>

#include <new>
#include <utility>

#include <BitmapControls/Bitmap.h>
#include <BitmapControls/Icon.h>
#include <BitmapControls/PngImage.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

struct TGraphicKind {
  // Null for a kind that is only read: its graphics are stored as another kind.
  const char* ClassName;
  std::vector<const char*> Extensions;
  TGraphicFactory Make;
};

const std::vector<TGraphicKind>& Kinds() {
  static const std::vector<TGraphicKind> kinds{
      {"TBitmap", {"bmp"}, [] { return std::make_unique<TBitmap>(); }},
      // Stored as PNG whatever they were read from.
      {"TPngImage", {"png"}, [] { return std::make_unique<TPngImage>(ifPng); }},
      {nullptr, {"jpg", "jpeg", "jpe"}, [] { return std::make_unique<TPngImage>(ifJpeg); }},
      {nullptr, {"webp"}, [] { return std::make_unique<TPngImage>(ifWebP); }},
      {nullptr, {"gif"}, [] { return std::make_unique<TPngImage>(ifGif); }},
      {nullptr, {"tga"}, [] { return std::make_unique<TPngImage>(ifTga); }},
      {nullptr, {"qoi"}, [] { return std::make_unique<TPngImage>(ifQoi); }},
      {"TIcon", {"ico"}, [] { return std::make_unique<TIcon>(); }},
      {"TMetafile", {"emf", "wmf"}, [] { return std::make_unique<TMetafile>(); }},
  };
  return kinds;
}

}  // namespace

TGraphicFactory GraphicKindForExtension(const std::string& ext) {
  for (const auto& k : Kinds())
    for (const char* e : k.Extensions)
      if (CompareText(ext, e) == 0) return k.Make;
  return nullptr;
}

TGraphicFactory GraphicKindForClassName(const std::string& className) {
  for (const auto& k : Kinds())
    if (k.ClassName && className == k.ClassName) return k.Make;
  return nullptr;
}

void TPicture::Install(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  if (FGraphic) {
    FGraphic->OnChange = [this](TObject* sender) { Changed(sender); };
    FGraphic->OnProgress = [this](TObject* sender, TProgressStage stage, uint8_t percent,
                                  bool redrawNow, const TRect& r, const std::string& msg) {
      Progress(sender, stage, percent, redrawNow, r, msg);
    };
  }
  Changed(this);
}

void TPicture::SetGraphic(const TGraphic* value) {
  if (value == FGraphic.get() && value) return;
  Install(value ? value->Clone() : nullptr);
}

TBitmap* TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return bitmap;
  Install(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::Assign(const TPersistent* Source) {
  if (!Source) {
    Install(nullptr);
  } else if (const auto* picture = dynamic_cast<const TPicture*>(Source)) {
    if (picture != this) SetGraphic(picture->Graphic());
  } else if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::LoadFromFile(const std::string& fileName) {
  std::string ext = ExtractFileExt(fileName);
  if (!ext.empty()) ext.erase(0, 1);
  const TGraphicFactory make = GraphicKindForExtension(ext);
  if (!make) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  std::unique_ptr<TGraphic> graphic = make();
  graphic->OnProgress = [this](TObject* sender, TProgressStage stage, uint8_t percent,
                               bool redrawNow, const TRect& r, const std::string& msg) {
    Progress(sender, stage, percent, redrawNow, r, msg);
  };
  graphic->LoadFromFile(fileName);
  Install(std::move(graphic));
}

TBinary TPicture::Data() const {
  TBinary out;
  if (!FGraphic) return out;
  const std::string name = FGraphic->ClassName();
  out.push_back(static_cast<uint8_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  const TBinary bytes = FGraphic->SaveToBytes();
  const auto n = static_cast<uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(n >> (8 * i)));
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

void TPicture::SetData(const TBinary& data) {
  const auto broken = [] { return EReadError("Picture data is not valid"); };
  if (data.empty() || data[0] == 0) {
    Install(nullptr);
    return;
  }
  const size_t nameEnd = 1 + size_t{data[0]};
  if (data.size() < nameEnd + 4) throw broken();
  const std::string name(data.begin() + 1, data.begin() + static_cast<ptrdiff_t>(nameEnd));
  const TGraphicFactory make = GraphicKindForClassName(name);
  if (!make) throw EReadError("Unknown picture kind " + name);
  uint32_t count = 0;
  for (int i = 0; i < 4; ++i)
    count |= uint32_t{data[nameEnd + i]} << (8 * i);
  if (count != data.size() - nameEnd - 4) throw broken();
  std::unique_ptr<TGraphic> graphic = make();
  try {
    const TBinary bytes(data.begin() + static_cast<ptrdiff_t>(nameEnd + 4), data.end());
    // An empty graphic is stored with no bytes.
    if (!bytes.empty()) graphic->LoadFromBytes(bytes);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Not enough memory for the picture data");
  }
  Install(std::move(graphic));
}

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

void TPicture::Progress(TObject* Sender, TProgressStage stage, uint8_t percent, bool redrawNow,
                        const TRect& r, const std::string& msg) {
  if (OnProgress) OnProgress(Sender, stage, percent, redrawNow, r, msg);
}

}  // namespace bc
