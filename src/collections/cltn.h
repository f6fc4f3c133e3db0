#ifndef TARVIK_COLLECTIONS_CLTN_H
#define TARVIK_COLLECTIONS_CLTN_H

// The program's one list: a doubly linked list with its own count and a
// single built-in cursor. A list owns its nodes only; it never creates,
// copies or deletes what its pointer items point to.
//
// Positions: Get and RemoveAt count from 1; GetAt, GetAtDirect, IndexOf,
// DetachAt and InsertAfterIndex count from 0.
//
// Walking a list:
//   for (list.Reset(); !list.IsDone(); list.Advance()) {
//     T item = list.CurrentItem();
//     if (drop) list.RemoveCurrent();   // Advance then continues with the successor
//   }
//
// The cursor and the pending successor never designate a node that has been
// freed: whichever operation removes the node they designate also moves them.
// Misuse (reading an empty list, a position out of range, a cursor that is off)
// prints one line on standard error naming the operation, changes nothing and
// yields a default-constructed item.
//
// A list of pointers, numbers or enumerators of kIndexFrom items or more whose
// searches have walked far into it, as many nodes in all as it holds, keeps a
// hash index from item to node beside its chain from then on, until it is
// emptied: Includes, Remove, Replace, AddBefore, AddAfter, Before and
// Contains then find an item without walking the list, so removing a known
// element from a long list costs the same as from a short one. A list whose
// searches find their items near its front (one emptied in its order) never
// pays for an index. The index changes no answer: an item held more than once
// is still found at its first occurrence.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "collections/block_pool.h"
#include "collections/cltn_index.h"

namespace cltn_internal {
// "Cltn::<operation>: <problem>.\n" on standard error.
void ReportMisuse(const char* operation, const char* problem);
// "Cltn::<operation>: <what> <value> is out of range.\n" on standard error.
void ReportOutOfRange(const char* operation, const char* what, int value);
// "Element does not exist in collection.\n" on standard error.
void ReportMissingElement();
}  // namespace cltn_internal

template <class T>
class CltnNode {
 public:
  explicit CltnNode(const T& value) : item(value) {}

  T item;
  CltnNode* previous = nullptr;
  CltnNode* next = nullptr;
};

template <class T>
class Cltn {
 public:
  Cltn() = default;
  ~Cltn() {
    Clear();
    cursor_ = nullptr;
    saved_successor_ = nullptr;
    // A stale pointer to a destroyed list shows an impossible size.
    count_ = -9999;
  }
  // Copying would share nodes between two lists; use Assign or AppendAll.
  Cltn(const Cltn&) = delete;
  Cltn& operator=(const Cltn&) = delete;

  // ---- Size -------------------------------------------------------------
  bool IsEmpty() const { return first_ == nullptr; }
  int Size() const { return count_; }

  // ---- Adding -----------------------------------------------------------
  void Add(const T& item) { LinkLast(MakeNode(item)); }
  void Append(const T& item) { Add(item); }

  Cltn& AddFirst(const T& item) {
    CltnNode<T>* node = MakeNode(item);
    node->next = first_;
    if (first_ != nullptr) {
      first_->previous = node;
    } else {
      last_ = node;
    }
    first_ = node;
    ++count_;
    IndexNode(node);
    ForgetFoundNode();
    return *this;
  }

  void InsertAfterIndex(int index, const T& item) {
    if (index < 0) {
      AddFirst(item);
      return;
    }
    CltnNode<T>* node = NodeAt(index);
    if (node == nullptr) {
      Add(item);
      return;
    }
    InsertAfterNode(node, item);
  }

  // ---- Reading without the cursor ----------------------------------------
  T FirstItem() const {
    if (first_ == nullptr) return EmptyListItem("FirstItem");
    return first_->item;
  }
  T LastItem() const {
    if (last_ == nullptr) return EmptyListItem("LastItem");
    return last_->item;
  }

  T Get(int position) const { return ItemAt("Get", "position", position, position - 1); }
  T GetAt(int index) const { return ItemAt("GetAt", "index", index, index); }
  T GetAtDirect(int index) const { return ItemAt("GetAtDirect", "index", index, index); }

  // Whether the item is in the list; the cursor stays where it is.
  bool Contains(const T& item) const { return FindNode(item) != nullptr; }

  int IndexOf(const T& item) const {
    int index = 0;
    for (CltnNode<T>* node = first_; node != nullptr; node = node->next, ++index) {
      if (node->item == item) return index;
    }
    return -1;
  }

