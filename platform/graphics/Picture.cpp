/*
 * Keeps one graphic with its denser variants, and turns files, stored bytes or other graphics into
 * that state. A table of kinds maps an extension or a stored class name to a factory. Loading
 * builds and checks the graphic and its variants outside the picture, then passes them to Install,
 * so an error on the way leaves the old picture standing. Install hooks the graphic's events to
 * the picture, so later changes of it reach Changed, which brings the variants into line before
 * telling the owner. The variant list stays sorted by density without duplicates, and it is empty
 * whenever there is no graphic.
 */
#include <BitmapControls/Picture.h>

#include <new>
#include <utility>

#include <BitmapControls/Bitmap.h>
#include <BitmapControls/ByteOrder.h>
#include <BitmapControls/Icon.h>
#include <BitmapControls/PngImage.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

// One row of the table. Several rows may make the same class, each set up to read another format,
// but only one of them carries the class name under which data is stored.
struct TGraphicKind {
  // Null for a kind that is only read: its graphics are stored as another kind.
  const char* ClassName;
  std::vector<const char*> Extensions;
  TGraphicFactory Make;
};

// Built on first use and then shared. The class names are written into stored picture data and
// compared exactly on reading, so renaming one makes data stored earlier unreadable.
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

std::string SizeText(const TGraphic& g) {
  return std::to_string(g.Width()) + " x " + std::to_string(g.Height());
}

// Null when variant may be the variant of density for picture, else why not.
std::string VariantMisfit(const TGraphic& picture, const TGraphic& variant, int density) {
  if (VariantSizeFits(variant.Width(), variant.Height(), picture.Width(), picture.Height(),
                      density))
    return {};
  // For a 10 x 8 picture at density 2, a drawing of 30 x 16 gives "30 x 16, not 2 times 10 x 8".
  // Callers put the drawing's name in front.
  return SizeText(variant) + ", not " + std::to_string(density) + " times " + SizeText(picture);
}

// A picture whose variant has alpha has it too, so that it is drawn as the variant is at every
// density: a translucent variant over an opaque picture would otherwise cover what lies beneath.
// True when that changed the picture's graphic.
bool DefineAlphaOfVariants(TGraphic& picture, const std::vector<const TGraphic*>& variants) {
  auto* bitmap = dynamic_cast<TBitmap*>(&picture);
  // Graphics that are no bitmap are left alone, and a bitmap that already has alpha needs no
  // change, so callers get false and must report their own change.
  if (!bitmap || bitmap->HasAlpha()) return false;
  for (const TGraphic* v : variants)
    if (v->HasAlpha()) {
      bitmap->SetAlphaFormat(afDefined);
      return true;
    }
  return false;
}

}  // namespace

// An unknown extension, the empty one included, gives an empty function, which callers must test
// before calling.
TGraphicFactory GraphicKindForExtension(const std::string& ext) {
  for (const auto& k : Kinds())
    for (const char* e : k.Extensions)
      if (CompareText(ext, e) == 0) return k.Make;
  return nullptr;
}

std::vector<std::string> GraphicFileExtensions() {
  std::vector<std::string> extensions;
  for (const auto& k : Kinds())
    for (const char* e : k.Extensions)
      extensions.push_back(e);
  return extensions;
}

// Rows without a class name are skipped, so "TPngImage" finds the PNG reader even for a picture
// first read from a JPEG file, whose bytes were stored as PNG.
TGraphicFactory GraphicKindForClassName(const std::string& className) {
  for (const auto& k : Kinds())
    if (k.ClassName && className == k.ClassName) return k.Make;
  return nullptr;
}

// The one place where the graphic is replaced. FBitmap must be set along with FGraphic, since it
// points into it, and Changed comes last so that handlers see the new graphic, its variants and
// its hooks together.
void TPicture::Install(std::unique_ptr<TGraphic> graphic, TVariants variants) {
  FGraphic = std::move(graphic);
  FBitmap = dynamic_cast<TBitmap*>(FGraphic.get());
  FVariants = std::move(variants);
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
  // The clone is made before Install frees the old graphic and variants, so value may be one of
  // this picture's own variants.
  Install(value ? value->Clone() : nullptr);
}

TBitmap* TPicture::Bitmap() {
  if (!FBitmap) Install(std::make_unique<TBitmap>());
  // Read from the field after Install, because a change handler may have put in another graphic
  // meanwhile.
  return FBitmap;
}

