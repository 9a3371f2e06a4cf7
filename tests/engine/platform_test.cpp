// Tests of the platform services: store, files, random, audio backends and the URL check.
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/desktop_url.h"
#include "engine/platform/files.h"
#include "engine/platform/mixer_audio.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"

namespace fs = std::filesystem;
using eng::AudioEvent;

namespace {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp rewrites the six X characters in place and returns a pointer into the same buffer,
    // so the pattern has to be a writable string that outlives the call; path_ then takes its own
    // copy.
    std::string pattern = (fs::temp_directory_path() / "biscuit-platform-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code form of remove_all reports trouble through ec instead of throwing, which a
    // destructor must not do. A folder that cannot be removed is left behind without a word.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& contents) {
  // Makes any missing parent folders first, so tests can name nested paths such as bin/xdg-open
  // directly. The stream alone would fail to open and write nothing.
  fs::create_directories(fs::path(path).parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when the function returns. Binary mode keeps CR, LF and NUL bytes as given.
  std::ofstream(path, std::ios::binary) << contents;
}

// Whether a flush of path left a temporary file of its own beside it.
bool leftTemporaries(const std::string& path) {
  std::error_code ec;
  const fs::path p(path);
  // With an error code, a parent that is missing or is no directory gives an iterator already at
  // its end, so the answer is false. The rfind call with position 0 is a prefix test: for
  // store.txt it matches any name that begins with store.txt.tmp.
  for (const auto& e : fs::directory_iterator(p.parent_path(), ec))
    if (e.path().filename().string().rfind(p.filename().string() + ".tmp", 0) == 0) return true;
  return false;
}

// A string literal with embedded NUL bytes, taken whole.
template <size_t N>
std::string bytes(const char (&s)[N]) {
  // N counts the terminating NUL that the compiler adds, which is not wanted. The literal "nul\0x"
  // has N = 6 and gives the five characters n, u, l, NUL and x, where a plain conversion from
  // const char* would stop after three.
  return std::string(s, N - 1);
}

// A missing or unreadable file gives an empty string, the same as an empty file, so tests that
// must tell these apart check for existence as well.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets an environment variable for the lifetime of the object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied at once, since the pointer from getenv may stop being valid when the
    // environment changes. The optional keeps "was not set" apart from "was set to an empty
    // string", and the destructor needs that to restore the right state.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value means the variable is to be absent while the object lives, which is not the
    // same as present but empty.
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace

// --- Store ---------------------------------------------------------------------------------

TEST(StoreTest, ValuesSurviveFlushAndReload) {
  TempDir dir;
  const std::string path = dir / "prefs/store.txt";  // the folder does not exist yet
  struct Entry {
    std::string key;
    bool isBool;
    int value;
  };
  // The keys hold the characters the file format itself uses (the equals sign, the percent sign,
  // line ends) as well as a space and a NUL, so they come back intact only if writing and reading
  // escape them alike. The values include both ends of the int range and zero.
  const std::vector<Entry> entries = {
      {"FirstTime_Enter", true, 1}, {"sound", true, 0},         {"Music", false, 1},
      {"level", false, INT_MAX},    {"debt", false, INT_MIN},   {"zero", false, 0},
      {"with space", false, -7},    {"a=b%c", true, 1},         {"new\nline\r", false, 42},
      {"puppy & bone", false, 3},   {bytes("nul\0x"), true, 1},
  };
  eng::Store out(path);
  std::vector<bool> flushes;
  out.onFlush = [&](bool ok) { flushes.push_back(ok); };
  for (const Entry& e : entries) {
    if (e.isBool)
      out.setBool(e.key, e.value != 0);
    else
      out.setInt(e.key, e.value);
  }
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(flushes, std::vector<bool>{true});
  // With a null output pointer, parse only judges whether the text is a valid store.
  EXPECT_TRUE(eng::Store::parse(readFile(path), nullptr));
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  eng::Store in(path);
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key);
    ASSERT_TRUE(in.has(e.key));
    // The fallback passed to each getter is never the expected value: a stored true is read with
    // fallback false, a stored 0 with fallback 1 and any other number with 0. A getter that merely
    // returned its fallback would therefore fail here.
    if (e.isBool)
      EXPECT_EQ(in.getBool(e.key, e.value == 0), e.value != 0);
    else
      EXPECT_EQ(in.getInt(e.key, e.value == 0 ? 1 : 0), e.value);
  }
  EXPECT_FALSE(in.has("absent"));
  EXPECT_EQ(in.getInt("absent", 5), 5);
  // A value read as the other type gives the fallback, not a reinterpretation.
  EXPECT_EQ(in.getInt("sound", 9), 9);
  EXPECT_TRUE(in.getBool("level", true));
}

TEST(StoreTest, UnflushedChangesAreDroppedByLoadAndLastTypeWins) {
  TempDir dir;
  eng::Store s(dir / "store.txt");
  // The same key is set as a bool and then as an int. Only the later entry may remain, or the file
  // would hold the key twice, which the parser rejects.
  s.setBool("k", true);
  s.setInt("k", 12);
  ASSERT_TRUE(s.flush());
  s.setInt("k", 13);
  s.setInt("other", 1);
  // Loading replaces what is in memory instead of merging into it: k goes back from 13 to the
  // flushed 12, and the key that was never flushed disappears.
  s.load();
  EXPECT_EQ(s.getInt("k"), 12);
  EXPECT_FALSE(s.has("other"));
}

TEST(StoreTest, EmptyPathStaysInMemory) {
  TempDir dir;
  // A store without a path has no file to write, yet flush still succeeds and still calls onFlush
  // once, so callers need no special case for it.
  eng::Store s;
  int calls = 0;
  s.onFlush = [&](bool ok) {
    EXPECT_TRUE(ok);
    ++calls;
  };
  s.setInt("x", 4);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.getInt("x"), 4);
  // Giving it a path reads that file, which is missing: the store is empty.
  s.setPath(dir / "later.txt");
  EXPECT_FALSE(s.has("x"));
}