  T Before(const T& item) const {
    CltnNode<T>* node = FindNode(item);
    if (node == nullptr || node->previous == nullptr) {
      cltn_internal::ReportMisuse("Before", "the item is not in the list or is its first item");
      return T();
    }
    return node->previous->item;
  }

  // ---- Removing (never deletes an item) ----------------------------------
  void RemoveFirst() {
    if (first_ == nullptr) {
      cltn_internal::ReportMisuse("RemoveFirst", "the list is empty");
      return;
    }
    Unlink(first_);
  }
  void RemoveLast() {
    if (last_ == nullptr) {
      cltn_internal::ReportMisuse("RemoveLast", "the list is empty");
      return;
    }
    Unlink(last_);
  }

  T DetachFirst() {
    if (first_ == nullptr) return EmptyListItem("DetachFirst");
    T item = first_->item;
    Unlink(first_);
    return item;
  }
  T DetachLast() {
    if (last_ == nullptr) return EmptyListItem("DetachLast");
    T item = last_->item;
    Unlink(last_);
    return item;
  }
  T DetachAt(int index) {
    CltnNode<T>* node = NodeAt(index);
    if (node == nullptr) {
      cltn_internal::ReportOutOfRange("DetachAt", "index", index);
      return T();
    }
    T item = node->item;
    Unlink(node);
    return item;
  }

  // A position outside 1..Size is a quiet no-op.
  void RemoveAt(int position) {
    CltnNode<T>* node = NodeAt(position - 1);
    if (node != nullptr) RemoveNode(node);
  }

  void Clear() {
    DropSide();
    while (last_ != nullptr) Unlink(last_);
  }

  // ---- Whole lists --------------------------------------------------------
  Cltn& Assign(const Cltn& other) {
    if (&other == this) {
      cltn_internal::ReportMisuse("Assign", "a list cannot be assigned to itself");
      return *this;
    }
    while (first_ != nullptr) Unlink(first_);
    return AppendAll(other);
  }

  // Appending a list to itself doubles it: only the items present at the
  // start are copied.
  Cltn& AppendAll(const Cltn& other) {
    const int n = other.count_;
    CltnNode<T>* node = other.first_;
    for (int i = 0; i < n && node != nullptr; ++i, node = node->next) Add(node->item);
    return *this;
  }

  void SetLastItem(const T& item) {
    if (last_ != nullptr) SetNodeItem(last_, item);
  }

  // Fewer than two items: nothing to rotate.
  void RotateLastToFront() {
    if (count_ < 2) return;
    CltnNode<T>* node = last_;
    last_ = node->previous;
    last_->next = nullptr;
    node->previous = nullptr;
    node->next = first_;
    first_->previous = node;
    first_ = node;
    ForgetFoundNode();
  }

  // Cuts this list in front of the first occurrence of the item: the nodes
  // before it go to first_part, the rest to second_part; this list is left
  // empty. Nodes are moved, never copied. Both parts must be other, empty lists.
  void Split(const T& item, Cltn& first_part, Cltn& second_part) {
    if (&first_part == this || &second_part == this || &first_part == &second_part) {
      cltn_internal::ReportMisuse("Split", "the parts must be two lists other than this one");
      return;
    }
    if (!first_part.IsEmpty() || !second_part.IsEmpty()) {
      cltn_internal::ReportMisuse("Split", "the parts must be empty");
      return;
    }
    CltnNode<T>* node = FindNode(item);
    if (node == nullptr) {
      cltn_internal::ReportMisuse("Split", "the item is not in the list");
      return;
    }
    const int k = IndexOfNode(node);
    // The nodes change lists; each list indexes its own again when next searched.
    DropSide();
    first_part.DropSide();
    second_part.DropSide();
    if (node->previous != nullptr) {
      first_part.first_ = first_;
      first_part.last_ = node->previous;
      first_part.last_->next = nullptr;
      first_part.count_ = k;
      first_part.ForgetFoundNode();
    }
    node->previous = nullptr;
    second_part.first_ = node;
    second_part.last_ = last_;
    second_part.count_ = count_ - k;
    second_part.ForgetFoundNode();
    ForgetNodes();
  }

