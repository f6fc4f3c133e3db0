// The generated maps the drawing benches measure: about `figures` element figures as paths of ten
// points laid out in rows over the map area, with a component reference for every fifty figures.
#ifndef TARVIK_BENCH_GENERATED_MAP_H
#define TARVIK_BENCH_GENERATED_MAP_H

#include <algorithm>
#include <cmath>
#include <string>

#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/map.h"

constexpr int kPointsPerPath = 10;
constexpr int kFiguresPerComponent = 50;

// A new root map, shown at level 0 of the editor.
inline Map* MakeMap(DisplayManager& editor, int figures, const std::string& name) {
  Map* map = new Map(name.c_str(), kRootMap);
  editor.SetMap(map);
  const int paths = std::max(1, figures / kPointsPerPath);
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(paths / 4.0))));
  const int rows = (paths + columns - 1) / columns;
  const float cell_w = 1.9f / static_cast<float>(columns);
  const float cell_h = 1.9f / static_cast<float>(rows);
  for (int p = 0; p < paths; ++p) {
    const float left = 0.05f + cell_w * static_cast<float>(p % columns);
    const float y = 0.05f + cell_h * (static_cast<float>(p / columns) + 0.5f);
    const float step = cell_w * 0.9f / (kPointsPerPath - 1);
    // A gentle wave so that the splines are curves, not straight lines.
    const auto wave = [&](int i) { return y + cell_h * 0.25f * std::sin(static_cast<float>(i)); };
    editor.ClearSelection();
    editor.StartPathLine(left, wave(0));
    editor.AddPathPoint(left + step * 2, wave(2));
    for (int i = 3; i <= kPointsPerPath - 1; ++i)
      editor.AddPathPoint(left + step * static_cast<float>(i), wave(i));
  }
  editor.ClearSelection();
  const int components = std::max(1, figures / kFiguresPerComponent);
  for (int c = 0; c < components; ++c) {
    const int p = (c * paths) / components;
    const float x = 0.04f + cell_w * static_cast<float>(p % columns);
    const float y = 0.04f + cell_h * static_cast<float>(p / columns);
    map->ComponentReferences()->Add(
        new ComponentReference(x, y, cell_w * 0.95f, cell_h * 0.9f, nullptr));
  }
  return map;
}

#endif
