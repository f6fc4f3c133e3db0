// The figure of a synchronisation (and-fork, and-join or both): a bar with a short stub per input
// on one side and per output on the other; and the attachment figures at the stubs' tips. The
// bar itself lies on no path.
#ifndef TARVIK_DISPLAY_SYNCHRONIZATION_FIGURE_H
#define TARVIK_DISPLAY_SYNCHRONIZATION_FIGURE_H

#include "collections/cltn.h"
#include "display/hyperedge_figure.h"

class SynchNullFigure;

enum SynchSide : int { kSynchInput = 0, kSynchOutput = 1 };

class SynchronizationFigure : public HyperedgeFigure {
 public:
  explicit SynchronizationFigure(Hyperedge* element);
  // Deletes the input attachments, then the output attachments.
  ~SynchronizationFigure() override;

  void AddNullFigure(SynchNullFigure* figure, int side, bool order);
  void RemoveNullFigure(SynchNullFigure* figure, int side);
  Cltn<SynchNullFigure*>* Inputs() { return inputs_; }
  Cltn<SynchNullFigure*>* Outputs() { return outputs_; }
  void OrderSide(int side);
  void BranchPosition(int side, int index, float* x, float* y) const;

  int Orientation() const { return orientation_; }
  void SetOrientation(int degrees);
  void ChooseOrientation();

  void SetPosition(float x, float y, bool limit, bool find_component, bool move_linked,
                   bool update_path) override;
  void PathChanged() override;
  void Draw(Presentation* presentation) override;
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override;
  void OrderBranches() override;

  // The bar's ends before rotation, as the last drawing computed them.
  float BarTop() const { return bar_top_; }
  float BarBottom() const { return bar_bottom_; }

 private:
  Cltn<SynchNullFigure*>* SideList(int side) const;
  // Orders one side and re-lays the paths whose attachments may have moved.
  void Reorder(int side);
  float OrderKey(SynchNullFigure* attachment, int side) const;
  int ElementKind() const;
  void Counts(int* inputs, int* outputs, int* larger) const;

  Cltn<SynchNullFigure*>* inputs_ = nullptr;   // owned, with the attachments
  Cltn<SynchNullFigure*>* outputs_ = nullptr;  // owned, with the attachments
  int orientation_ = 0;
  float bar_top_ = 0.0f;
  float bar_bottom_ = 0.0f;
  bool destroying_ = false;
};

class SynchNullFigure : public Figure {
 public:
  SynchNullFigure(SynchronizationFigure* parent, Path* path, int side, bool order);
  ~SynchNullFigure() override;

  void GetPosition(float* x, float* y) const override;

  SynchronizationFigure* Parent() const { return parent_; }
  int Side() const { return side_; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

 private:
  SynchronizationFigure* parent_;
  int side_;
  int index_ = 0;
};

#endif