  // This list, which must be empty, becomes first_part followed by
  // second_part; both parts are left empty.
  void Join(Cltn& first_part, Cltn& second_part) {
    if (&first_part == this || &second_part == this || &first_part == &second_part) {
      cltn_internal::ReportMisuse("Join", "the parts must be two lists other than this one");
      return;
    }
    if (!IsEmpty()) {
      cltn_internal::ReportMisuse("Join", "the list must be empty");
      return;
    }
    DropSide();
    first_part.DropSide();
    second_part.DropSide();
    first_ = first_part.first_ != nullptr ? first_part.first_ : second_part.first_;
    last_ = second_part.last_ != nullptr ? second_part.last_ : first_part.last_;
    if (first_part.last_ != nullptr && second_part.first_ != nullptr) {
      first_part.last_->next = second_part.first_;
      second_part.first_->previous = first_part.last_;
    }
    count_ = first_part.count_ + second_part.count_;
    ForgetFoundNode();
    first_part.ForgetNodes();
    second_part.ForgetNodes();
  }

  // ---- Cursor ---------------------------------------------------------------
  void Reset() { cursor_ = first_; }
  bool IsDone() const { return cursor_ == nullptr; }

  T CurrentItem() const {
    if (cursor_ == nullptr) return CursorOffItem("CurrentItem");
    return cursor_->item;
  }

  // After a removal of the current node the cursor is off and the successor
  // is pending; Advance takes it (once).
  void Advance() {
    cursor_ = cursor_ != nullptr ? cursor_->next : saved_successor_;
    saved_successor_ = nullptr;
  }

  T First() {
    cursor_ = first_;
    if (cursor_ == nullptr) return EmptyListItem("First");
    return cursor_->item;
  }
  T Last() {
    cursor_ = last_;
    if (cursor_ == nullptr) return EmptyListItem("Last");
    return cursor_->item;
  }
  T Next() {
    if (cursor_ != nullptr) cursor_ = cursor_->next;
    if (cursor_ == nullptr) return CursorOffItem("Next");
    return cursor_->item;
  }
  T PeekNext() const {
    if (cursor_ == nullptr || cursor_->next == nullptr) {
      cltn_internal::ReportMisuse("PeekNext", "there is no item after the cursor");
      return T();
    }
    return cursor_->next->item;
  }
  void SetCurrentItem(const T& item) {
    if (cursor_ == nullptr) {
      cltn_internal::ReportMisuse("SetCurrentItem", "the cursor is not on an item");
      return;
    }
    SetNodeItem(cursor_, item);
  }

  // ---- Removing during a walk ------------------------------------------------
  void RemoveCurrent() {
    if (cursor_ == nullptr) {
      cltn_internal::ReportMisuse("RemoveCurrent", "the cursor is not on an item");
      return;
    }
    RemoveNode(cursor_);
  }
  void RemoveCurrentIf(const T& item) {
    if (cursor_ == nullptr) {
      cltn_internal::ReportMisuse("RemoveCurrentIf", "the cursor is not on an item");
      return;
    }
    if (cursor_->item == item) RemoveNode(cursor_);
  }

  // ---- Searching (moves the cursor) -------------------------------------------
  // Found, the cursor is on the item's first occurrence; not found, the cursor
  // is off (an empty list leaves it alone).
  bool Includes(const T& item) {
    if (first_ == nullptr) return false;
    cursor_ = FindNode(item);
    return cursor_ != nullptr;
  }
  void AddUnique(const T& item) {
    if (!Includes(item)) Add(item);
  }
  void Remove(const T& item) {
    if (Includes(item)) RemoveCurrentIf(item);
  }
  void Replace(const T& old_item, const T& new_item) {
    if (Includes(old_item)) {
      SetNodeItem(cursor_, new_item);
      return;
    }
    Add(new_item);
  }
  void AddBefore(const T& new_item, const T& anchor) {
    if (first_ == nullptr) {
      cltn_internal::ReportMissingElement();
      return;
    }
    if (!Includes(anchor)) return;
    cursor_ = cursor_->previous;
    if (cursor_ == nullptr) {
      AddFirst(new_item);
      return;
    }
    InsertAfterNode(cursor_, new_item);
  }
  void AddAfter(const T& new_item, const T& anchor) {
    if (first_ == nullptr) {
      cltn_internal::ReportMissingElement();
      return;
    }
    if (!Includes(anchor)) return;
    if (cursor_->next == nullptr) {
      Add(new_item);
      return;
    }
    InsertAfterNode(cursor_, new_item);
  }

 private:
  // The nodes of lists of pointers and numbers come from the block pool.
  static constexpr bool kPooledNode =
      IsPooledBlockSize(sizeof(CltnNode<T>)) && alignof(CltnNode<T>) <= 8;

