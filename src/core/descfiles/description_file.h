#pragma once
// How every eight-bit description file (MIB, EDS, GSD) is put on disk: its lines in Windows-1252
// (characters outside it become "?"), each ended by CR LF, the last too, written the way every
// output is written (util::write_file_atomic: a regular file is replaced whole, no temporary file
// stays). A file the description is made from is never overwritten, whatever path names it.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gs::descfiles {

// The bytes of the file.
std::string description_file_bytes(const std::vector<std::string>& lines);

// Returns an empty string on success, else the reason; nothing is written on failure.
std::string write_description_file(const std::filesystem::path& file, const std::vector<std::string>& lines,
                                   std::span<const std::filesystem::path> sources);

// What a step says once it has written a description file: which file ("GSD", "PROFINET XML")
// and where it went, e.g. "The GSD file was written to /p/Plant.gsd."
std::string description_written_text(std::string_view what, const std::filesystem::path& file);

}  // namespace gs::descfiles