TEST(StoreTest, CorruptFilesReadAsAbsentAndAreReplacedAtNextFlush) {
  const std::string header = "biscuit-store 1\n";
  const std::string good = header + "x=i:5\nend\n";
  // The two smallest well-formed texts must parse first, one with an entry and one with none.
  // Without this, the rejections below could come from a mistake in the shared header or footer
  // instead of the defect each case names.
  ASSERT_TRUE(eng::Store::parse(good, nullptr));
  ASSERT_TRUE(eng::Store::parse(header + "end\n", nullptr));

  struct Case {
    const char* what;
    std::string text;
  };
  // The format demands one exact spelling: the known header, one entry per line, a type letter b
  // or i, and a last line "end" with its newline, which is how a cut-off file is noticed. Numbers
  // have a single form too, so 007, +1 and -0 are refused, as is 2147483648, one more than
  // INT_MAX.
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"plain text", "hello world\n"},
      {"binary garbage", bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe")},
      {"nul inside a value", header + bytes("x=i:5\0\nend\n")},
      {"truncated line", header + "x=i:5\ny=i:"},
      {"cut before the footer", header + "x=i:5\n"},
      {"footer without newline", header + "x=i:5\nend"},
      {"header only", header},
      {"other version", "biscuit-store 2\nx=i:5\nend\n"},
      {"no header", "x=i:5\nend\n"},
      {"wrong type letter", header + "x=s:hello\nend\n"},
      {"bool out of range", header + "x=b:2\nend\n"},
      {"bool as word", header + "x=b:true\nend\n"},
      {"int without digits", header + "x=i:\nend\n"},
      {"int with junk", header + "x=i:12a\nend\n"},
      {"int too large", header + "x=i:2147483648\nend\n"},
      {"int with plus", header + "x=i:+1\nend\n"},
      {"int with leading zero", header + "x=i:007\nend\n"},
      {"minus zero", header + "x=i:-0\nend\n"},
      {"no equals sign", header + "x\nend\n"},
      {"empty key", header + "=i:1\nend\n"},
      {"bad escape", header + "x%G1=i:1\nend\n"},
      {"short escape", header + "x%4=i:1\nend\n"},
      {"raw tab in key", header + "x\ty=i:1\nend\n"},
      {"duplicate key", header + "x=i:1\nx=i:2\nend\n"},
      {"lines after the footer", header + "end\nx=i:1\n"},
      {"blank line", header + "x=i:5\n\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The output map starts with one entry so that a partial result would show. In the duplicate
    // key case, for instance, the first x line is valid by itself and must still not reach the
    // map.
    std::map<std::string, std::string> parsed = {{"keep", "b:1"}};
    EXPECT_FALSE(eng::Store::parse(c.text, &parsed));
    EXPECT_EQ(parsed.size(), 1u) << "a rejected text must not fill the output";

    TempDir dir;
    const std::string path = dir / "store.txt";
    writeFile(path, c.text);
    eng::Store s(path);
    EXPECT_FALSE(s.has("x"));
    EXPECT_EQ(s.getInt("x", -3), -3);
    // Corrupt means the file was read and its contents refused. Such a file may be replaced by the
    // next flush, unlike one reported as Unreadable, which must be left where it is.
    EXPECT_EQ(s.lastLoad(), eng::Store::LoadResult::Corrupt);
    s.setInt("fresh", 8);
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(eng::Store::parse(readFile(path), nullptr));
    EXPECT_EQ(eng::Store(path).getInt("fresh"), 8);
    // What was there is kept beside, once: the next flush leaves it alone.
    EXPECT_EQ(readFile(path + ".bad"), c.text);
    // By now the file at path is the good one from the first flush. Copying it aside again would
    // overwrite the only copy of the original text, so the .bad file is compared a second time.
    s.setInt("fresh", 9);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readFile(path + ".bad"), c.text);
  }
}

// Files that exist but are not a store the game may read: each is left exactly as it is, the
// game runs on in-memory defaults and every flush reports failure; files a text editor may have
// saved (a byte-order mark, CRLF line ends) read normally.
TEST(StoreTest, HostileFilesAreLeftAloneAndEditorFilesRead) {
  const std::string good = "biscuit-store 1\nsound=i:0\nend\n";
  enum Expect { kReads, kLeftAlone };
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    Expect expect;
  };
  // Each case builds its own kind of object at the given path. The lambdas that use the shared
  // good text capture it by reference, which works because it lives until the end of the test.
  const std::vector<Case> cases = {
      {"a directory", [](const std::string& p) { fs::create_directories(p); }, kLeftAlone},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       kLeftAlone},
      {"a symlink loop",
       [](const std::string& p) {
         // The two links point at each other, so following either one never reaches a file and
         // opening the path fails.
         fs::create_symlink(p + ".other", p);
         fs::create_symlink(p, p + ".other");
       },
       kLeftAlone},
      {"a huge file",
       [&](const std::string& p) {
         // The text begins as a valid store and goes past the size limit by exactly the length of
         // that beginning. The expected result is Unreadable rather than Corrupt, so the file is
         // not moved aside or replaced.
         writeFile(p, good + std::string(eng::Store::kMaxFileSize, '#'));
       },
       kLeftAlone},
      {"CRLF line ends",
       [](const std::string& p) { writeFile(p, "biscuit-store 1\r\nsound=i:0\r\nend\r\n"); },
       kReads},
      {"a byte-order mark", [&](const std::string& p) { writeFile(p, "\xEF\xBB\xBF" + good); },
       kReads},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir / "prefs.txt";
    c.make(path);
    // symlink_status looks at the entry itself without following links, so the loop is reported as
    // a symlink instead of an error, and the same call can confirm later that the entry is still
    // of the same kind.
    const auto before = fs::symlink_status(path).type();
    // Only regular files are read here. Opening the named pipe for reading would block until some
    // process opened it for writing, and the test would hang.
    const std::string contents =
        fs::is_regular_file(fs::symlink_status(path)) ? readFile(path) : "";
    eng::Store s(path);
    if (c.expect == kReads) {
      EXPECT_EQ(s.lastLoad(), eng::Store::LoadResult::Loaded);
      EXPECT_TRUE(s.has("sound"));
      EXPECT_EQ(s.getInt("sound", 7), 0);
      continue;
    }
    EXPECT_EQ(s.lastLoad(), eng::Store::LoadResult::Unreadable);
    // The message must contain the path, so that whoever reads it knows which file to look at.
    EXPECT_NE(s.problem().find(path), std::string::npos) << s.problem();
    EXPECT_FALSE(s.has("sound"));
    s.setInt("sound", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getInt("sound"), 1) << "the game goes on with the value in memory";
    EXPECT_EQ(fs::symlink_status(path).type(), before);
    // Contents were captured only for a regular file, so of the cases that get this far just the
    // huge file is compared; for the others the unchanged type is the check.
    if (!contents.empty()) {
      EXPECT_EQ(readFile(path), contents);
    }
    EXPECT_FALSE(fs::exists(path + ".bad"));
  }
}