  static CltnNode<T>* MakeNode(const T& item) {
    if constexpr (kPooledNode) {
      return new (TakeBlock(sizeof(CltnNode<T>))) CltnNode<T>(item);
    } else {
      return new CltnNode<T>(item);
    }
  }

  static void FreeNode(CltnNode<T>* node) {
    if constexpr (kPooledNode) {
      node->~CltnNode<T>();
      GiveBackBlock(node, sizeof(CltnNode<T>));
    } else {
      delete node;
    }
  }

  // Pointers, numbers and enumerators hash as they compare; other items are
  // always found by walking.
  static constexpr bool kIndexable =
      std::is_pointer<T>::value || std::is_integral<T>::value || std::is_enum<T>::value;
  struct NoIndex {
    explicit NoIndex(std::size_t) {}
  };
  using Index = std::conditional_t<kIndexable, cltn_internal::ItemIndex<T>, NoIndex>;

  // What a long list keeps beside its chain, made when first needed and
  // dropped when the list is emptied: the node GetAt found last, and the index
  // once the list has been searched.
  struct Side {
    CltnNode<T>* found_node = nullptr;
    int found_index = 0;
    std::unique_ptr<Index> index;
    long long walked = 0;  // nodes the searches have walked far in while there was no index
  };

 public:
  // The length from which a searched list keeps its index, once its searches
  // have walked as many nodes as it holds, counting only the nodes of a search
  // past kShortWalk: the walking then has cost about what making the index
  // does, and a short walk costs about what a look-up in the index does.
  static constexpr int kIndexFrom = 32;
  static constexpr int kShortWalk = 16;
  // The length from which positional access remembers the node it found.
  static constexpr int kRememberFrom = 16;

 private:
  Side* TakeSide() const {
    if (side_ == nullptr) side_ = new Side();
    return side_;
  }

  void DropSide() {
    delete side_;
    side_ = nullptr;
  }

  Index* ItemIndexOrNull() const { return side_ != nullptr ? side_->index.get() : nullptr; }

  // The first node holding the item, or null.
  CltnNode<T>* FindNode(const T& item) const {
    if constexpr (kIndexable) {
      if (Index* index = ItemIndexOrNull()) {
        CltnNode<T>* found = index->Find(item);
        // Held more than once: the chain knows which comes first.
        if (found != Index::Several()) return found;
        return WalkTo(item, nullptr);
      }
      if (count_ >= kIndexFrom) {
        long long steps = 0;
        CltnNode<T>* found = WalkTo(item, &steps);
        if (steps <= kShortWalk) return found;
        Side* side = TakeSide();
        side->walked += steps - kShortWalk;
        if (side->walked >= count_) BuildIndex();
        return found;
      }
    }
    return WalkTo(item, nullptr);
  }

  // The first node holding the item, or null, found from the front; `steps`, when given, is
  // raised by the nodes passed.
  CltnNode<T>* WalkTo(const T& item, long long* steps) const {
    long long passed = 0;
    CltnNode<T>* node = first_;
    for (; node != nullptr; node = node->next) {
      ++passed;
      if (node->item == item) break;
    }
    if (steps != nullptr) *steps += passed;
    return node;
  }

  void BuildIndex() const {
    if constexpr (kIndexable) {
      Side* side = TakeSide();
      side->index = std::make_unique<Index>(static_cast<std::size_t>(count_));
      for (CltnNode<T>* node = first_; node != nullptr; node = node->next)
        side->index->Add(node->item, node);
    }
  }

  void IndexNode(CltnNode<T>* node) {
    if constexpr (kIndexable) {
      if (Index* index = ItemIndexOrNull()) index->Add(node->item, node);
    }
  }

  // `node`, which held `item`, holds it no longer (it left the chain, or holds
  // another item now).
  void UnindexItem(const T& item, const CltnNode<T>* node) {
    if constexpr (kIndexable) {
      Index* index = ItemIndexOrNull();
      if (index == nullptr) return;
      CltnNode<T>* found = index->Find(item);
      if (found == node) {
        index->Set(item, nullptr);
        return;
      }
      if (found != Index::Several()) return;
      // Held more than once before: the chain tells how often now.
      CltnNode<T>* first = nullptr;
      int held = 0;
      for (CltnNode<T>* other = first_; other != nullptr && held < 2; other = other->next) {
        if (other == node || !(other->item == item)) continue;
        if (held++ == 0) first = other;
      }
      if (held < 2) index->Set(item, first);
    }
  }