void TPicture::Assign(const TPersistent* Source) {
  if (!Source) {
    Install(nullptr);
  } else if (const auto* picture = dynamic_cast<const TPicture*>(Source)) {
    if (picture == this) return;
    if (picture->FVariants.empty()) {
      SetGraphic(picture->Graphic());
      return;
    }
    // Every copy is made before Install, so a failing one changes nothing. The graphic needs no
    // null test here, as variants exist only beside a graphic.
    TVariants variants;
    for (const TVariantSlot& v : picture->FVariants)
      variants.push_back({v.Density, v.Graphic->Clone()});
    Install(picture->Graphic()->Clone(), std::move(variants));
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
  // Hooked before reading, so that progress reaches the owner while the picture still shows its
  // old graphic. OnChange stays unhooked until Install, which then reports a single change.
  graphic->OnProgress = [this](TObject* sender, TProgressStage stage, uint8_t percent,
                               bool redrawNow, const TRect& r, const std::string& msg) {
    Progress(sender, stage, percent, redrawNow, r, msg);
  };
  graphic->LoadFromFile(fileName);
  TVariants variants;
  std::vector<const TGraphic*> loaded;
  for (int density = 2; density <= kMaxPictureDensity; ++density) {
    const std::string name = VariantFileName(fileName, density);
    if (!FileExists(name)) continue;
    std::unique_ptr<TGraphic> variant = make();
    try {
      variant->LoadFromFile(name);
    } catch (const EInvalidGraphic& e) {
      // The variant's file is named, as a broken picture of a kind that names it would be.
      if (e.Message().find(name) != std::string::npos) throw;
      throw EInvalidGraphic(e.Message() + " (picture variant \"" + name + "\")");
    }
    if (const std::string misfit = VariantMisfit(*graphic, *variant, density); !misfit.empty())
      throw EInvalidGraphic("Picture variant \"" + name + "\" is " + misfit + ", the size of \"" +
                            fileName + "\"");
    // The plain pointer outlives the move below, which hands over ownership but leaves the graphic
    // where it is.
    loaded.push_back(variant.get());
    variants.push_back({density, std::move(variant)});
  }
  // Done before Install, so the change of alpha raises no notification of its own.
  DefineAlphaOfVariants(*graphic, loaded);
  Install(std::move(graphic), std::move(variants));
}

// A TBitmap of 100 stored bytes takes 1 + 7 + 4 + 100 = 112 bytes; a variant of 300 bytes adds 1 +
// 4 + 300 = 305.
TBinary TPicture::Data() const {
  TBinary out;
  if (!FGraphic) return out;
  const std::string name = FGraphic->ClassName();
  out.push_back(static_cast<uint8_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  const auto append = [&out](const TBinary& bytes) {
    AppendLe32(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  append(FGraphic->SaveToBytes());
  for (const TVariantSlot& v : FVariants) {
    out.push_back(static_cast<uint8_t>(v.Density));
    append(v.Graphic->SaveToBytes());
  }
  return out;
}

void TPicture::SetData(const TBinary& data) {
  const auto broken = [] { return EReadError("Picture data is not valid"); };
  if (data.empty() || data[0] == 0) {
    Install(nullptr);
    return;
  }
  // With "TBitmap" the first byte is 7, so nameEnd is 8 and at least 12 bytes are needed for the
  // name and the first count.
  const size_t nameEnd = 1 + size_t{data[0]};
  if (data.size() < nameEnd + 4) throw broken();
  const std::string name(data.begin() + 1, data.begin() + static_cast<ptrdiff_t>(nameEnd));
  const TGraphicFactory make = GraphicKindForClassName(name);
  if (!make) throw EReadError("Unknown picture kind " + name);
  // A block of stored bytes after its 32-bit count, which must lie within the data.
  size_t at = nameEnd;
  // Both tests compare with what is left instead of adding to at, so a huge count cannot overflow.
  // They rely on at never passing the end of the data.
  const auto block = [&]() -> TBinary {
    if (data.size() - at < 4) throw broken();
    const uint32_t count = Le32(data, at);
    at += 4;
    if (count > data.size() - at) throw broken();
    const auto from = data.begin() + static_cast<ptrdiff_t>(at);
    at += count;
    return TBinary(from, from + count);
  };
  std::unique_ptr<TGraphic> graphic = make();
  TVariants variants;
  std::vector<const TGraphic*> loaded;
  try {
    const TBinary bytes = block();
    // An empty graphic is stored with no bytes.
    if (!bytes.empty()) graphic->LoadFromBytes(bytes);
    // Then its variants, by rising density, each as a file of it would be checked.
    while (at < data.size()) {
      const int density = data[at++];
      // Densities must rise strictly, which refuses duplicates and keeps the order SetVariant
      // relies on when it searches.
      if (density < 2 || density > kMaxPictureDensity ||
          (!variants.empty() && density <= variants.back().Density))
        throw broken();
      const TBinary variantBytes = block();
      const std::string which = "Picture variant @" + std::to_string(density) + "x";
      // Only the picture's own graphic may be stored without bytes; a variant needs bytes, and a
      // picture with a size to be measured against.
      if (variantBytes.empty() || graphic->Empty()) throw broken();
      std::unique_ptr<TGraphic> variant = make();
      try {
        variant->LoadFromBytes(variantBytes);
      } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(which + ": " + e.Message());
      }
      if (const std::string misfit = VariantMisfit(*graphic, *variant, density); !misfit.empty())
        throw EInvalidGraphic(which + " is " + misfit);
      loaded.push_back(variant.get());
      variants.push_back({density, std::move(variant)});
    }
  } catch (const std::bad_alloc&) {
    // Memory running out while reading becomes an error of the library's own kind, and the picture
    // is still untouched.
    throw EOutOfResources("Not enough memory for the picture data");
  }
  DefineAlphaOfVariants(*graphic, loaded);
  Install(std::move(graphic), std::move(variants));
}

TPictureVariant TPicture::Variant(int index) const {
  // An index out of range gives a null graphic at density 1.
  if (index < 0 || index >= VariantCount()) return {};
  const TVariantSlot& v = FVariants[static_cast<size_t>(index)];
  return {v.Graphic.get(), v.Density};
}

TPictureVariant TPicture::VariantFor(double scale) const {
  if (FVariants.empty()) return {FGraphic.get(), 1};
  // Large enough, since the densities held are distinct and lie between 2 and kMaxPictureDensity.
  int densities[kMaxPictureDensity];
  int count = 0;
  for (const TVariantSlot& v : FVariants)
    densities[count++] = v.Density;
  const int density = DensityForScale(scale, densities, count);
  for (const TVariantSlot& v : FVariants)
    if (v.Density == density) return {v.Graphic.get(), density};
  // Reached when density 1 was chosen, which no slot holds.
  return {FGraphic.get(), 1};
}

void TPicture::SetVariant(int density, const TGraphic* graphic) {
  const std::string which = "Picture variant @" + std::to_string(density) + "x";
  if (density < 2 || density > kMaxPictureDensity)
    throw EInvalidGraphic(which + ": no such density");
  // Finds the slot of this density or the place to insert it. With 2 and 4 held, density 3 stops
  // at 4, held is false and the new slot goes in between.
  auto it = FVariants.begin();
  while (it != FVariants.end() && it->Density < density)
    ++it;
  const bool held = it != FVariants.end() && it->Density == density;
  if (!graphic) {
    // Removing a density that is not there is no change, so nobody is notified.
    if (!held) return;
    FVariants.erase(it);
    Changed(this);
    return;
  }
  if (!FGraphic || FGraphic->Empty()) throw EInvalidGraphic(which + ": the picture is empty");
  if (std::string(graphic->ClassName()) != FGraphic->ClassName())
    throw EInvalidGraphic(which + " is a " + graphic->ClassName() + ", not a " +
                          FGraphic->ClassName());
  if (const std::string misfit = VariantMisfit(*FGraphic, *graphic, density); !misfit.empty())
    throw EInvalidGraphic(which + " is " + misfit);
  std::unique_ptr<TGraphic> copy = graphic->Clone();
  if (held)
    it->Graphic = std::move(copy);
  else
    FVariants.insert(it, {density, std::move(copy)});
  // Defining the alpha is a change of the graphic, which the picture passes on.
  if (!DefineAlphaOfVariants(*FGraphic, {graphic})) Changed(this);
}

void TPicture::FollowGraphic() {
  // Must come before the loop below: without a graphic every variant goes here, so the loop never
  // uses a null FGraphic.
  std::erase_if(FVariants, [this](const TVariantSlot& v) {
    return !FGraphic || !VariantMisfit(*FGraphic, *v.Graphic, v.Density).empty();
  });
  const auto* bitmap = dynamic_cast<const TBitmap*>(FGraphic.get());
  for (const TVariantSlot& v : FVariants) {
    v.Graphic->SetTransparent(FGraphic->Transparent());
    auto* variant = dynamic_cast<TBitmap*>(v.Graphic.get());
    if (!bitmap || !variant) continue;
    // A colour is handed on only when it is fixed. An automatic one is not copied, because it
    // would be the picture's pixel and not the variant's.
    variant->SetTransparentColor(bitmap->TransparentMode() == tmFixed ? bitmap->TransparentColor()
                                                                      : clDefault);
    variant->SetAlphaFormat(bitmap->AlphaFormat());
  }
}

// The sender is ignored and handlers always receive the picture. Variants are adjusted first, so a
// handler that repaints at once finds none that no longer fits.
void TPicture::Changed(TObject*) {
  if (!FVariants.empty()) FollowGraphic();
  if (OnChange) OnChange(this);
}

void TPicture::Progress(TObject* Sender, TProgressStage stage, uint8_t percent, bool redrawNow,
                        const TRect& r, const std::string& msg) {
  // Here the sender is passed on as it came, unlike in Changed.
  if (OnProgress) OnProgress(Sender, stage, percent, redrawNow, r, msg);
}

}  // namespace bc
