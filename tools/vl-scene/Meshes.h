#pragma once
// The meshes the game loads, by archive entry name, each made by a recipe from the shape makers.
#include <functional>
#include <map>
#include <string>

#include "SxWriter.h"

namespace vlscene {

const std::map<std::string, std::function<Mesh()>>& MeshRecipes();

}  // namespace vlscene
