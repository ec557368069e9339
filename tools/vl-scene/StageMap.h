#pragma once
// Stage maps written as readable text (comments, keywords, one record per line) and compiled
// into the game's ".stg" form of one value per line.
//
// Source lines ('#' starts a comment):
//   fov DEGREES
//   light DR DG DB  SR SG SB  AR AG AB  DX DY DZ      diffuse, specular, ambient, direction
//   material TYPE DIFFUSE SPECULAR AMBIENT EMISSIVE POWER DU DV
//   element TYPE SPAWN DESPAWN HIDE [camera] at X Y Z turn AX AY AZ scale SX SY SZ [params P...]
//   repeat COUNT step DX DY DZ [time DT]              COUNT more copies of the element above,
//                                                    each moved by the step, its times by DT
//   key TIME at X Y Z turn AX AY AZ speed SPEED|auto [smooth]
//   include FILE                                     the lines of another source, in place
// A key's "auto" speed is the one at which the camera arrives from the key above exactly at
// this key's time (the path blends the two keys' speeds over the stretch between them).
// Material records are numbered by mesh type; types between those given keep the default
// (1, 1, 1, 0, 10, 0, 0). Angles are 4096 to the turn. Keys must come in time order.
#include <functional>
#include <string>

namespace vlscene {

// The text of an included source by the name its include line gives; throws when it cannot.
using IncludeReader = std::function<std::string(const std::string& name)>;

// The ".stg" text (CR LF lines); throws std::runtime_error naming the source line at fault
// (and the included file it is in). Without a reader, include lines are refused.
std::string CompileStageMap(const std::string& source, const IncludeReader& include = {});

}  // namespace vlscene
