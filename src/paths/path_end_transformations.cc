#include "paths/path_end_transformations.h"

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "paths/hyperedge.h"
#include "seam/dialogs.h"

namespace {

// What the last test of Follow Path In Parent Map found: the element after the stub exit or
// before the stub entry in the parent map. The execution that follows the test uses it.
Hyperedge* gFollowedParentElement = nullptr;

}  // namespace

Applicability PlaceLabel(unsigned char& label_centred, unsigned char centred, bool execute) {
  if (!execute) return YesIf(label_centred != centred);
  label_centred = centred;
  return Applicability::kYes;
}

Applicability FollowPathInParent(Hyperedge* point, bool is_start, int return_code, bool execute) {
  if (!execute) {
    gFollowedParentElement =
        gDisplayManager == nullptr ? nullptr : gDisplayManager->FindBoundEdgeInParent(point);
    return YesIf(gFollowedParentElement != nullptr);
  }
  // Only right after a successful test.
  if (gFollowedParentElement == nullptr || gDisplayManager == nullptr) return Applicability::kNo;
  Hyperedge* parent_element = gFollowedParentElement;
  gFollowedParentElement = nullptr;
  if (Map* map = point->GetMap()) {
    if (is_start) {
      map->HighlightStartPoint(point);
    } else {
      map->HighlightEndPoint(point);
    }
  }
  gDisplayManager->ReturnToParentAt(parent_element, return_code);
  return Applicability::kYes;
}

Applicability ListBoundParents(Hyperedge* point, bool execute) {
  Map* map = point->GetMap();
  if (!execute) return YesIf(map != nullptr && map->HasParentStubBinding(point));
  ListParentMaps(map, point);
  return Applicability::kYes;
}
