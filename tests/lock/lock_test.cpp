// Where the single-instance lock may live, and where it may not. Two locks in
// one process stand in for two copies of the game: an flock belongs to the
// open file, so two opens of the lock file exclude each other just as two
// processes do.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/single_instance.h"

namespace {

using kit::InstanceCheck;
using kit::SingleInstanceLock;

constexpr uid_t kOtherUser = 65534;
const std::string kOwnDir = "vellumba-" + std::to_string(geteuid());

struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

mode_t Mode(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) throw std::runtime_error("no " + path);
  return st.st_mode & 07777;
}

// Whether some other open of the file at path holds an exclusive lock on it.
bool Held(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

void Check(bool done, const std::string& what) {
  if (!done) throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A fresh directory, removed with its contents when the object goes. Things
// made in it get exactly the mode asked for, whatever the umask.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lock_tests.XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    root_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  std::string Dir(const std::string& name, mode_t mode) const {
    const std::string path = Path(name);
    Check(mkdir(path.c_str(), mode) == 0 && chmod(path.c_str(), mode) == 0, path);
    return path;
  }
  std::string File(const std::string& name, mode_t mode) const {
    const std::string path = Path(name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    Check(fd >= 0 && close(fd) == 0 && chmod(path.c_str(), mode) == 0, path);
    return path;
  }
  void Link(const std::string& target, const std::string& name) const {
    Check(symlink(target.c_str(), Path(name).c_str()) == 0, name);
  }
  void GiveAway(const std::string& name) const {
    Check(chown(Path(name).c_str(), kOtherUser, kOtherUser) == 0, name);
  }

 private:
  std::string root_;
};

void SetOrUnset(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

std::optional<std::string> Get(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Each test sets both variables and its working directory; they are put back
// afterwards. TMPDIR is the scratch folder's tmp, open to all like /tmp.
class LockTest {
 public:
  LockTest() : runtime_(Get("XDG_RUNTIME_DIR")), tmp_(Get("TMPDIR")) {
    char* cwd = getcwd(nullptr, 0);
    cwd_ = cwd != nullptr ? cwd : "/";
    std::free(cwd);
    scratch.Dir("tmp", 01777);
    Use(std::nullopt, scratch.Path("tmp"));
    Check(chdir(scratch.Path("").c_str()) == 0, "chdir");
  }
  ~LockTest() {
    SetOrUnset("XDG_RUNTIME_DIR", runtime_);
    SetOrUnset("TMPDIR", tmp_);
    if (chdir(cwd_.c_str()) != 0) std::perror(cwd_.c_str());
  }
  LockTest(const LockTest&) = delete;
  LockTest& operator=(const LockTest&) = delete;

  static void Use(const std::optional<std::string>& runtime,
                  const std::optional<std::string>& tmp) {
    SetOrUnset("XDG_RUNTIME_DIR", runtime);
    SetOrUnset("TMPDIR", tmp);
  }
  std::string OwnLock() const { return scratch.Path("tmp/" + kOwnDir + "/vellumba.lock"); }

  Scratch scratch;

 private:
  std::optional<std::string> runtime_, tmp_;
  std::string cwd_;
};

// Where the lock goes for a given XDG_RUNTIME_DIR and what is at run/vellumba.lock.
struct PlaceCase {
  std::string name;
  // Makes the place and gives XDG_RUNTIME_DIR (nullopt: unset).
  std::function<std::optional<std::string>(const Scratch&)> make;
  bool inRuntime;          // the lock is run/vellumba.lock, else the private one
  bool otherUser = false;  // needs root to make
};

void PrintTo(const PlaceCase& row, std::ostream* out) { *out << row.name; }

std::optional<std::string> RuntimeOfMode(const Scratch& s, mode_t mode) {
  return s.Dir("run", mode);
}

std::string Octal(mode_t mode) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04o", static_cast<unsigned>(mode));
  return digits;
}

// A runtime directory others may read or search is passed over like one they
// may write to: they could open the lock file and hold it.
std::vector<PlaceCase> PlaceCases() {
  std::vector<PlaceCase> rows = {
      {"PrivateRuntimeDirectoryIsUsed", [](auto& s) { return RuntimeOfMode(s, 0700); }, true},
      {"LinkToAPrivateRuntimeDirectoryIsFollowed",
       [](auto& s) -> std::optional<std::string> {
         s.Dir("real", 0700);
         s.Link(s.Path("real"), "run");
         return s.Path("run");
       },
       true},
      {"NoRuntimeDirectoryMeansThePrivateOne", [](auto&) { return std::nullopt; }, false},
      {"EmptyRuntimeDirectoryIsIgnored", [](auto&) { return ""; }, false},
      {"RelativeRuntimeDirectoryIsIgnored",
       [](auto& s) -> std::optional<std::string> {
         s.Dir("run", 0700);  // beside us in the working directory
         return "run";
       },
       false},
      {"MissingRuntimeDirectoryIsPassedOver", [](auto& s) { return s.Path("run"); }, false},
      {"RuntimeDirectoryThatIsAFileIsPassedOver",
       [](auto& s) -> std::optional<std::string> { return s.File("run", 0600); }, false},
      {"RuntimeDirectoryOfAnotherUserIsPassedOver",
       [](auto& s) -> std::optional<std::string> {
         s.Dir("run", 0700);
         s.GiveAway("run");
         return s.Path("run");
       },
       false, true},
  };
  for (mode_t mode : {0755, 0750, 0711, 0710, 0705, 0701, 0770, 0777}) {
    rows.push_back({"RuntimeDirectoryOfMode" + Octal(mode) + "IsPassedOver",
                    [mode](auto& s) { return RuntimeOfMode(s, mode); }, false});
  }
  // What is at the lock file's place in a private runtime directory.
  const auto lockFile = [](std::function<void(const Scratch&)> make) {
    return [make](const Scratch& s) -> std::optional<std::string> {
      s.Dir("run", 0700);
      make(s);
      return s.Path("run");
    };
  };
  for (mode_t mode : {0644, 0666, 0640, 0604, 0700, 04600}) {
    rows.push_back({"LockFileOfMode" + Octal(mode) + "IsUsedAndMade0600",
                    lockFile([mode](auto& s) { s.File("run/vellumba.lock", mode); }), true});
  }
  rows.push_back({"LockFileOfAnotherUserIsPassedOver", lockFile([](auto& s) {
                    s.File("run/vellumba.lock", 0600);
                    s.GiveAway("run/vellumba.lock");
                  }),
                  false, true});
  rows.push_back({"LockFileThatIsALinkIsPassedOver", lockFile([](auto& s) {
                    s.File("elsewhere", 0644);
                    s.Link(s.Path("elsewhere"), "run/vellumba.lock");
                  }),
                  false});
  rows.push_back(
      {"LockFileWithASecondNameIsPassedOver", lockFile([](auto& s) {
         s.File("elsewhere", 0644);
         Check(link(s.Path("elsewhere").c_str(), s.Path("run/vellumba.lock").c_str()) == 0, "link");
       }),
       false});
  rows.push_back({"LockFileThatIsADirectoryIsPassedOver",
                  lockFile([](auto& s) { s.Dir("run/vellumba.lock", 0700); }), false});
  rows.push_back({"LockFileThatIsAFifoIsPassedOver", lockFile([](auto& s) {
                    Check(mkfifo(s.Path("run/vellumba.lock").c_str(), 0600) == 0, "mkfifo");
                  }),
                  false});
  return rows;
}

class LockPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LockPlace, LockGoesToTheFirstSafePlace) {
  if (GetParam().otherUser && geteuid() != 0) {
    GTEST_SKIP() << "not root, so nothing of another user can be made: this case is not tested";
  }
  LockTest t;
  const Scratch& s = t.scratch;
  LockTest::Use(GetParam().make(s), s.Path("tmp"));
  const std::string runtimeLock = s.Path("run/vellumba.lock");
  const bool runtimeLockWas = Exists(runtimeLock);
  const std::string used = GetParam().inRuntime ? runtimeLock : t.OwnLock();

  SingleInstanceLock lock;
  std::string why;
  ASSERT_EQ(lock.Acquire(&why), InstanceCheck::kFirst) << why;
  EXPECT_TRUE(Held(used)) << used;
  EXPECT_EQ(Mode(used), 0600u);
  if (GetParam().inRuntime) {
    EXPECT_FALSE(Exists(t.OwnLock()));
  } else {
    EXPECT_EQ(Mode(s.Path("tmp/" + kOwnDir)), 0700u);
    EXPECT_FALSE(Held(runtimeLock));
    EXPECT_EQ(Exists(runtimeLock), runtimeLockWas) << "made in a place passed over";
  }
  // Nothing is done to a file through a link or a second name.
  if (Exists(s.Path("elsewhere"))) {
    EXPECT_EQ(Mode(s.Path("elsewhere")), 0644u);
    EXPECT_FALSE(Held(s.Path("elsewhere")));
  }
  lock.Release();
  EXPECT_FALSE(Held(used));
}

INSTANTIATE_TEST_SUITE_P(SingleInstance, LockPlace, ::testing::ValuesIn(PlaceCases()), RowName());

// Two copies with the same variables, started from different working
// directories, find one lock: the second is told another copy runs.
struct TwoCopiesCase {
  const char* name;
  std::function<std::optional<std::string>(const Scratch&)> runtime, tmp;
  std::function<std::string(const Scratch&)> lock;  // where both look
};

void PrintTo(const TwoCopiesCase& row, std::ostream* out) { *out << row.name; }

const std::string kTmpOwnLock = "/tmp/" + kOwnDir + "/vellumba.lock";

class TwoCopies : public ::testing::TestWithParam<TwoCopiesCase> {};

TEST_P(TwoCopies, FromDifferentFoldersFindOneLock) {
  LockTest t;
  const Scratch& s = t.scratch;
  for (const char* folder : {"a", "b"}) {
    s.Dir(folder, 0700);
    s.Dir(std::string(folder) + "/run", 0700);
    s.Dir(std::string(folder) + "/tmp", 01777);
  }
  const std::string lockPath = GetParam().lock(s);
  LockTest::Use(GetParam().runtime(s), GetParam().tmp(s));

  SingleInstanceLock first, second;
  std::string why;
  ASSERT_EQ(chdir(s.Path("a").c_str()), 0);
  InstanceCheck check = first.Acquire(&why);
  // The machine's /tmp is shared with every other run of these tests, each of
  // which holds its lock there for an instant (and the directory stays, as
  // the game's would).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (lockPath == kTmpOwnLock && check == InstanceCheck::kAnotherRunning &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    check = first.Acquire(&why);
  }
  if (check == InstanceCheck::kAnotherRunning && lockPath == kTmpOwnLock && Held(lockPath)) {
    GTEST_SKIP() << "something (a copy of the game?) has held " << lockPath
                 << " for 20 s: this case is not tested";
  }
  ASSERT_EQ(check, InstanceCheck::kFirst) << why;
  ASSERT_EQ(chdir(s.Path("b").c_str()), 0);
  EXPECT_EQ(second.Acquire(&why), InstanceCheck::kAnotherRunning) << why;
  EXPECT_TRUE(Held(lockPath)) << lockPath;
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, TwoCopies,
    ::testing::Values(
        TwoCopiesCase{"AbsoluteRuntimeDirectory", [](auto& s) { return s.Path("a/run"); },
                      [](auto& s) { return s.Path("tmp"); },
                      [](auto& s) { return s.Path("a/run/vellumba.lock"); }},
        TwoCopiesCase{"RelativeRuntimeDirectory", [](auto&) { return "run"; },
                      [](auto& s) { return s.Path("tmp"); },
                      [](auto& s) { return s.Path("tmp/" + kOwnDir + "/vellumba.lock"); }},
        TwoCopiesCase{"RelativeTmpdirMeansTmp", [](auto&) { return std::nullopt; },
                      [](auto&) { return "tmp"; }, [](auto&) { return kTmpOwnLock; }}),
    RowName());