// A file without read permission is not a first start: it is never overwritten with defaults.
// Root reads every file, so as root the check runs in a child that has given up root.
TEST(StoreTest, UnreadableFileIsNotTakenForAFirstStart) {
  TempDir dir;
  // mkdtemp makes a folder that only its owner can enter. Opening it to everyone lets the child
  // reach the file after giving up root, and leaves the file's own permissions as the reason for
  // the refusal.
  fs::permissions(dir.path(), fs::perms::all);
  const std::string path = dir / "prefs.txt";
  const std::string contents = "biscuit-store 1\nsound=i:0\nend\n";
  writeFile(path, contents);
  fs::permissions(path, fs::perms::none);
  // The check needs a process of its own because a process that has given up root with setuid
  // cannot take it back. Test assertions made in the child would not be seen by the parent, so the
  // child reports through its exit status.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Each step has its own exit code: 10 for failing to give up root, 11 for a wrong load result,
    // 12 for a flush that claimed success. Leaving through _exit skips destructors and exit
    // handlers, so the child does not delete the folder that the parent still uses.
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(10);
    eng::Store s(path);
    if (s.lastLoad() != eng::Store::LoadResult::Unreadable) ::_exit(11);
    s.setInt("sound", 1);
    if (s.flush()) ::_exit(12);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The parent may be an ordinary user too, so it needs read permission back before it can compare
  // the contents.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(path), contents);
}

// Several copies of the game flushing into one folder and killed at random never leave an empty
// or partial file, and a reader meanwhile never sees one.
TEST(StoreTest, ConcurrentWritersKilledAtRandomNeverLeaveABrokenFile) {
  TempDir dir;
  const std::string path = dir / "prefs.txt";
  {
    // A complete file exists before any writer starts, so a reader has no excuse for finding it
    // missing: every load below must report Loaded.
    eng::Store s(path);
    s.setInt("sound", 1);
    ASSERT_TRUE(s.flush());
  }
  std::mt19937 rng(77);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<pid_t> pids;
    for (int w = 0; w < 3; ++w) {
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        eng::Store s(path);
        // The value alternates 1, 0, 1, 0 after the initial 0, and the loop has no exit. The child
        // ends only when the parent kills it, so it never returns into the test code.
        for (int v = 0;; v = 1 - v) {
          s.setInt("sound", v);
          s.flush();
        }
      }
      pids.push_back(pid);
    }
    // These loads overlap with the three writers. They pass only if a new version takes the place
    // of the old one in a single step, with no moment at which the file is absent or half written.
    for (int r = 0; r < 200; ++r) {
      eng::Store reader(path);
      ASSERT_EQ(reader.lastLoad(), eng::Store::LoadResult::Loaded);
      ASSERT_TRUE(reader.has("sound"));
    }
    // The writers are killed one after another with a pause of under 2 ms before each, so the
    // later ones go on flushing while the earlier ones die. Waiting for each pid also clears the
    // dead process away before the next round.
    for (pid_t pid : pids) {
      ::usleep(static_cast<useconds_t>(rng() % 2000));
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(eng::Store::parse(readFile(path), nullptr));
  }
  // Killed writers may leave their own temporary files, never the store itself broken.
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename() != "prefs.txt") {
      EXPECT_EQ(e.path().filename().string().rfind("prefs.txt.tmp.", 0), 0u) << e.path();
    }
}