  void SetNodeItem(CltnNode<T>* node, const T& item) {
    const T old = node->item;
    node->item = item;
    UnindexItem(old, node);
    IndexNode(node);
  }

  // The node at a 0-based index, or null when the index is out of range.
  // Walks from the nearest of the two ends and the node found last, so a loop
  // over GetAt(0), GetAt(1), ... stays linear in the length of the list.
  CltnNode<T>* NodeAt(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    int from = 0;
    CltnNode<T>* node = first_;
    if (count_ - 1 - index < index - from) {
      from = count_ - 1;
      node = last_;
    }
    if (side_ != nullptr && side_->found_node != nullptr) {
      const int remembered = side_->found_index;
      const int distance = index > remembered ? index - remembered : remembered - index;
      const int best = index > from ? index - from : from - index;
      if (distance < best) {
        from = remembered;
        node = side_->found_node;
      }
    }
    for (; from < index; ++from) node = node->next;
    for (; from > index; --from) node = node->previous;
    if (count_ >= kRememberFrom) {
      Side* side = TakeSide();
      side->found_node = node;
      side->found_index = index;
    }
    return node;
  }

  // Any change of the chain of nodes makes the remembered position stale.
  void ForgetFoundNode() const {
    if (side_ != nullptr) side_->found_node = nullptr;
  }

  int IndexOfNode(const CltnNode<T>* target) const {
    int index = 0;
    for (CltnNode<T>* node = first_; node != target; node = node->next) ++index;
    return index;
  }

  void LinkLast(CltnNode<T>* node) {
    node->previous = last_;
    if (last_ != nullptr) {
      last_->next = node;
    } else {
      first_ = node;
    }
    last_ = node;
    ++count_;
    IndexNode(node);
    ForgetFoundNode();
  }

  void InsertAfterNode(CltnNode<T>* node, const T& item) {
    CltnNode<T>* inserted = MakeNode(item);
    inserted->previous = node;
    inserted->next = node->next;
    if (node->next != nullptr) {
      node->next->previous = inserted;
    } else {
      last_ = inserted;
    }
    node->next = inserted;
    ++count_;
    IndexNode(inserted);
    ForgetFoundNode();
  }

  // Removal on behalf of RemoveAt and the cursor operations: taking away the
  // last node also switches the cursor off, wherever it was.
  void RemoveNode(CltnNode<T>* node) {
    const bool was_last = node == last_;
    Unlink(node);
    if (was_last) cursor_ = nullptr;
  }

  // Unlinks and frees one node. When the cursor is on it, the cursor goes off
  // with the successor pending, exactly as after RemoveCurrent, so a walk that
  // loses its current node carries on instead of reading freed memory; a
  // pending successor that is removed passes on to its own successor.
  void Unlink(CltnNode<T>* node) {
    if (node->previous != nullptr) {
      node->previous->next = node->next;
    } else {
      first_ = node->next;
    }
    if (node->next != nullptr) {
      node->next->previous = node->previous;
    } else {
      last_ = node->previous;
    }
    if (cursor_ == node) {
      cursor_ = nullptr;
      saved_successor_ = node->next;
    }
    if (saved_successor_ == node) saved_successor_ = node->next;
    UnindexItem(node->item, node);
    FreeNode(node);
    --count_;
    if (count_ == 0) DropSide();
    ForgetFoundNode();
  }

  // The nodes now belong to another list: let go of them without freeing.
  void ForgetNodes() {
    DropSide();
    first_ = nullptr;
    last_ = nullptr;
    cursor_ = nullptr;
    saved_successor_ = nullptr;
    count_ = 0;
    ForgetFoundNode();
  }

  T ItemAt(const char* operation, const char* what, int argument, int index) const {
    CltnNode<T>* node = NodeAt(index);
    if (node == nullptr) {
      cltn_internal::ReportOutOfRange(operation, what, argument);
      return T();
    }
    return node->item;
  }

  static T EmptyListItem(const char* operation) {
    cltn_internal::ReportMisuse(operation, "the list is empty");
    return T();
  }

  static T CursorOffItem(const char* operation) {
    cltn_internal::ReportMisuse(operation, "the cursor is not on an item");
    return T();
  }

  CltnNode<T>* first_ = nullptr;
  CltnNode<T>* last_ = nullptr;
  CltnNode<T>* cursor_ = nullptr;
  CltnNode<T>* saved_successor_ = nullptr;
  mutable Side* side_ = nullptr;  // lists that never grow long have none
  int count_ = 0;
};

#endif  // TARVIK_COLLECTIONS_CLTN_H
