/*
 * A Place that creates no component and returns null for any arguments.
 */
#include "Designer.h"
bc::TComponent* TDesigner::Place(const std::string&, bc::TWinControl&, bc::TRect) {
  return nullptr;
}