TEST(StoreTest, FlushReportsFailureWhenTheFileCannotBeWritten) {
  TempDir dir;
  // A regular file standing where a folder is needed makes the creation of parent folders fail,
  // even for root.
  writeFile(dir / "plain-file", "x");
  fs::create_directories(dir / "taken/store.txt");
  struct Case {
    const char* what;
    std::string path;
  };
  // The cases fail at different stages: three while making the parent folder and one when the
  // finished file would have to replace a directory. /proc accepts no new folders, whoever asks.
  const std::vector<Case> cases = {
      {"parent is a regular file", dir / "plain-file/store.txt"},
      {"ancestor is a regular file", dir / "plain-file/a/b/store.txt"},
      {"target is a directory", dir / "taken/store.txt"},
      {"folder that cannot be made", "/proc/biscuit-no-such-dir/store.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Store s(c.path);
    std::vector<bool> results;
    s.onFlush = [&](bool ok) { results.push_back(ok); };
    s.setBool("sound", true);
    EXPECT_FALSE(s.flush());
    // onFlush is called exactly once for a failed flush as well, with false, so a listener hears
    // about every attempt.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(leftTemporaries(c.path));
    EXPECT_TRUE(s.getBool("sound")) << "the value stays in memory";
  }
}

// A disk that fills up during a flush: the flush reports failure and the file keeps its old
// contents whole.
TEST(StoreTest, FlushOnAFullDiskKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir / "prefs.txt";
  eng::Store s(path);
  s.setInt("sound", 1);
  ASSERT_TRUE(s.flush());
  const std::string before = readFile(path);
  // Two hundred more keys make the text far longer than the 64 bytes allowed below. The shortest
  // line, key0=i:0 with its newline, is already 9 bytes, so the write fails after it has begun.
  for (int k = 0; k < 200; ++k) s.setInt("key" + std::to_string(k), k);
  eng::Files::failWritesAfterForTesting(64);
  // This is an EXPECT on purpose-built ground: an ASSERT would leave the test before the next line
  // lifts the write limit, which is static and would then apply to later tests too.
  EXPECT_FALSE(s.flush());
  eng::Files::failWritesAfterForTesting(-1);
  EXPECT_EQ(readFile(path), before);
  EXPECT_FALSE(leftTemporaries(path));
  // The failed flush has not lost the pending values; the same store can simply be flushed again
  // once there is room.
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(eng::Store(path).getInt("key199"), 199);
}

TEST(StoreTest, FlushIntoReadOnlyDirectoryFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  TempDir dir;
  fs::create_directories(dir / "ro");
  // Read and execute permission let the process list and enter the folder but not create files in
  // it. The write permission is given back at the end so the folder can be cleaned up in full.
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  eng::Store s(dir / "ro/store.txt");
  s.setInt("x", 1);
  EXPECT_FALSE(s.flush());
  fs::permissions(dir / "ro", fs::perms::owner_all);
}

// A child process flushes two alternating versions of a large store in a tight loop and is
// killed at a random moment; whatever the moment, the file must hold one whole version.
TEST(StoreTest, KillDuringFlushLeavesOldOrNewContents) {
  TempDir dir;
  const std::string path = dir / "prefs/store.txt";
  constexpr int kKeys = 400;
  // Every value carries its version: key37 is 1037 in version 1 and 2037 in version 2. Because k
  // stays below 1000, dividing by 1000 recovers the version from any key, and a file mixed from
  // two versions shows up as a mismatch.
  auto fill = [](eng::Store& s, int v) {
    for (int k = 0; k < kKeys; ++k) s.setInt("key" + std::to_string(k), v * 1000 + k);
    s.setBool("second", v == 2);
  };
  {
    eng::Store s(path);
    fill(s, 1);
    ASSERT_TRUE(s.flush());
  }
  std::mt19937 rng(20240611);
  std::set<int> seen;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    // The pipe tells the parent when the child has finished its first flush. Its write end is made
    // non-blocking because the parent reads a single byte: a full pipe then makes the write fail
    // instead of stopping the child in the middle of its loop.
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      eng::Store s(path);
      // The expression 3 - v switches between 2 and 1. The first flush writes version 2, and from
      // then on each flush replaces one version with the other until the process is killed.
      for (int v = 2;; v = 3 - v) {
        fill(s, v);
        s.flush();
        char b = 'f';
        if (::write(fds[1], &b, 1) < 0) { /* the parent only needs the first one */
        }
      }
    }
    ::close(fds[1]);
    char b;
    // The parent has closed its own write end, so if the child died before writing, this read
    // returns 0 and the assertion fails instead of waiting for ever. The kill then comes up to 4
    // ms later, at whatever point the loop has reached.
    ASSERT_EQ(::read(fds[0], &b, 1), 1);  // the child is flushing now
    ::usleep(static_cast<useconds_t>(rng() % 4000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    // Confirms that the signal ended the child. Had it exited by itself, the round would have
    // tested no interrupted flush at all.
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(eng::Store::parse(readFile(path), nullptr));
    eng::Store check(path);
    // An absent key0 would read as the fallback and give a version of neither 1 nor 2, so its
    // presence is checked first to make the failure clear.
    ASSERT_TRUE(check.has("key0"));
    const int v = check.getInt("key0") / 1000;
    ASSERT_TRUE(v == 1 || v == 2) << check.getInt("key0");
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(check.getInt("key" + std::to_string(k)), v * 1000 + k);
    ASSERT_EQ(check.getBool("second"), v == 2);
    seen.insert(v);
  }
  // How many of the two versions turned up depends on timing, so the number is recorded in the
  // test report and not asserted.
  RecordProperty("versions_seen", static_cast<int>(seen.size()));
}

// --- Files ---------------------------------------------------------------------------------

// A disk that fills up part-way through a write: both writers report failure and leave neither
// the file nor a temporary part of it; an existing file replaced atomically keeps its contents.
TEST(FilesWrite, ShortWritesFailAndLeaveNothingBehind) {
  TempDir dir;
  // The text is about three times the 65536 bytes allowed below, so a writer gets part of it out
  // before the failure and has something to clean up.
  const std::string big(200000, 'p');
  writeFile(dir / "kept.bin", "old");
  eng::Files::failWritesAfterForTesting(65536);
  EXPECT_FALSE(eng::Files::writeWhole(dir / "whole.bin", big));
  EXPECT_FALSE(eng::Files::writeAtomically(dir / "kept.bin", big));
  eng::Files::failWritesAfterForTesting(-1);
  EXPECT_FALSE(fs::exists(dir / "whole.bin"));
  EXPECT_EQ(readFile(dir / "kept.bin"), "old");
  EXPECT_FALSE(leftTemporaries(dir / "kept.bin"));
  // The same call succeeds once the limit is lifted, which shows that the limit caused the earlier
  // failure and that nothing left over from it gets in the way.
  EXPECT_TRUE(eng::Files::writeAtomically(dir / "kept.bin", big));
  EXPECT_EQ(readFile(dir / "kept.bin"), big);
}

// Fixture with a small asset tree and a Files object that looks in the root, then in fonts, then
// in images. Each file contains its own relative path, so reading one reveals which of several
// files with the same name was chosen.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f :
         {"a.png", "fonts/a.png", "fonts/Comic & Sans.ttf", "images/Comic & Sans.ttf",
          "images/Puppy Bath 2.png", "images/dir.png", "images/b.png", "b.png.txt"})
      writeFile(root / f, f);
    // The root has a folder called dir.png while images has a file of that name. The lookup has to
    // pass over the folder and go on to the search paths instead of stopping at the first entry
    // that exists.
    fs::create_directories(root / "dir.png");  // a folder is not an asset
    files.setAssetRoot(root.path());
    files.addSearchPath("fonts");
    files.addSearchPath("images");
  }
  TempDir root;
  eng::Files files;
};

TEST_F(FilesTest, FindsNamesInTheRootThenEachSearchPathInOrder) {
  // Each pair is a requested name and the expected path relative to the root, with an empty string
  // for "not found". A name present in several places resolves to the earliest one, so a.png comes
  // from the root and not from fonts, and a name must match whole: "Puppy Bath.png" does not find
  // "Puppy Bath 2.png".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a.png", "a.png"},
      {"Comic & Sans.ttf", "fonts/Comic & Sans.ttf"},
      {"Puppy Bath 2.png", "images/Puppy Bath 2.png"},
      {"dir.png", "images/dir.png"},
      {"b.png", "images/b.png"},
      {"images/b.png", "images/b.png"},
      {"missing.png", ""},
      {"Puppy Bath.png", ""},
      {"", ""},
  };
  for (const auto& [name, rel] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.fullPath(name), rel.empty() ? "" : root / rel);
  }
  EXPECT_EQ(files.readText("Comic & Sans.ttf"), "fonts/Comic & Sans.ttf");
  EXPECT_EQ(files.readText("missing.png"), std::nullopt);
  // Absolute paths (pictures saved in the writable directory) are used as they are.
  EXPECT_EQ(files.fullPath(root / "b.png.txt"), root / "b.png.txt");
  EXPECT_EQ(files.fullPath(root / "nothing"), "");
}

