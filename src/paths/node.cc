/*
 * Numbers each new junction, registers it with the current hypergraph if there is one, and takes
 * its memory from the block pool where the size allows.
 */
#include "paths/node.h"

#include <new>

#include "collections/block_pool.h"

#include "paths/hypergraph.h"
#include "paths/transformation_manager.h"

int gNextNodeNumber = 0;

Node::Node(int type) : type_(type) {
  Hypergraph* hypergraph = TransformationManager::Instance()->GetHypergraph();
  if (hypergraph != nullptr) hypergraph->RegisterNewNode(this);
  number_ = gNextNodeNumber++;
}

Node::~Node() = default;

void Node::ResetCounter() { gNextNodeNumber = 0; }

void* Node::operator new(std::size_t size) {
  return IsPooledBlockSize(size) ? TakeBlock(size) : ::operator new(size);
}

void Node::operator delete(void* node, std::size_t size) {
  // Must repeat the test in operator new, or a block would go back to the wrong allocator.
  if (IsPooledBlockSize(size)) {
    GiveBackBlock(node, size);
  } else {
    ::operator delete(node);
  }
}
