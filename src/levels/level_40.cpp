/*
 * Registers the fields, operation and content rule shared through DescribeTyped.
 */
#include "levels/level_40.h"

namespace aha {

void Level_40_TAPFUKINEASY::Describe(ClassBuilder<Level_40_TAPFUKINEASY>& b) {
    DescribeTyped(b, "Level_40_TAPFUKINEASY");
}

}  // namespace aha