TEST_F(FilesTest, EveryBareNameLookedUpIsReportedWithWhetherItWasFound) {
  std::vector<std::pair<std::string, bool>> seen;
  // The listener runs once per lookup by name, whether it came through fullPath or readText. The
  // four calls below must give exactly two reports, since a full path and an empty name are not
  // counted as asset names.
  files.onLookup = [&](const std::string& name, bool found) { seen.emplace_back(name, found); };
  files.fullPath("b.png");
  files.readText("missing.png");
  files.fullPath(root / "b.png.txt");  // a full path is no asset name
  files.fullPath("");
  EXPECT_EQ(seen,
            (std::vector<std::pair<std::string, bool>>{{"b.png", true}, {"missing.png", false}}));
}

TEST_F(FilesTest, SearchPathOrderAndRootSlashDoNotMatter) {
  files.clearSearchPaths();
  EXPECT_EQ(files.fullPath("Comic & Sans.ttf"), "");
  // The trailing slash must not be doubled in the result: the expected path is built from the root
  // without it.
  files.setAssetRoot(root.path() + "/");
  files.addSearchPath("images");
  files.addSearchPath("fonts");
  EXPECT_EQ(files.fullPath("Comic & Sans.ttf"), root / "images/Comic & Sans.ttf");
  EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"images", "fonts"}));
}

TEST_F(FilesTest, EmptyRootMeansTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is put back at the end; later tests
  // would otherwise start in a folder that has been deleted.
  const fs::path old = fs::current_path();
  fs::current_path(root.path());
  eng::Files here;
  here.addSearchPath("images");
  // With no root the results stay relative, without a leading slash or "./".
  EXPECT_EQ(here.fullPath("a.png"), "a.png");
  EXPECT_EQ(here.fullPath("Puppy Bath 2.png"), "images/Puppy Bath 2.png");
  fs::current_path(old);
}

TEST(FilesWritableTest, DefaultFollowsXdgDataHomeThenHome) {
  TempDir dir;
  const std::string xdg = dir / "xdg", home = dir / "home";
  struct Case {
    const char* what;
    std::optional<std::string> xdg;
    std::string expected;
  };
  // The XDG variable counts only when it holds an absolute path. Unset, empty and relative values
  // all lead to .local/share under HOME, and a trailing slash is absorbed.
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME set", xdg, xdg + "/biscuit"},
      {"XDG_DATA_HOME with slash", xdg + "/", xdg + "/biscuit"},
      {"XDG_DATA_HOME unset", std::nullopt, home + "/.local/share/biscuit"},
      {"XDG_DATA_HOME empty", "", home + "/.local/share/biscuit"},
      {"XDG_DATA_HOME relative", "relative/data", home + "/.local/share/biscuit"},
  };
  // HOME points into the temporary folder for the whole test, so the fallback cases create nothing
  // in the real home directory.
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    // Both trees are removed before each case. Several cases expect the same folder, and one left
    // from the case before would hide a failure to create it.
    fs::remove_all(xdg);
    fs::remove_all(home);
    eng::Files files;
    EXPECT_EQ(files.writableDir(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << "created on first use";
    EXPECT_EQ(files.writablePath("shot.png"), c.expected + "/shot.png");
  }
}

TEST(FilesWritableTest, OverrideIsUsedAndCreated) {
  TempDir dir;
  eng::Files files;
  files.setWritableDir(dir / "data/deep/");
  // The trailing slash of the override is dropped, so that appending a slash and a file name gives
  // a clean path.
  EXPECT_EQ(files.writableDir(), dir / "data/deep");
  EXPECT_TRUE(fs::is_directory(dir / "data/deep"));
  EXPECT_TRUE(eng::Files::exists(dir / "data"));
  EXPECT_FALSE(eng::Files::exists(dir / "nothing"));
  writeFile(dir / "file", "x");
  // makeDirs fails when a parent is a regular file but succeeds when the folder is already there,
  // so it can be called without checking first.
  EXPECT_FALSE(eng::Files::makeDirs(dir / "file/sub"));
  EXPECT_TRUE(eng::Files::makeDirs(dir / "data"));
}

// --- Random --------------------------------------------------------------------------------

TEST(RandomTest, BothBoundsAreIncludedAndNothingElse) {
  struct Case {
    int lo, hi;
  };
  // Besides ordinary ranges there is one with a single value, one with its bounds reversed (5, 1),
  // which must act like 1..5, and ranges touching both ends of int, where arithmetic on the bounds
  // could overflow.
  const std::vector<Case> cases = {
      {0, 0}, {0, 1}, {-3, 3}, {1, 6}, {5, 1}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2},
  };
  eng::Random r(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    const int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    std::set<int> seen;
    // The widest range here has seven values, so 2000 draws leave practically no chance of missing
    // one. Together with the bounds checks, the count of distinct values then proves that the
    // whole range is covered.
    for (int i = 0; i < 2000; ++i) {
      int v = r.between(c.lo, c.hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seen.insert(v);
    }
    // The size of an inclusive range is hi - lo + 1, so -3..3 gives 7. It is computed in 64 bits
    // to stay clear of int overflow.
    EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<int64_t>(hi) - lo + 1));
  }
  for (int i = 0; i < 1000; ++i) {
    int v = r.between(INT_MIN, INT_MAX);  // the widest range must not overflow
    (void)v;
  }
}

TEST(RandomTest, SameSeedGivesTheSameSequenceOnEveryBuild) {
  eng::Random a(42), b(42), c(43);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 50; ++i) {
    sa.push_back(a.between(0, 999));
    sb.push_back(b.between(0, 999));
    sc.push_back(c.between(0, 999));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  // Seeding again with 42 must restart the sequence from its first value, however many numbers
  // were drawn before.
  a.seed(42);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(a.between(0, 999), sa[static_cast<size_t>(i)]);

  // Pinned values: replays recorded on one standard library must play the same on another.
  eng::Random pinned(1);
  std::vector<int> dice;
  for (int i = 0; i < 8; ++i) dice.push_back(pinned.between(1, 6));
  // Any change to the generator, or to how its output is mapped onto a range, changes these eight
  // numbers and would make existing replays play differently.
  EXPECT_EQ(dice, (std::vector<int>{3, 1, 1, 1, 1, 4, 3, 4}));
}

