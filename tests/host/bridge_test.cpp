// The desktop side of the host calls: photos copied into the pictures folder, never overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "host/desktop_bridge.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The tests copy real files with DesktopBridge inside a scratch folder that SetUp builds afresh
// and TearDown deletes. writePhoto puts a picture into root/data, which SetUp makes the engine's
// writable directory, so saveImageToGallery can find it by its bare name. lastCopy then gives the
// path of the copy, or an empty string when nothing was copied. The last test copies nothing and
// checks how the gallery path is derived from the environment.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    // The process id keeps test programs running side by side out of each other's folders.
    root = fs::temp_directory_path() / ("biscuit-bridge-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    eng::Director::get().files().setWritableDir((root / "data").string());
  }
  void TearDown() override {
    eng::Director::reset();
    fs::remove_all(root);
  }
  void writePhoto(const std::string& bytes) {
    // The stream is a temporary, so the file is closed at the end of the statement, before the
    // bridge reads it. A second call replaces the earlier bytes.
    std::ofstream(root / "data" / "Image_Save.png", std::ios::binary) << bytes;
  }
  fs::path root;
};

TEST_F(BridgeTest, EachPhotoGetsANewNameAndKeepsItsBytes) {
  DesktopBridge bridge((root / "Pictures" / "Biscuit").string());
  writePhoto("first");
  bridge.saveImageToGallery("Image_Save.png");
  // Taken before the second save, which changes what lastCopy returns.
  std::string first = bridge.lastCopy();
  writePhoto("second");
  bridge.saveImageToGallery("Image_Save.png");
  std::string second = bridge.lastCopy();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  std::ifstream a(first), b(second);
  std::string sa((std::istreambuf_iterator<char>(a)), {}),
      sb((std::istreambuf_iterator<char>(b)), {});
  EXPECT_EQ(sa, "first");
  EXPECT_EQ(sb, "second");
  size_t files = 0;
  for (auto& e : fs::directory_iterator(root / "Pictures" / "Biscuit"))
    files += e.is_regular_file();
  EXPECT_EQ(files, 2u);  // no temporary file left behind
}

// A full disk while copying: no photo and no partial file in the gallery, the failure reported,
// and the next copy works once there is room again.
TEST_F(BridgeTest, CopyOnAFullDiskLeavesNothingAndReportsFailure) {
  DesktopBridge bridge((root / "gallery").string());
  writePhoto(std::string(100000, 'x'));
  // The limit is below the 100000 bytes of the photo, so the copy fails partway. It is static
  // state and has to be lifted with -1 before the retry.
  eng::Files::failWritesAfterForTesting(65536);
  bridge.saveImageToGallery("Image_Save.png");
  eng::Files::failWritesAfterForTesting(-1);
  EXPECT_TRUE(bridge.lastCopy().empty());
  // fs::is_empty throws on a missing path, so the gallery folder itself must exist even after the
  // failed copy.
  EXPECT_TRUE(fs::is_empty(root / "gallery"));
  bridge.saveImageToGallery("Image_Save.png");
  ASSERT_FALSE(bridge.lastCopy().empty());
  EXPECT_EQ(fs::file_size(bridge.lastCopy()), 100000u);
}

TEST_F(BridgeTest, MissingPhotoCopiesNothing) {
  DesktopBridge bridge((root / "gallery").string());
  bridge.saveImageToGallery("Image_Save.png");
  EXPECT_TRUE(bridge.lastCopy().empty());
}

TEST_F(BridgeTest, GalleryFollowsThePicturesFolderSetting) {
  ::unsetenv("BISCUIT_GALLERY");
  ::setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
  EXPECT_EQ(DesktopBridge::defaultGalleryDir(), "/srv/pics/Biscuit");
  ::unsetenv("XDG_PICTURES_DIR");
  fs::create_directories(root / "config");
  // $HOME is written literally and expanded when read: with HOME=/home/kid, $HOME/Bilder becomes
  // /home/kid/Bilder.
  std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  ::setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(DesktopBridge::defaultGalleryDir(), "/home/kid/Bilder/Biscuit");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace host
