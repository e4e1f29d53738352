// The modules in their fixed order: initialisation order and dispatch order alike.
#pragma once

#include <vector>

class Module;

const std::vector<Module* (*)()>& moduleOrder();
