// Loading sound effects from data archives: the entry is extracted and parsed in memory.
#include <cstdio>

#include "audio/ddsd.h"
#include "gfx/QDArc.h"

// With no device, an empty wave is returned without reading the archive. An extraction failure,
// thrown or null, becomes one EDDSD naming the archive and the entry. A successful extraction is
// parsed in memory, labelled with the entry name.
std::unique_ptr<TDDSDWaveData> TDDSDWaveData::LoadWaveArchive(TDDSD& dev, bool effects, const std::string& name,
                                                             const std::string& archive) {
  if (!dev.Available()) return LoadWaveMemory(dev, effects, {}, name);
  std::unique_ptr<plat::MemoryStream> stream;
  try {
    stream = ArchiveExtract(archive, name);
  } catch (const std::exception&) {
    stream.reset();
  }
  if (!stream) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "アーカイブファイル %s からの %s のオープンに失敗しました", archive.c_str(),
                  name.c_str());
    throw EDDSD(buf);
  }
  return LoadWaveMemory(dev, effects, stream->View(), name);
}
