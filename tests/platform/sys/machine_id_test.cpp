// The machine id: the first permanent network adapter's address from a /sys tree, else the
// machine-id file, else empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/MachineId.h"

namespace {

namespace fs = std::filesystem;

// Builds a throwaway /sys and /etc tree for each case and checks plat::GetMachineId against it.
// FakeRoot makes a temporary directory named by process id. Add lays each Nic out as a device
// directory holding addr_assign_type, address and ifindex files, plus a relative symlink in
// sys/class/net. MachineIdFile writes etc/machine-id, and every file written ends in a newline.
// The table rebuilds the root for each IdCase and expects addresses with the colons removed and
// upper-cased, so 02:fc:00:00:00:01 becomes 02FC00000001.
struct Nic {
  const char* name;
  bool isVirtual;      // lives under devices/virtual (bridges, ifb, tun...)
  bool hasDevice;      // backed by a bus device
  const char* assign;  // addr_assign_type: 0 permanent, 1 random, 3 set by user
  const char* address;
  int ifindex;
};

class FakeRoot {
 public:
  // The process id keeps parallel test processes apart, and remove_all clears anything left behind
  // by a run that never reached the destructor.
  FakeRoot() : root_(fs::temp_directory_path() / ("vl_mid_" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "sys/class/net");
    fs::create_directories(root_ / "etc");
  }
  ~FakeRoot() { fs::remove_all(root_); }

  void Add(const Nic& n) {
    // Virtual adapters go under devices/virtual/net and the rest under a PCI-style path, so the
    // resolved class/net link is the only thing that tells them apart.
    const fs::path dev = root_ / "sys/devices" / (n.isVirtual ? "virtual/net" : "pci0000:00/0000:00:03.0/net") / n.name;
    fs::create_directories(dev);
    if (n.hasDevice) fs::create_directories(dev / "device");
    Put(dev / "addr_assign_type", n.assign);
    Put(dev / "address", n.address);
    Put(dev / "ifindex", std::to_string(n.ifindex));
    // The link is relative, such as ../../devices/virtual/net/lo, so it resolves inside the fake
    // root and not in the real /sys.
    fs::create_symlink(fs::relative(dev, root_ / "sys/class/net"), root_ / "sys/class/net" / n.name);
  }
  void MachineIdFile(const std::string& text) { Put(root_ / "etc/machine-id", text); }
  std::string Path() const { return root_.string(); }

 private:
  static void Put(const fs::path& p, const std::string& text) { std::ofstream(p) << text << "\n"; }
  fs::path root_;
};

struct IdCase {
  const char* name;
  std::vector<Nic> nics;
  const char* machineIdFile;  // null: absent
  const char* expected;
};

TEST(MachineId, FirstPermanentAdapterElseMachineIdFileElseEmpty) {
  const Nic eth0{"eth0", false, true, "0", "02:fc:00:00:00:01", 2};
  const Nic eth1{"eth1", false, true, "0", "52:54:00:ab:cd:ef", 3};
  const Nic lo{"lo", true, false, "0", "00:00:00:00:00:00", 1};
  const Nic ifb{"ifb0", true, false, "3", "a6:11:22:33:44:55", 4};
  const Nic randomMac{"wlan0", false, true, "1", "aa:bb:cc:dd:ee:01", 1};
  const Nic zeroMac{"eth9", false, true, "0", "00:00:00:00:00:00", 1};
  const Nic virtualPermanent{"br0", true, true, "0", "0a:0b:0c:0d:0e:0f", 1};
  // In the index case eth1 (ifindex 3) is added before eth0 (ifindex 2), so the order of Add does
  // not decide the winner.
  const IdCase cases[] = {
      {"one real adapter beside loopback and ifb", {lo, ifb, eth0}, nullptr, "02FC00000001"},
      {"lowest interface index wins", {eth1, eth0}, nullptr, "02FC00000001"},
      {"random, zero and virtual addresses are skipped", {randomMac, zeroMac, virtualPermanent, eth1}, nullptr,
       "525400ABCDEF"},
      {"no adapter: machine-id upper-cased", {lo, ifb}, "0123456789abcdef0123456789abcdef", "0123456789AB"},
      {"machine-id too short: empty", {lo}, "12ab", ""},
      {"machine-id not hex: empty", {}, "zz23456789abcdef", ""},
      {"nothing at all: empty", {}, nullptr, ""},
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRoot root;
    for (const Nic& n : c.nics) root.Add(n);
    if (c.machineIdFile) root.MachineIdFile(c.machineIdFile);
    // A machine-id file gives its first twelve characters upper-cased. The four-character file and
    // the non-hex file both give empty.
    EXPECT_EQ(plat::GetMachineId(root.Path()), c.expected);
  }
}

}  // namespace
