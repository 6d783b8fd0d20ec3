/*
 * Gives TInspector a readable list without editing: Rows lists the first selected component's
 * properties, or the form's when nothing is selected, leaving out Binary ones, while Targets is
 * empty and Apply and LoadPicture do nothing.
 */
#include "Designer.h"
#include "Inspector.h"
std::vector<bc::TComponent*> TInspector::Targets() const {
  return {};
}
std::vector<TInspectorRow> TInspector::Rows() const {
  std::vector<TInspectorRow> rows;
  bc::TComponent* c = FDesigner.SelectedComponents().empty()
                          ? static_cast<bc::TComponent*>(FDesigner.Form())
                          : FDesigner.SelectedComponents()[0];
  for (const auto& p : c->PublishedProperties())
    if (p.Get && p.Kind != bc::TPropKind::Binary)
      rows.push_back({p.Name, p.Kind, p.ValueText(*c), false, {}});
  return rows;
}
void TInspector::Apply(const std::string&, const std::string&) {}
void TInspector::LoadPicture(const std::string&, const std::string&) {}
