#pragma once
// The text of a form description: nested objects with property lines.
//
//   object Form1: TForm1
//     Left = 134
//     Caption = 'Test'
//     Font.Style = []
//     OnCreate = FormCreate
//     object PanelBmp1: TPanelBmp
//       Picture.Data = {
//         07544269746D6170 ...}
//     end
//   end

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <BitmapControls/Properties.h>

namespace bc {

// Where something stands in the text, both counted from 1; 0 for a node made in memory.
struct TTextPos {
  int Line = 0;
  int Column = 0;
  // " at line L, column C", or nothing without a position.
  std::string Text() const;
};

struct TFormProp {
  // A property of a sub-object keeps its dotted path ("Font.Color").
  std::string Path;
  TPropValue Value;
  TTextPos Pos;
};

struct TFormNode {
  std::string Name;
  std::string ClassName;
  TTextPos Pos;
  // In file order.
  std::vector<TFormProp> Props;
  std::vector<TFormNode> Children;
};

// EReadError naming the line and column for text that is not a form description. Nesting
// deeper than a sane form and values larger than the text itself cannot occur.
TFormNode ParseFormText(std::string_view text);
// One or more objects one after the other, as a part of a form copied out of it; refused as
// ParseFormText refuses.
std::vector<TFormNode> ParseFormObjects(std::string_view text);
std::string FormatFormText(const TFormNode& root);
// One value as a property line holds it ("12", "clRed", "'text'", "[akLeft]"), refused as
// ParseFormText refuses.
TPropValue ParseFormValue(std::string_view text);
// A value as the form format writes it.
std::string FormatValue(const TPropValue& value);

}  // namespace bc
