// Resource lookup order, whole-file reads and the writable directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;
using testing_support::TempDir;

// Parent folders are made first, so names like "music/only-env.wav" work. The temporary stream
// closes at the end of its statement, so the bytes are on file when the function returns.
void writeFile(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied because setenv() may invalidate the pointer getenv() gave. An
        // empty optional means the variable was not set, which differs from set to "", and the
        // destructor then unsets it.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

struct FileUtilsTest : ::testing::Test {
    FileUtils& files = FileUtils::instance();
    TempDir host, env;
    // FileUtils is one shared instance, so paths left in it would reach the next test. This runs
    // before the temporary folders, members of the fixture, are destroyed.
    void TearDown() override {
        files.clearSearchPaths();
        files.setWritablePath("");
    }
};

TEST_F(FileUtilsTest, HostPathsComeBeforeTheInstalledFolderTheEnvironmentAndTheBuiltInFolder) {
    ScopedEnv resources("TARVOLO_RESOURCES", env.path().string());
    writeFile(host.path() / "both.plist", "host");
    writeFile(env.path() / "both.plist", "env");
    writeFile(env.path() / "music/only-env.wav", "env wav");
    files.addSearchPath(host.path().string());

    // An installed bin/tarvolo reads <prefix>/share/tarvolo/; this test's executable stands
    // in for it.
    const fs::path prefix = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const auto paths = files.searchPaths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], host.path().string() + "/");
    EXPECT_EQ(paths[1], (prefix / "share/tarvolo/").string());
    EXPECT_EQ(paths[2], env.path().string() + "/");
    EXPECT_EQ(paths[3], std::string(TARVOLO_DEFAULT_RESOURCE_DIR) + "/");

    // Both folders hold both.plist and the host's wins, the wav is found further down the list,
    // and an absolute path is taken as it is although the host folder has a file of that name.
    EXPECT_EQ(files.getString("both.plist"), "host");
    EXPECT_EQ(files.fullPathForFilename("music/only-env.wav"),
              (env.path() / "music/only-env.wav").string());
    EXPECT_EQ(files.fullPathForFilename((env.path() / "both.plist").string()),
              (env.path() / "both.plist").string());
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResultsAndAreLogged) {
    files.addSearchPath(host.path().string());
    fs::create_directory(host.path() / "folder.png");
    engine::LogCapture log;
    // Four ways to have no file: an unknown name, a folder with a file's name, no name at all, and
    // an absolute path to nothing.
    for (const char* name : {"absent.png", "folder.png", "", "/no/such/file"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.fullPathForFilename(name), "");
        EXPECT_FALSE(files.isFileExist(name));
        EXPECT_TRUE(files.getData(name).empty());
    }
    EXPECT_TRUE(log.contains("absent.png"));
}

TEST_F(FileUtilsTest, ReadsWholeBinaryFiles) {
    std::string bytes(70000, '\0');
    // 7 shares no factor with 256, so each run of 256 bytes holds every byte value, zeros and line
    // ends included.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    writeFile(host.path() / "flow20k.dat", bytes);
    files.addSearchPath(host.path().string());
    const auto data = files.getData("flow20k.dat");
    // The sizes must agree first, since std::equal() reads as many bytes from the second range as
    // the first one has.
    ASSERT_EQ(data.size(), bytes.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes.begin(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
    EXPECT_EQ(files.getString("flow20k.dat"), bytes);
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgDataHomeUnlessSet) {
    TempDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path().string());
    EXPECT_EQ(files.writablePath(), data.path().string() + "/tarvolo/");
    EXPECT_TRUE(fs::is_directory(data.path() / "tarvolo"));
    EXPECT_EQ(engine::SettingsStore::defaultPath(), data.path() / "tarvolo" / "settings.txt");

    // The path set by hand wins while XDG_DATA_HOME is still in force. The folder did not exist
    // and is there afterwards, and the result gains a closing slash.
    files.setWritablePath((host.path() / "save").string());
    EXPECT_EQ(files.writablePath(), (host.path() / "save/").string());
    EXPECT_TRUE(fs::is_directory(host.path() / "save"));
}

}  // namespace
