// The stone and the birds that levels 33, 34 and 36 carry for a binding of the content: the
// stone flies up and, a moment later, the first four birds scatter.
#pragma once
#include <vector>

#include "platform/scene/node.h"

namespace aha {

void PlayerFire(Node* stone, const std::vector<Ref<Node>>& birds);
// Bird `index` (0 to 3) of such a flock flies off to its own point over 3 s.
void SendBirdAway(Node* bird, size_t index);

}  // namespace aha
