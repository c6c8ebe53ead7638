/*
 * Flattens the active nodes into a list by a depth-first walk with its own stack, then sorts it by
 * group order.
 */
#include "platform/scene/draw_order.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace aha {

std::vector<DrawEntry> DrawOrder(const World& world) {
    const std::vector<Node*>& roots = world.roots();
    std::vector<DrawEntry> out;
    int index = 0;
    struct Item {
        Node* n;
        int order;
    };
    std::vector<Item> stack;
    // Pushed in reverse so that the first root is popped first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, 0});
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        Node* n = item.n;
        // Its children are never pushed, so the whole subtree drops out.
        if (!n->activeSelf() || n->destroyed()) continue;
        int order = n->sortGroup ? n->sortGroup->order : item.order;
        out.push_back({n, order, index++});
        auto& ch = n->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back({*it, order});
    }
    // Stability keeps scene order among equal sort orders.
    std::stable_sort(out.begin(), out.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.sortOrder < b.sortOrder; });
    return out;
}

}  // namespace aha