TEST(SingleInstance, HoldingTheLockAlreadyCountsAsFirstUntilReleased) {
  LockTest t;
  LockTest::Use(t.scratch.Dir("run", 0700), t.scratch.Path("tmp"));
  SingleInstanceLock lock, other;
  std::string why;
  ASSERT_EQ(lock.Acquire(&why), InstanceCheck::kFirst) << why;
  EXPECT_EQ(lock.Acquire(&why), InstanceCheck::kFirst) << why;
  EXPECT_EQ(other.Acquire(&why), InstanceCheck::kAnotherRunning) << why;
  lock.Release();
  EXPECT_EQ(other.Acquire(&why), InstanceCheck::kFirst) << why;
  EXPECT_EQ(lock.Acquire(&why), InstanceCheck::kAnotherRunning) << why;
}

// A private directory of ours that is open to others is not closed behind
// them, since they may hold its lock file already: no lock at all, and why.
TEST(SingleInstance, NoSafePlaceMeansNoLockAndSaysWhyForBoth) {
  LockTest t;
  const Scratch& s = t.scratch;
  LockTest::Use(s.Dir("run", 0755), s.Path("tmp"));
  s.Dir("tmp/" + kOwnDir, 0755);
  SingleInstanceLock lock;
  std::string why;
  EXPECT_EQ(lock.Acquire(&why), InstanceCheck::kUnchecked);
  EXPECT_EQ(why, s.Path("run") + " is open to other users; " + s.Path("tmp/" + kOwnDir) +
                     " is open to other users");
  EXPECT_EQ(Mode(s.Path("tmp/" + kOwnDir)), 0755u);
  EXPECT_FALSE(Exists(t.OwnLock()));
  EXPECT_FALSE(Exists(s.Path("run/vellumba.lock")));
}

}  // namespace
