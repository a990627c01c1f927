// How much of a concurrent edit of mimeapps.list can still be lost. The registration reads the
// list again just before its rename and starts over when it changed; what remains open is the
// time from that read to the rename. This program measures that time directly, and races the
// registration against another writer that edits the list the way xdg-mime does (read, edit,
// write a temporary, rename), counting the other writer's lines that went missing.
//
//   build/bench/mimeapps_race_bench [rounds]

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/atomic_file.h"
#include "shell/freedesktop_registration.h"
#include "shell/open_command.h"

namespace {

using Clock = std::chrono::steady_clock;

void WriteWhole(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The list a desktop user typically has: a few dozen associations.
std::string TypicalList() {
  std::string list = "[Default Applications]\n";
  for (int i = 0; i < 40; ++i) {
    list += "application/x-type" + std::to_string(i) + "=app" + std::to_string(i) + ".desktop\n";
  }
  list += "\n[Added Associations]\n";
  for (int i = 0; i < 40; ++i) {
    list += "text/x-type" + std::to_string(i) + "=app" + std::to_string(i) + ".desktop;\n";
  }
  return list;
}

// The last look and the rename, as the registration makes them: from the start of the read
// to the end of the rename.
void MeasureWindow(const std::string& folder) {
  const std::string list = folder + "/window.list";
  const std::string temporary = folder + "/.window.list.tmp";
  const std::string text = TypicalList();
  WriteWhole(list, text);
  const auto expected = pelmora::ReadFileContent(list);
  std::vector<double> micros;
  for (int i = 0; i < 2000; ++i) {
    WriteWhole(temporary, text);
    const auto start = Clock::now();
    const auto now = pelmora::ReadFileContent(list);
    if (now && *now == *expected) {
      std::rename(temporary.c_str(), list.c_str());
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  std::printf(
      "window (re-read of a %zu-byte list + compare + rename), 2000 runs: median %.1f us, "
      "p99 %.1f us, max %.1f us\n",
      text.size(), micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back());
}

// Another program's edit: drop our line, add its own, write a temporary and rename it.
void OtherWriter(const std::string& list, std::atomic<bool>& stop, int& written) {
  const std::string temporary = list + ".other";
  while (!stop.load()) {
    std::ifstream in(list, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const size_t ours = text.find("application/x-pelmoralog=");
    if (ours != std::string::npos) {
      text.erase(ours, text.find('\n', ours) + 1 - ours);
    }
    text += "x-race/" + std::to_string(written) + "=other.desktop\n";
    WriteWhole(temporary, text);
    if (std::rename(temporary.c_str(), list.c_str()) == 0) {
      ++written;
    }
  }
}

void Race(const std::string& folder, int rounds) {
  setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  std::filesystem::create_directories(folder + "/config");
  const std::string list = folder + "/config/mimeapps.list";
  WriteWhole(list, TypicalList());
  pelmora::FileAssociation association;
  association.extension = "pmlog";
  association.documentClass = "PelmoraLog.Document";
  association.openCommand = pelmora::OpenCommandFor("/usr/bin/pelmoralog");
  pelmora::ApplyFreedesktopAssociation(association);  // the other files exist from here on

  std::atomic<bool> stop{false};
  int written = 0;
  std::thread other(OtherWriter, list, std::ref(stop), std::ref(written));
  int ours = 0;
  for (int i = 0; i < rounds; ++i) {
    ours += pelmora::ApplyFreedesktopAssociation(association) ? 1 : 0;
  }
  stop = true;
  other.join();
  std::ifstream in(list, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  int lost = 0;
  for (int n = 0; n < written; ++n) {
    if (text.find("x-race/" + std::to_string(n) + "=") == std::string::npos) {
      ++lost;
    }
  }
  std::printf(
      "race: %d registrations (%d succeeded) against %d edits of another writer: "
      "%d of its edits lost\n",
      rounds, ours, written, lost);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  std::string folder = (std::filesystem::temp_directory_path() / "pelmora-race-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    return 1;
  }
  MeasureWindow(folder);
  Race(folder, rounds);
  std::filesystem::remove_all(folder);
  return 0;
}
