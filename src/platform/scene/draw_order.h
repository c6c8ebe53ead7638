// The order in which nodes are drawn: first by the sort order of the nearest draw-order
// group on the node or an ancestor (0 when none), then by scene order (depth first).
// Later entries are drawn on top. Point queries use the reverse: topmost first.
#pragma once
#include <vector>

namespace aha {

class Node;
class World;

struct DrawEntry {
    Node* node;
    int sortOrder;
    int sceneIndex;
};

// Every active node in the world's scene, in draw order.
std::vector<DrawEntry> DrawOrder(const World& world);

}  // namespace aha
