// A sprite batch: a parent for many sprites of one texture. The renderer already joins quads of
// one texture into one call; the batch adds the check that its children use its texture.
#pragma once

#include "engine/sprite.h"

namespace engine
{

class QuadBatch : public Node
{
public:
    static QuadBatch* make(Texture* texture, size_t capacity = 29);
    Texture* texture() const { return m_texture.get(); }
    size_t capacity() const { return m_capacity; }
    // Sprites of another texture are refused with a soft assertion.
    void addSprite(Sprite* sprite, int z = 0, int tag = kNoTag);
    std::string describe() const override;

private:
    Ptr<Texture> m_texture;
    size_t m_capacity = 0;
};

} // namespace engine
