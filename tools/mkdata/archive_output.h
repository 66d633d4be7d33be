// Writing the sample data set to disk: the files of dat\vh_dat1, dat\vh_dat2 and dat\vh_dat3 packed into
// dat/vh_dat1.arc, vh_dat2.arc and vh_dat3.arc, every other file loose. Used by mkdata's main and tests.
#pragma once

#include <string>

#include "tools/mkdata/dataset.h"

namespace mkdata {

// The archive extension the game sets before every load.
inline constexpr const char* kArchiveExtension = "arc";

// Writes the data set into `dat_folder` (the game's dat folder). With `loose`, the archived folders are
// written as plain folders instead, for inspection. Each form removes the other's output of the three
// folders (an archive would hide its loose folder from the game). False with *error when a file cannot
// be written.
bool WriteDataSet(const DataSet& set, const std::string& dat_folder, bool loose, std::string* error);

}  // namespace mkdata
