// The root of what the director shows: a node the size of the design area, with the layers of one
// screen (or battle) as its children.
#pragma once

#include "engine/node.h"

namespace engine
{

class Scene : public Node
{
public:
    static Scene* make();
    bool init() override;
    std::string describe() const override;
};

} // namespace engine