TEST(RandomTest, RoughlyUniform) {
  eng::Random r(99);
  constexpr int kBuckets = 7, kDraws = 70000;
  std::vector<int> counts(kBuckets);
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(r.between(0, kBuckets - 1))];
  // Each of the 7 buckets should get 70000 / 7 = 10000 draws, give or take 10000 / 20 = 500. That
  // is more than five standard deviations, and the fixed seed makes the result the same on every
  // run.
  for (int n : counts) EXPECT_NEAR(n, kDraws / kBuckets, kDraws / kBuckets / 20);

  double sum = 0, signedSum = 0;
  float lowest = 1, highest = 0;
  bool negative = false, positive = false;
  for (int i = 0; i < 20000; ++i) {
    // unit covers 0 up to but not including 1, and signedUnit covers -1 up to but not including 1.
    // Callers may rely on the upper end being excluded, for example when scaling a value to an
    // index.
    float u = r.unit(), s = r.signedUnit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    ASSERT_GE(s, -1.0f);
    ASSERT_LT(s, 1.0f);
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
    negative |= s < 0;
    positive |= s > 0;
    sum += u;
    signedSum += s;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.02);
  EXPECT_NEAR(signedSum / 20000, 0.0, 0.03);
  // About one draw in a hundred falls below 0.01, some 200 of the 20000, so a generator that
  // really reaches both ends passes easily, while one squeezed towards the middle does not.
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
  EXPECT_TRUE(negative && positive);
}

// --- Audio ---------------------------------------------------------------------------------

class SilentAudioTest : public ::testing::Test {
 protected:
  // The Director is shared by the whole process and one of these tests moves its clock, so it is
  // reset after every test.
  void TearDown() override { eng::Director::reset(); }
  eng::SilentAudio audio;
};

TEST_F(SilentAudioTest, EffectIdsAndLoops) {
  // Ids start at 1 and every play takes the next one, looping or not. That leaves 0 free as an id
  // that never belongs to an effect.
  unsigned tap = audio.playEffect("Tap Button New.mp3", false, 1, 0, 1);
  unsigned rub = audio.playEffect("rub.mp3", true, 1, 0, 1);
  unsigned water = audio.playEffect("water.mp3", true, 1, 0, 1);
  EXPECT_EQ(tap, 1u);
  EXPECT_EQ(rub, 2u);
  EXPECT_EQ(water, 3u);
  EXPECT_EQ(audio.playingLoops(), (std::vector<unsigned>{rub, water}));

  // Stopping is harmless for an id that has already been stopped, was never given out or belongs
  // to a one-shot effect; the other loop must keep playing through all of it.
  audio.stopEffect(rub);
  audio.stopEffect(rub);  // twice
  audio.stopEffect(999);  // never played
  audio.stopEffect(0);
  audio.stopEffect(tap);  // a one-shot effect is no loop
  EXPECT_EQ(audio.playingLoops(), (std::vector<unsigned>{water}));

  // This play takes id 4, which is why the next one must get 5: stopping everything does not start
  // the numbering again. The play counts below include effects that have since been stopped.
  audio.playEffect("rub.mp3", true, 1, 0, 1);
  audio.stopAllEffects();
  EXPECT_TRUE(audio.playingLoops().empty());
  EXPECT_EQ(audio.playEffect("next.mp3", false, 1, 0, 1), 5u) << "ids keep counting";
  EXPECT_EQ(audio.countPlays("rub.mp3"), 2u);
  EXPECT_EQ(audio.countPlays("Tap Button New.mp3"), 1u);
  EXPECT_EQ(audio.countPlays("never.mp3"), 0u);
}

TEST_F(SilentAudioTest, VolumesKeepNearSilentValuesAndStayInRange) {
  EXPECT_EQ(audio.musicVolume(), 1.0f);
  EXPECT_EQ(audio.effectsVolume(), 1.0f);
  // Each pair is the volume set and the volume read back. Values outside 0..1 are clamped, NaN
  // becomes 0 even though it fails every ordinary range comparison, and a tiny value such as
  // 0.0002 must come back exactly and not be rounded to silence.
  const std::vector<std::pair<float, float>> cases = {
      {0.0002f, 0.0002f}, {0.001f, 0.001f}, {0.0f, 0.0f}, {1.0f, 1.0f},
      {0.5f, 0.5f},       {-1.0f, 0.0f},    {3.0f, 1.0f}, {NAN, 0.0f},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    audio.setMusicVolume(in);
    audio.setEffectsVolume(in);
    EXPECT_EQ(audio.musicVolume(), out);
    EXPECT_EQ(audio.effectsVolume(), out);
  }
  audio.setMusicVolume(0.0002f);
  EXPECT_GT(audio.musicVolume(), 0.0f);
  audio.playMusic("theme.mp3", true);
  EXPECT_EQ(audio.musicVolume(), 0.0002f) << "the music volume survives a track change";
}

