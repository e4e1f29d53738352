/*
 * Makes a batch tied to one texture, whose addSprite() takes only sprites using that same texture.
 */
#include "engine/batch.h"

#include "engine/log.h"

namespace engine
{

QuadBatch* QuadBatch::make(Texture* texture, size_t capacity)
{
    if (!texture) return nullptr;
    auto* b = makeReleasedLater<QuadBatch>();
    b->init();
    b->m_texture = texture;
    b->m_capacity = capacity;
    return b;
}

void QuadBatch::addSprite(Sprite* sprite, int z, int tag)
{
    if (!sprite) return;
    // Compares the texture objects, so two separate textures holding the same image do not match.
    if (sprite->texture() != m_texture.get())
    {
        KV_ASSERT(false, "QuadBatch: the sprite uses another texture");
        return;
    }
    addChild(sprite, z, tag);
}

std::string QuadBatch::describe() const
{
    return "QuadBatch";
}

} // namespace engine
