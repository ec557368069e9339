#pragma once
// Stage maps written as readable text (comments, keywords, one record per line) and compiled
// into the game's ".stg" form of one value per line.
//
// Source lines ('#' starts a comment):
//   fov DEGREES
//   light DR DG DB  SR SG SB  AR AG AB  DX DY DZ      diffuse, specular, ambient, direction
//   material TYPE DIFFUSE SPECULAR AMBIENT EMISSIVE POWER DU DV
//   element TYPE SPAWN DESPAWN HIDE [camera] at X Y Z turn AX AY AZ scale SX SY SZ [params P...]
//   key TIME at X Y Z turn AX AY AZ speed SPEED [smooth]
// Material records are numbered by mesh type; types between those given keep the default
// (1, 1, 1, 0, 10, 0, 0). Angles are 4096 to the turn. Keys must come in time order.
#include <string>

namespace vlscene {

// The ".stg" text (CR LF lines); throws std::runtime_error naming the source line at fault.
std::string CompileStageMap(const std::string& source);

}  // namespace vlscene
