#pragma once
// The Vorbis decoder binding. libvorbisfile is linked into the program, so "loading the
// library" only fills the entry-point table from the linked functions.
#include <vorbis/vorbisfile.h>

#include <string>

class TVorbisFileDLL {
 public:
  explicit TVorbisFileDLL(bool detectCpu = true) : detectCpu_(detectCpu) {}
  // Fills the entry points; the path is kept for messages only. Always true here.
  bool LoadVorbisLibrary(const std::string& path);
  const std::string& FileName() const { return fileName_; }
  bool Loaded() const { return loaded_; }

  decltype(&ov_open_callbacks) ov_open_callbacks_ = nullptr;
  decltype(&ov_clear) ov_clear_ = nullptr;
  decltype(&ov_info) ov_info_ = nullptr;
  decltype(&ov_comment) ov_comment_ = nullptr;
  decltype(&ov_seekable) ov_seekable_ = nullptr;
  decltype(&ov_time_total) ov_time_total_ = nullptr;
  decltype(&ov_pcm_total) ov_pcm_total_ = nullptr;
  decltype(&ov_time_tell) ov_time_tell_ = nullptr;
  decltype(&ov_time_seek) ov_time_seek_ = nullptr;
  decltype(&ov_read) ov_read_ = nullptr;

 private:
  bool detectCpu_;
  bool loaded_ = false;
  std::string fileName_ = "vorbisfile.dll";
};
