#pragma once
// Reading and writing form descriptions through the published-property tables and a registry
// of component classes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <BitmapControls/Classes.h>
#include <BitmapControls/FormText.h>

namespace bc {

using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

void RegisterClass(const std::string& className, TComponentFactory make);
template <class T>
void RegisterClass(const std::string& className) {
  RegisterClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
TComponentFactory FindClass(const std::string& className);

// Reads a description into root: every object is created through the registry with root as
// owner and the enclosing object as parent, marked as loading while the whole description is
// read; properties are applied in file order through their writers and events are linked to
// root's published handlers; then every component is told it is loaded. On an error, what the
// description created is destroyed again and the error goes on.
void ReadComponent(TComponent& root, std::string_view text);
// The same from a description already parsed; each value is let go of once applied, so that
// picture data is not held beside the pictures made of it.
void ReadComponent(TComponent& root, TFormNode description);
// Reads objects (as ParseFormObjects gives them) into parent, root itself or a component root
// owns: each is created with root as owner by ReadComponent's rules, root's own name and
// properties left as they are. On an error, what the objects created is destroyed again and the
// error goes on.
void ReadComponents(TComponent& root, TComponent& parent, std::vector<TFormNode> objects);
// Applies one property of c, a component of root (or root itself), as reading a description
// line "path = value" would: through the same writer, refused with the same EReadError.
void WriteProperty(TComponent& root, TComponent& c, const std::string& path,
                   const TPropValue& value);
// No form description is larger; a larger file is refused before it is read.
constexpr uint64_t kMaxFormFileBytes = uint64_t{1} << 30;
// The text of a form description file: EFOpenError when it cannot be read, EReadError when it is
// larger than kMaxFormFileBytes.
std::string ReadFormFile(const std::string& fileName);

// The description of root and the components it owns, each with its stored properties in table
// order, nested by parent.
std::string WriteComponent(TComponent& root);

}  // namespace bc
