// biscuit-assets: writes the game's art and sound pack, checks a pack, draws contact sheets.
//
//   biscuit-assets generate OUT [--manifest M] [--only SUBSTRING] [--jobs N] [--no-2x]
//   biscuit-assets check DIR [--manifest M]
//   biscuit-assets contact DIR OUT [--manifest M]
//   biscuit-assets icon OUT [SIZE]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>

#include "pack.h"
#include "paint.h"

#ifndef BISCUIT_ASSETS_MANIFEST
// Command-line front end: Parse separates options from positional arguments, and main picks the
// command from the first of these. Exit status is 0 for success, 1 for problems found or a caught
// exception, and 2 for bad usage. Generate turns the manifest into jobs that several threads take
// from a shared counter, collecting errors under a mutex so one bad file doesn't stop the rest.
// Commands that draw call ShutdownFonts once their drawing is done. The macros are defaults that
// the build can override.
#define BISCUIT_ASSETS_MANIFEST "manifest.tsv"
#endif
#ifndef BISCUIT_FONT_FILE
#define BISCUIT_FONT_FILE "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
#endif
#ifndef BISCUIT_EMOJI_FILE
#define BISCUIT_EMOJI_FILE "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
#endif
#ifndef BISCUIT_LICENCE_FILE
#define BISCUIT_LICENCE_FILE "Comfortaa-OFL.txt"
#endif

namespace fs = std::filesystem;
using namespace biscuit::assets;

namespace {

struct Options {
  // The command name is args[0], so a command's own operands start at args[1].
  std::vector<std::string> args;
  fs::path manifest = BISCUIT_ASSETS_MANIFEST;
  std::string only;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 2.
  unsigned jobs = std::max(2u, std::thread::hardware_concurrency());
  bool dense = true;  // also the 2x pictures (--no-2x leaves them out)
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that comes last without its value fails this test and ends up among the positional
    // arguments.
    if (a == "--manifest" && i + 1 < argc) {
      o.manifest = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      o.only = argv[++i];
    } else if (a == "--no-2x") {
      o.dense = false;
    } else if (a == "--jobs" && i + 1 < argc) {
      // atoi yields 0 for text that isn't a number, which then becomes one job.
      o.jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else {
      o.args.push_back(a);
    }
  }
  return o;
}

Sources DefaultSources() { return {BISCUIT_FONT_FILE, BISCUIT_LICENCE_FILE, BISCUIT_EMOJI_FILE}; }

// One piece of work: a file of the pack, or (dense) a picture's 2x version.
struct Job {
  // Points into the manifest vector held by Generate, which must neither change nor go away while
  // jobs exist.
  const Entry* e;
  bool dense;
};

// Runs on several threads at once, so everything it is given is read-only. The dense test comes
// first because a dense job's entry is also of kind picture and would otherwise be drawn at normal
// size.
void Produce(const Job& job, const fs::path& root, const Sources& src, const fs::path& tmp) {
  const Entry& e = *job.e;
  fs::path out = PackPath(root, e);
  if (job.dense) {
    DrawPicture(e, src, DensePath(root, e), kDenseScale);
  } else if (e.kind == "picture") {
    DrawPicture(e, src, out);
  } else if (e.kind == "sound") {
    MakeSound(e, out, tmp);
  } else if (e.kind == "particles") {
    WriteParticles(e, out);
  } else if (e.kind == "font") {
    fs::copy_file(src.font, out, fs::copy_options::overwrite_existing);
  } else if (e.kind == "licence") {
    fs::copy_file(src.licence, out, fs::copy_options::overwrite_existing);
  }
}

int Generate(const Options& o) {
  if (o.args.size() < 2) return std::fprintf(stderr, "usage: generate OUT\n"), 2;
  fs::path root = o.args[1];
  auto manifest = LoadManifest(o.manifest);
  std::vector<Job> work;
  for (const auto& e : manifest)
    if (e.kind != "runtime" && (o.only.empty() || e.file.find(o.only) != std::string::npos)) {
      work.push_back({&e, false});
      if (e.kind == "picture" && o.dense) work.push_back({&e, true});
    }
  // Slow items first so the threads finish together: sounds, then big pictures.
  std::stable_sort(work.begin(), work.end(), [](const Job& a, const Job& b) {
    // A one-second sound costs 1e9, far above a 1000 by 500 picture at 500000. The stable sort
    // keeps manifest order among equal costs.
    auto cost = [](const Job& j) {
      const double scale = j.dense ? kDenseScale * kDenseScale : 1;
      return j.e->kind == "sound" ? 1e9 * j.e->seconds
                                  : scale * static_cast<double>(j.e->width) * j.e->height;
    };
    return cost(a) > cost(b);
  });
  // The folders are made before any thread starts, so the jobs can write straight into them.
  // Folders that already exist are accepted.
  for (const char* sub : {"", "images", "fonts", o.dense ? kDenseFolder : ""})
    fs::create_directories(root / sub);
  fs::path tmp = root / ".tmp";
  fs::create_directories(tmp);
  const Sources src = DefaultSources();
  std::atomic<size_t> next{0};
  std::mutex err_mutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    // The atomic increment gives each index to exactly one thread, in cost order. An index past
    // the end stops the worker.
    for (size_t i; (i = next++) < work.size();) {
      try {
        Produce(work[i], root, src, tmp);
      } catch (const std::exception& ex) {
        std::lock_guard lock(err_mutex);
        errors.push_back(work[i].e->file + (work[i].dense ? " (2x)" : "") + ": " + ex.what());
      }
    }
    ReleaseThreadFonts();
  };
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread works too: --jobs 4 starts three threads.
  for (unsigned t = 1; t < o.jobs; ++t) threads.emplace_back(worker);
  worker();
  // After the joins nothing else touches errors, so it is read below without the lock, and no
  // worker still uses fonts when they are shut down.
  for (auto& t : threads) t.join();
  ShutdownFonts();
  std::error_code ec;
  // The error_code overload doesn't throw, so a leftover temporary folder can't hide the collected
  // errors.
  fs::remove_all(tmp, ec);
  for (const auto& e : errors) std::fprintf(stderr, "error: %s\n", e.c_str());
  return errors.empty() ? 0 : 1;
}

