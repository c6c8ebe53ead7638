/*
 * Raises a tear a little on each frame in which the device is upside down and wins when it reaches
 * the height of tearEndPos. Start only prepares the masking, on a timer of its own, so the climb
 * does not wait for it. Update does the rest until canFlip goes off.
 */
#include "levels/level_28.h"

#include "core/game_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {

void Level_28_FlipDevice::Describe(ClassBuilder<Level_28_FlipDevice>& b) {
    using C = Level_28_FlipDevice;
    b.field("tear", &C::tear).field("tearEndPos", &C::tearEndPos).field("mask", &C::mask);
    b.field("winPos", &C::winPos).field("canFlip", &C::canFlip);
    b.rule([](const ContentRuleCheck& c) {
        RequireNodeFields(c, "Level_28_FlipDevice", {"tear", "tearEndPos", "mask"});
        // The tear is drawn outside the mask's picture: both need one.
        for (const char* field : {"tear", "mask"}) {
            int at = ReferencedNode(c, field);
            if (at >= 0 && !c.proto.nodes[at].sprite)
                c.fault(at, "",
                        std::string("is the ") + field + " of Level_28_FlipDevice and needs a sprite");
        }
    });
}

void Level_28_FlipDevice::Start() {
    Ref<Level_28_FlipDevice> self(this);
    Ref<Node> level(LiveLevel(node()));
    tween::DelayedCall(2.0f, [self, level] {
        if (!self || !IsLive(level)) return;  // the level was left
        if (self->mask) self->mask->SetActive(true);
        if (Node* t = self->tear.get(); t && t->sprite) {
            t->sprite->mask = SpriteView::Mask::VisibleOutside;
            t->sprite->maskByNode = true;
            t->sprite->maskNode = self->mask;
        }
    });
}

void Level_28_FlipDevice::Update() {
    if (!canFlip || !tear) return;
    // Counted in frames, not seconds; only upside down, and it never falls back.
    if (Engine::Get().input().deviceOrientation() == DeviceOrientation::PortraitUpsideDown) {
        Vec3 p = tear->position();
        // Only y climbs: x is kept and z is set to 0 at each step.
        tear->SetPosition({p.x, p.y + kRisePerFrame, 0});
    }
    // Without an end position the level cannot be won. A climb of 1.0 takes about 100 upside-down
    // frames, and the height is compared in whatever way the device is held.
    if (!tearEndPos || tear->position().y < tearEndPos->position().y) return;
    // Cleared first, so later frames return at the top and the win is reported once.
    canFlip = false;
    GameManager::Win();
    if (auto* root = RootGameobject::Of(node())) root->PlayWinEff(winPos.get());
}

}  // namespace aha
