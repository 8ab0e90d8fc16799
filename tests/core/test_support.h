/*
 * Gives tests a temporary folder under the system temporary path, created when the object is built
 * and removed with all its contents when it is destroyed. It also has helpers to write and read a
 * file's raw bytes.
 */
#pragma once
// Helpers for core tests: a temporary folder removed at the end of the test, and file writing.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace gs::test {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    // Two random_device draws make clashes between test folders unlikely.
    path_ = std::filesystem::temp_directory_path() / ("gatesmith-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace gs::test
