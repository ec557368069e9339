/*
 * Points each table entry at the matching function from the linked libvorbisfile and marks the
 * binding loaded; an empty path keeps the previous file name.
 */
#include "audio/OggWuvorbisLib.h"

bool TVorbisFileDLL::LoadVorbisLibrary(const std::string& path) {
  if (!path.empty()) fileName_ = path;
  ov_open_callbacks_ = &ov_open_callbacks;
  ov_clear_ = &ov_clear;
  ov_info_ = &ov_info;
  ov_comment_ = &ov_comment;
  ov_seekable_ = &ov_seekable;
  ov_time_total_ = &ov_time_total;
  ov_pcm_total_ = &ov_pcm_total;
  ov_time_tell_ = &ov_time_tell;
  ov_time_seek_ = &ov_time_seek;
  ov_read_ = &ov_read;
  // Processor-specific decoding needs no set-up with the linked library.
  (void)detectCpu_;
  loaded_ = true;
  return true;
}
