#include "paths/node.h"

#include "paths/hypergraph.h"
#include "paths/transformation_manager.h"

int gNextNodeNumber = 0;

Node::Node(int type) : type_(type) {
  Hypergraph* hypergraph = TransformationManager::Instance()->GetHypergraph();
  if (hypergraph != nullptr) hypergraph->RegisterNode(this);
  number_ = gNextNodeNumber++;
}

Node::~Node() = default;

void Node::ResetCounter() { gNextNodeNumber = 0; }
