// Runs one of the staged command-line programs in a temporary folder of its
// own and collects its exit status and output.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tool_test {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out, err;
};

inline std::string slurp(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::string quoted(const fs::path &p) { return "'" + p.string() + "'"; }

class ToolTest : public ::testing::Test {
protected:
    explicit ToolTest(std::string tool) : tool_(std::move(tool)) { }

    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / (tool_ + "-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path write(const std::string &name, const std::string &bytes)
    {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The program runs with HOME set to the test's folder, so no settings
    // of the person running the tests are read; env adds variables
    // ("NAME=value ...", quoted as the shell needs).
    ToolRun run(const std::string &args, const std::string &env = "")
    {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        const std::string cmd = "HOME=" + quoted(dir_) + " " + env + " " + std::string(YOMITE_STAGE_DIR) + "/bin/" +
                                tool_ + " " + args + " >" + quoted(out) + " 2>" + quoted(err);
        const int rc = std::system(cmd.c_str());
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(out), slurp(err)};
    }

    fs::path dir_;

private:
    std::string tool_;
};

} // namespace tool_test
