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
#include <utility>
#include <vector>

#include "Properties.h"

struct TFormNode {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  // In file order; a property of a sub-object keeps its dotted path ("Font.Color").
  std::vector<std::pair<std::string, TPropValue>> Props;
  std::vector<TFormNode> Children;
};

// EReadError with the line number for text that is not a form description. Nesting deeper than
// a sane form and values larger than the text itself cannot occur.
TFormNode ParseFormText(const std::string& text);
std::string FormatFormText(const TFormNode& root);
// A value as the form format writes it.
std::string FormatValue(const TPropValue& value);