TEST_F(SilentAudioTest, MusicFileAndPlaying) {
  EXPECT_FALSE(audio.isMusicPlaying());
  audio.playMusic("menu.mp3", true);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(audio.musicFile(), "menu.mp3");
  // A new track replaces the current one without a stop in between.
  audio.playMusic("bath.mp3", true);
  EXPECT_EQ(audio.musicFile(), "bath.mp3");
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SilentAudioTest, RecordsEveryCallWithItsGameTime) {
  std::vector<AudioEvent> heard;
  audio.onEvent = [&](const AudioEvent& e) { heard.push_back(e); };
  auto& director = eng::Director::get();
  // Expected times are offsets from this reading, so the test does not depend on where the game
  // clock starts.
  const double t0 = director.time();
  audio.playMusic("menu.mp3", true);
  director.step(0.5);
  unsigned id = audio.playEffect("rub.mp3", true, 1, 0, 0.75f);
  audio.setEffectsVolume(0.002f);
  director.step(0.25);
  audio.stopEffect(id);
  // The only loop was stopped a line earlier, yet this call must still be recorded: the log holds
  // the calls made, not just those with an effect.
  audio.stopAllEffects();
  audio.setMusicVolume(0.0002f);
  audio.stopMusic();

  struct Expected {
    AudioEvent::Kind kind;
    double dt;
    std::string file;
    unsigned id;
    bool loop;
    float value;
  };
  // The second column is the time since t0: 0 before any step, 0.5 after the first and 0.5 + 0.25
  // = 0.75 after the second. Stopping an effect reports the file and loop flag it was started
  // with, and stopping the music still names the track.
  const std::vector<Expected> expected = {
      {AudioEvent::MusicPlay, 0, "menu.mp3", 0, true, 0},
      {AudioEvent::EffectPlay, 0.5, "rub.mp3", id, true, 0.75f},
      {AudioEvent::EffectVolume, 0.5, "", 0, false, 0.002f},
      {AudioEvent::EffectStop, 0.75, "rub.mp3", id, true, 0},
      {AudioEvent::EffectStopAll, 0.75, "", 0, false, 0},
      {AudioEvent::MusicVolume, 0.75, "", 0, false, 0.0002f},
      {AudioEvent::MusicStop, 0.75, "menu.mp3", 0, false, 0},
  };
  // The sizes are asserted before the loop because it indexes both the stored events and those the
  // callback received.
  ASSERT_EQ(audio.events.size(), expected.size());
  ASSERT_EQ(heard.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const AudioEvent& e = audio.events[i];
    EXPECT_EQ(e.kind, expected[i].kind);
    EXPECT_DOUBLE_EQ(e.time, t0 + expected[i].dt);
    EXPECT_EQ(e.file, expected[i].file);
    EXPECT_EQ(e.id, expected[i].id);
    EXPECT_EQ(e.loop, expected[i].loop);
    EXPECT_FLOAT_EQ(e.value, expected[i].value);
    EXPECT_EQ(heard[i].kind, e.kind);
    EXPECT_EQ(heard[i].time, e.time);
  }
}

// Writes a mono 16-bit WAV file of a quiet tone, long enough to still sound during the test.
void writeWav(const std::string& path, double seconds) {
  // At 22050 samples a second, the 30 seconds asked for below come to 661500 samples of two bytes
  // each.
  const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds);
  std::string data;
  // WAV numbers are little-endian. Writing them byte by byte, lowest first, gives the same file
  // whatever the byte order of the machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    data += static_cast<char>(v & 0xff);
    data += static_cast<char>(v >> 8);
  };
  data += "RIFF";
  // The RIFF size leaves out its own 8 leading bytes: the 44-byte header counts as 36, plus two
  // bytes per sample. For 661500 samples that is 1323036.
  u32(36 + samples * 2);
  data += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, here 44100. Like the next field, the 2 bytes per sample frame, it has to
  // agree with one channel of 16 bits.
  u32(rate * 2);
  u16(2);
  u16(16);
  data += "data";
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.05))));
  writeFile(path, data);
}

class MixerAudioTest : public ::testing::Test {
 protected:
  // The sound file and the asset folder are set up before the device is opened. open gives a null
  // pointer on a machine without an audio device, so each test checks audio first and skips itself
  // if it is null.
  void SetUp() override {
    writeWav(assets / "sounds/beep.wav", 30);
    eng::Director::get().files().setAssetRoot(assets.path());
    eng::Director::get().files().addSearchPath("sounds");
    audio = eng::MixerAudio::open();
  }
  // The mixer goes first, while the Director it plays through is still in place. It must also be
  // closed before the next test, because open refuses a second device while one is in use.
  void TearDown() override {
    audio.reset();
    eng::Director::reset();
  }
  // Gives access to the calls that only the mixer backend has. It dereferences audio, so it may be
  // used only after the null check at the top of a test.
  eng::MixerAudio& mixer() { return dynamic_cast<eng::MixerAudio&>(*audio); }
  TempDir assets;
  std::unique_ptr<eng::Audio> audio;
};

TEST_F(MixerAudioTest, OpensOrReportsNoDevice) {
  if (!audio) GTEST_SKIP() << "no audio device; the host falls back to SilentAudio";
  EXPECT_EQ(eng::MixerAudio::open(), nullptr) << "only one device is opened at a time";
  // Missing files play nothing but still get ids and bookkeeping.
  unsigned id = audio->playEffect("no such sound.mp3", true, 1, 0, 1);
  EXPECT_EQ(id, 1u);
  EXPECT_FALSE(mixer().isEffectSounding(id));
  // The loop is listed as playing although no channel carries it, so game code sees the same state
  // with or without the sound file.
  EXPECT_EQ(audio->playingLoops(), std::vector<unsigned>{id});
  audio->playMusic("no such music.mp3", true);
  EXPECT_FALSE(mixer().hasMusicLoaded());
  EXPECT_EQ(mixer().musicFile(), "no such music.mp3");
  audio->stopEffect(id);
  audio->stopMusic();
  EXPECT_EQ(mixer().loadedSounds(), 0u);
  // The four events are the two plays and the two stops. Questions such as isEffectSounding are
  // not recorded.
  EXPECT_EQ(mixer().events.size(), 4u) << "the mixer records like the silent backend";
}

TEST_F(MixerAudioTest, EffectsPlayOnGrowingChannelsAndObeyTheVolume) {
  if (!audio) GTEST_SKIP() << "no audio device";
  // Five more looping effects than there are channels at the start cannot all sound unless the
  // mixer adds channels. The first is played at half gain for the volume check further down.
  const int initial = mixer().channelCount();
  std::vector<unsigned> ids;
  for (int i = 0; i < initial + 5; ++i)
    ids.push_back(audio->playEffect("beep.wav", true, 1, i % 2 ? 0.5f : 0, i == 0 ? 0.5f : 1));
  EXPECT_GT(mixer().channelCount(), initial);
  EXPECT_EQ(mixer().loadedSounds(), 1u) << "one chunk per file";
  for (unsigned id : ids) EXPECT_TRUE(mixer().isEffectSounding(id)) << id;

  audio->setEffectsVolume(0.5f);
  // SDL_mixer volumes run from 0 to 128, and passing -1 only asks for the current one. The first
  // effect has gain 0.5 and the effects volume is 0.5, so 128 * 0.5 * 0.5 = 32; the second has
  // gain 1 and gives 64.
  EXPECT_EQ(Mix_Volume(mixer().effectChannel(ids[0]), -1), 32) << "gain scales the channel";
  EXPECT_EQ(Mix_Volume(mixer().effectChannel(ids[1]), -1), 64) << "applies to playing sounds";

  audio->stopEffect(ids[1]);
  EXPECT_FALSE(mixer().isEffectSounding(ids[1]));
  EXPECT_TRUE(mixer().isEffectSounding(ids[2]));
  audio->stopAllEffects();
  for (unsigned id : ids) EXPECT_FALSE(mixer().isEffectSounding(id));
  EXPECT_TRUE(audio->playingLoops().empty());

  // A freed channel is reused; the stale id must not stop the new sound.
  unsigned fresh = audio->playEffect("beep.wav", false, 1, 0, 1);
  // The first id was stopped above and its channel may now belong to the new sound. A stop has to
  // check that the channel still plays that id, and not simply halt the channel it once had.
  audio->stopEffect(ids[0]);
  EXPECT_TRUE(mixer().isEffectSounding(fresh));
}

