#pragma once
// Reading the part layouts (".spr") and motion tables (".mot") of jointed figures: text
// files with one decimal value per line.
//
// ".spr": part count N, an unread line, then N records of 20 lines (name, parent, x1, y1,
// x2, y2, four hit corners, pivot x, pivot y, offset x, offset y, angle, depth step).
// ".mot": an unread line, motion count M, then M motions: part count P, name, and P records
// of 6 lines (part name, two unused values, target angle, speed, mode).
//
// A line that is not a number where one is expected rejects the file with a message. A file
// that ends early keeps every complete record before the end. Counts below zero are errors, and
// so are motion and part counts of a ".mot" beyond any figure's (4096 motions, 1024 parts).
#include <string>
#include <string_view>
#include <vector>

#include "gfx/SpriteJoint.h"

// Parses a ".spr" text into Out (replaced). False with a message on a malformed file.
bool ParseSpriteData(std::string_view Text, TSpriteDataList& Out, std::string* Error);
// Parses a ".mot" text and appends its rows to Rows (nothing appended on failure).
bool ParseMotionData(std::string_view Text, std::vector<TMotionData>& Rows, std::string* Error);

// The figures of "sprites.BIN" in load order: list index i is entry i; a figure with a
// motion file appends that file's rows to the global table right after it.
struct TSpriteFileEntry {
  const char* Spr;
  bool HasMotion;
};
const std::vector<TSpriteFileEntry>& SpriteFileOrder();

// Loads every figure and motion file of the archive in load order. False with a message
// naming the entry on the first missing or malformed file (the lists are then left empty).
bool LoadSpriteArchive(const std::string& ArchivePath, std::vector<TSpriteDataList>& Lists,
                       std::vector<TMotionData>& Rows, std::string* Error);