int Check(const Options& o) {
  if (o.args.size() < 2) return std::fprintf(stderr, "usage: check DIR\n"), 2;
  auto problems = CheckPack(LoadManifest(o.manifest), o.args[1]);
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (problems.empty()) std::printf("ok: %s matches the manifest\n", o.args[1].c_str());
  return problems.empty() ? 0 : 1;
}

int Icon(const Options& o) {
  if (o.args.size() < 2) return std::fprintf(stderr, "usage: icon OUT [SIZE]\n"), 2;
  int size = o.args.size() >= 3 ? std::atoi(o.args[2].c_str()) : 256;
  // Also refuses a SIZE that isn't a number, since atoi turns it into 0.
  if (size < 16 || size > 1024) return std::fprintf(stderr, "icon: SIZE is 16..1024\n"), 2;
  DrawIcon(size, DefaultSources(), o.args[1]);
  ShutdownFonts();
  return 0;
}

int Contact(const Options& o) {
  if (o.args.size() < 3) return std::fprintf(stderr, "usage: contact DIR OUT\n"), 2;
  auto files = ContactSheets(LoadManifest(o.manifest), o.args[1], o.args[2], DefaultSources());
  ShutdownFonts();
  for (const auto& f : files) std::printf("%s\n", f.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  // A missing or unknown command matches no test and falls through to the usage text.
  try {
    if (!o.args.empty() && o.args[0] == "generate") return Generate(o);
    if (!o.args.empty() && o.args[0] == "check") return Check(o);
    if (!o.args.empty() && o.args[0] == "contact") return Contact(o);
    if (!o.args.empty() && o.args[0] == "icon") return Icon(o);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "biscuit-assets: %s\n", ex.what());
    return 1;
  }
  std::fprintf(
      stderr,
      "usage: biscuit-assets generate OUT [--only TEXT] [--jobs N] [--no-2x] | check DIR | "
      "contact DIR OUT | icon OUT [SIZE]   (all take --manifest FILE)\n");
  return 2;
}