// A scene change frees the decoded effects of the scene that went: not those still sounding,
// nor those played since the new scene came.
TEST_F(MixerAudioTest, EffectsNotPlayedSinceASceneChangeAreFreed) {
  if (!audio) GTEST_SKIP() << "no audio device";
  // Nothing steps the clock in this test, so both effects are played at this same time and the
  // limits passed below decide the outcome by themselves.
  const double now = eng::Director::get().time();
  audio->playEffect("beep.wav", true, 1, 0, 1);
  // The limit lies after the time of the play, so by time alone the sound would be freed. It stays
  // because a channel is still using its data.
  audio->releaseSoundsUnusedSince(now + 1);
  EXPECT_EQ(mixer().loadedSounds(), 1u) << "still sounding";
  audio->stopAllEffects();
  // A play at exactly the limit counts as played since, so the sound is kept even though it no
  // longer sounds.
  audio->releaseSoundsUnusedSince(now);
  EXPECT_EQ(mixer().loadedSounds(), 1u) << "played since the change";
  audio->releaseSoundsUnusedSince(now + 1);
  EXPECT_EQ(mixer().loadedSounds(), 0u);
  unsigned again = audio->playEffect("beep.wav", false, 1, 0, 1);
  EXPECT_TRUE(mixer().isEffectSounding(again)) << "decoded again when played again";
}

TEST_F(MixerAudioTest, MusicVolumeSurvivesTrackChanges) {
  if (!audio) GTEST_SKIP() << "no audio device";
  audio->setMusicVolume(0.25f);
  audio->playMusic("beep.wav", true);
  EXPECT_TRUE(mixer().hasMusicLoaded());
  EXPECT_TRUE(Mix_PlayingMusic());
  // The volume set before any music was loaded must reach the new track: 0.25 of 128 is 32. It is
  // read again after the second playMusic, since starting a track could put it back to full.
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  audio->playMusic("beep.wav", true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  EXPECT_FLOAT_EQ(audio->musicVolume(), 0.25f);
  audio->stopMusic();
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_FALSE(audio->isMusicPlaying());
}

// --- Open URL ------------------------------------------------------------------------------

TEST(DesktopUrlTest, OnlyPlainWebAddressesAreOpenable) {
  // An address needs http or https in either letter case, then "//" and a host. Spaces, control
  // characters, bytes outside ASCII and overlong text are refused, and so is a leading dash, which
  // a command would take for an option. The NUL case keeps its tail through bytes, so the check
  // must look at the whole string and not stop at the NUL.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://example.com", true},
      {"https://example.com/path?q=1&r=2#top", true},
      {"HTTPS://Example.com", true},
      {"https://example.com:8080/a%20b", true},
      {"", false},
      {"-x", false},
      {"--help", false},
      {"example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"mailto:someone@example.com", false},
      {"http://", false},
      {"https:///path", false},
      {"http:/example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com\n--new-window", false},
      {"https://example.com\t", false},
      {"https://example.com\r", false},
      {bytes("https://example.com\0x"), false},
      {"https://exa\x7fmple.com", false},
      {"https://ex\xc3\xa4mple.com", false},
      {"https://example.com/" + std::string(5000, 'a'), false},
  };
  eng::DesktopUrlOpener opener;
  // The accepted addresses are only checked, not opened, since opening one would start a real
  // browser on the machine running the test.
  for (const auto& [url, ok] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(eng::isOpenableUrl(url), ok);
    // Rejected addresses never reach a child process.
    if (!ok) {
      EXPECT_FALSE(opener.open(url));
    }
  }
  EXPECT_EQ(opener.pendingChildren(), 0u);
}

// A stand-in xdg-open on PATH writes down what it was given: the address must arrive as one
// argument, byte for byte, with no shell in between to act on '&', ';' or "$(...)".
TEST(DesktopUrlTest, HandsTheAddressToXdgOpenAsOneArgument) {
  TempDir dir;
  const std::string out = dir / "args.txt";
  writeFile(dir / "bin/xdg-open",
            "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$BISCUIT_URL_OUT.part\"\n"
            "mv \"$BISCUIT_URL_OUT.part\" \"$BISCUIT_URL_OUT\"\n");
  fs::permissions(dir / "bin/xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string searchPath = dir / "bin" + (oldPath ? ":" + std::string(oldPath) : "");
  ScopedEnv path("PATH", searchPath.c_str());
  ScopedEnv target("BISCUIT_URL_OUT", out.c_str());

  // If a shell ever handled this address, the $(...) part would create the file pwned, the & would
  // split the command and the ; would end it. ${IFS} takes the place of a space, which the address
  // check would refuse.
  const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}" + dir.path() + "/pwned);d";
  eng::DesktopUrlOpener opener;
  ASSERT_TRUE(opener.open(url));
  // The child runs on its own after open returns, so the test polls every 10 ms for at most 500
  // rounds, about five seconds, and goes on as soon as the file is there.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) ::usleep(10000);
  // The first line is the argument count, which must be 1, and the second is the address
  // unchanged.
  EXPECT_EQ(readFile(out), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  for (int i = 0; i < 500 && opener.pendingChildren() > 0; ++i) ::usleep(10000);
  EXPECT_EQ(opener.pendingChildren(), 0u) << "the finished child is reaped without another call";
}

TEST(DesktopUrlTest, MissingXdgOpenIsReportedAsFailure) {
  TempDir dir;
  // PATH names only an empty folder, so there is no xdg-open to be found. open must learn of that
  // before it returns, and leave no child waiting to be reaped.
  ScopedEnv path("PATH", dir.path().c_str());
  eng::DesktopUrlOpener opener;
  EXPECT_FALSE(opener.open("https://example.com"));
  EXPECT_EQ(opener.pendingChildren(), 0u);
}
