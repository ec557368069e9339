/*
 * Turns interleaved 16-bit PCM into file images and writes them to disk. EncodeVorbis runs
 * libvorbis and libogg over the samples and returns the Ogg page bytes. MakeAo puts those bytes
 * behind a 200-byte header that holds up to sixteen loop records. MakeWav builds a plain RIFF WAVE
 * image from the same samples. WriteBytes stores any of these images.
 */
#include "AoWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>

namespace vlsynth {

namespace {

// An Ogg page is its header followed by its body, so appending pages in the order they come out
// gives the bytes of the stream.
void Append(std::vector<uint8_t>& out, const ogg_page& pg) {
  out.insert(out.end(), pg.header, pg.header + pg.header_len);
  out.insert(out.end(), pg.body, pg.body + pg.body_len);
}

// Little-endian, least significant byte first: 0x12345678 is pushed as 78 56 34 12, the byte order
// RIFF requires.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}

}  // namespace

std::vector<uint8_t> EncodeVorbis(const std::vector<int16_t>& samples, int channels, long rate, float quality) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A nonzero result means libvorbisenc rejected this channel count, rate and quality together, so
  // the caller gets an empty vector.
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "vl-synth");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x564C5359);  // fixed serial: reproducible output
  ogg_packet hdr, hdrComm, hdrCode;
  // The identification, comment and codebook header packets must enter the stream before any audio
  // packet.
  vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &hdrComm);
  ogg_stream_packetin(&os, &hdrCode);
  // Flushing here puts the headers on pages of their own, so the first audio packet starts a fresh
  // page.
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) Append(out, og);

  // Frames are samples per channel. A trailing sample that does not fill a frame is ignored: 11
  // stereo samples give 5 frames.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  const size_t chunk = 4096;
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    // Input is fed in pieces of at most 4096 frames. Once every frame is fed, n becomes 0 and the
    // next pass ends the stream.
    const size_t n = std::min(chunk, frames - done);
    if (n == 0) {
      // Writing zero frames tells the encoder the input is over. It then drains its last blocks
      // and marks the final packet end-of-stream.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = samples[(done + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    // A ready block goes through analysis and bitrate management, and that may release no packets
    // or several.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        // pageout only returns full pages. The page that carries the end-of-stream flag ends the
        // outer loop.
        while (ogg_stream_pageout(&os, &og)) {
          Append(out, og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // If the last pass left a partial page that pageout did not emit, it is flushed here so the
    // stream still ends.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) Append(out, og);
      eos = true;
    }
  }
  // Encoder state is released in reverse order of its setup.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// The header starts with 8 magic bytes at offset 0. Records of 12 bytes follow at offset 8 + 12*i,
// so sixteen records fill exactly to byte 200. Loop 2, for example, starts at offset 32. Fields
// are copied in host byte order. Loops after the sixteenth are dropped.
std::vector<uint8_t> MakeAo(const std::vector<uint8_t>& ogg, const std::vector<AoLoop>& loops) {
  std::vector<uint8_t> out(200, 0);
  std::memcpy(out.data(), "VOVEZIVU", 8);
  for (size_t i = 0; i < loops.size() && i < 16; ++i) {
    uint8_t* r = out.data() + 8 + 12 * i;
    std::memcpy(r, &loops[i].target, 4);
    std::memcpy(r + 4, &loops[i].trigger, 4);
    std::memcpy(r + 8, &loops[i].jumps, 4);
  }
  out.insert(out.end(), ogg.begin(), ogg.end());
  return out;
}

// The bytes go to path + ".tmp" first and are moved over path only after a complete write and
// close. fclose is checked because buffered data can fail to reach the file only at close.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) {
    std::remove(tmp.c_str());
    return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// The header is 44 bytes. The RIFF size field is the file size minus 8, so it is 36 + dataBytes.
// For 44100 Hz stereo the byte rate is 176400 and the block align is 4.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, long rate) {
  std::vector<uint8_t> v;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  Put32(v, 36 + dataBytes);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(v, 16);
  // Format tag 1 marks uncompressed integer PCM.
  Put16(v, 1);
  Put16(v, static_cast<uint16_t>(channels));
  Put32(v, static_cast<uint32_t>(rate));
  Put32(v, static_cast<uint32_t>(rate * channels * 2));
  Put16(v, static_cast<uint16_t>(channels * 2));
  Put16(v, 16);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  Put32(v, dataBytes);
  // The cast keeps the two's-complement bits, so negative samples come out as their little-endian
  // 16-bit pattern.
  for (int16_t s : samples) Put16(v, static_cast<uint16_t>(s));
  return v;
}

}  // namespace vlsynth
