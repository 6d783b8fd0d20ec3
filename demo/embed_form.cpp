// Build step: fills the pictures into the form description template and writes the description
// both as a file and as a C++ source that compiles it into the program.
//
//   embed_form TEMPLATE ASSETS_DIR OUT.form OUT.cpp
//
// A line "  Picture.Data = @X.bmp@" becomes the picture data of ASSETS_DIR/X.bmp: the graphic
// kind "TBitmap", a 32-bit byte count and the complete bitmap file, as hex. Its variants
// X@2x.bmp ... that are there are compiled in beside the description as plain bytes, under the
// name of the object that holds the picture: the form takes them only when it is shown at a
// scale above 1, so a start at scale 1 neither reads nor keeps them.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <BitmapControls/ByteOrder.h>
#include <BitmapControls/FormText.h>
#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/PictureVariant.h>
#include <BitmapControls/Streaming.h>
#include <BitmapControls/SysUtils.h>

using namespace bc;

namespace {

// Within the bound of what the form reader, or the picture loader, would take.
bool ReadAll(const std::string& path, uint64_t maxBytes, std::string& out) {
  try {
    return ReadFileBounded(path, maxBytes, out);
  } catch (const Exception&) {
    return false;
  }
}

void AppendFile(TBinary& data, const std::string& file) {
  AppendLe32(data, static_cast<uint32_t>(file.size()));
  data.insert(data.end(), file.begin(), file.end());
}

// The picture data of the picture file `path`; false when it cannot be read.
bool PictureData(const std::string& path, TBinary& data) {
  std::string file;
  if (!ReadAll(path, kMaxPictureFileBytes, file)) return false;
  const std::string kind = "TBitmap";
  data.assign(1, static_cast<uint8_t>(kind.size()));
  data.insert(data.end(), kind.begin(), kind.end());
  AppendFile(data, file);
  return true;
}

// The entries of Unit1Variants for the variant files beside `path`, the picture of `object`;
// false when one cannot be read.
bool AppendVariants(const std::string& path, const std::string& object, std::string& arrays,
                    std::string& entries) {
  for (int density = 2; density <= kMaxPictureDensity; ++density) {
    const std::string variant = VariantFileName(path, density);
    if (!FileExists(variant)) continue;
    std::string file;
    if (!ReadAll(variant, kMaxPictureFileBytes, file)) return false;
    const std::string array = "k" + object + "At" + std::to_string(density);
    arrays += "const unsigned char " + array + "[] = {";
    for (size_t i = 0; i < file.size(); ++i)
      arrays += std::string(i ? "," : "") + (i % 24 ? "" : "\n") +
                std::to_string(static_cast<uint8_t>(file[i]));
    arrays += "};\n";
    entries += "    {\"" + object + "\", " + std::to_string(density) + ", " + array + ", sizeof " +
               array + "},\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: embed_form TEMPLATE ASSETS_DIR OUT.form OUT.cpp\n");
    return 2;
  }
  std::string text;
  if (!ReadAll(argv[1], kMaxFormFileBytes, text)) {
    std::fprintf(stderr, "embed_form: cannot read %s\n", argv[1]);
    return 1;
  }
  std::istringstream lines(text);
  std::string line, form, object, arrays, entries;
  while (std::getline(lines, line)) {
    if (const size_t at = line.find("object "); at != std::string::npos)
      object = line.substr(at + 7, line.find(':') - at - 7);
    const size_t open = line.find('@');
    const size_t close = line.rfind('@');
    if (open != std::string::npos && close > open) {
      const std::string name = line.substr(open + 1, close - open - 1);
      TBinary data;
      const std::string path = std::string(argv[2]) + "/" + name;
      if (!PictureData(path, data) || !AppendVariants(path, object, arrays, entries)) {
        std::fprintf(stderr, "embed_form: cannot read the picture %s or a variant\n", name.c_str());
        return 1;
      }
      std::string value = FormatValue(data);
      const std::string indent(line.find_first_not_of(' ') + 2, ' ');
      for (size_t at = 0; (at = value.find("\n  ", at)) != std::string::npos; at += indent.size())
        value.replace(at, 3, "\n" + indent);
      line = line.substr(0, open) + value + line.substr(close + 1);
    }
    form += line + "\n";
  }
  std::ofstream(argv[3], std::ios::binary) << form;
  std::ofstream(argv[4], std::ios::binary)
      << "// Generated from Unit1.form.in and the demo's pictures.\n"
      << "#include \"Unit1.h\"\n"
      << "const char* const Unit1FormText = R\"FORM(" << form << ")FORM\";\n"
      << "namespace {\n"
      << arrays << "}  // namespace\n"
      << "const TPictureVariantBytes Unit1Variants[] = {\n"
      << entries << "};\n"
      << "const size_t Unit1VariantCount = sizeof Unit1Variants / sizeof Unit1Variants[0];\n";
  return 0;
}
