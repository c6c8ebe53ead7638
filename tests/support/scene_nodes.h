// Small builders for nodes the renderer tests draw.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"

namespace aha::test {

// A node showing `picture` at `pos`, `size` world units big.
inline Node* MakeSprite(Engine& engine, const std::string& name, Vec2 pos, Vec2 size, const Picture& picture,
                        Node* parent = nullptr) {
    Node* n = engine.CreateNode(name, parent);
    n->SetPosition({pos.x, pos.y, 0});
    n->sprite = std::make_unique<SpriteView>();
    n->sprite->picture = picture;
    n->sprite->size = size;
    return n;
}

inline Picture EmojiPicture(const std::string& emoji) {
    Picture p;
    p.kind = Picture::Kind::Emoji;
    p.emoji = emoji;
    return p;
}

}  // namespace aha::test
